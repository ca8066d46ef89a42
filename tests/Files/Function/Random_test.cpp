// The random generator: seeding rule, WELL512a golden stream, and how the bounded
// draws and the direct entries consume it.
#include "Files/Base/Clock.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Random.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace {
// The first draws after seed 0, worked out by hand from the WELL512a step.
constexpr uint32_t kSeed0Stream[] = {0xCDC05DCFu, 0xF6780AEFu, 0x41457DF1u, 0xA5BC7F31u, 0xE07406E7u, 0x89D19EA2u};

class RandomTest : public ::testing::Test {
protected:
    void SetUp() override { Random_SetSeed(0); }
    void TearDown() override { Random_SetSeed(0); }
};

TEST_F(RandomTest, SeedingRuleFillsTheStateWords)
{
    const uint32_t* state = Random_GetState();
    EXPECT_EQ(state[0], 38u); // (2531011 >> 16) AND 0x7FFFFFFF
    EXPECT_EQ(state[1], 162u);
    EXPECT_EQ(state[2], 567u);
    EXPECT_EQ(state[3], 1890u);
    EXPECT_EQ(Random_GetIndex(), 0u);

    // A negative 32-bit product carries its sign into bits 16 to 30.
    Random_SetSeed(0x80000000u);
    EXPECT_EQ(Random_GetState()[0], 0x7FFF8026u);
    EXPECT_EQ(Random_GetSeed(), 0x80000000u);
}

TEST_F(RandomTest, GoldenStreamForSeedZero)
{
    for (uint32_t expected : kSeed0Stream) EXPECT_EQ(Random_Next(), expected);

    Random_SetSeed(12345);
    EXPECT_EQ(Random_Next(), 0x6645F496u);
    EXPECT_EQ(Random_Next(), 0x2034EB28u);

    // Reseeding replays the stream.
    Random_SetSeed(0);
    EXPECT_EQ(Random_Next(), kSeed0Stream[0]);
}

TEST_F(RandomTest, RealAndBoundedDrawsUseTheStreamInOrder)
{
    EXPECT_DOUBLE_EQ(Random_Real(1), kSeed0Stream[0] * 2.3283064365386963e-10);
    EXPECT_DOUBLE_EQ(Random_Real(10), kSeed0Stream[1] * 2.3283064365386963e-10 * 10);
    EXPECT_EQ(Random_IntBelow(-7), kSeed0Stream[2] % 7);

    // Two draws: the low word first, then the high word without its top bit.
    Random_SetSeed(0);
    uint64_t v = (uint64_t(kSeed0Stream[1] & 0x7FFFFFFF) << 32) | kSeed0Stream[0];
    EXPECT_EQ(Random_Int64Below(-1000003), -int64_t(v % 1000003));
    EXPECT_EQ(Random_Next(), kSeed0Stream[2]);

    // A zero bound draws nothing.
    EXPECT_EQ(Random_IntBelow(0), 0u);
    EXPECT_EQ(Random_Int64Below(0), 0);
    EXPECT_EQ(Random_Next(), kSeed0Stream[3]);

    // Bounds that are powers of two take the same remainder of one draw.
    const struct {
        int32_t bound;
        uint32_t size;
    } powers[] = {{1, 1}, {2, 2}, {-2, 2}, {4, 4}, {1024, 1024}, {INT32_MIN, 0x80000000u}};
    for (const auto& p : powers) {
        SCOPED_TRACE(p.bound);
        Random_SetSeed(0);
        EXPECT_EQ(Random_IntBelow(p.bound), kSeed0Stream[0] % p.size);
        EXPECT_EQ(Random_Next(), kSeed0Stream[1]);
    }
}

TEST_F(RandomTest, DirectIrandomRangesAndDrawCounts)
{
    uint64_t v = (uint64_t(kSeed0Stream[1] & 0x7FFFFFFF) << 32) | kSeed0Stream[0];
    EXPECT_EQ(Direct_irandom(5), int64_t(v % 6));
    EXPECT_EQ(Random_Next(), kSeed0Stream[2]);

    Random_SetSeed(0);
    EXPECT_EQ(Direct_irandom(-3), -int64_t(v % 4));
    Random_SetSeed(0);
    EXPECT_EQ(Direct_irandom_range(5, 2), 2 + int64_t(v % 4));

    Random_SetSeed(77);
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(Direct_irandom(0), 0);
        int64_t r = Direct_irandom(-3);
        EXPECT_TRUE(r >= -3 && r <= 0) << r;
        r = Direct_irandom_range(5, 2);
        EXPECT_TRUE(r >= 2 && r <= 5) << r;
        double x = Direct_random_range(4, -2);
        EXPECT_TRUE(x >= -2 && x < 4) << x;
    }
    // Far-apart bounds stay well defined.
    Direct_irandom_range(INT64_MIN, INT64_MAX);
    Direct_irandom(INT64_MAX);
}

TEST_F(RandomTest, DirectChooseCopiesOneArgumentByOneDraw)
{
    ScriptValue a{}, b{}, c{};
    a.real = 1;
    a.kind = VALUE_REAL;
    ScriptValue_InitString(&b, "two");
    c.real = 3;
    c.kind = VALUE_REAL;
    ScriptValue* arguments[] = {&a, &b, &c};

    ScriptValue result;
    Direct_choose(&result, 3, arguments);
    ASSERT_EQ(kSeed0Stream[0] % 3, 1u);
    ASSERT_EQ(result.kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(result.str, b.str);
    EXPECT_EQ(b.str->refCount, 2);
    EXPECT_EQ(Random_Next(), kSeed0Stream[1]);
    ScriptValue_Release(&result);

    Direct_choose(&result, 0, arguments);
    EXPECT_EQ(result.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(result.real, 0.0);
    EXPECT_EQ(Random_Next(), kSeed0Stream[2]);
    ScriptValue_Release(&b);
}

TEST_F(RandomTest, RandomizeSeedsFromTheClock)
{
    {
        FakeClock clock(1);
        FakeClockScope scope(clock);
        Clock_Init();
        clock.now = 0x0000012345678000 - 1; // the next read gives this value
        uint64_t t = 0x0000012345678000;
        uint32_t lo = uint32_t(t), hi = uint32_t(t >> 32);
        uint32_t expected = (lo + hi) ^ ((lo << 16) | (lo >> 16));
        EXPECT_EQ(Random_Randomize(), expected);
        EXPECT_EQ(Random_GetSeed(), expected);
    }
    Clock_Init();
}

TEST_F(RandomTest, OldVersionMaskOnlyDiffersInBitsTheStepShiftsOut)
{
    // The two tempering masks differ in bit 2, which (a << 5) never has: the streams agree.
    Random_UseOldVersion(true);
    for (uint32_t expected : kSeed0Stream) EXPECT_EQ(Random_Next(), expected);
    Random_UseOldVersion(false);
}
} // namespace
