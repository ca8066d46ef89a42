// The main window and its window procedure over the host window.
#include "Win32/MainWindow.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Gamepad.h"
#include "Files/IO/IO.h"
#include "Files/IO/Joystick.h"
#include "Files/IO/Platform.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Host/Window/Window.h"

#include <cmath>

using namespace Host;

bool g_WindowHasFocus = false;
bool g_WindowSizing = false;
bool g_WindowResized = false;
int32_t g_WindowedWidth = 0;
int32_t g_WindowedHeight = 0;
int32_t g_DisplayResetCountdown = 0;
int32_t g_DisplayRequestWidth = -1;
int32_t g_DisplayRequestHeight = -1;
// Counts the mouse buttons held down, not the calls to capture; CaptureButton keeps it from going
// below 0.
int32_t g_MouseCaptureCount = 0;
int32_t g_CursorValue = -1;
bool g_SwapChainResizing = false;
bool g_AltEnterToggles = true;
void (*g_WindowGameEnd)() = nullptr;

namespace {
IWindow* g_window = nullptr;
// Set by the first maximised or restored size message that gets past the guards in Window_Proc, so
// that only later ones ask for a display reset.
bool g_firstSizeSeen = false;
bool g_fullscreenStart = false;

// Capture lasts from the first button pressed to the last one released. Left down (count 1,
// capture), right down (2), left up (1), right up (0, let go): a drag goes on while either is
// held. A release without a counted press leaves the count at 0.
void CaptureButton(bool down)
{
    if (down) {
        if (g_MouseCaptureCount++ == 0) g_window->SetMouseCapture(true);
    } else if (g_MouseCaptureCount > 0 && --g_MouseCaptureCount == 0) {
        g_window->SetMouseCapture(false);
    }
}

// Alt and Control reach the input layer twice: the generic key, then its side.
void ForwardKey(uintptr_t wParam, intptr_t lParam, bool down)
{
    int32_t key = int32_t(wParam & 0xFF);
    bool repeat = (uint32_t(lParam) & KF_REPEAT) != 0;
    bool extended = (uint32_t(lParam) & KF_EXTENDED) != 0;
    int32_t side = 0;
    // The extended flag tells the right-hand key from the left. Other keys keep side 0 and are
    // forwarded once.
    if (key == VK_MENU) side = extended ? VK_RMENU : VK_LMENU;
    if (key == VK_CONTROL) side = extended ? VK_RCONTROL : VK_LCONTROL;
    if (down) {
        IO_OnKeyDown(key, repeat);
        if (side) IO_OnKeyDown(side, repeat);
    } else {
        IO_OnKeyUp(key);
        if (side) IO_OnKeyUp(side);
    }
}

// Runs as the program gains or loses activation: a key released while another program is active
// sends no release here and would otherwise stay held.
void ClearInput()
{
    IO_ClearKeyboard();
    IO_ClearMouseDevice(0);
}
} // namespace

// Fits the width first, then the height, and only ever shrinks. With the aspect kept, 1920 x 1080
// on a 1280 x 720 screen with a frame height of 31 becomes 1280 x 720, then, with 689 available,
// 1224 x 689 (the fraction is cut off). Without it the result is 1280 x 689. A screen dimension of
// 0 or less sets no limit.
WindowFit Window_FitToScreen(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight,
                             uint32_t infoFlags, int32_t frameHeight)
{
    bool keepAspect = (infoFlags & INFO_KEEP_ASPECT) != 0;
    double w = width;
    double h = height;
    if (screenWidth > 0 && screenWidth < w) {
        // The height is scaled before w is overwritten, since the ratio needs the old width.
        if (keepAspect) h = h * screenWidth / w;
        w = screenWidth;
    }
    double available = screenHeight;
    if (!(infoFlags & INFO_NO_FRAME)) available -= frameHeight;
    if (screenHeight > 0 && h > available) {
        // This can only narrow the window further, so the width fitted above still fits.
        if (keepAspect) w = w * available / h;
        h = available;
    }
    return {int32_t(w), int32_t(h)};
}

bool Window_Create(const MainWindowSettings& settings)
{
    IWindow* host = Window_Host();
    if (!host) {
        Console_Fatal(OutputConsole, "Failed to create mainwindow\n");
        return false;
    }
    DisplayInfo display = host->GetDisplay();
    WindowFit fit = Window_FitToScreen(settings.width, settings.height, display.width, display.height,
                                       settings.infoFlags, WINDOW_FRAME_HEIGHT);

    uint32_t flags = WINDOW_GPU_CONTEXT;
    // No frame wins over resizable when the header sets both.
    if (settings.infoFlags & INFO_NO_FRAME) flags |= WINDOW_BORDERLESS;
    else if (settings.infoFlags & INFO_RESIZABLE) flags |= WINDOW_RESIZABLE;
    g_fullscreenStart = (settings.infoFlags & INFO_FULLSCREEN) != 0;
    if (g_fullscreenStart) {
        // The remembered size is the fitted one, which can be smaller than the header's.
        g_WindowedWidth = fit.width;
        g_WindowedHeight = fit.height;
        flags |= WINDOW_BORDERLESS | WINDOW_FULLSCREEN;
    }

    Gamepad_CreateDirectInputPool();
    StartupConsole->Output("CreateWindowEx\n");
    // The procedure is in place before the window is created, so that messages sent during
    // creation reach it.
    host->SetWindowProc(Window_Proc);
    if (!host->Create({"", fit.width, fit.height, flags})) {
        Console_Fatal(OutputConsole, "Failed to create mainwindow\n");
        return false;
    }
    // Set only once creation has succeeded, so Window_Get stays null after a failure.
    g_window = host;
    host->SetTitle(settings.title ? settings.title : "");

    bool showCursor = (settings.infoFlags & INFO_SHOW_CURSOR) && settings.showCursorOption;
    g_CursorValue = showCursor ? 0 : -1;
    host->SetCursor(showCursor ? Cursor::Arrow : Cursor::None);
    Gamepad_InitDirectInput();
    return true;
}

