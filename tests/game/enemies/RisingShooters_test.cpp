// The rising shooters and their shots in the well room: the poofer bullet's flight, its slow
// fade past its distance, its pops; the ascender's one aimed shot and its swing about the
// middle of the well; the homing chaser's axes; the rising gunner's wake-up, easing and three
// shots, one of them fired in a time stop.
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>

using namespace game;

extern std::vector<std::vector<double>> g_scrFxNolCalls;

namespace rising_shooters_test {

class RisingShootersTest : public WellTest {
protected:
    static constexpr double kX = 240, kY = kTop + 152; // on the parent's 16-pixel grid

    static double Bullets(int32_t object) { return RealOf(instance_number(object)); }
};

// Fired at 180 it moves 1.5 pixels left a step; at 135.5, rounded to 136, it is 64 pixels
// from its start and flies on; at 134 it slows by a tenth a step and fades. Its angle is
// set once, by its first step; past its distance a time stop does not stop the fade.
TEST_F(RisingShootersTest, APooferBulletFliesItsDistanceThenSlowsAndFades)
{
    const Value b = instance_create(200, kY, pooferBullet);
    of.ebDir(b) = 180;
    Step();
    EXPECT_EQ(Var(of.image_angle(b)), 180);
    EXPECT_EQ(Var(of.xx(b)), 198.5);
    of.ebDir(b) = 90;
    Step(42);
    EXPECT_EQ(Var(of.x(b)), 136);
    EXPECT_EQ(Var(of.xsp(b)), -1.5);
    EXPECT_EQ(Var(of.image_speed(b)), 0);
    Step();
    EXPECT_EQ(Var(of.x(b)), 134);
    EXPECT_NEAR(Var(of.xsp(b)), -1.35, 1e-9);
    EXPECT_NEAR(Var(of.image_speed(b)), 0.6, 1e-6);
    EXPECT_EQ(Var(of.image_angle(b)), 180);
    global.pTimeStop = 1;
    const double xx = Var(of.xx(b));
    Step();
    EXPECT_EQ(Var(of.xx(b)), xx);
    EXPECT_NEAR(Var(of.xsp(b)), -1.215, 1e-9);
    Step(20);
    EXPECT_FALSE(Exists(b)) << "gone at the end of its animation, frozen or not";
    global.pTimeStop = 0;
}

// On the player it pops, also while the player is still hurt; on a solid wall it pops unless
// its firer cleared its wall bound.
TEST_F(RisingShootersTest, APooferBulletPopsOnThePlayerAndOnWalls)
{
    global.playerDamaged = 1;
    Player(kX, kY);
    const Value onPlayer = instance_create(kX, kY, pooferBullet);
    g_scrFxNolCalls.clear();
    Step();
    EXPECT_FALSE(Exists(onPlayer));
    EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>{{1, 3, 2}}));
    EXPECT_EQ(g_scrFxNolCalls, (std::vector<std::vector<double>>{{85, 0.3}}));
    WITH(objPlayer_n) instance_destroy();

    instance_create(kX - 8, kY + 32, TestObjects::Get().wall);
    for (double bound : {1.0, 0.0}) {
        const Value b = instance_create(kX, kY + 40, pooferBullet);
        of.wallBound(b) = bound;
        Step();
        EXPECT_EQ(Exists(b), bound == 0) << bound;
        if (Exists(b)) instance_destroy(b);
    }
}

// One bullet, in the first step that starts less than 64 pixels below the player, aimed
// at it from where it fires.
TEST_F(RisingShootersTest, TheAscenderFiresOnceAsItComesLevel)
{
    global.plx = kX + 40;
    global.ply = kY - 100;
    const Value a = instance_create(kX, kY, enmAscend);
    for (int n = 0; n < 200 && Bullets(enmbul1) == 0; n++) {
        const double from = Var(of.y(a));
        Step();
        EXPECT_EQ(Bullets(enmbul1) > 0, from < kY - 100 + 64) << from;
    }
    ASSERT_EQ(Bullets(enmbul1), 1);
    const Value bullet = instance_find(enmbul1, 0);
    EXPECT_FLOAT_EQ(float(Var(of.ebDir(bullet))),
                    float(RealOf(point_direction(of.xstart(bullet), of.ystart(bullet), kX + 40, kY - 100))));
    Step(60);
    EXPECT_EQ(Var(of.shot(a)), 1);
    EXPECT_LE(Bullets(enmbul1), 1) << "never a second";
}

