// The red ball: the first of the red balls, starting slow.
#include "game/enemies/RedBall.h"

namespace game::enm_red_ball {

// Binds the red ball's events to the shared ball code, handing the same constant to creation and
// to each step so both work from one set of values.
constexpr RedBall kBall = {.ehp = 30,
                           .money = 20,
                           .movesp = 0.1,
                           .maxsp = 1.2,
                           .bodySprite = 701,
                           .hurtSprite = 702,
                           .bounce = RedBallBounce::Mirror};

GAME_EVENT_INHERITED(enmRedBall, PreCreate, 0)

GAME_EVENT(enmRedBall, Create, 0)
{
    event_inherited();
    // Comes after the inherited Create, so what it sets wins over the parent's defaults.
    RedBallCreate(kBall);
}

GAME_EVENT(enmRedBall, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(enmRedBall, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmRedBall, Step, 0) { RedBallStep(kBall); }

GAME_EVENT(enmRedBall, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(enmRedBall, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

// Of two touching balls, each runs this event for itself.
GAME_EVENT(enmRedBall, Collision, enmRedBall) { EnemyJitter(); }

GAME_EVENT(enmRedBall, Draw, 0) { RedBallDraw(); }

} // namespace game::enm_red_ball
