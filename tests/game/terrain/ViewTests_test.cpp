// The view tests and the shared level-object scripts: scrInView against view 0 of the
// stand-in's start-up room, moved to (0, 40): 160 x 284; the culling, the effects and an
// enemy's death count in the well room and the rooms that never cull, with the player's
// watched scripts.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

// Calls the level-object scripts directly, not through a step, and checks what they return,
// destroy or leave behind. The scripts work on the current instance, so a test first sets x and y
// or points kit::g_Self at a mover. What counts as in or out depends on the camera of view 0,
// which the view tests place themselves. The last two tests turn to effects and enemy deaths,
// whose results are read from myFx, the globals and the recorded calls.
class ViewTestsTest : public GameFixture {};

TEST_F(ViewTestsTest, InsideTheViewBoxWithItsMargins)
{
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 40});
    const struct {
        // The view covers x 0 to 160 and y 40 to 324, and a point right on an edge is outside. The
        // top and bottom margins are added to their edges: a top margin of -32 moves the top to 8,
        // so y 20 is in and y 7 is out, while one of 12 moves it to 52 and puts y 50 out. A
        // marginX of 24 moves the left edge to 24, so x 20 is out.
        double x, y, marginX, marginTop, marginBottom, inside;
    } cases[] = {
        {80, 100, 0, 0, 0, 1},      {0, 100, 0, 0, 0, 0},       {0.5, 100, 0, 0, 0, 1},
        {160, 100, 0, 0, 0, 0},     {80, 40, 0, 0, 0, 0},       {80, 324, 0, 0, 0, 0},
        {80, 344, 0, -32, 32, 1},   {80, 20, 0, -32, 32, 1},    {80, 7, 0, -32, 32, 0},
        {-20, 150, -32, -160, 160, 1}, {20, 100, 24, 0, 0, 0}, {80, 50, 0, 12, 0, 0},
    };
    for (const auto& c : cases) {
        x = c.x;
        y = c.y;
        EXPECT_EQ(RealOf(scrInView(c.marginX, c.marginTop, c.marginBottom)), c.inside)
            << c.x << ", " << c.y << " with " << c.marginX << ", " << c.marginTop << ", " << c.marginBottom;
        // The script also leaves its margins in variables of the calling instance.
        EXPECT_EQ(RealOf(self.marginx), c.marginX);
        EXPECT_EQ(RealOf(self.marginyTop), c.marginTop);
        EXPECT_EQ(RealOf(self.marginyBottom), c.marginBottom);
    }
}

// View 0's top at kTop (160 x 284) for each call; the scripts run on a mover of their own.
class LevelObjectScriptsTest : public PlayerFixture {
protected:
    // Heights in the tests below are given from here, so each case reads as a distance from the
    // view's top.
    static constexpr double kTop = 1000;

    // Whether a mover at height `py` survives `cull` in the current room.
    template <class Cull>
    bool Survives(double py, Cull cull)
    {
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 160, kTop});
        const int32_t mover = Put(TestObjects::Get().mover, 240, py);
        // `cull` acts on the current instance, so the mover has to be it during the call. The
        // player takes over again before anything else runs.
        kit::g_Self = Instance_FindById(mover);
        cull();
        kit::g_Self = player;
        const bool alive = bool(instance_exists(mover));
        // A survivor is removed so that movers don't pile up from case to case.
        if (alive) WITH(mover) instance_destroy();
        return alive;
    }
};

TEST_F(LevelObjectScriptsTest, TheWellRoomCullsOutsideTheBandMeasuredFromTheViewsTop)
{
    const auto scrOutofviewCall = [] { scrOutofview(); };
    const auto outOfViewCall = [] { outOfView(64, 640); };
    const struct {
        double y;
        // Both ends of a band still belong to it. scrOutofview keeps kTop - 160 to kTop + 3000,
        // and outOfView(64, 640) keeps kTop - 64 to kTop + 640; the 640 counts from the view's
        // top, not from its bottom. The last case lies a few millionths beyond the edge and must
        // still count as on it.
        bool staysScrOutofview, staysOutOfView;
    } cases[] = {
        {kTop - 160, true, false},     {kTop - 160.5, false, false}, {kTop - 64, true, true},
        {kTop - 64.5, true, false},    {kTop + 640, true, true},     {kTop + 640.5, true, false},
        {kTop + 2999, true, false},    {kTop + 3000, true, false},   {kTop + 3000.5, false, false},
        {kTop - 160.000005, true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Survives(c.y, scrOutofviewCall), c.staysScrOutofview) << "scrOutofview at " << c.y;
        EXPECT_EQ(Survives(c.y, outOfViewCall), c.staysOutOfView) << "outOfView at " << c.y;
    }
    ExpectNoError();
}

