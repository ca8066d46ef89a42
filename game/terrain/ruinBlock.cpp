// A ruin block of the surface: a thin wall showing one of its frames, still.
#include "GameNames.h"

namespace game::ruin_block {

GAME_EVENT_INHERITED(ruinBlock, PreCreate, 0)

GAME_EVENT(ruinBlock, Create, 0)
{
    event_inherited();
    self.material = "thin";
    image_index = irandom(image_number - 1);
    image_speed = 0;
}

} // namespace game::ruin_block
