// The homing chaser: steers each axis on its own, speeding up by 0.075 a step towards the
// player's x and y up to 1 pixel a step on each; level with the player it turns left, so it
// swings about the player's x rather than settling. It flies through walls.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_xchaser {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

// Towards `target` along one axis from the drawn position `at`, within the top speed.
Value Chase(const Value& speed, const Value& at, const Value& target)
{
    Value next = target > at ? speed + self.accl : speed - self.accl;
    if (abs(next) > self.maxsp) next = sign(next) * self.maxsp;
    return next;
}

GAME_EVENT_INHERITED(enmXchaser, PreCreate, 0)

GAME_EVENT(enmXchaser, Create, 0)
{
    event_inherited();
    EnemyModelCreate(sprite_index, sprite_index);
    self.accl = 0.075;
    self.maxsp = 1;
}

GAME_EVENT(enmXchaser, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmXchaser, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        EnemyHitBlock(kFrame);
        EnemySpriteSwap();
        self.xsp = Chase(self.xsp, x, global.plx);
        self.ysp = Chase(self.ysp, y, global.ply);
        self.xx += self.xsp;
        self.yy += self.ysp;
        roundPosition();
    }
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmXchaser, Step, 2) { scrOutofview(); }

GAME_EVENT(enmXchaser, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_xchaser
