// The ascender: rises from below the player, swinging from side to side about the middle of
// the well; it fires one bullet at the player as it comes level, climbs on until it is well
// above the player, then falls back at up to 2 pixels a step. It passes through walls and
// takes no notice of a time stop.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_ascend {

constexpr EnemyDeath kDeath = {.body = kDeadSpr};

GAME_EVENT_INHERITED(enmAscend, PreCreate, 0)

GAME_EVENT(enmAscend, Create, 0)
{
    event_inherited();
    EnemyModelCreate(160, 290);
    self.ysp = -1;
    self.xasc = 0.01;
    self.shot = 0;
    self.memPlx = room_width / 2;
    self.ascRate = 0.03;
    self.descent = 0;
}

GAME_EVENT(enmAscend, Alarm, 0) { self.hitStun = 0; }

// Below the view it keeps the speed it had; once higher than 64 pixels above the player it
// falls for good.
void Climb()
{
    if (!(y < __view_get(1, 0) + __view_get(3, 0))) return;
    if (y < global.ply - 64) {
        self.ysp += 2 * self.ascRate;
        if (self.ysp > 2) self.ysp = 2;
        self.descent = 1;
    } else if (self.descent == 0) {
        self.ysp -= self.ascRate;
    }
}

GAME_EVENT(enmAscend, Step, 0)
{
    EnemyStun();
    Climb();
    if (x > self.memPlx) self.xsp -= self.xasc;
    else self.xsp += self.xasc;
    if (self.shot == 0 && y < global.ply + 64) {
        self.myBul = instance_create(x, y, enmbul1);
        of.ebDir(self.myBul) = point_direction(x, y, global.plx, global.ply);
        self.shot = 1;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmAscend, Step, 2) { scrOutofview(); }

GAME_EVENT(enmAscend, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_ascend
