// The decorations fit themselves to the walls in their first step: catacomb things and
// cobwebs turn from a wall on their right, a chain measures up to its ceiling and draws
// its links; the poison smoke trail slows as it rises.
#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"
#include "game/terrain/WellThingsFixture.h"

#include <cmath>
#include <cstring>

namespace decorations_test {

using namespace game;

// The tests build small scenes on the 16-pixel grid, run the game for a step or more and read the
// instances' variables back through `of`. Walls go in before the first step, because a chain's
// length and a thing's facing are taken from what stands around them then. Later steps, with a
// wall removed or put back, tell a choice made once from one that is still being checked. The
// drawing test reads pixels instead, so it also covers what the measured length puts on screen.
class DecorationsTest : public WellThingsFixture {};

TEST_F(DecorationsTest, AChainMeasuresUpToTheFirstCeilingWithinTenCells)
{
    // The length is 16 pixels per cell up to the ceiling, so 3 cells give 48. A ceiling 11 cells
    // up and no ceiling both give 176, the upper limit.
    const struct {
        int32_t ceilingCells;  // 0: a wall in the chain's own cell, -1: none
        double length;
    } cases[] = {{0, 0}, {1, 16}, {3, 48}, {10, 160}, {11, 176}, {-1, 176}};
    for (const auto& c : cases) {
        const int32_t row = 14;
        int32_t ceiling = -1;
        if (c.ceilingCells >= 0) ceiling = WallAt(3, row - c.ceilingCells);
        const int32_t chain = PutAt(Chain, 3, row);
        Step();
        EXPECT_EQ(RealOf(of.chainLength(chain)), c.length) << c.ceilingCells;
        EXPECT_EQ(RealOf(of.allSet(chain)), 1);
        // Chain and ceiling both go before the next case; the first case's wall in row 14 would
        // otherwise stop every later chain at length 0.
        instance_destroy(chain);
        if (ceiling >= 0) instance_destroy(ceiling);
    }
    ExpectNoError();
}

TEST_F(DecorationsTest, AChainHangingFreeTakesFrameOneForGood)
{
    const int32_t support = WallAt(3, 5);
    const int32_t resting = PutAt(Chain, 3, 4), hanging = PutAt(Chain, 6, 4);
    Step();
    EXPECT_EQ(RealOf(of.image_index(resting)), 0);
    EXPECT_EQ(RealOf(of.image_index(hanging)), 1);
    // Support is checked beyond the first step: the chain that stood on the wall changes to frame
    // 1 once the wall is gone.
    instance_destroy(support);
    Step();
    EXPECT_EQ(RealOf(of.image_index(resting)), 1);
    WallAt(3, 5);
    Step();
    EXPECT_EQ(RealOf(of.image_index(resting)), 1);
}

TEST_F(DecorationsTest, CatacombThingsTurnFromAnyWallOnTheRightCobwebsOnlyFromSolidOnes)
{
    const int32_t platform = TestObjects::Get().platform;
    const struct {
        int32_t object;
        bool wallRight, wallLeft, thinRight;
        double xscale;
    } cases[] = {
        {catacombThings, true, false, false, -1}, {catacombThings, false, true, false, 1},
        {Cobweb, true, false, false, -1},         {Cobweb, false, true, false, 1},
        {Cobweb, false, false, true, 1},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> around;
        if (c.wallRight) around.push_back(WallAt(6, 5));
        if (c.wallLeft) around.push_back(WallAt(4, 5));
        if (c.thinRight) around.push_back(int32_t(RealOf(instance_create(96, 80, platform))));
        const int32_t thing = PutAt(c.object, 5, 5);
        Step();
        EXPECT_EQ(RealOf(of.image_xscale(thing)), c.xscale) << c.object;
        for (int32_t wall : around) instance_destroy(wall);
        Step();
        EXPECT_EQ(RealOf(of.image_xscale(thing)), c.xscale) << "fitted once";
        instance_destroy(thing);
    }
    ExpectNoError();
}

TEST_F(DecorationsTest, ASmokeTrailSlowsByATenthAStepAndByHalfNearAWall)
{
    const int32_t trail = Put(fxPoisonSmokeTrail, 40, 200);
    of.ysp(trail) = -5;
    double y0 = 200;
    for (double rise : {5.0, 4.5, 4.05}) {
        Step();
        EXPECT_NEAR(y0 - RealOf(of.y(trail)), rise, 1e-4) << "a position is held in single precision";
        y0 = RealOf(of.y(trail));
    }
    // A wall just above the next point halves the speed as well.
    WallAt(2, std::floor((y0 - 3.645 - 3.2805) / 16));
    // The speed is now -3.645 and y about 186.45, so the wall's row is floor(179.52 / 16) = 11.
    // The coming step should leave -3.645 * 0.9 * 0.5, about -1.64.
    const double before = RealOf(of.ysp(trail));
    Step();
    EXPECT_NEAR(RealOf(of.ysp(trail)), before * 0.9 * 0.5, 1e-9);
}

// Drawn to the game image in the start-up room, its splash held off.
class ChainDrawTest : public WellThingsFixture {};

TEST_F(ChainDrawTest, AChainWithNoCeilingDrawsTenLinksAboveItsOwnCell)
{
    global.showSplash = 0;
    WITH(objInitRm) self.alarm[0] = -1;
    const int32_t chain = PutAt(Chain, 4, 14);
    Step(2);
    ASSERT_EQ(RealOf(of.chainLength(chain)), 176);
    // Reads one pixel of the game image and gives 0 if nothing comes back. Two failed reads would
    // be equal, so the ASSERT_NE on link and empty stops the test before it compares zeros.
    const auto pixel = [](int32_t px, int32_t py) {
        uint8_t* pixels = Surface_ReadPixels(int32_t(RealOf(application_surface)), px, py, 1, 1);
        uint32_t rgba = 0;
        if (pixels) std::memcpy(&rgba, pixels, 4);
        Memory_Free(pixels);
        return rgba;
    };
    // (72, 232) is the middle of the chain's cell. The empty sample, 176 higher, lies just past
    // the tenth link: the chain's own cell and ten more make up the 176 pixels.
    const int32_t cx = 72, cy = 16 * 14 + 8;
    const uint32_t link = pixel(cx, cy), empty = pixel(cx, cy - 176);
    ASSERT_NE(link, empty);
    for (int32_t k = 1; k <= 10; k++) EXPECT_EQ(pixel(cx, cy - 16 * k), link) << "link " << k;
    EXPECT_EQ(pixel(cx + 40, cy - 16), empty) << "beside the chain";
}

} // namespace
