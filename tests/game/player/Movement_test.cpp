// The movement state machine: the position mirrors and the point the enemies chase;
// acceleration, braking and friction step by step; walls beside, ledges ahead and the
// turn dust; the landing on the step after touch-down with its hop; footsteps; and the
// death sequence up to its menu.
#include "game/player/PlayerFixture.h"

#include <sstream>
#include <string>

namespace {

using namespace game;

// Places the player with chosen speeds, holds directions, and runs scrPlMovement alone for a
// single rule or Step for a whole frame. SetUp releases the inputs and clears the control lock and
// the death flag, since any of them left set would change what a step does. A movement step
// carries speed and flags into the next, so the case tables place the player again for each row
// and count dust as a difference.
class MovementTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        Hold(false, false);
        global.dUp = 0;
        global.dUpHeld = 0;
        global.dUpRel = 0;
        global.noControl = 0;
        global.death = 0;
    }

    // Writes both directions, so a call also releases the one not named. The state lasts over the
    // following steps until the next call.
    static void Hold(bool left, bool right)
    {
        global.dLeft = left;
        global.dRight = right;
    }

    // The speeds after each of `steps` movement steps.
    static std::string Speeds(int steps)
    {
        std::ostringstream seen;
        for (int n = 0; n < steps; n++) {
            scrPlMovement();
            // Adding 0.0 turns a negative zero into 0, which would otherwise print as -0 and fail
            // the text comparison. The stream's six digits also hide rounding noise, so 0.4 prints
            // as 0.4 after repeated subtraction.
            seen << RealOf(self.xsp) + 0.0 << (n + 1 < steps ? " " : "");
        }
        return seen.str();
    }

    const TestObjects& objects = TestObjects::Get();
};

TEST_F(MovementTest, BrakingTakesOneThreeAndFiveSteps)
{
    // On the ground a reversal loses the whole 2 and gains 0.2 the other way in one step. In the
    // air it loses 1.2 a step, 2.5 to 1.3 to 0.1, and turns on the third. Ground friction of 0.4
    // needs five steps from 2, and the sixth shows that it stops at 0. In the air with nothing
    // held the loss is just 0.1.
    const struct {
        const char* what;
        bool standing, left, inWater;
        double xsp;
        int steps;
        const char* speeds;
    } cases[] = {
        {"ground reversal", true, true, false, 2, 2, "-0.2 -0.4"},
        {"air reversal", false, true, false, 2.5, 4, "1.3 0.1 -0.1 -0.3"},
        {"ground stop", true, false, false, 2, 6, "1.6 1.2 0.8 0.4 0 0"},
        {"air drift", false, false, false, 1, 2, "0.9 0.8"},
        {"ground top speed", true, true, false, -1.9, 2, "-2 -2"},
        {"air top speed", false, true, false, -2.4, 2, "-2.5 -2.5"},
        {"water air top speed", false, true, true, -2.2, 2, "-2.3 -2.3"},
    };
    for (const auto& c : cases) {
        PlacePlayer(240, 100, c.xsp, 0, c.standing);
        // Set for every row, because the water lowers the top speed in the air from 2.5 to 2.3 and
        // would carry over to later rows.
        global.gInWater = c.inWater;
        Hold(c.left, false);
        // The three top speed rows start 0.1 below their limit, where a full gain of 0.2 would
        // overshoot: -1.9 would become -2.1 and is held at -2. The second step shows that the
        // limit also holds once reached.
        EXPECT_EQ(Speeds(c.steps), c.speeds) << c.what;
    }
    ExpectNoError();
}

