// A sphere effect, played once.
#include "GameNames.h"

namespace game::obj_spherefx {

GAME_EVENT_INHERITED(objSpherefx, PreCreate, 0)

GAME_EVENT(objSpherefx, Create, 0)
{
    image_index = 0;
    image_speed = 0.5;
}

GAME_EVENT(objSpherefx, Other, 7) { action_kill_object(); }

} // namespace game::obj_spherefx
