// The wall tiles' look: every 3 x 3 neighbourhood, the pillars, the buried wall giving way
// to a tile, the walls the builder decided, the surface, the limbo shards, the glitch
// sheets, the lesser walls, and the auto-tiled edges on the GL ES device.
#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"
#include "game/terrain/TerrainFixture.h"

#include <cstring>
#include <set>

namespace {

using namespace game;

// Lays walls cell by cell, lets them choose their look in a step and reads back frame, light
// corners and state. Neighbours are written as a bit mask: 1 above, 2 right, 4 below, 8 left, and
// 16 to 128 for the diagonals; tables with 16 entries are indexed by the four straight ones. The
// number of steps matters: an undecided wall has its look and checked at 1 after the first step,
// while checked at 2 and the replacing of a buried wall come with the second. Globals such as area
// and glitchMode are set before that first step. The last test compares pixels of the drawn image
// instead.
class WallTilesTest : public TerrainFixture {
protected:
    // The centre wall of a 3 x 3 block on a grid of blocks 4 cells apart, with a wall on
    // each of the eight neighbours that `around` names (bit k: kAround[k]).
    static constexpr int kAround[8][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Lays the block for grid place `slot` and returns the id of its centre wall. Slot 17 is
    // column 1, row 1 of the grid, which puts its centre at cell (5, 5).
    static int32_t Block(int32_t slot, int32_t around, int32_t object = objWall_n)
    {
        // Four cells apart leaves a free cell between blocks: slot 0 covers columns 0 to 2 and
        // slot 1 columns 4 to 6, so no block counts as another's neighbour.
        const double column = 4 * (slot % 16) + 1, row = 4 * (slot / 16) + 1;
        for (int k = 0; k < 8; k++)
            if (around & (1 << k)) PutAt(object, column + kAround[k][0], row + kAround[k][1]);
        return PutAt(object, column, row);
    }
};

TEST_F(WallTilesTest, EveryNeighbourhoodGivesItsFrameAndItsLightCorners)
{
    std::vector<int32_t> centres;
    for (int32_t around = 0; around < 256; around++) centres.push_back(Block(around, around));
    Step();
    // Read before the second step, while the wall with all eight neighbours still exists.
    for (int32_t around = 0; around < 256; around++) {
        const Value wall = centres[size_t(around)];
        // Only the four straight neighbours choose the frame; the diagonals matter for the light
        // corners alone.
        const int32_t mask = around & 15;
        EXPECT_EQ(RealOf(of.image_index(wall)), mask) << "neighbours " << around;
        EXPECT_EQ(RealOf(of.checked(wall)), 1);
        // A corner is lit only in a wall closed on all four sides whose diagonal there is open.
        // For neighbours 31 (15 + 16) the upper left stays 0 and the other three are 1.
        const bool enclosed = mask == 15;
        const double corners[4] = {RealOf(of.lightUpLeft(wall)), RealOf(of.lightUpRight(wall)),
                                   RealOf(of.lightDownLeft(wall)), RealOf(of.lightDownRight(wall))};
        // The bits of the diagonals in kAround, in the same order as `corners`.
        const int diagonal[4] = {4, 5, 6, 7};
        for (int k = 0; k < 4; k++)
            EXPECT_EQ(corners[k], enclosed && !(around & (1 << diagonal[k])) ? 1 : 0) << "neighbours " << around;
        EXPECT_EQ(RealOf(of.surrounded(wall)), around == 255 ? 1 : 0);
    }
    Step();
    for (int32_t around = 0; around < 256; around++) {
        const Value wall = centres[size_t(around)];
        EXPECT_EQ(bool(instance_exists(wall)), around != 255) << "only the buried wall gives way, a step later";
        if (around != 255) {
            EXPECT_EQ(RealOf(of.checked(wall)), 2);
        }
    }
    ExpectNoError();
}

TEST_F(WallTilesTest, PillarsShowOnlyTheirInnerFace)
{
    // Indexed by mask. A wall to the left (bit 8) covers the right-hand pillar's inner face and
    // gives 15, as does a pillar standing alone. Otherwise masks 2 and 6 keep their own frame and
    // the rest give 7.
    const double right[16] = {15, 7, 2, 7, 7, 7, 6, 7, 15, 15, 15, 15, 15, 15, 15, 15};
    // The mirror image: a wall to the right (bit 2) gives 15, masks 8 and 12 keep their own frame,
    // and the others give 13, apart from the lone pillar's 15.
    const double left[16] = {15, 13, 15, 15, 13, 13, 15, 15, 8, 13, 15, 15, 12, 13, 15, 15};
    std::vector<int32_t> walls;
    for (int32_t mask = 0; mask < 32; mask++) {
        walls.push_back(Block(mask, mask & 15));
        // Has to be set before the first step, in which the wall picks its frame. Slots 0 to 15
        // are right-hand pillars, 16 to 31 left-hand ones with the same masks.
        of.isPillar(walls.back()) = mask < 16 ? 1 : -1;
    }
    Step();
    for (int32_t mask = 0; mask < 16; mask++) {
        EXPECT_EQ(RealOf(of.image_index(walls[size_t(mask)])), right[mask]) << "right-hand pillar, mask " << mask;
        EXPECT_EQ(RealOf(of.image_index(walls[size_t(mask + 16)])), left[mask]) << "left-hand pillar, mask " << mask;
    }
}

TEST_F(WallTilesTest, AWallTheBuilderDecidedIsNeverTested)
{
    // Both have all eight neighbours, so without the builder's decision they would count as
    // surrounded and give way to a tile.
    const int32_t kept = Block(0, 255), switchedOff = Block(1, 255);
    for (int32_t wall : {kept, switchedOff}) {
        // A wall that enters its first step with checked at 1 skips the test of its neighbours and
        // keeps the frame it was given.
        of.checked(wall) = 1;
        of.image_index(wall) = 15;
    }
    of.deactivate(switchedOff) = 1;
    Step();
    EXPECT_TRUE(instance_exists(kept)) << "buried, but never replaced";
    EXPECT_EQ(RealOf(of.checked(kept)), 2);
    EXPECT_EQ(RealOf(of.surrounded(kept)), 0);
    EXPECT_EQ(RealOf(of.lightUpLeft(kept)), 0);
    EXPECT_EQ(RealOf(of.image_index(kept)), 15);
    EXPECT_FALSE(instance_exists(switchedOff)) << "switched off";
    // A deactivated instance counts as not existing, so it is activated again before its variables
    // are read. No step follows: checked had already reached 2 when the wall was switched off.
    CallNamed("instance_activate_object", {switchedOff});
    EXPECT_EQ(RealOf(of.checked(switchedOff)), 2);
    EXPECT_EQ(RealOf(of.image_index(switchedOff)), 15);
}

TEST_F(WallTilesTest, TheSurfaceShowsATopEdgeTopCornersOrThePlainInside)
{
    global.area = 0;
    // Any wall above (odd masks) gives the plain inside, 15. Open tops give 14, except that masks
    // 6 and 12 keep their own corner frames and mask 4, with a wall below only, gives 15.
    const double surface[16] = {14, 15, 14, 15, 15, 15, 6, 15, 14, 15, 14, 15, 12, 15, 14, 15};
    std::vector<int32_t> walls;
    for (int32_t mask = 0; mask < 16; mask++) walls.push_back(Block(mask, mask));
    Step();
    for (int32_t mask = 0; mask < 16; mask++)
        EXPECT_EQ(RealOf(of.image_index(walls[size_t(mask)])), surface[mask]) << "mask " << mask;
}

TEST_F(WallTilesTest, LimboShardsGrowOnOpenTopsOnceEach)
{
    global.area = 4;
    std::vector<int32_t> open, covered;
    for (int32_t slot = 0; slot < 40; slot++) open.push_back(Block(slot, 0));
    for (int32_t slot = 40; slot < 80; slot++) covered.push_back(Block(slot, 1 << 2)); // a wall below: mask 4
    Step();
    const double shards = Number(limboShard);
    // The number is random, so only a range is tested: 40 open walls at one in three make about
    // 13.
    EXPECT_GT(shards, 4);
    EXPECT_LT(shards, 24) << "one in three";
    for (Value shard : InstancesOf(limboShard)) {
        // A shard sits 16 pixels above its wall, so the wall is looked up that far below it.
        const Value wall = CallNamed("instance_position", {of.x(shard), of.y(shard) + 16, objWall_n});
        ASSERT_NE(RealOf(wall), -4) << "on top of a wall";
        // Frame 0 is the wall without neighbours, which tells the open blocks from the covered
        // ones with mask 4.
        EXPECT_EQ(RealOf(of.image_index(wall)), 0) << "never on a wall with a wall below only";
    }
    Step(3);
    EXPECT_EQ(Number(limboShard), shards) << "rolled once, in the first end step";
}

TEST_F(WallTilesTest, GlitchWallsMixSheetsButFollowTheMask)
{
    global.glitchMode = 1;
    std::vector<int32_t> row;
    for (int32_t column = 0; column < 8; column++) row.push_back(PutAt(objWall_n, 2 + column, 4));
    Step();
    std::set<double> sheets;
    for (size_t k = 0; k < row.size(); k++) {
        const double sheet = RealOf(of.sprite_index(row[k]));
        // Which sheet a wall gets is not fixed, so any of the five will do, and below at least two
        // different ones must turn up.
        EXPECT_TRUE(sheet == 51 || sheet == 52 || sheet == 53 || sheet == 55 || sheet == 57) << sheet;
        sheets.insert(sheet);
        // The left end has a neighbour only on its right (2), the right end only on its left (8),
        // and those between have both (2 + 8 = 10).
        EXPECT_EQ(RealOf(of.image_index(row[k])), k == 0 ? 2 : k == row.size() - 1 ? 8 : 10);
    }
    EXPECT_GT(sheets.size(), 1u);
}

TEST_F(WallTilesTest, TheLesserWalls)
{
    const Value invisible = PutAt(objInvisWall, 2, 2), plain = PutAt(Wall, 4, 2), ruin = PutAt(ruinBlock, 6, 2);
    Step(2);
    EXPECT_EQ(TextOf(of.material(invisible)), "rock");
    EXPECT_EQ(RealOf(of.sprite_index(invisible)), kCavernSheet);
    EXPECT_FALSE(of.visible(invisible));
    // Asks for the kind of the variable instead of its value, since the point is that this wall
    // was never given a text.
    EXPECT_NE(harness->InstanceVariable(int32_t(RealOf(plain)), "material").kind, VALUE_STRING)
        << "its empty create keeps the wall's off it";
    EXPECT_NE(harness->InstanceVariable(int32_t(RealOf(plain)), "checked").kind, VALUE_REAL)
        << "and its empty end step the look";
    EXPECT_EQ(RealOf(of.sprite_index(plain)), RealOf(CallNamed("object_get_sprite", {Wall}))) << "its own sprite";
    EXPECT_EQ(TextOf(of.material(ruin)), "thin");
    EXPECT_EQ(RealOf(of.image_speed(ruin)), 0);
}

// The walls share their material's text: neither a wall given another material nor walls
// gone may take it from a wall made after them.
TEST_F(WallTilesTest, EveryWallHoldsItsFoliageWhateverBecameOfTheWallsBefore)
{
    const int32_t changed = PutAt(objWall_n, 1, 1);
    of.material(changed) = "rock";
    // Each of these is destroyed as soon as it is made, so its share of the text is given up
    // before the later walls ask for it.
    for (int32_t n = 0; n < 3; n++) instance_destroy(PutAt(objWall_n, 3 + 2 * n, 1));
    Step();
    const int32_t later[] = {PutAt(objWall_n, 1, 3), PutAt(objWall_n, 3, 3)};
    // The changed wall and the two later ones; the three destroyed ones no longer count.
    EXPECT_EQ(Number(objWall_n), 3);
    for (int32_t wall : later) EXPECT_EQ(TextOf(of.material(wall)), "foliage");
    EXPECT_EQ(TextOf(of.material(changed)), "rock");
    ExpectNoError();
}

// A block of three by two walls in the start-up room, its splash held off, drawn to the
// game image: faces are lit only where no wall lies beside.
TEST_F(WallTilesTest, TheGameImageShowsTheAutoTiledEdges)
{
    global.showSplash = 0;
    WITH(objInitRm) self.alarm[0] = -1;
    for (int32_t row = 0; row < 2; row++)
        for (int32_t column = 0; column < 3; column++) PutAt(objWall_n, 4 + column, 8 + row);
    Step(2);
    // The colour of one pixel of the game image, or 0 if it could not be read. The buffer belongs
    // to the caller, so it is freed here once the four bytes are copied out.
    const auto pixel = [](int32_t px, int32_t py) {
        uint8_t* pixels = Surface_ReadPixels(int32_t(RealOf(application_surface)), px, py, 1, 1);
        uint32_t rgba = 0;
        if (pixels) std::memcpy(&rgba, pixels, 4);
        Memory_Free(pixels);
        return rgba;
    };
    // Cells (4..6, 8..9): x 64 to 111, y 128 to 159; face and rock from the top-left wall.
    const uint32_t face = pixel(72, 128), rock = pixel(72, 136);
    // Also catches failed reads: both would then be 0, and the comparisons below would mean
    // nothing.
    ASSERT_NE(face, rock);
    EXPECT_EQ(pixel(64, 136), face) << "the block's left side";
    EXPECT_EQ(pixel(78, 136), rock) << "no face where the next wall joins";
    // x 80 is the first pixel column of the middle wall, so the joint is tested from both sides.
    EXPECT_EQ(pixel(80, 136), rock);
    EXPECT_EQ(pixel(88, 128), face) << "the top of the middle wall";
    // y 143 is the last pixel row of the upper wall; the lower one starts at 144.
    EXPECT_EQ(pixel(88, 143), rock) << "no face above the wall below";
    EXPECT_EQ(pixel(111, 136), face) << "the block's right side";
    EXPECT_EQ(pixel(88, 159), face) << "the block's bottom";
}

} // namespace