TEST_F(MovementTest, BothDirectionsCancelAndTheRightWallTestRunsLast)
{
    // One wall on each side within reach, so with both directions held both wall tests can mark
    // the player. The 1 expected below is the right wall's mark; with left alone held the result
    // is -1.
    Put(objects.wall, 246, 92);
    Put(objects.wall, 218, 92);
    PlacePlayer(240, 100, 1, 0, true);
    global.spinJumping = 0;
    Hold(true, true);
    const int32_t dust = Count(objJumpSmallerFx);
    scrPlMovement();
    EXPECT_EQ(RealOf(self.xsp), 0);
    EXPECT_EQ(RealOf(self.againstWall), 1);
    EXPECT_EQ(RealOf(image_xscale), 1);
    EXPECT_EQ(RealOf(self.onEdge), -1);
    EXPECT_EQ(Count(objJumpSmallerFx), dust) << "a turn needs the other direction released";

    // Holding away from the wall keeps the mark until the input is released.
    Hold(true, false);
    scrPlMovement();
    EXPECT_EQ(RealOf(self.againstWall), -1);
    Hold(false, true);
    // The nearer wall is now at 218, 18 away where it was 6 before, so no wall test hits. The -1
    // from the step before has to survive while right is held, and is cleared by the step with
    // both released.
    PlacePlayer(200, 100, 0, 0, true);
    scrPlMovement();
    EXPECT_EQ(RealOf(self.againstWall), -1);
    Hold(false, false);
    scrPlMovement();
    EXPECT_EQ(RealOf(self.againstWall), 0);
}

TEST_F(MovementTest, TurnDustRisesOnlyWhenATurnStartsOnTheGround)
{
    // All rows turn to the left. Standing still or moving right makes it a turn with dust; already
    // moving left, being in the air or colliding with a wall makes none.
    const struct {
        bool standing;
        double xsp, wallColliding;
        int32_t dust;
    } cases[] = {{true, 0, 0, 1}, {true, 1, 0, 1}, {true, -1, 0, 0}, {false, 0, 0, 0}, {true, 0, 1, 0}};
    for (const auto& c : cases) {
        PlacePlayer(240, 100, c.xsp, 0, c.standing);
        self.wallColliding = c.wallColliding;
        Hold(true, false);
        // Dust of earlier rows may still be alive, so the new dust is counted as a difference.
        const int32_t dust = Count(objJumpSmallerFx);
        scrPlMovement();
        EXPECT_EQ(Count(objJumpSmallerFx) - dust, c.dust) << c.standing << " " << c.xsp << " " << c.wallColliding;
        // myLandFx is read just when this row made dust; otherwise it could still name the dust of
        // an earlier row.
        if (c.dust) {
            EXPECT_EQ(RealOf(of.emitTo(self.myLandFx)), -1);
        }
    }
}

TEST_F(MovementTest, TheLedgeProbeLooksFivePixelsAheadOfTheFacing)
{
    // The floor is this one block at 224. Probes at 240 - 5 = 235 and 232 + 5 = 237 find it and
    // give -1, while 240 + 5 = 245 and 228 - 5 = 223 miss it on either side and give 1.
    Put(objects.wall, 224, 108);
    const struct {
        double px, facing, onEdge;
    } cases[] = {{240, 1, 1}, {240, -1, -1}, {232, 1, -1}, {228, -1, 1}};
    for (const auto& c : cases) {
        PlacePlayer(c.px, 100, 0, 0, true);
        image_xscale = c.facing;
        scrPlMovement();
        EXPECT_EQ(RealOf(self.onEdge), c.onEdge) << c.px << ", facing " << c.facing;
    }
    PlacePlayer(240, 100, 0, 0, false);
    scrPlMovement();
    EXPECT_EQ(RealOf(self.onEdge), -1) << "in the air";
}

TEST_F(MovementTest, WithoutControlThePlayerStops)
{
    // The second pass is the control: with the same start and input the speed grows from 2 to 2.2,
    // so the 0 of the first pass comes from noControl. 2.2 is over the ground limit of 2, so this
    // is movement in the air.
    for (double noControl : {1.0, 0.0}) {
        global.noControl = noControl;
        PlacePlayer(240, 100, 2, 0);
        Hold(false, true);
        scrPlMovement();
        EXPECT_EQ(RealOf(self.xsp), noControl ? 0 : 2.2) << noControl;
    }
}

