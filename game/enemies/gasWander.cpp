// The gas wanderer: a gas body drifting on curves whose turn rate it draws anew every 30
// to 180 steps, locking on a player within 96 pixels instead; a shot sends it darting down
// away from the player's side, and it hurts on every touch, dissolving or not.
#include "game/enemies/GasBody.h"

namespace game::gas_wander {

void Steer()
{
    GasBodyHit(kFirstGasBody, [] {
        direction = 270 + 20 * sign(x - global.plx);
        self.movesp = 2;
        self.maxsp = 1;
        self.imgSp = 0.4;
    });
    EnemyWanderTurn();
}

GAME_EVENT_INHERITED(gasWander, PreCreate, 0)

GAME_EVENT(gasWander, Create, 0)
{
    event_inherited();
    self.normalSpr = sprite_index;
    self.stunSpr = sprite_index;
    FirstGasCreate();
    EnemyFirstCourse();
    EnemyCruise();
    self.dcclamt = 0.05;
    direction = random(359);
    self.money = 8;
}

GAME_EVENT(gasWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasWander, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(gasWander, Step, 0)
{
    GasBodyStep(kFirstGasBody, Steer);
    sprite_index = self.hitStun ? Value(self.stunSpr) : Value(self.normalSpr);
}

GAME_EVENT(gasWander, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(gasWander, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(gasWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasWander, Draw, 0)
{
    if (self.alive) drawShade();
    GasBodyDraw(kFirstGasBody);
}

} // namespace game::gas_wander
