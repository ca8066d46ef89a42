// The player object in the well room on the stand-in: a new player's set-up, and its
// frame: the wrap, the re-activation band, the time stop with its effects, the run timer,
// the flags its frame keeps, the death flags and the facing.
#include "game/player/PlayerFixture.h"

#include <algorithm>
#include <iterator>

namespace {

using namespace game;

class PlayerTest : public PlayerFixture {};

TEST_F(PlayerTest, ANewPlayerHasItsDefaultsItsAlarmsAndADepthMeter)
{
    // A failure prints the row's index, counted from 0 in reading order across the columns:
    // moveaccl is 4.
    const struct {
        kit::Ref variable;
        double value;
    } defaults[] = {
        {self.xx, 240},           {self.yy, 64},           {self.xsp, 0},           {self.ysp, 0},
        {self.moveaccl, 0.2},     {self.maxsp, 2},         {self.airMaxsp, 2.5},    {self.waterMaxsp, 2},
        {self.waterAirMaxsp, 2.3}, {self.decclsp, 0.4},    {self.airdeccl, 0.1},    {self.jumpsp, 4.4},
        {self.jumpspWater, 3.8},  {self.wallkicksp, 4},    {self.hardLandSp, 1.2},  {self.wallKickLength, 3},
        {self.grounded, 0},       {self.airstatus, 1},     {self.shotDelay, 1},     {self.jumpShootLock, 1},
        {self.shootLeg, -1},      {self.jetpacksnd, -1},   {self.jetMax, 90},       {self.dFlash, -1},
        {self.flickerAt, 45},     {self.flickerDur, 6},    {self.breathTimer, 120}, {self.afterImageNumber, 8},
        {self.afterImageInterval, 1}, {self.napping, 0},   {self.activatey, 0},     {self.checkStop, 0},
        {self.spriteIdle, 31},    {self.spriteRun, 27},    {self.imgspshoot, 0.25}, {mask_index, 31},
        {image_speed, 0.3},       {image_xscale, 1},       {self.alive, 1},         {global.oxygen, 100},
        {global.oxygenDepRate, 13}, {global.gemStreakTimer, 420}, {global.stammo, 8}, {global.achNoShot, 1},
        {global.achAreaNoLand, 1}, {global.ballooning, 0}, {global.firstLand, 0},
    };
    // Within single precision: the built-in image variables keep floats.
    for (size_t n = 0; n < std::size(defaults); n++)
        EXPECT_NEAR(RealOf(defaults[n].variable), defaults[n].value, 1e-7) << n;
    EXPECT_EQ(TextOf(self.emptyText), TextOf(langString("gunEmpty")));
    // If the key were missing, both sides of the check above could hold the same fallback and
    // still agree.
    EXPECT_NE(TextOf(self.emptyText), " ") << "the language file has the key";

    // -1 is an alarm that is not running.
    const double alarms[12] = {-1, -1, 30, -1, -1, 30, -1, 1, 60, 13, -1, -1};
    for (int32_t n = 0; n < 12; n++) EXPECT_EQ(RealOf(game::alarm[n]), alarms[n]) << "alarm " << n;
    // Nine rows of the spawn pose, row 0 the newest.
    for (int32_t row : {0, 8}) {
        // The pose repeats the defaults above: sprite 31, scale 1 and the spawn point (240, 64).
        // Rows 0 and 8 are the two ends of the history, so a fill that stops short shows up.
        const double pose[5] = {31, 0, 1, 240, 64};
        for (int32_t column = 0; column < 5; column++)
            EXPECT_EQ(RealOf(self.afterImage(row, column)), pose[column]) << row << ", " << column;
    }

    const std::vector<int32_t> meters = harness->Instances("objDepthMeter");
    ASSERT_EQ(meters.size(), 1u);
    EXPECT_EQ(RealOf(of.x(meters[0])), -100);
    EXPECT_EQ(RealOf(of.y(meters[0])), 64);
    const std::vector<int32_t> dithers = harness->Instances("objEnterDither");
    ASSERT_EQ(dithers.size(), 1u);
    EXPECT_EQ(RealOf(of.x(dithers[0])), RealOf(of.x(self.myCam)));
    EXPECT_EQ(RealOf(of.y(dithers[0])), RealOf(__view_get(1, 0)));
    EXPECT_TRUE(g_styleUpdateCalls.empty()) << "not a surface room, nor the first level";
}

TEST_F(PlayerTest, TheJumpSpeedByRocketAndStyle)
{
    // The rocket raises the base from 4.4 to 5, and style 3 then takes 0.85 of either: 4.4 * 0.85
    // = 3.74 and 5 * 0.85 = 4.25.
    const struct {
        double rocket, style, jumpsp;
    } cases[] = {{0, 0, 4.4}, {1, 0, 5}, {0, 3, 3.74}, {1, 3, 4.25}};
    for (const auto& c : cases) {
        global.pugRocket = c.rocket;
        global.playStyle = c.style;
        // Running the set-up again on the living player is enough, as it reads the upgrades and
        // the style each time.
        scrPlayerInit();
        EXPECT_NEAR(RealOf(self.jumpsp), c.jumpsp, 1e-12) << c.rocket << ", " << c.style;
    }
    ExpectNoError();
}

TEST_F(PlayerTest, TheUpgradesGiveTheirCompanionsAndOneDroneIsCounted)
{
    global.pugDecoy = 1;
    // Two drones are asked for and two appear, the second turned by 180 in both directions, but
    // the counter is set to 1 and does not follow their number.
    global.pugDrone = 2;
    global.pugLasersight = 1;
    scrPlayerInit();
    EXPECT_EQ(Count(decoyBalloon), 1);
    const std::vector<int32_t> drones = harness->Instances("objDrone");
    ASSERT_EQ(drones.size(), 2u);
    EXPECT_EQ(RealOf(of.xdir(drones[1])), 180);
    EXPECT_EQ(RealOf(of.ydir(drones[1])), 180);
    EXPECT_EQ(RealOf(global.droneNum), 1);
    // Without upgrades it is -1, as the defaults test shows.
    EXPECT_EQ(RealOf(self.shootLeg), 0);
}

TEST_F(PlayerTest, TheWellsMusicStopsAtTheFirstLevelAndTheCueWaitsAtTheOthers)
{
    const Value music = audio_play_sound(343, 10, 1);
    global.bgm = music;
    // Level 2 is tried first, while the music still plays; level 1 then stops it, which could not
    // be seen the other way round.
    global.level = 2;
    scrPlayerInit();
    EXPECT_EQ(RealOf(of.alarm(caller->m_id)[2]), 60);
    EXPECT_TRUE(bool(audio_is_playing(music)));
    global.level = 1;
    scrPlayerInit();
    EXPECT_FALSE(bool(audio_is_playing(music)));
}

TEST_F(PlayerTest, TheSurfaceRoomsPutThePlayerToSleepWithItsStyle)
{
    // Set before the room is entered, because the new player's set-up applies the style there.
    global.playStyle = 2;
    EnterRoom(rmMenu);
    EXPECT_EQ(RealOf(self.napping), 1);
    EXPECT_EQ(g_styleUpdateCalls, (std::vector<std::vector<double>>{{2}}));
    EXPECT_EQ(Count(objEnterDither), 0);
    Step();
    EXPECT_EQ(RealOf(self.xsp) + RealOf(self.ysp), 0) << "asleep it does not move";
    EXPECT_EQ(RealOf(self.jumpShootLock), 1);

    // The first level of the first area applies the style and opens the area's challenges.
    global.level = 1;
    // Level and area also have to stand before the room is entered: the set-up reads them to tell
    // the first level of the first area from the others.
    global.area = 1;
    EnterRoom(rmMain);
    EXPECT_EQ(RealOf(self.napping), 0);
    EXPECT_EQ(g_styleUpdateCalls, (std::vector<std::vector<double>>{{2}}));
    EXPECT_EQ(RealOf(global.achAreaNoDamage), 1);
}

TEST_F(PlayerTest, AWrapLevelWrapsBeyondItsTwoEdges)
{
    // The strip runs from 160 to 320. A player past one edge is put exactly on the other, so 320.5
    // becomes 160 and not 160.5. Standing on an edge is not beyond it, and neither is 320.000001,
    // which lies within the engine's comparison tolerance.
    const struct {
        double wrapMode, from, to;
    } cases[] = {{1, 320.5, 160}, {1, 159.5, 320}, {1, 320, 320}, {1, 160, 160}, {1, 320.000001, 320.000001},
                 {0, 320.5, 320.5}, {0, 159.5, 159.5}};
    for (const auto& c : cases) {
        global.wrapMode = c.wrapMode;
        PlacePlayer(c.from, 64);
        Step();
        EXPECT_EQ(RealOf(self.xx), c.to) << c.wrapMode << ", " << c.from;
        // The built-in x is the rounded copy of xx, which keeps the fraction.
        EXPECT_EQ(RealOf(x), RealOf(game::round(c.to))) << c.from;
    }
    ExpectNoError();
}

TEST_F(PlayerTest, TheLevelBelowTheViewComesToLifeSixteenPixelsAStep)
{
    // The view holds still: without the player's camera nothing moves it.
    WITH(camMain) instance_destroy();
    const double viewBottom = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0));
    // The sleeper's tile ends at y 216, so it lies above the view's bottom and the band passes it
    // while still growing.
    ASSERT_GT(viewBottom, 216);
    const int32_t sleeper = Put(TestObjects::Get().mover, 400, 200);
    CallNamed("instance_deactivate_object", {sleeper});
    // Deactivated instances are missing from the harness's list, which is how the test sees the
    // sleeper come to life.
    ASSERT_TRUE(harness->Instances("testMover").empty());
    for (int32_t step = 1; step <= 13; step++) {
        Step();
        ASSERT_EQ(RealOf(self.activatey), 16 * step);
        // After 12 steps the band ends at 192, short of the sleeper at 200; the 13th takes it to
        // 208 and wakes it.
        EXPECT_EQ(harness->Instances("testMover").size(), step >= 13 ? 1u : 0u) << "band to " << 16 * step;
    }
    Step(40);
    // The band stops growing at the first multiple of 16 that is 112 or more below the view's
    // bottom, so it ends less than 16 beyond that mark.
    EXPECT_GE(RealOf(self.activatey), viewBottom + 112);
    EXPECT_LT(RealOf(self.activatey), viewBottom + 128);
}

