// The straight ball of a ball launcher: the sam ball's roll in one direction only, up to
// the first wall, where it bursts; bullets pass through it, every touch hurts, and its bomb
// alarm, set to 0, never runs.
#include "game/enemies/EnemyBall.h"

namespace game::enm_straight_ball {

GAME_EVENT_INHERITED(enmStraightBall, PreCreate, 0)

GAME_EVENT(enmStraightBall, Create, 0)
{
    event_inherited();
    self.bulletThrough = 1;
    BallCreate(0);
}

GAME_EVENT(enmStraightBall, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmStraightBall, Alarm, 2) { BallDropBomb(); }

GAME_EVENT(enmStraightBall, Step, 0) { BallStep(BallWall::Burst); }

GAME_EVENT(enmStraightBall, Step, 2) { scrOutofview(); }

GAME_EVENT(enmStraightBall, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_straight_ball
