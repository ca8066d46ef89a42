// The run controller on the stand-in: the game's start, the pause by key and by gamepad
// with the alarm freeze, the request rules, the step's bounds and the ending's alarms.
#include "game/GameFixture.h"

#include "Files/IO/Gamepad.h"
#include "Files/Object/Object.h"
#include "support/FakeGamepadHost.h"

#include <algorithm>

namespace {

using namespace game;

// Steps the game with simulated keys, pad buttons and alarms, then reads the controller's fields
// and the globals. Pausing works as a request: Escape or Start sets global.pauseInput, and a Begin
// Step consumes it, either pausing, resuming or dropping it. After Press the request is still
// pending, so the tests take one more step before they expect a change. Alarms are tested by
// setting them to 1, which makes them fire in the next alarm pass.
class ControllerTest : public GameFixture {
protected:
    int32_t Controller() { return caller->m_id; }

    // The key goes down between two frames and reaches the second one's key events.
    void Press(uint8_t key)
    {
        harness->KeyDown(key);
        ASSERT_TRUE(harness->Step(2));
        harness->KeyUp(key);
    }

    bool Paused() { return bool(global.isPaused); }
    // Deactivated instances are not counted, which is how a pause brings objPlayer_n down to 0.
    size_t Count(const char* object) { return harness->Instances(object).size(); }
};

TEST_F(ControllerTest, TheGameStartsOnceWithOnePersistentController)
{
    EXPECT_EQ(harness->Room(), rmInit);
    ASSERT_EQ(Count("objControlerN"), 1u);
    EXPECT_TRUE(caller->m_instanceFlags & INSTANCE_PERSISTENT);
    EXPECT_EQ(RealOf(global.initTimes), 1) << "scrInitialize ran once";
    EXPECT_EQ(RealOf(global.isPC), 1);
    EXPECT_EQ(RealOf(global.showSplash), 1) << "the desktop shows the splash";
    EXPECT_EQ(RealOf(self.prvRoom), rmInit);
    EXPECT_EQ(RealOf(self.slown), 0);
    EXPECT_EQ(RealOf(self.afterPause), 0);
    // Wrapped as kit::Ref because a braced list in a loop needs one common type.
    for (const kit::Ref& flag : {kit::Ref(self.vkLeftHeld), kit::Ref(self.vkLeftPressed), kit::Ref(self.vkRightHeld),
                                 kit::Ref(self.vkRightPressed), kit::Ref(self.vkUpHeld), kit::Ref(self.vkUpPressed),
                                 kit::Ref(self.vkUpReleased)})
        EXPECT_EQ(RealOf(flag), 0);
    EXPECT_EQ(TextOf(self.globalLanguageEnteringPause), "none");

    // Returning to room 0 must leave the first controller as the only one, with the same id, and
    // must not initialise the game again.
    const int32_t id = Controller();
    GoToRoom(rmPlayMenu);
    GoToRoom(rmInit);
    ASSERT_TRUE(harness->Step(2));
    EXPECT_EQ(harness->Instances("objControlerN"), std::vector<int32_t>{id}) << "room 0 places it again";
    EXPECT_EQ(RealOf(global.initTimes), 1);
}

TEST_F(ControllerTest, EscapeInTheWellPausesAtTheNextBeginStepAndAlarmsHold)
{
    GoToRoom(rmMain);
    ASSERT_GT(Count("objPlayer_n"), 0u);
    Press(vk_escape);
    EXPECT_FALSE(Paused()) << "the key event runs after this step's Begin Step";
    EXPECT_EQ(RealOf(global.pauseInput), 1);
    // A marker: alarm 1 sets this to 0, so a remaining 5 proves that the alarm has not fired.
    global.stammoRepDelay = 5;
    // Would fire in the very next pass. The pause is taken in Begin Step, ahead of that pass, and
    // so must already hold it.
    self.alarm[1] = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_TRUE(Paused());
    EXPECT_EQ(RealOf(global.pauseInput), 0);
    EXPECT_EQ(Count("objPlayer_n"), 0u) << "every other instance is deactivated";
    EXPECT_EQ(Count("objWall_n"), 0u);
    EXPECT_EQ(Count("objControlerN"), 1u);
    ASSERT_EQ(Count("objPauseMenu"), 1u);
    EXPECT_EQ(RealOf(self.pauseMenu), harness->Instances("objPauseMenu")[0]);
    EXPECT_EQ(RealOf(global.OLchannel[8]), 326) << "the pause sound on the UI channel";
    EXPECT_EQ(RealOf(audio_is_playing(326)), 1);
    EXPECT_EQ(TextOf(self.globalLanguageEnteringPause), TextOf(global.globalLanguage));

    ASSERT_TRUE(harness->Step(30));
    EXPECT_EQ(RealOf(self.alarm[1]), 1) << "held while paused";
    EXPECT_EQ(RealOf(global.stammoRepDelay), 5);

    // The second request waits for a Begin Step just as the first did, so the game is still paused
    // right after it.
    Press(vk_escape);
    EXPECT_TRUE(Paused());
    ASSERT_TRUE(harness->Step(1));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(RealOf(global.stammoRepDelay), 0) << "the held alarm fires in the step of the resume";
    EXPECT_GT(Count("objPlayer_n"), 0u);
    EXPECT_EQ(RealOf(self.afterPause), 1);
}

TEST_F(ControllerTest, TheAlarmFreezeLeavesStoppedAlarmsAndAlarmEight)
{
    GoToRoom(rmMain);
    // The 4:3 display's loops count with the controller's i too: low spec draws it not.
    global.lowSpec = 1;
    Press(vk_escape);
    // Four starting points: an alarm at 0, one that is off, a running one that must be held, and
    // alarm 8, which the freeze leaves out.
    self.alarm[0] = 0;
    self.alarm[2] = -1;
    self.alarm[4] = 10;
    self.alarm[8] = 10;
    // The first of these five steps is the one that pauses. Alarm 4 therefore loses nothing, while
    // alarm 8 goes from 10 to 5.
    ASSERT_TRUE(harness->Step(5));
    ASSERT_TRUE(Paused());
    EXPECT_EQ(RealOf(self.alarm[0]), -1) << "0 runs out in the pass as it always does";
    EXPECT_EQ(RealOf(self.alarm[2]), -1);
    EXPECT_EQ(RealOf(self.alarm[4]), 10) << "held from the step of the pause";
    EXPECT_EQ(RealOf(self.alarm[8]), 5) << "alarm 8 keeps running";
    // The freeze loop covers alarms 0 to 7 and leaves its counter on 8. Anything else counting
    // with the same field would change this result.
    EXPECT_EQ(RealOf(self.i), 8);
}

TEST_F(ControllerTest, ResumingHoldsTheJumpButtonUntilItIsReleased)
{
    GoToRoom(rmMain);
    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));
    ASSERT_TRUE(Paused());
    // Goes down during the pause and before the resuming key, so the button is already held when
    // play continues.
    harness->KeyDown(vk_space);
    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));
    ASSERT_FALSE(Paused());
    // The key is physically down all this time, yet dUpHeld reads 0 for as long as afterPause is
    // 1.
    for (int32_t step = 0; step < 3; step++) {
        ASSERT_TRUE(harness->Step(1));
        EXPECT_EQ(RealOf(global.dUpHeld), 0) << step;
        EXPECT_EQ(RealOf(self.afterPause), 1);
    }
    // The key reaches the second frame after it, as Press's does.
    harness->KeyUp(vk_space);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(self.afterPause), 1);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(global.dUpRel), 1);
    EXPECT_EQ(RealOf(self.afterPause), 0);
    // With afterPause cleared, a new press is reported as held again.
    harness->KeyDown(vk_space);
    ASSERT_TRUE(harness->Step(2));
    EXPECT_EQ(RealOf(global.dUpHeld), 1);
    harness->KeyUp(vk_space);
}

