// The tentacle crab: the walker template, but it never walks: it sits where it lands and
// only turns to face about. Back in the band between the view's top and the player it
// wakes; once the player is more than 8 pixels below it, it pops as if killed, throwing
// out two tentacle eyes.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_tentacrab {

constexpr int32_t kSprite = 211, kStunSprite = 212, kBodySprite = 213;
constexpr EnemyFrame kFrame = {.stunAlarm = 1, .hitKeepsFrame = true};
constexpr EnemyDeath kDeath = {.body = kBodySprite, .sound = {6}, .extrasBeforeSound = true};
constexpr EnemyWalker kWalker = {.facing = 1, .wakes = true, .walks = false};

// From the crab's own point: the enemy parent's snap to the 16-pixel grid would put the eye
// up to 8 pixels off it, into the floor the crab sits on.
void ThrowEye(double xsp)
{
    self.myTentacleye = instance_create(self.xx, self.yy, enmTentacleye);
    const Value eye = self.myTentacleye;
    of.x(eye) = x;
    of.y(eye) = y;
    of.xx(eye) = self.xx;
    of.yy(eye) = self.yy;
    of.xsp(eye) = xsp;
    of.ysp(eye) = -3;
}

GAME_EVENT_INHERITED(enmTentacrab, PreCreate, 0)

GAME_EVENT(enmTentacrab, Create, 0)
{
    event_inherited();
    EnemyWalkerStart(20, 0.5, 10, 0.25);
    self.active = 1;
}

GAME_EVENT(enmTentacrab, Alarm, 1) { self.hitStun = 0; }

// A hit waits out a time stop; the pop does not.
GAME_EVENT(enmTentacrab, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        EnemyHitBlock(kFrame);
        EnemyWalk(kWalker);
    }
    if (global.ply > y + 8 && self.alive) self.alive = 0;
    if (EnemyDead()) {
        EnemyDie(kDeath, [] {
            ThrowEye(-2);
            ThrowEye(2);
        });
    }
    EnemySpriteSwap(kSprite, kStunSprite);
}

GAME_EVENT(enmTentacrab, Step, 2) { scrOutofview(); }

GAME_EVENT(enmTentacrab, Collision, objPlayer_n) { EnemyFallingStomp(y); }

} // namespace game::enm_tentacrab
