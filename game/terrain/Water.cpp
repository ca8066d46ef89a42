// Water: surface tiles that fill the column below them with body tiles, the surface lines
// drawn across the room, seaweed, and the inert elevator.
#include "GameNames.h"

namespace game::water {

constexpr int32_t kLineSprite = 733, kHardLineSprite = 734;

// A column with no wall below would otherwise fill for ever: it ends at the room's bottom,
// and above the builder's lowest row while a builder is still laying the level.
bool CellBuilt(const Value& cellY)
{
    if (cellY >= room_height) return false;
    return !instance_exists(objBuilder) || cellY <= global.builderPoint;
}

void DrawLine()
{
    for (self.i = 0; self.i <= room_width; self.i += 16) draw_sprite(self.waterSprite, 0, self.i, y);
}

GAME_EVENT_INHERITED(objWaterTop_n, PreCreate, 0)

GAME_EVENT(objWaterTop_n, Create, 0)
{
    self.initialCheck = 0;
    image_speed = 0;
}

GAME_EVENT(objWaterTop_n, Step, 0) { scrOutofview(); }

// Runs at the tile's first end step, once every instance the builder made with it exists.
GAME_EVENT(objWaterTop_n, Step, 2)
{
    if (self.initialCheck != 0) return;
    self.i = 16;
    while (CellBuilt(y + self.i) && collision_line(x, y, x, y + self.i, parentWall, 0, 0) == noone) {
        instance_create(x, y + self.i, objWaterUnder_n);
        self.i += 16;
    }
    if (place_meeting(x + 8, y, parentWall)) image_index = 1;
    else if (place_meeting(x - 8, y, parentWall)) image_index = 0;
    else image_index = choose(2, 3);
    self.initialCheck = 1;
    if (place_meeting(x, y - 8, objWall_n)) {
        instance_destroy();
        instance_create(x, y, objWaterUnder_n);
    }
}

GAME_EVENT_INHERITED(objWaterUnder_n, PreCreate, 0)

GAME_EVENT(objWaterUnder_n, Create, 0)
{
    image_speed = 0;
    image_index = irandom(7);
}

GAME_EVENT(objWaterUnder_n, Step, 0) { scrOutofview(); }

GAME_EVENT_INHERITED(WaterLine, PreCreate, 0)

GAME_EVENT(WaterLine, Create, 0) { self.waterSprite = global.hardMode ? kHardLineSprite : kLineSprite; }

GAME_EVENT(WaterLine, Draw, 0) { DrawLine(); }

GAME_EVENT_INHERITED(WaterLineBottom, PreCreate, 0)

GAME_EVENT(WaterLineBottom, Create, 0)
{
    self.waterSprite = global.hardMode ? kHardLineSprite : kLineSprite;
    for (int32_t n = 0; n < 20; n++) {
        const Value bubbleX = 240 + random_range(-64, 64);
        const Value bubbleY = y - random(320);
        instance_create(bubbleX, bubbleY, airBubbleMicro);
    }
}

GAME_EVENT(WaterLineBottom, Draw, 0) { DrawLine(); }

GAME_EVENT_INHERITED(Seaweed, PreCreate, 0)

GAME_EVENT(Seaweed, Create, 0)
{
    sprite_index = choose(536, 537, 538);
    image_xscale = choose(-1, 1);
    image_index = irandom(3);
    image_speed = random_range(0.05, 0.1);
    const Value side = choose(-1, 1);
    const Value shift = irandom(4);
    x += shift * side;
}

GAME_EVENT(Seaweed, Step, 2) { scrOutofview(); }

GAME_EVENT(Seaweed, Draw, 0) { drawFx(); }

GAME_EVENT_INHERITED(Wellevator, PreCreate, 0)

GAME_EVENT(Wellevator, Create, 0) { self.active = 0; }

GAME_EVENT(Wellevator, Step, 0) {}

// Empty on purpose: a drawing event that draws nothing keeps the engine from drawing it.
GAME_EVENT(Wellevator, Draw, 0) {}

} // namespace game::water