TEST_F(ControllerTest, ResumingAfterALanguageChangeRenewsThePlayersText)
{
    GoToRoom(rmMain);
    const int32_t player = harness->Instances("objPlayer_n")[0];
    // A marker text that survives a resume unless the language has changed.
    of.emptyText(player) = "old";
    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));

    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));
    ASSERT_FALSE(Paused());
    EXPECT_EQ(TextOf(of.emptyText(player)), "old") << "the same language";

    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));
    // Changed between pause and resume, so it no longer matches the language stored on entering
    // the pause.
    global.globalLanguage = "german";
    Press(vk_escape);
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(TextOf(of.emptyText(player)), "EMPTY");
}

TEST_F(ControllerTest, RequestsOutsideTheWellAndSurfaceOrWithoutControlAreDropped)
{
    const struct {
        int32_t room;
        double noControl;
        bool pauses;
    } cases[] = {{rmInit, 0, false}, {rmPlayMenu, 0, false}, {rmResult, 0, false}, {rmMain, 1, false},
                 {rmMenu, 0, true},  {rmGroundDouble, 0, true}, {rmMain, 0, true}};
    for (const auto& c : cases) {
        // The result screen shows the level just cleared and the player's figure.
        global.area = 1;
        global.level = 1;
        global.playerSprite = 31;
        global.playerImageIndex = 0;
        global.playerImageSpeed = 0;
        global.plxDir = 1;
        GoToRoom(c.room);
        // Set after the room change, so that nothing run on entering the room can overwrite it.
        global.noControl = c.noControl;
        global.pauseInput = 1;
        ASSERT_TRUE(harness->Step(1));
        EXPECT_EQ(Paused(), c.pauses) << c.room;
        EXPECT_EQ(RealOf(global.pauseInput), 0) << "cleared in the same step";
        ASSERT_TRUE(harness->Step(1));
        EXPECT_EQ(Paused(), c.pauses) << "the request does not survive";
        // A second request resumes the game, so the next row does not start out paused.
        if (c.pauses) {
            global.pauseInput = 1;
            ASSERT_TRUE(harness->Step(1));
            EXPECT_FALSE(Paused());
        }
    }
}

