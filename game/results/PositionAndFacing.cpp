// The fractional-position bookkeeping, the facing of sprites and the stomp-or-damage
// contact between the player and an enemy.
#include "GameNames.h"

namespace game::position_and_facing {

GAME_SCRIPT(scrInitSpeed)
{
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    return 0;
}

// xx and yy keep their fractions, so sub-pixel motion adds up while the drawn position
// moves in whole pixels.
GAME_SCRIPT(roundPosition)
{
    y = round(self.yy);
    x = round(self.xx);
    return 0;
}

// A crawl of 0.2 pixels or less keeps the facing of the last fast move.
GAME_SCRIPT(xscaleXsp)
{
    if (self.xsp == 0) return 0;
    if (abs(self.xsp) > 0.2) image_xscale = sign(self.xsp);
    return 0;
}

GAME_SCRIPT(xscalePlx)
{
    if (global.plx > x) image_xscale = 1;
    else image_xscale = -1;
    return 0;
}

// Self is the enemy, other the player: more than 2 pixels below the player's position,
// by the enemy's precise yy, the player has landed on it.
GAME_SCRIPT(typStompable)
{
    if (self.yy > global.ply + 2) scrEnemyStomped();
    else scrTypicalDamage(1, 3, 2);
    return 0;
}

} // namespace game::position_and_facing
