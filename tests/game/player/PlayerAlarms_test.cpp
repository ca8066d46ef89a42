// The player's timers: the flags alarms 1-6 and 10 clear, the death phases of alarm 0,
// the after-image record, the breath bubbles and the oxygen clock with its drowning.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

// Rings single alarm events with the state set by hand, and runs whole frames with Step where the
// time between ticks matters. Handlers that repeat set their own alarm again, so the tests read
// game::alarm after a ring to learn the next wait. OxygenTicks turns a run of frames into the
// frame numbers of the changes, and the tests compare the gaps between them.
class PlayerAlarmsTest : public PlayerFixture {
protected:
    // The player's alarm event n, run as the alarm pass runs it.
    static void Ring(int32_t n) { CallNamed("event_perform", {ev_alarm, n}); }

    // The player held in a pool, so frames pass under water without falling.
    void UnderWater()
    {
        for (double px : {224, 240})
            for (double py : {48, 64, 80}) Put(TestObjects::Get().water, px, py);
        // Keeps the player in place, since sinking out of the blocks would end the time under
        // water. The frame after it is needed for gInWater to be set from the blocks.
        self.goalStop = 1;
        Step();
        ASSERT_EQ(RealOf(global.gInWater), 1);
    }

    // The frames, counted from 0, in which the oxygen changed over `frames` frames.
    std::vector<int> OxygenTicks(int frames)
    {
        std::vector<int> ticks;
        for (int frame = 0; frame < frames; frame++) {
            const double before = RealOf(global.oxygen);
            Step();
            // Any change counts, a refill as well as a loss.
            if (RealOf(global.oxygen) != before) ticks.push_back(frame);
        }
        return ticks;
    }
};

TEST_F(PlayerAlarmsTest, TheShortTimersClearTheirFlags)
{
    // flag refers to the game's own variable, so assigning to it in the loop sets that variable
    // even though the row is const.
    const struct {
        int32_t alarm;
        kit::Ref flag;
    } timers[] = {{1, global.playerDamaged}, {2, self.shotDelay},   {4, self.wet},
                  {5, self.jumpShootLock},   {6, self.hardLandJump}, {10, self.tinyJumpThreshold}};
    for (const auto& t : timers) {
        t.flag = 1;
        Ring(t.alarm);
        EXPECT_EQ(RealOf(t.flag), 0) << "alarm " << t.alarm;
    }
    ExpectNoError();
}

TEST_F(PlayerAlarmsTest, TheDeathAnimationShowsTheMenu120StepsAfterItsFirstPhase)
{
    // Phase 1 goes to -1 and waits 120 more steps, with dust just on the ground. Phase -1 goes to
    // -2, opens the menu and leaves the alarm off at -1. 0 and -2 are left alone, so a late or
    // repeated ring opens nothing.
    const struct {
        double deathani;
        bool grounded;
        double after, alarm;
        int32_t dust, menus;
    } cases[] = {{1, true, -1, 120, 1, 0}, {1, false, -1, 120, 0, 0}, {-1, true, -2, -1, 0, 1}, {0, true, 0, -1, 0, 0},
                 {-2, true, -2, -1, 0, 0}};
    for (const auto& c : cases) {
        // Dust and menus are compared as totals, so each row needs a room without those of the
        // last.
        EnterRoom(rmMain);
        self.deathani = c.deathani;
        self.grounded = c.grounded;
        Ring(0);
        EXPECT_EQ(RealOf(self.deathani), c.after) << c.deathani;
        EXPECT_EQ(RealOf(game::alarm[0]), c.alarm) << c.deathani;
        EXPECT_EQ(Count(objJumpSmallerFx), c.dust) << c.deathani;
        EXPECT_EQ(Count(DeathMenu), c.menus) << c.deathani;
    }
}

