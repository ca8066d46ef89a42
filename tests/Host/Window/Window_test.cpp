// Host window: the headless back end's pump, the message parameters both back ends
// build, default handling, window state, and the choice of back end.
#include "Host/Window/Window.h"

#include "Files/Debug/Console.h"
#include "Host/Window/Headless/HeadlessWindow.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Host;

namespace window_test {
// The window procedures are plain functions with no context argument, so what they record and the
// window they answer through are kept in globals. SetUp empties the one and points the other at
// the fixture's window before each fixture test.
std::vector<WindowMessage> g_seen;
IWindow* g_window = nullptr;

// Behaves as the runtime's procedure does for close and destroy.
intptr_t RecordingProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    g_seen.push_back({message, wParam, lParam});
    // A close is answered with a quit alone and never reaches the default handling, so the window
    // outlives it and a test can go on injecting and pumping after the quit.
    if (message == WM_CLOSE || message == WM_DESTROY) {
        g_window->PostQuitMessage(0);
        return 0;
    }
    return g_window->DefWindowProc(message, wParam, lParam);
}

// Lets every message reach the default handling.
intptr_t DefaultingProc(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Recorded before the default handling runs, so that a message this handling sends in turn is
    // listed after the one that caused it.
    g_seen.push_back({message, wParam, lParam});
    // Only the destroy posts a quit here; a close goes on to DefWindowProc, which destroys the
    // window.
    if (message == WM_DESTROY) g_window->PostQuitMessage(7);
    return g_window->DefWindowProc(message, wParam, lParam);
}

class RecordingConsole : public tagIConsole {
public:
    void VOutput(const char* format, va_list args) override
    {
        // A line longer than 511 characters is cut, since vsnprintf keeps the last place for the
        // terminator.
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        lines.push_back(text);
    }
    std::vector<std::string> lines;
};

class HeadlessWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_seen.clear();
        g_window = &window;
        // The window exists before it has a procedure, yet its first WM_SIZE is not lost: it waits
        // in the queue until a pump. A failure here is fatal, so the test body does not run.
        ASSERT_TRUE(window.Create({"Game", 640, 480, 0}));
        window.SetWindowProc(RecordingProc);
    }
    // Pumps and returns what arrived, leaving out the creation-time WM_SIZE.
    std::vector<WindowMessage> Pump(bool expectQuit = false)
    {
        // Emptied on each call, so a test sees only what arrived since its last pump.
        g_seen.clear();
        // PumpMessages returns false when it has taken a quit, so a test that expects one must say
        // so or fail here.
        EXPECT_EQ(window.PumpMessages(), !expectQuit);
        std::vector<WindowMessage> out;
        // The match is by size, not by time: a later WM_SIZE of exactly 640 by 480 would be
        // dropped as well. Tests that check size changes therefore use other sizes.
        for (const WindowMessage& m : g_seen)
            if (!(m.message == WM_SIZE && m.lParam == MakeLParam(640, 480))) out.push_back(m);
        return out;
    }
    HeadlessWindow window;
};

struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

void ExpectSequence(const std::vector<WindowMessage>& got, const std::vector<Expected>& want)
{
    // Stops before the loop could index past the shorter list. The assertion leaves this function
    // only; the calling test carries on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_EQ(got[i].message, want[i].message) << "message " << i;
        EXPECT_EQ(got[i].wParam, want[i].wParam) << "wParam of message " << i;
        EXPECT_EQ(got[i].lParam, want[i].lParam) << "lParam of message " << i;
    }
}

TEST_F(HeadlessWindowTest, CreationPostsTheFirstSizeMessage)
{
    g_seen.clear();
    // Pumped directly, because the fixture's Pump would filter out the very message under test.
    window.PumpMessages();
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, uint32_t(WM_SIZE));
    EXPECT_EQ(g_seen[0].wParam, uintptr_t(SIZE_RESTORED));
    EXPECT_EQ(g_seen[0].lParam, MakeLParam(640, 480));
    EXPECT_FALSE(window.IsVisible());
}

