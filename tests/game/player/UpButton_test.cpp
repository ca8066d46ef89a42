// The up button on writer-made walls: the jump and its lock, the cut on release, wall
// kicks, the shot just after a kick, the press after a hard landing, the jetpack; and the
// bounce that other objects give the player.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

class UpButtonTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The controls and locks are cleared so that a press, a kick or a shot can come only from
        // what the test sets.
        Controls(false, false, false);
        global.dLeft = 0;
        global.dRight = 0;
        global.interactable = 0;
        self.jumpShootLock = 0;
        self.shotDelay = 0;
    }

    // The up button this step: went down, held, went up.
    static void Controls(bool pressed, bool held, bool released)
    {
        global.dUp = pressed;
        global.dUpHeld = held;
        global.dUpRel = released;
    }

    // A standing player at (240, 192) on a wall whose top is 200.
    void Standing()
    {
        Put(objects.wall, 232, 200);
        PlacePlayer(240, 192, 0, 0, true);
    }

    const TestObjects& objects = TestObjects::Get();
};

// Space pressed on the ground, held, let go while rising and pressed again: the frame
// reads it one frame after the harness delivers it, the player one frame after that.
TEST_F(UpButtonTest, AJumpLocksTheGunUntilReleaseAndTheReleaseCutsTheRise)
{
    Standing();
    // Two frames let the player settle on the wall before the calls are cleared and the key goes
    // down.
    Step(2);
    ClearCalls();
    harness->KeyDown(vk_space);
    std::vector<double> ysp;
    for (int frame = 0; frame < 8; frame++) {
        if (frame == 4) harness->KeyUp(vk_space);
        Step();
        ysp.push_back(RealOf(self.ysp));
    }
    // The press before frame 0 reaches the player in frame 2, and gravity then takes 0.2 a frame
    // off the rise. The release before frame 4 arrives in frame 6, where gravity comes first and
    // the cut second: (-3.8 + 0.2) / 2 = -1.8.
    const std::vector<double> expected = {0, 0, -4.4, -4.2, -4.0, -3.8, -1.8, -1.6};
    ASSERT_EQ(ysp.size(), expected.size());
    for (size_t n = 0; n < ysp.size(); n++) EXPECT_NEAR(ysp[n], expected[n], 1e-9) << "frame " << n;
    EXPECT_TRUE(g_scrPlayerShootNCalls.empty()) << "the press that jumped does not fire";
    EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{86});
    EXPECT_EQ(Count(objJumpFx), 1);
    // The release has cleared the lock, without which the second press below could not fire.
    EXPECT_EQ(RealOf(self.jumpShootLock), 0);

    harness->KeyDown(vk_space);
    // The press needs three steps to reach the player. The key stays down, and one shot is
    // expected.
    Step(3);
    EXPECT_EQ(g_scrPlayerShootNCalls.size(), 1u) << "a new press in the air fires";
    ExpectNoError();
}

TEST_F(UpButtonTest, ReleasingHalvesOnlyARiseAndClearsTheGunsLocks)
{
    // A fall of 2 is left alone, since halving it would slow the descent. shotDelay is cleared
    // only when pBulDelayKill is set.
    const struct {
        double ysp, delayKill;
        double yspAfter, shotDelay;
    } cases[] = {{-3, 1, -1.5, 0}, {2, 1, 2, 0}, {-3, 0, -1.5, 1}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, 0, c.ysp);
        global.pBulDelayKill = c.delayKill;
        self.shotDelay = 1;
        // All three are set to 1 first, so the sum of 0 below proves that the release cleared each
        // of them.
        self.nonAuto = 1;
        self.jumpShootLock = 1;
        self.jetpacking = 1;
        Controls(false, false, true);
        scrUpButtonFunctions();
        EXPECT_EQ(RealOf(self.ysp), c.yspAfter) << c.ysp;
        EXPECT_EQ(RealOf(self.shotDelay), c.shotDelay) << c.delayKill;
        EXPECT_EQ(RealOf(self.nonAuto) + RealOf(self.jumpShootLock) + RealOf(self.jetpacking), 0);
    }
}

