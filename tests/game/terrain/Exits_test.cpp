// The level exits and teleports, touched by the real player held still in room 11 (no
// builder there): the fade 5 steps after the touch, each exit's hold and action, the line
// to the result room that a dead player cannot cross, the surface teleport waiting for the
// title, and the music ducker.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

class ExitsTest : public PlayerFixture {
protected:
    static constexpr double kPlayerX = 240, kPlayerY = 1000;

    void SetUp() override
    {
        StartGame(GameWithControllerKeys, TestObjects::Get().path);
        ASSERT_NE(caller, nullptr);
        Restart();
    }
    // Room 11 afresh, the player held where the exits are put. An exit's room change
    // brought the persistent controller over as a new record.
    void Restart()
    {
        caller = Instance_FindById(harness->Instances("objControlerN").at(0));
        EnterRoom(room11);
        self.goalStop = 1;
        PlacePlayer(kPlayerX, kPlayerY);
    }
    // An exit over the player; its id.
    static int32_t PutExit(int32_t object) { return Put(object, kPlayerX, kPlayerY - 8); }
};

// The runtime counts an alarm set by an earlier alarm down in the same step, so the hold
// that the fade's alarm sets ends one step early: the action comes 4 + hold steps after
// the touch, in step 5 + hold when the touch is in step 1.
TEST_F(ExitsTest, FadingExitsFadeFiveStepsAfterTheTouchAndActAfterTheirHold)
{
    const struct {
        int32_t object, hold, room;
        size_t nextLevelCalls;
    } cases[] = {
        {objTeleportTrans, 60, room11, 0}, {objLineToTrans, 30, room11, 0}, {objLineToMain, 90, rmMain, 1},
        {objTeleportTo, 60, rmMenu, 0},    {fadeReset, 60, rmMenu, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.object);
        Restart();
        const int32_t exit = PutExit(c.object);
        EXPECT_EQ(RealOf(of.active(exit)), 0);
        for (int32_t step = 1; step < 5 + c.hold; step++) {
            Step();
            ASSERT_EQ(harness->Room(), room11) << "step " << step;
            EXPECT_EQ(RealOf(self.ysp), 0) << "held on the exit, step " << step;
            EXPECT_EQ(RealOf(instance_number(objTransDither)), step >= 6 ? 1 : 0) << "step " << step;
            EXPECT_EQ(RealOf(of.active(exit)), 1);
        }
        EXPECT_TRUE(g_scrNextLevelCalls.empty());
        Step();
        EXPECT_EQ(harness->Room(), c.room) << "the action in step " << 5 + c.hold;
        EXPECT_EQ(g_scrNextLevelCalls.size(), c.nextLevelCalls);
        if (!g_scrNextLevelCalls.empty()) {
            EXPECT_EQ(g_scrNextLevelCalls[0], std::vector<double>{0});
        }
        ExpectNoError();
        if (c.room != room11) continue;
        // The touch goes on; the exit never arms again.
        Step(100);
        EXPECT_EQ(harness->Room(), room11) << "a fade only";
        EXPECT_EQ(RealOf(instance_number(objTransDither)), 1);
    }
}

TEST_F(ExitsTest, ATeleportToTheWellStartsItsArea)
{
    const int32_t exit = PutExit(objTeleportTo);
    EXPECT_EQ(RealOf(of.destination(exit)), rmMenu);
    EXPECT_EQ(RealOf(of.nextArea(exit)), 1);
    of.destination(exit) = rmMain;
    of.nextArea(exit) = 3;
    Step(66);
    EXPECT_EQ(harness->Room(), rmMain);
    ASSERT_EQ(g_scrNextLevelCalls.size(), 1u);
    EXPECT_EQ(g_scrNextLevelCalls[0], std::vector<double>{3});
    EXPECT_EQ(RealOf(global.area), 3);
    EXPECT_EQ(RealOf(global.level), 1);
}

TEST_F(ExitsTest, TheLineExitsCentreAndLimitTheCamera)
{
    for (int32_t object : {objLineToMain, objLineToTrans, objLineToResult}) {
        const int32_t exit = Put(object, 100.5, 3000);
        EXPECT_EQ(RealOf(of.x(exit)), 240) << object;
        EXPECT_EQ(RealOf(of.roomEnd(self.myCam)), 2824) << object;
        EXPECT_EQ(RealOf(of.active(exit)), 0) << object;
    }
    EXPECT_EQ(RealOf(instance_number(roomEndSetter)), 3);
    const std::vector<int32_t> goals = harness->Instances("goalTimeField");
    ASSERT_EQ(goals.size(), 1u);
    EXPECT_EQ(RealOf(of.x(goals[0])), 240);
    EXPECT_EQ(RealOf(of.y(goals[0])), 3032);
    ExpectNoError();
}

TEST_F(ExitsTest, ADeadPlayerCannotFinishALevel)
{
    const int32_t exit = PutExit(objLineToResult);
    global.death = 1;
    Step(10);
    EXPECT_EQ(RealOf(of.active(exit)), 0);
    EXPECT_EQ(RealOf(instance_number(objTransDither)), 0);
    EXPECT_EQ(RealOf(global.noControl), 0);

    global.death = 0;
    self.goalStop = 0;
    PlacePlayer(kPlayerX, kPlayerY);
    Step();
    EXPECT_EQ(RealOf(of.active(exit)), 1);
    EXPECT_EQ(RealOf(self.goalStop), 1);
    EXPECT_EQ(RealOf(global.noControl), 1);
    Step(93);
    EXPECT_EQ(harness->Room(), room11);
    EXPECT_EQ(RealOf(instance_number(objTransDither)), 1);
    Step();
    EXPECT_EQ(harness->Room(), rmResult) << "in step 95, the hold ending a step early as above";
}

TEST_F(ExitsTest, TheSurfaceTeleportWaitsForTheTitle)
{
    const int32_t teleport = PutExit(objTeleportMain);
    self.goalStop = 0;
    Step();
    EXPECT_EQ(RealOf(self.goalStop), 1) << "stopped at once";
    EXPECT_EQ(RealOf(global.noControl), 1);
    EXPECT_EQ(RealOf(of.active(teleport)), 1);
    Step(40);
    EXPECT_EQ(RealOf(instance_number(EnterSequence)), 0) << "not before the title";
    of.titleOk(teleport) = 1;
    Step(29);
    EXPECT_EQ(RealOf(of.sequenceStart(teleport)), 1);
    EXPECT_EQ(RealOf(instance_number(EnterSequence)), 0);
    Step();
    EXPECT_EQ(RealOf(instance_number(EnterSequence)), 1) << "30 steps after the title";
    Step(40);
    EXPECT_EQ(RealOf(instance_number(EnterSequence)), 1) << "once";
    ExpectNoError();
}

TEST_F(ExitsTest, TheMusicDuckerActsOnce)
{
    const int32_t ducker = Put(musicDucker, kPlayerX, kPlayerY + 200);
    Step();
    EXPECT_TRUE(instance_exists(ducker)) << "untouched";
    of.y(ducker) = kPlayerY;
    Step();
    EXPECT_FALSE(instance_exists(ducker));
    ExpectNoError();
}

} // namespace
