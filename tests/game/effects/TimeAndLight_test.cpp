// The effects that work on the whole game's time, the time change and the death flash,
// on the harness's clock; the fire lights' flicker.
#include "EffectsFixture.h"
#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <set>

namespace {

using namespace game;

class TimeAndLightTest : public EffectsTest {
protected:
    void SetUp() override
    {
        EffectsTest::SetUp();
        // Waits read the clock in a loop: a millisecond a read keeps them short.
        harness->Clock().step = 1000;
    }
    static double RoomSpeed() { return RealOf(Value(room_speed)); }
    // Every sampled pixel of the game image is white.
    static bool White()
    {
        uint8_t* pixels = Surface_ReadPixels(Value(application_surface).Int(), 0, 0, 160, 284);
        bool white = pixels != nullptr;
        for (int32_t py = 0; white && py < 284; py += 7)
            for (int32_t px = 0; white && px < 160; px += 5)
                white = std::memcmp(pixels + (py * 160 + px) * 4, "\xFF\xFF\xFF", 3) == 0;
        Memory_Free(pixels);
        return white;
    }
};

TEST_F(TimeAndLightTest, TimeChangeStallsThenRampsTheRoomSpeedBackTo60)
{
    room_speed = 50;
    const int64_t before = harness->Clock().now;
    const Value change = instance_create(80, 100, fxTimeChange);
    EXPECT_GE(harness->Clock().now - before, 30000) << "the game stalls for 30 ms";
    EXPECT_EQ(RoomSpeed(), 30);
    for (int32_t step = 1; step < 14; step++) {
        Step();
        ASSERT_EQ(RoomSpeed(), std::min(60, 30 + 5 * (step / 2))) << step;
        ASSERT_TRUE(Exists(change)) << step;
    }
    Step();
    EXPECT_FALSE(Exists(change));
    EXPECT_EQ(RoomSpeed(), 60) << "a room that ran at 50 ends at 60";
}

TEST_F(TimeAndLightTest, TwoTimeChangesShareTheRoomSpeed)
{
    const Value first = instance_create(80, 100, fxTimeChange), second = instance_create(80, 100, fxTimeChange);
    for (int32_t step = 1; step < 8; step++) {
        Step();
        ASSERT_EQ(RoomSpeed(), std::min(60, 30 + 10 * (step / 2))) << step;
    }
    Step();
    EXPECT_FALSE(Exists(first) || Exists(second)) << "both end at 60";
    EXPECT_EQ(RoomSpeed(), 60);
}

// Its pixels are read back, so it runs on the GL ES device; the suite's other tests run
// on the null device.
class TimeAndLightPixelsTest : public TimeAndLightTest {};

// Made between two frames here, the flash whites out the next two; made in a step, as the
// player's death makes it, that step's frame is white too.
TEST_F(TimeAndLightPixelsTest, DeathFlashWhitesTheViewAndHoldsEveryFrameFor20Steps)
{
    const Value flash = instance_create(80, 100, objDeathFlashFx);
    EXPECT_EQ(RoomSpeed(), 20);
    for (int32_t step = 1; step < 20; step++) {
        const int64_t before = harness->Clock().now;
        Step();
        ASSERT_GE(harness->Clock().now - before, 46000) << "every frame held 46 ms, " << step;
        ASSERT_EQ(RoomSpeed(), 20) << step;
        EXPECT_EQ(White(), step < 3) << step;
        // The white follows the view wherever it has moved.
        if (step == 1) CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 40});
    }
    Step();
    EXPECT_FALSE(Exists(flash));
    EXPECT_EQ(RoomSpeed(), 60);
}

TEST_F(TimeAndLightTest, FireLightsFlickerAPixelAroundTheirHeightEvery30Steps)
{
    for (int32_t object : {fxFireLight, fxFireLightSmall}) {
        const Value light = instance_create(50, 100, object);
        EXPECT_EQ(RealOf(of.image_speed(light)), 1);
        std::set<double> heights;
        double height = 100;
        for (int32_t step = 1; step <= 600; step++) {
            Step();
            const double y = RealOf(of.y(light));
            if (step % 30 == 0) heights.insert(height = y);
            ASSERT_EQ(y, height) << "moves only every 30 steps, " << step;
            ASSERT_EQ(RealOf(of.x(light)), 50);
        }
        EXPECT_EQ(heights, (std::set<double>{99, 100, 101}));
        instance_destroy(light);
    }

    const Value follow = instance_create(50, 100, fxFireLightFollow);
    EXPECT_EQ(RealOf(of.image_speed(follow)), 1);
    Step(60);
    EXPECT_EQ(RealOf(of.x(follow)), 50);
    EXPECT_EQ(RealOf(of.y(follow)), 100);
}

} // namespace