// Falling onto a floor: the touch-down step, then the landing step, with its hop when a
// direction is held after a hard landing.
TEST_F(MovementTest, ALandingTakesTwoStepsAndAHardOneHopsWithADirectionHeld)
{
    const struct {
        const char* what;
        bool held;
        double style, inWater;
        double hop; // 0: the landing sound
    } cases[] = {{"held", true, 0, 0, -1}, {"in water", true, 0, 1, -0.75}, {"none held", false, 0, 0, 0},
                 {"style 3", true, 3, 0, 0}};
    for (const auto& c : cases) {
        // Entering the room anew starts each row without the floor and effects of the last, which
        // is why the floor is put down after it.
        EnterRoom(rmMain);
        Put(objects.wall, 224, 200);
        Put(objects.wall, 240, 200);
        global.playStyle = c.style;
        Hold(false, false);
        PlacePlayer(240, 190, 0, 4);
        // The whole frame brings the player onto the floor and sets grounded, but airstatus stays
        // 1. The next movement step finds this pair and does the landing, so the flags below are
        // set between the two.
        Step();
        ASSERT_EQ(RealOf(self.grounded), 1) << c.what;
        ASSERT_EQ(RealOf(self.airstatus), 1) << "not landed yet: " << c.what;
        ASSERT_EQ(RealOf(self.hardLand), 1) << c.what;
        ClearCalls();
        global.gInWater = c.inWater;
        // The flags start opposite to what the landing should leave, so each check below proves a
        // write.
        global.achNoLand = 1;
        global.bgmOn = 0;
        self.noChargeMsg = 1;
        global.spinJumping = 1;
        self.airborneShot = 1;
        Hold(c.held, false);
        const int32_t dust = Count(objJumpSmallerFx);
        scrPlMovement();
        EXPECT_EQ(RealOf(global.achNoLand) + RealOf(global.achAreaNoLand), 0) << c.what;
        EXPECT_EQ(RealOf(global.bgmOn), 1);
        EXPECT_EQ(g_levelBeginCueCalls.size(), 1u);
        // With left held the landing step also starts a turn, so there are two clouds of dust and
        // not one.
        EXPECT_EQ(Count(objJumpSmallerFx) - dust, c.held ? 2 : 1) << "the turn's and the landing's: " << c.what;
        EXPECT_EQ(RealOf(self.hardLand), 0);
        EXPECT_EQ(RealOf(self.noChargeMsg) + RealOf(global.spinJumping) + RealOf(self.airborneShot), 0);
        // A hop goes up at 1, or 0.75 in water, and plays sound 88 in place of the landing sound.
        // It sets hardLandJump and gives alarm 6 15 steps, and that alarm clears the flag again.
        if (c.hop != 0) {
            EXPECT_EQ(RealOf(self.ysp), c.hop) << c.what;
            EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{88}) << c.what;
            EXPECT_TRUE(g_soundLandCalls.empty());
            EXPECT_EQ(RealOf(self.hardLandJump), 1);
            EXPECT_EQ(RealOf(game::alarm[6]), 15);
            EXPECT_EQ(RealOf(self.airstatus), 1) << "in the air again: the next touch-down lands anew";
        } else {
            EXPECT_EQ(g_soundLandCalls.size(), 1u) << c.what;
            EXPECT_EQ(RealOf(self.airstatus), 0);
        }
        ClearCalls();
        // After a hop airstatus is still 1, so this second step also checks that the level cue
        // does not depend on airstatus alone.
        scrPlMovement();
        EXPECT_TRUE(g_levelBeginCueCalls.empty()) << "one landing: " << c.what;
    }
}

TEST_F(MovementTest, ALandingInASurfaceRoomCuesNoLevelMusic)
{
    EnterRoom(rmMenu);
    self.napping = 0;
    global.bgmOn = 0;
    global.achNoLand = 1;
    PlacePlayer(240, 100, 0, 0, true);
    // Standing with airstatus 1 is the state a touch-down leaves, so the next step lands without a
    // fall.
    self.airstatus = 1;
    ClearCalls();
    scrPlMovement();
    EXPECT_TRUE(g_levelBeginCueCalls.empty());
    EXPECT_EQ(RealOf(global.bgmOn), 0);
    EXPECT_EQ(RealOf(global.achNoLand), 0) << "the challenge flags clear all the same";
    EXPECT_EQ(g_soundLandCalls.size(), 1u);
}

