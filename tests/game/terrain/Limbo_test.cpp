// The limbo's things: the ambience emitters' side, sound and waking; the debris's bob and
// its break under a falling player; the shards' knocks, drift and removal.
#include "game/ScriptWatch.h"
#include "game/terrain/WellThingsFixture.h"

#include <cmath>

namespace limbo_test {

using namespace game;

// Places an emitter, a piece of debris or a shard, sets the globals it reads, steps, and checks
// its variables or whether it still exists. The first class stands in for the player with
// global.plx and global.ply alone. LimboPlayerTest holds a real player, because breaking debris
// depends on the player's vertical speed and height. Globals such as pFired, pTimeStop and death
// keep their value until a test changes them, so each test switches them around its steps.
class LimboTest : public WellThingsFixture {
protected:
    void SetUp() override
    {
        WellThingsFixture::SetUp();
        global.easter = 0;
        global.noBgm = 0;
        global.pFired = 0;
        // Distances are measured from this point; its x equals the left-hand position an emitter
        // moves to.
        global.plx = 80;
        global.ply = 100;
    }
};

TEST_F(LimboTest, AnEmitterMovesToItsSideAndHoldsASoundOnlyInTheHiddenAbyss)
{
    const double width = RealOf(room_width);
    // Exactly half the width still counts as left and goes to 80; one pixel more goes to width -
    // 80. The sound needs area 5 and easter together, as the second and third rows show by lacking
    // one of them.
    const struct {
        double area, easter, x, movedTo;
        bool sound;
    } cases[] = {
        {5, 1, width / 2 + 1, width - 80, true}, {5, 0, width / 2, 80, false},
        {4, 1, 10, 80, false},                   {5, 1, width / 2, 80, true},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.easter = c.easter;
        // The globals are set first because the emitter picks its side and sound on creation; no
        // step runs before the checks.
        const int32_t emitter = Put(voidAmbience, c.x, 200);
        EXPECT_EQ(RealOf(of.x(emitter)), c.movedTo);
        EXPECT_EQ(RealOf(of.tomato(emitter)), c.sound ? 1 : 0);
        EXPECT_EQ(RealOf(of.ambCycle(emitter)), c.sound ? 200 : 191);
        // A real sound handle is 0 or more, while -1 marks an emitter without one.
        if (c.sound) EXPECT_GE(RealOf(of.amb(emitter)), 0);
        else EXPECT_EQ(RealOf(of.amb(emitter)), -1);
        instance_destroy(emitter);
    }
    ExpectNoError();
}

TEST_F(LimboTest, ATimeStopWakesAnEmitterOnlyWithinAHundredAndSixtyPixels)
{
    const int32_t emitter = Put(voidAmbience, 10, 100);
    global.pTimeStop = 1;
    // The emitter made at x 10 has moved to 80, at the player's height, so this is exactly 160
    // away and the limit itself is outside.
    global.plx = 80 + 160;
    Step();
    EXPECT_EQ(RealOf(of.voidAmb(emitter)), 0) << "exactly 160 away";
    global.death = 1;
    // The player is back on top of the emitter, so only the death flag can keep it asleep;
    // clearing that flag alone then wakes it.
    global.plx = 80;
    Step();
    EXPECT_EQ(RealOf(of.voidAmb(emitter)), 0) << "the dead player wakes nothing";
    global.death = 0;
    Step();
    EXPECT_EQ(RealOf(of.voidAmb(emitter)), 1);
    global.pTimeStop = 0;
    Step();
    EXPECT_EQ(RealOf(of.voidAmb(emitter)), 0) << "forgotten when time runs";
    ExpectNoError();
}

TEST_F(LimboTest, TheHiddenSoundResumesInATimeStopButNotForADeadPlayer)
{
    global.area = 5;
    global.easter = 1;
    const int32_t emitter = Put(voidAmbience, 10, 100);
    // The handle is kept so that the same sound is asked about throughout; it exists from creation
    // but starts paused.
    const Value sound = of.amb(emitter);
    EXPECT_TRUE(bool(audio_is_paused(sound)));
    Step();
    EXPECT_TRUE(bool(audio_is_paused(sound))) << "time runs";
    global.pTimeStop = 1;
    global.death = 1;
    Step();
    EXPECT_TRUE(bool(audio_is_paused(sound)));
    global.death = 0;
    global.noBgm = 1;
    // The emitter is at x 80, so the player is 1920 pixels off: the 160-pixel limit on waking does
    // not hold for this sound, nor does noBgm keep it silent.
    global.plx = 2000;
    Step();
    EXPECT_FALSE(bool(audio_is_paused(sound))) << "resumed though the player is far";
    ExpectNoError();
}

TEST_F(LimboTest, AnEmitterOutsideTheWellRoomIsNeverCulled)
{
    const int32_t emitter = Put(voidAmbience, 10, -2000);
    Step(2);
    EXPECT_TRUE(instance_exists(emitter));
}

TEST_F(LimboTest, DebrisBobsThreePixelsAboutItsStartAndTiltsWithIt)
{
    const int32_t debris = Put(limboDebris, 60, 100);
    for (int32_t step = 0; step < 200; step++) {
        Step();
        const double floaty = RealOf(of.floaty(debris));
        // The small margin leaves room for rounding at the top of the swing.
        EXPECT_LE(std::abs(floaty), 3.0001);
        EXPECT_NEAR(RealOf(of.yy(debris)), 100 + floaty, 1e-9);
        // The tilt is twice the offset, so it stays within about 6 degrees either way.
        EXPECT_NEAR(RealOf(of.image_angle(debris)), floaty * 2, 1e-9);
        EXPECT_EQ(RealOf(of.x(debris)), 60);
        // The angle behind the bob has to wrap instead of growing without end.
        EXPECT_LE(RealOf(of.floatyCircle(debris)), 360);
    }
}

TEST_F(LimboTest, AShotKnocksAShardBelowThePlayerDownOnce)
{
    // A shard is hit when it is less than 16 pixels to either side and more than 0 but less than
    // 160 below the player. The rows 15, 159 and 1 lie just inside these limits; 16, 160 and 0 lie
    // just outside.
    const struct {
        double dx, dy;
        bool knocked;
    } cases[] = {{0, 40, true}, {15, 159, true}, {-15, 1, true}, {16, 40, false}, {-16, 40, false},
                 {0, 160, false}, {0, 0, false}};
    for (const auto& c : cases) {
        const int32_t shard = Put(limboShard, RealOf(global.plx) + c.dx, RealOf(global.ply) + c.dy);
        // All three speeds are cleared so that any speed after the step comes from the shot.
        of.xsp(shard) = 0;
        of.ysp(shard) = 0;
        of.ascendsp(shard) = 0;
        global.pFired = 1;
        Step();
        global.pFired = 0;
        EXPECT_EQ(RealOf(of.noTouch(shard)), c.knocked ? 1 : 0) << c.dx << ", " << c.dy;
        if (c.knocked) {
            EXPECT_EQ(RealOf(of.alarm(shard)[2]), 5);
            // A shard straight below gets no sideways push.
            if (c.dx == 0) {
                EXPECT_EQ(RealOf(of.xsp(shard)), 0);
            }
            // At least 2 * 0.9 = 1.8 downwards must be left after the step, less a hair for
            // rounding.
            EXPECT_GT(RealOf(of.ysp(shard)), 2 * 0.9 - 1e-9);
            // Zeroed while noTouch is still 1, so a second knock would show up as a new speed.
            of.ysp(shard) = 0;
            global.pFired = 1;
            Step();
            global.pFired = 0;
            EXPECT_EQ(RealOf(of.ysp(shard)), 0) << "not knocked again";
        }
        instance_destroy(shard);
    }
}

// Each shard counts the shards in its own step, so the off-view ones go only until the
// count is back at the limit; the one in view stays.
TEST_F(LimboTest, ShardsOffTheViewGoWhileThereAreMoreThanTheLimit)
{
    for (double lowSpec : {0.0, 1.0}) {
        global.lowSpec = lowSpec;
        // The low setting cuts the limit from 16 shards to 5.
        const int32_t limit = lowSpec ? 5 : 16;
        std::vector<int32_t> below;
        // As many shards as the limit allows lie below the view, and the one in view makes one too
        // many, so exactly one has to go.
        for (int32_t k = 0; k < limit; k++) below.push_back(Put(limboShard, 40, 400 + 20 * k));
        const int32_t inView = Put(limboShard, 40, 200);
        // Without this the shards could drift into or out of the view before they are counted.
        for (Value shard : InstancesOf(limboShard)) of.ysp(shard) = 0;
        Step();
        EXPECT_TRUE(instance_exists(inView));
        EXPECT_EQ(Number(limboShard), limit);
        Step();
        EXPECT_EQ(Number(limboShard), limit) << "none goes at the limit";
        WITH(limboShard) instance_destroy();
    }
}

TEST_F(LimboTest, AShardAboveTheViewsTopGoes)
{
    const int32_t shard = Put(limboShard, 40, 2);
    // From y 2 an upward speed of 3 takes it past 0 within the single step.
    of.ysp(shard) = -3;
    Step();
    EXPECT_FALSE(instance_exists(shard));
}

class LimboPlayerTest : public WellPlayerFixture {
protected:
    void SetUp() override
    {
        WellPlayerFixture::SetUp();
        global.pugGravsuit = 0;
        g_scrFjumpCalls.clear();
    }
};

TEST_F(LimboPlayerTest, OnlyAPlayerFallingOntoDebrisFromAboveBreaksIt)
{
    // The first row rises and the second is level with the debris, so neither breaks it; falling
    // with the debris 8 pixels lower does. The bounce is 2.5 with both upgrades off and 0.1 with
    // both on, and the blast appears only in the row with the knees upgrade.
    const struct {
        double vsp, dy, gravsuit, knees, bounce;
        bool breaks;
    } cases[] = {
        {-3, 8, 0, 0, 0, false}, {1, 0, 0, 0, 0, false}, {1, 8, 0, 0, 2.5, true}, {1, 8, 1, 1, 0.1, true},
    };
    for (const auto& c : cases) {
        global.pugGravsuit = c.gravsuit;
        global.pugExplodingKnees = c.knees;
        HoldPlayer(c.vsp);
        const int32_t debris = Put(limboDebris, kPlayerX, kPlayerY + c.dy);
        // Speed and angle at 0 stop the bob, which could otherwise shift the debris by up to 3
        // pixels and blur the height difference under test.
        of.floatySpeed(debris) = 0;
        of.floatyCircle(debris) = 0;
        g_scrFjumpCalls.clear();
        g_scrCurrencySpawnCalls.clear();
        const std::vector<Created> made = WatchedStep();
        EXPECT_EQ(!instance_exists(debris), c.breaks) << c.vsp << ", " << c.dy;
        if (c.breaks) {
            EXPECT_EQ(g_scrFjumpCalls, (std::vector<std::vector<double>>{{0, c.bounce}}));
            EXPECT_EQ(Of(made, limboShard).size(), 3u);
            EXPECT_EQ(g_scrCurrencySpawnCalls, (std::vector<std::vector<double>>{{10}}));
            const std::vector<Created> gems = Of(made, objCurrency);
            ASSERT_FALSE(gems.empty());
            // The gem created last is the one that must fly to the player.
            EXPECT_EQ(RealOf(of.attracted(gems.back().id)), 1);
            EXPECT_EQ(Of(made, bulletBlast).size(), c.knees ? 1u : 0u);
        }
        // Debris that did not break, and the shards of debris that did, would otherwise touch the
        // player in the next case.
        WITH(limboDebris) instance_destroy();
        WITH(limboShard) instance_destroy();
    }
    ExpectNoError();
}

TEST_F(LimboPlayerTest, HeldByATimeStopAShardDriftsButNeitherRisesNorAnimates)
{
    const int32_t shard = Put(limboShard, kPlayerX + 40, kPlayerY);
    of.xsp(shard) = 1;
    of.ysp(shard) = 0;
    // A rise is set on purpose: if the time stop failed to hold it, yy would change.
    of.ascendsp(shard) = 0.5;
    StopTime();
    const double y0 = RealOf(of.yy(shard)), x0 = RealOf(of.xx(shard));
    Step();
    EXPECT_EQ(RealOf(of.yy(shard)), y0);
    // The sideways speed of 1 still applies in full during the time stop.
    EXPECT_EQ(RealOf(of.xx(shard)), x0 + 1);
    EXPECT_EQ(RealOf(of.image_speed(shard)), 0);
}

} // namespace
