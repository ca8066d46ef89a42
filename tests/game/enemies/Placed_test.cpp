// The enemies only a room places, in the well room: the crawlbot round a lone block, its
// let-go, its crawl through a time stop and its stomp on a wall; the bar's look once the
// player has been above it and its stun; the leaper freed from a wall or removed, and its
// leaps at a player in its strip.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace placed_test {

class PlacedTest : public WellTest {};

// On a block from (240, 1200) to (255, 1215): right along the top, down the right face,
// left along the underside, up the left face and on top again, a pixel every two steps.
TEST_F(PlacedTest, TheCrawlbotCirclesALoneBlockClockwise)
{
    Wall(240, 1200);
    const Value c = Put(enmCrawlbot, 248, 1192);
    Step(2);
    ASSERT_EQ(Var(of.latched(c)), 1);
    const double from = Var(of.xx(c));
    Step(10);
    EXPECT_EQ(Var(of.xx(c)) - from, 5);
    std::vector<double> angles{Var(of.image_angle(c))};
    int steps = 0;
    while (angles.size() < 5 && steps++ < 400) {
        Step();
        if (Var(of.image_angle(c)) != angles.back()) angles.push_back(Var(of.image_angle(c)));
    }
    EXPECT_EQ(angles, (std::vector<double>{0, 270, 180, 90, 0}));
    EXPECT_EQ(Var(of.latched(c)), 1);
    EXPECT_EQ(Var(of.y(c)), 1192) << "on top again";
}

// Its block gone, it lets go and falls; a time stop holds its sprite while its crawl goes
// on, and it shows where it got to once time runs.
TEST_F(PlacedTest, TheCrawlbotLetsGoOfAGoneBlockAndCrawlsThroughATimeStop)
{
    Wall(240, 1200);
    const Value c = Put(enmCrawlbot, 248, 1192);
    Step(4);
    global.pTimeStop = 1;
    const double shownAt = Var(of.x(c));
    Step(20);
    EXPECT_EQ(Var(of.x(c)), shownAt);
    EXPECT_EQ(Var(of.image_speed(c)), 0);
    EXPECT_EQ(Var(of.xx(c)), shownAt + 10);
    global.pTimeStop = 0;
    Step();
    EXPECT_EQ(Var(of.x(c)), RealOf(game::round(of.xx(c))));
    EXPECT_GT(Var(of.x(c)), shownAt + 9);
    WITH(TestObjects::Get().wall) instance_destroy();
    Step(3);
    EXPECT_EQ(Var(of.latched(c)), 0);
    const double fellFrom = Var(of.yy(c));
    Step(3);
    EXPECT_GT(Var(of.yy(c)), fellFrom);
}

// On the block's right face a player dropping onto it stomps it and is hurt in the same
// contact; the stomp's 100 kills it.
TEST_F(PlacedTest, ACrawlbotStompedOnAWallDiesAndStillHurts)
{
    Wall(240, 1200);
    const Value c = Put(enmCrawlbot, 264, 1200);
    of.latched(c) = 1;
    of.movedir(c) = 270;
    const Value player = Player(264, 1188);
    of.ysp(player) = 2;
    global.playerDamaged = 0;
    Step();
    EXPECT_EQ(Var(of.image_angle(c)), 270);
    EXPECT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
    instance_destroy(player);
    Step();
    EXPECT_FALSE(Exists(c));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 281);
}

// The player strictly within 16 pixels either side of it and strictly above it.
TEST_F(PlacedTest, TheBarChangesItsLookOnceThePlayerHasBeenAboveIt)
{
    struct Case {
        double dx, dy, passedSprite;
    };
    for (const Case& c : {Case{16, -20, 292}, Case{-16, -20, 292}, Case{15, -20, 295}, Case{0, 0, 292},
                          Case{0, -1, 295}}) {
        const Value bar = instance_create(240, 1200, enmNbar);
        EXPECT_TRUE(Var(of.image_angle(bar)) == 90 || Var(of.image_angle(bar)) == 270);
        global.plx = 240 + c.dx;
        global.ply = 1200 + c.dy;
        Step();
        global.plx = 0;
        Step();
        EXPECT_EQ(Var(of.sprite_index(bar)), c.passedSprite) << c.dx << ", " << c.dy;
        instance_destroy(bar);
    }
}

