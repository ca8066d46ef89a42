// The enemies' bullets: the plain bullet's speed-up and clamp, its one-time angle, its
// view box and the boss's clearing; the short-range bullet's braking and fizzle; the
// boss's large bullet with its trail; and the contact that every one of them makes.
#include "game/enemies/EnemiesFixture.h"

#include <cmath>

using namespace game;

namespace enemies_enemy_bullets_test {

constexpr double kX = 80, kY = 150;

class EnemyBulletsTest : public EnemiesTest {
protected:
    // A bullet as its shooter makes it: created, then given its course.
    static Value Shot(int32_t object, double dir, double speed = -1)
    {
        const Value id = instance_create(kX, kY, object);
        of.ebDir(id) = dir;
        if (speed >= 0) of.ebSpeed(id) = speed;
        return id;
    }
};

TEST_F(EnemyBulletsTest, ASpeedAboveTheTopIsUsedOnceThenClamped)
{
    const Value fast = Shot(enmbul1, 0, 3);
    Step();
    EXPECT_EQ(RealOf(of.xx(fast)), kX + 3);
    EXPECT_EQ(RealOf(of.ebSpeed(fast)), 2);
    Step();
    EXPECT_EQ(RealOf(of.xx(fast)), kX + 5);

    const Value slow = Shot(enmbul1, 90);
    Step(2);
    EXPECT_NEAR(RealOf(of.yy(slow)), kY - 0.5 - 0.525, 1e-6) << "the speed-up follows the move";
    EXPECT_NEAR(RealOf(of.ebSpeed(slow)), 0.55, 1e-6);
    EXPECT_EQ(RealOf(of.sprite_index(slow)), 319);
}

TEST_F(EnemyBulletsTest, TheSpriteTurnsOnceToTheFirstCourse)
{
    const Value b = Shot(enmbul1, 90, 1);
    of.imageAngled(b) = 1;
    Step();
    of.ebDir(b) = 0;
    Step();
    EXPECT_EQ(RealOf(of.image_angle(b)), 90);
    EXPECT_GT(RealOf(of.xx(b)), kX) << "the new course is flown";
}

// View 0 shows x 0 to 160: the plain bullet lives strictly within 32 pixels beside it.
TEST_F(EnemyBulletsTest, ThePlainBulletLeavesTheViewBoxStrictly)
{
    struct Case {
        double x;
        bool lives;
    };
    for (Case c : {Case{-31, true}, Case{-32, false}, Case{191, true}, Case{192, false}}) {
        const Value b = instance_create(c.x, kY, enmbul1);
        of.ebSpeed(b) = 0;
        of.accl(b) = 0;
        Step();
        EXPECT_EQ(Exists(b), c.lives) << c.x;
        if (c.lives) instance_destroy(b);
    }
}

TEST_F(EnemyBulletsTest, TheBossesDescentClearsOnlyThePlainAndLargeBullets)
{
    const Value plain = Shot(enmbul1, 0);
    const Value ranged = Shot(enmBulRanged, 0);
    const Value large = Shot(bossLargeBullet, 0);
    Step();
    global.bossDead = 1;
    Step();
    EXPECT_FALSE(Exists(plain));
    EXPECT_FALSE(Exists(large));
    EXPECT_TRUE(Exists(ranged));
}

// 2 pixels a step for 15 steps; from the 16th each step brakes by a tenth before the move
// and speeds up by 0.025 after it: below 1 on the 8th braking step, when the sprite
// starts, and its end is the bullet's.
TEST_F(EnemyBulletsTest, TheRangedBulletBrakesAndFizzlesOnTheEighthBrakingStep)
{
    const Value b = Shot(enmBulRanged, 0);
    Step(15);
    EXPECT_EQ(RealOf(of.xx(b)), kX + 30);
    Step();
    EXPECT_NEAR(RealOf(of.xx(b)), kX + 31.8, 1e-6);
    Step(6);
    EXPECT_EQ(RealOf(of.image_speed(b)), 0);
    EXPECT_GT(RealOf(of.ebSpeed(b)), 1);
    Step();
    EXPECT_EQ(RealOf(of.image_speed(b)), 0.5);
    EXPECT_EQ(RealOf(of.animation(b)), 1);
    Step(4);
    EXPECT_FALSE(Exists(b)) << "two frames at half a frame a step";
}

TEST_F(EnemyBulletsTest, InTheTimeStopNoBulletMovesAndBrakingWaits)
{
    global.pTimeStop = 1;
    const Value plain = Shot(enmbul1, 0, 1);
    const Value ranged = Shot(enmBulRanged, 0);
    Step(20);
    EXPECT_EQ(RealOf(of.xx(plain)), kX);
    EXPECT_EQ(RealOf(of.xx(ranged)), kX);
    EXPECT_EQ(RealOf(of.decelerate(ranged)), 1) << "the alarm is not held";
    EXPECT_EQ(RealOf(of.ebSpeed(ranged)), 2);
    global.pTimeStop = 0;
    Step();
    EXPECT_NEAR(RealOf(of.xx(ranged)), kX + 1.8, 1e-6);
}

TEST_F(EnemyBulletsTest, EveryBulletIsSpentOnThePlayerEvenWhenItIsInvulnerable)
{
    global.playerDamaged = 1;
    for (int32_t object : {enmbul1, enmBulRanged, bossLargeBullet}) {
        const Value player = instance_create(kX, kY, objPlayer_n);
        of.sprite_index(player) = 31;
        const Value b = Shot(object, 0, 0);
        of.ebDmg(b) = 2;
        g_scrTypicalDamageCalls.clear();
        Step();
        EXPECT_FALSE(Exists(b)) << object;
        EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>{{2, 3, 2}})) << object;
        instance_destroy(player);
    }
}

