// The profiler's call tree on a clock that steps with each reading: one marker reached
// along two paths, the per-frame data for the debugger link, and its report.
#include "Files/Debug/Profiler.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Runner/CommandLine.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace profiler_test {

// Runs short artificial frames through the profiler and checks the counts it sends to the debugger
// link and the text file it writes. Frame opens two nested scopes per pass, so the sprite marker
// is reached once below the step pass and once below the alarm pass. The profiler has to be
// started before a frame counts, and Profiler_DumpAtExit writes the file that Report reads back.
// Profiler state is global, so TearDown stops it and removes the file.
class ProfilerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Profiler_Stop();
        std::filesystem::remove(path);
    }
    // One frame: the step pass and the alarm pass each draw a sprite.
    static void Frame()
    {
        Profiler_StartFrame();
        for (uint32_t pass : {PROFILE_HANDLE_STEP, PROFILE_HANDLE_ALARM}) {
            ProfileScope outer(PROFILE_PASS, pass);
            // Destroyed before the outer scope, as locals go in reverse order, so the sprite is
            // closed inside its pass.
            ProfileScope inner(PROFILE_PASS, PROFILE_SPRITE_DRAW);
        }
        Profiler_EndFrame();
    }
    std::string Report()
    {
        std::ifstream in(path);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    FakeClock clock{10};
    FakeClockScope scope{clock};
    std::string path = (std::filesystem::temp_directory_path() / "qv_profiler_test.txt").string();
};

TEST_F(ProfilerTest, OneMarkerAlongTwoPathsIsTwoNodesAndOneLine)
{
    Profiler_Start(path.c_str(), 0);
    EXPECT_FALSE(g_ProfilingActive) << "until a frame starts";
    Frame();
    Frame();
    Buffer_Standard data(64, buffer_grow, 1);
    Profiler_WriteFrameData(&data);
    data.Seek(buffer_seek_start, 0);
    int32_t words[5] = {};
    std::memcpy(words, data.m_data, sizeof words);
    EXPECT_EQ(words[0], 2) << "frames";
    EXPECT_EQ(words[4], 5) << "the root, the two passes and a sprite node under each";

    // Three frames have run by the end, yet the report counts one: the two already written as
    // frame data are not counted again.
    Frame();
    Profiler_DumpAtExit();
    const std::string report = Report();
    size_t lines = 0;
    // The tree holds two sprite nodes, but the report joins them by marker, so its name must occur
    // once.
    for (size_t at = report.find("[SpriteDraw]"); at != std::string::npos; at = report.find("[SpriteDraw]", at + 1))
        lines++;
    EXPECT_EQ(lines, 1u) << report;
    EXPECT_NE(report.find("[HandleStep]"), std::string::npos);
    EXPECT_NE(report.find("Frame Count:                   1"), std::string::npos) << report;
    // The platform is named as os_type names it.
    EXPECT_EQ(report.substr(0, report.find('\n')), g_DataFilePath + " (Win32)");
}

TEST_F(ProfilerTest, AnIntervalOfZeroWritesOnlyAtTheEnd)
{
    Profiler_Start(path.c_str(), 0);
    // Fifty frames without a file show that an interval of 0 turns periodic writing off.
    for (int i = 0; i < 50; i++) Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
    Profiler_DumpAtExit();
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(ProfilerTest, APausedOrUnstartedProfilerMeasuresNothing)
{
    Frame();
    EXPECT_FALSE(g_ProfilingActive);
    Profiler_Start(path.c_str(), 0);
    Profiler_SetPaused(true);
    Frame();
    EXPECT_FALSE(g_ProfilingActive);
    Buffer_Standard data(16, buffer_grow, 1);
    Profiler_WriteFrameData(&data);
    // Starts at -1 so that the 0 checked below must have come from the buffer.
    int32_t frames = -1;
    std::memcpy(&frames, data.m_data, 4);
    EXPECT_EQ(frames, 0) << "no frame was counted";
}

} // namespace profiler_test
