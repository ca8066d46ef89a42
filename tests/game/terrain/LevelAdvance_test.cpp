// The level advance and the transitions: scrNextLevel's counters and room, the closing
// dither's slide and sound, the opening dither's black frames and slide, and the fall from
// the surface, in the start-up room with its splash held off.
#include "game/player/PlayerFixture.h"
#include "game/terrain/TerrainFixture.h"

#include <algorithm>

namespace {

using namespace game;

// Runs the level advance, both dithers and the surface fall a step at a time, comparing positions,
// flags, rooms and recorded sound calls with worked-out values after each step. SetUp leaves a
// quiet start-up room with empty sound records. The view or focus point is placed before the
// object under test is created, because the object takes its start position from it on creation.
// The last class runs on the player fixture instead, since it needs the player's camera.
class LevelAdvanceTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        global.showSplash = 0;
        // An alarm at -1 does not run, so objInitRm's Alarm 0 cannot fire while the tests step;
        // the fall test counts on the room staying 0 for 86 steps.
        WITH(objInitRm) self.alarm[0] = -1;
        // The tests count calls exactly and read them from index 0, so anything recorded during
        // set-up has to go first.
        g_soundPlayCalls.clear();
        g_soundPlayOLCalls.clear();
    }
    static void ViewAt(double left, double top)
    {
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), left, top});
    }
};

TEST_F(LevelAdvanceTest, NextLevelStepsTheCountersWithinTheFiveAreas)
{
    // Argument 0 moves one level on, and level 3 rolls over into level 1 of the next area: 2-3
    // gives 3-1. Any other argument names the area to enter at level 1, backwards too (3-2 with 1
    // gives 1-1), and is capped at 5, so 7 gives 5-1.
    const struct {
        double area, level, argument, nextArea, nextLevel;
    } cases[] = {
        {0, 0, 1, 1, 1}, {1, 2, 0, 1, 3}, {1, 3, 0, 2, 1}, {2, 3, 0, 3, 1}, {1, 2, 3, 3, 1}, {4, 1, 5, 5, 1},
        {3, 2, 1, 1, 1},
        // The Abyss's last level has no area after it: the run stays there.
        {5, 3, 0, 5, 3}, {5, 2, 0, 5, 3}, {2, 1, 7, 5, 1},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.level = c.level;
        scrNextLevel(c.argument);
        EXPECT_EQ(RealOf(global.area), c.nextArea) << c.area << "-" << c.level << " with " << c.argument;
        EXPECT_EQ(RealOf(global.level), c.nextLevel) << c.area << "-" << c.level << " with " << c.argument;
        // The tile is looked up with the new area, so it must be set after the area has changed.
        EXPECT_EQ(RealOf(global.wallTile), RealOf(global.levelTile[c.nextArea]))
            << c.area << "-" << c.level << " with " << c.argument;
    }
    ExpectNoError();
    // The room changes after the step, whatever the area.
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmMain);
}

TEST_F(LevelAdvanceTest, TheClosingDitherSlidesToTheViewsBottomAndSoundsOnce)
{
    ViewAt(0, 3000);
    // The size must be set before the dither is made: its x of 80 is half the width of 160, and
    // its y of 2900 is 100 above the view's top.
    CallNamed("camera_set_view_size", {CallNamed("view_get_camera", {0}), 160, 270});
    const int32_t dither = int32_t(RealOf(instance_create(0, 0, objTransDither)));
    EXPECT_EQ(RealOf(of.x(dither)), 80);
    EXPECT_EQ(RealOf(of.y(dither)), 2900);
    for (int step = 1; step <= 60; step++) {
        Step();
        // At 8 pixels a step it covers the 376 pixels in exactly 47 steps, then rests at 3276, 6
        // below the view's bottom edge of 3270.
        const double expected = std::min(2900.0 + 8 * step, 3276.0);
        ASSERT_EQ(RealOf(of.y(dither)), expected) << "step " << step;
        // The sound comes in step 15, when the dither is at 3020, and the count must stay at one
        // for the rest of the slide.
        const size_t sounds = step < 15 ? 0 : 1;
        ASSERT_EQ(g_soundPlayOLCalls.size(), sounds) << "step " << step;
    }
    const std::vector<double>& sound = g_soundPlayOLCalls[0];
    // Just the first four arguments are compared; later ones may vary.
    EXPECT_EQ(std::vector<double>(sound.begin(), sound.begin() + 4), (std::vector<double>{187, 80, 0, 1}));
    EXPECT_TRUE(instance_exists(dither)) << "its creator's room change ends it";
    ExpectNoError();
}