TEST_F(HeadlessWindowTest, PumpDeliversInjectedInputInOrderAndStopsAtQuit)
{
    int left = 0, top = 0;
    window.GetClientPosition(&left, &top);
    window.InjectKey('A', true, 0x1E);
    // The two bytes decode to one unit: (0x03 << 6) | 0x29 = 0xE9, so a single WM_CHAR is
    // expected.
    window.InjectText("\xC3\xA9"); // é
    window.InjectKey('A', false, 0x1E);
    window.InjectMouseMove(-5, 20);
    window.InjectMouseButton(1, true, 10, 20);
    window.InjectMouseButton(2, true, 10, 20);
    window.InjectMouseButton(1, false, 11, 21);
    window.InjectMouseButton(2, false, 11, 21);
    window.InjectWheel(-WHEEL_DELTA);
    window.InjectMouseButton(3, true, 1, 2);
    window.InjectMouseButton(3, false, 1, 2);
    window.InjectClose();
    window.InjectKey('B', true, 0x30); // after the close, still before the quit

    // A key's lParam holds the repeat count in its low word, the scan code from bit 16, and bits
    // 30 and 31 on release: scan 0x1E gives 0x001E0001 down and 0xC01E0001 up. The unsigned
    // literal keeps a 64-bit intptr_t from being sign-extended. A button's wParam names the
    // buttons held after the event, so the left release still carries MK_RBUTTON. The wheel puts
    // -120, which is 0xFF88 in 16 bits, in the high word and gives the last mouse position, (11,
    // 21), in screen coordinates.
    ExpectSequence(Pump(true), {
        {WM_KEYDOWN, 'A', 0x001E0001},
        {WM_CHAR, 0xE9, 1},
        {WM_KEYUP, 'A', intptr_t(0xC01E0001u)},
        {WM_MOUSEMOVE, 0, MakeLParam(-5, 20)},
        {WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20)},
        {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MakeLParam(10, 20)},
        {WM_LBUTTONUP, MK_RBUTTON, MakeLParam(11, 21)},
        {WM_RBUTTONUP, 0, MakeLParam(11, 21)},
        {WM_MOUSEWHEEL, uintptr_t(0xFF88) << 16, MakeLParam(left + 11, top + 21)},
        {WM_MBUTTONDOWN, MK_MBUTTON, MakeLParam(1, 2)},
        {WM_MBUTTONUP, 0, MakeLParam(1, 2)},
        {WM_CLOSE, 0, 0},
        {WM_KEYDOWN, 'B', 0x00300001},
    });
    EXPECT_EQ(LParamX(MakeLParam(-5, 20)), -5);
    EXPECT_EQ(WheelDelta(uintptr_t(0xFF88) << 16), -120);

    // The quit ended one pump, not the window: later input is still delivered.
    window.InjectKey('B', false, 0x30);
    ExpectSequence(Pump(), {{WM_KEYUP, 'B', intptr_t(0xC0300001u)}});
}

