// The message queue shared by the window back ends, the default window handling,
// and the choice of back end.
#include "Host/Window/Window.h"

#include "Files/Debug/Console.h"
#include "Host/System/System.h"
#include "Host/Window/Headless/HeadlessWindow.h"
#include "Host/Window/Sdl/SdlWindow.h"

#include <algorithm>
#include <iterator>

namespace Host {

namespace {
// Keeps the message queue between a back end and the program, and imitates how Windows orders and
// fills its messages. The Post methods turn raw input into queued messages, PeekMessage takes them
// out, and DispatchMessage hands them to the installed procedure or to DefWindowProc. Key state
// exists twice: m_postDown follows input as it is queued and shapes new messages, while m_down
// changes through Track only when a message is taken, so the program sees state that agrees with
// what it has read. Window_Host picks the back end that fills the queue.
void SetKey(bool* down, uint8_t vk, uint8_t side, bool isDown)
{
    if (!side) {
        down[vk] = isDown;
        return;
    }
    down[side] = isDown;
    // The generic key stays down while the other side is held.
    uint8_t left = LeftSideKey(vk);
    down[vk] = down[left] || down[left + 1];
}

bool IsKeyMessage(uint32_t m) { return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP; }

// Decodes one code point; malformed input gives U+FFFD and advances one byte.
uint32_t NextCodePoint(const unsigned char*& p)
{
    unsigned c = *p;
    // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or an invalid
    // lead.
    int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) { p++; return 0xFFFD; }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three more bytes.
    // E2 82 AC starts with 2 and ends as 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int i = 1; i <= extra; i++) {
        // The string's closing zero is no continuation byte, so a sequence cut short stops here
        // and nothing past the end is read.
        if ((p[i] & 0xC0) != 0x80) { p++; return 0xFFFD; }
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    // Refuses forms longer than needed, such as C0 80 for 0, as well as values beyond Unicode and
    // lone surrogates.
    if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { p++; return 0xFFFD; }
    p += extra + 1;
    return cp;
}
} // namespace

bool IWindow::PeekMessage(WindowMessage* out)
{
    // The back end is asked only once the queue is empty, so earlier messages always come out
    // before new input.
    if (m_queue.empty()) PollEvents();
    if (m_queue.empty()) {
        if (!m_quitPending) return false;
        // As on Windows, the quit comes once everything else has been taken.
        m_quitPending = false;
        *out = {WM_QUIT, m_quitCode, 0};
        return true;
    }
    *out = m_queue.front();
    m_queue.pop_front();
    Track(*out);
    return true;
}

intptr_t IWindow::DispatchMessage(const WindowMessage& msg)
{
    if (m_proc) return m_proc(msg.message, msg.wParam, msg.lParam);
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

void IWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // A quit is kept as a flag outside the queue; a second one before it is taken only replaces
    // the exit code.
    if (message == WM_QUIT) {
        m_quitPending = true;
        m_quitCode = wParam;
        return;
    }
    m_queue.push_back({message, wParam, lParam});
}

bool IWindow::PumpMessages()
{
    WindowMessage msg;
    while (PeekMessage(&msg)) {
        if (msg.message == WM_QUIT) return false;
        DispatchMessage(msg);
    }
    return true;
}

intptr_t IWindow::DefWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_SYSKEYDOWN && wParam == VK_F4 && (uintptr_t(lParam) & KF_ALTDOWN)) {
        // Goes through DispatchMessage so that the program's procedure sees WM_CLOSE first and can
        // keep the window by not passing it on to DefWindowProc.
        DispatchMessage({WM_CLOSE, 0, 0});
    } else if (message == WM_CLOSE) {
        Destroy();
    }
    return 0;
}

void IWindow::Destroy()
{
    if (!IsCreated()) return;
    // Sent directly and before DestroyWindow, so the handler still finds the window in place. A
    // WM_QUIT it posts survives, since the quit flag is not reset below.
    DispatchMessage({WM_DESTROY, 0, 0});
    DestroyWindow();
    m_focus = m_postFocus = false;
    std::fill(std::begin(m_down), std::end(m_down), false);
    std::fill(std::begin(m_postDown), std::end(m_postDown), false);
    std::fill(std::begin(m_fingerDown), std::end(m_fingerDown), false);
}

