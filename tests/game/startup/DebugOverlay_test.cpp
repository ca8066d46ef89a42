// The debug overlay and the profiler over the running stand-in on the real device (GL ES,
// headless): show_debug_overlay's frame-rate line and the panel's text lines in the
// presented frame, and the device's frame start and end markers in the profiler's report.
#include "game/GameFixture.h"

#include "Files/Debug/DebugOverlay.h"
#include "Files/Debug/Profiler.h"
#include "Files/Option/Options.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace debug_overlay_game_test {

class DebugOverlayGameTest : public GameFixture {
protected:
    void TearDown() override
    {
        g_DebugOverlayFlags = 0;
        Profiler_Stop();
        GameFixture::TearDown();
    }
    std::vector<uint8_t> Shot()
    {
        EXPECT_TRUE(harness->Step(1));
        return harness->Screenshot(&width, &height);
    }
    // White text: every channel near full.
    bool Light(const std::vector<uint8_t>& shot, int32_t x, int32_t y) const
    {
        const uint8_t* p = &shot[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return p[0] > 200 && p[1] > 200 && p[2] > 200;
    }
    // Pixels of the rectangle light in `shot` and not in `before`.
    int32_t NewlyLight(const std::vector<uint8_t>& shot, const std::vector<uint8_t>& before, int32_t x0, int32_t y0,
                       int32_t w, int32_t h) const
    {
        int32_t n = 0;
        for (int32_t y = std::max(y0, 0); y < std::min(y0 + h, height); y++)
            for (int32_t x = std::max(x0, 0); x < std::min(x0 + w, width); x++)
                n += Light(shot, x, y) && !Light(before, x, y);
        return n;
    }
    int32_t width = 0, height = 0;
};

TEST_F(DebugOverlayGameTest, ShowDebugOverlayDrawsTheFrameRateAndThePanelItsTextLines)
{
    const std::vector<uint8_t> plain = Shot();
    ASSERT_FALSE(plain.empty());
    CallNamed("show_debug_overlay", {1});
    EXPECT_EQ(g_DebugOverlayFlags, int32_t(OVERLAY_FPS));
    const std::vector<uint8_t> rate = Shot();
    EXPECT_GT(NewlyLight(rate, plain, 0, 0, 48, 10), 10) << "the frame-rate line at the top left";

    // The panel, as its click sequence opens it; its band darkens what lies under it, so
    // light pixels there are its text.
    g_DebugOverlayFlags |= OVERLAY_PANEL;
    const std::vector<uint8_t> panel = Shot();
    EXPECT_GT(NewlyLight(panel, rate, width / 2 - 120, 40, 240, 14), 40) << "the runner's line";
    EXPECT_GT(NewlyLight(panel, rate, width / 2 - 60, 54, 120, 14), 20) << "the game's line";
    EXPECT_GT(NewlyLight(panel, rate, width - 80, 80, 40, 14), 10) << "CLOSE";
    EXPECT_EQ(NewlyLight(panel, rate, 0, 70, width - 100, 9), 0) << "no text between the lines";
    EXPECT_EQ(NewlyLight(panel, rate, 0, 101, width, 20), 0) << "nothing below the band";
}

TEST_F(DebugOverlayGameTest, TheDevicesFrameStartAndEndAreMarkedWhileProfiling)
{
    const std::string path = (harness->SaveRoot() / "profile.txt").string();
    Profiler_Start(path.c_str(), 0);
    Profiler_SetPaused(true);
    ASSERT_TRUE(harness->Step(2));
    Profiler_SetPaused(false);
    ASSERT_TRUE(harness->Step(3));
    Profiler_Dump();
    std::ifstream in(path);
    const std::string report{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(report.find("Frame Count:                   3"), std::string::npos)
        << "the paused frames measure nothing\n"
        << report;
    EXPECT_NE(report.find("[Start_Frame]"), std::string::npos) << report;
    EXPECT_NE(report.find("[End_Frame]"), std::string::npos) << report;
}

} // namespace debug_overlay_game_test
