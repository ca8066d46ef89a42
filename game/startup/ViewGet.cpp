// __view_get: the legacy view variables read through the camera and view builtins.
#include "game/startup/ViewGet.h"

#include "GameNames.h"

#include <iterator>

namespace game::view_get {

// Properties 0-9 are settings of the view's camera, 10-16 of the view itself.
constexpr kit::Builtin kCameraProperties[] = {
    camera_get_view_x,        camera_get_view_y,        camera_get_view_width,   camera_get_view_height,
    camera_get_view_angle,    camera_get_view_border_x, camera_get_view_border_y, camera_get_view_speed_x,
    camera_get_view_speed_y,  camera_get_view_target};
constexpr kit::Builtin kViewProperties[] = {view_get_visible, view_get_xport,  view_get_yport,     view_get_wport,
                                            view_get_hport,   view_get_camera, view_get_surface_id};
constexpr int32_t kCameraCount = int32_t(std::size(kCameraProperties));
constexpr int32_t kPropertyCount = kCameraCount + int32_t(std::size(kViewProperties));
// The view's box, read every frame by every bullet and shade: straight from the camera.
constexpr double (*kBoxProperties[])(int32_t) = {kit::camera_get_view_x, kit::camera_get_view_y,
                                                 kit::camera_get_view_width, kit::camera_get_view_height};
constexpr int32_t kBoxCount = int32_t(std::size(kBoxProperties));

// A view index that the builtins' integer argument takes as its whole part.
bool PlainViewIndex(const Value& index)
{
    if (index.Kind() != VALUE_REAL) return false;
    const double view = index.Raw()->real;
    return view > -2147483648.0 && view < 2147483648.0;
}

// Called at hundreds of places, mostly for the view's top edge: the property is tested
// against each number in order, as the legacy chain of comparisons did, without making
// a value for any of them.
GAME_SCRIPT(__view_get)
{
    const Value& prop = arg(0);
    const Value& index = arg(1);
    for (int32_t p = 0; p < kPropertyCount; p++) {
        if (prop != p) continue;
        if (p < kBoxCount && PlainViewIndex(index)) return ViewBox(p, int32_t(index.Raw()->real));
        if (p < kCameraCount) return kCameraProperties[p](view_get_camera(index));
        return kViewProperties[p - kCameraCount](index);
    }
    return -1;
}

} // namespace game::view_get

namespace game {

double ViewBox(int32_t property, int32_t view)
{
    return view_get::kBoxProperties[property](kit::view_get_camera(view));
}

} // namespace game
