// The up-shooter: drifts as the angry face does, but bullets hurt it; emptied, it stops
// flying and falls, bouncing weakly off the side walls, and bursts where it lands, leaving
// a spore. One that never lands is culled without a death.
#include "game/enemies/FaceEnemy.h"

namespace game::enm_upshoot {

constexpr FaceEnemy kFace = {.fallsWhenEmptied = true};

GAME_EVENT_INHERITED(enmUpshoot, PreCreate, 0)

GAME_EVENT(enmUpshoot, Create, 0)
{
    event_inherited();
    FaceCreate(false, 0.75);
    image_speed = self.imgSp;
}

GAME_EVENT(enmUpshoot, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmUpshoot, Step, 0) { FaceStep(kFace); }

GAME_EVENT(enmUpshoot, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmUpshoot, Collision, objPlayer_n) { typStompable(); }

GAME_EVENT(enmUpshoot, Collision, subparentEnemy) { EnemyJitter(); }

} // namespace game::enm_upshoot
