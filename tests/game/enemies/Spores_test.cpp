// The spores and their spawner in the well room: a spore's launch and arc at 70 and 45
// degrees, its end at a wall or at the player with the puff of sprite 85 and its cull
// below the view; the spawner's narrow and wide volleys and their timing, the hits that
// hold a volley back and the stomp it survives.
#include "game/enemies/EnemiesFixture.h"
#include "game/levels/LevelsFixture.h"

#include <algorithm>

extern std::vector<std::vector<double>> g_scrFxNolCalls;

using namespace game;

namespace spores_test {

class SporesTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 200; // on the grid the enemy parent snaps to

    static Value Launch(double heading)
    {
        const Value s = instance_create(kX, kY, Spore);
        of.sporeDir(s) = heading;
        return s;
    }
    // The spores thrown in one step: their directions.
    std::vector<double> Thrown()
    {
        g_created.clear();
        g_watching = true;
        Step();
        g_watching = false;
        std::vector<double> headings;
        for (const Created& c : g_created)
            if (c.object == Spore) headings.push_back(Var(of.sporeDir(c.id)));
        return headings;
    }
    // Steps until the spawner throws a volley, at most `limit`: the steps taken and the
    // volley.
    std::pair<int, std::vector<double>> NextVolley(int limit)
    {
        for (int n = 1; n <= limit; n++) {
            std::vector<double> volley = Thrown();
            if (!volley.empty()) return {n, volley};
        }
        return {-1, {}};
    }
};

// 1.5 along the heading from the first Step, 0.02 more downwards every step, that first
// step's included: at 70 degrees it peaks 49 pixels up at its 70th step, at 45 degrees 28
// pixels up at its 53rd.
TEST_F(SporesTest, ASporeArcsUnderItsOwnGravity)
{
    struct Case {
        double heading, xsp, firstYsp;
        int peakStep;
        double rise;
    };
    for (const Case& c : {Case{70, 0.513, -1.390, 70, 49}, Case{45, 1.061, -1.041, 53, 28}}) {
        const Value s = Launch(c.heading);
        Step();
        EXPECT_NEAR(Var(of.xsp(s)), c.xsp, 0.0005) << c.heading;
        EXPECT_NEAR(Var(of.ysp(s)), c.firstYsp, 0.0005) << c.heading;
        double highest = kY;
        int peak = 1;
        for (int n = 2; n <= 100; n++) {
            Step();
            if (Var(of.yy(s)) < highest) {
                highest = Var(of.yy(s));
                peak = n;
            }
        }
        EXPECT_EQ(peak, c.peakStep) << c.heading;
        EXPECT_NEAR(kY - highest, c.rise, 0.5) << c.heading;
        EXPECT_EQ(Var(of.x(s)), RealOf(game::round(of.xx(s))));
        instance_destroy(s);
    }
}

// A wall pops it; the player is hurt by it, or only ends it when already hurt.
TEST_F(SporesTest, AWallOrThePlayerEndsASporeWithAPuff)
{
    struct Case {
        const char* what;
        bool wall, hurt;
    };
    for (const Case& c : {Case{"a wall", true, false}, Case{"the player", false, false},
                          Case{"the hurt player", false, true}}) {
        if (c.wall) instance_create(kX - 8, kY - 24, TestObjects::Get().wall);
        const Value player = c.wall ? Value(noone) : Player(kX, kY - 12);
        global.playerDamaged = c.hurt ? 1 : 0;
        const Value s = Launch(90);
        g_scrFxNolCalls.clear();
        g_scrTypicalDamageCalls.clear();
        for (int n = 0; n < 20 && Exists(s); n++) Step();
        EXPECT_FALSE(Exists(s)) << c.what;
        ASSERT_FALSE(g_scrFxNolCalls.empty()) << c.what;
        EXPECT_EQ(g_scrFxNolCalls[0], (std::vector<double>{85, 0.3})) << c.what;
        EXPECT_EQ(g_scrTypicalDamageCalls.empty(), c.wall) << c.what;
        if (!c.wall) instance_destroy(player);
        WITH(TestObjects::Get().wall) instance_destroy();
        Step();
    }
}

TEST_F(SporesTest, ASporeThatFallsOutOfTheViewIsCulled)
{
    const Value s = Launch(270);
    of.yy(s) = kTop + 2990;
    g_scrFxNolCalls.clear();
    Step(5);
    EXPECT_TRUE(Exists(s));
    Step(5);
    EXPECT_FALSE(Exists(s));
    EXPECT_TRUE(g_scrFxNolCalls.empty());
}

// The narrow V 90 steps and a lead after its creation, the wide V 15 steps and a lead
// later, then the narrow V again 90 and a lead on; the lead is the firing animation's climb
// past frame 2. The spores leave from 8 pixels above the spawner.
TEST_F(SporesTest, TheSpawnerThrowsANarrowThenAWideV)
{
    const Value spawner = instance_create(kX, kY, enmSporeSpawn);
    const auto [first, narrow] = NextVolley(120);
    const int lead = first - 90;
    EXPECT_GE(lead, 10);
    EXPECT_LE(lead, 12);
    EXPECT_EQ(narrow, (std::vector<double>{70, 110}));
    EXPECT_EQ(Var(of.y(instance_find(Spore, 0))), kY - 8);
    const auto [second, wide] = NextVolley(120);
    EXPECT_EQ(second, 15 + lead);
    EXPECT_EQ(wide, (std::vector<double>{45, 135}));
    const auto [third, again] = NextVolley(200);
    EXPECT_EQ(third, 90 + lead);
    EXPECT_EQ(again, (std::vector<double>{70, 110}));
    EXPECT_EQ(Var(of.sprite_index(spawner)), 307);
}

// Every hit before the firing animation passes frame 2 starts it again: no volley until
// the hits stop, then one within a lead.
TEST_F(SporesTest, HitsHoldTheSpawnersVolleyBack)
{
    const Value spawner = instance_create(kX, kY, enmSporeSpawn);
    of.alarm(spawner)[1] = 1;
    for (int n = 0; n < 60; n++) {
        if (n % 8 == 0) of.hit(spawner) = 1;
        EXPECT_TRUE(Thrown().empty()) << n;
    }
    EXPECT_EQ(Var(of.sprite_index(spawner)), 308);
    const auto [after, volley] = NextVolley(20);
    EXPECT_GT(after, 0);
    EXPECT_LE(after, 12);
    EXPECT_EQ(volley, (std::vector<double>{70, 110}));
}

TEST_F(SporesTest, TheSpawnerSurvivesAStompWithTen)
{
    const Value spawner = instance_create(kX, kY, enmSporeSpawn);
    const Value player = Player(kX, kY - 10);
    of.ysp(player) = 2;
    Step();
    instance_destroy(player);
    Step();
    EXPECT_TRUE(Exists(spawner));
    EXPECT_EQ(Var(of.ehp(spawner)), 10);
    EXPECT_EQ(Var(of.stomped(spawner)), 1);
}

} // namespace spores_test
