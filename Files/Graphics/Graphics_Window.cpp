// The window state that the window builtins read and change, kept here over the host
// window that the main window made.
#include "Files/Graphics/Graphics_Window.h"

#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Runner/GameFile.h"
#include "Host/Window/Window.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Serves script requests about the window by asking the host window directly for size, position
// and full screen, and by keeping in g_state what the host does not report back here. Moves,
// titles and cursors go to the host at once. A new size is just written to the display request
// globals, and it shares g_DisplayResetCountdown with the full-screen switch, which sets the
// shortest wait. Most calls fetch the window through Window_Get and do nothing, or return 0, when
// there is none.
struct WindowState {
    uint32_t colour = 0xFF000000;
    std::string caption;
    int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    bool rectangleSet = false;
    bool fullscreenRequest = false;
};
WindowState g_state;

// Bits 9-11 of the header's info flags; 3 when they hold no mode.
int32_t HeaderWindowMode()
{
    // The shift binds tighter than the mask. Flags 0x400 give 2, a valid mode; 0xA00 gives 5,
    // which is out of range and becomes 3.
    const int32_t mode = int32_t(g_GameHeader.infoFlags >> 9 & 7);
    return mode >= 1 && mode <= 4 ? mode : 3;
}

// The negated constant is the table index, so -9 gives SizeWE and -22 the last entry, SizeAll. The
// value must lie in -22..0; Window_SetCursor checks that before calling.
Host::Cursor SystemCursor(int32_t value)
{
    using Host::Cursor;
    static const Cursor kCursors[] = {
        Cursor::Arrow,    Cursor::None,    Cursor::Arrow,    Cursor::Cross,  Cursor::IBeam,   Cursor::None,
        Cursor::SizeNESW, Cursor::SizeNS,  Cursor::SizeNWSE, Cursor::SizeWE, Cursor::UpArrow, Cursor::Wait,
        Cursor::Hand,     Cursor::No,      Cursor::No,       Cursor::No,     Cursor::No,      Cursor::No,
        Cursor::No,       Cursor::AppStarting, Cursor::Help, Cursor::Hand,   Cursor::SizeAll,
    };
    return kCursors[-value];
}

} // namespace

namespace {
struct Point {
    int32_t x = 0, y = 0;
};
Point ClientSize()
{
    // Starts at zero, which is what callers get when there is no window.
    Point size;
    if (Host::IWindow* window = Window_Get()) window->GetClientSize(&size.x, &size.y);
    return size;
}
Point ClientPosition()
{
    Point at;
    if (Host::IWindow* window = Window_Get()) window->GetClientPosition(&at.x, &at.y);
    return at;
}
} // namespace

int32_t Window_GetClientWidth() { return ClientSize().x; }
int32_t Window_GetClientHeight() { return ClientSize().y; }
int32_t Window_GetX() { return ClientPosition().x; }
int32_t Window_GetY() { return ClientPosition().y; }

// Centres the outer frame, borders included, then adds the left and top border because the host
// places the client area. Client 800x600 with borders 8, 31, 8, 8 on a 1920x1080 desktop has an
// 816x639 frame, so the client goes to 552 + 8 = 560 and 220 + 31 = 251.
void Window_Center()
{
    Host::IWindow* window = Window_Get();
    if (!window || window->IsFullscreen()) return;
    const Host::DisplayInfo desktop = window->GetDisplay();
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    window->GetBorders(&left, &top, &right, &bottom);
    const int32_t outerWidth = Window_GetClientWidth() + left + right;
    const int32_t outerHeight = Window_GetClientHeight() + top + bottom;
    window->SetClientPosition((desktop.width - outerWidth) / 2 + left, (desktop.height - outerHeight) / 2 + top);
}

void Window_SetPosition(int32_t x, int32_t y)
{
    Host::IWindow* window = Window_Get();
    if (window && !window->IsFullscreen()) window->SetClientPosition(x, y);
}

void Window_SetSize(int32_t width, int32_t height)
{
    if (width <= 0 || height <= 0) return;
    // The request is recorded before the checks below, so a size asked for in full screen is
    // remembered although no reset is scheduled for it.
    g_DisplayRequestWidth = width;
    g_DisplayRequestHeight = height;
    if (Window_GetFullscreen() || (width == Window_GetClientWidth() && height == Window_GetClientHeight())) return;
    // A reset already due next frame stays due; a later one is not brought forward.
    if (g_DisplayResetCountdown != 1 && g_DisplayResetCountdown <= 10) g_DisplayResetCountdown = 10;
}

// The flag is set even when full screen blocks the move or a side of 0 or less rejects the size.
// Only Window_ResetScriptState clears it.
void Window_SetRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    g_state.rectangleSet = true;
}

bool Window_GetRectangleSet() { return g_state.rectangleSet; }

void Window_SetFullscreen(bool on)
{
    Host::IWindow* window = Window_Get();
    if (!window || on == window->IsFullscreen()) return;
    if (on) {
        // Must be read before the switch, since afterwards the client size is the full-screen one.
        // Leaving full screen does not touch the saved values.
        g_WindowedWidth = Window_GetClientWidth();
        g_WindowedHeight = Window_GetClientHeight();
    }
    if (!window->SetFullscreen(on)) return;
    g_state.fullscreenRequest = on;
    // Replaces whatever wait was running; Window_SetSize leaves a countdown of 1 alone, so a
    // resize in the same frame cannot delay it.
    g_DisplayResetCountdown = 1;
}

