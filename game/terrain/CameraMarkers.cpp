// The markers that steer the main camera: a focus point, a side room's resting point and
// the level's lower limit at its exit line.
#include "GameNames.h"

namespace game::camera_markers {

GAME_EVENT_INHERITED(camLocker, PreCreate, 0)

GAME_EVENT(camLocker, Create, 0)
{
    self.pointerx = x;
    self.pointery = y;
}

GAME_EVENT_INHERITED(sideCamLocker, PreCreate, 0)

GAME_EVENT(sideCamLocker, Create, 0)
{
    self.roomw = room_width;
    if (x < 160) x = 80;
    else if (x > self.roomw - 160) x = self.roomw - 80;
}

GAME_EVENT_INHERITED(roomEndSetter, PreCreate, 0)

// 176 pixels above the marker: the camera's target never goes lower. With no camera in
// the room there is nothing to limit.
GAME_EVENT(roomEndSetter, Create, 0)
{
    self.myCam = instance_find(parentCamera, 0);
    if (instance_exists(self.myCam)) of.roomEnd(self.myCam) = y - 160 - 16;
}

} // namespace game::camera_markers