// The counts a time-stop change makes.
struct TimeMarks {
    // Both are the change over one step, not the number alive.
    int32_t shards, changes;
    // The amount after the step, not a difference.
    double shake;
};

TEST_F(PlayerTest, TimeStandsStillOutsideTheStripAndInTimeFields)
{
    const TestObjects& objects = TestObjects::Get();
    const auto marks = [] { return TimeMarks{Count(fxTimeShard), Count(fxTimeChange), RealOf(self.shakeAmt)}; };
    // Moves the player, takes one step and reports what that step added. Shards of earlier bursts
    // may still be alive, hence the counts on both sides of the step. The calls are cleared first,
    // so the sound checks see this step alone.
    const auto stepAt = [&](double px) {
        PlacePlayer(px, 64);
        ClearCalls();
        const TimeMarks before = marks();
        Step();
        const TimeMarks after = marks();
        return TimeMarks{after.shards - before.shards, after.changes - before.changes, after.shake};
    };

    TimeMarks m = stepAt(240);
    EXPECT_EQ(RealOf(global.pTimeStop), 0) << "the strip runs";
    EXPECT_EQ(m.shards + m.changes, 0);

    // Set low so that the refill on entering the side room shows, from 5 to 10.
    global.oxygen = 5;
    m = stepAt(100);
    EXPECT_EQ(RealOf(global.pTimeStop), 1) << "a side room stops time";
    EXPECT_EQ(m.shards, 3) << "one burst";
    EXPECT_EQ(m.changes, 1);
    EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{184});
    EXPECT_EQ(RealOf(global.bgmOn), 0);
    EXPECT_EQ(RealOf(global.oxygen), 10);

    // The effects belong to the change of state. A second step in the same place changes nothing
    // and so makes none.
    m = stepAt(100);
    EXPECT_EQ(RealOf(global.pTimeStop), 1) << "and holds";
    EXPECT_EQ(m.shards + m.changes, 0);
    EXPECT_TRUE(g_soundPlayCalls.empty());

    m = stepAt(240);
    EXPECT_EQ(RealOf(global.pTimeStop), 0) << "back in the strip";
    // Coming back makes twice the shards of going out: 3 for crossing the strip's border and 3 for
    // time starting again.
    EXPECT_EQ(m.shards, 6) << "the border's burst and the change's";
    EXPECT_EQ(m.changes, 1);
    EXPECT_EQ(FirstArguments(g_soundPlayCalls), std::vector<double>{185});
    EXPECT_EQ(g_bgmDuckCalls, (std::vector<std::vector<double>>{{200, 0.7}}));
    EXPECT_EQ(RealOf(global.bgmOn), 1);

    // The field's tile covers the player at (240, 64), so time stops inside the strip, where the
    // position alone would let it run.
    const int32_t field = Put(objects.timeField, 232, 56);
    m = stepAt(240);
    EXPECT_EQ(RealOf(global.pTimeStop), 1) << "a time field";
    EXPECT_EQ(m.shards, 6) << "two bursts";
    EXPECT_EQ(m.shake, 2);
    EXPECT_EQ(RealOf(self.shakeDur), 2);

    m = stepAt(100);
    EXPECT_EQ(m.shards + m.changes, 0) << "into a side room from a field: already stopped";
    // The field now spans x 60 to 76, clear of the player at 240, and the strip decides again.
    of.x(field) = 60;
    m = stepAt(240);
    EXPECT_EQ(RealOf(global.pTimeStop), 0);

    // Elsewhere only time fields count, with the change's effects alone.
    EnterRoom(rmMenu);
    // The player sleeps in the surface rooms, so it is woken by hand first.
    self.napping = 0;
    // The field spans x 152 to 168: 100 lies outside it and 160 inside. In the well 100 would have
    // stopped time by itself.
    Put(objects.timeField, 152, 56);
    m = stepAt(100);
    EXPECT_EQ(RealOf(global.pTimeStop), 0) << "no strip outside the wells";
    m = stepAt(160);
    EXPECT_EQ(RealOf(global.pTimeStop), 1);
    // One burst here, where the field in the well made two.
    EXPECT_EQ(m.shards, 3);
    EXPECT_EQ(m.changes, 1);
    ExpectNoError();
}

