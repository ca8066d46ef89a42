// The drone: one bullet straight down 4 steps after a player shot, at most one every 4
// steps; its orbit above the player, a second drone opposite; gone after the boss.
#include "game/items/ItemsFixture.h"

#include <algorithm>

namespace {

using namespace game;

class DroneTest : public ItemsTest {
protected:
    // Runs `steps` steps, the player firing on those listed; the step of each drone
    // bullet made.
    std::vector<int> Fire(int steps, const std::vector<int>& shots)
    {
        std::vector<int> bullets;
        for (int step = 1; step <= steps; step++) {
            global.pFired = std::find(shots.begin(), shots.end(), step) != shots.end() ? 1 : 0;
            const double before = Number(bulletDrone);
            Step();
            for (double n = before; n < Number(bulletDrone); n++) bullets.push_back(step);
        }
        return bullets;
    }
};

TEST_F(DroneTest, ItAnswersAShot4StepsLaterAtMostOnceEvery4Steps)
{
    global.plx = 80;
    global.ply = 100;
    const Value drone = instance_create(80, 76, objDrone);
    EXPECT_EQ(Fire(10, {1}), (std::vector<int>{5}));
    const Value bullet = instance_find(bulletDrone, 0);
    EXPECT_EQ(RealOf(of.bDir(bullet)), 270) << "always straight down";
    WITH(bulletDrone) instance_destroy();
    EXPECT_EQ(Fire(16, {1, 2, 3, 4, 5, 6, 7, 8}), (std::vector<int>{5, 9}));
    WITH(bulletDrone) instance_destroy();
    EXPECT_EQ(Fire(20, {1, 4, 7, 10}), (std::vector<int>{5, 11}));
    EXPECT_TRUE(Exists(drone));
    global.bossDead = 2;
    Step();
    EXPECT_FALSE(Exists(drone));
}

TEST_F(DroneTest, TwoDronesCircleOppositeAboveThePlayer)
{
    global.plx = 80;
    global.ply = 200;
    const Value first = instance_create(80, 200, objDrone);
    const Value second = instance_create(80, 200, objDrone);
    of.xdir(second) = 180;
    of.ydir(second) = 180;
    Step(300);
    for (int n = 0; n < 90; n++) {
        Step();
        for (const Value& drone : {first, second}) {
            const double dx = RealOf(of.x(drone)) - 80, dy = RealOf(of.y(drone)) - 176;
            EXPECT_LT(dx * dx / (24.0 * 24) + dy * dy / (8.0 * 8), 1) << "inside the ellipse";
        }
        // Opposite on the orbit, so mirrored about its centre.
        EXPECT_NEAR(RealOf(of.x(first)) + RealOf(of.x(second)), 160, 1e-3);
        EXPECT_NEAR(RealOf(of.y(first)) + RealOf(of.y(second)), 352, 1e-3);
    }
}

} // namespace
