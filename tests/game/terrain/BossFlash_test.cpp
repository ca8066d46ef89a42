// The boss-death flash in the start-up room with its splash held off: its opening, hold
// and close by the step, the wall sheet it switches, its sound and its place on screen.
#include "game/player/PlayerFixture.h"
#include "game/terrain/TerrainFixture.h"

#include <cmath>

namespace {

using namespace game;

// Follows one `boxFlash` from its creation to its end, step by step, and checks where it sits in a
// moved view. The set-up turns off the splash, stops the alarm of `objInitRm`, sets a known wall
// sheet and empties the sound log, so that later changes of sheet or sound come from the flash.
class BossFlashTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        global.showSplash = 0;
        WITH(objInitRm) self.alarm[0] = -1;
        global.wallTile = kCatacombsSheet;
        g_soundPlayOLCalls.clear();
    }
    static void ViewAt(double left, double top)
    {
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), left, top});
    }
    static constexpr double kCatacombsSheet = 74;
};

TEST_F(BossFlashTest, OpensInStep27HoldsFor138AndClosesIn79)
{
    ViewAt(0, 300);
    const int32_t flash = int32_t(RealOf(instance_create(100, 500, boxFlash)));
    EXPECT_EQ(RealOf(of.x(flash)), 80);
    EXPECT_EQ(RealOf(of.y(flash)), 500);
    EXPECT_EQ(RealOf(of.myy(flash)), 200);
    int32_t wallBefore = -1, opened = -1, closing = -1, gone = -1;
    for (int32_t step = 1; step <= 300 && gone < 0; step++) {
        // Made just before the opening step, this wall is the last to take sheet 74; the one made
        // afterwards takes 51.
        if (step == 27) wallBefore = PutAt(objWall_n, 2, 2);
        Step();
        if (!instance_exists(flash)) {
            gone = step;
            break;
        }
        if (opened < 0 && RealOf(of.phase(flash)) == 1) opened = step;
        if (closing < 0 && RealOf(of.phase(flash)) == 2) closing = step;
        if (step == 3) {
            ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
            EXPECT_EQ(g_soundPlayOLCalls[0][0], 356);
            EXPECT_EQ(g_soundPlayOLCalls[0][1], 100);
        }
    }
    EXPECT_EQ(opened, 27);
    EXPECT_EQ(closing, 27 + 138);
    // The step that enters phase 2 already narrows once, so steps 165 to 243 make 79 narrowings.
    EXPECT_EQ(gone, 27 + 138 + 78) << "the 79th narrowing";
    EXPECT_EQ(RealOf(global.wallTile), 51);
    const int32_t wallAfter = PutAt(objWall_n, 4, 2);
    EXPECT_EQ(RealOf(of.sprite_index(wallBefore)), kCatacombsSheet) << "made before the flash opened";
    EXPECT_EQ(RealOf(of.sprite_index(wallAfter)), 51);
    EXPECT_EQ(g_soundPlayOLCalls.size(), 1u);
    ExpectNoError();
}

TEST_F(BossFlashTest, StaysInItsPlaceOnScreen)
{
    ViewAt(0, 300);
    const int32_t flash = int32_t(RealOf(instance_create(100, 500, boxFlash)));
    Step(5);
    ViewAt(40, 900);
    Step();
    // The flash keeps its offset of (80, 200) from the view's corner: 40 + 80 and 900 + 200.
    EXPECT_EQ(RealOf(of.x(flash)), 120);
    EXPECT_EQ(RealOf(of.y(flash)), 1100);
    const double ysize = RealOf(of.ysize(flash));
    // The height grows by 0.01, 0.015, 0.0225 and so on, each gain 1.5 times the last; six gains
    // add up to about 0.208.
    EXPECT_NEAR(ysize, 0.02 * (std::pow(1.5, 6) - 1), 1e-9) << "half height after six steps";
    ExpectNoError();
}

} // namespace