TEST_F(MovementTest, StandingEndsTheComboUnlessTimeStandsStill)
{
    for (double timeStop : {0.0, 1.0}) {
        global.pTimeStop = timeStop;
        // The fraction in y shows that standing puts yy on a whole pixel, 100.4 to 100. This and
        // the end of the jetpack happen in both passes; just the end of the combo waits while time
        // stands still.
        PlacePlayer(240, 100.4, 0, 0, true);
        self.jetpacking = 1;
        self.jetFrame = 30;
        ClearCalls();
        scrPlMovement();
        EXPECT_EQ(g_comboDoneCalls.size(), timeStop ? 0u : 1u);
        EXPECT_EQ(RealOf(self.yy), 100);
        EXPECT_EQ(RealOf(self.jetpacking) + RealOf(self.jetFrame), 0);
    }
}

TEST_F(MovementTest, OneFootstepAsTheRunEntersFrameOneOrFive)
{
    // A step counts when the frame has just been entered, judged by going back one advance of 0.3.
    // 1.1 - 0.3 = 0.8 was still frame 0, so it sounds; 1.4 - 0.3 = 1.1 was already frame 1, so it
    // does not. Exactly 5.0 counts as entered, and styles 2 and 3 make no footstep at all.
    const struct {
        double style, frame;
        size_t steps;
    } cases[] = {{0, 1.1, 1}, {0, 1.4, 0}, {0, 5.2, 1}, {0, 2.1, 0}, {2, 1.1, 0}, {3, 5.2, 0}, {1, 5.0, 1}};
    for (const auto& c : cases) {
        global.playStyle = c.style;
        PlacePlayer(240, 100, 0, 0, true);
        sprite_index = self.spriteRun;
        self.imgsprun = 0.3;
        image_index = c.frame;
        ClearCalls();
        scrPlMovement();
        EXPECT_EQ(g_soundFootstepCalls.size(), c.steps) << "style " << c.style << ", frame " << c.frame;
    }
}

TEST_F(MovementTest, AShotInTheAirRestartsTheAnimation)
{
    PlacePlayer(240, 100, 0, 1);
    // airstatus 0 and frame 3 are set against the expected 1 and 0, so both changes are seen.
    self.airstatus = 0;
    global.pFired = 1;
    image_index = 3;
    scrPlMovement();
    EXPECT_EQ(RealOf(self.airborneShot), 1);
    EXPECT_EQ(RealOf(self.airstatus), 1);
    EXPECT_EQ(RealOf(image_index), 0);
    EXPECT_EQ(RealOf(sprite_index), RealOf(self.spriteShoot));
}

TEST_F(MovementTest, DeathSavesOnceAndOpensTheMenuAfterTheAnimation)
{
    global.playerHp = 0;
    ClearCalls();
    // This frame just turns zero health into the death flag. The sound, the flash, the save and
    // the first alarm follow in the next frame, which is frame 0 of the loop.
    Step();
    ASSERT_EQ(RealOf(global.death), 1);
    EXPECT_TRUE(g_saveStatsCalls.empty()) << "handled the step after";
    int menuAt = -1;
    // The limit of 400 ends the loop if no menu comes; menuAt then stays -1 and fails the check
    // below.
    for (int frame = 0; frame < 400 && menuAt < 0; frame++) {
        Step();
        if (frame == 0) {
            EXPECT_EQ(Count(objDeathFlashFx), 1);
            EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{89});
        }
        if (Count(DeathMenu) > 0) menuAt = frame;
    }
    // Alarm 0 of 1.5 x room_speed, which the death flash made just before has slowed to 20,
    // counted down in the handling step's own alarm pass.
    EXPECT_EQ(menuAt, int(20 * 1.5) - 1 + 120);
    EXPECT_EQ(g_saveStatsCalls.size(), 1u);
    EXPECT_EQ(RealOf(self.deathani), -2);
    // Longer than the 120 steps between the phases, so an alarm set again by mistake would have
    // time to open a second menu.
    Step(200);
    EXPECT_EQ(Count(DeathMenu), 1);
    ExpectNoError();
}

