// The end of a run: ResetPlayer from a menu re-initialises the game on the controller and
// cancels its alarms 0 to 6; RESTART arrives at the first surface room.
#include "game/GameFixture.h"

#include "Files/IO/Win32/SaveArea.h"

#include <filesystem>
#include <fstream>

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

// The settings are read from save.ini again; a retry then starts in the play menu.
TEST_F(RunResetTest, AResetReadsTheSettingsAgainAndARetryGoesToThePlayMenu)
{
    GoToRoom(rmMain);
    global.area = 2;
    const std::filesystem::path save = std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini";
    std::filesystem::create_directories(save.parent_path());
    std::ofstream(save, std::ios::binary) << "[stats]\r\nnobgm=1\r\n";
    ASSERT_EQ(RealOf(global.noBgm), -1);
    ResetPlayer();
    EXPECT_EQ(RealOf(global.noBgm), 1);
    room_goto(rmPlayMenu);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmPlayMenu);
    EXPECT_EQ(RealOf(global.area), 0);
    EXPECT_EQ(RealOf(global.level), 0);
}

// Without a controller only its alarms are left alone: the game is initialised all the same.
TEST_F(RunResetTest, WithoutAControllerTheGameIsStillInitialised)
{
    // The pause menu stays while the game is paused.
    global.isPaused = 1;
    const Value menu = instance_create(0, 0, objPauseMenu);
    instance_destroy(caller->m_id);
    ASSERT_TRUE(harness->Step(1));
    ASSERT_TRUE(harness->Instances("objControlerN").empty());
    kit::g_Self = Instance_FindById(menu.Int());
    global.area = 3;
    global.initTimes = 4;
    ResetPlayer();
    EXPECT_EQ(RealOf(global.initTimes), 5);
    EXPECT_EQ(RealOf(global.area), 0);
    EXPECT_EQ(RealOf(global.OLchannel[8]), 321);
}

TEST_F(RunResetTest, RestartGoesToTheFirstSurfaceRoom)
{
    GoToRoom(rmGroundGrave);
    RESTART();
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(harness->Room(), rmMenu);
}

} // namespace
