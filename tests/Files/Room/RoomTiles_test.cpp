// Legacy room tiles: the stable depth sort, the covered rectangle of a mirrored tile,
// ties of distance, the table's growth after it was freed, and the room data's records.
#include "Files/Room/Room.h"

#include "Files/Room/RoomTable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The defaults give a visible, unscaled 16 x 16 tile at the origin, so a test names just what it
// varies. The id stays 0 here; AppendTile gives the room's copy its own.
RoomTile Tile(float depth, float x = 0, float y = 0, int32_t width = 16, float xscale = 1)
{
    RoomTile t{};
    t.x = x;
    t.y = y;
    t.width = width;
    t.height = 16;
    t.depth = depth;
    t.xscale = xscale;
    t.yscale = 1;
    t.visible = true;
    return t;
}

TEST(RoomTiles, SortIsStableDeepestFirst)
{
    // The id counter lives outside the room, so it is set back to make the four tiles 1 to 4 in
    // the order they are appended.
    Tile_SetLastId(0);
    CRoom room;
    for (float depth : {10.f, 30.f, 20.f, 20.f})
        room.AppendTile(Tile(depth));
    room.SortTilesByDepth();
    std::vector<float> depths;
    std::vector<int32_t> ids;
    for (const RoomTile& t : room.m_tiles) {
        depths.push_back(t.depth);
        ids.push_back(t.id);
    }
    EXPECT_EQ(depths, (std::vector<float>{30, 20, 20, 10}));
    // The ids tell the two tiles of depth 20 apart: 3 was appended before 4 and must stay before
    // it, which the depths alone cannot show.
    EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 4, 1}));
}

TEST(RoomTiles, FindAtPointUsesTheCoveredRectangle)
{
    CRoom room;
    room.AppendTile(Tile(5, 0, 0, 16, -1)); // covers x from -16 to 0
    EXPECT_EQ(room.FindTileAtPoint(5, -16, 4), 0);
    // The left edge belongs to the tile, the right edge does not.
    EXPECT_EQ(room.FindTileAtPoint(5, 0, 4), -1);
    EXPECT_EQ(room.FindTileAtPoint(6, -8, 4), -1);

    // Both centred at (16, 8), the point 4 away from each: the earlier tile wins.
    CRoom tied;
    tied.AppendTile(Tile(1, 0, 0, 32));
    tied.AppendTile(Tile(1, 8, 0, 16));
    EXPECT_EQ(tied.FindTileAtPoint(1, 12, 8), 0);
    // x 20 is inside both 0..32 and 8..24; the deletion takes both tiles, not just the one a
    // search would return.
    tied.DeleteTilesAtPoint(1, 20, 8);
    EXPECT_TRUE(tied.m_tiles.empty());
}

TEST(RoomTiles, TableIsFreedWhenEmptyAndGrowsByTen)
{
    CRoom room;
    const int32_t index = room.AppendTile(Tile(0));
    EXPECT_EQ(room.FindTileIndex(room.m_tiles[size_t(index)].id), index);
    // The result is a status: 1 for an index outside the table, 0 for a tile removed.
    EXPECT_EQ(room.DeleteTileAt(5), 1);
    EXPECT_EQ(room.DeleteTileAt(0), 0);
    EXPECT_EQ(room.m_tiles.capacity(), 0u);
    room.AppendTile(Tile(0));
    EXPECT_EQ(room.m_tiles.capacity(), 10u);

    room.AppendTile(Tile(3));
    room.HideTileLayer(3);
    room.ShiftTileLayer(3, 2, 4);
    // From here the tile answers to depth 9, so the deletion below has to ask for 9, not 3.
    room.SetTileLayerDepth(3, 9);
    EXPECT_FALSE(room.m_tiles[1].visible);
    EXPECT_FLOAT_EQ(room.m_tiles[1].x, 2);
    EXPECT_FLOAT_EQ(room.m_tiles[1].depth, 9);
    room.DeleteTileLayer(9);
    EXPECT_EQ(room.m_tiles.size(), 1u);
}

TEST(RoomTiles, RoomDataRecordsAreCopiedOnWrite)
{
    Tile_SetLastId(500);
    CRoom room;
    room.m_data = std::make_shared<RoomData>();
    std::shared_ptr<RoomData> shared = room.m_data;
    EXPECT_EQ(room.AddTile(2, 0, 0, 16, 16, 8.5f, 4, 10, 1, 1, 0xFFFFFFFF), 501);
    EXPECT_TRUE(shared->tiles.empty()) << "a room sharing the old data keeps it";
    ASSERT_EQ(room.m_data->tiles.size(), 1u);
    EXPECT_EQ(room.m_data->tiles[0].x, 8);
    EXPECT_EQ(room.m_data->tiles[0].id, 501);
    // Sharing the new data makes the clear meet a second owner too, so it must replace the data,
    // not empty it in place.
    shared = room.m_data;
    room.ClearTileRecords();
    EXPECT_EQ(shared->tiles.size(), 1u);
    EXPECT_TRUE(room.m_data->tiles.empty());
}

} // namespace
