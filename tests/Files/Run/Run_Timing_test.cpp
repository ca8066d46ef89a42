// Frame timing: the wait for a frame's slot, refresh matching and the FPS count, on an
// injected clock.
#include "Files/Run/Run_Timing.h"

#include "Files/Base/Clock.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {
DisplayTiming Display(float hz, bool vsync = true, bool presentWaits = true)
{
    DisplayTiming d;
    d.refreshRate = hz;
    d.vsync = vsync;
    d.presentWaits = presentWaits;
    return d;
}
} // namespace

TEST(RunTiming, RefreshMatching)
{
    const struct {
        int32_t target;
        float hz;
        bool vsync;
        bool refreshMatch;
        int64_t elapsed;
        int64_t wait;
        int32_t interval;
    } cases[] = {
        {60, 60, true, true, 0, 0, 1},          // r = 1: the present paces the frame
        {60, 60, false, true, 0, 0, 1},         // also with vsync off
        {60, 144, true, true, 0, 16666, 1},     // r = 2.4: no match, the frame sleeps
        {30, 60, true, true, 0, 0, 2},          // n = 2
        {60, 59.95f, true, true, 0, 0, 1},      // near enough
        {60, 300, true, true, 0, 16666, 1},     // n = 5 is too many refreshes
        {30, 60, true, false, 0, 33333, 1},     // frame timer at 0: no matching
        {60, 144, false, true, 6666, 10000, 0}, // the slot less the time already gone
        {60, 144, false, true, 50000, 0, 0},    // a late frame waits 0
        {0, 144, false, true, 0, 1000000, 0},   // a speed below 1 counts as 1, capped at a second
    };
    for (const auto& c : cases) {
        FrameRate rate;
        rate.target = c.target;
        rate.refreshMatch = c.refreshMatch;
        FrameWait w = Run_ComputeFrameWait(rate, c.elapsed, Display(c.hz, c.vsync));
        EXPECT_EQ(w.wait, c.wait) << c.target << " at " << c.hz;
        EXPECT_EQ(w.presentInterval, c.interval) << c.target << " at " << c.hz;
    }
}

TEST(RunTiming, APresentThatDoesNotWaitLeavesThePacingToTheClock)
{
    // No device, or a window without the blank wait: even an exact multiple sleeps.
    for (int32_t target : {60, 30}) {
        FrameRate rate;
        rate.target = target;
        FrameWait w = Run_ComputeFrameWait(rate, 0, Display(60, true, false));
        EXPECT_EQ(w.wait, 1000000 / target) << target;
    }
}

TEST(RunTiming, FreeRunningTimerAndOverridesDoNotWait)
{
    FrameRate rate;
    rate.noWait = true;
    rate.refreshMatch = false;
    EXPECT_EQ(Run_ComputeFrameWait(rate, 0, Display(144)).wait, 0);

    DisplayTiming overridden = Display(60);
    overridden.overridden = true;
    FrameRate sixty;
    FrameWait w = Run_ComputeFrameWait(sixty, 0, overridden);
    EXPECT_EQ(w.wait, 16666);
    EXPECT_EQ(w.presentInterval, 0);
}

class RunTimingClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_DisplayTiming;
        g_DisplayTiming = Display(144, false);
        Clock_SetSleepMargin(10);
        Clock_Init();
        Run_InitTiming();
    }
    void TearDown() override { g_DisplayTiming = saved; }
    FakeClock clock{10};
    FakeClockScope scope{clock};
    DisplayTiming saved;
};

TEST_F(RunTimingClock, FramesLandOnTheirSlotsAndAreCounted)
{
    // 60 frames a second for three seconds of the fake clock.
    for (int i = 0; i < 180; i++) {
        Run_WaitForFrame(nullptr);
        Run_CountFrame();
    }
    EXPECT_NEAR(double(clock.now), 3.0e6, 1.0e4);
    EXPECT_GE(g_FrameClock.fps, 59);
    EXPECT_LE(g_FrameClock.fps, 61);
    // The coarse sleeps leave the sleep margin to the fine wait.
    ASSERT_FALSE(clock.sleeps.empty());
    EXPECT_EQ(clock.sleeps.back(), uint32_t(16 - Clock_GetSleepMargin()));
}

TEST_F(RunTimingClock, AClockThatRunsBackwardsGivesNoHugeWait)
{
    Run_CountFrame();
    g_FrameClock.lastFrameStart += 5000000; // the clock now reads five seconds before it
    int64_t before = clock.now;
    Run_WaitForFrame(nullptr);
    EXPECT_LE(clock.now - before, 20000);
}
