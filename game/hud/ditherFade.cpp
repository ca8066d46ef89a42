// ditherFade, the fade with which the menu and surface rooms open: the dither pattern
// held for 30 steps and then played out, after which the player has control again; and
// two leftovers that no code creates, tiletest and objXboxLive.
#include "GameNames.h"

namespace game::dither_fade {

constexpr int32_t kDither = 732;
constexpr int32_t kTestTile = 738;

GAME_EVENT_INHERITED(ditherFade, PreCreate, 0)

GAME_EVENT(ditherFade, Create, 0)
{
    image_speed = 0;
    alarm[0] = 30;
}

GAME_EVENT(ditherFade, Alarm, 0) { image_speed = 0.2; }

GAME_EVENT(ditherFade, Other, 7)
{
    global.noControl = 0;
    instance_destroy();
}

// Without the fade layer it covers whatever target is current.
GAME_EVENT(ditherFade, Draw, 0)
{
    surfaceSet(global.surfaceDissipate);
    draw_sprite_tiled(kDither, image_index, 0, 0);
    surfaceReset();
}

GAME_EVENT_INHERITED(tiletest, PreCreate, 0)

GAME_EVENT(tiletest, Create, 0)
{
    tile_add(kTestTile, 0, 0, 16, 16, x, y, 100);
    instance_destroy();
}

GAME_EVENT_INHERITED(objXboxLive, PreCreate, 0)

GAME_EVENT(objXboxLive, Create, 0)
{
    global.g_xboxLiveUser = -1;
    global.g_gamerTag = "none";
    global.g_activatingUserPtr = "none";
    global.g_userId = -1;
}

GAME_EVENT(objXboxLive, Step, 0) {}

GAME_EVENT(objXboxLive, Draw, 64) {}

} // namespace game::dither_fade
