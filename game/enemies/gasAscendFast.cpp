// The fast gas ascender: a fast gas (FastGas.h), the fast descender's mirror, rising
// straight up at a fixed cap of 1.4 and coming back in below the view each time it has
// risen out above.
#include "game/enemies/FastGas.h"

namespace game::gas_ascend_fast {

constexpr FastGas kGas = {.emission = {1, -1, 0.3, 0.4, 0.2, 0.3}, .leaves = GasEdge::Top, .cap = 15};

void Rise()
{
    self.maxsp = self.origMaxsp;
    GasSteer(kGas.body, self.targetdir, GasAim::Hold);
}

GAME_EVENT_INHERITED(gasAscendFast, PreCreate, 0)

GAME_EVENT(gasAscendFast, Create, 0)
{
    event_inherited();
    self.stompa = 1;
    self.money = 10;
    self.ehp = 20;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.origMaxsp = 1.4;
    EnemyHoming(1, self.origMaxsp, 0.05, 0.25, 10, 2);
    self.targetdir = 90;
    direction = 90;
    self.playerDir = direction;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    GasBodyCreate(kGas.body);
}

GAME_EVENT(gasAscendFast, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasAscendFast, Step, 0) { FastGasStep(kGas, Rise); }

GAME_EVENT(gasAscendFast, Step, 2) { FastGasEndStep(kGas); }

GAME_EVENT(gasAscendFast, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasAscendFast, Collision, subparentGas) {}

GAME_EVENT(gasAscendFast, Draw, 0) { FastGasDraw(kGas); }

} // namespace game::gas_ascend_fast
