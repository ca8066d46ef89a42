// Host window: the main window, its message queue and window procedure, cursor,
// clipboard, focus and display queries, in the terms of the runtime's Windows code.
// Back ends: Sdl (a real window) and Headless (state only; tests inject messages).
#pragma once

#include "Host/Window/Messages.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Host {

struct WindowMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    // A key message of Shift, Control or Alt: the side key pressed (VK_LSHIFT ... VK_RMENU),
    // which the host's key state follows; 0 for any other message. The window procedure
    // is not given it: it reads the side from lParam, as Windows sets it.
    uint8_t sideKey = 0;
};

// The runtime's window procedure; it returns what the message's handler returns.
using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Creation flags.
enum : uint32_t {
    WINDOW_BORDERLESS = 0x1, // pop-up: no caption, no frame
    WINDOW_RESIZABLE = 0x2,  // the frame can be dragged and the window maximised
    WINDOW_FULLSCREEN = 0x4, // starts covering the desktop
    WINDOW_GPU_CONTEXT = 0x8, // the graphics back end will draw into it with GL
};

struct WindowDesc {
    const char* title; // UTF-8
    int width;         // client size
    int height;
    uint32_t flags;
};

// The system cursors of the cursor builtins; None hides the cursor.
enum class Cursor {
    None, Arrow, Cross, IBeam, SizeNESW, SizeNS, SizeNWSE, SizeWE,
    UpArrow, Wait, Hand, No, AppStarting, Help, SizeAll,
};

// What a finger on a touch screen did.
enum class FingerPhase { Down, Move, Up };

// A display mode: the desktop's, or one the display can be set to.
struct DisplayInfo {
    int width;
    int height;
    int refreshRate;  // Hz, 0 when unknown
    int bitsPerPixel; // 32 for any four-byte format
    bool operator==(const DisplayInfo&) const = default;
};

// A display output's rectangle on the virtual desktop.
struct DisplayRect {
    int left, top, right, bottom;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;

    virtual const char* Name() const = 0;

    // Creates the main window, hidden and centred on the desktop, and posts the first
    // WM_SIZE. False when it cannot be made (the window stays absent).
    virtual bool Create(const WindowDesc& desc) = 0;
    // Sends WM_DESTROY to the window procedure, then destroys the window. Posted
    // messages (the WM_QUIT that the procedure posts) stay queued.
    void Destroy();
    virtual bool IsCreated() const = 0;
    // The back end's own handle (SDL_Window* for SDL), null when headless.
    virtual void* NativeHandle() const = 0;

    // Showing activates the window: it gets the focus messages when it lacked them.
    virtual void Show(bool visible) = 0;
    virtual void BringToFront() = 0;
    virtual void SetFocus() = 0;
    virtual void SetTitle(const char* utf8) = 0;
    virtual std::string GetTitle() const = 0;

    // Client area size, and its top-left corner in desktop coordinates.
    virtual void GetClientSize(int* width, int* height) const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    virtual void GetClientPosition(int* x, int* y) const = 0;
    virtual void SetClientPosition(int x, int y) = 0;
    // The frame around the client area (0 where the back end has none or cannot tell).
    virtual void GetBorders(int* left, int* top, int* right, int* bottom) const = 0;
    // Full screen covers the desktop; false when the change was refused.
    virtual bool SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;

    virtual void SetCursor(Cursor kind) = 0;
    virtual Cursor GetCursor() const = 0;
    // The cursor in desktop coordinates; moving it produces a WM_MOUSEMOVE.
    virtual void GetCursorScreenPos(int* x, int* y) const = 0;
    virtual void SetCursorScreenPos(int x, int y) = 0;
    // Keeps mouse messages coming while a button is held outside the window.
    virtual void SetMouseCapture(bool on) = 0;

    // Clipboard text in UTF-8; setting an empty text empties the clipboard.
    virtual bool ClipboardHasText() = 0;
    virtual std::string ClipboardGetText() = 0;
    virtual bool ClipboardSetText(const char* utf8) = 0;

    virtual float GetDpiScale() const = 0; // 1.0 at 96 dots per inch
    // The mode of the display the window is on (the first one before it exists): the
    // desktop's, or in full screen the mode set for it.
    virtual DisplayInfo GetDisplay() const = 0;
    // The modes that display can be set to for full screen, in the system's order.
    virtual std::vector<DisplayInfo> GetDisplayModes() const = 0;
    // The mode full screen uses from now on, taken at once while full screen; false when
    // the display lists no such mode or refuses it.
    virtual bool SetDisplayMode(const DisplayInfo& mode) = 0;
    // Every display output, in the system's order.
    virtual std::vector<DisplayRect> GetDisplayRects() const = 0;

