// Dust, played once.
#include "GameNames.h"

namespace game::obj_dust_fx {

GAME_EVENT_INHERITED(objDustFx, PreCreate, 0)

GAME_EVENT(objDustFx, Create, 0) { image_speed = 0.5; }

GAME_EVENT(objDustFx, Other, 7) { action_kill_object(); }

} // namespace game::obj_dust_fx