TEST_F(PlacedTest, TheBarShowsItsStunFiveStepsAfterAHit)
{
    global.plx = 0;
    const Value bar = instance_create(240, 1200, enmNbar);
    Step();
    of.hit(bar) = 1;
    for (int n = 0; n < 5; n++) {
        Step();
        EXPECT_EQ(Var(of.sprite_index(bar)), 293) << n;
    }
    Step();
    EXPECT_EQ(Var(of.sprite_index(bar)), 292);
    EXPECT_EQ(Var(of.ehp(bar)), 100);
}

// Free 16 pixels up, then 32 further up: 48 pixels higher. Walled in all round: removed,
// with no death.
TEST_F(PlacedTest, ALeaperMadeInAWallIsFreedOrRemoved)
{
    Wall(232, 1192);
    const Value freed = instance_create(240, 1200, enmLeapon);
    ASSERT_TRUE(Exists(freed));
    EXPECT_EQ(Var(of.y(freed)), 1152);
    EXPECT_EQ(Var(of.yy(freed)), 1152);
    EXPECT_EQ(Var(of.x(freed)), 240);
    instance_destroy(freed);
    for (double bx = 192; bx < 304; bx += 16)
        for (double by = 1152; by < 1264; by += 16) Wall(bx, by);
    const Value walledIn = instance_create(240, 1200, enmLeapon);
    EXPECT_FALSE(Exists(walledIn));
    Step();
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
}

// Dropped onto a floor it stands at 1208. With the player held in its strip it takes off
// every 25 steps, rising about 11 pixels and landing about 60 on, time stop or not.
TEST_F(PlacedTest, TheLeaperLeapsAtAPlayerInItsStripEvery25Steps)
{
    for (bool timeStop : {false, true}) {
        Floor(0, 480, 1216);
        const Value l = instance_create(48, 1200, enmLeapon);
        of.facing(l) = 1;
        of.image_xscale(l) = 1;
        const Value player = Player(0, 1208);
        global.pTimeStop = timeStop ? 1 : 0;
        std::vector<int> takeOffs;
        double highest = 1208, lastLanding = 48;
        std::vector<double> hops;
        for (int n = 0; n < 80; n++) {
            of.x(player) = of.xx(player) = Var(of.x(l)) + 100;
            of.y(player) = of.yy(player) = 1208;
            of.ysp(player) = 0;
            const bool wasGrounded = Var(of.grounded(l)) == 1;
            Step();
            if (Var(of.ysp(l)) == -2) takeOffs.push_back(n);
            highest = std::min(highest, Var(of.yy(l)));
            if (!wasGrounded && Var(of.grounded(l)) == 1 && !takeOffs.empty()) {
                hops.push_back(Var(of.xx(l)) - lastLanding);
                lastLanding = Var(of.xx(l));
            }
        }
        ASSERT_GE(takeOffs.size(), 3u) << timeStop;
        EXPECT_EQ(takeOffs[1] - takeOffs[0], 25) << timeStop;
        EXPECT_EQ(takeOffs[2] - takeOffs[1], 25) << timeStop;
        EXPECT_NEAR(1208 - highest, 11, 0.5) << timeStop;
        ASSERT_FALSE(hops.empty());
        EXPECT_NEAR(hops[0], 60, 3) << timeStop;
        instance_destroy(l);
        instance_destroy(player);
        WITH(TestObjects::Get().wall) instance_destroy();
        global.pTimeStop = 0;
        Step();
    }
}

} // namespace placed_test
