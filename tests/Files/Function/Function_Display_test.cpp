// The display and window builtins through the registry: the headless main window, the
// recording device's desktop, the timing switch and sleep margin, and the display reset
// that they ask the frame loop for.
#include "Files/Base/Clock.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"
#include "tests/support/BuiltinCalls.h"
#include "tests/support/InputFixture.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the display builtins on a 320 by 240 recording device and a headless window. The device
// notes what it was asked to do, so a test calls a builtin by name and then checks the recording,
// the window or the globals read by the frame loop.
class DisplayBuiltins : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 320, 240, 0));
        // Empties the registry first, so that the display family is the only one in it.
        Function_FreeAll();
        Function_RegisterDisplay();
        // Comes after the device's start, so that a test counts only the clears it caused itself.
        Recording_Clear();
        // Tests overwrite the whole flag word, so it is saved here and put back in TearDown.
        m_headerFlags = g_GameHeader.infoFlags;
    }
    void TearDown() override
    {
        g_GameHeader.infoFlags = m_headerFlags;
        Window_ResetScriptState();
        // 10 is the margin that the timing test expects to find before it sets one.
        Clock_SetSleepMargin(10);
        Function_FreeAll();
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        Recording_Clear();
        InputTest::TearDown();
    }
    // Reads the real field without checking the kind of the result. Setters are called through it
    // too, with the returned number ignored.
    static double Real_(const char* name, std::vector<TestValue> args = {})
    {
        TestValue result = CallBuiltin(name, std::move(args));
        return result.real;
    }

private:
    uint32_t m_headerFlags = 0;
};

TEST_F(DisplayBuiltins, TimingMethodAndSleepMarginStartAsTheFrameLoopExpects)
{
    EXPECT_EQ(Real_("display_get_timing_method"), 1);
    // 2 is not a timing method, so the call is ignored and the old value stays.
    Real_("display_set_timing_method", {Real(2)});
    EXPECT_EQ(Real_("display_get_timing_method"), 1);
    Real_("display_set_timing_method", {Real(0)});
    EXPECT_EQ(Real_("display_get_timing_method"), 0);
    EXPECT_TRUE(Recording().sleepTiming);

    EXPECT_EQ(Real_("display_get_sleep_margin"), 10);
    Real_("display_set_sleep_margin", {Real(25)});
    // Asks the clock itself and not the getter builtin, which shows that the setter reaches the
    // value used for sleeping.
    EXPECT_EQ(Clock_GetSleepMargin(), 25);
}

TEST_F(DisplayBuiltins, ModeChangesResetTheDisplayWhetherOrNotTheModeWasTaken)
{
    EXPECT_EQ(Real_("display_get_width"), 1024);
    EXPECT_EQ(Real_("display_get_height"), 768);
    // The device's one mode is its desktop of 1024 by 768, so 800 by 600 is refused. In the next
    // call -1 as the third argument leaves that property open and the desktop size matches.
    EXPECT_EQ(Real_("display_test_all", {Real(800), Real(600), Real(60), Real(32)}), 0);
    EXPECT_EQ(Real_("display_test_all", {Real(1024), Real(768), Real(-1), Real(32)}), 1);
    // Testing a mode must not touch the screen.
    EXPECT_TRUE(Recording().clears.empty());

    // The mode is refused and the result is 0, yet the display is still reset, which shows as one
    // recorded clear. The accepted mode below adds the second.
    EXPECT_EQ(Real_("display_set_size", {Real(800), Real(600)}), 0);
    ASSERT_EQ(Recording().clears.size(), 1u);
    EXPECT_TRUE(Recording().clears[0].depth);
    EXPECT_EQ(Real_("display_set_all", {Real(1024), Real(768), Real(60), Real(0)}), 1);
    EXPECT_EQ(Recording().clears.size(), 2u);

    // The device receives 4 samples, the low byte of 0x104; the higher bit is not part of the
    // count.
    CallBuiltin("display_reset", {Real(0x104), Real(1)});
    EXPECT_EQ(Recording().multisample, 4);
    EXPECT_TRUE(Recording().vsync);
    // The reset is due on the very next frame, unlike the 10 frames that a new window size waits.
    EXPECT_EQ(g_DisplayResetCountdown, 1);
}

// display_aa is the display device's set of sample counts.
TEST_F(DisplayBuiltins, DisplayAaReadsTheSampleCountsOfTheDevice)
{
    // The fixture registers functions only, so this test brings in the built-in variables itself
    // and frees them at the end.
    Variable_RegisterBuiltIns();
    const BuiltinVariableRecord* aa = Variable_BuiltIn_Get(Variable_BuiltIn_Find("display_aa"));
    ASSERT_NE(aa, nullptr);
    ScriptValue read{};
    aa->getter(nullptr, ARRAY_NO_INDEX, &read);
    // Each sample count is a bit of its own, so the set of 2, 4 and 8 reads as 14.
    EXPECT_EQ(read.real, 2 | 4 | 8);
    Variable_BuiltIn_FreeAll();
}