void IWindow::Track(const WindowMessage& msg)
{
    if (IsKeyMessage(msg.message)) {
        bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        // m_down still holds the state before this message, so a held key that repeats toggles the
        // lock only once.
        if (down && msg.wParam == VK_NUMLOCK && !m_down[VK_NUMLOCK]) m_numLock = !m_numLock;
        SetKey(m_down, uint8_t(msg.wParam), msg.sideKey, down);
        return;
    }
    switch (msg.message) {
    case WM_LBUTTONDOWN: m_down[VK_LBUTTON] = true; break;
    case WM_LBUTTONUP: m_down[VK_LBUTTON] = false; break;
    case WM_RBUTTONDOWN: m_down[VK_RBUTTON] = true; break;
    case WM_RBUTTONUP: m_down[VK_RBUTTON] = false; break;
    case WM_MBUTTONDOWN: m_down[VK_MBUTTON] = true; break;
    case WM_MBUTTONUP: m_down[VK_MBUTTON] = false; break;
    case WM_SETFOCUS: m_focus = true; break;
    case WM_KILLFOCUS: m_focus = false; break;
    default: break;
    }
}

void IWindow::PostKey(uint8_t vk, uint8_t side, bool down, uint8_t scan, bool extended, bool repeat)
{
    // A press is recorded before the flags are read and a release after. The release of Alt
    // therefore still counts as a system key, although its own message no longer has the Alt bit.
    if (down) SetKey(m_postDown, vk, side, true);
    bool alt = m_postDown[VK_MENU];
    bool ctrl = m_postDown[VK_CONTROL];
    // Alt without Control makes system keys; F10 is one on its own.
    bool sys = (alt && !ctrl) || vk == VK_F10 || (!down && vk == VK_MENU && !ctrl);
    if (!down) SetKey(m_postDown, vk, side, false);

    // The low word is the repeat count, always 1, and the scan code starts at bit 16: 0x1E gives
    // 0x001E0001.
    uint32_t lParam = 1u | (uint32_t(scan) << 16);
    if (extended) lParam |= KF_EXTENDED;
    if (m_postDown[VK_MENU]) lParam |= KF_ALTDOWN;
    if (repeat || !down) lParam |= KF_REPEAT;
    if (!down) lParam |= KF_UP;
    uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m_queue.push_back({message, vk, intptr_t(lParam), side});

    // The characters that translating a key-down gives without any text input.
    if (!down || alt) return;
    // Control with a letter gives its control character: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (ctrl && vk >= 'A' && vk <= 'Z') PostChar(uint16_t(vk - 'A' + 1));
    else if (!ctrl && (vk == VK_BACK || vk == VK_TAB || vk == VK_RETURN || vk == VK_ESCAPE)) PostChar(vk);
}

void IWindow::PostText(const char* utf8)
{
    // Left Alt makes menu characters, which the window procedure never sees as
    // characters. Right Alt may be the layout's AltGr, which types text.
    if (!utf8 || (m_postDown[VK_LMENU] && !m_postDown[VK_CONTROL])) return;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        uint32_t cp = NextCodePoint(p);
        if (cp < 0x10000) {
            PostChar(uint16_t(cp));
        } else {
            // Beyond 16 bits the character goes out as two messages: U+1F600 leaves 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            PostChar(uint16_t(0xD800 + (cp >> 10)));
            PostChar(uint16_t(0xDC00 + (cp & 0x3FF)));
        }
    }
}

uintptr_t IWindow::MouseKeyFlags() const
{
    uintptr_t flags = 0;
    if (m_postDown[VK_LBUTTON]) flags |= MK_LBUTTON;
    if (m_postDown[VK_RBUTTON]) flags |= MK_RBUTTON;
    if (m_postDown[VK_MBUTTON]) flags |= MK_MBUTTON;
    if (m_postDown[VK_SHIFT]) flags |= MK_SHIFT;
    if (m_postDown[VK_CONTROL]) flags |= MK_CONTROL;
    return flags;
}

void IWindow::PostMouseMove(int x, int y) { PostMessage(WM_MOUSEMOVE, MouseKeyFlags(), MakeLParam(x, y)); }

