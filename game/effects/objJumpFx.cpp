// The player's jump dust, played once.
#include "GameNames.h"

namespace game::obj_jump_fx {

GAME_EVENT_INHERITED(objJumpFx, PreCreate, 0)

GAME_EVENT(objJumpFx, Create, 0)
{
    image_index = 0;
    image_speed = 0.5;
}

GAME_EVENT(objJumpFx, Other, 7) { action_kill_object(); }

} // namespace game::obj_jump_fx
