// Motion-planning grids: creation and refusals, cell and rectangle editing, instances
// stamped into cells, breadth-first routes written into paths, the copy into a ds_grid,
// and drawing on the recording device.
#include "Files/Motion/Motion.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Option/Options.h"
#include "Files/Path/Path.h"
#include "support/BuiltinFixture.h"
#include "support/CapturedConsole.h"
#include "support/ObjectWorld.h"
#include "support/RenderFixture.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace motion_grid_test {

using Points = std::vector<std::pair<float, float>>;

Points PointsOf(const CPath& path)
{
    Points out;
    for (int32_t i = 0; i < path.GetNumber(); i++) out.push_back({path.GetPoint(i).x, path.GetPoint(i).y});
    return out;
}

struct Grids {
    Grids() { Grid_FreeAll(); }
    ~Grids() { Grid_FreeAll(); }
};

// Only 0 and -1 in every cell.
bool Settled(int32_t id)
{
    const CGrid* g = Grid_Get(id);
    for (int32_t cell : g->m_cells)
        if (cell != GRID_FREE && cell != GRID_FORBIDDEN) return false;
    return true;
}

TEST(MotionGrid, CreationRefusesEmptyGridsAndReusesFreeSlots)
{
    Grids grids;
    for (auto bad : {std::array<int32_t, 4>{0, 4, 8, 8}, {4, 0, 8, 8}, {4, 4, 0, 8}, {4, 4, 8, -1}})
        EXPECT_EQ(Grid_Create(0, 0, bad[0], bad[1], bad[2], bad[3]), -1);
    {
        // More cells than the bound, or than 64 bits multiply: refused, saying how many.
        CapturedConsole console(DebugConsole);
        EXPECT_EQ(Grid_Create(0, 0, 1819044972, 1819044972, 1, 1), -1);
        EXPECT_EQ(Grid_Create(0, 0, 4097, 4096, 1, 1), -1);
        EXPECT_NE(console.text.find("mp_grid_create: 4097 x 4096 cells are more than the 16777216 a grid can hold"),
                  std::string::npos)
            << console.text;
        EXPECT_EQ(Grid_CountLive(), 0);
    }
    EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 1);
    Grid_Destroy(0);
    EXPECT_EQ(Grid_CountLive(), 1);
    EXPECT_EQ(Grid_Create(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(Grid_GetCell(7, 0, 0), -1);
    EXPECT_EQ(Grid_GetCell(0, 2, 0), -1);
}

TEST(MotionGrid, CellsAndRectanglesInRoomCoordinates)
{
    Grids grids;
    const int32_t g = Grid_Create(0, 0, 4, 4, 16, 16);
    Grid_ForbidCell(g, 3, 3);
    Grid_ForbidCell(g, 4, 0); // outside: nothing
    EXPECT_EQ(Grid_GetCell(g, 3, 3), -1);
    Grid_ClearCell(g, 3, 3);
    EXPECT_EQ(Grid_GetCell(g, 3, 3), 0);

    // Less than one cell before the grid still reaches column 0 (truncation toward zero).
    Grid_ForbidRect(g, -1, 40, -10, 20);
    EXPECT_EQ(Grid_GetCell(g, 0, 1), -1);
    EXPECT_EQ(Grid_GetCell(g, 0, 2), -1);
    EXPECT_EQ(Grid_GetCell(g, 0, 3), 0);
    EXPECT_EQ(Grid_GetCell(g, 1, 1), 0);
    Grid_ForbidRect(g, -40, 0, -20, 60); // wholly before the grid: nothing
    EXPECT_EQ(Grid_GetCell(g, 0, 0), 0);
    Grid_ForbidRect(g, 30, 30, 1000, 1000);
    EXPECT_EQ(Grid_GetCell(g, 3, 3), -1);
    EXPECT_EQ(Grid_GetCell(g, 1, 1), -1);
    Grid_ClearRect(g, 0, 0, 63, 31);
    EXPECT_EQ(Grid_GetCell(g, 1, 1), 0);
    EXPECT_EQ(Grid_GetCell(g, 3, 3), -1);
    Grid_ClearAll(g);
    EXPECT_EQ(Grid_GetCell(g, 3, 3), 0);
}

TEST(MotionGrid, RoutesRunFromStartThroughCellCentresToGoal)
{
    Grids grids;
    CPath path;
    const int32_t g = Grid_Create(0, 0, 3, 3, 10, 10);
    EXPECT_TRUE(Grid_FindPath(g, &path, 2, 3, 7, 8, false));
    EXPECT_EQ(PointsOf(path), (Points{{2, 3}, {7, 8}})); // one cell
    EXPECT_FALSE(path.GetClosed());

    EXPECT_TRUE(Grid_FindPath(g, &path, 1, 1, 29, 28, true));
    EXPECT_EQ(PointsOf(path), (Points{{1, 1}, {15, 15}, {29, 28}}));
    EXPECT_TRUE(Grid_FindPath(g, &path, 1, 1, 29, 28, false));
    EXPECT_EQ(path.GetNumber(), 5); // four steps: three cell centres between the points
    EXPECT_TRUE(Settled(g));

    // No diagonal step past a forbidden corner: round by the free side.
    Grid_ForbidCell(g, 1, 0);
    EXPECT_TRUE(Grid_FindPath(g, &path, 5, 5, 15, 15, true));
    EXPECT_EQ(PointsOf(path), (Points{{5, 5}, {5, 15}, {15, 15}}));

    // Walled off, outside, or in a forbidden cell: false, the path untouched.
    Grid_ForbidCell(g, 1, 1);
    Grid_ForbidCell(g, 0, 1);
    const Points before = PointsOf(path);
    for (auto [xs, ys, xg, yg] : {std::array<int32_t, 4>{5, 5, 25, 25}, {5, 5, 30, 5}, {-1, 5, 5, 5}, {15, 15, 5, 5}})
        EXPECT_FALSE(Grid_FindPath(g, &path, xs, ys, xg, yg, true)) << xs << "," << ys << " " << xg << "," << yg;
    EXPECT_EQ(PointsOf(path), before);
    EXPECT_TRUE(Settled(g));
    EXPECT_FALSE(Grid_FindPath(g, nullptr, 5, 5, 5, 5, true));
}

TEST(MotionGrid, InstancesForbidTheCellsTheyCover)
{
    Grids grids;
    ObjectWorld world;
    datafile::Object box = ObjectWorld::Obj("objBox");
    box.sprite = 1;
    datafile::Object disc = ObjectWorld::Obj("objDisc");
    disc.sprite = 2;
    ASSERT_TRUE(world.Load({box, disc}));
    SpriteStandIn sprites;
    sprites.Add(1, 16, 16);
    sprites.Add(2, 16, 16, 0, 0, INSTANCE_COLLISION_PRECISE);

    const int32_t g = Grid_Create(0, 0, 6, 2, 8, 8);
    Grid_AddInstance(g, world.Create(0, 0, 0), false);
    // A precise sprite forbids only the cells its mask meets: its box reaches into cell
    // (4, 0) by the disc's empty corner.
    Grid_AddInstance(g, world.Create(1, 38, 6), false);
    const std::vector<int32_t> expected = {-1, -1, -1, -1, 0, 0, 0, 0, 0, -1, -1, -1};
    EXPECT_EQ(Grid_Get(g)->m_cells, expected);
}

class MotionGridToDs : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Grid_FreeAll();
        Function_RegisterDS();
    }
    void TearDown() override
    {
        Grid_FreeAll();
        BuiltinFixture::TearDown();
    }
};

