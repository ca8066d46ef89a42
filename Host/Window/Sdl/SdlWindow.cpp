// SDL window back end: a real window whose SDL events become the runtime's messages.
#include "Host/Window/Sdl/SdlWindow.h"

#include "Host/Dialog/Sdl/SdlDialog.h"
#include "Host/Window/Sdl/SdlKeys.h"
#include "Host/Window/Sdl/SdlX11.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"

#include <SDL.h>
#include <cstring>

namespace Host {

namespace {
// Runs one SDL window and feeds its input to the message queue of IWindow. SdlWindow_Start brings
// up SDL's video and returns the object; Create then makes the window itself. When the queue runs
// empty, PeekMessage calls PollEvents, which takes every waiting SDL event, offers it to the
// dialog first and passes the rest on through the Post methods of the base class. Keys go through
// SdlKeys_Translate, fingers through OnFinger and window changes through OnWindowEvent. The
// remaining methods query or change SDL directly, and those that need the window check m_window
// first.
SDL_SystemCursor SystemCursorFor(Cursor kind)
{
    switch (kind) {
    case Cursor::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case Cursor::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case Cursor::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case Cursor::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case Cursor::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case Cursor::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case Cursor::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case Cursor::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case Cursor::No: return SDL_SYSTEM_CURSOR_NO;
    case Cursor::AppStarting: return SDL_SYSTEM_CURSOR_WAITARROW;
    case Cursor::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    default: return SDL_SYSTEM_CURSOR_ARROW; // arrow, up arrow, help
    }
}

// Owns the SDL window, the cursors it has made and one reference to SDL's video subsystem, which
// SdlWindow_Start took before constructing it.
class SdlWindow final : public IWindow {
public:
    ~SdlWindow() override
    {
        // Cursors and window go before the video subsystem, because SDL needs its video driver to
        // release them.
        for (SDL_Cursor*& c : m_cursors) if (c) SDL_FreeCursor(c);
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    const char* Name() const override { return "sdl"; }

    bool Create(const WindowDesc& desc) override
    {
        // One window at a time. After DestroyWindow has cleared m_window, Create may be called
        // again.
        if (m_window || desc.width <= 0 || desc.height <= 0) return false;
        // The window stays unseen until Show or BringToFront.
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (desc.flags & WINDOW_BORDERLESS) flags |= SDL_WINDOW_BORDERLESS;
        if (desc.flags & WINDOW_RESIZABLE) flags |= SDL_WINDOW_RESIZABLE;
        if (desc.flags & WINDOW_FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (desc.flags & WINDOW_GPU_CONTEXT) {
            // The graphics back end asks for OpenGL ES 3; some platforms choose the
            // window's pixel format and GL library by it when the window is made.
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            flags |= SDL_WINDOW_OPENGL;
        }
        m_window = SDL_CreateWindow(desc.title ? desc.title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    desc.width, desc.height, flags);
        if (!m_window) return false;
        int w = 0, h = 0;
        // The size is read back because it can differ from the one asked for, as with a
        // full-screen window that takes the desktop's size. The first WM_SIZE then carries the
        // real one.
        SDL_GetWindowSize(m_window, &w, &h);
        PostSize(SIZE_RESTORED, w, h);
        return true;
    }

    bool IsCreated() const override { return m_window != nullptr; }
    // This is the SDL_Window pointer, not a handle of the window system beneath it.
    void* NativeHandle() const override { return m_window; }

    void Show(bool visible) override
    {
        if (!m_window) return;
        if (visible) SDL_ShowWindow(m_window);
        else SDL_HideWindow(m_window);
    }

    void BringToFront() override
    {
        if (!m_window) return;
        SDL_ShowWindow(m_window);
        SDL_RaiseWindow(m_window);
    }

    void SetFocus() override
    {
        if (m_window) SDL_SetWindowInputFocus(m_window);
    }

    void SetTitle(const char* utf8) override
    {
        if (m_window) SDL_SetWindowTitle(m_window, utf8 ? utf8 : "");
    }

    std::string GetTitle() const override { return m_window ? SDL_GetWindowTitle(m_window) : ""; }

    void GetClientSize(int* width, int* height) const override
    {
        // Without a window the answer is 0 by 0. Either pointer may be null when the caller wants
        // one value only.
        int w = 0, h = 0;
        if (m_window) SDL_GetWindowSize(m_window, &w, &h);
        if (width) *width = w;
        if (height) *height = h;
    }

    void SetClientSize(int width, int height) override
    {
        if (m_window && width > 0 && height > 0) SDL_SetWindowSize(m_window, width, height);
    }

    void GetClientPosition(int* x, int* y) const override
    {
        int px = 0, py = 0;
        if (m_window) SDL_GetWindowPosition(m_window, &px, &py);
        if (x) *x = px;
        if (y) *y = py;
    }

    void SetClientPosition(int x, int y) override
    {
        if (m_window) SDL_SetWindowPosition(m_window, x, y);
    }

    void GetBorders(int* left, int* top, int* right, int* bottom) const override
    {
        int t = 0, l = 0, b = 0, r = 0;
        // SDL gives the borders as top, left, bottom, right, unlike this method's parameters. When
        // it cannot tell them, as on some platforms or before the window is decorated, all four
        // are 0.
        if (!m_window || SDL_GetWindowBordersSize(m_window, &t, &l, &b, &r) != 0) t = l = b = r = 0;
        if (left) *left = l;
        if (top) *top = t;
        if (right) *right = r;
        if (bottom) *bottom = b;
    }

    // Full screen keeps the desktop's mode until a mode is set for it.
    bool SetFullscreen(bool on) override
    {
        // SDL_WINDOW_FULLSCREEN switches the display to the mode that SetDisplayMode stored in the
        // window; the desktop kind only covers the screen. 0 returns to a normal window.
        const Uint32 flags = !on ? 0 : m_modeSet ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
        return m_window && SDL_SetWindowFullscreen(m_window, flags) == 0;
    }

    bool IsFullscreen() const override
    {
        // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit as well, so one test finds both kinds of
        // full screen.
        return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    void SetCursor(Cursor kind) override
    {
        // Stored before the early return, so GetCursor also reports Cursor::None.
        m_cursor = kind;
        if (kind == Cursor::None) {
            SDL_ShowCursor(SDL_DISABLE);
            return;
        }
        SDL_SystemCursor id = SystemCursorFor(kind);
        // Each shape is made on first use and kept for the next. If SDL cannot make one, the shape
        // in use stays, the pointer is still shown and the next call tries again.
        if (!m_cursors[id]) m_cursors[id] = SDL_CreateSystemCursor(id);
        if (m_cursors[id]) SDL_SetCursor(m_cursors[id]);
        SDL_ShowCursor(SDL_ENABLE);
    }

    Cursor GetCursor() const override { return m_cursor; }

    void GetCursorScreenPos(int* x, int* y) const override
    {
        int px = 0, py = 0;
        SDL_GetGlobalMouseState(&px, &py);
        if (x) *x = px;
        if (y) *y = py;
    }

    void SetCursorScreenPos(int x, int y) override { SDL_WarpMouseGlobal(x, y); }

    void SetMouseCapture(bool on) override { SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE); }

    // The X server's state where there is one: it changes before SDL sees the key.
    bool IsNumLockOn() const override
    {
        // A negative state means the X server gave no answer, and SDL's own modifier state
        // decides.
        const int state = SdlX11_NumLockState(m_window);
        return state >= 0 ? state == 1 : (SDL_GetModState() & KMOD_NUM) != 0;
    }

    bool PressNumLock() override { return SdlX11_PressNumLock(m_window); }

    bool ClipboardHasText() override { return SDL_HasClipboardText() == SDL_TRUE; }

    std::string ClipboardGetText() override
    {
        // SDL allocates the text, so it is copied into the result and then released with SDL_free,
        // which accepts null.
        char* text = SDL_GetClipboardText();
        std::string result = text ? text : "";
        SDL_free(text);
        return result;
    }

    bool ClipboardSetText(const char* utf8) override { return SDL_SetClipboardText(utf8 ? utf8 : "") == 0; }

    float GetDpiScale() const override
    {
        float hdpi = 0;
        // The scale is relative to the 96 dots per inch of Windows: 144 gives 1.5. A display that
        // does not report its density counts as 1.
        if (SDL_GetDisplayDPI(DisplayIndex(), nullptr, &hdpi, nullptr) != 0 || hdpi <= 0) return 1.0f;
        return hdpi / 96.0f;
    }

    DisplayInfo GetDisplay() const override
    {
        SDL_DisplayMode mode{};
        // The current mode counts only while full screen has switched the display. In a window, or
        // in full screen at the desktop's size, the desktop's mode is the answer.
        const int found = m_modeSet && IsFullscreen() ? SDL_GetCurrentDisplayMode(DisplayIndex(), &mode)
                                                      : SDL_GetDesktopDisplayMode(DisplayIndex(), &mode);
        return found == 0 ? InfoOf(mode) : DisplayInfo{0, 0, 0, 32};
    }

    std::vector<DisplayInfo> GetDisplayModes() const override
    {
        std::vector<DisplayInfo> modes;
        const int display = DisplayIndex();
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; i++) {
            SDL_DisplayMode mode{};
            // A mode that SDL fails to describe is left out, so a position in this list need not
            // be SDL's mode index.
            if (SDL_GetDisplayMode(display, i, &mode) == 0) modes.push_back(InfoOf(mode));
        }
        return modes;
    }

    bool SetDisplayMode(const DisplayInfo& wanted) override
    {
        if (!m_window) return false;
        const int display = DisplayIndex();
        const int count = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < count; i++) {
            SDL_DisplayMode mode{};
            // Modes are compared after InfoOf has rounded their depth, so a request built from
            // GetDisplayModes finds its mode again. The first match wins.
            if (SDL_GetDisplayMode(display, i, &mode) != 0 || InfoOf(mode) != wanted) continue;
            // This only stores the mode in the window. The display changes when
            // SDL_WINDOW_FULLSCREEN is applied.
            if (SDL_SetWindowDisplayMode(m_window, &mode) != 0) return false;
            m_modeSet = true;
            // In a window there is nothing more to do, and a later SetFullscreen will use the
            // mode. In full screen it is applied at once, which also leaves the desktop kind.
            return !IsFullscreen() || SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN) == 0;
        }
        return false;
    }

