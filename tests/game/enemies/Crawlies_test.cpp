// The walkers of the later areas, in the well room: the rat's flush landing, its turn at a
// wall, its stunned fall and its contact; the tentacle eye's shield, arc and creep and its
// wait below the view; the tentacle crab's pop and its eyes; the spider's hang, drop, walk,
// thread and crowding; the frog's hop, stun, view and stomp.
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>
#include <cmath>

using namespace game;

namespace crawlies_test {

class CrawliesTest : public WellTest {
protected:
    static constexpr double kFloor = 1200, kOnFloor = 1192; // a 16-pixel enemy standing on it

    static double ViewBottom() { return RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0)); }
};

// Its last fall is the free pixels to the floor: it stands flush, never in it.
TEST_F(CrawliesTest, TheRatLandsFlushOnTheFloor)
{
    Floor(160, 320, kFloor);
    const Value r = Put(enmRat, 200, 1150);
    double lowest = 0;
    for (int n = 0; n < 60; n++) {
        Step();
        lowest = std::max(lowest, Var(of.yy(r)));
    }
    EXPECT_LT(lowest, kOnFloor + 1) << "never into the floor";
    EXPECT_EQ(Var(of.y(r)), kOnFloor);
    EXPECT_EQ(Var(of.grounded(r)), 1);
    EXPECT_EQ(Var(of.ysp(r)), 0);
}

TEST_F(CrawliesTest, TheRatStepsUpToAWallAndTurnsInOneStep)
{
    Floor(160, 320, kFloor);
    Wall(208, kOnFloor - 8);
    const Value r = Put(enmRat, 200.5, kOnFloor);
    Step();
    EXPECT_EQ(Var(of.xsp(r)), -0.8);
    EXPECT_LE(std::abs(Var(of.xx(r)) - 200.5), 1);
    EXPECT_EQ(Var(of.image_xscale(r)), 1) << "facing left";
}

// A stun halves its walk to the nearest pixel, none at 0.8, but it falls on.
TEST_F(CrawliesTest, AStunnedRatKeepsFalling)
{
    const Value r = Put(enmRat, 200, 1100);
    of.hitStun(r) = 1;
    of.alarm(r)[1] = 10;
    Step(4);
    EXPECT_EQ(Var(of.xx(r)), 200);
    EXPECT_GT(Var(of.yy(r)), 1101);
    EXPECT_EQ(Var(of.sprite_index(r)), 190);
}

// The walker contact: a grounded player is hurt wherever it stands, a rising one above the
// rat neither hurts nor stomps, a falling one above stomps.
TEST_F(CrawliesTest, TheRatsContactGoesByThePlayersMotion)
{
    ExpectTouches(enmRat,
                  {{"falling from above", 240, 1098, 2, false, true, false},
                   {"rising above", 240, 1098, -2, false, false, false},
                   {"standing higher up", 228, 1098, 0, true, false, true}},
                  [](const Value& r) { of.ehp(r) = 1000; });
}

// Settled in the band between the view's top and the player (here less than 8 pixels below
// them, where the crab does not yet pop), the rat stays settled and the crab wakes; the
// crab never walks.
TEST_F(CrawliesTest, InTheBandTheRatStaysSettledAndTheCrabWakesWithoutWalking)
{
    Floor(160, 320, kFloor);
    global.ply = kOnFloor + 4;
    const Value r = Put(enmRat, 200, kOnFloor);
    const Value c = Put(enmTentacrab, 300, kOnFloor);
    for (const Value& e : {r, c}) of.active(e) = 0;
    Step(3);
    EXPECT_EQ(Var(of.active(r)), 0);
    EXPECT_EQ(Var(of.active(c)), 1);
    EXPECT_EQ(Var(of.xx(c)), 300);
    EXPECT_NE(Var(of.xx(r)), 200);
}

TEST_F(CrawliesTest, TheTentacleEyeIsBulletProofForTwentySteps)
{
    Floor(160, 320, kFloor);
    const Value e = Put(enmTentacleye, 200, kOnFloor);
    Step(19);
    EXPECT_EQ(Var(of.bulletThrough(e)), 1);
    Step();
    EXPECT_EQ(Var(of.bulletThrough(e)), 0);
}

// Thrown at (2, -3) it rises and falls frame 2 then 4, lands and creeps on at 0.5 the way it
// flew.
TEST_F(CrawliesTest, AThrownTentacleEyeArcsLandsAndCreeps)
{
    Floor(160, 320, kFloor);
    const Value e = Put(enmTentacleye, 200, 1180);
    of.xsp(e) = 2;
    of.ysp(e) = -3;
    Step();
    EXPECT_EQ(Var(of.image_index(e)), 2);
    EXPECT_LT(Var(of.yy(e)), 1180);
    int steps = 0;
    while (!Var(of.grounded(e)) && steps++ < 100) Step();
    ASSERT_EQ(Var(of.grounded(e)), 1);
    EXPECT_EQ(Var(of.yy(e)), kOnFloor);
    EXPECT_EQ(Var(of.xsp(e)), 0.5);
    EXPECT_EQ(Var(of.sprite_index(e)), 214);
    const double at = Var(of.xx(e));
    Step(4);
    EXPECT_EQ(Var(of.xx(e)), at + 2);
}

