// Ghost walls: joined only to ghost walls, lit where a diagonal is open, never buried, and
// growing shards in the limbo area and seaweed in the Aquifer on their open tops.
#include "game/terrain/TerrainFixture.h"

namespace {

using namespace game;

// The tests lay out ghost walls in separate groups, step so that each wall looks at its
// neighbours, then read the results. Side neighbours make up the frame number, and diagonals
// matter only for the four light flags, so walls with the same frame can be lit differently. The
// growth test repeats one layout per area and clears it after each.
class GhostWallTest : public TerrainFixture {};

TEST_F(GhostWallTest, JoinsOnlyGhostWalls)
{
    const int32_t beside = PutAt(GhostWall, 3, 3);
    // Ordinary walls on all four sides: if they counted as neighbours, the frame would be 15
    // instead of 0.
    for (auto [dx, dy] : {std::pair{0, -1}, {1, 0}, {0, 1}, {-1, 0}}) PutAt(objWall_n, 3 + dx, 3 + dy);
    // Enclosed by ghost walls with only the upper-right diagonal open, and fully enclosed.
    const auto enclosed = [](double column, double row, bool upperRightOpen) {
        // Fills the cells around the centre, leaving out the upper-right one on request. The
        // centre itself is skipped here and put last, so that its id can be returned.
        for (int dy = -1; dy <= 1; dy++)
            for (int dx = -1; dx <= 1; dx++)
                if ((dx || dy) && !(upperRightOpen && dx == 1 && dy == -1)) PutAt(GhostWall, column + dx, row + dy);
        return PutAt(GhostWall, column, row);
    };
    const int32_t lit = enclosed(8, 3, true), buried = enclosed(8, 8, false);
    Step(2);
    EXPECT_EQ(RealOf(of.image_index(beside)), 0);
    // All four sides are joined, 1 + 2 + 4 + 8, and the open corner does not change the frame.
    EXPECT_EQ(RealOf(of.image_index(lit)), 15);
    EXPECT_EQ(RealOf(of.lightUpRight(lit)), 1);
    EXPECT_EQ(RealOf(of.lightUpLeft(lit)) + RealOf(of.lightDownLeft(lit)) + RealOf(of.lightDownRight(lit)), 0);
    EXPECT_EQ(RealOf(of.image_index(buried)), 15);
    EXPECT_EQ(RealOf(of.lightUpLeft(buried)) + RealOf(of.lightUpRight(buried)) + RealOf(of.lightDownLeft(buried)) +
                  RealOf(of.lightDownRight(buried)),
              0);
    EXPECT_TRUE(instance_exists(buried)) << "never replaced by a tile";
    EXPECT_EQ(RealOf(of.sprite_index(buried)), RealOf(CallNamed("object_get_sprite", {GhostWall}))) << "its own sheet";
    ExpectNoError();
}

TEST_F(GhostWallTest, OpenTopsGrowShardsInLimboAndSeaweedInTheAquifer)
{
    // In area 1 nothing grows; -1 stands for no object there.
    const struct {
        double area;
        int32_t grows, other;
    } cases[] = {{4, limboShard, Seaweed}, {3, Seaweed, limboShard}, {1, -1, -1}};
    for (const auto& c : cases) {
        global.area = c.area;
        // Thirty lone walls in rows 2 to 10 and thirty stacks of two from row 20 down, with gaps
        // so that the groups do not join.
        for (int32_t k = 0; k < 30; k++) {
            PutAt(GhostWall, 2 + 2 * (k % 10), 2 + 4 * (k / 10));      // alone: mask 0
            PutAt(GhostWall, 2 + 2 * (k % 10), 20 + 4 * (k / 10));     // a ghost wall below: mask 4
            PutAt(GhostWall, 2 + 2 * (k % 10), 20 + 4 * (k / 10) + 1);
        }
        Step();
        const double grown = c.grows >= 0 ? Number(c.grows) : 0;
        for (int32_t kind : {int32_t(limboShard), int32_t(Seaweed)}) {
            const double n = Number(kind);
            if (kind == c.grows) {
                // Growth is a matter of chance for each wall, hence a wide range: 4 to 19 out of
                // the 30 lone walls.
                EXPECT_GT(n, 3) << c.area;
                EXPECT_LT(n, 20) << c.area;
                // Row 14 lies between the two groups, so anything lower would have grown on a
                // stack. The loop's `grown` is an instance and hides the count of that name, which
                // is used again further down.
                for (Value grown : InstancesOf(kind)) EXPECT_LT(RealOf(of.y(grown)), 16 * 14) << "only on lone walls";
            } else {
                EXPECT_EQ(n, 0) << c.area;
            }
        }
        Step(2);
        if (c.grows >= 0) {
            EXPECT_EQ(Number(c.grows), grown) << "rolled once";
        }
        // Walls and growths must all go, or the next area would count those of this one.
        WITH(GhostWall) instance_destroy();
        WITH(limboShard) instance_destroy();
        WITH(Seaweed) instance_destroy();
        Step();
    }
}

} // namespace
