// The upward gas wanderer: a small gas body that sets off straight up and wanders on a turn
// rate that drifts at each course change, never turning to the player; it moves only in and
// near the view. A shot only makes it flash; two gas enemies that meet in the view both die.
#include "game/enemies/GasBody.h"

namespace game::gas_wander_up {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = kSinkingPuffs,
                           .tail = GasTail::Own,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

// Below or above the view it waits, turning where it stands.
void Wander()
{
    self.maxsp = self.origMaxsp;
    GasBodyHit(kBody);
    EnemyWanderTurn();
    EnemyBounceAway();
    if (scrInView(0, -32, 32)) {
        self.xx += self.xsp;
        self.yy += self.ysp;
    }
}

GAME_EVENT_INHERITED(gasWanderUp, PreCreate, 0)

GAME_EVENT(gasWanderUp, Create, 0)
{
    event_inherited();
    EnemyFirstCourse();
    if (instance_number(subparentGas) > 8) instance_destroy();
    self.stompa = 1;
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.movesp = 1;
    self.origMaxsp = random_range(0.7, 1);
    self.maxsp = self.origMaxsp;
    self.acclamt = 0.05;
    self.dcclamt = 0.25;
    direction = 90;
    self.money = 10;
    self.imgSp = 0.3;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasWanderUp, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasWanderUp, Alarm, 2)
{
    EnemyDriftTurnRate();
    EnemyCourseDue();
}

GAME_EVENT(gasWanderUp, Step, 0) { GasBodyStep(kBody, Wander); }

GAME_EVENT(gasWanderUp, Step, 2) { scrOutofview(); }

GAME_EVENT(gasWanderUp, Collision, subparentGas) { GasContactKill(); }

GAME_EVENT(gasWanderUp, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasWanderUp, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::gas_wander_up
