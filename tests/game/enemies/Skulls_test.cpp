// The skeleton's throwing rhythm and its contact rule, and the jumping skull's hop cycle,
// its stun in mid-air and the Aquifer's lower hop.
#include "game/enemies/EnemiesFixture.h"

using namespace game;

namespace {

class SkullsTest : public EnemiesTest {
protected:
    static Value Player(double px, double py)
    {
        const Value player = instance_create(px, py, objPlayer_n);
        of.sprite_index(player) = 31;
        return player;
    }
};

// Facing the player, it throws at the first step past frame 4, holds past frame 6, and 30
// and 15 steps later rewinds, re-arms and animates again.
TEST_F(SkullsTest, TheSkeletonThrowsInItsRhythm)
{
    global.plx = 20;
    global.ply = 96;
    const Value s = instance_create(80, 96, enmSkeleton);
    int steps = 0;
    while (RealOf(instance_number(bulletEnmBone)) == 0 && steps++ < 40) Step();
    ASSERT_EQ(RealOf(instance_number(bulletEnmBone)), 1);
    EXPECT_GT(RealOf(of.image_index(s)), 4);
    EXPECT_LT(RealOf(of.image_index(s)), 5);
    EXPECT_EQ(RealOf(of.image_xscale(s)), -1);
    const Value bone = instance_find(bulletEnmBone, 0);
    EXPECT_LT(RealOf(of.xsp(bone)), 0) << "thrown the way it faces";
    EXPECT_LE(RealOf(of.ysp(bone)), -3);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 134);
    while (RealOf(of.imgSp(s)) != 0 && steps++ < 60) Step();
    EXPECT_GT(RealOf(of.image_index(s)), 6);
    EXPECT_EQ(RealOf(of.alarm(s)[2]), 30);
    Step(30);
    EXPECT_EQ(RealOf(of.image_index(s)), 0);
    EXPECT_EQ(RealOf(of.eShotDelay(s)), 0);
    EXPECT_EQ(RealOf(of.alarm(s)[3]), 14) << "set to 15 and counted in the same pass";
    Step(14);
    EXPECT_EQ(RealOf(of.imgSp(s)), 0.3);
    EXPECT_EQ(RealOf(instance_number(bulletEnmBone)) <= 1, true) << "no second bone yet";
}

// A hit stuns it on frame 0 of its stun sprite and holds the animation; a second adds 5.
TEST_F(SkullsTest, HitsStunTheSkeletonLonger)
{
    const Value s = instance_create(80, 96, enmSkeleton);
    Step(3);
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.alarm(s)[1]), 4);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 205);
    EXPECT_EQ(RealOf(of.imgSp(s)), 0);
    of.hit(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.alarm(s)[1]), 8);
    EXPECT_EQ(RealOf(of.alarm(s)[3]), 30);
}

TEST_F(SkullsTest, AJumpingSkullWakesThenHopsAlongAndLands)
{
    Floor(0, 160, 104);
    const Value s = instance_create(48, 96, enmJumpySkull);
    Step();
    EXPECT_EQ(RealOf(of.leapState(s)), 1);
    EXPECT_GE(RealOf(of.alarm(s)[1]), 10);
    EXPECT_LE(RealOf(of.alarm(s)[1]), 15);
    EXPECT_EQ(RealOf(of.grounded(s)), 1);
    int steps = 0;
    while (RealOf(of.leapState(s)) != 2 && steps++ < 20) Step();
    ASSERT_EQ(RealOf(of.leapState(s)), 2);
    EXPECT_EQ(LastSound(), RealOf(of.jumpySound(s)));
    Step(2);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 244);
    of.hit(s) = 1;
    Step();
    const double heldAt = RealOf(of.yy(s));
    Step();
    EXPECT_EQ(RealOf(of.yy(s)), heldAt) << "stunned in mid-air";
    EXPECT_EQ(RealOf(of.sprite_index(s)), 245);
    while (RealOf(of.leapState(s)) != 1 && steps++ < 80) Step();
    EXPECT_EQ(RealOf(of.y(s)), 96);
    EXPECT_NE(RealOf(of.xx(s)), 48);
    EXPECT_EQ(RealOf(of.alarm(s)[1]), 30);
}

TEST_F(SkullsTest, TheAquifersJumpingSkullsHopLower)
{
    for (double area : {1, 3}) {
        global.area = area;
        const Value s = instance_create(48, 96, enmJumpySkull);
        EXPECT_NEAR(RealOf(of.ugrav(s)), area == 3 ? 0.0681818181818182 : 0.15, 1e-12);
        EXPECT_EQ(RealOf(of.jumpsp(s)), area == 3 ? -1.5 : -2.2);
        instance_destroy(s);
    }
}

// Dropping onto the skeleton stomps it; coming up into it from below hurts.
TEST_F(SkullsTest, TheSkeletonIsStompedFromAboveAndHurtsOnTheGround)
{
    const Value s = instance_create(80, 96, enmSkeleton);
    of.ehp(s) = 1000;
    const Value player = Player(80, 84);
    of.grounded(player) = 0;
    of.ysp(player) = 2;
    Step();
    EXPECT_FALSE(g_scrEnemyStompedCalls.empty());
    instance_destroy(player);
    g_scrTypicalDamageCalls.clear();
    Player(80, 104);
    Step();
    EXPECT_FALSE(g_scrTypicalDamageCalls.empty());
}

} // namespace
