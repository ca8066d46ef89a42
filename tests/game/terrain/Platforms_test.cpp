// Thin platforms and crumbling blocks in the well room, with the player standing on them.
#include "game/player/PlayerFixture.h"

#include <array>

namespace {

using namespace game;

// Puts platforms and crumbling blocks on the 16-pixel grid, steps the room and reads back their
// sprite, frame and flags. A block at rest has active 0; standing on it starts its animation, the
// start passes on to its neighbours, and each block goes when its frames run out. The crumbling
// sprite does not by itself mean a block has started, because a block without neighbours shows it
// at rest too.
constexpr double kCrumbling = 714;

class PlatformsTest : public PlayerFixture {
protected:
    static int32_t PutAt(int32_t object, double column, double row)
    {
        // Gives the centre of the cell: column 14 lies at x 232.
        return int32_t(RealOf(instance_create(16 * column + 8, 16 * row + 8, object)));
    }
};

TEST_F(PlatformsTest, AThinPlatformNeverChanges)
{
    global.wallTile = 74;
    const Value platform = PutAt(objThinPlatform, 14, 20);
    // The tile changes after the platform was made, which must keep the 74 it took on creation.
    global.wallTile = 51;
    Step(5);
    EXPECT_EQ(TextOf(of.material(platform)), "thin");
    EXPECT_EQ(RealOf(of.sprite_index(platform)), 74);
    EXPECT_EQ(RealOf(of.image_index(platform)), 23);
    EXPECT_EQ(RealOf(of.image_speed(platform)), 0);
    ExpectNoError();
}

TEST_F(PlatformsTest, ARowShowsItsEndsAndALoneBlockRestsOnItsFirstCrumblingFrame)
{
    const std::array<int32_t, 3> row = {PutAt(crumbleBlock, 11, 30), PutAt(crumbleBlock, 12, 30),
                                        PutAt(crumbleBlock, 13, 30)};
    // Three empty columns separate it from the row, so it has no neighbour.
    const int32_t lone = PutAt(crumbleBlock, 17, 30);
    Step(6);
    // The frame tells the place in the row: 0 for the left end, 1 for the middle, 2 for the right
    // end.
    EXPECT_EQ(RealOf(of.image_index(row[0])), 0);
    EXPECT_EQ(RealOf(of.image_index(row[1])), 1);
    EXPECT_EQ(RealOf(of.image_index(row[2])), 2);
    for (int32_t block : row) EXPECT_NE(RealOf(of.sprite_index(block)), kCrumbling);
    EXPECT_EQ(RealOf(of.sprite_index(lone)), kCrumbling);
    EXPECT_EQ(RealOf(of.image_index(lone)), 0) << "it does not animate until stood on";
    EXPECT_EQ(RealOf(of.active(lone)), 0);
    ExpectNoError();
}

TEST_F(PlatformsTest, StandingOnARowCrumblesItOutwardsEachBlockOnce)
{
    std::array<int32_t, 5> row{};
    for (int32_t k = 0; k < 5; k++) row[size_t(k)] = PutAt(crumbleBlock, 14 + k, 12);
    // x 264 is the centre of column 16, the middle block of the five, and y 176 is 24 above that
    // block's centre.
    PlacePlayer(264, 176);
    // A value of -1 means it has not happened yet; otherwise the step number is kept.
    std::array<int32_t, 5> startedAt{-1, -1, -1, -1, -1}, goneAt{-1, -1, -1, -1, -1};
    std::array<double, 5> lastFrame{};
    for (int32_t step = 1; step <= 60; step++) {
        Step();
        for (size_t k = 0; k < row.size(); k++) {
            if (goneAt[k] >= 0) continue;
            // Checked before any variable is read, because a block that has gone has none left to
            // read.
            if (!instance_exists(row[k])) {
                goneAt[k] = step;
                continue;
            }
            if (startedAt[k] < 0 && of.active(row[k]) != 0) startedAt[k] = step;
            if (startedAt[k] >= 0) {
                const double frame = RealOf(of.image_index(row[k]));
                // A second start would send the frame back to 0, so a frame that never falls shows
                // that the block started once.
                EXPECT_GE(frame, lastFrame[k]) << "block " << k << " restarted at step " << step;
                lastFrame[k] = frame;
                EXPECT_EQ(RealOf(of.sprite_index(row[k])), kCrumbling);
                EXPECT_EQ(RealOf(of.touched(row[k])), 1);
            }
        }
    }
    ASSERT_GT(startedAt[2], 0) << "the block stood on starts";
    for (size_t k = 0; k < row.size(); k++) {
        ASSERT_GT(startedAt[k], 0) << k;
        // The bound is the distance from the middle: 1 step for blocks 1 and 3, 2 steps for blocks
        // 0 and 4.
        EXPECT_LE(startedAt[k] - startedAt[2], int32_t(k > 2 ? k - 2 : 2 - k)) << "one block further each step at most";
        EXPECT_GT(goneAt[k], startedAt[k]) << k;
        // Six frames at 0.4 a step.
        EXPECT_NEAR(goneAt[k] - startedAt[k], 15, 1) << k;
    }
    ExpectNoError();
}

} // namespace
