// An invisible wall of rock, culled far outside the view in the well room.
#include "GameNames.h"

namespace game::obj_invis_wall {

GAME_EVENT_INHERITED(objInvisWall, PreCreate, 0)

GAME_EVENT(objInvisWall, Create, 0)
{
    event_inherited();
    self.material = "rock";
}

GAME_EVENT(objInvisWall, Step, 2) { scrOutofview(); }

} // namespace game::obj_invis_wall
