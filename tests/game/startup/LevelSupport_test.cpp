// The level support objects and the placed helpers on the stand-in: the hard-mode spike
// pulse, the dither band that follows the camera, the slow backdrop, the touch-button
// holder, the floating text's default and the debug overlay.
#include "game/GameFixture.h"

#include <vector>

namespace level_support_test {

using namespace game;

constexpr double kBox16 = 15; // a 16 x 16 sprite with its origin in the middle

class LevelSupportTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A well-sized room: time-stop strip from 160 to 320. Its player goes, with the camera
        // the player tests' stand-in spawns for it: the player sets the time stop by where it
        // stands, and the tests place their own camera.
        GoToRoom(room11);
        ASSERT_EQ(RealOf(room_width), 480);
        WITH(objPlayer_n) instance_destroy();
        WITH(parentCamera) instance_destroy();
    }

    // The steps, counted from the creation, in which the spike flag was up.
    std::vector<int> SpikeSteps(double x, int steps)
    {
        global.hardSpikeActivate = 0;
        instance_create(x, 0, hardSpikeController);
        std::vector<int> up;
        for (int step = 1; step <= steps; step++) {
            EXPECT_TRUE(harness->Step(1));
            if (global.hardSpikeActivate) up.push_back(step);
        }
        return up;
    }
};

TEST_F(LevelSupportTest, TheSpikesPulseEvery151StepsAlsoInATimeStop)
{
    global.pTimeStop = 0;
    EXPECT_EQ(SpikeSteps(0, 310), (std::vector<int>{150, 301}));
    WITH(hardSpikeController) instance_destroy();
    global.pTimeStop = 1;
    EXPECT_EQ(SpikeSteps(0, 310), (std::vector<int>{150, 301})) << "x 0 lies outside the frozen strip";
}

TEST_F(LevelSupportTest, ASpikeTimerInsideTheFrozenStripHolds)
{
    global.pTimeStop = 1;
    EXPECT_TRUE(SpikeSteps(240, 200).empty());
}

TEST_F(LevelSupportTest, TheDitherBandFollowsTheCameraSixteenPixelsAtATime)
{
    const struct {
        double lowSpec, y, gap, after;
    } cases[] = {{-1, 1000, 271, 1000}, {-1, 1000, 272, 1016}, {1, 1000, 207, 1000}, {1, 1000, 208, 1016},
                 {-1, 1000, 2000, 1016}, {-1, 1000, -50, 1000}, {-1, 1000.4, 10, 1000}, {-1, 1000.6, 300, 1017}};
    // A camera of the family that stands still, where the test puts it.
    const Value camera = instance_create(300, 0, parentCamera);
    for (const auto& c : cases) {
        global.lowSpec = c.lowSpec;
        of.y(camera) = c.y + c.gap;
        const Value band = instance_create(100, c.y, objDitherAbove);
        of.sprite_index(band) = kBox16;
        EXPECT_EQ(TextOf(of.material(band)), "foliage");
        ASSERT_TRUE(harness->Step(1));
        EXPECT_EQ(RealOf(of.x(band)), 300) << "level with the camera";
        EXPECT_EQ(RealOf(of.y(band)), c.after) << c.lowSpec << " " << c.y << " " << c.gap;
        instance_destroy(band);
    }
}

TEST_F(LevelSupportTest, TheDitherBandRemovesWhatItTouchesAndEndsWithTheEnding)
{
    instance_create(240, 1000, camMain);
    const Value band = instance_create(240, 1000, objDitherAbove);
    const Value touched = instance_create(240, 1004, objBox_n);
    const Value apart = instance_create(240, 1100, objBox_n);
    for (const Value& id : {band, touched, apart}) of.sprite_index(id) = kBox16;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Instances("objBox_n"), std::vector<int32_t>{apart.Int()});

    global.ending = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_TRUE(harness->Instances("objDitherAbove").empty());
}

TEST_F(LevelSupportTest, TheBackdropMovesAtAFifthOfTheView)
{
    const Value backdrop = instance_create(50, 0, objBackground);
    CallNamed("camera_set_view_pos", {view_camera[0], 0, 1000});
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(of.y(backdrop)), 200);
    EXPECT_EQ(RealOf(of.x(backdrop)), 50);
}

TEST_F(LevelSupportTest, TheTouchButtonHolderClearsThePause)
{
    global.isPaused = 1;
    global.pauseInput = 1;
    global.playerSprite = 5;
    const Value holder = instance_create(0, 0, objTouchButtons);
    EXPECT_EQ(RealOf(global.isPaused), 0);
    EXPECT_EQ(RealOf(global.pauseInput), 0);
    EXPECT_EQ(RealOf(global.playerSprite), 0);
    const struct {
        kit::Ref variable;
        double value;
    } cases[] = {
        {of.uppressed(holder), 0},    {of.leftPressed(holder), 0}, {of.rightPressed(holder), 0},
        {of.upHeldPressed(holder), 0}, {of.upPressed(holder), 0},   {of.upReleased(holder), 0},
        {of.leftEnd(holder), 56},     {of.rightEnd(holder), 56},   {of.hbs(holder), 56},
        {of.ubs(holder), 40},         {of.vsize(holder), 160},     {of.upFinger(holder), -1},
        {of.rightFinger(holder), -1}, {of.playerImage(holder), 0}, {of.playerXscale(holder), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RealOf(c.variable), c.value);
}

TEST_F(LevelSupportTest, TheFloatingTextShowsTheTitleAndTheOverlayDrawsAtMinus80)
{
    const Value text = instance_create(80, 100, floatingText);
    EXPECT_EQ(TextOf(of.text(text)), "QUORVANE#########");
    const Value overlay = instance_create(300, 300, debugPrint);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(of.xplacement(overlay)), -80);
}

} // namespace
