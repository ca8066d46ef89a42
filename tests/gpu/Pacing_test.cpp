// Frame pacing on the test clock: a device whose output waits for the vertical blank
// as long as the test says, the sleep before that wait, late frames, and the fall back
// to sleep-based timing.
#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Run/Run_Timing.h"
#include "Host/Gpu/Null/NullGpu.h"
#include "tests/support/CapturedConsole.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The null device with an output whose blank wait takes `wait` microseconds of the clock.
class BlankGpu final : public Host::NullGpu {
public:
    explicit BlankGpu(FakeClock& clock) : m_clock(clock) {}
    bool HasOutput() override { return true; }
    int32_t WaitForVBlank() override
    {
        waitsStarted.push_back(m_clock.now);
        m_clock.now += wait;
        return Host::GPU_OK;
    }
    int64_t wait = 1000;
    std::vector<int64_t> waitsStarted;

private:
    FakeClock& m_clock;
};

const char kSlowLine[] = "Vsync wait times out of bounds - reverting to sleep based timing\n";

class Pacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::Gpu_SetBackEnd(&gpu);
        Clock_Init();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 16, 16, DISPLAY_VSYNC));
        g_FrameClock.frameRate = 60;
        g_FrameClock.syncInterval = 1;
    }
    void TearDown() override
    {
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        g_FrameClock = FrameClock();
        Host::Gpu_SetBackEnd(nullptr);
    }

    FakeClock clock;
    FakeClockScope scope{clock};
    BlankGpu gpu{clock};
    CapturedConsole log{DebugConsole};
};

TEST_F(Pacing, AFrameSleepsUntilNinetenthsOfARefreshBeforeItsSlotThenWaitsForTheBlank)
{
    EXPECT_FALSE(GR_D3D_WaitForFrame()); // the first frame end
    clock.now += 1000;                   // a frame that took 1 ms
    const int64_t start = clock.now;
    EXPECT_FALSE(GR_D3D_WaitForFrame());
    ASSERT_EQ(gpu.waitsStarted.size(), 2u);
    // 16,666 - 0.9 x 16,666.7 - 1,000 microseconds, give or take the clock's reads.
    EXPECT_NEAR(double(gpu.waitsStarted[1] - start), 666.0, 10.0);
}

TEST_F(Pacing, ALateFrameDoesNotWait)
{
    GR_D3D_WaitForFrame();
    clock.now += 20000; // later than one frame period
    EXPECT_TRUE(GR_D3D_WaitForFrame());
    EXPECT_EQ(gpu.waitsStarted.size(), 1u);
}

TEST_F(Pacing, TenSlowBlankWaitsFallBackToSleepTimingOnce)
{
    g_FrameClock.frameRate = 30; // frames of two refreshes keep up despite slow waits
    gpu.wait = 19000;            // above 1.1 refresh periods
    for (int frame = 1; frame <= 9; frame++) GR_D3D_WaitForFrame();
    EXPECT_EQ(log.Count(kSlowLine), 0);
    EXPECT_FALSE(GR_D3D_PacingFellBack());
    GR_D3D_WaitForFrame();
    EXPECT_EQ(log.Count(kSlowLine), 1);
    EXPECT_TRUE(GR_D3D_PacingFellBack());

    // From now on the present does not wait for the blank.
    const size_t waits = gpu.waitsStarted.size();
    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(Graphics_EndFrame(true));
    EXPECT_EQ(gpu.waitsStarted.size(), waits);
    EXPECT_EQ(log.Count(kSlowLine), 1);
}

TEST_F(Pacing, WithoutSyncOrDrawingThereIsNoWait)
{
    g_FrameClock.syncInterval = 0;
    EXPECT_TRUE(GR_D3D_WaitForFrame());
    EXPECT_TRUE(gpu.waitsStarted.empty());
}

} // namespace
