// The time fields' parent: a ring that flickers between its two radii while time runs,
// drawn only while the camera is in the shaft.
#include "GameNames.h"

namespace game::parent_time_field {

GAME_EVENT_INHERITED(parentTimeField, PreCreate, 0)

GAME_EVENT(parentTimeField, Create, 0)
{
    self.radiusMin = 24;
    self.radiusMax = 26;
    self.radius = random_range(self.radiusMin, self.radiusMax);
}

GAME_EVENT(parentTimeField, Draw, 0)
{
    if (!global.pTimeStop) self.radius = random_range(self.radiusMin, self.radiusMax);
    const Value cameraX = of.x(parentCamera);
    if (cameraX > 160 && cameraX < room_width - 160) {
        draw_set_colour(16777215);
        draw_circle(x, y, self.radius, true);
        draw_circle(x, y, self.radius - 1, true);
        draw_set_colour(255);
        draw_circle(x, y, self.radius + 1, true);
    }
}

} // namespace game::parent_time_field
