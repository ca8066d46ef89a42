// The typed direct entries of the camera and view getters that compiled game code reads
// every frame (the builtins' results without the call through the table).
#pragma once

#include <cstdint>

// The setting of camera `camera`, -1 when there is no such camera.
double Direct_camera_get_view_x(int32_t camera);
double Direct_camera_get_view_y(int32_t camera);
double Direct_camera_get_view_width(int32_t camera);
double Direct_camera_get_view_height(int32_t camera);
// The camera of view `view` (a view outside 0-7 reads view 0; no room reads 0).
double Direct_view_get_camera(int32_t view);