    std::vector<DisplayRect> GetDisplayRects() const override
    {
        std::vector<DisplayRect> rects;
        const int count = SDL_GetNumVideoDisplays();
        for (int i = 0; i < count; i++) {
            SDL_Rect r{};
            // Right and bottom lie one past the last pixel: a display 1280 wide that starts at x
            // 1920 gives 1920 to 3200.
            if (SDL_GetDisplayBounds(i, &r) == 0) rects.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
        }
        return rects;
    }

protected:
    void PollEvents() override
    {
        SDL_Event e;
        // Covers one drain of SDL's queue, so a close and the quit that follows it in the same
        // drain give a single WM_CLOSE.
        bool closePosted = false;
        while (SDL_PollEvent(&e)) {
            // The dialog open beside the game takes its own window's events.
            if (SdlDialog_TakeEvent(e)) continue;
            switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Num Lock is taken from the event and not from the present state, since the lock
                // may have changed while the event waited.
                KeyTranslation t = SdlKeys_Translate(e.key.keysym.scancode, e.key.keysym.sym,
                                                     (e.key.keysym.mod & KMOD_NUM) != 0);
                if (t.vk) PostKey(t.vk, t.side, e.type == SDL_KEYDOWN, t.scan, t.extended, e.key.repeat != 0);
                break;
            }
            // Typed text comes as its own event, apart from the key. PostKey therefore adds only
            // control characters, and printable ones come from here.
            case SDL_TEXTINPUT: PostText(e.text.text); break;
            case SDL_MOUSEMOTION:
                // SDL also makes mouse events from touches. They are dropped because PostFinger
                // already turns the first finger into mouse messages, and each touch would count
                // twice.
                if (e.motion.which != SDL_TOUCH_MOUSEID) PostMouseMove(e.motion.x, e.motion.y);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: OnFinger(e.tfinger); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Fingers arrive as themselves, the first one as the mouse.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                // PostMouseButton numbers the buttons left 1, right 2, middle 3, while SDL has the
                // middle as 2 and the right as 3. Other buttons become 0 and are not posted.
                int button = e.button.button == SDL_BUTTON_LEFT    ? 1
                             : e.button.button == SDL_BUTTON_RIGHT  ? 2
                             : e.button.button == SDL_BUTTON_MIDDLE ? 3 : 0;
                if (button) PostMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, e.button.x, e.button.y);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // With reversed scrolling SDL flags the values as flipped; negating them restores
                // the wheel's own direction.
                int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                int sx = 0, sy = 0;
                // The wheel message carries screen coordinates, unlike the other mouse messages,
                // whose positions are relative to the window.
                SDL_GetGlobalMouseState(&sx, &sy);
                PostWheel(y * WHEEL_DELTA, sx, sy);
                break;
            }
            case SDL_WINDOWEVENT:
                // Late events of a dialog window that is gone are not the game's.
                if (m_window && e.window.windowID == SDL_GetWindowID(m_window)) closePosted |= OnWindowEvent(e.window);
                break;
            case SDL_JOYDEVICEADDED:
            case SDL_JOYDEVICEREMOVED: PostDeviceChange(); break;
            case SDL_QUIT:
                // SDL follows the last window's close with a quit; one WM_CLOSE is enough.
                if (!closePosted) PostClose();
                closePosted = true;
                break;
            default: break;
            }
        }
    }

    void DestroyWindow() override
    {
        // IWindow::Destroy calls this after WM_DESTROY has been handled. Clearing the pointer
        // makes IsCreated false, while the cursors and SDL's video stay for a next Create.
        if (m_window) SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }

