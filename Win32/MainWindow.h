// The main window: its creation at the header's size, its window procedure that feeds
// the input layer and tracks focus and sizing, and its destruction at shutdown.
#pragma once

#include <cstdint>

namespace Host {
class IWindow;
}

// Header info flags that shape the window.
enum : uint32_t {
    INFO_FULLSCREEN = 1u << 0,
    INFO_KEEP_ASPECT = 1u << 4,
    INFO_SHOW_CURSOR = 1u << 5,
    INFO_RESIZABLE = 1u << 6,
    INFO_NO_FRAME = 1u << 14,
};

// What the window is made from: the header's size and flags, the show-cursor option
// and the game's display name.
struct MainWindowSettings {
    int32_t width = 640;
    int32_t height = 480;
    uint32_t infoFlags = 0;
    bool showCursorOption = true;
    const char* title = "";
};

// The header size fitted to the screen. frameHeight is the caption and frame that a
// framed window takes from the screen height.
struct WindowFit {
    int32_t width;
    int32_t height;
};
WindowFit Window_FitToScreen(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                             uint32_t infoFlags, int32_t frameHeight);
// Caption plus two sizing frames, as a framed window has them at 96 dots per inch.
constexpr int32_t WINDOW_FRAME_HEIGHT = 23 + 2 * 4;

// Creates the main window on the host's window; false (and no window) on failure.
bool Window_Create(const MainWindowSettings& settings);
intptr_t Window_Proc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void Window_BringToFront();
void Window_Destroy();
// The host window while the main window exists, else null.
Host::IWindow* Window_Get();

// Window state that the frame loop and the display read.
extern bool g_WindowHasFocus;
extern bool g_WindowSizing;
extern bool g_WindowResized;
extern int32_t g_WindowedWidth;  // the header size, remembered when starting full screen
extern int32_t g_WindowedHeight;
// Frames until the display is reset after a size change; Run_Frame counts it down.
extern int32_t g_DisplayResetCountdown;
// The client size the display should take after a size change (-1, -1 for none).
extern int32_t g_DisplayRequestWidth;
extern int32_t g_DisplayRequestHeight;
extern int32_t g_MouseCaptureCount;
// The cursor value: 0 shown (the arrow), -1 none.
extern int32_t g_CursorValue;
// Set by the display while it resizes its swap chain: size messages are ignored.
extern bool g_SwapChainResizing;
// The Alt+Enter option: Alt+Enter toggles full screen.
extern bool g_AltEnterToggles;
// Ends the game the way game_end does (Alt+F4 in a game started by a launcher).
extern void (*g_WindowGameEnd)();

// Back to the start-of-process state (tests).
void Window_ResetState();
