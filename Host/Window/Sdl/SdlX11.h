// Num Lock of a window of SDL's X11 driver, through the X server.
#pragma once

struct SDL_Window;

namespace Host {

// The lock as the server keeps it: 1 on, 0 off, -1 when the window is not on X11.
int SdlX11_NumLockState(SDL_Window* window);
// A real press and release of the key, as a user's; false when the window is not on X11
// or the server cannot make key events.
bool SdlX11_PressNumLock(SDL_Window* window);

} // namespace Host