TEST_F(PlayerTest, TheRunTimerCountsOnlyInTheLiveWell)
{
    const TestObjects& objects = TestObjects::Get();
    const struct {
        const char* what;
        double death, bossDead, goalStop;
        bool onGoal;
        double counts;
    } cases[] = {{"playing", 0, 0, 0, false, 1},
                 {"dead", 1, 0, 0, false, 0},
                 {"boss beaten", 0, 2, 0, false, 0},
                 {"at the goal", 0, 0, 1, false, 0},
                 {"on a goal time field", 0, 0, 0, true, 0}};
    for (const auto& c : cases) {
        // A fresh room drops the goal field and the player's state of the case before. The globals
        // outlive it and are set again below.
        EnterRoom(rmMain);
        global.death = c.death;
        global.bossDead = c.bossDead;
        self.goalStop = c.goalStop;
        if (c.onGoal) Put(objects.goalField, 232, 56);
        PlacePlayer(240, 64, 1.5, 0);
        const Value before = global.gameTime;
        Step();
        EXPECT_EQ(RealOf(global.gameTime - before), c.counts) << c.what;
        // The speed the movement left is the step's move.
        EXPECT_EQ(RealOf(self.xx), c.goalStop ? 240 : 240 + RealOf(self.xsp)) << c.what;
        EXPECT_GT(RealOf(self.xsp), 1) << c.what;
        EXPECT_EQ(RealOf(x), RealOf(game::round(self.xx))) << c.what;
    }
    // Death, the boss and the goal flags are those of the last case, all 0, so the room alone
    // keeps the timer still.
    EnterRoom(rmMenu);
    const Value before = global.gameTime;
    Step();
    EXPECT_EQ(RealOf(global.gameTime), RealOf(before)) << "not in other rooms";
}

