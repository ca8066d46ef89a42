// The builder's column arithmetic, plain and mirrored, with and without the wrap.
#include "game/GameFixture.h"

namespace {

using namespace game;

// Feeds scrSetBuildx a column and two flags and reads back self.buildx: 160 + 16t plain, 320 - 16t
// mirrored, with the wrap shifting it 16 left, or 16 right when mirrored.
class BuilderColumnsTest : public GameFixture {};

TEST_F(BuilderColumnsTest, ColumnsLieBetweenTheWellsWalls)
{
    const struct {
        // Column 10 mirrored gives 320 - 160 = 160, or 176 wrapped.
        double t, reverse, wrap, x;
    } cases[] = {
        {0, 0, 0, 160},  {1, 0, 0, 176},  {9, 0, 0, 304},  {10, 0, 0, 320},  {20, 0, 0, 480},
        {0, 1, 0, 320},  {1, 1, 0, 304},  {10, 1, 0, 160}, {20, 1, 0, 0},    {0, 0, 1, 144},
        {10, 0, 1, 304}, {0, 1, 1, 336},  {10, 1, 1, 176}, {-1, 0, 0, 144},
    };
    for (const auto& c : cases) {
        self.t = c.t;
        self.reverseBuild = c.reverse;
        global.wrapMode = c.wrap;
        EXPECT_EQ(RealOf(scrSetBuildx()), 0);
        EXPECT_EQ(RealOf(self.buildx), c.x) << "column " << c.t << (c.reverse ? " mirrored" : "") << (c.wrap ? " wrapped" : "");
    }
}

} // namespace
