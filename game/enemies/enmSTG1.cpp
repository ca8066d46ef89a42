// The rising gunner: made at its target point, it waits 160 pixels below it until the
// player comes within 128 pixels above the target, eases up to it, and on arrival fires
// three aimed bullets 10 steps apart while it climbs away faster and faster.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_stg1 {

constexpr EnemyDeath kDeath = {.body = kDeadSpr};

GAME_EVENT_INHERITED(enmSTG1, PreCreate, 0)

GAME_EVENT(enmSTG1, Create, 0)
{
    event_inherited();
    self.targetx = x;
    self.targety = y;
    self.shot = 0;
    self.shotInterval = 10;
    self.shotCount = 0;
    self.shotMax = 3;
    self.targetReached = 0;
    y += 160;
    self.active = 0;
    EnemyModelCreate(626, 626);
}

GAME_EVENT(enmSTG1, Alarm, 0) { self.hitStun = 0; }

// Aimed within 5 degrees either way of the player; the first shot starts the climb away.
GAME_EVENT(enmSTG1, Alarm, 1)
{
    self.myBul = instance_create(x, y, enmbul1);
    of.ebDir(self.myBul) = point_direction(x, y, global.plx, global.ply) + random_range(-5, 5);
    self.shotCount += 1;
    if (self.shotCount < self.shotMax) {
        alarm[1] = self.shotInterval;
        self.shot = 1;
    }
}

// A twentieth of the gap a step, which never overshoots; the arrival fires a step later.
void Approach()
{
    if (self.targetReached) {
        if (self.shot) self.ysp -= 0.05;
        return;
    }
    self.yy += (self.targety - self.yy) / 20;
    if (self.yy < self.targety + 3) {
        self.targetReached = 1;
        alarm[1] = 1;
    }
}

// A time stop holds only the stun's alarm: a pending shot still comes. The animation runs on.
GAME_EVENT(enmSTG1, Step, 0)
{
    if (global.pTimeStop) {
        alarmStop(0);
    } else {
        EnemyHitBlock(kPatternFrame);
        if (!self.active && global.ply > self.targety - 128) self.active = 1;
        if (self.active) Approach();
        EnemySpriteSwap();
        self.xx += self.xsp;
        self.yy += self.ysp;
        roundPosition();
    }
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmSTG1, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSTG1, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_stg1
