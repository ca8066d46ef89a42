// The surface scene and its title, in the start-up room with its splash held off (no
// player there, so nobody naps) and in a surface room with its napping player: random
// frames, the night sky, the grass, the well's rim, and the title's two ways to release
// the surface teleport.
#include "game/ScriptWatch.h"
#include "game/player/PlayerFixture.h"
#include "game/terrain/TerrainFixture.h"

#include <algorithm>
#include <cmath>

// Builds pieces of the surface scene in two rooms and checks what creation and the following steps
// leave behind. Most tests use the start-up room, where the view is moved by hand; the last uses a
// surface room whose player naps. The title is the central piece: it watches the visit count, the
// view's position and the nap, then plays its reveal or skips it, and sets titleOk on the
// teleport. Sound and effect logs are shared globals, so they are emptied before each test and
// their sizes serve as counts.
extern std::vector<std::vector<double>> g_emitMovingFxCalls; // the enemies' log watches it

namespace {

using namespace game;

class SurfaceSceneTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        global.showSplash = 0;
        // An alarm of -1 is off, so the start-up object cannot carry on with its own timing during
        // a test.
        WITH(objInitRm) self.alarm[0] = -1;
        // Cleared after the base set-up, as the title tests expect empty logs or exact counts and
        // must not see calls from before.
        g_soundPlayCalls.clear();
        g_emitMovingFxCalls.clear();
    }
    // Moves the camera of view 0, which decides where the title finds the view's middle.
    static void ViewAt(double left, double top)
    {
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), left, top});
    }
    static int32_t Put(int32_t object, double px, double py) { return int32_t(RealOf(instance_create(px, py, object))); }
};

TEST_F(SurfaceSceneTest, PropsTakeARandomStillFrameAndTheirSurfaceWords)
{
    int32_t treeFrameOne = 0;
    // The frame is random, so the share is measured: 600 trees should give about 100 with frame 1,
    // and 70 to 130 are accepted.
    for (int k = 0; k < 600; k++) {
        const int32_t tree = Put(objTree, 40, 40);
        treeFrameOne += RealOf(of.image_index(tree)) == 1;
        EXPECT_EQ(RealOf(of.image_speed(tree)), 0);
    }
    EXPECT_NEAR(treeFrameOne, 100, 30) << "one in six";
    for (int32_t object : {groundTrees, ruinPole, meteorWide}) {
        bool frames[3] = {};
        for (int k = 0; k < 60; k++) {
            const int32_t prop = Put(object, 40, 100);
            const double frame = RealOf(of.image_index(prop));
            // These are asserts because the frame is used as an array index just below.
            ASSERT_EQ(frame, std::floor(frame));
            ASSERT_GE(frame, 0);
            ASSERT_LT(frame, RealOf(of.image_number(prop))) << object;
            frames[int(frame)] = true;
            EXPECT_EQ(RealOf(of.image_speed(prop)), 0);
            if (object != ruinPole) continue;
            const double py = RealOf(of.y(prop));
            // The pole is moved down by a random whole number of pixels, from 0 to 56, from the
            // height it was put at.
            EXPECT_TRUE(py >= 100 && py <= 156 && py == std::floor(py)) << py;
            EXPECT_EQ(TextOf(of.material(prop)), "thin");
        }
        // Sixty tries are enough for all three frames to appear.
        EXPECT_TRUE(frames[0] && frames[1] && frames[2]) << object;
    }
    EXPECT_EQ(TextOf(of.material(Put(groundBench, 0, 0))), "metal");
    EXPECT_EQ(TextOf(of.material(Put(jizoShrine, 0, 0))), "foliage");
    ExpectNoError();
}

TEST_F(SurfaceSceneTest, TheNightSkyFollowsTheViewAndTheCamera)
{
    const int32_t camera = Put(TestObjects::Get().camera, 80, 551);
    const int32_t sky = Put(objBgNightsky, 300, 40);
    // The x given at creation is replaced at once, before any step.
    EXPECT_EQ(RealOf(of.x(sky)), 120);
    // The sky's height follows the camera one to one, 51 pixels above it: 551 gives 500 and 550
    // gives 499. A view asked for at 600 gives 620, so the sky moves 500 from its place at 120.
    const struct {
        double viewX, cameraY, skyX, skyY;
    } cases[] = {{0, 551, 120, 500}, {600, 551, 620, 500}, {0, 550, 120, 499}};
    for (const auto& c : cases) {
        ViewAt(c.viewX, 0);
        of.y(camera) = c.cameraY;
        Step();
        EXPECT_EQ(RealOf(of.x(sky)), c.skyX) << c.viewX;
        EXPECT_EQ(RealOf(of.y(sky)), c.skyY) << c.cameraY;
    }
}

