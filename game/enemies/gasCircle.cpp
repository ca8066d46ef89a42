// The gas circler: a gas body of plain discs that turns 3 degrees a step at 0.75 pixels,
// circling once in 120 steps, first headed at the player; crowding enemies knock its
// heading, walls only round its position. Contact hurts.
#include "game/enemies/GasBody.h"

namespace game::gas_circle {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 8,
                           .fPartAmt = 8,
                           .emission = kRisingPuffs,
                           .tail = GasTail::Through,
                           .stompEnds = false,
                           .look = GasLook::Discs,
                           .deathSound = {6}};

void Circle()
{
    GasBodyHit(kBody);
    direction += 3;
    EnemyVelocity();
}

GAME_EVENT_INHERITED(gasCircle, PreCreate, 0)

GAME_EVENT(gasCircle, Create, 0)
{
    event_inherited();
    self.ehp = 50;
    self.money = 10;
    self.movesp = 0.75;
    direction = point_direction(x, y, global.plx, global.ply);
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    self.imgSp = 0.2;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasCircle, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasCircle, Step, 0) { GasBodyStep(kBody, Circle); }

GAME_EVENT(gasCircle, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(gasCircle, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(gasCircle, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasCircle, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::gas_circle
