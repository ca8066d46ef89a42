// The second gas ascender: a gas body that rises for ever on a fixed slant towards the
// middle of the room, through the walls, coming back in below the view each time it has
// risen out above, until too many rising gases are about. Two gas enemies that meet in the
// view both die. Contact hurts.
#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game::gas_ascend2 {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Free,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

void Rise()
{
    self.maxsp = self.origMaxsp;
    GasSteer(kBody, self.targetdir, GasAim::Hold);
}

GAME_EVENT_INHERITED(gasAscend2, PreCreate, 0)

// Up or up-left on the right half of the room, up or up-right on the left half; the
// sprite turned along it once.
GAME_EVENT(gasAscend2, Create, 0)
{
    event_inherited();
    GasPlaceOutside(GasStart::OtherSide, 4);
    self.ehp = 10;
    self.money = 10;
    self.imgSp = 0.4;
    image_speed = self.imgSp;
    self.stompa = 1;
    self.hitStun = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.origMaxsp = random_range(0.8, 1.3);
    EnemyHoming(1, self.origMaxsp, 0.05, 0.25, 10, 2);
    self.targetdir = x > room_width / 2 ? irandom_range(90, 135) : irandom_range(45, 90);
    direction = 90;
    self.playerDir = direction;
    image_angle = self.targetdir + 90;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasAscend2, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasAscend2, Step, 0) { GasBodyStep(kBody, Rise); }

GAME_EVENT(gasAscend2, Step, 2)
{
    GasReenter(GasEdge::Top, gasAscend, 9);
    scrOutofview();
}

GAME_EVENT(gasAscend2, Collision, subparentGas) { GasContactKill(); }

GAME_EVENT(gasAscend2, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasAscend2, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_ascend2