TEST_F(SurfaceSceneTest, GrassIsCutOnceAndOneTuftInTenIsLeftOut)
{
    int32_t standing = 0, grass = -1;
    for (int k = 0; k < 300; k++) {
        const int32_t tuft = Put(objGrass, 40, 40);
        // A tuft that is left out destroys itself during creation, so it has to be skipped before
        // its fields are read.
        if (!instance_exists(tuft)) continue;
        standing++;
        grass = tuft;
        const double sprite = RealOf(of.sprite_index(tuft)), speed = RealOf(of.image_speed(tuft));
        EXPECT_TRUE(sprite >= 634 && sprite <= 637) << sprite;
        EXPECT_TRUE(speed >= 0.15 && speed < 0.25) << speed;
        EXPECT_EQ(RealOf(of.active(tuft)), 1);
        EXPECT_EQ(RealOf(of.objHp(tuft)), 1) << "from its shootable parent";
    }
    // Nine in ten of 300 is 270; 250 to 290 are accepted.
    EXPECT_NEAR(standing, 270, 20);
    // Keeps just the last tuft that stood, so the steps below concern a single one.
    WITH(objGrass) if (id != grass) instance_destroy();
    Step();
    EXPECT_EQ(RealOf(of.active(grass)), 1);
    // No hit points left is what cuts the tuft, in its next step.
    of.objHp(grass) = 0;
    Step();
    EXPECT_EQ(RealOf(of.active(grass)), 0);
    EXPECT_EQ(RealOf(of.sprite_index(grass)), 633);
    EXPECT_EQ(RealOf(of.mask_index(grass)), 582);
    // Puts back an uncut sprite as a marker: if the cut ran a second time, it would set 633 again.
    of.sprite_index(grass) = 634;
    of.objHp(grass) = -1;
    Step();
    EXPECT_EQ(RealOf(of.sprite_index(grass)), 634) << "cutting is final";
    ExpectNoError();
}

TEST_F(SurfaceSceneTest, TheWellBuildsItsRimAndTheTitle)
{
    Put(objWell, 200, 300);
    std::vector<double> rim;
    for (Value wall : InstancesOf(objInvisWall)) {
        EXPECT_EQ(RealOf(of.y(wall)), 300);
        rim.push_back(RealOf(of.x(wall)));
    }
    // Sorted, since the order in which instances are listed is not part of the check.
    std::sort(rim.begin(), rim.end());
    // Two walls at each side, 16 apart, leave the mouth of the well open between 216 and 296.
    EXPECT_EQ(rim, (std::vector<double>{200, 216, 296, 312}));
    const std::vector<int32_t> titles = harness->Instances("objTitle");
    ASSERT_EQ(titles.size(), 1u);
    // The title is centred over the rim, halfway between 200 and 312, and 80 pixels above the
    // well.
    EXPECT_EQ(RealOf(of.x(titles[0])), 256);
    EXPECT_EQ(RealOf(of.y(titles[0])), 220);

    Put(wellFill, 0, 100);
    // Four more walls join the well's four.
    EXPECT_EQ(RealOf(instance_number(objInvisWall)), 8);
    EXPECT_EQ(RealOf(instance_number(objTitle)), 1) << "a fill makes no title";
    ExpectNoError();
}

// The title: a later visit releases the teleport after 10 steps, quietly and finished.
TEST_F(SurfaceSceneTest, ALaterVisitReleasesTheTeleportAfterTenSteps)
{
    global.initTimes = 2;
    global.firstBoot = 0;
    const int32_t teleport = Put(objTeleportMain, 40, 200);
    const int32_t title = Put(objTitle, 80, 100);
    // On a later visit the title is made already on its last frame, with no reveal to play.
    EXPECT_EQ(RealOf(of.image_index(title)), RealOf(of.image_number(title)) - 1);
    EXPECT_EQ(RealOf(global.firstBoot), 1);
    Step();
    EXPECT_EQ(RealOf(of.y(title)), 97) << "3 pixels up from its first step";
    Step(8);
    // Nine steps have run by now, one and then eight; the tenth releases the teleport.
    EXPECT_EQ(RealOf(of.titleOk(teleport)), 0);
    Step();
    EXPECT_EQ(RealOf(of.titleOk(teleport)), 1);
    EXPECT_TRUE(g_soundPlayCalls.empty());
    EXPECT_TRUE(g_emitMovingFxCalls.empty());
    ExpectNoError();
}