private:
    void OnFinger(const SDL_TouchFingerEvent& f)
    {
        // These touches are made by SDL from the mouse, whose own events PollEvents has already
        // posted.
        if (f.touchId == SDL_MOUSE_TOUCHID) return;
        // A finger event may name no window, with an ID of 0; it is then taken as this window's.
        if (f.windowID != 0 && m_window && f.windowID != SDL_GetWindowID(m_window)) return;
        int width = 0, height = 0;
        GetClientSize(&width, &height);
        const FingerPhase phase = f.type == SDL_FINGERDOWN ? FingerPhase::Down
                                  : f.type == SDL_FINGERUP  ? FingerPhase::Up
                                                            : FingerPhase::Move;
        // SDL gives finger positions as fractions of the window: 0.5 across a width of 800 becomes
        // x 400.
        PostFinger(int64_t(f.fingerId), phase, int(f.x * float(width)), int(f.y * float(height)));
    }

    // Returns true only when it has posted a WM_CLOSE, which lets PollEvents skip the quit that
    // follows.
    bool OnWindowEvent(const SDL_WindowEvent& w)
    {
        int width = 0, height = 0;
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: PostFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostFocus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: PostSize(SIZE_MINIMIZED, 0, 0); break;
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            GetClientSize(&width, &height);
            // The event alone does not tell the state: a size change also arrives while the window
            // is being maximized. The window's flags decide the kind.
            PostSize((SDL_GetWindowFlags(m_window) & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED, width,
                     height);
            break;
        case SDL_WINDOWEVENT_CLOSE: PostClose(); return true;
        default: break;
        }
        return false;
    }

    static DisplayInfo InfoOf(const SDL_DisplayMode& mode)
    {
        const int bytes = SDL_BYTESPERPIXEL(mode.format);
        // Depth is counted by storage, as Windows does: 24 colour bits in 4 bytes give 32, and 15
        // bits in 2 bytes give 16. Other formats keep their own count, such as 8.
        const int bits = bytes == 4 ? 32 : bytes == 2 ? 16 : int(SDL_BITSPERPIXEL(mode.format));
        return {mode.w, mode.h, mode.refresh_rate, bits};
    }

    int DisplayIndex() const
    {
        // Before Create, or when SDL cannot tell, the first display stands in, so callers always
        // get an index that is not negative.
        int index = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
        return index < 0 ? 0 : index;
    }

    // Null before Create and after DestroyWindow.
    SDL_Window* m_window = nullptr;
    bool m_modeSet = false; // full screen changes the display's mode
    Cursor m_cursor = Cursor::Arrow;
    // Indexed by SDL_SystemCursor; null until SetCursor first needs the shape.
    SDL_Cursor* m_cursors[SDL_NUM_SYSTEM_CURSORS] = {};
};
} // namespace

// On failure it returns null, gives the reason if whyNot is set and holds no reference to SDL's
// video, so another back end can be tried.
IWindow* SdlWindow_Start(std::string* whyNot)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (whyNot) *whyNot = SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to its offscreen driver, which gets no input:
    // the headless back end serves that case, unless the user asked for the driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = System_GetEnvironment("SDL_VIDEODRIVER");
    bool standIn = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // With the driver "dummy" the start is refused unless SDL_VIDEODRIVER is itself "dummy";
    // another value there does not count as asking for it.
    if (SDL_GetNumVideoDisplays() < 1 || (standIn && !(asked && std::strcmp(asked, driver) == 0))) {
        if (whyNot) *whyNot = "no display";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Lives as long as the process: the runtime may still pump after shutdown.
    return new SdlWindow();
}

} // namespace Host