TEST_F(CrawliesTest, MoreThan32BelowTheViewTheTentacleEyeStopsFalling)
{
    const double below = ViewBottom() + 40;
    const Value e = Put(enmTentacleye, 200, below);
    Step(5);
    EXPECT_EQ(Var(of.yy(e)), below);
    EXPECT_EQ(Var(of.xx(e)), 202.5);
}

// The player passing more than 8 pixels below it pops it with the whole death, time stopped
// or not, and its two eyes leave its point at (-2, -3) and (2, -3).
TEST_F(CrawliesTest, ThePassingPlayerPopsTheTentacleCrab)
{
    for (bool timeStop : {false, true}) {
        EnemyCallsReset();
        Floor(160, 320, kFloor);
        const Value c = Put(enmTentacrab, 240, kOnFloor);
        global.ply = kOnFloor + 8;
        Step();
        ASSERT_TRUE(Exists(c)) << "8 pixels below is not past it";
        global.pTimeStop = timeStop;
        global.ply = kOnFloor + 9;
        Step();
        global.pTimeStop = 0;
        EXPECT_FALSE(Exists(c)) << timeStop;
        EXPECT_EQ(Logged("scrDeadBody").args[0], 213) << timeStop;
        EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 10) << timeStop;
        std::vector<double> throws;
        WITH(enmTentacleye)
        {
            EXPECT_NEAR(RealOf(self.yy), kOnFloor, 1) << "from the crab's point" << timeStop;
            EXPECT_EQ(RealOf(self.ysp), -3) << timeStop;
            throws.push_back(RealOf(self.xsp));
            instance_destroy();
        }
        std::sort(throws.begin(), throws.end());
        EXPECT_EQ(throws, (std::vector<double>{-2, 2})) << timeStop;
        WITH(TestObjects::Get().wall) instance_destroy();
        global.ply = kTop - 1000;
        Step();
    }
}

class SpiderTest : public CrawliesTest {
protected:
    static constexpr double kX = 208, kHangY = 1216;

    // Under a ceiling from 1192 to 1207, with no floor below.
    static Value Hanging()
    {
        Wall(200, 1192);
        const Value s = instance_create(kX, kHangY, enmSpider);
        EXPECT_EQ(Var(of.hanging(s)), 1);
        return s;
    }
};

// Shot while hanging it shows the hanging stun and hangs on; the player within 160 straight
// below, in view, drops it, and so does its anchor going.
TEST_F(SpiderTest, TheSpiderHangsUntilThePlayerPassesBelowOrItsAnchorGoes)
{
    const Value shot = Hanging();
    of.hit(shot) = 1;
    Step(2);
    EXPECT_EQ(Var(of.sprite_index(shot)), 241);
    EXPECT_EQ(Var(of.hanging(shot)), 1);
    Step(30);
    EXPECT_EQ(Var(of.hanging(shot)), 1);
    EXPECT_LT(std::abs(Var(of.y(shot)) - Var(of.weby(shot)) - Var(of.webLength(shot))), 16) << "bobbing";
    const Value player = Player(kX, kHangY + 150);
    Step();
    EXPECT_EQ(Var(of.hanging(shot)), 0);
    instance_destroy(player);
    instance_destroy(shot);
    const Value anchored = instance_create(kX, kHangY, enmSpider);
    Step(5);
    ASSERT_EQ(Var(of.hanging(anchored)), 1);
    WITH(TestObjects::Get().wall) instance_destroy();
    Step();
    EXPECT_EQ(Var(of.hanging(anchored)), 0);
}

// Falling, its thread is at most 160 pixels; it lands, walks at 0.5 and pauses by turns.
TEST_F(SpiderTest, TheSpiderFallsOnItsThreadAndWalksInSpells)
{
    const Value s = Hanging();
    Floor(160, 320, 1600);
    of.hanging(s) = 0;
    int steps = 0;
    while (!Var(of.landed(s)) && steps++ < 400) {
        Step();
        EXPECT_LE(Var(of.y(s)) - Var(of.weby(s)), 160);
    }
    ASSERT_EQ(Var(of.landed(s)), 1);
    EXPECT_GE(Var(of.randomCycle(s)), 60);
    EXPECT_LE(Var(of.randomCycle(s)), 180);
    of.walking(s) = 1;
    Step();
    const double at = Var(of.xx(s));
    Step(2);
    EXPECT_EQ(std::abs(Var(of.xx(s)) - at), 1);
    EXPECT_EQ(Var(of.sprite_index(s)), 239);
    of.alarm(s)[1] = 1;
    Step(2);
    EXPECT_EQ(Var(of.walking(s)), -1);
    const double stoodAt = Var(of.xx(s));
    Step(5);
    EXPECT_EQ(Var(of.xx(s)), stoodAt);
}