TEST_F(DisplayBuiltins, WindowSizesAreRecordedForTheDisplayReset)
{
    EXPECT_EQ(Real_("window_get_width"), 320);
    // A size with either side zero or negative is dropped whole: no request is stored, which -1
    // stands for, and no reset is scheduled.
    for (auto [w, h] : {std::pair{0, 200}, {300, -1}}) {
        Real_("window_set_size", {Real(w), Real(h)});
        EXPECT_EQ(g_DisplayRequestWidth, -1);
        EXPECT_EQ(g_DisplayResetCountdown, 0);
    }
    Real_("window_set_size", {Real(400), Real(300)});
    EXPECT_EQ(g_DisplayRequestWidth, 400);
    EXPECT_EQ(g_DisplayRequestHeight, 300);
    EXPECT_EQ(g_DisplayResetCountdown, 10);
    // A reset due on the next frame stays due.
    g_DisplayResetCountdown = 1;
    Real_("window_set_rectangle", {Real(10), Real(20), Real(500), Real(400)});
    // The new size would ask for 10 frames, but the shorter wait wins, so repeated calls cannot
    // push a due reset back.
    EXPECT_EQ(g_DisplayResetCountdown, 1);
    EXPECT_EQ(Real_("window_get_x"), 10);
    EXPECT_EQ(Real_("window_get_y"), 20);
    EXPECT_TRUE(Window_GetRectangleSet());

    Real_("window_set_fullscreen", {Real(1)});
    EXPECT_EQ(Real_("window_get_fullscreen"), 1);
    // The windowed width is still 320 although 500 was requested, because no frame runs here to
    // carry out the reset.
    EXPECT_EQ(Window_GetWindowedWidth(), 320);
    Real_("window_set_position", {Real(50), Real(60)});
    // A full-screen window reports 0 whatever position a script asks for.
    EXPECT_EQ(Real_("window_get_x"), 0);
}

TEST_F(DisplayBuiltins, WindowStateIsStoredAsTheScriptsSetIt)
{
    Real_("window_set_visible", {Real(0)});
    EXPECT_EQ(Real_("window_get_visible"), 1);

    g_GameHeader.infoFlags = INFO_SHOW_CURSOR;
    Real_("window_set_cursor", {Real(-3)});
    EXPECT_EQ(window->GetCursor(), Host::Cursor::Cross);
    // The script reads back the 5 it stored, but the window keeps the Cross set before, since 5
    // names no cursor that the host can show.
    Real_("window_set_cursor", {Real(5)});
    EXPECT_EQ(Real_("window_get_cursor"), 5);
    EXPECT_EQ(window->GetCursor(), Host::Cursor::Cross);
    Real_("window_set_cursor", {Real(-1)});
    EXPECT_EQ(window->GetCursor(), Host::Cursor::None);

    // Both spellings of the name work on the same stored colour.
    Real_("window_set_colour", {Real(0x123456)});
    EXPECT_EQ(Real_("window_get_color"), 0x123456);

    TestValue title = Str("Level 2");
    CallBuiltin("window_set_caption", {title});
    EXPECT_EQ(window->GetTitle(), "Level 2");
    TestValue caption = CallBuiltin("window_get_caption", {});
    EXPECT_STREQ(ScriptValue_GetStringText(&caption), "Level 2");
    // Window mode 1 keeps its caption.
    g_GameHeader.infoFlags = 1u << 9;
    TestValue other = Str("Other");
    CallBuiltin("window_set_caption", {other});
    EXPECT_EQ(window->GetTitle(), "Level 2");
}

TEST_F(DisplayBuiltins, VisibleRectsListTheOutputsTheRectangleTouches)
{
    // Each output touched adds eight numbers: the rectangle clipped to the output, then the output
    // itself. Here -100 is cut to 0 and 2000 to 1080.
    EXPECT_EQ(ArrayReals(CallBuiltin("window_get_visible_rects", {Real(-100), Real(50), Real(300), Real(2000)})),
              (std::vector<double>{0, 50, 300, 1080, 0, 0, 1920, 1080}));
    // The rectangle begins at x = 2000, beyond the output's right edge at 1920. The result is
    // still an array, so scripts can take its length.
    TestValue none = CallBuiltin("window_get_visible_rects", {Real(2000), Real(0), Real(2100), Real(100)});
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_ARRAY);
    EXPECT_TRUE(ArrayReals(none).empty());
}

} // namespace
