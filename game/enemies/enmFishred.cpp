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

GAME_EVENT(enmFishred, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmFishred, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3) { direction = EnemyRepelHeading(); }

} // namespace game::enm_fishred
