// objDitherAbove, the dither band above the camera: it follows the camera down by one
// 16-pixel step a step once the camera is far enough below, and removes what it touches.
#include "GameNames.h"

namespace game::obj_dither_above {

constexpr double kStep = 16;
constexpr double kGap = 272;
constexpr double kLowSpecGap = 208;

GAME_EVENT_INHERITED(objDitherAbove, PreCreate, 0)

GAME_EVENT(objDitherAbove, Create, 0) { self.material = "foliage"; }

GAME_EVENT(objDitherAbove, Step, 1)
{
    x = of.x(parentCamera);
    const Value gap = of.y(parentCamera) - y;
    if (global.lowSpec ? gap >= kLowSpecGap : gap >= kGap) y += kStep;
    y = round(y);
    if (global.ending) instance_destroy();
}

GAME_EVENT(objDitherAbove, Collision, objBox_n)
{
    WITH(other.id) instance_destroy();
}

GAME_EVENT(objDitherAbove, Draw, 0) { draw_self(); }

} // namespace game::obj_dither_above