TEST_F(SurfaceSceneTest, TheRevealStartsOnlyWithinFourPixelsOfTheViewsMiddle)
{
    global.initTimes = 1;
    ViewAt(0, 0);
    // With the view at 0 its middle is 80. A distance of exactly 4 does not start the reveal,
    // while 3.5 on either side does.
    const struct {
        double x;
        bool starts;
    } cases[] = {{76, false}, {84, false}, {76.5, true}, {83.5, true}, {80, true}};
    for (const auto& c : cases) {
        // A started reveal sets this to 1, so each case needs it back at 0 to be judged alone.
        global.firstBoot = 0;
        const int32_t title = Put(objTitle, c.x, 100);
        Step();
        EXPECT_EQ(RealOf(global.firstBoot), c.starts ? 1 : 0) << c.x;
        // The alarm reads 15 once the reveal starts and stays off at -1 otherwise.
        EXPECT_EQ(RealOf(of.alarm(title)[2]), c.starts ? 15 : -1) << c.x;
        WITH(title) instance_destroy();
    }
    // One sound for each of the three positions that start.
    EXPECT_EQ(g_soundPlayCalls.size(), 3u);
    EXPECT_EQ(g_soundPlayCalls[0], (std::vector<double>{188, 80, 0, 1}));
}

TEST_F(SurfaceSceneTest, AFirstVisitAnimatesWithSparklesBurstsAndReleases)
{
    global.initTimes = 1;
    global.firstBoot = 0;
    const int32_t teleport = Put(objTeleportMain, 40, 200);
    // The view's middle is now 180, a hundred pixels from the title, so the reveal has to wait.
    ViewAt(100, 0);
    const int32_t title = Put(objTitle, 80, 100);
    Step(10);
    EXPECT_TRUE(g_emitMovingFxCalls.empty()) << "no sparkle before the reveal";
    int32_t trigger = -1, burst = -1, released = -1, sparkleSteps = 0, stopped = -1;
    for (int32_t step = 1; step <= 200 && released < 0; step++) {
        const size_t before = g_emitMovingFxCalls.size();
        // Bringing the middle to 80, where the title stands, starts the reveal in the first step
        // of the loop.
        ViewAt(0, 0);
        Step();
        // The growth of the log in one step tells the events apart: 20 effects are the burst, 1 is
        // a sparkle and 0 is a quiet step. Any other number fails.
        const size_t added = g_emitMovingFxCalls.size() - before;
        if (trigger < 0 && RealOf(global.firstBoot) == 1) trigger = step;
        // A sparkle rises but is drawn upright.
        if (added > 0) {
            EXPECT_EQ(RealOf(of.image_angle(of.myFx(title))), 0);
        }
        if (added == 20) burst = step;
        else if (added == 1) sparkleSteps++;
        else EXPECT_EQ(added, 0u) << "step " << step;
        // Records only the first step with the flag up, as it may stay up afterwards.
        if (stopped < 0 && RealOf(of.bong(title)) == 1) stopped = step;
        if (RealOf(of.titleOk(teleport)) == 1) released = step;
    }
    for (const std::vector<double>& sparkle : g_emitMovingFxCalls) {
        EXPECT_TRUE(sparkle[2] == 654 || sparkle[2] == 655);
        EXPECT_EQ(sparkle[4], 90) << "rising";
    }
    EXPECT_EQ(trigger, 1);
    EXPECT_EQ(burst, stopped + 1) << "the step after the logo stopped";
    // Set by the burst's alarm, the release's alarm runs down in the same step: 74 more.
    EXPECT_EQ(released, burst + 74);
    // The sparkles are random, so the count may differ by 6 from half the animated steps.
    EXPECT_NEAR(sparkleSteps, (stopped - trigger) / 2.0, 6) << "about every second step while it animates";
    EXPECT_EQ(RealOf(of.image_speed(title)), 0);
    EXPECT_NEAR(RealOf(of.y(title)), 97, 0.2) << "about 3 pixels above where it was made";
    EXPECT_EQ(g_soundPlayCalls.size(), 1u) << "the sound plays once";
    ExpectNoError();
}

// A separate fixture, because the nap needs a real player, which the start-up room does not have.
class TitleAsleepTest : public PlayerFixture {};

TEST_F(TitleAsleepTest, ANappingPlayerHoldsTheReveal)
{
    EnterRoom(rmMenu);
    // If the player were awake, the checks below would say nothing about the nap, so the test
    // stops here.
    ASSERT_EQ(RealOf(self.napping), 1);
    global.initTimes = 1;
    global.firstBoot = 0;
    const int32_t title = Put(objTitle, RealOf(__view_get(0, 0)) + 80, 100);
    for (int step = 0; step < 30; step++) {
        // Keeps the title at the view's middle in every step, so that position alone would start
        // the reveal and only the nap can be what holds it.
        of.x(title) = RealOf(__view_get(0, 0)) + 80;
        Step();
    }
    EXPECT_EQ(RealOf(global.firstBoot), 0);
    // Still on its first frame after thirty steps, so the animation has not begun either.
    EXPECT_EQ(RealOf(of.image_index(title)), 0);
    ExpectNoError();
}

} // namespace
