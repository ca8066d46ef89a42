// The sam ball: rolls along the floor at 0.8 and turns at walls, drops a bomb every 60
// steps, also in a time stop, and is stomped only by a player falling onto it.
#include "game/enemies/EnemyBall.h"

namespace game::enm_samball {

GAME_EVENT_INHERITED(enmSamball, PreCreate, 0)

GAME_EVENT(enmSamball, Create, 0)
{
    event_inherited();
    BallCreate(60);
}

GAME_EVENT(enmSamball, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmSamball, Alarm, 2) { BallDropBomb(); }

GAME_EVENT(enmSamball, Step, 0) { BallStep(BallWall::Turn); }

GAME_EVENT(enmSamball, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSamball, Collision, objPlayer_n) { EnemyFallingStomp(y); }

} // namespace game::enm_samball
