// The debug overlay on the recording device: its bars, its limit, what flags 0 draws, and
// the frame rate behind fps_real, on a clock that steps with each reading.
#include "Files/Debug/DebugOverlay.h"

#include "Files/Option/Options.h"
#include "Files/Variable/Variable.h"

#include <map>
#include <string>
#include "support/FakeClock.h"
#include "support/OverlayText.h"
#include "support/RenderFixture.h"

namespace debugoverlay_test {

// Collects timing bars, draws the overlay on a recording device and checks both the bar counts and
// the number of draws. A test opens and closes bars, then DrawFrame sets the flags, draws once and
// returns what was recorded. The flags are global, so each test puts back the value it found. The
// fake clock moves by itself, so bars and frames get a duration without real waiting.
class DebugOverlayTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        savedFlags = g_DebugOverlayFlags;
    }
    void TearDown() override
    {
        g_DebugOverlayFlags = savedFlags;
        RenderTest::TearDown();
    }
    // The draws the frame's overlay made.
    size_t DrawFrame(int32_t flags)
    {
        g_DebugOverlayFlags = flags;
        // Draws recorded before this call would be counted too without the clear. The flush after
        // the draw matters as much: what is still batched is not in the recording yet.
        Recording_Clear();
        DebugOverlay_Draw();
        Graphics_FlushBatch();
        return Recording().draws.size();
    }
    int32_t savedFlags = 0;
    FakeClock clock{100};
    FakeClockScope scope{clock};
};

TEST_F(DebugOverlayTest, AFrameKeepsItsFirst1024Bars)
{
    DebugOverlay_StartFrame();
    // StartFrame has already opened "Total", so these 1,024 calls ask for 1,025 bars in all and
    // the last is dropped. None is closed, so the open count reaches the limit as well.
    for (int32_t i = 0; i < DEBUG_OVERLAY_MAX_BARS; i++) DebugOverlay_BeginTiming(0xFF00FF00, "bar");
    EXPECT_EQ(DebugOverlay_BarCount(), DEBUG_OVERLAY_MAX_BARS) << "\"Total\" and 1,023 more";
    EXPECT_EQ(DebugOverlay_OpenBarCount(), DEBUG_OVERLAY_MAX_BARS);
    EXPECT_GT(DrawFrame(OVERLAY_FPS), 0u);
}

TEST_F(DebugOverlayTest, ClosingWithNoBarOpenDoesNothing)
{
    DebugOverlay_StartFrame();
    DebugOverlay_EndTiming();
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 0);
    // The first call closed "Total". This one finds nothing open and must leave the count at 0,
    // not take it to -1; the closed bar stays collected.
    DebugOverlay_EndTiming();
    EXPECT_EQ(DebugOverlay_OpenBarCount(), 0);
    EXPECT_EQ(DebugOverlay_BarCount(), 1);
}

TEST_F(DebugOverlayTest, FlagsZeroDrawNothingButTheBarsAreCollected)
{
    {
        OverlayBar bar(0xFF0000FF, "Update");
    }
    EXPECT_EQ(DrawFrame(0), 0u);
    EXPECT_EQ(DebugOverlay_BarCount(), 2) << "Total and Update";
    DebugOverlay_BeginTiming(0xFF0000FF, "Update");
    DebugOverlay_EndTiming();
    EXPECT_GT(DrawFrame(OVERLAY_FPS), 0u);
    // Left open, so the panel is drawn while a bar has no end yet.
    DebugOverlay_BeginTiming(0xFF0000FF, "Update");
    EXPECT_GT(DrawFrame(OVERLAY_PANEL), 0u);
}

TEST_F(DebugOverlayTest, FpsRealComesFromTheOverlaysFrameTiming)
{
    Variable_RegisterBuiltIns();
    for (int frame = 0; frame < 100; frame++) {
        {
            OverlayBar bar(0xff804040, "TimingWait");
        }
        // The frame rate is measured even when flags 0 draw nothing. The checks ask for a positive
        // value, as the exact one depends on how often a frame reads the clock.
        DrawFrame(0);
    }
    EXPECT_GT(DebugOverlay_FramesPerSecond(), 0.0f);
    ScriptValue value{};
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(Variable_BuiltIn_Find("fps_real"));
    ASSERT_NE(record, nullptr);
    record->getter(nullptr, 0, &value);
    EXPECT_GT(value.real, 0.0);
    Variable_BuiltIn_FreeAll();
}

TEST_F(DebugOverlayTest, ThePanelWritesTheRunnersAndTheGamesLinesAndItsSwitches)
{
    DrawFrame(OVERLAY_PANEL | OVERLAY_SWITCHES | OVERLAY_FPS);
    // Keyed by vertical position. A line that was not drawn reads as an empty string from the map,
    // so its check fails instead of throwing.
    std::map<float, std::string> lines = overlay_text::Lines(0xFFFFFFFFu);
    // Then '*' when the object loader marked an object.
    EXPECT_EQ(lines[40].substr(0, 35), "Zobo Games Runner v1.0(999)[r32908]");
    EXPECT_EQ(lines[54].substr(0, 7), "Game : ");
    EXPECT_EQ(lines[80], "CLOSE");
    EXPECT_EQ(lines[10], "FPS : ON");
    EXPECT_EQ(lines[30], "AUDIO : OFF");
    EXPECT_NE(lines[0].find("fps"), std::string::npos) << "the frame rate, outlined at the top left";
}

TEST_F(DebugOverlayTest, TextIsMeasuredByTheGlyphTable)
{
    EXPECT_EQ(DebugOverlay_TextWidth("ab", 2), 16) << "8 pixels a glyph";
    EXPECT_EQ(DebugOverlay_TextWidth("abc", 1), 8);
    // 'a' ends at 8, the tab moves on to 64 and 'b' ends at 72.
    EXPECT_EQ(DebugOverlay_TextWidth("a\tb", 3), 72) << "a tab goes to the next 64";
    EXPECT_EQ(DebugOverlay_TextWidth("\xF0", 1), 0) << "a byte past the sheet has no width";
}

} // namespace debugoverlay_test
