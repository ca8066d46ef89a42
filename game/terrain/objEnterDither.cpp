// objEnterDither, the opening transition: two black frames, then a dither that slides down
// from the top of the view, revealing the level; it follows the camera sideways.
#include "GameNames.h"

namespace game::obj_enter_dither {

constexpr double kViewWidth = 160;

// The camera's x; with no camera the dither keeps its own.
Value CameraX() { return instance_exists(parentCamera) ? Value(of.x(parentCamera)) : Value(x); }

GAME_EVENT_INHERITED(objEnterDither, PreCreate, 0)

GAME_EVENT(objEnterDither, Create, 0)
{
    x = CameraX();
    y = __view_get(1, 0);
    alarm[0] = 120;
    depth = -10000;
    self.forceBlackness = 2;
}

GAME_EVENT(objEnterDither, Step, 0) {}

// The slide is driven by drawn frames, 16 pixels each.
GAME_EVENT(objEnterDither, Draw, 0)
{
    y += 16;
    x = CameraX();
    if (surface_exists(global.surfaceFx)) {
        drawOnSurface(global.surfaceFx);
    } else {
        // The effects surface was lost with the device: made anew, shown directly this frame.
        global.surfaceFx = surface_create(kViewWidth, global.g_cameraHeight);
        draw_self();
    }
    if (self.forceBlackness) {
        WITH(objPlayer_n) draw_clear(0);
        self.forceBlackness -= 1;
    }
}

GAME_EVENT(objEnterDither, Alarm, 0) { action_kill_object(); }

} // namespace game::obj_enter_dither
