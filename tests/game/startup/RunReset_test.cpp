// The end of a run: ResetPlayer from a menu re-initialises the game on the controller and
// cancels its alarms 0 to 6; RESTART arrives at the first surface room.
#include "game/GameFixture.h"

namespace {

using namespace game;

class RunResetTest : public GameFixture {};

TEST_F(RunResetTest, AResetFromAMenuInitialisesTheController)
{
    const Value menu = instance_create(0, 0, objPauseMenu);
    self.padLeftPressed = 1;
    self.padRightPressed = 1;
    self.gemStreakLowNotif = 1;
    self.iosGamepad = 5;
    self.analogPressed = 1;
    global.area = 3;
    global.level = 2;
    for (int32_t n = 0; n <= 11; n++) self.alarm[n] = 40 + n;

    kit::g_Self = Instance_FindById(menu.Int());
    ResetPlayer();
    kit::g_Self = caller;

    EXPECT_EQ(RealOf(global.initTimes), 2);
    EXPECT_EQ(RealOf(self.padLeftPressed), 0);
    EXPECT_EQ(RealOf(self.padRightPressed), 0);
    EXPECT_EQ(RealOf(self.gemStreakLowNotif), 0);
    EXPECT_EQ(RealOf(self.iosGamepad), -1);
    EXPECT_EQ(RealOf(self.analogPressed), 0);
    for (kit::Ref variable : {of.padLeftPressed(menu), of.gemStreakLowNotif(menu), of.iosGamepad(menu)})
        EXPECT_NE(variable.Get().Kind(), VALUE_REAL) << "nothing lands on the menu";

    EXPECT_EQ(RealOf(global.area), 0);
    EXPECT_EQ(RealOf(global.level), 0);
    for (int32_t n = 0; n <= 6; n++) EXPECT_EQ(RealOf(self.alarm[n]), 0) << n;
    for (int32_t n = 7; n <= 11; n++) EXPECT_EQ(RealOf(self.alarm[n]), 40 + n) << n;
    EXPECT_EQ(RealOf(self.i), 7);
    EXPECT_EQ(RealOf(global.OLchannel[8]), 321) << "the reset sound on the UI channel";

    global.stammoRepDelay = 9;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(caller->GetAlarm(1), -1);
    EXPECT_EQ(RealOf(global.stammoRepDelay), 9) << "cancelled without running";
}

TEST_F(RunResetTest, RestartGoesToTheFirstSurfaceRoom)
{
    GoToRoom(rmGroundGrave);
    RESTART();
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmMenu);
}

} // namespace
