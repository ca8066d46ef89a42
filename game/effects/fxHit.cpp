// A hit spark, played once.
#include "GameNames.h"

namespace game::fx_hit {

GAME_EVENT_INHERITED(fxHit, PreCreate, 0)

GAME_EVENT(fxHit, Create, 0) { image_speed = 0.6; }

GAME_EVENT(fxHit, Other, 7) { action_kill_object(); }

} // namespace game::fx_hit