TEST_F(PlayerTest, StandingAtASignAndACameraLocker)
{
    const TestObjects& objects = TestObjects::Get();
    // Its top at 72 is standing height for a player at y 64.
    Put(objects.wall, 232, 72);
    const int32_t sign = Put(objects.sign, 232, 56);
    // Its hint stands where a sign's Create puts it.
    of.xx(sign) = 232;
    of.yy(sign) = 56;
    const int32_t locker = Put(objects.locker, 232, 56);
    // The first row comes back as the third to show that the hint returns once the sign allows it
    // again. In the last row the sign allows it, but a moving player gets none.
    const struct {
        double interactOk, xsp, interactable;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {1, 0, 1}, {1, 2, 0}};
    for (const auto& c : cases) {
        of.interactOk(sign) = c.interactOk;
        PlacePlayer(240, 64, c.xsp, 0, true);
        Step();
        EXPECT_EQ(RealOf(global.interactable), c.interactable) << c.interactOk << ", " << c.xsp;
        EXPECT_EQ(RealOf(global.pCamFocus), locker);
    }
    // Out of reach of the player, the locker lets the camera go, and -1 stands for no focus.
    of.x(locker) = 400;
    Step();
    EXPECT_EQ(RealOf(global.pCamFocus), -1);
}

TEST_F(PlayerTest, TheJetSoundLoopsWhileJettingAndStopsAfter)
{
    self.jetpacking = 1;
    Step(3);
    // Three steps of thrust make one call: while jetpacksnd holds a playing sound no other is
    // started.
    EXPECT_EQ(g_soundPlayCalls, (std::vector<std::vector<double>>{{343, 80, 1, 1}}));
    // Kept aside because the player's own handle goes back to -1 when the thrust ends, and the old
    // sound must still be asked whether it stopped.
    const Value sound = self.jetpacksnd;
    EXPECT_TRUE(bool(audio_is_playing(sound)));
    self.jetpacking = 0;
    Step();
    EXPECT_EQ(RealOf(self.jetpacksnd), -1);
    EXPECT_FALSE(bool(audio_is_playing(sound)));
    self.jetpacking = 1;
    Step();
    EXPECT_EQ(g_soundPlayCalls.size(), 2u) << "a new sound for a new thrust";
}

