// A one-way ledge drawn with the platform frame of the area's wall sheet.
#include "GameNames.h"

namespace game::obj_thin_platform {

GAME_EVENT_INHERITED(objThinPlatform, PreCreate, 0)

GAME_EVENT(objThinPlatform, Create, 0)
{
    event_inherited();
    self.material = "thin";
    sprite_index = global.wallTile;
    image_index = 23;
    image_speed = 0;
}

GAME_EVENT(objThinPlatform, Step, 2) { scrOutofview(); }

} // namespace game::obj_thin_platform
