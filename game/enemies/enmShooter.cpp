// The shooter: the model enemy standing where the Aquifer's builder puts it, firing a
// short-range bullet to its right every 90 steps, also in a time stop, which holds only
// its stun.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_shooter {

constexpr int32_t kShotAlarm = 1, kShotInterval = 90;

GAME_EVENT_INHERITED(enmShooter, PreCreate, 0)

GAME_EVENT(enmShooter, Create, 0)
{
    event_inherited();
    EnemyModelCreate(sprite_index, sprite_index);
    alarm[kShotAlarm] = kShotInterval;
}

GAME_EVENT(enmShooter, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmShooter, Alarm, 1)
{
    self.myBul = instance_create(x + 8, y, enmBulRanged);
    of.ebDir(self.myBul) = 0;
    alarm[kShotAlarm] = kShotInterval;
}

GAME_EVENT(enmShooter, Step, 0) { EnemyModelStep(); }

GAME_EVENT(enmShooter, Step, 2) { scrOutofview(); }

GAME_EVENT(enmShooter, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_shooter