TEST_F(HeadlessWindowTest, KeyMessagesCarryWindowsFlagsAndSystemKeys)
{
    struct Case {
        const char* what;
        uint8_t vk;
        bool down;
        uint8_t scan;
        // Sets bit 24 of lParam, which is what turns the arrow's 0x00480001 into 0x01480001.
        bool extended;
        // Sets bit 30, the key having been down before; a release has that bit in any case.
        bool repeat;
        uint32_t message;
        uint32_t lParam;
    };
    // Played in order: the modifier state carries from one case to the next.
    const Case cases[] = {
        {"repeat sets the previous-state bit", 'W', true, 0x11, false, true, WM_KEYDOWN, 0x40110001},
        {"W up", 'W', false, 0x11, false, false, WM_KEYUP, 0xC0110001},
        {"left Alt down is a system key", VK_MENU, true, 0x38, false, false, WM_SYSKEYDOWN, 0x20380001},
        {"key with Alt held", 'X', true, 0x2D, false, false, WM_SYSKEYDOWN, 0x202D0001},
        {"its release", 'X', false, 0x2D, false, false, WM_SYSKEYUP, 0xE02D0001},
        {"right Control with Alt", VK_CONTROL, true, 0x1D, true, false, WM_KEYDOWN, 0x211D0001},
        {"Control+Alt key is not a system key", 'Q', true, 0x10, false, false, WM_KEYDOWN, 0x20100001},
        {"Q up", 'Q', false, 0x10, false, false, WM_KEYUP, 0xE0100001},
        {"right Control up", VK_CONTROL, false, 0x1D, true, false, WM_KEYUP, 0xE11D0001},
        {"Alt up", VK_MENU, false, 0x38, false, false, WM_SYSKEYUP, 0xC0380001},
        {"F10 alone is a system key", VK_F1 + 9, true, 0x44, false, false, WM_SYSKEYDOWN, 0x00440001},
        {"F10 up", VK_F1 + 9, false, 0x44, false, false, WM_SYSKEYUP, 0xC0440001},
        {"arrow is extended", VK_UP, true, 0x48, true, false, WM_KEYDOWN, 0x01480001},
    };
    // Bit 29 tells whether Alt is held once the key has changed. So Alt down is 0x20380001, with
    // the bit, and Alt up is 0xC0380001, without it. F10 is a system key without Alt, hence
    // 0x00440001. Reordering the cases would change these values.
    for (const Case& c : cases) window.InjectKey(c.vk, c.down, c.scan, c.extended, c.repeat);
    std::vector<WindowMessage> got = Pump();
    // The exact count also shows that none of these keys brings a WM_CHAR with it, Control+Alt+Q
    // included.
    ASSERT_EQ(got.size(), std::size(cases));
    for (size_t i = 0; i < got.size(); i++) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(got[i].message, cases[i].message);
        EXPECT_EQ(got[i].wParam, cases[i].vk);
        // Compared in 32 bits, as the table holds unsigned values and many have the top bit set.
        EXPECT_EQ(uint32_t(got[i].lParam), cases[i].lParam);
    }
}

TEST_F(HeadlessWindowTest, KeyStateTellsSidesApartAsMessagesAreTaken)
{
    window.InjectKey(VK_SHIFT, true, 0x2A);
    // The two Shifts differ by scan code alone, 0x2A on the left and 0x36 on the right, while the
    // right Control is known by its extended flag.
    window.InjectKey(VK_SHIFT, true, 0x36);
    window.InjectKey(VK_CONTROL, true, 0x1D, true);
    EXPECT_FALSE(window.IsKeyDown(VK_SHIFT)); // nothing taken yet
    Pump();
    EXPECT_TRUE(window.IsKeyDown(VK_SHIFT));
    EXPECT_TRUE(window.IsKeyDown(VK_LSHIFT));
    EXPECT_TRUE(window.IsKeyDown(VK_RSHIFT));
    EXPECT_TRUE(window.IsKeyDown(VK_RCONTROL));
    EXPECT_FALSE(window.IsKeyDown(VK_LCONTROL));

    window.InjectKey(VK_SHIFT, false, 0x2A);
    window.InjectMouseButton(2, true, 0, 0);
    Pump();
    EXPECT_TRUE(window.IsKeyDown(VK_SHIFT)); // the right one is still held
    EXPECT_FALSE(window.IsKeyDown(VK_LSHIFT));
    EXPECT_TRUE(window.IsKeyDown(VK_RBUTTON));

    window.InjectKey(VK_SHIFT, false, 0x36);
    Pump();
    EXPECT_FALSE(window.IsKeyDown(VK_SHIFT));
    // Codes just outside 0 to 255 answer false rather than reading beyond the key states.
    EXPECT_FALSE(window.IsKeyDown(-1));
    EXPECT_FALSE(window.IsKeyDown(256));
}