Host::IWindow* Window_Get() { return g_window; }

void Window_BringToFront()
{
    if (!g_window) return;
    g_window->Show(true);
    g_window->BringToFront();
}

void Window_Destroy()
{
    if (!g_window) return;
    IWindow* window = g_window;
    // g_window is cleared after this call, so messages handled during the destruction still find
    // the window. A second call returns at the check above.
    window->Destroy();
    g_window = nullptr;
}

intptr_t Window_Proc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Until Window_Create has stored the window, messages are answered through the host's.
    IWindow* window = g_window ? g_window : Window_Host();
    switch (message) {
    case WM_DESTROY:
        g_WindowHasFocus = false;
        window->PostQuitMessage(0);
        return 0;
    case WM_SIZE: {
        // Sizes ignored here do not count as the first one either.
        if (g_WindowSizing || window->IsFullscreen() || g_SwapChainResizing) return 0;
        if (wParam != SIZE_MAXIMIZED && wParam != SIZE_RESTORED) return 0;
        // The host posts one size message as the window appears; it is no change.
        if (!g_firstSizeSeen) {
            g_firstSizeSeen = true;
            return 0;
        }
        int32_t w = LParamX(lParam) & 0xFFFF;
        int32_t h = LParamY(lParam) & 0xFFFF;
        g_WindowResized = true;
        // A zero in either dimension withdraws the whole request.
        g_DisplayRequestWidth = (w == 0 || h == 0) ? -1 : w;
        g_DisplayRequestHeight = (w == 0 || h == 0) ? -1 : h;
        // Each further size message starts the count again, so a burst of them leads to one reset
        // after the last.
        g_DisplayResetCountdown = 10;
        return 0;
    }
    case WM_ACTIVATE:
        // Another program took the focus: the game sees one step of pause event.
        if ((wParam & 0xFFFF) == WA_INACTIVE && lParam == 0) Platform_RequestPauseEvent();
        return 0;
    case WM_SETFOCUS:
        g_WindowHasFocus = true;
        return 0;
    case WM_KILLFOCUS:
        g_WindowHasFocus = false;
        return 0;
    case WM_CLOSE:
        // The window itself stays until Window_Destroy.
        window->PostQuitMessage(0);
        return 0;
    case WM_ACTIVATEAPP:
        ClearInput();
        g_WindowHasFocus = wParam != 0;
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        int32_t button = message == WM_LBUTTONUP ? 1 : message == WM_RBUTTONUP ? 2 : 3;
        IO_OnMouseUp(button, LParamX(lParam), LParamY(lParam));
        CaptureButton(false);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        int32_t button = message == WM_LBUTTONDOWN ? 1 : message == WM_RBUTTONDOWN ? 2 : 3;
        CaptureButton(true);
        IO_OnMouseDown(button, LParamX(lParam), LParamY(lParam));
        return 0;
    }
    case WM_MOUSEMOVE:
        IO_OnMouseMove(LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_POINTERDOWN:
        IO_OnTouchDown(int32_t(wParam), LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_POINTERUPDATE:
        IO_OnTouchMove(int32_t(wParam), LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_POINTERUP:
        IO_OnTouchUp(int32_t(wParam), LParamX(lParam), LParamY(lParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // Only the sign counts: one message is one wheel step, however large its delta.
        int delta = WheelDelta(wParam);
        if (delta > 0) IO_OnWheelUp();
        else if (delta < 0) IO_OnWheelDown();
        return 0;
    }
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4) {
            // A launcher takes over when its game ends; closing would end it too.
            if (g_LaunchedByLauncher && g_WindowGameEnd) {
                g_WindowGameEnd();
                return 0;
            }
            return window->DefWindowProc(message, wParam, lParam);
        }
        // Repeats are left out, or holding the keys would flip the mode back and forth; they go on
        // to the input layer as repeats.
        if (wParam == VK_RETURN && g_AltEnterToggles && !(uint32_t(lParam) & KF_REPEAT)) {
            window->SetFullscreen(!window->IsFullscreen());
            return 0;
        }
        ForwardKey(wParam, lParam, true);
        return 0;
    case WM_KEYDOWN:
        ForwardKey(wParam, lParam, true);
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        ForwardKey(wParam, lParam, false);
        return 0;
    case WM_CHAR:
        IO_OnChar(uint32_t(wParam & 0xFFFF));
        return 0;
    case WM_DEVICECHANGE:
        Joystick_Probe();
        Gamepad_RescanXInput();
        if (!g_NoDirectInput) Gamepad_RescanDirectInput();
        return 0;
    default:
        return window->DefWindowProc(message, wParam, lParam);
    }
}

// Forgets the window without destroying it, so one that still exists has to go through
// Window_Destroy first.
void Window_ResetState()
{
    g_window = nullptr;
    g_WindowHasFocus = false;
    g_WindowSizing = false;
    g_WindowResized = false;
    g_WindowedWidth = g_WindowedHeight = 0;
    g_DisplayResetCountdown = 0;
    g_DisplayRequestWidth = g_DisplayRequestHeight = -1;
    g_MouseCaptureCount = 0;
    g_CursorValue = -1;
    g_SwapChainResizing = false;
    // The next window's first size message is then passed over again.
    g_firstSizeSeen = false;
    g_fullscreenStart = false;
}
