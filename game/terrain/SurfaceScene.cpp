// The surface rooms' scenery: random frames for trees, poles and stones, the night sky that
// follows the view, grass that a shot cuts, surface words for the sound scripts, and the
// well's invisible rim with the title above it.
#include "GameNames.h"

namespace game::surface_scene {

constexpr int32_t kCutGrass = 633;
constexpr int32_t kSpentMask = 582;

void RandomStillFrame()
{
    image_speed = 0;
    image_index = irandom(image_number - 1);
}

// Two rim cells on each side of the well's 64-pixel mouth.
void WellRim()
{
    instance_create(x, y, objInvisWall);
    instance_create(x + 16, y, objInvisWall);
    instance_create(x + 96, y, objInvisWall);
    instance_create(x + 112, y, objInvisWall);
}

GAME_EVENT_INHERITED(objTree, PreCreate, 0)

GAME_EVENT(objTree, Create, 0)
{
    image_index = choose(0, 0, 0, 0, 0, 1);
    image_speed = 0;
}

GAME_EVENT_INHERITED(groundTrees, PreCreate, 0)

GAME_EVENT(groundTrees, Create, 0) { RandomStillFrame(); }

GAME_EVENT_INHERITED(groundTreeDead, PreCreate, 0)

GAME_EVENT_INHERITED(objBgNightsky, PreCreate, 0)

GAME_EVENT(objBgNightsky, Create, 0)
{
    x = 120;
    self.xx = x;
    image_speed = 1;
}

// On screen the sky slides the other way at a sixth of the horizontal scroll.
GAME_EVENT(objBgNightsky, Step, 0)
{
    x = floor(self.xx + __view_get(0, 0) / 1.2);
    if (instance_exists(parentCamera)) y = floor(of.y(parentCamera) / 1.1);
}

GAME_EVENT_INHERITED(objGrass, PreCreate, 0)

GAME_EVENT(objGrass, Create, 0)
{
    event_inherited();
    sprite_index = choose(634, 635, 636, 637);
    image_speed = random_range(0.15, 0.25);
    image_xscale = 1;
    self.active = 1;
    image_index = irandom(image_number - 1);
    // About one placed tuft in ten is left out.
    if (random(10) < 1) instance_destroy();
}

GAME_EVENT(objGrass, Step, 0)
{
    if (self.active && self.objHp <= 0) {
        self.active = 0;
        sprite_index = kCutGrass;
        mask_index = kSpentMask;
    }
}

GAME_EVENT_INHERITED(objHouse, PreCreate, 0)

GAME_EVENT_INHERITED(objWell, PreCreate, 0)

GAME_EVENT(objWell, Create, 0)
{
    WellRim();
    instance_create(x + 48 + 8, y - 80, objTitle);
}

// A black shaft 160 pixels wide below the well, then the well over it.
GAME_EVENT(objWell, Draw, 0)
{
    draw_set_colour(0);
    draw_rectangle(x - 8 - 16, y + 64, x + 120 + 16, y + 1000, false);
    draw_self();
}

GAME_EVENT_INHERITED(wellFill, PreCreate, 0)

GAME_EVENT(wellFill, Create, 0) { WellRim(); }

GAME_EVENT_INHERITED(groundBench, PreCreate, 0)

GAME_EVENT(groundBench, Create, 0) { self.material = "metal"; }

GAME_EVENT_INHERITED(jizoShrine, PreCreate, 0)

GAME_EVENT(jizoShrine, Create, 0) { self.material = "foliage"; }

GAME_EVENT_INHERITED(ruinPole, PreCreate, 0)

GAME_EVENT(ruinPole, Create, 0)
{
    RandomStillFrame();
    self.material = "thin";
    y = y + irandom(56);
}

GAME_EVENT_INHERITED(graveGrave, PreCreate, 0)

GAME_EVENT_INHERITED(meteorWide, PreCreate, 0)

GAME_EVENT(meteorWide, Create, 0) { RandomStillFrame(); }

GAME_EVENT_INHERITED(meteorSmall, PreCreate, 0)

GAME_EVENT_INHERITED(meteorPointy, PreCreate, 0)

} // namespace game::surface_scene