TEST_F(PlayerAlarmsTest, TheAfterImagesHoldTheLastNinePosesNewestFirst)
{
    PlacePlayer(240, 64, 1, 0);
    self.goalStop = 0;
    std::vector<double> xs;
    // Twelve frames for nine rows, so the three oldest poses must have dropped out. Row 0 holds
    // the x of frame 11 and row 8 that of frame 3.
    for (int frame = 0; frame < 12; frame++) {
        Step();
        xs.push_back(RealOf(x));
    }
    for (int32_t row = 0; row <= 8; row++)
        EXPECT_EQ(RealOf(self.afterImage(row, 3)), xs[xs.size() - 1 - row]) << "row " << row;
    EXPECT_EQ(RealOf(self.afterImage(0, 0)), RealOf(sprite_index));
    EXPECT_EQ(RealOf(self.afterImage(0, 4)), RealOf(y));

    self.afterImageOn = 0;
    // Moved far away from the recorded path, so a pose still being recorded would change row 0 to
    // about 300.
    PlacePlayer(300, 64);
    Step(2);
    EXPECT_EQ(RealOf(game::alarm[7]), -1) << "the record stops";
    EXPECT_EQ(RealOf(self.afterImage(0, 3)), xs.back());
}

TEST_F(PlayerAlarmsTest, ABreathIsFourBubblesWithItsSoundAndAPauseByTheOxygen)
{
    global.gInWater = 1;
    self.goalStop = 0;
    self.breath = 0;
    // The values sit on both sides of the limits: 41 keeps the calm sound and 120 steps of pause,
    // 40 and 21 change to sound 310 with 60, and 20 shortens the pause to 40.
    const struct {
        double oxygen;
        double sound, alarm;
    } cases[] = {{41, 306, 120}, {40, 310, 60}, {21, 310, 60}, {20, 310, 40}};
    for (const auto& c : cases) {
        global.oxygen = c.oxygen;
        ClearCalls();
        const int32_t bubbles = Count(airBubbleMicro);
        // The first three bubbles of a breath follow 5 steps apart; the fourth sets breath back to
        // 0 and starts the long pause.
        for (int32_t bubble = 1; bubble <= 3; bubble++) {
            Ring(8);
            EXPECT_EQ(RealOf(game::alarm[8]), 5);
        }
        Ring(8);
        EXPECT_EQ(Count(airBubbleMicro) - bubbles, 4);
        EXPECT_EQ(RealOf(self.breath), 0);
        // Compared with a list of one, so the sound plays once in the four rings and not with each
        // bubble.
        EXPECT_EQ(FirstArguments(g_soundPlayOLCalls), std::vector<double>{c.sound}) << c.oxygen;
        EXPECT_EQ(RealOf(game::alarm[8]), c.alarm) << c.oxygen;
    }
    // Out of the water, dead or stopped at the goal there is no bubble, but the alarm goes on at
    // 120. The oxygen is still 20 from the last row, so the wait does not follow the meter here.
    const struct {
        double inWater, death, goalStop;
    } idle[] = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}};
    for (const auto& c : idle) {
        global.gInWater = c.inWater;
        global.death = c.death;
        self.goalStop = c.goalStop;
        const int32_t bubbles = Count(airBubbleMicro);
        Ring(8);
        EXPECT_EQ(Count(airBubbleMicro), bubbles);
        EXPECT_EQ(RealOf(game::alarm[8]), 120);
    }
    ExpectNoError();
}

TEST_F(PlayerAlarmsTest, UnderWaterTheOxygenDrainsEveryThirteenStepsAndSixAboveAHundred)
{
    UnderWater();
    // Three ticks take 103 to 100. The wait follows the value after the tick: 102 and 101 are
    // above 100 and wait 6, while 100 already waits 13.
    global.oxygen = 103;
    const std::vector<int> ticks = OxygenTicks(60);
    ASSERT_GE(ticks.size(), 5u);
    const double gaps[] = {6, 6, 13, 13};
    // Gaps are compared and not frame numbers, because the clock was already running when the test
    // set the oxygen.
    for (size_t n = 0; n < std::size(gaps); n++) EXPECT_EQ(ticks[n + 1] - ticks[n], gaps[n]) << n;
    EXPECT_EQ(RealOf(global.oxygen), 100 - double(ticks.size() - 3));

    global.hardMode = 1;
    // Has to run after hardMode is set for the shorter wait of 7 to apply. goalStop is then set
    // again so that the player stays in the pool.
    scrPlayerInit();
    self.goalStop = 1;
    const std::vector<int> hard = OxygenTicks(30);
    ASSERT_GE(hard.size(), 3u);
    EXPECT_EQ(hard[2] - hard[1], 7);
}

