// The angry face: drifts diagonally through the well at 0.75, bouncing off the walls;
// bullets only make it flinch, a stomp kills it.
#include "game/enemies/FaceEnemy.h"

namespace game::enm_angry_face {

constexpr FaceEnemy kFace = {};

GAME_EVENT_INHERITED(enmAngryFace, PreCreate, 0)

GAME_EVENT(enmAngryFace, Create, 0)
{
    event_inherited();
    FaceCreate(true, 0.75);
    image_speed = self.imgSp;
}

GAME_EVENT(enmAngryFace, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmAngryFace, Step, 0) { FaceStep(kFace); }

GAME_EVENT(enmAngryFace, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmAngryFace, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmAngryFace, Collision, subparentEnemy) { EnemyJitter(); }

} // namespace game::enm_angry_face
