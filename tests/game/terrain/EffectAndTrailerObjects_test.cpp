// The effect test objects (the fire point's sparks, the ring body's particles and orbit)
// and the trailer's end setter, which holds the camera above it until the player comes.
#include "game/ScriptWatch.h"
#include "game/terrain/WellThingsFixture.h"

#include <cmath>

namespace effect_and_trailer_objects_test {

using namespace game;

// The effect tests let an object run by itself and check what it emits or how its own state
// changes from step to step. Emissions are read from a recorded call list, where each entry holds
// the arguments of one call. The trailer tests need a player and a camera as well: the setter
// writes its limit into the camera when it is created and takes it back when touched.
class EffectObjectsTest : public WellThingsFixture {};

TEST_F(EffectObjectsTest, TheFirePointSendsASparkUpEveryThreeStepsWhileTimeRuns)
{
    const int32_t fire = Put(firetest, 40, 100);
    Step(9);
    ASSERT_EQ(g_emitMovingFxCalls.size(), 3u);
    // Position and direction are checked as ranges: within 2 pixels of the fire point and from 70
    // to 110 degrees, where 90 is straight up.
    for (const std::vector<double>& spark : g_emitMovingFxCalls) {
        EXPECT_LE(std::abs(spark[0] - 40), 2);
        EXPECT_LE(std::abs(spark[1] - 100), 2);
        EXPECT_EQ(spark[2], 709);
        EXPECT_LE(std::abs(spark[4] - 90), 20);
        EXPECT_GE(spark[5], 0.2);
        EXPECT_LE(spark[5], 0.5);
    }
    global.pTimeStop = 1;
    // Six running steps would have sent two more sparks, so an unchanged count shows that the
    // interval stands still too.
    Step(6);
    EXPECT_EQ(g_emitMovingFxCalls.size(), 3u);
    global.pTimeStop = 0;
    Step(3);
    EXPECT_EQ(g_emitMovingFxCalls.size(), 4u) << "three steps after time runs again";
    EXPECT_TRUE(instance_exists(fire));
}

TEST_F(EffectObjectsTest, TheRingBodyRebornsItsOldHalfAtOnceAndCirclesEightPixelsOut)
{
    const int32_t body = Put(fxtest, 80, 100);
    const Value before = of.fPart(body);
    // Ages start at half the index, so particles 31 and 32 lie on either side of the limit of 16.
    // One step takes 15.5 to 15.7, while 16 starts again at 0.
    EXPECT_EQ(RealOf(Value(before)(31, 2)), 15.5);
    EXPECT_EQ(RealOf(Value(before)(32, 2)), 16);
    Step();
    const Value after = of.fPart(body);
    EXPECT_NEAR(RealOf(Value(after)(31, 2)), 15.7, 1e-9) << "still alive: it ages";
    for (int32_t i = 32; i <= 64; i++) EXPECT_EQ(RealOf(Value(after)(i, 2)), 0) << "reborn " << i;
    // With the step above, the loop makes 90 steps in all, which at half a turn is 2 degrees each.
    for (int32_t step = 1; step < 90; step++) {
        const double dx = RealOf(of.x(body)) - 80, dy = RealOf(of.y(body)) - 100;
        EXPECT_NEAR(std::hypot(dx, dy), 8, 1e-4) << "positions are held in single precision";
        Step();
    }
    EXPECT_NEAR(RealOf(of.x(body)), 80 - 8, 1e-4) << "half a turn in 90 steps";
    ExpectNoError();
}

class TrailerSetterTest : public WellPlayerFixture {};

TEST_F(TrailerSetterTest, TheSetterHoldsTheCameraUntilThePlayerTouchesIt)
{
    const Value camera = instance_find(parentCamera, 0);
    ASSERT_TRUE(instance_exists(camera));
    const int32_t setter = Put(trailerEndsetter, kPlayerX, kPlayerY + 200);
    // Read before any step: the limit is set at creation, 160 above the setter.
    EXPECT_EQ(RealOf(of.roomEnd(camera)), kPlayerY + 200 - 160);
    HoldPlayer(0);
    Step(2);
    EXPECT_TRUE(instance_exists(setter));
    of.y(setter) = kPlayerY;
    Step();
    EXPECT_FALSE(instance_exists(setter));
    EXPECT_EQ(RealOf(of.roomEnd(camera)), -1);
    ExpectNoError();
}

TEST_F(TrailerSetterTest, WithoutACameraTheSetterLeavesTheLimitAlone)
{
    WITH(parentCamera) instance_destroy();
    Step();
    HoldPlayer(0);
    // Both the creation and the touch have to cope with there being no camera.
    Put(trailerEndsetter, kPlayerX, kPlayerY);
    Step(2);
    EXPECT_EQ(Count(trailerEndsetter), 0) << "touched and gone";
    ExpectNoError();
}

} // namespace
