// The view box as __view_get reads it, for the code that asks for it every frame.
#pragma once

#include <cstdint>

namespace game {

// Property `property` (0 x, 1 y, 2 width, 3 height) of view `view`'s camera: what
// __view_get(property, view) gives for a whole view index.
double ViewBox(int32_t property, int32_t view);

} // namespace game
