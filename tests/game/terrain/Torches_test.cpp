// Torches find their mounting once and light a flame; the flame's particles, its going
// out by a shot or a stomp, and what a time stop and the view do to it.
#include "game/ScriptWatch.h"
#include "game/terrain/WellThingsFixture.h"

namespace torches_test {

using namespace game;

// Puts torches, flames and walls into a room, steps the game and reads back what became of them.
// Three things are watched: the instances created during a step, the flame's own variables, and
// the recorded script and sound calls. Those recorded calls add up from step to step, so their
// counts hold from the last clearing on. The flame is put out either by setting objHp to 0, which
// shows in active after the next step, or by the player, whom a second fixture holds at one spot
// with a chosen vertical speed.
class TorchesTest : public WellThingsFixture {};

// Walls around cell (5, 5): below, right, left, and the cell itself.
TEST_F(TorchesTest, ATorchMountsOnTheFloorFirstThenARightWallThenALeftOne)
{
    // `placement` is the frame the torch must show, and -2 marks the cases where it must be gone.
    // With walls to the right and left only, the right one wins and gives 1.
    const struct {
        bool below, right, left, inside;
        double placement;
    } cases[] = {
        {true, true, true, false, 0}, {false, true, true, false, 1}, {false, false, true, false, 2},
        {false, false, false, false, -2}, {true, true, true, true, -2},
    };
    for (const auto& c : cases) {
        std::vector<int32_t> walls;
        if (c.below) walls.push_back(WallAt(5, 6));
        if (c.right) walls.push_back(WallAt(6, 5));
        if (c.left) walls.push_back(WallAt(4, 5));
        if (c.inside) walls.push_back(WallAt(5, 5));
        const int32_t torch = PutAt(Torch, 5, 5);
        const std::vector<Created> made = WatchedStep();
        const std::vector<Created> flames = Of(made, TorchFire);
        if (c.placement < -1) {
            EXPECT_FALSE(instance_exists(torch));
            EXPECT_TRUE(flames.empty());
        } else {
            EXPECT_EQ(RealOf(of.image_index(torch)), c.placement);
            ASSERT_EQ(flames.size(), 1u);
            EXPECT_EQ(flames[0].x, RealOf(of.x(torch)));
            EXPECT_EQ(flames[0].y, RealOf(of.y(torch)) - 8);
            // Each watched step starts from an empty list, so this sees only flames made in the
            // second step.
            EXPECT_TRUE(Of(WatchedStep(), TorchFire).empty()) << "mounted once";
        }
        // All cases use the same cell, so a wall left over would change where the next torch
        // mounts.
        for (int32_t wall : walls) instance_destroy(wall);
        WITH(Torch) instance_destroy();
        WITH(TorchFire) instance_destroy();
    }
    ExpectNoError();
}

TEST_F(TorchesTest, AFlameHasNineParticlesOrThreeInLowSpecStaggeredByHalfAFrame)
{
    for (double lowSpec : {0.0, 1.0}) {
        global.lowSpec = lowSpec;
        const int32_t flame = PutAt(TorchFire, 3, 3);
        // fPartAmt is the last index, not the count: 8 stands for particles 0 to 8, which makes
        // nine.
        const double last = lowSpec ? 2 : 8;
        EXPECT_EQ(RealOf(of.fPartAmt(flame)), last);
        const Value particles = of.fPart(flame);
        for (int32_t i = 0; i <= last; i++) EXPECT_EQ(RealOf(Value(particles)(i, 2)), i / 2.0) << i;
        EXPECT_EQ(RealOf(of.objHp(flame)), 1);
        EXPECT_EQ(RealOf(of.active(flame)), 1);
        instance_destroy(flame);
    }
}

TEST_F(TorchesTest, AShotOutFlameDropsGemsPuffsAndNeverRelights)
{
    const int32_t flame = PutAt(TorchFire, 3, 3);
    Step();
    of.objHp(flame) = 0;
    // Cleared after the lit step, so the single sound below belongs to the going out.
    g_soundPlayCalls.clear();
    Step();
    EXPECT_EQ(RealOf(of.active(flame)), 0);
    EXPECT_EQ(RealOf(of.mask_index(flame)), 582);
    // Not cleared since SetUp, so the exact count also shows that the lit step before spawned
    // nothing.
    EXPECT_EQ(g_scrCurrencySpawnCalls, (std::vector<std::vector<double>>{{2}}));
    ASSERT_EQ(g_soundPlayCalls.size(), 1u);
    EXPECT_EQ(g_soundPlayCalls[0][0], 359);
    ASSERT_EQ(g_emitMovingFxCalls.size(), 2u);
    EXPECT_LT(g_emitMovingFxCalls[0][4], 20);
    EXPECT_GT(g_emitMovingFxCalls[1][4], 160);
    for (Value gem : InstancesOf(objCurrency)) EXPECT_NE(RealOf(of.attracted(gem)), 1);
    // The last puff runs down at 0.15 to 0.3 a step: all dead within 54 steps, none reborn.
    Step(54);
    const Value particles = of.fPart(flame);
    // Even the slowest puff gets there: 54 steps at 0.15 make 8.1, just past the 8 at which it
    // counts as dead.
    for (int32_t i = 0; i <= 8; i++) EXPECT_GE(RealOf(Value(particles)(i, 2)), 8) << i;
    EXPECT_EQ(g_scrCurrencySpawnCalls.size(), 1u);
    ExpectNoError();
}

TEST_F(TorchesTest, AFlameOutOfViewKeepsItsParticlesStillButCanGoOut)
{
    // The start-up room is 284 high, so y 600 is far below it.
    const int32_t flame = Put(TorchFire, 80, 600);
    const double age = RealOf(Value(of.fPart(flame))(3, 2));
    Step(3);
    EXPECT_EQ(RealOf(Value(of.fPart(flame))(3, 2)), age);
    of.objHp(flame) = 0;
    Step();
    EXPECT_EQ(RealOf(of.active(flame)), 0);
}

class TorchesPlayerTest : public WellPlayerFixture {};

TEST_F(TorchesPlayerTest, OnlyAFallingPlayerStompsAFlameOutAndItsGemFliesToThePlayer)
{
    HoldPlayer(-3);
    const int32_t flame = Put(TorchFire, kPlayerX, kPlayerY + 8);
    Step(2);
    EXPECT_EQ(RealOf(of.active(flame)), 1) << "rising through it";
    // Also puts the player back at its spot after the two rising steps.
    HoldPlayer(0.5);
    g_scrFjumpCalls.clear();
    Step();
    EXPECT_EQ(RealOf(of.stomped(flame)), 1);
    EXPECT_EQ(g_scrFjumpCalls, (std::vector<std::vector<double>>{{0, 2.5}}));
    // A stomp takes two steps: the first sets stomped and makes the player jump, the second puts
    // the flame out.
    Step();
    EXPECT_EQ(RealOf(of.active(flame)), 0);
    EXPECT_EQ(RealOf(of.attracted(of.myGem(flame))), 1);
    ExpectNoError();
}

// The well strip between the side rooms stops; the player stands there too.
TEST_F(TorchesPlayerTest, ATimeStopHoldsTheFlameAndItsGoingOut)
{
    const int32_t flame = Put(TorchFire, kPlayerX + 32, kPlayerY);
    const int32_t field = StopTime();
    // The field holds from the next step on, so the flame gets no step in which to react to this.
    of.objHp(flame) = 0;
    const double age = RealOf(Value(of.fPart(flame))(0, 2));
    Step(3);
    EXPECT_EQ(RealOf(of.active(flame)), 1);
    EXPECT_EQ(RealOf(Value(of.fPart(flame))(0, 2)), age);
    instance_destroy(field);
    // The objHp of 0 was kept through the stop, so one free step is enough.
    Step();
    EXPECT_EQ(RealOf(of.active(flame)), 0);
}

} // namespace