TEST_F(ControllerTest, APauseRequestAfterDeathResumes)
{
    GoToRoom(rmMain);
    harness->KeyDown(vk_space);
    ASSERT_TRUE(harness->Step(2));
    // A key change arrives in the second step after it is sent. One step is taken here, so the
    // release lands in the same step as the request below.
    harness->KeyUp(vk_space);
    ASSERT_TRUE(harness->Step(1));
    // With death set, the request takes the resuming path although nothing was paused: no menu
    // appears, and the release clears afterPause at once.
    global.death = 1;
    global.pauseInput = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Count("objPauseMenu"), 0u);
    EXPECT_EQ(RealOf(global.dUpRel), 1);
    EXPECT_EQ(RealOf(self.afterPause), 0) << "released in the same step";
}

class ControllerGamepadTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // Installed before the game starts, so that its first steps already see both pads
        // connected.
        Host::Gamepad_SetBackEnd(&pads);
        pads.users[0].connected = true;
        pads.users[1].connected = true;
        ControllerTest::SetUp();
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
        // Removed only after the game has been torn down, and before pads is destroyed, so no
        // pointer to it is left behind.
        Host::Gamepad_SetBackEnd(nullptr);
    }
    FakeGamepadHost pads;
};

TEST_F(ControllerGamepadTest, StartOnEitherPadActsInTheSameStep)
{
    GoToRoom(rmMain);
    for (uint32_t user : {0u, 1u}) {
        // Pad state is read within the step, so a single step is enough here where a key needs
        // Press and another step.
        pads.users[user].state.buttons = Host::XINPUT_GAMEPAD_START;
        ASSERT_TRUE(harness->Step(1));
        EXPECT_TRUE(Paused()) << user;
        ASSERT_TRUE(harness->Step(3));
        EXPECT_TRUE(Paused()) << "holding the button does not toggle again";
        pads.users[user].state.buttons = 0;
        // One step with the button up is needed for the next press to count as a new one.
        ASSERT_TRUE(harness->Step(1));
        pads.users[user].state.buttons = Host::XINPUT_GAMEPAD_START;
        ASSERT_TRUE(harness->Step(1));
        EXPECT_FALSE(Paused()) << user;
        pads.users[user].state.buttons = 0;
        ASSERT_TRUE(harness->Step(1));
    }
}

TEST_F(ControllerTest, TheStepKeepsDebtAndAmmunitionInBounds)
{
    global.inDebt = 0;
    global.currency = -1;
    global.ammo = -3;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(global.inDebt), 1);
    EXPECT_EQ(RealOf(global.ammo), 0);
    // Money is positive again, but the debt mark set by the step before stays.
    global.currency = 10;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(global.inDebt), 1) << "nothing here clears it";
}

TEST_F(ControllerTest, AlarmsOfTheEnding)
{
    self.alarm[5] = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(Count("endingSparkle"), 1u);
    // The pass that ran alarm 5 goes on to count alarms 6 and 7 once.
    EXPECT_EQ(RealOf(self.alarm[3]), 180);
    EXPECT_EQ(RealOf(self.alarm[7]), 300 - 1);
    EXPECT_EQ(RealOf(self.alarm[6]), 522 - 1);

    // Shortens the three waits to 1, so that all of them run out in the same step.
    self.alarm[3] = 1;
    self.alarm[7] = 1;
    self.alarm[6] = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(global.wallTile), 51);
    EXPECT_EQ(RealOf(global.bgm), 199);
    EXPECT_EQ(RealOf(global.OLchannel[5]), 199) << "the ending music on the music channel";
    ASSERT_EQ(Count("Credit"), 1u);
    const Value credit = harness->Instances("Credit")[0];
    EXPECT_EQ(RealOf(of.y(credit)), RealOf(y)) << "made at the controller";
    EXPECT_EQ(RealOf(of.x(credit)), RealOf(room_width) / 2) << "which its Create centres";
    const Value camera = view_camera[0];
    EXPECT_EQ(RealOf(CallNamed("camera_get_view_border_x", {camera})), 80);
    EXPECT_EQ(RealOf(CallNamed("camera_get_view_border_y", {camera})), 150);
}

TEST_F(ControllerTest, AlarmsOfTheSlowDownAndTheRepairDelay)
{
    // The slowed state as alarm 0 finds it: it restores the speed to 60 and clears slown, while
    // alarm 1 independently clears the repair delay.
    room_speed = 30;
    self.slown = 30;
    self.alarm[0] = 1;
    global.stammoRepDelay = 4;
    self.alarm[1] = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(room_speed), 60);
    EXPECT_EQ(RealOf(self.slown), 0);
    EXPECT_EQ(RealOf(global.stammoRepDelay), 0);
}

TEST_F(ControllerTest, EndingAlarmThreeMarksEveryCamera)
{
    // Created before the step, so that alarm 3 has an instance to mark when it fires.
    const Value camera = instance_create(0, 0, camMain);
    self.alarm[3] = 1;
    ASSERT_TRUE(harness->Step(1));
    EXPECT_EQ(RealOf(of.endingCamera(camera)), 1);
}

} // namespace
