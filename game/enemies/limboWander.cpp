// The limbo wanderer: a smoke body drifting on curves whose turn rate it draws anew every
// 30 to 180 steps, or straight at a player closer than 96 pixels; it bounces off walls, a
// shot throws it along the bullet's path, and it hurts on every touch.
#include "game/enemies/GasBody.h"

namespace game::limbo_wander {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 10,
                           .fPartAmt = 6,
                           .emission = kSlowRisingPuffs,
                           .tail = GasTail::Own,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .fill = PuffFill::FourFifths,
                           .deathSound = {6}};

void Wander()
{
    GasBodyHit(kBody, [] {
        direction = self.hitDir;
        self.movesp = 4;
    });
    EnemyWanderTurn();
    EnemyBounceAway();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    self.xx += self.xsp;
    self.yy += self.ysp;
}

GAME_EVENT_INHERITED(limboWander, PreCreate, 0)

GAME_EVENT(limboWander, Create, 0)
{
    event_inherited();
    self.ehp = 50;
    self.xsp = 0;
    self.ysp = 0;
    EnemyFirstCourse();
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyCruise();
    self.dcclamt = 0.2;
    direction = random(359);
    self.money = 10;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(limboWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(limboWander, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(limboWander, Step, 0) { GasBodyStep(kBody, Wander); }

GAME_EVENT(limboWander, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(limboWander, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(limboWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(limboWander, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::limbo_wander
