// Crumbling, played once.
#include "GameNames.h"

namespace game::obj_crumble_fx {

GAME_EVENT_INHERITED(objCrumbleFx, PreCreate, 0)

GAME_EVENT(objCrumbleFx, Create, 0)
{
    image_index = 0;
    image_speed = 0.5;
}

// Other event 7 is Animation End, so the instance goes before its sprite can loop.
GAME_EVENT(objCrumbleFx, Other, 7) { action_kill_object(); }

} // namespace game::obj_crumble_fx
