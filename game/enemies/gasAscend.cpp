// The rising gas: a gas body that climbs straight up the well at a speed of its own and
// comes back in below the view each time it has risen out above, until too many gas
// enemies are about. Two gas enemies that meet in the view both die. Contact hurts.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_ascend {

constexpr PuffEmission kPuffs = {1, -1, 0.3, 0.4, 0.2, 0.3};

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

GAME_EVENT_INHERITED(gasAscend, PreCreate, 0)

GAME_EVENT(gasAscend, Create, 0)
{
    event_inherited();
    if (instance_number(subparentGas) >= 9) instance_destroy();
    GasRiserValues(GasStart::OtherSide, 0.7, 1.2);
    GasRiserCourse();
    GasBodyCreate(kBody);
}

GAME_EVENT(gasAscend, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasAscend, Step, 0)
{
    GasBodyStep(kBody, [] { GasRise(kBody); });
}

// The cull judges `y`, which still holds the place the gas has just left.
GAME_EVENT(gasAscend, Step, 2)
{
    GasReenter(GasEdge::Top, subparentGas, 9);
    scrOutofview();
}

GAME_EVENT(gasAscend, Collision, subparentGas) { GasContactKill(); }

GAME_EVENT(gasAscend, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasAscend, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_ascend

namespace game {

void GasRiserValues(GasStart start, double speedLow, double speedHigh)
{
    self.stompa = 1;
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    GasPlaceOutside(start, 4);
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.movesp = 1;
    self.origMaxsp = random_range(speedLow, speedHigh);
    self.maxsp = self.origMaxsp;
    self.acclamt = 0.05;
}

void GasRiserCourse()
{
    self.targetdir = 90;
    direction = 90;
    self.money = 10;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
}

// The climb: a speed that saws below `origMaxsp` (up by `acclamt`, down by 0.2 above it),
// straight up.
void GasRise(const GasBody& body)
{
    self.maxsp = self.origMaxsp;
    GasBodyHit(body);
    if (self.movesp < self.maxsp) self.movesp += self.acclamt;
    if (self.movesp > self.maxsp) self.movesp -= 0.2;
    direction = self.targetdir;
    EnemyVelocity();
}

} // namespace game
