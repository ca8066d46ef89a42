// The start-up picture: "splash.png" from the program folder, fitted into the window.
#pragma once

#include <cstdint>

// Frame 0 loads the picture; every later frame waits 500 ms after drawing, so five frames
// show it about two seconds. A frame below 0 releases it.
void Splash_DrawFrame(int32_t frame, const char* path);
