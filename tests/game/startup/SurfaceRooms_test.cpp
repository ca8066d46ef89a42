// The surface rooms and the napping player's pose: which rooms count, the pose table per
// room on a fixed seed, and the older table that nothing calls.
#include "game/GameFixture.h"

#include <map>
#include <set>
#include <tuple>

namespace {

using namespace game;

// Moves through the rooms and checks groundRoom's answer and the nap fields that groundPlayerSet
// leaves on the controller. The pose is drawn at random and the pick is kept in napRand, so the
// tests set the seed before the call and use napRand to find the expected row. The last test
// covers script117, which stores a whole table in napSprite instead of a single number.
class SurfaceRoomsTest : public GameFixture {
protected:
    using Pose = std::tuple<double, double, double, double, double>;
    // The order of the fields is the order of the columns in the expected tables below.
    Pose NapPose()
    {
        return {RealOf(self.napSprite), RealOf(self.napImgSp), RealOf(self.napx), RealOf(self.napy),
                RealOf(self.napXscale)};
    }
};

TEST_F(SurfaceRoomsTest, RoomsThirteenToSeventeenAreTheSurface)
{
    for (int32_t index : {rmInit, rmPlayMenu, rmMain, rmResult, rmBossFrog, rmMenu, rmGroundRuin, rmGroundGrave,
                          rmGroundMeteor, rmGroundDouble}) {
        GoToRoom(index);
        // The comparison relies on the surface rooms having the highest indices in this list,
        // starting at rmMenu.
        EXPECT_EQ(RealOf(groundRoom()), index >= rmMenu ? 1 : 0) << index;
    }
}

TEST_F(SurfaceRoomsTest, PosesByRoomAndPick)
{
    // Every pick of each room's table, as the seeds that draw them come up.
    const std::map<int32_t, std::map<double, Pose>> table = {
        {rmMenu,
         {{0, {11, 0.015, 112, 506, 1}},
          {1, {12, 0.15, 112, 512, 1}},
          {2, {14, 0, 290, 496, 1}},
          {3, {13, 0, 80, 512, 1}},
          {4, {15, 0.25, 295, 496, 1}},
          {5, {14, 0, 290, 496, 1}}}},
        {rmGroundRuin,
         {{0, {15, 0.25, 96, 424, 1}},
          {1, {16, 0.25, 89, 464, 1}},
          {2, {12, 0.15, 88, 485, 1}},
          {3, {15, 0.25, 295, 496, 1}}}},
        {rmGroundGrave, {{0, {17, 0.25, 96, 512, 1}}, {1, {13, 0.25, 92, 512, 1}}, {2, {14, 0, 290, 496, 1}}}},
        {rmGroundMeteor, {{0, {15, 0.25, 184, 440, 1}}, {1, {18, 0.25, 131, 480, 1}}, {2, {18, 0.25, 390, 496, -1}}}},
        {rmGroundDouble, {{0, {19, 0.3, 130, 520, 1}}}},
    };
    for (const auto& [index, poses] : table) {
        GoToRoom(index);
        std::set<double> seen;
        // Tries seeds until every pick has come up, at most 64 of them. A pick that is never drawn
        // leaves seen too small and fails the size check after the loop.
        for (int32_t seed = 0; seed < 64 && seen.size() < poses.size(); seed++) {
            CallNamed("random_set_seed", {seed});
            groundPlayerSet();
            const double pick = RealOf(self.napRand);
            // Must stop the test on an unknown pick, because poses.at would throw for it.
            ASSERT_TRUE(poses.count(pick)) << index << " pick " << pick;
            EXPECT_EQ(NapPose(), poses.at(pick)) << index << " pick " << pick;
            seen.insert(pick);
        }
        EXPECT_EQ(seen.size(), poses.size()) << index;
    }
}

TEST_F(SurfaceRoomsTest, TheSameSeedGivesTheSameSpot)
{
    GoToRoom(rmMenu);
    CallNamed("random_set_seed", {1234});
    groundPlayerSet();
    const Pose first = NapPose();
    const double pick = RealOf(self.napRand);
    // Repeated so that neither the numbers drawn before nor the fields left by the last call can
    // influence the spot.
    for (int32_t run = 0; run < 3; run++) {
        CallNamed("random_set_seed", {1234});
        groundPlayerSet();
        EXPECT_EQ(RealOf(self.napRand), pick);
        EXPECT_EQ(NapPose(), first);
    }
}

TEST_F(SurfaceRoomsTest, RoomSeventeenDrawsNoNumber)
{
    GoToRoom(rmGroundDouble);
    CallNamed("random_set_seed", {7});
    // The first number after seed 7. The same seed is then set again with groundPlayerSet in
    // between; a single draw inside it would shift the sequence and change the number read at the
    // end.
    const double next = RealOf(CallNamed("random", {1}));
    CallNamed("random_set_seed", {7});
    groundPlayerSet();
    EXPECT_EQ(RealOf(CallNamed("random", {1})), next);
}

TEST_F(SurfaceRoomsTest, OutsideTheSurfaceNothingIsSet)
{
    // No table holds -7, so any write to these fields would show.
    self.napx = -7;
    self.napRand = -7;
    groundPlayerSet();
    EXPECT_EQ(RealOf(self.napx), -7);
    EXPECT_EQ(RealOf(self.napRand), -7);
}

TEST_F(SurfaceRoomsTest, TheOlderTableOfRoomThirteen)
{
    // Called first in the start-up room, where it must not build the array.
    script117();
    EXPECT_NE(self.napSprite.Get().Kind(), VALUE_ARRAY) << "room 13 only";
    GoToRoom(rmMenu);
    script117();
    const double rows[4][5] = {
        {11, 0.015, 112, 506, 1}, {12, 0.15, 112, 512, 1}, {14, 0, 290, 496, 1}, {13, 0, 80, 512, 1}};
    for (int32_t row = 0; row < 4; row++)
        for (int32_t column = 0; column < 5; column++)
            EXPECT_EQ(RealOf(self.napSprite(row, column)), rows[row][column]) << row << "," << column;
    // The counter ends on 3, the index of the last row. No seed is set here, so the pick is only
    // checked to be one of the four rows.
    EXPECT_EQ(RealOf(self.i), 3);
    EXPECT_GE(RealOf(self.napRand), 0);
    EXPECT_LE(RealOf(self.napRand), 3);
}

} // namespace
