// The red fish: the air jelly with twice its hit points, facing the way it swims; every
// touch hurts the player, and it leaves a body.
#include "game/enemies/ConeFloater.h"

namespace game::enm_fishred {

constexpr int32_t kBodySprite = 323;
constexpr ConeJelly kJelly = {321, 322, {.facesAlongSpeed = true}};
constexpr EnemyDeath kDeath = {.form = EnemyDeathForm::Burst, .body = kBodySprite, .sound = {117, kEnemyMove}};

GAME_EVENT_INHERITED(enmFishred, PreCreate, 0)

GAME_EVENT(enmFishred, Create, 0)
{
    event_inherited();
    self.bulletThrough = 0;
    ConeFloaterCreate(50, 0.4, 3, 4);
}

GAME_EVENT(enmFishred, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmFishred, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmFishred, Step, 0) { ConeJellyStep(kJelly, kDeath); }

GAME_EVENT(enmFishred, Step, 2) { scrOutofview(); }

GAME_EVENT(enmFishred, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmFishred, Collision, subparentEnemy) { direction = EnemyRepelHeading(); }

} // namespace game::enm_fishred