TEST_F(LevelAdvanceTest, TheFallFromTheSurfaceChangesTheRoomAtStep87)
{
    const int32_t locker = PutAt(TestObjects::Get().locker, 5, 12);
    // Set before the sequence is made, which takes its y from the focus point and not from the 0
    // it is created at.
    of.pointery(locker) = 200;
    const int32_t sequence = int32_t(RealOf(instance_create(0, 0, EnterSequence)));
    ASSERT_EQ(g_soundPlayCalls.size(), 1u);
    EXPECT_EQ(g_soundPlayCalls[0][0], 360);
    EXPECT_EQ(RealOf(of.y(sequence)), 200);
    for (int step = 1; step <= 86; step++) {
        Step();
        ASSERT_EQ(harness->Room(), 0) << "step " << step;
        // The speed starts at 0 and grows by 0.25 a step, so after n steps the fall is 0.25 * n(n
        // - 1) / 2. Step 81 gives 810 pixels and lands exactly on the 1010 limit; the black
        // follows in step 82.
        const double fallen = std::min(200 + 0.25 * step * (step - 1) / 2, 1010.0);
        ASSERT_EQ(RealOf(of.y(sequence)), fallen) << "step " << step;
        ASSERT_EQ(RealOf(of.pointery(locker)), fallen) << "the focus point follows, step " << step;
        ASSERT_EQ(RealOf(of.blackSet(sequence)), step >= 82 ? 1 : 0) << "step " << step;
    }
    // This is step 87, five after the screen went black.
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmPlayMenu);
}

// Without a focus point or a camera the fall still runs, from where it was made.
TEST_F(LevelAdvanceTest, TheFallNeedsNoFocusPoint)
{
    const int32_t sequence = int32_t(RealOf(instance_create(0, 600, EnterSequence)));
    Step(20);
    // Twenty steps add up to 0.25 * 190 = 47.5 pixels, so it stands at 647.5.
    EXPECT_EQ(RealOf(of.y(sequence)), 600 + 0.25 * 20 * 19 / 2);
    ExpectNoError();
}

TEST_F(LevelAdvanceTest, TheOpeningDitherBlacksTwoFramesThenSlidesAndEnds)
{
    ViewAt(0, 400);
    const int32_t dither = int32_t(RealOf(instance_create(50, 50, objEnterDither)));
    EXPECT_EQ(RealOf(of.y(dither)), 400);
    // Lower depths are drawn later, so the dither covers what lies at higher ones.
    EXPECT_EQ(RealOf(of.depth(dither)), -10000);
    EXPECT_EQ(RealOf(of.forceBlackness(dither)), 2);
    EXPECT_EQ(RealOf(of.x(dither)), 50) << "no camera: it keeps its x";
    // Lost with the device: made anew in the first Draw, then drawn onto.
    global.surfaceFx = -1;
    Step();
    EXPECT_TRUE(surface_exists(global.surfaceFx));
    // It slides 16 pixels a step from the view's top: 416 after one step, 448 after three.
    EXPECT_EQ(RealOf(of.y(dither)), 416);
    EXPECT_EQ(RealOf(of.forceBlackness(dither)), 1);
    Step(2);
    EXPECT_EQ(RealOf(of.y(dither)), 448);
    EXPECT_EQ(RealOf(of.forceBlackness(dither)), 0);
    // With the three steps above this makes 119, the last step at whose end the dither still
    // exists.
    Step(116);
    EXPECT_TRUE(instance_exists(dither));
    Step();
    EXPECT_FALSE(instance_exists(dither)) << "gone 120 steps after it was made";
    ExpectNoError();
}

class EnterDitherPlayerTest : public PlayerFixture {};

TEST_F(EnterDitherPlayerTest, TheOpeningDitherFollowsTheCamera)
{
    EnterRoom(room11);
    const std::vector<int32_t> dithers = harness->Instances("objEnterDither");
    ASSERT_TRUE(dithers.empty()) << "only the well room opens with the dither";
    // room11 does not make one itself, so the dither is created by hand, at x 0, to show that it
    // moves to the camera at once.
    const int32_t dither = int32_t(RealOf(instance_create(0, 0, objEnterDither)));
    EXPECT_EQ(RealOf(of.x(dither)), RealOf(of.x(self.myCam))) << "at the camera";
    Step();
    EXPECT_EQ(RealOf(of.forceBlackness(dither)), 1);
    EXPECT_EQ(RealOf(of.x(dither)), RealOf(of.x(self.myCam)));
    ExpectNoError();
}

} // namespace
