// The enemies that hold the blocks, in the well room: the wall crawler round a lone block,
// up a wall ahead and spinning with none; the gatherer round a block either way, its fall
// and latch, and its fall below the view; the wall lurker still out of view, stomped in the
// contact that hurts, and its death without a bubble.
#include "game/enemies/EnemiesFixture.h"

#include <functional>
#include <tuple>

using namespace game;

namespace wall_huggers_test {

class WallHuggersTest : public WellTest {
protected:
    static double ViewBottom() { return RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0)); }
    static double ViewRight() { return RealOf(__view_get(0, 0)) + RealOf(__view_get(2, 0)); }

    // A wall crawler at (px, py) of speed 2.
    static Value Crawler(double px, double py)
    {
        const Value c = Put(enmWallCrawler, px, py);
        of.movesp(c) = 2;
        return c;
    }

    using Corner = std::tuple<double, double, double>; // x, y and the heading or side there

    // Where `heading` changed, and to what, over `steps` steps, at most `most` changes.
    std::vector<Corner> Corners(const Value& c, const std::function<double()>& heading, size_t most, int steps)
    {
        std::vector<Corner> corners;
        double last = heading();
        for (int n = 0; n < steps && corners.size() < most; n++) {
            Step();
            if (heading() == last) continue;
            last = heading();
            corners.emplace_back(Var(of.x(c)), Var(of.y(c)), last);
        }
        return corners;
    }
};

// On the block from (240, 1200) to (255, 1215): right along the top at its speed, a creep to
// the last supported pixel and a turn right at each edge, so the runtime's headings run
// -90, -180, -270 and 0 round it.
TEST_F(WallHuggersTest, TheWallCrawlerGoesRoundABlockClockwise)
{
    Wall(240, 1200);
    const Value c = Crawler(248, 1192);
    Step();
    EXPECT_EQ(Var(of.xx(c)), 250);
    EXPECT_EQ(Var(of.crawling(c)), 1);
    const auto corners = Corners(c, [&c] { return Var(of.direction(c)); }, 4, 200);
    EXPECT_EQ(corners, (std::vector<Corner>{{263, 1192, -90}, {263, 1223, -180}, {232, 1223, -270}, {232, 1192, 0}}));
    Step();
    EXPECT_EQ(Var(of.x(c)), 234) << "along the top again";
}

TEST_F(WallHuggersTest, TheWallCrawlerShowsItsSupportAndHeadingGoingDown)
{
    Wall(240, 1200);
    const Value c = Crawler(263, 1200);
    of.direction(c) = -90;
    Step();
    EXPECT_EQ(Var(of.crawling(c)), 1);
    EXPECT_EQ(Var(of.direction(c)), -90);
    EXPECT_EQ(Var(of.y(c)), 1202);
    EXPECT_EQ(Var(of.image_angle(c)), -90);
}

// A wall whose face lies 9 pixels ahead turns it up where it stands; with no wall about it
// turns right on the spot every step.
TEST_F(WallHuggersTest, TheWallCrawlerClimbsAWallAheadAndSpinsWithNone)
{
    Floor(160, 320, 1200);
    Wall(257, 1184);
    const Value climber = Crawler(248, 1192);
    Step();
    EXPECT_EQ(Var(of.direction(climber)), 90);
    EXPECT_EQ(Var(of.xx(climber)), 248);
    EXPECT_EQ(Var(of.yy(climber)), 1192);
    const Value spinner = Crawler(248, 1100);
    std::vector<double> headings;
    for (int n = 0; n < 4; n++) {
        Step();
        headings.push_back(Var(of.direction(spinner)));
    }
    EXPECT_EQ(headings, (std::vector<double>{-90, -180, -270, 0}));
    EXPECT_EQ(Var(of.xx(spinner)), 248);
    EXPECT_EQ(Var(of.yy(spinner)), 1100);
}

