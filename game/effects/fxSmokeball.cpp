// A smoke ball, played once.
#include "GameNames.h"

namespace game::fx_smokeball {

GAME_EVENT_INHERITED(fxSmokeball, PreCreate, 0)

GAME_EVENT(fxSmokeball, Create, 0) { image_speed = 0.6; }

GAME_EVENT(fxSmokeball, Other, 7) { action_kill_object(); }

} // namespace game::fx_smokeball
