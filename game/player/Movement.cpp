// The player's movement: its position published to the rest of the game and the point
// that homing enemies chase.
#include "GameNames.h"

#include "Files/Object/Object.h"

namespace game {

namespace {

// The held decoy draws the enemies while it is an instance that exists. A balloon writes
// 1 into the flag when it finds it cleared, and 1 is an object index, not a decoy.
bool DecoyHeld()
{
    if (!global.pugDecoy || !global.ballooning) return false;
    const Value decoy = global.ballooning;
    return decoy >= OBJECT_INDEX_LIMIT && instance_exists(decoy);
}

} // namespace

GAME_SCRIPT(scrPlMovement)
{
    global.plx = self.xx;
    global.ply = self.yy;
    if (DecoyHeld()) {
        global.eplx = of.x(global.ballooning);
        global.eply = of.y(global.ballooning);
    } else {
        global.eplx = global.plx;
        global.eply = global.ply;
    }
    return 0;
}

} // namespace game
