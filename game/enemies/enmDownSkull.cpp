// The falling skull: the skull without the chase, falling straight down at its start speed
// and weaving 15 degrees about it.
#include "game/enemies/Drifter.h"

namespace game::enm_down_skull {

void FallStraight() { direction = 270; }

bool Falling() { return self.ysp > 0; }

GAME_EVENT_INHERITED(enmDownSkull, PreCreate, 0)

GAME_EVENT(enmDownSkull, Create, 0)
{
    event_inherited();
    SkullCreate(15, 0.8, 1.25);
}

GAME_EVENT(enmDownSkull, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmDownSkull, Step, 0) { SkullStep(FallStraight, Falling); }

GAME_EVENT(enmDownSkull, Step, 2) { scrOutofview(); }

GAME_EVENT(enmDownSkull, Collision, objPlayer_n) { EnemyStompAndHarm(); }

} // namespace game::enm_down_skull
