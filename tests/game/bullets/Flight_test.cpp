// How each bullet flies and ends: the spread and the first step, the physics bullet's
// fall, the ranged bullet's braking, the rocket, the piercing bullet, the drone's shot,
// the casing and the bouncing bullet.
#include "game/bullets/BulletLife.h"
#include "game/bullets/BulletsFixture.h"
#include "support/ScriptValues.h"

#include <cmath>
#include <string>

using namespace game;

namespace flight_test {

constexpr double kX = 80, kY = 40;

// Rounds to five decimals, so that positions and speeds with small rounding errors can be compared
// exactly: 8.1000004 becomes 8.1.
double Near(double v) { return std::round(v * 1e5) / 1e5; }

TEST_F(BulletsTest, FirstStepSpreadsOnceAndDrawsOnlyThen)
{
    // An accuracy of 10 lets the direction land up to 10 degrees to either side, here between 260
    // and 280.
    global.pBulAccuracy = 10;
    global.pBulSpeed = 2;
    const Value bullet = Fire(bulletStandard, kX, kY, 270);
    EXPECT_EQ(RealOf(of.allSet(bullet)), 0) << "not drawn before its first step";
    g_scrEffectSpawnCalls.clear();
    Step();
    const double dir = RealOf(of.bDir(bullet));
    EXPECT_GE(dir, 260);
    EXPECT_LE(dir, 280);
    EXPECT_NEAR(RealOf(of.image_angle(bullet)), dir, 1e-4) << "kept in single precision";
    ASSERT_EQ(g_scrEffectSpawnCalls.size(), 1u);
    // The flash stands where the bullet was fired, uses the gun's pBulMuzzle (601) and takes the
    // direction after the spread, not the 270 it was fired with.
    EXPECT_EQ(g_scrEffectSpawnCalls[0], (std::vector<double>{kX, kY, 601, 0.5, dir, 0})) << "the flash, turned";
    Step(3);
    // Three more steps leave the direction as it was; a spread repeated per step would move it.
    EXPECT_EQ(RealOf(of.bDir(bullet)), dir);
}

// The aim is the lengthdir builtins' answer for the bullet's speed and direction, whatever
// kind of value they hold: a refused one is reported as those builtins report it.
TEST_F(BulletsTest, AimIsTheLengthdirOfSpeedAndDirection)
{
    const Value bullet = Fire(bulletStandard, kX, kY, 0);
    // The pairs cover a negative speed, an angle beyond a full turn, a bool, text that reads as a
    // number, and plain words in either place or both.
    const Value cases[][2] = {{3, 90},    {3, 0},    {2.5, 33.3},   {-4, 200},
                              {1e6, -721}, {true, 45}, {"7", 180}, {"fast", 0}, {1, "up"}, {"fast", "up"}};
    RaisedErrors errors;
    bool refused = false;
    for (const auto& c : cases) {
        const double wantX = RealOf(lengthdir_x(c[0], c[1]));
        const double wantY = RealOf(lengthdir_y(c[0], c[1]));
        // The builtins' errors are collected before BulletAim runs, so the later Take compares its
        // errors alone with theirs.
        const std::string wantErrors = errors.Take();
        refused = refused || !wantErrors.empty();
        of.bSpeed(bullet) = c[0];
        of.bDir(bullet) = c[1];
        // BulletAim takes no arguments and works on the current self, so self is the bullet for
        // this call and goes back to the caller right after.
        kit::g_Self = Instance_FindById(bullet.Int());
        BulletAim();
        kit::g_Self = caller;
        EXPECT_EQ(RealOf(of.xsp(bullet)), wantX) << wantErrors;
        EXPECT_EQ(RealOf(of.ysp(bullet)), wantY) << wantErrors;
        EXPECT_EQ(errors.Take(), wantErrors);
    }
    // Without this the error comparison could pass on empty texts throughout and prove nothing
    // about refused values.
    EXPECT_TRUE(refused) << "a case the builtins refuse";
}

TEST_F(BulletsTest, PhysicsBulletFallsAndSlowsSideways)
{
    global.pBulSpeed = 8;
    const Value down = Fire(bulletPhysic, kX, kY, 270);
    std::vector<double> falls;
    for (int n = 0; n < 3; n++) {
        const double before = RealOf(of.y(down));
        Step();
        falls.push_back(Near(RealOf(of.y(down)) - before));
    }
    // The fall grows by 0.1 a step, and the first move already includes it: 8 + 0.1 = 8.1.
    EXPECT_EQ(falls, (std::vector<double>{8.1, 8.2, 8.3}));
    instance_destroy(down);

    const Value side = Fire(bulletPhysic, 20, kY, 0);
    Step();
    EXPECT_EQ(Near(RealOf(of.x(side)) - 20), 4.85);
    Step();
    // Sideways the speed drops to 0.97 of itself: the second step covers 4.85 * 0.97 = 4.7045, so
    // the distance from the start is 9.5545.
    EXPECT_EQ(Near(RealOf(of.x(side)) - 20), Near(4.85 + 4.85 * 0.97));
}

TEST_F(BulletsTest, RangedBulletBrakesAfterItsRangeTime)
{
    global.pBulSpeed = 10;
    global.pBulSpecial[1] = 10;
    const Value bullet = Fire(bulletRanged, kX, 20, 270);
    // The range time comes from pBulSpecial[1] and is loaded into alarm 0 as the bullet is made.
    EXPECT_EQ(RealOf(of.alarm(bullet)[0]), 10);
    std::vector<double> speeds;
    std::vector<double> imageSpeeds;
    for (int n = 0; n < 15; n++) {
        Step();
        speeds.push_back(Near(RealOf(of.bSpeed(bullet))));
        imageSpeeds.push_back(RealOf(of.image_speed(bullet)));
    }
    // Index 8 is the ninth step, the last at full speed. From the tenth on the speed is multiplied
    // by 0.8: 10, 8, 6.4 and so on to 2.62144.
    EXPECT_EQ(std::vector<double>(speeds.begin() + 8, speeds.end()),
              (std::vector<double>{10, 8, 6.4, 5.12, 4.096, 3.2768, 2.62144}));
    // The end animation waits until the speed is below 3: the fifth braking step still has 3.2768,
    // the sixth has 2.62144.
    EXPECT_EQ(imageSpeeds[13], 0) << "still fast in the fifth braking step";
    EXPECT_NEAR(imageSpeeds[14], RealOf(of.imgSp(bullet)), 1e-6) << "the end animation from the sixth";
    EXPECT_GE(RealOf(of.imgSp(bullet)), 0.4);
    EXPECT_LT(RealOf(of.imgSp(bullet)), 0.6);
}

TEST_F(BulletsTest, RangedBulletSpeedSpreadRangeTimeAndWave)
{
    global.pBulSpeed = 10;
    global.pBulSpecial[0] = 2;
    global.pBulWave = 1;
    // The speed is drawn at random for each bullet, so the range is checked over twenty of them.
    // pBulSpecial[0] = 2 takes at most 2 off the gun's 10.
    for (int n = 0; n < 20; n++) {
        const Value bullet = Fire(bulletRanged, kX, kY, 270);
        EXPECT_GE(RealOf(of.bSpeed(bullet)), 8);
        EXPECT_LE(RealOf(of.bSpeed(bullet)), 10);
        EXPECT_EQ(RealOf(of.bWave(bullet)), 0);
        instance_destroy(bullet);
    }
    global.pugLasersight = 1;
    // The sight adds 3 to the range times 10 and 9, and nothing to the short time of 2.
    for (const auto& [range, withSight] : std::initializer_list<std::pair<int, int>>{{10, 13}, {9, 12}, {2, 2}}) {
        global.pBulSpecial[1] = range;
        const Value bullet = Fire(Shockwave, kX, kY, 270);
        EXPECT_EQ(RealOf(of.decTimer(bullet)), withSight) << range;
        instance_destroy(bullet);
    }
    // Slower than 3 from the start: the end animation plays from the first step.
    global.pBulSpeed = 2;
    global.pBulSpecial[0] = 0;
    const Value slow = Fire(bulletRanged, kX, kY, 270);
    Step();
    EXPECT_EQ(RealOf(of.animation(slow)), 1);
}

TEST_F(BulletsTest, RocketSpeedsUpTo8)
{
    struct Case {
        double gunSpeed;
        int steps;
        double speed;
    } cases[] = {{3, 99, 7.95}, {3, 100, 8}, {3, 130, 8}, {12, 1, 8}};
    // The rocket gains 0.05 a step: 3 + 99 * 0.05 = 7.95, and the hundredth step reaches 8. 130
    // steps show that it stays there, and a gun speed of 12 is brought down to 8 in one step.
    for (const Case& c : cases) {
        global.pBulSpeed = c.gunSpeed;
        const Value rocket = Fire(bulletRocket, kX, kY, 270);
        for (int n = 0; n < c.steps; n++) {
            // Put back to its starting height before each step, so the rocket can run 130 steps
            // without flying off or meeting something.
            of.y(rocket) = kY;
            Step();
        }
        EXPECT_EQ(Near(RealOf(of.bSpeed(rocket))), c.speed) << c.gunSpeed << " after " << c.steps;
        instance_destroy(rocket);
    }
}

TEST_F(BulletsTest, RocketBurstsOnWallsAndOnAnyEnemy)
{
    global.pBulSpeed = 8;
    for (int target = 0; target < 3; target++) {
        const Value obstacle = target == 0 ? Wall(kX - 8, kY + 16)
                               : target == 1 ? Breakable(kX - 8, kY + 16)
                                             : Enemy(kX - 8, kY + 16);
        // This flag is set to show that it does not spare the enemy from a rocket: the burst is
        // expected all the same.
        if (target == 2) of.bulletThrough(obstacle) = 1;
        const Value rocket = Fire(bulletRocket, kX, kY, 270);
        Step(3);
        EXPECT_FALSE(Exists(rocket)) << target;
        // A burst makes exactly four explosions. They are removed below, or the next target's
        // count would include them.
        EXPECT_EQ(Count(bulletExplosion1), 4) << target;
        WITH(bulletExplosion1) instance_destroy();
        instance_destroy(obstacle);
        Step();
    }
}

TEST_F(BulletsTest, PiercingBulletHalvesItsDamageOnAnEnemy)
{
    global.pBulPierce = 1;
    global.pBulDamage = 8;
    const Value bullet = Fire(bulletPierce, kX, kY, 270);
    const Value enemy = Enemy(kX - 8, kY - 8);
    std::vector<double> damage;
    for (int n = 0; n < 5; n++) {
        Step();
        damage.push_back(RealOf(of.bdmg(bullet)));
    }
    // The gun's speed is 0, so the bullet rests on the enemy and halves its damage in every step:
    // 8, 4, 2, 1, and then 0, not 0.5.
    EXPECT_EQ(damage, (std::vector<double>{4, 2, 1, 0, 0}));
    // The enemy is hit once, with the full 8 from before the first halving, although the halving
    // goes on.
    EXPECT_EQ(DamageTo(enemy), std::vector<double>{8});
}

TEST_F(BulletsTest, PiercingBulletDragsOnlyEnemiesBelowZero)
{
    global.pBulPierce = 1;
    // With a damage of 4, a health of 4 ends at exactly 0 and is not dragged, while 3 ends at -1
    // and is.
    for (const auto& [hp, dragged] : std::initializer_list<std::pair<double, bool>>{{4.0, false}, {3.0, true}}) {
        global.pBulDamage = 4;
        const Value bullet = Fire(bulletPierce, kX, kY, 270);
        const Value enemy = Enemy(kX - 8, kY - 8, hp);
        // A marker value: if the bullet drags the enemy, xx becomes the bullet's x, otherwise it
        // does not.
        of.xx(enemy) = -1;
        Step();
        EXPECT_EQ(RealOf(of.xx(enemy)) == kX, dragged) << hp;
        instance_destroy(bullet);
        instance_destroy(enemy);
        Step();
    }
}

TEST_F(BulletsTest, PiercingBulletSticksInPlainWallsBlinksAndGoes)
{
    global.pBulSpeed = 8;
    // The wall's top is at 52. At 8 a step from 40 the bullet is at 48 and then at 56, so it is in
    // the wall after two steps.
    Wall(kX - 8, kY + 12);
    const Value bullet = Fire(bulletPierce, kX, kY, 270);
    Step(2);
    EXPECT_EQ(RealOf(of.stuck(bullet)), 1);
    EXPECT_EQ(RealOf(of.bdmg(bullet)), 0);
    EXPECT_EQ(RealOf(of.mask_index(bullet)), 582);
    const double stuckY = RealOf(of.y(bullet));
    Step(29);
    EXPECT_EQ(RealOf(of.y(bullet)), stuckY);
    EXPECT_EQ(RealOf(of.disap(bullet)), 0) << "drawn until the blink";
    Step();
    std::vector<bool> drawn;
    for (int n = 0; n < 4; n++) {
        Step();
        drawn.push_back(!(RealOf(of.disap(bullet)) > 0.5));
    }
    // The drawn state flips with every step, which is the blink.
    EXPECT_EQ(drawn, (std::vector<bool>{false, true, false, true}));
    // Destroyed 30 steps into the blink (the alarm set by alarm 0 counts down in its pass).
    Step(24);
    // 60 steps have run since the shot and the bullet is still there; the next two must remove it.
    EXPECT_TRUE(Exists(bullet));
    Step(2);
    EXPECT_FALSE(Exists(bullet));
}

TEST_F(BulletsTest, PiercingBulletThroughBreakableWallsAndThings)
{
    for (const bool pierce : {false, true}) {
        global.pBulPierce = pierce;
        global.pBulSpeed = 8;
        const Value wall = Breakable(kX - 8, kY + 12);
        const Value bullet = Fire(bulletPierce, kX, kY, 270);
        Step(2);
        // The wall is left with the same health in both runs, so the gun's pierce setting decides
        // whether the bullet goes on, not what the wall takes.
        EXPECT_EQ(RealOf(of.wallHp(wall)), 1) << pierce;
        EXPECT_EQ(Exists(bullet), pierce);
        instance_destroy(wall);
        instance_destroy(bullet);
        Step();
    }
}

TEST_F(BulletsTest, DroneBulletFadesInItsFourthBrakingStep)
{
    // Both counts fit a braking of 0.8 a step until the speed is below 3: 7 gives 3.584 after
    // three steps and 2.867 after four, and 16 gives 3.355 after seven and 2.684 after eight.
    for (const auto& [speed, fadeStep] : std::initializer_list<std::pair<double, int>>{{7.0, 4}, {16.0, 8}}) {
        const Value bullet = Fire(bulletDrone, kX, kY, 270);
        of.bSpeed(bullet) = speed;
        int braking = 0;
        // The limit of 40 ends the loop if the fade never starts, and the count is then compared
        // as it stands.
        for (int n = 0; n < 40 && RealOf(of.animation(bullet)) == 0; n++) {
            of.y(bullet) = kY;
            Step();
            if (RealOf(of.decelerate(bullet)) != 0) braking++;
        }
        EXPECT_EQ(braking, fadeStep) << speed;
        EXPECT_EQ(RealOf(of.image_speed(bullet)), 0.5);
        instance_destroy(bullet);
    }
}

TEST_F(BulletsTest, CasingFliesAwayFromTheFacingAndBouncesOffWalls)
{
    const Value player = instance_create(kX, kY, objPlayer_n);
    for (const double facing : {1.0, -1.0}) {
        of.image_xscale(player) = facing;
        for (int n = 0; n < 10; n++) {
            const Value casing = instance_create(kX, kY, bulletCasing);
            // Multiplying by the facing folds both directions into one range: a negative result
            // means the casing flies backwards, by 1 to 3 pixels a step.
            const double xsp = RealOf(of.xsp(casing)) * facing;
            EXPECT_GE(xsp, -3) << facing;
            EXPECT_LE(xsp, -1) << facing;
            instance_destroy(casing);
        }
    }
    const Value casing = instance_create(kX, kY, bulletCasing);
    instance_destroy(player);
    Wall(kX + 3, kY - 8);
    of.xsp(casing) = 2;
    of.ysp(casing) = 0;
    Step();
    // The bounce turns the speed round and keeps 0.7 of it: 2 becomes -1.4.
    EXPECT_EQ(Near(RealOf(of.xsp(casing))), -1.4);
}

TEST_F(BulletsTest, CasingGravityAndHotCasing)
{
    // The casing reads the player's facing only when it is made.
    const Value player = instance_create(kX, 200, objPlayer_n);
    const Value casing = instance_create(kX, kY, bulletCasing);
    instance_destroy(player);
    of.ysp(casing) = -2;
    of.xsp(casing) = 0;
    std::vector<double> ysp;
    for (int n = 0; n < 7; n++) {
        Step();
        ysp.push_back(Near(RealOf(of.ysp(casing))));
    }
    // The gain is 0.2 a step up to -1 and 0.08 from there: -1 + 0.08 = -0.92.
    EXPECT_EQ(ysp, (std::vector<double>{-1.8, -1.6, -1.4, -1.2, -1, -0.92, -0.84}));
    instance_destroy(casing);

    // A plain casing touching an enemy does nothing; a hot one deals 5 and is gone.
    for (const bool hot : {false, true}) {
        // Set before the casing is made, so the result holds whether the casing reads it at
        // creation or later.
        global.pugLeak = hot;
        const Value shooter = instance_create(kX, 200, objPlayer_n);
        const Value c = instance_create(kX, kY, bulletCasing);
        instance_destroy(shooter);
        const Value enemy = Enemy(kX - 8, kY - 8);
        of.xsp(c) = 0;
        of.ysp(c) = 0;
        Step();
        // The hot casing's 5 is its own damage, since the test gun's is 4.
        EXPECT_EQ(DamageTo(enemy), hot ? std::vector<double>{5} : std::vector<double>{}) << hot;
        EXPECT_EQ(Exists(c), !hot);
        instance_destroy(c);
        instance_destroy(enemy);
        Step();
    }
}

TEST_F(BulletsTest, BouncingBulletLifetimes)
{
    struct Case {
        // The lifetime depends on the direction the bullet starts with, which is set after
        // creation and before its first step.
        double dir;
        int steps;
    } cases[] = {{90, 19}, {130, 22}, {50, 1}};
    for (const Case& c : cases) {
        const Value bullet = instance_create(kX, 200, bulletBounce);
        of.bDir(bullet) = c.dir;
        int steps = 0;
        // The limit of 100 keeps a bullet that never ends from hanging the test; the count of 100
        // then fails the comparison.
        while (Exists(bullet) && steps < 100) {
            Step();
            steps++;
        }
        EXPECT_EQ(steps, c.steps) << c.dir;
    }
}

TEST_F(BulletsTest, BouncingBulletIgnoresWallsForFiveSteps)
{
    const Value bullet = instance_create(kX, 200, bulletBounce);
    of.bDir(bullet) = 90;
    // The wall spans 180 to 196 and the bullet starts at 200 going up, so it enters within the
    // first steps.
    Wall(kX - 8, 180);
    Step(4);
    EXPECT_TRUE(Exists(bullet));
    EXPECT_LT(RealOf(of.y(bullet)), 195) << "inside the wall";
    Step();
    // In the open a bullet with this direction lasts 19 steps, as BouncingBulletLifetimes shows,
    // so ending in the fifth is the wall's doing and not its age.
    EXPECT_FALSE(Exists(bullet)) << "the wall check is back";
}

} // namespace
