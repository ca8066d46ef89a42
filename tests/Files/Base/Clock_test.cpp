// The clock and the sleep, on a fake clock: the cap, the coarse and fine waits, the
// margin and its writers, pumping only on the main thread; environment reads.
#include "Files/Base/Clock.h"

#include "Files/Base/Thread.h"
#include "support/FakeClock.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace clock_test {
// Pump calls since SetUp or since a test last cleared it. The one test with a second thread waits
// for that thread to exit before reading it.
int g_pumps = 0;
// Points at the running fixture's clock; TearDown unhooks RewindPump, its reader, before that
// clock is destroyed.
FakeClock* g_rewindOnPump = nullptr;

void CountPump() { g_pumps++; }
void RewindPump()
{
    g_pumps++;
    g_rewindOnPump->now -= 1000000;
}

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Pumping depends on the caller being the marked thread; without this the expected pump
        // counts would not be reached.
        Thread_MarkMainThread();
        Clock_Init();
        Clock_SetSleepMargin(10);
        Clock_SetPumpHook(CountPump);
        g_pumps = 0;
    }
    void TearDown() override
    {
        Clock_SetPumpHook(nullptr);
        Clock_SetSleepMargin(10);
    }
    // Declared before scope, which refers to it and so has to be destroyed first.
    FakeClock clock;
    FakeClockScope scope{clock};
};

TEST_F(ClockTest, CountsFromInit)
{
    // With a step of 0, reading the clock does not move it, so the difference is exact.
    clock.step = 0;
    clock.now = 5000000;
    Clock_Init();
    clock.now += 1234;
    EXPECT_EQ(Clock_GetMicroseconds(), 1234);
}

TEST_F(ClockTest, ZeroOrNegativeReturnsAtOnceWithoutPumping)
{
    for (int64_t request : {int64_t(0), int64_t(-1), int64_t(-5000000)}) {
        int64_t readsBefore = clock.reads;
        Clock_SleepMicroseconds(request);
        EXPECT_EQ(clock.reads, readsBefore);
    }
    EXPECT_EQ(g_pumps, 0);
    EXPECT_TRUE(clock.sleeps.empty());
}

// With a 1 us step, the fine wait pumps once per microsecond it still has to cover.
TEST_F(ClockTest, CoarseWaitLeavesTheMarginToTheFineWait)
{
    struct Case {
        int64_t request;
        int32_t margin;
        // Expected coarse sleeps in milliseconds: request / 1000 minus the margin, none if that is
        // not positive. 16667 with margin 10 gives 16 - 10 = 6, leaving 10667 us to the fine wait.
        std::vector<uint32_t> coarse;
        int pumps;
    };
    const Case cases[] = {
        {16667, 10, {6}, 16667 - 6000},
        {9000, 10, {}, 9000},
        {10000, 10, {}, 10000},
        {10999, 10, {}, 10999},
        {11000, 10, {1}, 10000},
        {10000000, 10, {2990}, 10000}, // capped at 3 s
        {16667, 0, {16}, 667},
        {16667, -50, {16}, 667}, // a negative margin leaves no margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        SCOPED_TRACE(c.margin);
        clock.sleeps.clear();
        g_pumps = 0;
        Clock_SetSleepMargin(c.margin);
        int64_t start = Clock_GetMicroseconds();
        Clock_SleepMicroseconds(c.request);
        int64_t slept = Clock_GetMicroseconds() - start;
        EXPECT_EQ(clock.sleeps, c.coarse);
        EXPECT_EQ(g_pumps, c.pumps);
        int64_t expected = c.request < 3000000 ? c.request : 3000000;
        EXPECT_GE(slept, expected);
        // The slack allows for the clock reads around the call, which themselves move the fake
        // clock.
        EXPECT_LE(slept, expected + 2);
    }
}

// 5 ms is below the margin of 10, so there is no coarse sleep. The first pump sets the clock back
// a second, to before the start, and the wait ends instead of running through that second again.
TEST_F(ClockTest, ClockReadingBeforeStartEndsTheFineWait)
{
    g_rewindOnPump = &clock;
    Clock_SetPumpHook(RewindPump);
    Clock_SleepMicroseconds(5000);
    EXPECT_EQ(g_pumps, 1);
}

TEST_F(ClockTest, OtherThreadsSpinWithoutPumping)
{
    CThread thread;
    ASSERT_TRUE(thread.Start([](CThread*) -> int32_t {
        Clock_SleepMicroseconds(16667);
        return 0;
    }, nullptr, "Test Thread", 1));
    thread.WaitForExit();
    EXPECT_EQ(g_pumps, 0);
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{6});
}

TEST_F(ClockTest, WrapSleepsTheSame)
{
    Clock_SleepMicrosecondsWrap(16667);
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{6});
    EXPECT_EQ(g_pumps, 16667 - 6000);
}

TEST(SleepMarginTest, WritersStoreTheirValue)
{
    EXPECT_EQ(Clock_GetSleepMargin(), 10);
    // Unlike Clock_SetSleepMargin, this writer raises a negative value to 0 before storing it.
    Clock_SetSleepMarginFromOptionsIni(-5);
    EXPECT_EQ(Clock_GetSleepMargin(), 0);
    Clock_SetSleepMarginFromOptionsIni(0);
    EXPECT_EQ(Clock_GetSleepMargin(), 0);
    Clock_SetSleepMarginFromOptionsIni(7);
    EXPECT_EQ(Clock_GetSleepMargin(), 7);
    Clock_SetSleepMargin(-3); // the builtin stores what it is given
    EXPECT_EQ(Clock_GetSleepMargin(), -3);
    Clock_SetSleepMargin(10);
}

TEST(EnvTest, UnsetIsNothingAndNonAsciiComesBackAsUtf8)
{
    unsetenv("QV_TEST_UNSET_VARIABLE");
    EXPECT_FALSE(Env_GetVariable("QV_TEST_UNSET_VARIABLE").has_value());
    EXPECT_FALSE(Env_GetVariable(nullptr).has_value());

    const char* text = "w\xC3\xA4lle \xE3\x81\x82 \xF0\x9F\x98\x80";
    setenv("QV_TEST_TEXT_VARIABLE", text, 1);
    EXPECT_EQ(Env_GetVariable("QV_TEST_TEXT_VARIABLE"), std::string(text));
    setenv("QV_TEST_TEXT_VARIABLE", "", 1);
    // Set but empty is a value: an empty optional would not compare equal to an empty string.
    EXPECT_EQ(Env_GetVariable("QV_TEST_TEXT_VARIABLE"), std::string());
    unsetenv("QV_TEST_TEXT_VARIABLE");
}

}  // namespace clock_test