// Of two walking spiders on one column the one with the greater id pauses.
TEST_F(SpiderTest, OfTwoSpidersOnOneColumnTheLaterPauses)
{
    Floor(160, 320, kFloor);
    const Value first = Put(enmSpider, 240, kOnFloor + 2);
    const Value second = Put(enmSpider, 240, kOnFloor + 2);
    for (const Value& s : {first, second}) {
        of.grounded(s) = 1;
        of.walking(s) = 1;
        of.walksp(s) = 0;
    }
    Step();
    EXPECT_EQ(Var(of.walking(first)), 1);
    EXPECT_EQ(Var(of.walking(second)), -1);
}

class FrogTest : public CrawliesTest {
protected:
    Value Grounded()
    {
        Floor(160, 320, kFloor);
        const Value f = Put(enmVfrog, 240, kOnFloor);
        Step();
        EXPECT_EQ(Var(of.grounded(f)), 1);
        EXPECT_GE(Var(of.alarm(f)[1]), 9);
        EXPECT_LE(Var(of.alarm(f)[1]), 60);
        return f;
    }
};

// A hop leaves at -3 under 0.15 a step, and only in the air does it drift 0.5 sideways.
TEST_F(FrogTest, TheFrogHopsAndDriftsOnlyInTheAir)
{
    const Value f = Grounded();
    Step(3);
    EXPECT_EQ(Var(of.xx(f)), 240) << "still on the ground";
    of.alarm(f)[1] = 1;
    Step();
    EXPECT_NEAR(Var(of.yy(f)), kOnFloor - 2.85, 1e-9);
    EXPECT_EQ(Var(of.xx(f)), 240.5);
    Step();
    EXPECT_NEAR(Var(of.yy(f)), kOnFloor - 2.85 - 2.7, 1e-9);
    int steps = 0;
    while (!Var(of.grounded(f)) && steps++ < 100) Step();
    EXPECT_EQ(Var(of.yy(f)), kOnFloor);
    EXPECT_EQ(Var(of.leapState(f)), 1);
}

// Rising it passes up through a row of platforms; coming down onto them it lands.
TEST_F(FrogTest, TheFrogLandsOnPlatformsOnlyFromAbove)
{
    for (double px = 224; px < 288; px += 16) instance_create(px, 1216, TestObjects::Get().platform);
    const Value rising = Put(enmVfrog, 240, 1240);
    of.ysp(rising) = -5;
    Step(10);
    EXPECT_LT(Var(of.y(rising)), 1200) << "up through the platform";
    instance_destroy(rising);
    const Value falling = Put(enmVfrog, 240, 1180);
    int steps = 0;
    while (!Var(of.grounded(falling)) && steps++ < 40) Step();
    EXPECT_EQ(Var(of.y(falling)), 1208);
    EXPECT_EQ(Var(of.grounded(falling)), 1);
}

// The first hit stuns it 2 steps, and each later one adds 3 to what is left.
TEST_F(FrogTest, EveryHitLengthensTheFrogsStun)
{
    const Value f = Grounded();
    of.hit(f) = 1;
    Step();
    EXPECT_EQ(Var(of.alarm(f)[0]), 2);
    EXPECT_EQ(Var(of.sprite_index(f)), 222);
    of.hit(f) = 1;
    Step();
    EXPECT_EQ(Var(of.alarm(f)[0]), 4);
    Step(4);
    EXPECT_EQ(Var(of.hitStun(f)), 0);
}

TEST_F(FrogTest, AFrogAboveTheViewDoesNotMove)
{
    const Value f = Put(enmVfrog, 240, kTop - 40);
    Step(5);
    EXPECT_EQ(Var(of.yy(f)), kTop - 40);
    EXPECT_GT(Var(of.ysp(f)), 0.7) << "its gravity still grows";
}

// A stomp kills it at its next step and still hurts the stomper.
TEST_F(FrogTest, AStompKillsTheFrogAndStillHurts)
{
    const Value f = Grounded();
    const Value player = PlayerAbove(f);
    global.playerDamaged = 0;
    Step();
    EXPECT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
    instance_destroy(player);
    Step();
    EXPECT_FALSE(Exists(f));
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 20);
    EXPECT_EQ(FindLogged("scrDeadBody"), nullptr);
}

} // namespace crawlies_test