TEST_F(LevelObjectScriptsTest, OtherRoomsNeverCull)
{
    for (int32_t room : {rmBossFrog, rmTutorialMain}) {
        EnterRoom(room);
        // Both heights lie far beyond the well room's widest band of 160 above and 3000 below, so
        // any culling would show.
        for (double py : {kTop - 5000, kTop + 9000}) {
            EXPECT_TRUE(Survives(py, [] { scrOutofview(); })) << room << " at " << py;
            EXPECT_TRUE(Survives(py, [] { outOfView(0, 320); })) << room << " at " << py;
        }
    }
}

TEST_F(LevelObjectScriptsTest, CheckOutOfViewVTellsWithoutDestroying)
{
    CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 160, kTop});
    const int32_t mover = Put(TestObjects::Get().mover, 240, 0);
    kit::g_Self = Instance_FindById(mover);
    const struct {
        // Unlike scrInView, the edges count as inside here: kTop and kTop + 284 give 0. Both
        // margins widen the view: with 32 above, the limit is kTop - 32, so kTop - 20 is inside
        // and kTop - 40 is outside.
        double y, above, below, outside;
    } cases[] = {
        {kTop - 1, 0, 0, 1}, {kTop, 0, 0, 0}, {kTop + 284, 0, 0, 0}, {kTop + 285, 0, 0, 1},
        {kTop - 20, 32, 0, 0}, {kTop + 300, 0, 32, 0}, {kTop - 40, 32, 0, 1},
    };
    for (const auto& c : cases) {
        // Sets the mover's own height, as the mover is the current instance.
        y = c.y;
        EXPECT_EQ(RealOf(checkOutOfViewV(c.above, c.below)), c.outside) << c.y << " with " << c.above << ", " << c.below;
    }
    y = kTop + 9000;
    checkOutOfViewV(0, 0);
    EXPECT_TRUE(instance_exists(mover));
}

TEST_F(LevelObjectScriptsTest, EffectsKeepTheLastInMyFx)
{
    x = 250;
    y = 300;
    scrFxNol(603, 0.5);
    // Kept aside, because the next call overwrites myFx.
    const Value first = self.myFx;
    scrFxNol(101, 0.25);
    const Value second = self.myFx;
    ASSERT_NE(RealOf(first), RealOf(second));
    // The second effect does not replace the first: both are still there.
    EXPECT_EQ(RealOf(instance_number(parentNoloopFx)), 2);
    EXPECT_EQ(RealOf(of.sprite_index(first)), 603);
    EXPECT_EQ(RealOf(of.image_speed(second)), 0.25);
    EXPECT_EQ(RealOf(of.x(second)), 250);
    EXPECT_EQ(RealOf(of.y(second)), 300);
    EXPECT_EQ(RealOf(of.depth(second)), RealOf(of.depth(first))) << "the effect object's own depth";

    // Position, angle and depth come from the arguments here, so the effect must appear at (100,
    // 120) and not at the caller's (250, 300).
    scrEffectSpawn(100, 120, 603, 0.5, 270, -60000);
    const Value spawned = self.myFx;
    EXPECT_EQ(RealOf(of.x(spawned)), 100);
    EXPECT_EQ(RealOf(of.y(spawned)), 120);
    EXPECT_EQ(RealOf(of.sprite_index(spawned)), 603);
    EXPECT_EQ(RealOf(of.image_speed(spawned)), 0.5);
    EXPECT_EQ(RealOf(of.image_angle(spawned)), 270);
    EXPECT_EQ(RealOf(of.depth(spawned)), -60000);
    ExpectNoError();
}

TEST_F(LevelObjectScriptsTest, EachEnemyDeathCountsAndCallsTheCue)
{
    // Starting values other than 0 tell counting from setting: two deaths must give 3 + 2 = 5 and
    // 10 + 2 = 12.
    global.comboCount = 3;
    global.killCount = 10;
    global.achNoKill = 1;
    WITH(objControlerN) room_speed = 60;
    ClearCalls();
    scrEnemyDeath();
    scrEnemyDeath();
    EXPECT_EQ(RealOf(global.comboCount), 5);
    EXPECT_EQ(RealOf(global.killCount), 12);
    EXPECT_EQ(RealOf(global.achNoKill), 0);
    // Still 30 after two deaths: the speed is set, not halved each time, which would give 15.
    EXPECT_EQ(RealOf(room_speed), 30) << "the hit-stop";
    EXPECT_EQ(g_levelBeginCueCalls.size(), 2u);
    ExpectNoError();
}

} // namespace
