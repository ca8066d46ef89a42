// The fast gas descender: a fast gas (FastGas.h) that sinks straight down with a cap that
// follows the player's fall, and rains through the view again from above each time it has
// sunk out below.
#include "game/enemies/FastGas.h"

namespace game::gas_descend_fast {

constexpr FastGas kGas = {.emission = kSinkingPuffs, .leaves = GasEdge::Bottom, .cap = 7};

void Sink()
{
    EnemyFallCap();
    GasSteer(kGas.body, 270, GasAim::Hold);
}

GAME_EVENT_INHERITED(gasDescendFast, PreCreate, 0)

// Its parent, the gas enemies' own, gives none of a descender's values: the slow
// descender's are taken here, its start out of view with them, and not its cap on
// `gasDescend`, which this one does not count in.
GAME_EVENT(gasDescendFast, Create, 0)
{
    event_inherited();
    GasDescenderValues();
    GasBodyCreate(kGas.body);
    self.ehp = 20;
    self.money = 20;
    self.origMaxsp = random_range(1.8, 2.2);
    self.maxsp = self.origMaxsp;
    sprite_index = kFastGasSprite;
}

GAME_EVENT(gasDescendFast, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasDescendFast, Step, 0) { FastGasStep(kGas, Sink); }

GAME_EVENT(gasDescendFast, Step, 2) { FastGasEndStep(kGas); }

GAME_EVENT(gasDescendFast, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasDescendFast, Collision, subparentGas) {}

GAME_EVENT(gasDescendFast, Draw, 0) { FastGasDraw(kGas); }

} // namespace game::gas_descend_fast
