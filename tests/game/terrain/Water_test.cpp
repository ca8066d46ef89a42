// Water: the column a surface tile fills down to the first wall (and no further than the
// room's bottom), its edge frame, the buried surface, the surface lines and seaweed.
#include "game/player/DrawTrace.h"
#include "game/terrain/HazardsFixture.h"

#include <cmath>
#include <set>

namespace water_test {

using namespace game;

// Places water tiles, lines and seaweed and checks what they create, show and draw. A surface tile
// does its work in its first step: it makes the body tiles under it and picks its frame, or gives
// way when a wall tile lies above it. The column tests therefore lay the walls first, step, and
// compare the heights of the body tiles. Each of their cases clears all tiles and walls again, as
// every case uses the same column. The line and seaweed tests read drawn calls or freshly created
// instances.
class WaterTest : public HazardsFixture {
protected:
    // The body tiles' y, top to bottom.
    static std::vector<double> BodyRows()
    {
        // Sorts the heights but keeps equal ones, so a tile made twice in the same cell would show
        // up as an extra row.
        std::multiset<double> rows;
        for (Value tile : InstancesOf(objWaterUnder_n)) rows.insert(RealOf(of.y(tile)));
        return {rows.begin(), rows.end()};
    }
};

TEST_F(WaterTest, ASurfaceTileFillsItsColumnDownToTheFirstWallOrTheRoomsBottom)
{
    // The centre of row 5, where the surface tile sits: 88. The first body tile below it is at
    // 104.
    const double top = 16 * 5 + 8;
    const struct {
        const char* name;
        double wallRow; // 0: none below
        // A wall in row 9 leaves rows 6, 7 and 8 to fill, three tiles of 16 pixels.
        std::vector<double> rows;
    } cases[] = {
        {"wall right below", 6, {}},
        {"48 pixels deep", 9, {top + 16, top + 32, top + 48}},
        // The room is 284 high: the last cell whose centre lies in it is at 280.
        {"no wall below", 0, {104, 120, 136, 152, 168, 184, 200, 216, 232, 248, 264, 280}},
    };
    for (const auto& c : cases) {
        if (c.wallRow) WallAt(5, c.wallRow);
        const int32_t surface = PutAt(objWaterTop_n, 5, 5);
        Step();
        EXPECT_EQ(BodyRows(), c.rows) << c.name;
        EXPECT_EQ(RealOf(of.initialCheck(surface)), 1);
        // A second step must add nothing, since initialCheck is already 1.
        Step();
        EXPECT_EQ(BodyRows(), c.rows) << c.name << ": it fills once";
        for (int32_t object : {objWaterTop_n, objWaterUnder_n, objWall_n}) WITH(object) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(WaterTest, ASurfaceTileShowsTheWallBesideItOrIsBuriedUnderAWallTile)
{
    const struct {
        const char* name;
        std::vector<std::pair<double, double>> walls;
        bool testWallAbove;
        // The frames allowed: an open tile may show either 2 or 3, and an empty set goes with a
        // tile that must be gone.
        std::set<double> frames;
        bool buried;
    } cases[] = {
        {"walls on both sides", {{4, 5}, {6, 5}}, false, {1}, false},
        {"wall on the left", {{4, 5}}, false, {0}, false},
        {"open", {}, false, {2, 3}, false},
        {"wall tile above", {{5, 4}}, false, {}, true},
        {"other wall above", {}, true, {2, 3}, false},
    };
    for (const auto& c : cases) {
        for (const auto& [column, row] : c.walls) WallAt(column, row);
        // The tests' wall has its origin at its top left: this one covers cell (5, 4).
        if (c.testWallAbove) instance_create(16 * 5, 16 * 4, TestObjects::Get().wall);
        // Ends the column after one body tile in row 6; otherwise it would run down to the room's
        // bottom.
        WallAt(5, 7);
        const int32_t surface = PutAt(objWaterTop_n, 5, 5);
        Step();
        EXPECT_EQ(!instance_exists(surface), c.buried) << c.name;
        if (c.buried) {
            // The buried surface tile leaves a body tile in its own cell at 88, above the one at
            // 104.
            EXPECT_EQ(BodyRows(), (std::vector<double>{16 * 5 + 8, 16 * 6 + 8})) << "its column stays";
        } else {
            EXPECT_EQ(c.frames.count(RealOf(of.image_index(surface))), 1u) << c.name;
            EXPECT_EQ(BodyRows(), (std::vector<double>{16 * 6 + 8}));
        }
        for (int32_t object : {objWaterTop_n, objWaterUnder_n, objWall_n, TestObjects::Get().wall})
            WITH(object) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(WaterTest, ALineDrawsItsStripAcrossTheWholeRoom)
{
    GoToRoom(room11);
    StartDrawTrace();
    for (const double hardMode : {-1.0, 1.0}) {
        global.hardMode = hardMode;
        const int32_t line = RealOf(instance_create(300, 400, WaterLine));
        // Cleared right before the step, so that only one frame's drawing is counted.
        draw_trace::g_calls.clear();
        Step();
        const std::vector<TracedCall> segments = Named(TracedBy(line), "draw_sprite");
        // One segment every 16 pixels from x 0 to x 480, both included: 480 / 16 + 1 = 31. The
        // line's own x of 300 plays no part.
        ASSERT_EQ(segments.size(), 31u) << "room width 480";
        // The arguments are sprite, frame, x and y; the sign of hardMode decides between sprites
        // 734 and 733.
        for (size_t k = 0; k < segments.size(); k++)
            EXPECT_EQ(segments[k].args, (std::vector<double>{hardMode > 0 ? 734.0 : 733.0, 0, 16.0 * k, 400}));
        instance_destroy(line);
    }
    ExpectNoError();
}

TEST_F(WaterTest, ABottomLineSeedsTwentyMicroBubblesInTheMiddleOfTheWellAboveIt)
{
    const Value line = instance_create(40, 1000, WaterLineBottom);
    EXPECT_EQ(RealOf(of.waterSprite(line)), 733);
    // No step has run yet: the bubbles are made while the line is being created.
    ASSERT_EQ(Number(airBubbleMicro), 20);
    for (Value bubble : InstancesOf(airBubbleMicro)) {
        // The range is 240 with 64 to either side, whatever the line's own x of 40; upwards it
        // reaches 320 pixels from the line.
        EXPECT_GE(RealOf(of.x(bubble)), 176);
        EXPECT_LE(RealOf(of.x(bubble)), 304);
        EXPECT_GE(RealOf(of.y(bubble)), 680);
        EXPECT_LE(RealOf(of.y(bubble)), 1000);
    }
    ExpectNoError();
}

TEST_F(WaterTest, SeaweedTakesOneOfItsLooksAndShiftsAFewPixels)
{
    std::set<double> looks, scales;
    // Enough tries for all three sprites and both mirrorings to turn up, as the sets below must
    // match exactly.
    for (int32_t n = 0; n < 20; n++) {
        const Value weed = instance_create(80, 80, Seaweed);
        looks.insert(RealOf(of.sprite_index(weed)));
        scales.insert(RealOf(of.image_xscale(weed)));
        EXPECT_LE(std::abs(RealOf(of.x(weed)) - 80), 4);
        EXPECT_LE(RealOf(of.image_index(weed)), 3);
        EXPECT_GE(RealOf(of.image_speed(weed)), 0.05);
        EXPECT_LE(RealOf(of.image_speed(weed)), 0.1);
    }
    EXPECT_EQ(looks, (std::set<double>{536, 537, 538}));
    EXPECT_EQ(scales, (std::set<double>{-1, 1}));
    ExpectNoError();
}

} // namespace
