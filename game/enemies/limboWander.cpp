// The limbo wanderer: a smoke wanderer (SmokeWanderer.h) that a shot throws along the
// bullet's path; it eases back to its cruise, bounces off walls at once, and hurts on every
// touch.
#include "game/enemies/SmokeWanderer.h"

namespace game::limbo_wander {

constexpr SmokeWanderer kWanderer = {.puffRows = 6, .walls = GasTail::BounceAway, .knock = 4, .brake = 0.2};

GAME_EVENT_INHERITED(limboWander, PreCreate, 0)

GAME_EVENT(limboWander, Create, 0)
{
    event_inherited();
    SmokeWandererCreate(kWanderer);
}

GAME_EVENT(limboWander, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(limboWander, Alarm, 2) { EnemyChangeCourse(); }

GAME_EVENT(limboWander, Step, 0) { SmokeWandererStep(kWanderer); }

GAME_EVENT(limboWander, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(limboWander, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(limboWander, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(limboWander, Draw, 0) { SmokeWandererDraw(kWanderer); }

} // namespace game::limbo_wander
