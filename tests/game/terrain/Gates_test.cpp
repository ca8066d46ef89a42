// Gates and gate switches: the look of a gate tile, the wave of crumbling that a burst
// switch sets off, and which side each tile is reached from.
#include "game/terrain/HazardsFixture.h"

#include <cmath>
#include <map>

namespace gates_test {

using namespace game;

// The tests put a switch and gate tiles on the grid, step once so that the tiles pick their look,
// then set the switch's wallHp to zero or below to burst it. From there the break passes from tile
// to tile through side neighbours, and `breaking` keeps the side it came from. That side also sets
// the direction of the debris, which is read from the recorded effect calls.
class GatesTest : public HazardsFixture {
protected:
    // The debris throws (sprite 85) by where they were thrown.
    static std::map<double, double> DebrisAngleByY()
    {
        // Keyed by height, so two throws at the same y would leave one entry; a size of 4
        // therefore means four different heights. The switch's own throw, sprite 118, is left out.
        std::map<double, double> angles;
        for (const std::vector<double>& call : g_emitMovingFxCalls)
            if (call[2] == 85) angles[call[1]] = call[4];
        return angles;
    }
};

TEST_F(GatesTest, AGateAboveASwitchCrumblesBottomUpEveryThreeOrFourSteps)
{
    const int32_t gateSwitch = PutAt(GateSwitch, 5, 10);
    std::vector<int32_t> gate;
    for (int32_t k = 1; k <= 4; k++) gate.push_back(PutAt(Gate, 5, 10 - k));
    Step();
    // The frame is a sum of neighbour bits, 1 for above and 4 for below. The lowest tile has a
    // gate above and the switch below, 5; the top tile has only a gate below, 4.
    EXPECT_EQ(RealOf(of.image_index(gate[0])), 1 + 4) << "the switch counts as a neighbour";
    EXPECT_EQ(RealOf(of.image_index(gate[3])), 4);
    EXPECT_EQ(TextOf(of.material(gate[0])), "metal");
    EXPECT_EQ(RealOf(of.wallHp(gateSwitch)), 5);
    of.wallHp(gateSwitch) = 0;
    Step();
    EXPECT_FALSE(instance_exists(gateSwitch));
    ASSERT_EQ(g_emitMovingFxCalls.size(), 1u);
    EXPECT_EQ(g_emitMovingFxCalls[0][2], 118);
    EXPECT_EQ(g_soundPlayCalls.size(), 0u) << "the switch bursts without a sound";
    // Holds the first step in which each tile is missing, -1 while it stands. The gaps between
    // entries, not the absolute steps, are what the wave is checked by.
    std::vector<int32_t> goneAt(gate.size(), -1);
    for (int32_t step = 1; step <= 20; step++) {
        Step();
        for (size_t k = 0; k < gate.size(); k++)
            if (goneAt[k] < 0 && !instance_exists(gate[k])) goneAt[k] = step;
    }
    for (size_t k = 0; k < gate.size(); k++) {
        ASSERT_GT(goneAt[k], 0) << k;
        if (k > 0) {
            EXPECT_GE(goneAt[k] - goneAt[k - 1], 3) << k;
            EXPECT_LE(goneAt[k] - goneAt[k - 1], 4) << k;
        }
    }
    EXPECT_EQ(CallsWith(g_soundPlayCalls, 9), 4u);
    const std::map<double, double> angles = DebrisAngleByY();
    ASSERT_EQ(angles.size(), 4u);
    // 270 is straight down, towards the switch: debris flies back to the side the break came from.
    for (const auto& [py, angle] : angles) EXPECT_NEAR(angle, 270, 20) << "thrown down at y " << py;
    ExpectNoError();
}

TEST_F(GatesTest, EachTileKeepsTheFirstSideItWasReachedFrom)
{
    // A gate to the right of the switch, bent up at its end, with a tile diagonal to the switch.
    const int32_t gateSwitch = PutAt(GateSwitch, 5, 10);
    const int32_t right = PutAt(Gate, 6, 10), corner = PutAt(Gate, 7, 10), bend = PutAt(Gate, 7, 9);
    const int32_t diagonal = PutAt(Gate, 6, 9);
    Step();
    of.wallHp(gateSwitch) = -1;
    Step();
    // 4 means reached from the left, 3 from below and 0 not reached.
    EXPECT_EQ(RealOf(of.breaking(right)), 4);
    // Four steps are enough for one hop. The diagonal tile breaks only now, one hop after the tile
    // on the right, so touching the switch by a corner does not count.
    Step(4);
    EXPECT_EQ(RealOf(of.breaking(corner)), 4);
    EXPECT_EQ(RealOf(of.breaking(diagonal)), 3) << "reached from the tile below it";
    Step(4);
    EXPECT_EQ(RealOf(of.breaking(bend)), 3) << "the corner below stepped first; the diagonal tile's 4 came too late";
    Step(20);
    for (const std::vector<double>& call : g_emitMovingFxCalls) {
        if (call[2] == 85 && call[0] == 6 * 16 + 8 && call[1] == 10 * 16 + 8) {
            EXPECT_NEAR(call[4], 180, 20) << "thrown back to the left";
        }
    }
    for (int32_t tile : {right, corner, bend, diagonal}) EXPECT_FALSE(instance_exists(tile));
    ExpectNoError();
}

TEST_F(GatesTest, ALoneSwitchBurstsAloneAndUntouchedTilesStay)
{
    const int32_t gateSwitch = PutAt(GateSwitch, 5, 10);
    // Cells 6 and 7 stay empty, so the wave has nothing to cross.
    const int32_t far = PutAt(Gate, 8, 10);
    Step();
    EXPECT_EQ(RealOf(of.image_index(far)), 0);
    of.wallHp(gateSwitch) = 0;
    Step(20);
    EXPECT_FALSE(instance_exists(gateSwitch));
    EXPECT_TRUE(instance_exists(far));
    EXPECT_EQ(RealOf(of.breaking(far)), 0);
    ExpectNoError();
}

} // namespace
