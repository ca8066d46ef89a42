// Drawing one frame of the current room into the window.
#pragma once

#include <cstdint>

// The frame's drawing, called once per step after the particle update.
void Graphics_DrawScreen();
// The application surface into a rectangle of the current target; nothing when the
// surface has no texture.
void Graphics_DrawApplicationSurface(int32_t surface, float x, float y, float width, float height, bool keepAspect,
                                     bool setStates);
