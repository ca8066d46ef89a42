// The dark wanderer: a smoke wanderer (SmokeWanderer.h) that a shot drops to a crawl along
// the bullet's path. Walls mirror it from the next step on; it casts a shade.
#include "game/enemies/SmokeWanderer.h"

namespace game::enm_dark_wander {

constexpr int32_t kFallingSkullSprite = 226;
constexpr SmokeWanderer kWanderer = {
    .puffRows = 16, .walls = GasTail::Bounce, .knock = 0.3, .mask = kFallingSkullSprite, .shade = true};

GAME_EVENT_INHERITED(enmDarkWander, PreCreate, 0)

GAME_EVENT(enmDarkWander, Create, 0)
{
    event_inherited();
    SmokeWandererCreate(kWanderer);
}

GAME_EVENT(enmDarkWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmDarkWander, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(enmDarkWander, Step, 0) { SmokeWandererStep(kWanderer); }

GAME_EVENT(enmDarkWander, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmDarkWander, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(enmDarkWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(enmDarkWander, Draw, 0) { SmokeWandererDraw(kWanderer); }

} // namespace game::enm_dark_wander
