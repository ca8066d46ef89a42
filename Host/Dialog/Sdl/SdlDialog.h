// What the SDL dialogs share with the SDL window's event pump and with each other.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

namespace Host {
class DialogWindow;

// The window pump offers every event here first: true when it belonged to the open
// modeless dialog, which has handled it.
bool SdlDialog_TakeEvent(const SDL_Event& e);

// The window an event is for (0 when none).
uint32_t SdlDialog_WindowOf(const SDL_Event& e);
// Drives the window's events through `handle` until it returns true; the open modeless
// dialog keeps working meanwhile, the game's window waits, and a quit asked for in the
// meantime is handed back to the game afterwards.
void SdlDialog_RunModal(DialogWindow& window, const std::function<bool(const SDL_Event&)>& handle);
} // namespace Host
