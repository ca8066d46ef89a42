// The shake, hit-stop and slow-down scripts: the camera's shake values, and the speed of
// each frame that follows. The controller's alarm 0, which restores the speed of 60, is
// the run controller's; the tests give the controller that alarm themselves.
#include "game/GameFixture.h"

#include "Files/Code/Code.h"
#include "Files/Run/Run_Timing.h"

#include <string_view>

namespace screen_shake_test {

using namespace game;

void RestoreSpeed(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("test_objControlerN_Alarm_0", self, other);
    room_speed = 60;
    game::self.slown = 0;
}

std::vector<CompiledFunction> g_table;

// The game's table with the controller's alarm 0 restoring the speed.
void GameWithSpeedRestore(CompiledCodeLink* link)
{
    Game_FillLink(link);
    g_table.assign(link->functions, link->functions + link->functionCount);
    for (CompiledFunction& f : g_table)
        if (std::string_view(f.name) == "lum_Object_objControlerN_Alarm_0") f.function = RestoreSpeed;
    link->functions = g_table.data();
}

class ScreenShakeTest : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(GameWithSpeedRestore);
        ASSERT_NE(caller, nullptr);
        ASSERT_EQ(RealOf(room_speed), 60);
    }

    // The rate each of the next `frames` frames ran at, calling `before` ahead of each.
    std::vector<double> Rates(int32_t frames, const std::function<void(int32_t)>& before = {})
    {
        std::vector<double> rates;
        for (int32_t frame = 0; frame < frames; frame++) {
            kit::g_Self = caller;
            if (before) before(frame);
            EXPECT_TRUE(harness->Step(1));
            rates.push_back(g_FrameClock.frameRate);
        }
        kit::g_Self = caller;
        return rates;
    }
};

TEST_F(ScreenShakeTest, ShakeStrengthensAndExtendsButNeverWeakens)
{
    struct Case {
        double amount, steps;     // the shake running, none at 0
        double callAmount, callSteps;
        double wantAmount, wantSteps;
    };
    const Case cases[] = {
        {0, -1, 4, 10, 4, 10}, // none running
        {6, 5, 2, 30, 6, 30},  // weaker but longer
        {6, 20, 8, 3, 8, 20},  // stronger but shorter
        {6, 20, 3, 10, 6, 20}, // weaker and shorter
    };
    const Value camera = instance_create(0, 0, camMain);
    for (const Case& c : cases) {
        of.camShake(camera) = c.amount > 0 ? 1 : 0;
        of.camShakeAmt(camera) = c.amount;
        of.alarm(camera)[0] = c.steps;
        scrSShake(c.callAmount, c.callSteps);
        EXPECT_EQ(RealOf(of.camShake(camera)), 1);
        EXPECT_EQ(RealOf(of.camShakeAmt(camera)), c.wantAmount) << c.callAmount;
        EXPECT_EQ(RealOf(of.alarm(camera)[0]), c.wantSteps) << c.callAmount;
        EXPECT_EQ(RealOf(self.shakeAmt), c.callAmount) << "kept on the caller";
        EXPECT_EQ(RealOf(self.shakeDur), c.callSteps);
    }
}

TEST_F(ScreenShakeTest, ShakeWithoutACameraOnlyKeepsItsArguments)
{
    scrSShake(4, 10);
    EXPECT_EQ(RealOf(self.shakeAmt), 4);
    EXPECT_EQ(RealOf(self.shakeDur), 10);
}

TEST_F(ScreenShakeTest, HitStopHoldsExactlyOneFrame)
{
    momentDelay();
    EXPECT_EQ(RealOf(room_speed), 30);
    EXPECT_EQ(RealOf(self.slown), 30);
    EXPECT_EQ(RealOf(game::alarm[0]), 1);
    EXPECT_EQ(Rates(3), (std::vector<double>{30, 60, 60}));
    EXPECT_EQ(RealOf(self.slown), 0);

    // Twice in one step is one hit-stop; in two steps in a row, two frames.
    EXPECT_EQ(Rates(3,
                    [](int32_t frame) {
                        if (frame == 0) {
                            momentDelay();
                            momentDelay();
                        }
                    }),
              (std::vector<double>{30, 60, 60}));
    EXPECT_EQ(Rates(4, [](int32_t frame) { if (frame < 2) momentDelay(); }), (std::vector<double>{30, 30, 60, 60}));
}

TEST_F(ScreenShakeTest, HitStopNeverStacksOnASlowDown)
{
    // The slow motion after the player's damage.
    room_speed = 40;
    self.slown = 23;
    game::alarm[0] = 40;
    momentDelay();
    EXPECT_EQ(RealOf(room_speed), 40);
    EXPECT_EQ(RealOf(self.slown), 23);
    EXPECT_EQ(RealOf(game::alarm[0]), 40);
}

TEST_F(ScreenShakeTest, SpeedChangeOnlySlowsDown)
{
    speedChange(90, 10);
    EXPECT_EQ(RealOf(room_speed), 60);
    EXPECT_EQ(RealOf(game::alarm[0]), -1);

    speedChange(20, 10);
    std::vector<double> want(10, 20);
    want.push_back(60);
    EXPECT_EQ(Rates(11), want);
    EXPECT_EQ(RealOf(self.slown), 0) << "a slow-down sets no slown";
}

TEST_F(ScreenShakeTest, SpeedChangeToNoSpeedLeavesTheGameSpeedAlone)
{
    for (double speed : {0.0, -5.0}) {
        speedChange(speed, 10);
        EXPECT_EQ(RealOf(room_speed), 60) << speed;
        EXPECT_EQ(RealOf(game::alarm[0]), -1) << speed << ": no restore armed";
    }
    EXPECT_EQ(Rates(2), (std::vector<double>{60, 60}));
}

} // namespace
