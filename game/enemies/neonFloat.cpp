// The neon float: a gas body that hangs where it was placed, its puffs rising off it like a
// glow. It never harms: it dies to shots and to a player falling onto it from above.
#include "game/enemies/GasBody.h"

namespace game::neon_float {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1},
                           .rSize = 6,
                           .fPartAmt = 6,
                           .emission = {1, 1, 0.5, 0.6, 0.2, 0.3},
                           .tail = GasTail::Through,
                           .look = GasLook::Sprite,
                           .normal = kBlackWhite,
                           .stunned = kWhiteRed,
                           .deathSound = {121, kEnemyMove},
                           .deathFlash = true};

// Its speed and cap are 0: the steering neither moves nor, aimed where it points, turns it.
void Hang() { GasSteer(kBody, 270, GasAim::Turn); }

GAME_EVENT_INHERITED(neonFloat, PreCreate, 0)

GAME_EVENT(neonFloat, Create, 0)
{
    event_inherited();
    self.ehp = 10;
    self.money = 10;
    self.stompa = 1;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(0, 0, 0.05, 0.25, 10, 2);
    direction = 270;
    self.playerDir = direction;
    self.imgSp = 0.3;
    image_speed = self.imgSp;
    GasBodyCreate(kBody);
}

GAME_EVENT(neonFloat, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonFloat, Step, 0) { GasBodyStep(kBody, Hang); }

GAME_EVENT(neonFloat, Step, 2) { scrOutofview(); }

GAME_EVENT(neonFloat, Collision, objPlayer_n)
{
    if (EnemyFallenOnto(self.yy)) scrEnemyStomped();
}

GAME_EVENT(neonFloat, Collision, subparentGas) {}

GAME_EVENT(neonFloat, Draw, 0) { GasBodyDraw(kBody); }

} // namespace game::neon_float