// Placed on the grid above the block it finds it 16 pixels down, steps 5 towards it, lets
// go on its first tick, falls and latches on the top; then a pixel every two steps round
// the outline, the side its block lies on turning at each corner.
TEST_F(WallHuggersTest, TheGathererCirclesABlockEitherWay)
{
    for (double clockwise : {1, -1}) {
        Wall(240, 1200);
        const Value g = Put(enmGatherer, 248, 1184);
        of.clockwise(g) = clockwise;
        Step();
        EXPECT_EQ(Var(of.yy(g)), 1189) << clockwise;
        Step(6);
        ASSERT_EQ(Var(of.latched(g)), 1) << clockwise;
        EXPECT_EQ(Var(of.y(g)), 1192) << "latched on the block's top";
        const auto corners = Corners(g, [&g] { return Var(of.movedir(g)); }, 4, 400);
        if (clockwise == 1) {
            EXPECT_EQ(corners,
                      (std::vector<Corner>{{264, 1193, 270}, {263, 1224, 180}, {232, 1223, 90}, {233, 1192, 0}}));
        } else {
            EXPECT_EQ(corners,
                      (std::vector<Corner>{{232, 1193, 90}, {233, 1224, 180}, {264, 1223, 270}, {263, 1192, 0}}));
        }
        EXPECT_EQ(Var(of.image_angle(g)), 0);
        instance_destroy(g);
        WITH(TestObjects::Get().wall) instance_destroy();
        Step();
    }
}

// Below the view's bottom edge it falls at 8 a step, and from 64 pixels below it waits.
TEST_F(WallHuggersTest, TheGathererFallsAtEightBelowTheView)
{
    const double bottom = ViewBottom();
    const Value g = Put(enmGatherer, 248, bottom + 10);
    of.allSet(g) = 1;
    of.latched(g) = 0;
    of.ysp(g) = 3;
    Step();
    EXPECT_EQ(Var(of.yy(g)), bottom + 18);
    Step();
    EXPECT_EQ(Var(of.yy(g)), bottom + 26);
    of.yy(g) = bottom + 50;
    of.y(g) = bottom + 50;
    Step();
    EXPECT_EQ(Var(of.yy(g)), bottom + 58) << "still falling 50 pixels below";
    of.yy(g) = bottom + 64;
    of.y(g) = bottom + 64;
    Step(3);
    EXPECT_EQ(Var(of.yy(g)), bottom + 64);
}

TEST_F(WallHuggersTest, TheGathererOnlyHurtsAndLeavesAnAirBubble)
{
    const Value g = Put(enmGatherer, 248, 1100);
    of.allSet(g) = 1;
    PlayerAbove(g);
    global.playerDamaged = 0;
    Step();
    EXPECT_TRUE(g_scrEnemyStompedCalls.empty());
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
    of.ehp(g) = 0;
    Step();
    EXPECT_FALSE(Exists(g));
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 6);
    EXPECT_EQ(Logged("scrDeadBody").args[0], 334);
    EXPECT_EQ(RealOf(instance_number(airBubbleS)), 1);
}

// Latched below the view, and on the view's right edge, it keeps still; in view it crawls.
TEST_F(WallHuggersTest, TheWallLurkerCrawlsOnlyInView)
{
    const double below = ViewBottom() + 24, edge = ViewRight();
    Wall(240, below + 8);
    Wall(edge - 8, 1200);
    const Value under = Put(enmWallLurker, 248, below);
    const Value onEdge = Put(enmWallLurker, edge, 1192);
    const Value seen = Put(enmWallLurker, 248, 1192);
    Wall(240, 1200);
    for (const Value& l : {under, onEdge, seen}) {
        of.allSet(l) = 1;
        of.clockwise(l) = 1;
    }
    Step(20);
    EXPECT_EQ(Var(of.xx(under)), 248);
    EXPECT_EQ(Var(of.xx(onEdge)), edge);
    EXPECT_EQ(Var(of.xx(seen)), 258);
    EXPECT_EQ(Var(of.latched(under)), 1);
}

// A player landing on it is hurt and stomps it in one contact; it dies dropping 2 and no
// bubble.
TEST_F(WallHuggersTest, ALandingPlayerStompsTheWallLurkerAndIsHurt)
{
    Wall(240, 1200);
    const Value l = Put(enmWallLurker, 248, 1192);
    of.allSet(l) = 1;
    const Value player = PlayerAbove(l);
    global.playerDamaged = 0;
    Step();
    EXPECT_EQ(g_scrEnemyStompedCalls.size(), 1u);
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
    instance_destroy(player);
    Step();
    EXPECT_FALSE(Exists(l));
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 2);
    EXPECT_EQ(Logged("scrDeadBody").args[0], 281);
    EXPECT_EQ(RealOf(instance_number(airBubbleS)), 0);
}

} // namespace wall_huggers_test
