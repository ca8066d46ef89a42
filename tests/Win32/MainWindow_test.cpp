// The main window: fitting to the screen, and the window procedure feeding the input
// layer, tracking focus, size and capture, and ending the loop on close.
#include "Win32/MainWindow.h"

#include "Files/IO/IO_Hooks.h"
#include "Files/Runner/Exit.h"
#include "Host/Window/Headless/HeadlessWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Host;

TEST(MainWindowFit, HeaderSizeFitsTheScreen)
{
    const int frame = WINDOW_FRAME_HEIGHT;
    const struct {
        int w, h, sw, sh;
        uint32_t flags;
        int outW, outH;
    } cases[] = {
        {800, 480, 1920, 1080, 0, 800, 480},
        {3000, 1000, 1500, 1080, 0, 1500, 1000},                          // narrower screen, aspect lost
        {3000, 1000, 1500, 1080, INFO_KEEP_ASPECT, 1500, 500},           // aspect kept
        {800, 1200, 1920, 1000, 0, 800, 1000 - frame},                   // frame taken from the height
        {800, 1200, 1920, 1000, INFO_KEEP_ASPECT, 800 * (1000 - frame) / 1200, 1000 - frame},
        {800, 1200, 1920, 1000, INFO_NO_FRAME, 800, 1000},               // no frame to subtract
    };
    for (const auto& c : cases) {
        WindowFit fit = Window_FitToScreen(c.w, c.h, c.sw, c.sh, c.flags, frame);
        EXPECT_EQ(fit.width, c.outW) << c.w << "x" << c.h << " flags " << c.flags;
        EXPECT_EQ(fit.height, c.outH) << c.w << "x" << c.h << " flags " << c.flags;
    }
}

namespace {
std::vector<std::string> g_input;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_input.clear();
        window = static_cast<HeadlessWindow*>(Window_Host());
        ASSERT_NE(window, nullptr);
        window->Reset();
        Window_ResetState();
        saved = g_IOHooks;
        g_IOHooks.onKeyDown = [](int32_t key, bool repeat) {
            g_input.push_back("down " + std::to_string(key) + (repeat ? " repeat" : ""));
        };
        g_IOHooks.onKeyUp = [](int32_t key) { g_input.push_back("up " + std::to_string(key)); };
        g_IOHooks.onChar = [](uint32_t code) { g_input.push_back("char " + std::to_string(code)); };
        g_IOHooks.onMouseDown = [](int32_t b, int32_t x, int32_t y) {
            g_input.push_back("mdown " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
        g_IOHooks.onMouseUp = [](int32_t b, int32_t, int32_t) { g_input.push_back("mup " + std::to_string(b)); };
        g_IOHooks.onWheelUp = [] { g_input.push_back("wheel up"); };
        g_IOHooks.onWheelDown = [] { g_input.push_back("wheel down"); };
        g_IOHooks.clearKeyboard = [] { g_input.push_back("clear keys"); };
        g_IOHooks.clearMouseDevice = [](int32_t d) { g_input.push_back("clear mouse " + std::to_string(d)); };
        MainWindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.infoFlags = INFO_SHOW_CURSOR;
        settings.title = "Game";
        ASSERT_TRUE(Window_Create(settings));
        window->PumpMessages(); // the creation-time size message
        g_input.clear();
    }
    void TearDown() override
    {
        Window_Destroy();
        window->PumpMessages();
        window->Reset();
        Window_ResetState();
        g_IOHooks = saved;
        g_LaunchedByLauncher = false;
    }
    HeadlessWindow* window = nullptr;
    IOHooks saved;
};
} // namespace

TEST_F(MainWindowTest, CreatesAtTheHeaderSizeWithTitleAndCursor)
{
    int w = 0, h = 0;
    window->GetClientSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(window->GetTitle(), "Game");
    EXPECT_EQ(g_CursorValue, 0);
    EXPECT_EQ(window->GetCursor(), Cursor::Arrow);
    EXPECT_EQ(Window_Get(), window);
}