TEST_F(PlayerTest, DeathFlagsAndFacing)
{
    // The death animation starts only when the health runs out and the death was not seen before.
    // A player that is merely not alive sets the death flag without it. Health below 0 is brought
    // back to 0, so -2 reads 0 afterwards.
    const struct {
        const char* what;
        double hp, alive, prvdeath;
        double death, deathani;
    } cases[] = {{"health out", 0, 1, 0, 1, 1},
                 {"health below", -2, 1, 0, 1, 1},
                 {"death seen before", 0, 1, 1, 1, 0},
                 {"not alive", 3, 0, 0, 1, 0},
                 {"well", 3, 1, 0, 0, 0}};
    for (const auto& c : cases) {
        EnterRoom(rmMain);
        // Cleared by hand, as the global would carry the death of the case before into this one.
        global.death = 0;
        global.playerHp = c.hp;
        self.alive = c.alive;
        self.prvdeath = c.prvdeath;
        Step();
        EXPECT_EQ(RealOf(global.death), c.death) << c.what;
        EXPECT_EQ(RealOf(self.deathani), c.deathani) << c.what;
        EXPECT_EQ(RealOf(global.playerHp), std::max(c.hp, 0.0)) << c.what;
    }
    // The order matters: 0 comes after -1 and has to leave that direction standing. Only the sign
    // counts, so a scale of 2 gives 1.
    for (double scale : {-1.0, 0.0, 2.0}) {
        image_xscale = scale;
        Step();
        EXPECT_EQ(RealOf(global.plxDir), scale == 2.0 ? 1 : -1) << scale << ": 0 leaves it";
    }
}

TEST_F(PlayerTest, TheStepsPulsesMirrorsAndFallDepth)
{
    global.pFired = 1;
    global.pHit = 1;
    global.playerDamaged = 1;
    // A flag raised to 1 reads 2 after the first step and 0 after the second, so it lasts for one
    // step after the one that raised it. The flash flips its sign with each step while the player
    // is hurt: 1, -1, 1.
    const double seen[][3] = {{2, 2, 1}, {0, 0, -1}, {0, 0, 1}};
    for (int32_t step = 0; step < 3; step++) {
        Step();
        EXPECT_EQ(RealOf(global.pFired), seen[step][0]) << step;
        EXPECT_EQ(RealOf(global.pHit), seen[step][1]) << step;
        EXPECT_EQ(RealOf(self.dFlash), seen[step][2]) << "flashing while hurt, " << step;
    }
    global.playerDamaged = 0;
    image_speed = 0.25;
    Step();
    EXPECT_EQ(RealOf(self.dFlash), -1);
    EXPECT_EQ(RealOf(global.playerImageSpeed), 0.25);
    EXPECT_EQ(RealOf(global.playerSprite), RealOf(sprite_index));
    // The depth is measured from the spawn height of 64, not from the top of the room.
    EXPECT_EQ(RealOf(global.falldepth), RealOf(self.yy) - 64) << "below the start";
    EXPECT_EQ(RealOf(global.fallspeed), RealOf(self.ysp)) << "the fall speed the blood drops follow";
    // A blood drop lives on it without an unset read.
    instance_create(x, y, fxBlood);
    Step(3);
    ExpectNoError();
}

} // namespace