TEST_F(UpButtonTest, ASpinJumpKicksOffTheWallOppositeTheHeldSide)
{
    // Walls reaching one pixel inside the kick's reach on either side of x = 240.
    const int32_t right = Put(objects.wall, 247, 92);
    const int32_t left = Put(objects.wall, 217, 92);
    // The kick pushes away from the wall: left held with the wall on the right gives -2. When both
    // sides are held only left is looked at, so the wall on the right kicks and the wall on the
    // left does not.
    const struct {
        bool left, right, wallRight, wallLeft;
        double xsp; // 0: no kick
    } cases[] = {{true, false, true, false, -2},  {false, true, false, true, 2}, {true, true, true, false, -2},
                 {true, true, false, true, 0},    {true, false, false, true, 0}, {false, false, true, true, 0}};
    for (const auto& c : cases) {
        // A wall that a case does not want is parked far out of reach at 400 or 60.
        of.x(right) = c.wallRight ? 247 : 400;
        of.x(left) = c.wallLeft ? 217 : 60;
        PlacePlayer(240, 100, 0.5, 1);
        global.spinJumping = 1;
        global.dLeft = c.left;
        global.dRight = c.right;
        // A kick leaves this lock at 1, so it is cleared before the next case.
        self.jumpShootLock = 0;
        Controls(true, false, false);
        const int32_t dust = Count(objJumpFx);
        scrUpButtonFunctions();
        const bool kicked = c.xsp != 0;
        EXPECT_EQ(Count(objJumpFx) - dust, kicked ? 1 : 0) << c.left << c.right << c.wallRight << c.wallLeft;
        EXPECT_EQ(RealOf(global.spinJumping), 0) << "a kick, or a press that did neither, ends the spin";
        if (!kicked) {
            // The player is in the air, so without a wall to kick the press must not change the
            // fall of 1.
            EXPECT_EQ(RealOf(self.ysp), 1);
            continue;
        }
        // The kick replaces the old speed of 0.5 and does not add to it.
        EXPECT_EQ(RealOf(self.xsp), c.xsp);
        EXPECT_EQ(RealOf(self.ysp), -4);
        EXPECT_EQ(RealOf(of.image_angle(self.myJumpFx)), c.xsp < 0 ? 90 : 270);
        EXPECT_EQ(RealOf(self.tinyJumpThreshold), 1);
        // The lock keeps the press that kicked from also firing.
        EXPECT_EQ(RealOf(self.jumpShootLock), 1);
        EXPECT_EQ(RealOf(game::alarm[10]), 30);
    }
    ExpectNoError();
}

TEST_F(UpButtonTest, JustAfterAKickAPressUnderALowCeilingShootsInstead)
{
    Standing();
    const int32_t ceiling = Put(objects.wall, 232, 170);
    for (bool low : {true, false}) {
        // The player's y is 192, so the ceiling is placed at a y 22 or 72 above that; only the
        // near one turns the press into a shot.
        of.y(ceiling) = low ? 170 : 120;
        PlacePlayer(240, 192, 0, 0, true);
        // Set as a kick leaves it. The press uses it up in both cases, so the rule holds for one
        // press only.
        self.tinyJumpThreshold = 1;
        // Cleared to keep the hard-landing rule out of this test.
        self.hardLandJump = 0;
        ClearCalls();
        Controls(true, true, false);
        scrUpButtonFunctions();
        EXPECT_EQ(g_scrPlayerShootNCalls.size(), low ? 1u : 0u) << low;
        EXPECT_EQ(RealOf(self.ysp), low ? 0 : -4.4) << low;
        EXPECT_EQ(RealOf(self.tinyJumpThreshold), 0);
    }
}