TEST_F(HeadlessWindowTest, KeyDownsTranslateToControlCharacters)
{
    window.InjectKey(VK_BACK, true, 0x0E);
    window.InjectKey(VK_RETURN, true, 0x1C, false, true);
    window.InjectKey(VK_CONTROL, true, 0x1D);
    // Control with a letter types the letter's code less 0x40: 'C' is 0x43, so the character is 3.
    window.InjectKey('C', true, 0x2E);
    window.InjectKey('C', false, 0x2E);
    window.InjectKey(VK_CONTROL, false, 0x1D);
    window.InjectKey(VK_MENU, true, 0x38);
    window.InjectKey(VK_ESCAPE, true, 0x01); // Alt+Escape types nothing
    window.InjectText("x");                  // nor does Alt+X
    window.InjectKey(VK_MENU, false, 0x38);
    window.InjectKey(VK_MENU, true, 0x38, true); // right Alt may be AltGr
    window.InjectText("@");
    std::vector<WindowMessage> got = Pump();
    std::vector<uintptr_t> chars;
    for (const WindowMessage& m : got)
        if (m.message == WM_CHAR) chars.push_back(m.wParam);
    EXPECT_EQ(chars, (std::vector<uintptr_t>{8, 13, 3, '@'}));
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].message, uint32_t(WM_KEYDOWN)); // the key first, then its character
    EXPECT_EQ(got[1].message, uint32_t(WM_CHAR));
}