TEST_F(EnemyBulletsTest, AnInactiveBulletPassesThroughThePlayer)
{
    const Value player = instance_create(kX, kY, objPlayer_n);
    of.sprite_index(player) = 31;
    const Value b = Shot(enmbul1, 0, 0);
    of.active(b) = 0;
    Step();
    EXPECT_TRUE(Exists(b));
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty());
}

TEST_F(EnemyBulletsTest, TheLargeBulletsTrailStartsStaggeredAndReemitsItsDeadRow)
{
    const Value b = Shot(bossLargeBullet, 0, 0);
    of.accl(b) = 0;
    for (int i = 0; i <= 10; i++) EXPECT_EQ(RealOf(of.fPart(b)(i, 2)), i);
    Step();
    for (int i = 0; i < 10; i++) {
        EXPECT_NEAR(RealOf(of.fPart(b)(i, 2)), i + 0.7, 1e-6) << i;
        EXPECT_NEAR(RealOf(of.fPart(b)(i, 0)), kX + 1, 1e-6) << i;
        EXPECT_NEAR(RealOf(of.fPart(b)(i, 1)), kY - 0.2, 1e-6) << i;
    }
    EXPECT_EQ(RealOf(of.fPart(b)(10, 2)), 0) << "life 10 is dead and is emitted again";
    const double offset = RealOf(of.fPart(b)(10, 0)) - kX;
    EXPECT_LE(std::abs(offset), 2);
    EXPECT_EQ(RealOf(of.fPart(b)(10, 1)) - kY, offset) << "one offset on both axes";
    const double rise = RealOf(of.fPart(b)(10, 4)), drift = RealOf(of.fPart(b)(10, 3));
    EXPECT_NEAR(rise, -(1 - std::abs(drift)), 1e-6);
    EXPECT_TRUE(drift == 0 || (std::abs(drift) >= 0.2 && std::abs(drift) <= 1.0 / 3)) << drift;

    // The time stop freezes the trail.
    global.pTimeStop = 1;
    const double life = RealOf(of.fPart(b)(3, 2)), px = RealOf(of.fPart(b)(3, 0));
    Step(3);
    EXPECT_EQ(RealOf(of.fPart(b)(3, 2)), life);
    EXPECT_EQ(RealOf(of.fPart(b)(3, 0)), px);
}

TEST_F(EnemyBulletsTest, AnInactiveLargeBulletKeepsItsDeadParticlesDead)
{
    const Value b = Shot(bossLargeBullet, 0, 0);
    of.active(b) = 0;
    Step();
    EXPECT_EQ(RealOf(of.fPart(b)(10, 2)), 11);
}

} // namespace