void IWindow::PostMouseButton(int button, bool down, int x, int y)
{
    static const uint8_t kVk[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    static const uint32_t kDown[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    if (button < 1 || button > 3) return;
    // Set before MouseKeyFlags runs, so a press includes its own button in the flags and a release
    // does not.
    m_postDown[kVk[button - 1]] = down;
    PostMessage(kDown[button - 1] + (down ? 0 : 1), MouseKeyFlags(), MakeLParam(x, y));
}

void IWindow::PostWheel(int delta, int screenX, int screenY)
{
    if (delta == 0) return;
    // The narrowing keeps the sign within the high word: -120 becomes 0xFF88.
    PostMessage(WM_MOUSEWHEEL, (uintptr_t(uint16_t(int16_t(delta))) << 16) | MouseKeyFlags(), MakeLParam(screenX, screenY));
}

void IWindow::PostFinger(int64_t finger, FingerPhase phase, int x, int y)
{
    constexpr int kDevices = kFingerDevices;
    int device = 0;
    while (device < kDevices && !(m_fingerDown[device] && m_fingers[device] == finger)) device++;
    if (phase == FingerPhase::Down && device == kDevices) {
        device = 0;
        while (device < kDevices && m_fingerDown[device]) device++;
        // With every slot taken the new finger is ignored, and so are its later moves and its
        // lift, because no slot holds its ID.
        if (device == kDevices) return;
        m_fingerDown[device] = true;
        m_fingers[device] = finger;
    } else if (device == kDevices || phase == FingerPhase::Down) {
        // Drops moves and lifts of unknown fingers, and a second press of one that is already
        // down.
        return;
    }
    if (phase == FingerPhase::Up) m_fingerDown[device] = false;
    if (device == 0) {
        // The finger in slot 0 acts as the mouse. The move goes first, so the pointer is in place
        // before the button changes.
        PostMouseMove(x, y);
        if (phase != FingerPhase::Move) PostMouseButton(1, phase == FingerPhase::Down, x, y);
        return;
    }
    const uint32_t message = phase == FingerPhase::Down ? WM_POINTERDOWN
                             : phase == FingerPhase::Up ? WM_POINTERUP
                                                        : WM_POINTERUPDATE;
    PostMessage(message, uintptr_t(device), MakeLParam(x, y));
}

void IWindow::PostFocus(bool gained)
{
    // A repeated focus event posts nothing, so gains and losses alternate.
    if (gained == m_postFocus) return;
    m_postFocus = gained;
    if (gained) {
        PostMessage(WM_ACTIVATEAPP, 1, 0);
        PostMessage(WM_ACTIVATE, WA_ACTIVE, 0);
        PostMessage(WM_SETFOCUS, 0, 0);
    } else {
        PostMessage(WM_ACTIVATE, WA_INACTIVE, 0);
        PostMessage(WM_ACTIVATEAPP, 0, 0);
        PostMessage(WM_KILLFOCUS, 0, 0);
    }
}

void IWindow::PostSize(uint32_t kind, int width, int height) { PostMessage(WM_SIZE, kind, MakeLParam(width, height)); }

void IWindow::ResetMessageState()
{
    m_queue.clear();
    m_quitPending = false;
    m_focus = m_postFocus = false;
    m_numLock = false;
    std::fill(std::begin(m_down), std::end(m_down), false);
    std::fill(std::begin(m_postDown), std::end(m_postDown), false);
    std::fill(std::begin(m_fingerDown), std::end(m_fingerDown), false);
}

IWindow* Window_ChooseBackEnd(const WindowBackEnd* list, int count, bool headless)
{
    // The list is in order of preference. With headless false only entries that need a display are
    // tried, with headless true only the others.
    for (int i = 0; i < count; i++) {
        // A window that cannot open ends a run with a display; it never turns it into
        // one that runs unseen without end.
        if (headless == list[i].needsDisplay) continue;
        std::string whyNot;
        if (IWindow* window = list[i].start(&whyNot)) return window;
        DebugConsole->Output("Window back end %s cannot start: %s\n", list[i].name, whyNot.c_str());
    }
    return nullptr;
}

IWindow* Window_Host()
{
    static const WindowBackEnd kBackEnds[] = {
        {"sdl", true, SdlWindow_Start},
        {"headless", false, HeadlessWindow_Start},
    };
    // Chosen on the first call and kept, even if it is null, so a failed start is not tried again.
    static IWindow* chosen = Window_ChooseBackEnd(kBackEnds, 2, System_IsHeadless());
    return chosen;
}

} // namespace Host
