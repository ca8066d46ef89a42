// Headless window back end: state in memory; size and focus changes post the
// messages a real window would get.
#include "Host/Window/Headless/HeadlessWindow.h"

#include <algorithm>
#include <cstdint>

namespace Host {

namespace {
// Keeps a window's state in plain members and posts messages when size, focus or input changes,
// without touching a screen. Creation has to come first, since showing, resizing, moving and going
// fullscreen do nothing before it. The windowed position and size are saved beside the current
// ones, so leaving fullscreen can restore them. The mouse is held in client pixels and turned into
// screen coordinates when asked. Injected input updates this state before its message is posted.
const DisplayInfo kDefaultDisplay = {1920, 1080, 60, 32};

// A script may put the window and the cursor anywhere: screen and client coordinates
// part and meet saturating.
int Saturated(int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
} // namespace

HeadlessWindow::HeadlessWindow() : m_display(kDefaultDisplay) {}

// Each call returns the same object, so state carries over between users until Reset. The string
// is left untouched because this start cannot fail.
IWindow* HeadlessWindow_Start(std::string*)
{
    // Lives as long as the process: the runtime may still pump after shutdown.
    static HeadlessWindow* window = new HeadlessWindow();
    return window;
}

bool HeadlessWindow::Create(const WindowDesc& desc)
{
    if (m_created || desc.width <= 0 || desc.height <= 0) return false;
    // Set before SetFullscreen below, which refuses a window that is not created.
    m_created = true;
    m_visible = false;
    m_title = desc.title ? desc.title : "";
    m_width = m_windowedWidth = desc.width;
    m_height = m_windowedHeight = desc.height;
    // Centred on the desktop: 640 x 480 on 1920 x 1080 lands at 640, 300. A window larger than the
    // desktop gets a negative position.
    m_x = m_windowedX = (m_display.width - desc.width) / 2;
    m_y = m_windowedY = (m_display.height - desc.height) / 2;
    m_fullscreen = false;
    // Either branch posts one size message, so the first size is announced once.
    if (desc.flags & WINDOW_FULLSCREEN) SetFullscreen(true);
    else PostSize(SIZE_RESTORED, m_width, m_height);
    return true;
}

// Title, size, cursor and clipboard survive; Reset clears those as well.
void HeadlessWindow::DestroyWindow()
{
    m_created = false;
    m_visible = false;
    m_fullscreen = false;
    m_captured = false;
}

void HeadlessWindow::Show(bool visible)
{
    if (!m_created) return;
    m_visible = visible;
    // Hiding posts no loss of focus.
    if (visible) PostFocus(true);
}

void HeadlessWindow::SetFocus()
{
    if (m_created && m_visible) PostFocus(true);
}

void HeadlessWindow::GetClientSize(int* width, int* height) const
{
    if (width) *width = m_width;
    if (height) *height = m_height;
}

void HeadlessWindow::SetClientSize(int width, int height)
{
    // Refused in fullscreen, where the size follows the display mode.
    if (!m_created || width <= 0 || height <= 0 || m_fullscreen) return;
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    PostSize(SIZE_RESTORED, width, height);
}

void HeadlessWindow::GetClientPosition(int* x, int* y) const
{
    if (x) *x = m_x;
    if (y) *y = m_y;
}

void HeadlessWindow::SetClientPosition(int x, int y)
{
    if (!m_created || m_fullscreen) return;
    m_x = x;
    m_y = y;
}

void HeadlessWindow::GetBorders(int* left, int* top, int* right, int* bottom) const
{
    if (left) *left = 0;
    if (top) *top = 0;
    if (right) *right = 0;
    if (bottom) *bottom = 0;
}

bool HeadlessWindow::SetFullscreen(bool on)
{
    if (!m_created) return false;
    if (on == m_fullscreen) return true;
    if (on) {
        // Saved before the lines below overwrite them, so a move or resize made while windowed is
        // what comes back.
        m_windowedX = m_x;
        m_windowedY = m_y;
        m_windowedWidth = m_width;
        m_windowedHeight = m_height;
        m_x = m_y = 0;
        // A mode chosen earlier, even while windowed, takes effect here.
        const DisplayInfo screen = m_modeSet ? m_mode : m_display;
        m_width = screen.width;
        m_height = screen.height;
    } else {
        m_x = m_windowedX;
        m_y = m_windowedY;
        m_width = m_windowedWidth;
        m_height = m_windowedHeight;
    }
    m_fullscreen = on;
    PostSize(SIZE_RESTORED, m_width, m_height);
    return true;
}

bool HeadlessWindow::SetDisplayMode(const DisplayInfo& mode)
{
    const std::vector<DisplayInfo> modes = GetDisplayModes();
    // With no modes listed, the desktop's own is the only one accepted.
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) return false;
    m_mode = mode;
    m_modeSet = true;
    // While windowed the mode is only remembered. In fullscreen, going from 1920 x 1080 to 1280 x
    // 720 resizes at once, and the saved windowed size stays as it was.
    if (m_fullscreen && (m_width != mode.width || m_height != mode.height)) {
        m_width = mode.width;
        m_height = mode.height;
        PostSize(SIZE_RESTORED, m_width, m_height);
    }
    return true;
}

void HeadlessWindow::GetCursorScreenPos(int* x, int* y) const
{
    // Added in 64 bits so the sum cannot overflow: client x 10 in a window at 2147483647 reports
    // 2147483647.
    if (x) *x = Saturated(int64_t(m_x) + m_mouseX);
    if (y) *y = Saturated(int64_t(m_y) + m_mouseY);
}

void HeadlessWindow::SetCursorScreenPos(int x, int y)
{
    // Goes the way of injected input, so placing the cursor also posts a mouse move.
    InjectMouseMove(Saturated(int64_t(x) - m_x), Saturated(int64_t(y) - m_y));
}

bool HeadlessWindow::ClipboardSetText(const char* utf8)
{
    m_clipboard = utf8 ? utf8 : "";
    return true;
}

void HeadlessWindow::InjectKey(uint8_t vk, bool down, uint8_t scan, bool extended, bool repeat)
{
    uint8_t side = LeftSideKey(vk);
    // Right Shift is told by its scan code, the others by the extended bit. VK_CONTROL with
    // extended set goes from 0xA2 to 0xA3; other keys have side 0 and skip this.
    if (side && (vk == VK_SHIFT ? scan == 0x36 : extended)) side++;
    PostKey(vk, side, down, scan, extended, repeat);
}

void HeadlessWindow::InjectMouseMove(int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
    PostMouseMove(x, y);
}

void HeadlessWindow::InjectMouseButton(int button, bool down, int x, int y)
{
    m_mouseX = x;
    m_mouseY = y;
    PostMouseButton(button, down, x, y);
}

void HeadlessWindow::InjectWheel(int delta)
{
    int x = 0, y = 0;
    GetCursorScreenPos(&x, &y);
    // The wheel has no position of its own, so it takes the last mouse position in screen
    // coordinates.
    PostWheel(delta, x, y);
}

void HeadlessWindow::InjectResize(int width, int height, uint32_t kind)
{
    // Unlike SetClientSize, this accepts zero sizes, works in fullscreen and posts even when the
    // size is unchanged.
    if (!m_created || width < 0 || height < 0) return;
    m_width = width;
    m_height = height;
    PostSize(kind, width, height);
}

void HeadlessWindow::Reset()
{
    DestroyWindow();
    ResetMessageState();
    SetWindowProc(nullptr);
    m_title.clear();
    m_x = m_y = m_width = m_height = 0;
    m_windowedWidth = m_windowedHeight = m_windowedX = m_windowedY = 0;
    m_mouseX = m_mouseY = 0;
    m_cursor = Cursor::Arrow;
    m_clipboard.clear();
    m_display = kDefaultDisplay;
    m_modes.clear();
    // m_mode may keep its old value, since it is read only while this flag is set.
    m_modeSet = false;
}

} // namespace Host
