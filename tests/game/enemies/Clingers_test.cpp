// The snail, the crawler and the eyefish: the snail's wall or its removal, its stun that
// hits lengthen and its turn where the wall ends; the crawler round a block both ways; the
// eyefish turning at walls at its swimming speed.
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>

using namespace game;

namespace {

class ClingersTest : public EnemiesTest {};

// A snail at (80, 112): a wall within 8 pixels takes it, the right one first; none, or a
// wall it starts inside, removes it without a death.
TEST_F(ClingersTest, TheSnailTakesTheWallBesideItOrGoes)
{
    struct Case {
        bool right, left, inside;
        double xscale;  // 0: removed
    };
    for (Case c : {Case{true, false, false, 1}, Case{false, true, false, -1}, Case{true, true, false, 1},
                   Case{false, false, false, 0}, Case{true, false, true, 0}}) {
        if (c.right) Wall(88, 104);
        if (c.left) Wall(56, 104);
        if (c.inside) Wall(72, 104);
        const Value s = instance_create(80, 112, enmSnail);
        Step();
        EXPECT_EQ(Exists(s), c.xscale != 0) << c.right << c.left << c.inside;
        if (c.xscale != 0) {
            EXPECT_EQ(RealOf(of.image_xscale(s)), c.xscale);
        }
        WITH(TestObjects::Get().wall) instance_destroy();
        WITH(enmSnail) instance_destroy();
    }
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
}

// The first hit arms the stun from the idle alarm at 4; a second adds 5 to what is left.
TEST_F(ClingersTest, EachHitLengthensTheSnailsStun)
{
    for (double py : {64, 80, 96, 112}) Wall(88, py);
    const Value s = instance_create(80, 96, enmSnail);
    Step();
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.alarm(s)[2]), 4);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 178);
    Step();
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.alarm(s)[2]), 7);
    Step(7);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 177);
}

// Its wall runs from 80 down to 128: it turns where the wall ends 8 pixels ahead.
TEST_F(ClingersTest, TheSnailTurnsWhereItsWallEnds)
{
    for (double py : {80, 96, 112}) Wall(88, py);
    const Value s = instance_create(80, 96, enmSnail);
    of.ysp(s) = -0.1;
    double highest = 96;
    for (int n = 0; n < 200; n++) {
        Step();
        highest = std::min(highest, RealOf(of.yy(s)));
    }
    EXPECT_GT(highest, 80);
    EXPECT_LT(highest, 96);
    EXPECT_GT(RealOf(of.ysp(s)), 0);
    EXPECT_EQ(RealOf(of.image_yscale(s)), -1);
}

// On a block from (64, 128) to (80, 144): a clockwise crawler goes right, down, along the
// underside and up the left face; the other goes the other way round. Each comes back on top.
TEST_F(ClingersTest, TheCrawlerGoesRoundABlockBothWays)
{
    for (double sense : {1, -1}) {
        Wall(64, 128);
        const Value c = Put(enmCrawler, 72, 120);
        of.clockwise(c) = sense;
        double firstRight = -1, firstLeft = -1, firstBelow = -1, backOnTop = -1;
        for (int n = 1; n <= 400 && backOnTop < 0; n++) {
            Step();
            const double cx = RealOf(of.xx(c)), cy = RealOf(of.yy(c));
            if (firstRight < 0 && cx >= 88) firstRight = n;
            if (firstLeft < 0 && cx <= 56) firstLeft = n;
            if (firstBelow < 0 && cy >= 152) firstBelow = n;
            if (firstBelow > 0 && cy <= 120) backOnTop = n;
        }
        ASSERT_GT(backOnTop, 0) << sense;
        EXPECT_GT(firstRight, 0);
        EXPECT_GT(firstLeft, 0);
        EXPECT_EQ(firstRight < firstLeft, sense == 1) << "clockwise goes right first";
        EXPECT_EQ(RealOf(of.latched(c)), 1);
        WITH(TestObjects::Get().wall) instance_destroy();
        WITH(enmCrawler) instance_destroy();
    }
}

// Whatever its speed, the eyefish leaves a wall at its swimming speed; it never sinks.
TEST_F(ClingersTest, TheEyefishTurnsAtWallsAtItsSwimmingSpeed)
{
    Wall(81, 96);
    const Value f = Put(enmEyefish, 72, 104);
    of.xsp(f) = 3;
    Step();
    EXPECT_EQ(RealOf(of.xx(f)), 72.5) << "flush at 73, then back at 0.5";
    EXPECT_EQ(RealOf(of.xsp(f)), -0.5);
    Step(10);
    EXPECT_EQ(RealOf(of.xx(f)), 67.5);
    EXPECT_EQ(RealOf(of.y(f)), 104);
    of.xsp(f) = -0.02;
    Step();
    EXPECT_EQ(RealOf(of.xsp(f)), -0.5);
}

} // namespace
