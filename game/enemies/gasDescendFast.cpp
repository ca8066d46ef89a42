// The fast gas descender: a gas body that sinks straight down through the walls with a cap
// that follows the player's fall, and rains through the view again from above each time it
// has sunk out below, until too many gas enemies are about. Contact hurts. It goes once
// the final boss is dead.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_descend_fast {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1, .hitSound = {157, kEnemyMove}},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {156, kEnemyMove},
                           .deathFlash = true};

void Sink()
{
    EnemyFallCap();
    GasSteer(kBody, 270, GasAim::Hold);
}

GAME_EVENT_INHERITED(gasDescendFast, PreCreate, 0)

// Its parent, the gas enemies' own, gives none of a descender's values: the slow
// descender's are taken here, its start out of view with them, and not its cap on
// `gasDescend`, which this one does not count in.
GAME_EVENT(gasDescendFast, Create, 0)
{
    event_inherited();
    GasDescenderValues();
    GasBodyCreate(kBody);
    self.ehp = 20;
    self.money = 20;
    self.origMaxsp = random_range(1.8, 2.2);
    self.maxsp = self.origMaxsp;
    sprite_index = 362;
}

GAME_EVENT(gasDescendFast, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasDescendFast, Step, 0)
{
    GasBodyMove(kBody, Sink);
    EnemySpriteSwap(362, 363);
    GasBodyDeathCheck(kBody);
}

GAME_EVENT(gasDescendFast, Step, 2)
{
    if (global.bossDead) instance_destroy();
    GasReenter(GasEdge::Bottom, subparentGas, 7);
    scrOutofview();
}

GAME_EVENT(gasDescendFast, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasDescendFast, Collision, subparentGas) {}

GAME_EVENT(gasDescendFast, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::gas_descend_fast
