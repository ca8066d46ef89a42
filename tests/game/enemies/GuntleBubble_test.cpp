// The guntle's bubble in the well room: its sideways drift that dies away, its rise that
// quickens in view, the view's edge that counts as out of it; the stomp 3 pixels above
// and the hurt 2 above, and the red bubble that hurts as it is stomped; its end the Step
// after a shot, now that it is an enemy, with nothing left; bubbles pushing apart.
#include "game/bullets/BulletWorld.h"
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace guntle_bubble_test {

class GuntleBubbleTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 200; // on the grid the enemy parent snaps to

    // A plain bubble at (px, kY) with the speeds given.
    static Value Bubble(double px, double xsp, double ysp)
    {
        const Value b = instance_create(px, kY, guntleBubble);
        of.xsp(b) = xsp;
        of.ysp(b) = ysp;
        of.red(b) = 0;
        return b;
    }
};

// From 3 a step it slows by 5 % a step and stops at its 95th, about 56.5 pixels on.
TEST_F(GuntleBubbleTest, ABubblesDriftDiesAwayInView)
{
    const Value b = Bubble(kX, 3, 0);
    Step(94);
    EXPECT_GT(Var(of.xsp(b)), 0);
    Step();
    EXPECT_EQ(Var(of.xsp(b)), 0);
    EXPECT_NEAR(Var(of.xx(b)) - kX, 56.54, 0.01);
    EXPECT_NEAR(Var(of.ysp(b)), -0.95, 1e-9) << "rising faster by 0.01 a step";
}

TEST_F(GuntleBubbleTest, ABubbleRisesFasterOnlyInView)
{
    const Value rising = Bubble(kX, 0, -0.5);
    Step(60);
    EXPECT_NEAR(Var(of.ysp(rising)), -1.1, 1e-9);
    const Value onTheEdge = Bubble(__view_get(0, 0).Real(), 1, -0.5);
    Step();
    EXPECT_EQ(Var(of.xsp(onTheEdge)), 0);
    EXPECT_EQ(Var(of.ysp(onTheEdge)), -0.5);
}

// Its `yy` 2 pixels below the player's hurts the player, 3 pixels stomps the bubble; a red
// one hurts in the same contact as its stomp.
TEST_F(GuntleBubbleTest, ABubbleIsStompedFromAboveAndARedOneHurtsAllTheSame)
{
    struct Case {
        double above;
        bool red, stomps, hurts;
    };
    for (const Case& c : {Case{2, false, false, true}, Case{3, false, true, false}, Case{3, true, true, true}}) {
        const Value b = Bubble(kX, 0, 0.01);
        of.red(b) = c.red ? 1 : 0;
        Player(kX, kY - c.above);
        global.playerDamaged = 0;
        g_scrEnemyStompedCalls.clear();
        g_scrTypicalDamageCalls.clear();
        Step();
        EXPECT_EQ(g_scrEnemyStompedCalls.size(), c.stomps ? 1u : 0u) << c.above << c.red;
        EXPECT_EQ(!g_scrTypicalDamageCalls.empty(), c.hurts) << c.above << c.red;
        WITH(objPlayer_n) instance_destroy();
        instance_destroy(b);
        Step();
    }
}

TEST_F(GuntleBubbleTest, AShotEndsABubbleAtItsNextStepLeavingNothing)
{
    const Value b = Bubble(kX, 0, 0);
    global.pBulPierce = 0;
    const Value bullet = instance_create(kX, kY - 20, bulletStandard);
    of.bDir(bullet) = 270;
    for (int n = 0; n < 10 && Exists(b); n++) Step();
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
    EXPECT_EQ(FindLogged("scrCurrencySpawn"), nullptr);
}

TEST_F(GuntleBubbleTest, TouchingBubblesPushApart)
{
    const Value left = Bubble(kX, 0, 0), right = Bubble(kX + 8, 0, 0);
    of.x(right) = of.xx(right) = kX + 8;
    Step();
    EXPECT_EQ(Var(of.xx(left)), kX - 1);
    EXPECT_EQ(Var(of.xx(right)), kX + 9);
}

} // namespace guntle_bubble_test