TEST_F(UpButtonTest, AfterAHardLandingAPressJumpsOnlyCloseAboveTheGround)
{
    Put(objects.wall, 232, 200);
    // Standing height on this wall is 192, so the player is 4 and then 12 above it, in the air and
    // rising. Only the first is near enough to jump, but the flag is spent either way.
    for (double yy : {188.0, 180.0}) {
        PlacePlayer(240, yy, 0, -1);
        self.hardLandJump = 1;
        Controls(true, true, false);
        scrUpButtonFunctions();
        const bool close = yy == 188.0;
        EXPECT_EQ(RealOf(self.ysp), close ? -4.4 : -1) << yy;
        EXPECT_EQ(RealOf(self.hardLandJump), 0) << yy;
    }
}

TEST_F(UpButtonTest, AJumpInWaterOrWithRocketJump)
{
    // Water lowers the jump from 4.4 to 3.8 and replaces the dust with two bubbles. The rocket
    // raises it to 5 and keeps the dust, adding one blast and two puffs of smoke.
    const struct {
        double inWater, rocket;
        double ysp;
        int32_t bubbles, dust, blasts, smoke;
    } cases[] = {{0, 0, -4.4, 0, 1, 0, 0}, {1, 0, -3.8, 2, 0, 0, 0}, {0, 1, -5, 0, 1, 1, 2}};
    for (const auto& c : cases) {
        global.pugRocket = c.rocket;
        // The player is set up again after pugRocket is written, so that the init sees the value
        // of this case.
        scrPlayerInit();
        global.gInWater = c.inWater;
        PlacePlayer(240, 100, 0, 0, true);
        // Effects of earlier cases may still be alive, so the counts are taken before the jump and
        // only the increase is checked.
        const int32_t bubbles = Count(airBubbleMicro), dust = Count(objJumpFx), blasts = Count(bulletBlast),
                      smoke = Count(fxSmoke);
        ClearCalls();
        scrJump();
        EXPECT_EQ(RealOf(self.ysp), c.ysp) << c.inWater << c.rocket;
        EXPECT_EQ(Count(airBubbleMicro) - bubbles, c.bubbles);
        EXPECT_EQ(Count(objJumpFx) - dust, c.dust);
        EXPECT_EQ(Count(bulletBlast) - blasts, c.blasts);
        EXPECT_EQ(Count(fxSmoke) - smoke, c.smoke);
        EXPECT_EQ(g_soundPlayOLCalls.size(), c.inWater ? 1u : 0u);
        if (c.inWater) {
            // Either of two sounds is accepted.
            EXPECT_TRUE(g_soundPlayOLCalls[0][0] == 313 || g_soundPlayOLCalls[0][0] == 314);
        }
        if (c.rocket) {
            EXPECT_EQ(RealOf(of.sprite_index(self.myRocketBlast)), 461);
            EXPECT_EQ(RealOf(of.y(self.myRocketBlast)), RealOf(y) + 4);
            // The order matters in this check: the rocket's sound 344 comes before the jump's 86.
            EXPECT_EQ(FirstArguments(g_soundPlayCalls), (std::vector<double>{344, 86}));
        }
    }
    // Asleep there is no jump.
    self.napping = 1;
    PlacePlayer(240, 100, 0, 0, true);
    scrJump();
    EXPECT_EQ(RealOf(self.ysp), 0);
    ExpectNoError();
}

TEST_F(UpButtonTest, ASpinJumpStartsOnlyWithADirectionHeldAndNotInTheEnding)
{
    // The second and third cases differ only in global.ending, which shows that it alone stops the
    // spin.
    const struct {
        bool left;
        double ending, spin;
    } cases[] = {{false, 0, 0}, {true, 0, 1}, {true, 1, 0}};
    for (const auto& c : cases) {
        // A spin started by an earlier case would otherwise pass for one started here.
        global.spinJumping = 0;
        global.dLeft = c.left;
        global.ending = c.ending;
        PlacePlayer(240, 100, 0, 0, true);
        scrJump();
        EXPECT_EQ(RealOf(global.spinJumping), c.spin) << c.left << c.ending;
    }
}

