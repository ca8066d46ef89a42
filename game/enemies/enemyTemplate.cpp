// The model enemy: stands still, is stunned by hits, held by the time stop, stomped or
// hurting on contact, and dies with effects, gems and a body.
#include "game/enemies/EnemyPattern.h"

namespace game::enemy_template {

GAME_EVENT_INHERITED(enemyTemplate, PreCreate, 0)

GAME_EVENT(enemyTemplate, Create, 0)
{
    event_inherited();
    EnemyModelCreate(sprite_index, sprite_index);
}

GAME_EVENT(enemyTemplate, Step, 0) { EnemyModelStep(); }

GAME_EVENT(enemyTemplate, Alarm, 0) { self.hitStun = 0; }

// Replaces the parent's End Step: stomped stays set and the wrap does not apply.
GAME_EVENT(enemyTemplate, Step, 2) { scrOutofview(); }

GAME_EVENT(enemyTemplate, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enemy_template