TEST_F(MotionGridToDs, CopiesCellsOrReportsAMismatch)
{
    const int32_t g = Grid_Create(0, 0, 3, 2, 8, 8);
    Grid_ForbidCell(g, 2, 1);
    const double same = CallReal("ds_grid_create", {Real(3), Real(2)});
    const double other = CallReal("ds_grid_create", {Real(2), Real(3)});
    Call("ds_grid_set", {Real(other), Real(0), Real(0), Real(5)});

    Grid_ToDsGrid(g, int32_t(other));
    EXPECT_TRUE(TakeReport("Error, grid sizes do not match (mp_grid_to_ds_grid) "));
    EXPECT_EQ(CallReal("ds_grid_get", {Real(other), Real(0), Real(0)}), 5.0);
    Grid_ToDsGrid(g, 99);
    EXPECT_TRUE(TakeReport("Invalid source or destination grid"));
    Grid_ToDsGrid(7, int32_t(same));
    EXPECT_TRUE(TakeReport("Invalid source or destination grid"));

    Grid_ToDsGrid(g, int32_t(same));
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(CallReal("ds_grid_get", {Real(same), Real(2), Real(1)}), -1.0);
    EXPECT_EQ(CallReal("ds_grid_get", {Real(same), Real(1), Real(1)}), 0.0);
}

class MotionGridDraw : public RenderTest {};

TEST_F(MotionGridDraw, ForbiddenCellsRedFreeCellsGreen)
{
    Grids grids;
    const int32_t g = Grid_Create(10, 20, 2, 1, 16, 8);
    Grid_ForbidCell(g, 1, 0);
    const int32_t saved = g_DrawColour;
    g_DrawColour = int32_t(0x80FFFFFF);
    Grid_Draw(g);
    Graphics_FlushBatch();
    g_DrawColour = saved;

    ASSERT_EQ(Recording().draws.size(), 1u);
    const RecordedDraw& draw = Recording().draws[0];
    EXPECT_EQ(draw.kind, PR_TRIANGLELIST);
    ASSERT_EQ(draw.count, 12);
    auto colour = [&](int32_t i) {
        uint32_t c;
        std::memcpy(&c, draw.vertices.data() + 24 * i + 8, 4);
        return c;
    };
    EXPECT_EQ(colour(0), 0x80008000u); // green, with the draw alpha
    EXPECT_EQ(colour(6), 0x800000FFu); // red
    EXPECT_EQ(XOf(draw, 0), 10.0f);
    // The far corner of the first cell: 26 plus the primitive offset, off the whole number.
    EXPECT_NEAR(XOf(draw, 1), 27.01f, 1e-4);
}

} // namespace
