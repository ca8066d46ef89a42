// The fast gas ascender: the fast descender's mirror, rising straight up through the walls
// at a fixed cap of 1.4 and coming back in below the view each time it has risen out above,
// until too many gas enemies are about. Contact hurts. It goes once the final boss is dead.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_ascend_fast {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1, .hitSound = {157, kEnemyMove}},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = {1, -1, 0.3, 0.4, 0.2, 0.3},
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {156, kEnemyMove},
                           .deathFlash = true};

void Rise()
{
    self.maxsp = self.origMaxsp;
    GasSteer(kBody, self.targetdir, GasAim::Hold);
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
    GasBodyCreate(kBody);
}

GAME_EVENT(gasAscendFast, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasAscendFast, Step, 0)
{
    GasBodyMove(kBody, Rise);
    EnemySpriteSwap(362, 363);
    GasBodyDeathCheck(kBody);
}

GAME_EVENT(gasAscendFast, Step, 2)
{
    if (global.bossDead) instance_destroy();
    GasReenter(GasEdge::Top, subparentGas, 15);
    scrOutofview();
}

GAME_EVENT(gasAscendFast, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasAscendFast, Collision, subparentGas) {}

GAME_EVENT(gasAscendFast, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::gas_ascend_fast
