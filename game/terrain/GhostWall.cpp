// A ghost wall: joins up only with other ghost walls, and grows limbo shards or seaweed
// on its open tops.
#include "game/terrain/WallLook.h"

#include "GameNames.h"

namespace game::ghost_wall {

GAME_EVENT_INHERITED(GhostWall, PreCreate, 0)

GAME_EVENT(GhostWall, Create, 0)
{
    event_inherited();
    self.material = "rock";
    self.checked = 0;
    self.i = 0;
    self.isPillar = 0;
    self.lightUpLeft = 0;
    self.lightUpRight = 0;
    self.lightDownLeft = 0;
    self.lightDownRight = 0;
    image_speed = 0;
}

GAME_EVENT(GhostWall, Step, 2)
{
    scrOutofview();
    if (self.checked) return;
    const Value frame = TakeJoinedFrame(GhostWall);
    if (frame == 15) SetLightCorners(GhostWall);
    image_index = frame;
    if (global.area == 4 && ExposedTop(image_index)) {
        if (choose(0, 0, 1) == 1) instance_create(x, y - 16, limboShard);
    }
    if (global.area == 3 && ExposedTop(image_index)) {
        if (choose(0, 0, 1) == 1) instance_create(x, y - 16, Seaweed);
    }
    self.checked = 1;
}

GAME_EVENT(GhostWall, Draw, 0) { DrawWithLightCorners(); }

} // namespace game::ghost_wall