bool Window_GetFullscreen()
{
    Host::IWindow* window = Window_Get();
    return window && window->IsFullscreen();
}

int32_t Window_GetWindowedWidth() { return g_WindowedWidth; }
int32_t Window_GetWindowedHeight() { return g_WindowedHeight; }

void Window_SetCursor(int32_t value)
{
    g_CursorValue = value;
    // Guards the table index in SystemCursor. The value is already stored, so Window_GetCursor
    // returns it even when it is out of range.
    if (value < -22 || value > 0) return;
    Host::IWindow* window = Window_Get();
    if (window && (g_GameHeader.infoFlags & INFO_SHOW_CURSOR)) window->SetCursor(SystemCursor(value));
}

int32_t Window_GetCursor() { return g_CursorValue; }

void Window_SetColour(uint32_t colour) { g_state.colour = colour | 0xFF000000; }
uint32_t Window_GetColour() { return g_state.colour & 0xFFFFFF; }

void Window_SetCaption(const char* text, bool force)
{
    const int32_t mode = HeaderWindowMode();
    // A refused caption is not stored either, so Window_GetCaption goes on returning the previous
    // one.
    if (mode != 2 && mode != 3 && !force) return;
    g_state.caption = text ? text : "";
    if (Host::IWindow* window = Window_Get()) window->SetTitle(g_state.caption.c_str());
}

// Points into g_state; the next accepted Window_SetCaption or a state reset can invalidate it.
const char* Window_GetCaption() { return g_state.caption.c_str(); }

// The host window takes any size: the limits are kept for the scripts only.
void Window_SetMinWidth(int32_t value) { g_state.minWidth = value; }
void Window_SetMaxWidth(int32_t value) { g_state.maxWidth = value; }
void Window_SetMinHeight(int32_t value) { g_state.minHeight = value; }
void Window_SetMaxHeight(int32_t value) { g_state.maxHeight = value; }

int32_t Window_MouseGetX() { return IO_GetMouseX(0); }
int32_t Window_MouseGetY() { return IO_GetMouseY(0); }

// Takes a position inside the client area and adds the area's desktop corner: with the client at
// 100, 50 a request for 20, 30 puts the cursor at 120, 80.
void Window_MouseSet(int32_t x, int32_t y)
{
    Host::IWindow* window = Window_Get();
    if (!window || !window->HasFocus()) return;
    window->SetCursorScreenPos(Window_GetX() + x, Window_GetY() + y);
}

namespace {
// The zeros matter: View_WindowToRoom leaves its outputs alone when the view has no usable record,
// and the callers pass uninitialised variables.
void ViewMouse(int32_t view, int32_t* x, int32_t* y)
{
    *x = *y = 0;
    View_WindowToRoom(view, IO_GetMouseX(0), IO_GetMouseY(0), x, y);
}
} // namespace

int32_t Window_ViewMouseGetX(int32_t view)
{
    int32_t x, y;
    ViewMouse(view, &x, &y);
    return x;
}

int32_t Window_ViewMouseGetY(int32_t view)
{
    int32_t x, y;
    ViewMouse(view, &x, &y);
    return y;
}

int32_t Window_ViewsMouseGetX(int32_t device)
{
    if (device < 0 || device > 9) return 0;
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(device, &x, &y);
    return x;
}

int32_t Window_ViewsMouseGetY(int32_t device)
{
    if (device < 0 || device > 9) return 0;
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(device, &x, &y);
    return y;
}

int32_t Window_GetVisibleRects(double x1, double y1, double x2, double y2, double** out)
{
    *out = nullptr;
    Host::IWindow* host = Host::Window_Host();
    if (!host) return 0;
    const std::vector<Host::DisplayRect> outputs = host->GetDisplayRects();
    if (outputs.empty()) return 0;
    double* records =
        static_cast<double*>(Memory_Alloc(uint32_t(outputs.size() * 8 * sizeof(double)), __FILE__, __LINE__, true));
    for (size_t n = 0; n < outputs.size(); n++) {
        const double output[4] = {double(outputs[n].left), double(outputs[n].top), double(outputs[n].right),
                                  double(outputs[n].bottom)};
        double* record = records + n * 8;
        // Strict comparisons: a rectangle that merely touches an output's edge misses it. For x
        // from 1800 to 2000, an output spanning 0 to 1920 records 1800 to 1920 and its right
        // neighbour 1920 to 2000. On a miss these four doubles are not written, so the zeros
        // promised to the caller have to come from the allocation.
        if (x2 > output[0] && x1 < output[2] && y2 > output[1] && y1 < output[3]) {
            record[0] = std::max(x1, output[0]);
            record[1] = std::max(y1, output[1]);
            record[2] = std::min(x2, output[2]);
            record[3] = std::min(y2, output[3]);
        }
        for (int32_t i = 0; i < 4; i++) record[4 + i] = output[i];
    }
    *out = records;
    return int32_t(outputs.size());
}

// Covers g_state alone; the cursor value, the requested and windowed sizes and the reset countdown
// are globals and keep their values.
void Window_ResetScriptState() { g_state = WindowState(); }
