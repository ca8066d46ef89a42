// The game clock: whole frames at a target rate, real time when free-running.
#include "Files/Room/FrameTimer.h"

#include "Files/Base/Clock.h"
#include "tests/support/FakeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameTimer, TargetRateAdvancesByWholeFrames)
{
    FakeClock clock(1000);
    FakeClockScope scope(clock);
    Clock_Init();
    CFrameTimer t;
    t.SetFPS(60);
    const int64_t start = t.m_lastStamp;
    for (int i = 0; i < 3; ++i)
        t.Update();
    EXPECT_EQ(t.m_lastFrame, 16666);
    EXPECT_EQ(t.m_total, 3 * 16666);
    EXPECT_EQ(t.m_lastStamp, start + 3 * 16666);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 60);

    t.m_paused = true;
    t.Update();
    EXPECT_EQ(t.m_total, 3 * 16666);

    t.SetFPS(1e-300);
    t.Update();
    EXPECT_GT(t.m_lastFrame, 0);
}

TEST(FrameTimer, FreeRunningMeasuresTheLastFrame)
{
    FakeClock clock(20000);
    FakeClockScope scope(clock);
    Clock_Init();
    CFrameTimer t;
    t.SetFPS(0);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 30);
    EXPECT_EQ(t.m_lastStamp, 0);
    t.Update();
    t.Update();
    EXPECT_EQ(t.m_lastFrame, 20000);
    EXPECT_DOUBLE_EQ(t.GetFPS(), 50);
}

} // namespace