TEST_F(MovementTest, TheThirdPressDuringDeathOpensTheMenuAtOnce)
{
    PlacePlayer(240, 100, 0.05, -2);
    // Enters the first death phase by hand, without the health check, so no animation alarm opens
    // the menu before the presses do.
    global.death = 1;
    self.deathani = 1;
    for (int press = 1; press <= 4; press++) {
        // Written before each step so that every step sees a press, whatever the last one did to
        // the flag.
        global.dUp = 1;
        scrPlMovement();
        EXPECT_EQ(Count(DeathMenu), press >= 3 ? 1 : 0) << press;
    }
    EXPECT_EQ(RealOf(self.deathani), -2);
    // The fourth press is still counted but opens nothing, as deathani is already at its last
    // value.
    EXPECT_EQ(RealOf(self.forceSkip), 4);
    EXPECT_EQ(RealOf(self.prvdeath), 1);
    EXPECT_EQ(g_saveStatsCalls.size(), 1u);
    // Four steps halve -2 to -1, -0.5, -0.25 and -0.125, which is -2 / 16.
    EXPECT_NEAR(RealOf(self.ysp), -2.0 / 16, 1e-12) << "a rise halves every step";
    EXPECT_EQ(RealOf(self.xsp), 0) << "the body's pose stops a slide below 0.5";

    // The alarm later opens no second menu.
    CallNamed("event_perform", {ev_alarm, 0});
    // Alarm 0 finds deathani at -2 and does nothing; this is what keeps a skipped animation from
    // ending twice.
    EXPECT_EQ(Count(DeathMenu), 1);
}

TEST_F(MovementTest, TheMirrorsHoldThePositionFromBeforeTheMove)
{
    PlacePlayer(250, 80, 1, 0);
    // The speed of 1 moves the player during this frame, yet the mirrors still hold 250. Code that
    // reads plx later in the frame sees the position from its start.
    Step();
    EXPECT_EQ(RealOf(global.plx), 250);
    EXPECT_EQ(RealOf(global.ply), 80);
    EXPECT_EQ(RealOf(global.eplx), 250);
    EXPECT_EQ(RealOf(global.eply), 80);
}

// The balloons write 1 into the flag when they find it cleared while held: 1 names an
// object, not a decoy, and the enemies then chase the player.
TEST_F(MovementTest, TheEnemiesChaseAHeldDecoyOnlyWhenItExists)
{
    const int32_t balloon = Put(decoyBalloon, 300, 40);
    const int32_t gone = Put(decoyBalloon, 100, 100);
    // Leaves an id that looks like a balloon's but has no instance behind it, for the row that
    // holds it.
    instance_destroy(gone);
    // The balloon at (300, 40) is chased just when the upgrade is owned and the held id exists.
    // Without the upgrade, with the 1, with the destroyed id or with 0, the target is the player's
    // (250, 80).
    const struct {
        double owned, held;
        double eplx, eply;
    } cases[] = {{1, double(balloon), 300, 40}, {0, double(balloon), 250, 80}, {1, 1, 250, 80},
                 {1, double(gone), 250, 80},    {1, 0, 250, 80}};
    for (const auto& c : cases) {
        global.pugDecoy = c.owned;
        global.ballooning = c.held;
        PlacePlayer(250, 80);
        Step();
        EXPECT_EQ(RealOf(global.eplx), c.eplx) << c.owned << ", " << c.held;
        EXPECT_EQ(RealOf(global.eply), c.eply) << c.owned << ", " << c.held;
        ExpectNoError();
    }
}

} // namespace