    // Messages. The pump is main-thread only. Key, mouse, focus, size and close
    // messages arrive in the order the user made them; character messages follow
    // the key-down that made them, as a translated Windows queue gives them.
    void SetWindowProc(WindowProc proc) { m_proc = proc; }
    // Takes the next waiting message; false when none waits.
    bool PeekMessage(WindowMessage* out);
    // Hands a message to the window procedure (or the default handling without one).
    intptr_t DispatchMessage(const WindowMessage& msg);
    // WM_QUIT is not queued: like the system's quit flag it is taken once no other
    // message waits.
    void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void PostQuitMessage(int exitCode) { PostMessage(WM_QUIT, uintptr_t(exitCode), 0); }
    // Dispatches every waiting message; false when it ended at WM_QUIT (taken).
    bool PumpMessages();
    // The default handling: Alt+F4 sends WM_CLOSE, WM_CLOSE destroys the window.
    intptr_t DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Key and button state as of the messages taken so far (VK_LSHIFT, VK_RMENU,
    // VK_LBUTTON ... included); the focus likewise. It answers keyboard_check_direct and
    // the runtime's poll of left and right Shift.
    bool IsKeyDown(int vk) const { return vk >= 0 && vk < 256 && m_down[vk]; }
    bool HasFocus() const { return m_focus; }
    // The Num Lock state. The headless back end toggles it with each Num Lock key-down
    // taken; SDL reports the system's.
    virtual bool IsNumLockOn() const { return m_numLock; }
    // Presses and releases Num Lock at the system, whose state then changes and whose key
    // events come as a user's would; false where the program cannot (without X11).
    virtual bool PressNumLock() { return false; }
    // A key event that the program makes (keyboard_key_press): queued as the system
    // would deliver it, without a scan code and without text; Shift, Control and Alt made
    // so are the left-hand keys.
    void PostSimulatedKey(uint8_t vk, bool down) { PostKey(vk, LeftSideKey(vk), down, 0, false, false); }

protected:
    IWindow() = default;

    // Moves whatever the system has waiting into the queue through the Post helpers.
    virtual void PollEvents() = 0;
    virtual void DestroyWindow() = 0;

    // Builders of the messages that both back ends produce. Shift, Control and Alt come as
    // the generic virtual key (VK_SHIFT, VK_CONTROL, VK_MENU) with the side key pressed
    // (VK_LSHIFT ... VK_RMENU; 0 for every other key); the scan code and extended bit go
    // into lParam as Windows reports them, right Shift by its scan code and right Control
    // and Alt by the extended bit.
    void PostKey(uint8_t vk, uint8_t side, bool down, uint8_t scan, bool extended, bool repeat);
    void PostText(const char* utf8);
    void PostChar(uint16_t unit) { PostMessage(WM_CHAR, unit, 1); }
    void PostMouseMove(int x, int y);
    void PostMouseButton(int button, bool down, int x, int y); // 1 left, 2 right, 3 middle
    void PostWheel(int delta, int screenX, int screenY);
    // A finger in client pixels. A finger that goes down takes the lowest free mouse device
    // of ten, where it stays until it goes up; device 0 is the mouse, so a finger there
    // moves it and holds its left button, and the others post the pointer messages. A
    // finger that finds every device taken is not seen.
    void PostFinger(int64_t finger, FingerPhase phase, int x, int y);
    void PostFocus(bool gained);
    void PostSize(uint32_t kind, int width, int height);
    void PostClose() { PostMessage(WM_CLOSE, 0, 0); }
    void PostDeviceChange() { PostMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); }
    // True while the focus messages posted so far leave the window focused.
    bool PostedFocus() const { return m_postFocus; }
    void ResetMessageState();

private:
    uintptr_t MouseKeyFlags() const;
    void Track(const WindowMessage& msg);

    WindowProc m_proc = nullptr;
    std::deque<WindowMessage> m_queue;
    bool m_quitPending = false;
    uintptr_t m_quitCode = 0;
    // Three key states serve three queries. m_postDown holds the keys and buttons as
    // posted, ahead of the pump: it gives the flags of each new message (Alt down, system
    // key or not, the MK_ flags) and decides the characters a key-down or text makes.
    // m_down holds them as of the messages taken: IsKeyDown. The runtime's own keys.down
    // (Files/IO) is what the window procedure made of the messages, through the key map,
    // with left and right Shift polled from IsKeyDown; keyboard_check reads that.
    bool m_down[256] = {};
    bool m_focus = false;
    bool m_numLock = false;
    bool m_postDown[256] = {};
    bool m_postFocus = false;
    // The finger on each mouse device.
    static constexpr int kFingerDevices = 10;
    int64_t m_fingers[kFingerDevices] = {};
    bool m_fingerDown[kFingerDevices] = {};
};

// The window back end of this process, chosen on the first call: the headless one with
// QUORVANE_HEADLESS=1, else SDL, or null when SDL cannot start.
IWindow* Window_Host();

// The ordered list that Window_Host walks; exposed for tests. Headless runs try only the
// back ends without a display, other runs only those with one. A back end that cannot
// start gives the reason, which goes to the debug console as one line.
struct WindowBackEnd {
    const char* name;
    bool needsDisplay;
    IWindow* (*start)(std::string* whyNot);
};
IWindow* Window_ChooseBackEnd(const WindowBackEnd* list, int count, bool headless);

} // namespace Host
