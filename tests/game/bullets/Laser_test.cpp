// The laser's trace on writer-made walls and enemies: where the ray stops, the trail it
// lays with its image indices, the slanted ray near an obstacle, and its hits.
#include "game/bullets/BulletsFixture.h"

#include <algorithm>
#include <cmath>

using namespace game;

namespace laser_test {

constexpr double kX = 80, kY = 100;

// The trail pieces by distance from the laser's start: their image indices.
std::vector<double> TrailIndices()
{
    std::vector<std::pair<double, double>> pieces;
    for (Value id : InstancesOf(fxLaserTrail)) pieces.emplace_back(RealOf(of.y(id)), RealOf(of.image_index(id)));
    std::sort(pieces.begin(), pieces.end());
    std::vector<double> indices;
    for (const auto& piece : pieces) indices.push_back(piece.second);
    return indices;
}

class LaserTest : public BulletsTest {
protected:
    // A laser fired from (kX, kY) whose first Step runs now.
    Value Trace(double dir)
    {
        const Value laser = Fire(bulletLaser, kX, kY, dir);
        Perform(laser, ev_step, 0);
        return laser;
    }
};

// A piercing laser straight down onto a breakable wall (which it outlives): the ray's
// length decides the first index, the pieces lie every 8 pixels from the start and fall
// by a quarter each.
TEST_F(LaserTest, FirstTraceLaysItsTrailByTheRaysLength)
{
    global.pBulPierce = 1;
    struct Case {
        double length;
        bool enemyBeside;  // an enemy in the band brings the step down to 1 pixel
        double first;
        size_t pieces;
    } cases[] = {{60, false, 5, 8}, {50, true, 4, 7}, {70, false, 6, 9}, {120, false, 8, 16}, {150, false, 8, 19}};
    for (const Case& c : cases) {
        const Value wall = Breakable(kX - 8, kY + c.length);
        const Value enemy = c.enemyBeside ? Enemy(kX + 6, kY + 30) : Value(noone);
        const Value laser = Trace(270);
        EXPECT_EQ(RealOf(of.y(laser)), kY + c.length) << c.length;
        const std::vector<double> indices = TrailIndices();
        ASSERT_EQ(indices.size(), c.pieces) << c.length;
        for (size_t i = 0; i < indices.size(); i++)
            EXPECT_EQ(indices[i], std::max(0.0, c.first - 0.25 * double(i))) << c.length << " piece " << i;
        WITH(fxLaserTrail) instance_destroy();
        for (const Value& id : {laser, wall, enemy}) instance_destroy(id);
        Step();
    }
}

TEST_F(LaserTest, LaterTracesLayIndex4AndTheRayEndsBelowTheView)
{
    const double bottom = RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0));
    const Value laser = Trace(270);
    EXPECT_GT(RealOf(of.y(laser)), bottom);
    EXPECT_LE(RealOf(of.y(laser)), bottom + 8);
    WITH(fxLaserTrail) instance_destroy();
    Perform(laser, ev_step, 0);
    EXPECT_EQ(TrailIndices(), (std::vector<double>{4, 4}));
    Step(6);
    EXPECT_FALSE(Exists(laser)) << "culled below the view";
}

// At 271 degrees the x step is about 0.14: near the wall it becomes 1 at once while the y
// step halves, so the ray ends diagonally.
TEST_F(LaserTest, SlantedRayGoesDiagonalNearAnObstacle)
{
    global.pBulPierce = 1;
    for (double wx = kX - 24; wx <= kX + 8; wx += 16) Breakable(wx, kY + 60);
    const Value laser = Trace(271);
    const double lx = RealOf(lengthdir_x(8, 271)), ly = RealOf(lengthdir_y(8, 271));
    ASSERT_GT(lx, 0.1);
    ASSERT_LT(lx, 0.2);
    EXPECT_DOUBLE_EQ(RealOf(of.d2wx(laser)), 7 * lx + 1 + 1);
    EXPECT_DOUBLE_EQ(RealOf(of.d2wy(laser)), 7 * ly + ly / 2 + ly / 4);
}

TEST_F(LaserTest, EnemyStopsTheRayAndTakesTheHit)
{
    struct Case {
        double hp, damage;
        bool pierce;
        bool laserStays;
    } cases[] = {{10, 4, true, false}, {4, 4, true, true}, {10, 4, false, false}};
    for (const Case& c : cases) {
        global.pBulDamage = c.damage;
        global.pBulPierce = c.pierce;
        const Value enemy = Enemy(kX - 8, kY + 40, c.hp);
        const Value laser = Fire(bulletLaser, kX, kY, 270);
        Step();
        EXPECT_EQ(DamageTo(enemy), std::vector<double>{c.damage}) << c.hp;
        EXPECT_EQ(RealOf(of.hitAngle(enemy)), 270);
        EXPECT_EQ(Exists(laser), c.laserStays) << c.hp << c.pierce;
        WITH(fxLaserTrail) instance_destroy();
        for (const Value& id : {laser, enemy}) instance_destroy(id);
        Step();
    }
}

TEST_F(LaserTest, WaveLaserCrossesSolidWallsAndStopsAtBreakableOnes)
{
    global.pBulWave = 1;
    global.pBulExplode = 1;
    global.pBulPierce = 1;
    Wall(kX - 8, kY + 20);
    const Value breakable = Breakable(kX - 8, kY + 60);
    const Value laser = Trace(270);
    EXPECT_EQ(RealOf(of.y(laser)), kY + 60);
    EXPECT_EQ(RealOf(of.wallHp(breakable)), 1);
    EXPECT_TRUE(Exists(laser)) << "piercing";
    EXPECT_EQ(Count(bulletExplosion1), 0);
    EXPECT_TRUE(g_scrEffectSpawnCalls.empty()) << "no wall effect";
}

TEST_F(LaserTest, ExplosiveLaserAndShootableThings)
{
    global.pBulExplode = 1;
    Wall(kX - 8, kY + 60);
    const Value laser = Trace(270);
    EXPECT_FALSE(Exists(laser));
    EXPECT_EQ(Count(bulletExplosion1), 1);
    WITH(bulletExplosion1) instance_destroy();
    WITH(fxLaserTrail) instance_destroy();
    Step();

    // A thing at 0 health neither stops the ray nor is hurt; one with health is.
    global.pBulExplode = 0;
    const Value spent = Thing(kX - 8, kY + 20);
    of.objHp(spent) = 0;
    const Value thing = Thing(kX - 8, kY + 40);
    const Value second = Trace(270);
    EXPECT_EQ(RealOf(of.objHp(spent)), 0);
    EXPECT_EQ(RealOf(of.objHp(thing)), -3);
    EXPECT_FALSE(Exists(second));
}

} // namespace