TEST_F(UpButtonTest, ABounceSetsTheSpeedsOfThePlayerAndRecharges)
{
    const int32_t crate = Put(objects.mover, 100, 100);
    // An argument of 0 means no value given: xfjump 0 keeps the player's 0.5, and yfjump 0 falls
    // back to 2.7. The vertical value is negated, so 2.5 throws the player up at -2.5 and -2 sends
    // them down at 2.
    const struct {
        double xfjump, yfjump;
        double xsp, ysp;
    } cases[] = {{0, 0, 0.5, -2.7}, {0, -2, 0.5, 2}, {1.5, 2.5, 1.5, -2.5}};
    for (const auto& c : cases) {
        // The last case left the crate as self, and PlacePlayer has to work on the player.
        kit::g_Self = player;
        PlacePlayer(240, 192, 0.5, 3, true);
        global.spinJumping = 0;
        ClearCalls();
        // The bounce is called as the crate, so its results are read through playerId while yfjump
        // is read from the caller.
        kit::g_Self = Instance_FindById(crate);
        scrFjump(c.xfjump, c.yfjump);
        EXPECT_EQ(RealOf(self.yfjump), c.yfjump == 0 ? 2.7 : c.yfjump) << "kept on the caller";
        EXPECT_EQ(RealOf(self.yfjumpdef), 2.7);
        EXPECT_EQ(RealOf(of.xsp(playerId)), c.xsp) << c.xfjump << ", " << c.yfjump;
        EXPECT_EQ(RealOf(of.ysp(playerId)), c.ysp);
        EXPECT_EQ(RealOf(of.grounded(playerId)), 0);
        EXPECT_EQ(RealOf(global.spinJumping), 1);
        EXPECT_EQ(g_scrRechargeCalls.size(), 1u);
    }
    ExpectNoError();
}

TEST_F(UpButtonTest, TheJetpackCapsTheFallOnlyWithNoChargeLeft)
{
    global.pugJet = 1;
    self.shotDelay = 1;
    // Flying adds 0.5 to jetFrame, and the cap loosens as it grows: at 0.5 a fall of 2 is cut to
    // 1/60, while at 60.5 a fall of 0.5 passes unchanged. At 90 the time is used up, and with
    // charge left the jetpack stays off; both leave jetFrame and the fall as they were.
    const struct {
        double stammo, jetFrame, ysp;
        double jetpacking, jetFrameAfter, yspAfter;
    } cases[] = {{0, 0, 2, 1, 0.5, 1.0 / 60}, {0, 60, 0.5, 1, 60.5, 0.5}, {3, 0, 2, 0, 0, 2}, {0, 90, 2, 0, 90, 2}};
    for (const auto& c : cases) {
        global.stammo = c.stammo;
        self.jetFrame = c.jetFrame;
        // The flag starts as the opposite of what is expected, so the call itself has to change
        // it.
        self.jetpacking = 1 - c.jetpacking;
        PlacePlayer(240, 100, 0, c.ysp);
        Controls(false, true, false);
        scrUpButtonFunctions();
        EXPECT_EQ(RealOf(self.jetpacking), c.jetpacking) << c.stammo << ", " << c.jetFrame;
        EXPECT_EQ(RealOf(self.jetFrame), c.jetFrameAfter);
        EXPECT_NEAR(RealOf(self.ysp), c.yspAfter, 1e-12);
    }
    // A gun waiting for a release keeps the jetpack off.
    global.stammo = 0;
    self.jetFrame = 0;
    self.jetpacking = 0;
    // The held button and the fall of 2 carry over from the last case, so this repeats the first
    // case with nonAuto as the one difference.
    self.nonAuto = 1;
    scrUpButtonFunctions();
    EXPECT_EQ(RealOf(self.jetpacking), 0);
}

} // namespace
