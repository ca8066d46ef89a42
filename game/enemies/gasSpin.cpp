// The gas spinner: a gas body that orbits a fixed centre, the point where it was placed; the
// one a level places brings its partner on its first step, on the same circle and half a
// turn (3 radians) on. A stun holds its place on the circle. Contact hurts. It goes once
// the final boss is dead.
#include "game/enemies/GasBody.h"

namespace game::gas_spin {

constexpr GasBody kBody = {.frame = {.stunAlarm = 1, .hitSound = {157, kEnemyMove}},
                           .rSize = 8,
                           .fPartAmt = 6,
                           .emission = {1, -1, 0.1, 0.2, 0.3, 0.4},
                           .tail = GasTail::Own,
                           .stompEnds = false,
                           .look = GasLook::Sprite,
                           .stunned = kWhiteRed,
                           .deathSound = {156, kEnemyMove},
                           .deathFlash = true};

// The partner's Create has run by the time it is told its phase: it keeps only its own puffs.
void Pair()
{
    if (!self.mom) return;
    self.son = instance_create(x, y, gasSpin);
    of.mom(self.son) = 0;
    of.circleMove(self.son) = self.circleMove + 3;
    of.circleSpd(self.son) = self.circleSpd;
    of.circleSize(self.son) = self.circleSize;
    self.mom = 0;
}

// Placed from the phase each step, not moved: at phase 0 straight below the centre.
void Orbit()
{
    GasBodyHit(kBody);
    if (!self.hitStun) self.circleMove += self.circleSpd;
    self.xx = self.xxx + sin(self.circleMove) * self.circleSize;
    self.yy = self.yyy + cos(self.circleMove) * self.circleSize;
}

GAME_EVENT_INHERITED(gasSpin, PreCreate, 0)

GAME_EVENT(gasSpin, Create, 0)
{
    event_inherited();
    self.ehp = 20;
    self.money = 10;
    self.imgSp = 0.3;
    image_speed = self.imgSp;
    self.stompa = 1;
    self.hitStun = 0;
    self.xxx = x;
    self.yyy = y;
    self.circleMove = random(6);
    self.circleSize = irandom_range(16, 32);
    const Value speed = random_range(0.02, 0.035);
    const Value sense = choose(1, -1);
    self.circleSpd = speed * sense;
    self.mom = 1;
    self.xx = x;
    self.yy = y;
    GasBodyCreate(kBody);
}

GAME_EVENT(gasSpin, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(gasSpin, Step, 0)
{
    Pair();
    if (GasBodyMove(kBody, Orbit)) EnemySpriteSwap(364, 365);
    GasBodyDeathCheck(kBody);
}

GAME_EVENT(gasSpin, Step, 2)
{
    if (global.bossDead) instance_destroy();
    scrOutofview();
}

GAME_EVENT(gasSpin, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(gasSpin, Draw, 0)
{
    drawShade();
    GasBodyDraw(kBody);
}

} // namespace game::gas_spin
