// The neon red ball: a tougher red ball that starts at full pace, leaves walls by the
// floaters' mirror table and turns from any enemy it touches.
#include "game/enemies/RedBall.h"

namespace game::neon_red_ball {

constexpr RedBall kBall = {.ehp = 40,
                           .money = 10,
                           .movesp = 1,
                           .maxsp = 1.5,
                           .bodySprite = 352,
                           .hurtSprite = 702,
                           .bounce = RedBallBounce::Table};

GAME_EVENT_INHERITED(neonRedBall, PreCreate, 0)

GAME_EVENT(neonRedBall, Create, 0)
{
    event_inherited();
    RedBallCreate(kBall);
}

GAME_EVENT(neonRedBall, Alarm, 0) { EnemyTrailPuff(703, 0); }

GAME_EVENT(neonRedBall, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(neonRedBall, Step, 0) { RedBallStep(kBall); }

GAME_EVENT(neonRedBall, Step, 2) { EnemyCullFormB(); }

GAME_EVENT(neonRedBall, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

GAME_EVENT(neonRedBall, Collision, subparentEnemy) { EnemyJitter(); }

GAME_EVENT(neonRedBall, Draw, 0) { RedBallDraw(); }

} // namespace game::neon_red_ball