TEST_F(HeadlessWindowTest, TextBecomesUtf16UnitsAndBadBytesBecomeReplacements)
{
    const struct {
        const char* text;
        // The expected UTF-16 units. U+1F600 less 0x10000 is 0xF600, whose upper ten bits give
        // 0xD800 + 0x3D and lower ten 0xDC00 + 0x200. In malformed text each bad byte yields its
        // own 0xFFFD, and decoding resumes at the next byte, so the 'z' after 0xFF survives.
        std::vector<uintptr_t> units;
    } cases[] = {
        {"a\xE2\x82\xAC", {'a', 0x20AC}},
        {"\xF0\x9F\x98\x80", {0xD83D, 0xDE00}},
        {"\xE2\x82", {0xFFFD, 0xFFFD}},        // cut short at the end
        {"\xC0\xAF", {0xFFFD, 0xFFFD}},        // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}}, // a surrogate written as UTF-8
        {"\xFFz", {0xFFFD, 'z'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        window.InjectText(c.text);
        std::vector<uintptr_t> units;
        for (const WindowMessage& m : Pump()) {
            EXPECT_EQ(m.message, uint32_t(WM_CHAR));
            units.push_back(m.wParam);
        }
        EXPECT_EQ(units, c.units);
    }
}

TEST_F(HeadlessWindowTest, AltF4DefaultHandlingClosesAndDestroysTheWindow)
{
    window.SetWindowProc(DefaultingProc);
    window.InjectKey(VK_MENU, true, 0x38);
    window.InjectKey(VK_F4, true, 0x3E);
    std::vector<WindowMessage> got = Pump(true);
    // The first of the four is Alt's own WM_SYSKEYDOWN; F4, the close and the destroy follow
    // within the same pump.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[1].message, uint32_t(WM_SYSKEYDOWN));
    EXPECT_EQ(got[2].message, uint32_t(WM_CLOSE));
    EXPECT_EQ(got[3].message, uint32_t(WM_DESTROY));
    EXPECT_FALSE(window.IsCreated());
    WindowMessage msg{};
    EXPECT_FALSE(window.PeekMessage(&msg)); // the pump took the quit

    window.SetWindowProc(nullptr);
    window.PostQuitMessage(7);
    // A posted quit is held back until no other message waits, so the key overtakes it.
    window.InjectKey('A', true, 0x1E); // posted later, taken first
    ASSERT_TRUE(window.PeekMessage(&msg));
    EXPECT_EQ(msg.message, uint32_t(WM_KEYDOWN));
    ASSERT_TRUE(window.PeekMessage(&msg));
    EXPECT_EQ(msg.message, uint32_t(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(window.PeekMessage(&msg));
}

TEST_F(HeadlessWindowTest, ShowingActivatesAndFocusLossDeactivates)
{
    window.Show(true);
    // Focus, like key state, changes when its messages are taken, not when they are posted.
    EXPECT_FALSE(window.HasFocus());
    ExpectSequence(Pump(), {{WM_ACTIVATEAPP, 1, 0}, {WM_ACTIVATE, WA_ACTIVE, 0}, {WM_SETFOCUS, 0, 0}});
    EXPECT_TRUE(window.HasFocus());

    window.BringToFront(); // already focused: nothing more
    window.InjectFocus(false);
    // BringToFront would show up as extra messages at the head of this list. On loss WM_ACTIVATE
    // comes before WM_ACTIVATEAPP, the reverse of the order on gain.
    ExpectSequence(Pump(), {{WM_ACTIVATE, WA_INACTIVE, 0}, {WM_ACTIVATEAPP, 0, 0}, {WM_KILLFOCUS, 0, 0}});
    EXPECT_FALSE(window.HasFocus());
}

TEST_F(HeadlessWindowTest, KeepsWindowStateAndPostsSizeChanges)
{
    window.SetTitle("Caption \xC3\xA9");
    EXPECT_EQ(window.GetTitle(), "Caption \xC3\xA9");
    int x = 0, y = 0, w = 0, h = 0;
    window.GetClientPosition(&x, &y);
    // The headless desktop is 1920 by 1080 and a new window is centred on it, at (640, 300).
    EXPECT_EQ(x, (1920 - 640) / 2);
    EXPECT_EQ(y, (1080 - 480) / 2);
    window.SetClientPosition(5, 6);
    window.GetClientPosition(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    window.SetClientSize(800, 600);
    window.SetClientSize(800, 600); // unchanged: no message
    window.SetClientSize(0, 600);   // refused
    // One message for three calls; the move above posts none either.
    ExpectSequence(Pump(), {{WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)}});

    EXPECT_TRUE(window.SetFullscreen(true));
    EXPECT_TRUE(window.IsFullscreen());
    window.GetClientSize(&w, &h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    // Leaving full screen brings back the size and position from before it, not those given at
    // creation.
    EXPECT_TRUE(window.SetFullscreen(false));
    window.GetClientSize(&w, &h);
    window.GetClientPosition(&x, &y);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(x, 5);
    ExpectSequence(Pump(), {{WM_SIZE, SIZE_RESTORED, MakeLParam(1920, 1080)},
                            {WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)}});

    // A minimized window reports a size of zero, which SetClientSize refuses.
    window.InjectResize(0, 0, SIZE_MINIMIZED);
    ExpectSequence(Pump(), {{WM_SIZE, SIZE_MINIMIZED, 0}});
}

TEST_F(HeadlessWindowTest, ClipboardCursorAndMousePosition)
{
    EXPECT_FALSE(window.ClipboardHasText());
    EXPECT_TRUE(window.ClipboardSetText("copied \xE2\x82\xAC"));
    EXPECT_TRUE(window.ClipboardHasText());
    EXPECT_EQ(window.ClipboardGetText(), "copied \xE2\x82\xAC");
    EXPECT_TRUE(window.ClipboardSetText(""));
    // Empty text counts as no text, although setting it succeeds.
    EXPECT_FALSE(window.ClipboardHasText());

    EXPECT_EQ(window.GetCursor(), Cursor::Arrow);
    window.SetCursor(Cursor::None);
    EXPECT_EQ(window.GetCursor(), Cursor::None);

    int left = 0, top = 0, sx = 0, sy = 0;
    window.GetClientPosition(&left, &top);
    window.SetCursorScreenPos(left + 30, top + 40);
    window.GetCursorScreenPos(&sx, &sy);
    EXPECT_EQ(sx, left + 30);
    EXPECT_EQ(sy, top + 40);
    // Moving the cursor posts a mouse move too, in client coordinates.
    ExpectSequence(Pump(), {{WM_MOUSEMOVE, 0, MakeLParam(30, 40)}});
    // A script may put the window and the cursor anywhere: the cursor goes as far as the
    // client's coordinates reach.
    window.SetClientPosition(1000, -1000);
    // The client position is the screen position less the window's: INT32_MIN - 1000 and INT32_MAX
    // + 1000 do not fit, so each stops at its limit. Adding the window's position back gives the
    // values expected below.
    window.SetCursorScreenPos(INT32_MIN, INT32_MAX);
    window.GetCursorScreenPos(&sx, &sy);
    EXPECT_EQ(sx, INT32_MIN + 1000);
    EXPECT_EQ(sy, INT32_MAX - 1000);
    window.SetClientPosition(INT32_MAX, 0);
    window.InjectMouseMove(10, 0);
    // The wheel message needs screen coordinates, and 10 + INT32_MAX does not fit in 32 bits. No
    // value is checked; the pump only has to get through it.
    window.InjectWheel(120);
    Pump();
    EXPECT_FLOAT_EQ(window.GetDpiScale(), 1.0f);
    DisplayInfo display = window.GetDisplay();
    EXPECT_EQ(display.bitsPerPixel, 32);
}

TEST_F(HeadlessWindowTest, DestroySendsDestroyAndKeepsThePostedQuit)
{
    window.InjectKey('A', true, 0x1E);
    Pump();
    g_seen.clear();
    window.Destroy();
    // Destroy calls the procedure itself, so the message is here before any pump.
    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].message, uint32_t(WM_DESTROY));
    EXPECT_FALSE(window.IsCreated());
    // The key was never released; destroying the window forgets it.
    EXPECT_FALSE(window.IsKeyDown('A'));
    EXPECT_FALSE(window.PumpMessages()); // the quit the procedure posted
    window.Destroy();                    // a second time: nothing
    EXPECT_TRUE(window.Create({"Again", 320, 240, WINDOW_FULLSCREEN}));
    EXPECT_TRUE(window.IsFullscreen());
}

// Counts the attempts to open a display, so a test can tell a back end that was skipped from one
// that was tried.
int g_displayStarts = 0;
IWindow* FailingDisplayStart(std::string* whyNot)
{
    g_displayStarts++;
    *whyNot = "no display here";
    return nullptr;
}
IWindow* WorkingDisplayStart(std::string*)
{
    g_displayStarts++;
    // Static, so the pointer returned stays valid after the call.
    static HeadlessWindow standIn;
    return &standIn;
}
HeadlessWindow g_fallback;
IWindow* FallbackStart(std::string*) { return &g_fallback; }

TEST(WindowBackEnd, ChoiceFollowsTheOrderedListAndTheHeadlessSwitch)
{
    RecordingConsole console;
    tagIConsole* saved = DebugConsole;
    // Redirected to capture the failure line. The saved console must be put back at the end, as
    // this one is local to the test.
    DebugConsole = &console;

    // A display that cannot open is the end of the choice, not a quiet headless run.
    const WindowBackEnd failing[] = {{"sdl", true, FailingDisplayStart}, {"headless", false, FallbackStart}};
    g_displayStarts = 0;
    EXPECT_EQ(Window_ChooseBackEnd(failing, 2, false), nullptr);
    EXPECT_EQ(g_displayStarts, 1);
    ASSERT_EQ(console.lines.size(), 1u);
    EXPECT_EQ(console.lines[0], "Window back end sdl cannot start: no display here\n");

    const WindowBackEnd working[] = {{"sdl", true, WorkingDisplayStart}, {"headless", false, FallbackStart}};
    g_displayStarts = 0;
    EXPECT_NE(Window_ChooseBackEnd(working, 2, false), &g_fallback);
    EXPECT_EQ(Window_ChooseBackEnd(working, 2, true), &g_fallback); // never tried when headless
    // Two choices but one start: with the headless switch on, the entry marked true was passed
    // over without a call.
    EXPECT_EQ(g_displayStarts, 1);
    // Still only the line from the failed start: neither a working display nor the headless choice
    // prints one.
    EXPECT_EQ(console.lines.size(), 1u);

    DebugConsole = saved;
}

TEST(WindowBackEnd, HeadlessEnvironmentGivesTheHeadlessWindow)
{
    // The test main sets QUORVANE_HEADLESS=1.
    ASSERT_NE(Window_Host(), nullptr);
    EXPECT_STREQ(Window_Host()->Name(), "headless");
    // Repeated calls must return the same window, not start another.
    EXPECT_EQ(Window_Host(), Window_Host());
    EXPECT_EQ(Window_Host()->NativeHandle(), nullptr);
}

}  // namespace window_test
