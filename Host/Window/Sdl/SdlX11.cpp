// Num Lock through the X server: the press and release made by its test extension, and
// the lock's state read from its keyboard extension. The X headers stay in this file:
// their macros would clash with the window's own names.
#include "Host/Window/Sdl/SdlX11.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

namespace Host {

namespace {

Display* X11Display(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!window || !driver || std::strcmp(driver, "x11") != 0) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

} // namespace

int SdlX11_NumLockState(SDL_Window* window)
{
    Display* display = X11Display(window);
    if (!display) return -1;
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    XkbStateRec state{};
    if (mask == 0 || XkbGetState(display, XkbUseCoreKbd, &state) != Success) return -1;
    return (state.locked_mods & mask) != 0 ? 1 : 0;
}

bool SdlX11_PressNumLock(SDL_Window* window)
{
    Display* display = X11Display(window);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!display || !XTestQueryExtension(display, &event, &error, &major, &minor)) return false;
    const KeyCode key = XKeysymToKeycode(display, XK_Num_Lock);
    if (key == 0) return false;
    XTestFakeKeyEvent(display, key, True, CurrentTime);
    XTestFakeKeyEvent(display, key, False, CurrentTime);
    // Once the server has taken both, its state is the new one.
    XSync(display, False);
    return true;
}

} // namespace Host