TEST_F(MainWindowTest, AltAndControlReachTheInputTwice)
{
    window->InjectKey(VK_MENU, true, 0x38, false);
    window->InjectKey(VK_MENU, false, 0x38, false);
    window->InjectKey(VK_CONTROL, true, 0x1D, true);
    window->InjectKey('A', true);
    window->InjectKey('A', true, 0, false, true);
    EXPECT_TRUE(window->PumpMessages());
    std::vector<std::string> expected = {
        "down 18", "down 164", "up 18", "up 164", "down 17", "down 163", "down 65", "char 1", "down 65 repeat", "char 1",
    };
    EXPECT_EQ(g_input, expected);
}

TEST_F(MainWindowTest, MouseButtonsHoldTheCaptureUntilTheLastIsReleased)
{
    window->InjectMouseButton(1, true, 10, 20);
    window->InjectMouseButton(2, true, 10, 20);
    window->InjectMouseButton(1, false, 10, 20);
    window->PumpMessages();
    EXPECT_TRUE(window->IsMouseCaptured());
    EXPECT_EQ(g_MouseCaptureCount, 1);
    window->InjectMouseButton(2, false, 10, 20);
    window->InjectWheel(120);
    window->InjectWheel(-240);
    window->PumpMessages();
    EXPECT_FALSE(window->IsMouseCaptured());
    std::vector<std::string> expected = {"mdown 1 10,20", "mdown 2 10,20", "mup 1", "mup 2", "wheel up",
                                         "wheel down"};
    EXPECT_EQ(g_input, expected);
}

TEST_F(MainWindowTest, FocusAndActivationClearTheInput)
{
    window->InjectFocus(true);
    window->PumpMessages();
    EXPECT_TRUE(g_WindowHasFocus);
    window->InjectFocus(false);
    window->PumpMessages();
    EXPECT_FALSE(g_WindowHasFocus);
    std::vector<std::string> expected = {"clear keys", "clear mouse 0", "clear keys", "clear mouse 0"};
    EXPECT_EQ(g_input, expected);
}

TEST_F(MainWindowTest, ASizeChangeAsksForADisplayReset)
{
    window->InjectResize(400, 300);
    window->PumpMessages();
    EXPECT_TRUE(g_WindowResized);
    EXPECT_EQ(g_DisplayRequestWidth, 400);
    EXPECT_EQ(g_DisplayRequestHeight, 300);
    EXPECT_EQ(g_DisplayResetCountdown, 10);

    g_DisplayResetCountdown = 0;
    window->InjectResize(0, 300);
    window->PumpMessages();
    EXPECT_EQ(g_DisplayRequestWidth, -1);
    EXPECT_EQ(g_DisplayRequestHeight, -1);

    g_DisplayResetCountdown = 0;
    window->InjectResize(500, 300, SIZE_MINIMIZED);
    g_SwapChainResizing = true;
    window->InjectResize(600, 300);
    window->PumpMessages();
    EXPECT_EQ(g_DisplayResetCountdown, 0);
}

TEST_F(MainWindowTest, ClosingEndsTheLoop)
{
    window->InjectClose();
    EXPECT_FALSE(window->PumpMessages());
}

TEST_F(MainWindowTest, AltF4ClosesUnlessALauncherStartedTheGame)
{
    window->InjectKey(VK_MENU, true, 0x38);
    window->InjectKey(VK_F4, true);
    EXPECT_FALSE(window->PumpMessages());

    static int ended = 0;
    g_LaunchedByLauncher = true;
    g_WindowGameEnd = [] { ended++; };
    window->InjectKey(VK_F4, true, 0, false, true);
    EXPECT_TRUE(window->PumpMessages());
    EXPECT_EQ(ended, 1);
    g_WindowGameEnd = nullptr;
}