TEST_F(PlayerAlarmsTest, TheClockPausesWhileTimeStandsOrThePlayerIsHurtAndRefillsInTheAir)
{
    // From 50 a tick takes one point under water, nothing while time stands or the player is hurt,
    // and fills up to 100 at once in the air. The alarm is set to 13 in all four rows, so a paused
    // clock keeps ticking.
    const struct {
        double inWater, timeStop, damaged;
        double oxygen;
    } cases[] = {{1, 0, 0, 49}, {1, 1, 0, 50}, {1, 0, 1, 50}, {0, 0, 0, 100}};
    for (const auto& c : cases) {
        global.gInWater = c.inWater;
        global.pTimeStop = c.timeStop;
        global.playerDamaged = c.damaged;
        global.oxygen = 50;
        Ring(9);
        EXPECT_EQ(RealOf(global.oxygen), c.oxygen) << c.inWater << c.timeStop << c.damaged;
        EXPECT_EQ(RealOf(game::alarm[9]), 13);
    }
}

TEST_F(PlayerAlarmsTest, AnEmptyMeterHurtsOnceThenWaitsOutTheHurtPeriod)
{
    global.gInWater = 1;
    global.pTimeStop = 0;
    global.playerDamaged = 0;
    global.playerHp = 3;
    // The last point: the tick that brings the meter to 0 also hurts, without waiting for another.
    global.oxygen = 1;
    PlacePlayer(240, 100, 0, 2);
    global.plx = 240;
    global.ply = 90;
    ClearCalls();
    Ring(9);
    EXPECT_EQ(RealOf(global.oxygen), 0);
    EXPECT_EQ(RealOf(global.playerHp), 2);
    EXPECT_EQ(g_scrDmgCalcFxPlayerCalls, (std::vector<std::vector<double>>{{1, 90}}));
    EXPECT_EQ(FirstArguments(g_soundPlayCalls), (std::vector<double>{5}));
    EXPECT_EQ(g_bgmDuckCalls, (std::vector<std::vector<double>>{{500, 0.7}}));
    EXPECT_EQ(RealOf(global.pHit), 1);
    EXPECT_EQ(RealOf(global.playerDamaged), 1);
    // Alarm 1 clears playerDamaged, so the meter can hurt again after 240 steps at the earliest.
    EXPECT_EQ(RealOf(game::alarm[1]), 240);
    EXPECT_EQ(RealOf(room_speed), 40);
    EXPECT_EQ(RealOf(of.slown(caller->m_id)), 23);
    EXPECT_EQ(RealOf(of.alarm(caller->m_id)[0]), 40);
    EXPECT_EQ(g_scrFjumpCalls, (std::vector<std::vector<double>>{{0, 0.5}}));
    // The fall at 2 is replaced by a small rise of 0.5, not reduced by it.
    EXPECT_EQ(RealOf(self.ysp), -0.5);
    ASSERT_EQ(g_scrEffectSpawnCalls.size(), 1u);
    EXPECT_EQ(g_scrEffectSpawnCalls[0][2], 114);

    // Still hurt: nothing; then the first tick after it hurts again.
    Ring(9);
    EXPECT_EQ(RealOf(global.playerHp), 2);
    // Does by hand what alarm 1 would do at the end of the hurt period.
    global.playerDamaged = 0;
    Ring(9);
    EXPECT_EQ(RealOf(global.playerHp), 1);

    // The last point: no effect; dead: only the invulnerability.
    global.playerDamaged = 0;
    ClearCalls();
    Ring(9);
    EXPECT_EQ(RealOf(global.playerHp), 0);
    EXPECT_TRUE(g_scrEffectSpawnCalls.empty());
    // With death set a ring gives hitInvi its 240 but leaves health at 0 and playerDamaged clear,
    // so health does not go below zero.
    global.death = 1;
    global.playerDamaged = 0;
    self.hitInvi = 0;
    Ring(9);
    EXPECT_EQ(RealOf(self.hitInvi), 240);
    EXPECT_EQ(RealOf(global.playerHp), 0);
    EXPECT_EQ(RealOf(global.playerDamaged), 0);
    ExpectNoError();
}

} // namespace
