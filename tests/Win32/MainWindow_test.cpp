// The main window: fitting to the screen, and the window procedure feeding the input
// layer, tracking focus, size and capture, and ending the loop on close.
#include "Win32/MainWindow.h"

#include "Files/Runner/Exit.h"
#include "support/InputFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Host;

// Checks the screen-fitting arithmetic from a table, then drives a live window with injected
// events. PumpMessages hands those events to the window's handling, and its result tells whether
// the loop goes on. The input queries answer from a step side that IO_StartStep refreshes from the
// window side, so the input tests pump first, start a step and then query. Display, focus and
// capture state is read straight after the pump.
TEST(MainWindowFit, HeaderSizeFitsTheScreen)
{
    const int frame = WINDOW_FRAME_HEIGHT;
    // With the aspect kept, cutting 3000 to 1500 halves the height from 1000 to 500. In the tall
    // case the width is multiplied before it is divided, because (1000 - frame) / 1200 alone would
    // be 0 in integers.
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

// Each test starts with a fresh main window of 320 x 240 titled "Game" and fresh input.
using MainWindowTest = InputTest;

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
    // Alt went down and up before this step began, so the step reports it as pressed and released
    // while no longer down. The generic code and the left code must both show this.
    IO_StartStep();
    for (int key : {VK_MENU, VK_LMENU}) {
        EXPECT_TRUE(IO_KeyPressed(key) && IO_KeyReleased(key) && !IO_KeyDown(key)) << key;
    }
    // The extended flag on the injected Control selects the right-hand key, so the left one must
    // stay up.
    EXPECT_TRUE(IO_KeyDown(VK_CONTROL) && IO_KeyDown(VK_RCONTROL) && !IO_KeyDown(VK_LCONTROL));
    EXPECT_TRUE(IO_KeyDown('A') && IO_KeyPressed('A'));
    EXPECT_EQ(IO_GetCurrentKey(), 'A');
    EXPECT_EQ(IO_GetLastChar(), 1); // Control+A, a control character: not typed
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(MainWindowTest, LeftAndRightModifiersReachTheKeyStateAsTheirSideKeys)
{
    // The two Shift keys differ by scan code, 0x2A and 0x36, with the extended flag off for both.
    // Control and Alt use one scan code for both sides, so there only the extended flag tells left
    // from right.
    const struct {
        const char* what;
        uint8_t vk, scan;
        bool extended;
        uint8_t side, otherSide;
    } cases[] = {
        {"left Shift", VK_SHIFT, 0x2A, false, VK_LSHIFT, VK_RSHIFT},
        {"right Shift", VK_SHIFT, 0x36, false, VK_RSHIFT, VK_LSHIFT},
        {"left Control", VK_CONTROL, 0x1D, false, VK_LCONTROL, VK_RCONTROL},
        {"right Control", VK_CONTROL, 0x1D, true, VK_RCONTROL, VK_LCONTROL},
        {"left Alt", VK_MENU, 0x38, false, VK_LMENU, VK_RMENU},
        {"right Alt", VK_MENU, 0x38, true, VK_RMENU, VK_LMENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->InjectKey(c.vk, true, c.scan, c.extended);
        Step();
        EXPECT_TRUE(window->IsKeyDown(c.side));
        EXPECT_TRUE(IO_KeyDown(c.vk) && IO_KeyDown(c.side) && IO_KeyPressed(c.side));
        // Checking the opposite side catches a mapping that sets both side keys for one generic
        // key.
        EXPECT_FALSE(IO_KeyDown(c.otherSide) || IO_KeyPressed(c.otherSide));
        window->InjectKey(c.vk, false, c.scan, c.extended);
        Step();
        EXPECT_FALSE(window->IsKeyDown(c.side));
        EXPECT_TRUE(IO_KeyReleased(c.side) && !IO_KeyDown(c.side) && !IO_KeyDown(c.vk));
        EXPECT_FALSE(IO_KeyReleased(c.otherSide));
    }
}

TEST_F(MainWindowTest, MouseButtonsHoldTheCaptureUntilTheLastIsReleased)
{
    window->InjectMouseMove(30, 40);
    window->InjectMouseButton(1, true, 10, 20);
    window->InjectMouseButton(2, true, 10, 20);
    window->InjectMouseButton(1, false, 10, 20);
    window->PumpMessages();
    // Button 2 is still held after button 1 goes up, so the capture must survive the first
    // release.
    EXPECT_TRUE(window->IsMouseCaptured());
    EXPECT_EQ(g_MouseCaptureCount, 1);
    window->InjectMouseButton(2, false, 10, 20);
    window->InjectWheel(120);
    // The two wheel turns go opposite ways within one step and must both be reported, not summed
    // into a single downward turn of -120.
    window->InjectWheel(-240);
    window->PumpMessages();
    EXPECT_FALSE(window->IsMouseCaptured());
    IO_StartStep();
    for (int button : {1, 2}) {
        // Unlike a key tapped between two steps, a button that went down and up before the step
        // shows only its release.
        EXPECT_TRUE(IO_MouseButtonReleased(button, 0) && !IO_MouseButtonPressed(button, 0)) << button;
    }
    EXPECT_EQ(IO_GetMouseLastButton(0), 2);
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_TRUE(IO_MouseWheelUp(0) && IO_MouseWheelDown(0));
    // The position stays where the move put it, although the button events carried 10, 20.
    EXPECT_EQ(IO_GetMouseX(0), 30);
    EXPECT_EQ(IO_GetMouseY(0), 40);
}

TEST_F(MainWindowTest, FocusAndActivationClearTheInput)
{
    window->InjectFocus(true);
    window->InjectKey('A', true);
    window->InjectMouseButton(1, true, 5, 5);
    window->PumpMessages();
    EXPECT_TRUE(g_WindowHasFocus);
    IO_StartStep();
    // Proves that the key and button were really down, since the checks after the focus loss would
    // otherwise pass with nothing to clear.
    ASSERT_TRUE(IO_KeyDown('A') && IO_MouseButtonDown(1, 0));

    window->InjectFocus(false);
    window->PumpMessages();
    EXPECT_FALSE(g_WindowHasFocus);
    EXPECT_FALSE(IO_KeyDown('A') || IO_MouseButtonDown(1, 0)); // the step side at once
    // The new step reads the window side again; had only the step side been cleared, A and button
    // 1 would come back as held here.
    IO_StartStep();
    EXPECT_FALSE(IO_KeyDown('A') || IO_MouseButtonDown(1, 0)); // and the window side
    EXPECT_EQ(IO_GetLastKey(), 0);
}

TEST_F(MainWindowTest, LosingTheFocusToAnotherProgramRaisesThePauseEventForOneStep)
{
    window->InjectFocus(true);
    window->InjectFocus(false);
    window->PumpMessages();
    // Pumping the focus loss does not raise the event by itself: the next frame update does, and
    // the one after that lowers it.
    EXPECT_FALSE(Platform_IsPaused());
    Platform_FrameUpdate();
    EXPECT_TRUE(Platform_IsPaused());
    Platform_FrameUpdate();
    EXPECT_FALSE(Platform_IsPaused());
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
    // One zero dimension voids the whole request: both values become -1, although the height of
    // 300 is usable.
    window->InjectResize(0, 300);
    window->PumpMessages();
    EXPECT_EQ(g_DisplayRequestWidth, -1);
    EXPECT_EQ(g_DisplayRequestHeight, -1);

    // Zeroed again so that a restarted countdown would show in the last check, which expects
    // neither of the following size messages to start one.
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
    // Alt is pressed and never released, so F4 arrives while it is held.
    window->InjectKey(VK_MENU, true, 0x38);
    window->InjectKey(VK_F4, true);
    EXPECT_FALSE(window->PumpMessages());

    // Static, so that the lambda below can count calls without capturing anything.
    static int ended = 0;
    g_LaunchedByLauncher = true;
    g_WindowGameEnd = [] { ended++; };
    window->InjectKey(VK_F4, true, 0, false, true);
    // With the launcher flag set, the same keys leave the loop running and call the game-end hook
    // once instead.
    EXPECT_TRUE(window->PumpMessages());
    EXPECT_EQ(ended, 1);
    // The hook is a global that outlasts this test, so it is cleared before another test can reach
    // it.
    g_WindowGameEnd = nullptr;
}