// From 48 pixels left of the middle, at rest, it swings out to 48 right of it: 0.01 a step
// towards the middle. Below the view it climbs at 1 a step.
TEST_F(RisingShootersTest, TheAscenderSwingsAboutTheMiddleOfTheWell)
{
    const Value a = instance_create(kX - 48, kTop + 800, enmAscend);
    double right = 0, xsp = 0;
    for (int n = 0; n < 240; n++) {
        Step();
        EXPECT_NEAR(std::abs(Var(of.xsp(a)) - xsp), 0.01, 1e-9);
        xsp = Var(of.xsp(a));
        right = std::max(right, Var(of.xx(a)));
        EXPECT_EQ(Var(of.ysp(a)), -1);
    }
    EXPECT_NEAR(right, kX + 48, 1.5);
}

// From rest it is at full speed on both axes in 14 steps and never past 1; level with the
// player it turns left.
TEST_F(RisingShootersTest, TheHomingChaserSpeedsUpPerAxisToOne)
{
    const Value c = instance_create(kX, kY, enmXchaser);
    global.plx = kX + 500;
    global.ply = kY + 500;
    Step(13);
    EXPECT_NEAR(Var(of.xsp(c)), 0.975, 1e-9);
    EXPECT_NEAR(Var(of.ysp(c)), 0.975, 1e-9);
    Step();
    EXPECT_EQ(Var(of.xsp(c)), 1);
    EXPECT_EQ(Var(of.ysp(c)), 1);
    Step(10);
    EXPECT_EQ(Var(of.xsp(c)), 1);
    of.xsp(c) = 0;
    global.plx = Var(of.x(c));
    Step();
    EXPECT_NEAR(Var(of.xsp(c)), -0.075, 1e-9);
    global.pTimeStop = 1;
    const double xx = Var(of.xx(c));
    Step(3);
    EXPECT_EQ(Var(of.xx(c)), xx);
    EXPECT_EQ(Var(of.image_speed(c)), 0);
    global.pTimeStop = 0;
}

// It wakes once the player is within 128 pixels above its target, reaches the 3-pixel band
// in 78 steps, fires a step later and again 10 and 20 steps after that, and climbs away; a
// shot due in a time stop still comes.
TEST_F(RisingShootersTest, TheRisingGunnerRisesShootsThriceAndLeaves)
{
    const double target = kTop + 88; // on the grid
    global.plx = kX;
    global.ply = target - 128;
    const Value g = instance_create(kX, target, enmSTG1);
    EXPECT_EQ(Var(of.yy(g)), target + 160);
    Step(5);
    EXPECT_EQ(Var(of.active(g)), 0);
    global.ply = target - 127;
    int steps = 0;
    while (!Var(of.targetReached(g))) {
        Step();
        ASSERT_LT(++steps, 200);
    }
    EXPECT_EQ(steps, 78);
    EXPECT_LT(Var(of.yy(g)), target + 3);
    EXPECT_GT(Var(of.yy(g)), target);
    std::vector<int> shotSteps;
    global.ply = kTop + 250;
    for (int n = 1; n <= 30; n++) {
        global.pTimeStop = n == 11 ? 1 : 0;
        const double before = Bullets(enmbul1);
        Step();
        if (Bullets(enmbul1) > before) shotSteps.push_back(n);
    }
    EXPECT_EQ(shotSteps, (std::vector<int>{1, 11, 21}));
    EXPECT_EQ(Var(of.shotCount(g)), 3);
    EXPECT_LT(Var(of.ysp(g)), -1) << "climbing away faster and faster";
    for (Value b : InstancesOf(enmbul1)) {
        const double aim = RealOf(point_direction(of.xstart(b), of.ystart(b), kX, kTop + 250));
        EXPECT_LE(std::abs(Var(of.ebDir(b)) - aim), 5.001);
    }
}

} // namespace rising_shooters_test
