// The room table: the room order from the header, lookups, and rooms added at run time.
#include "Files/Room/RoomTable.h"

#include "tests/Files/Room/RoomFile.h"

#include <gtest/gtest.h>

namespace {

// Checks the play order read from the header and the table of room slots, along with the counter
// for tile ids. LoadOrder fills the order and LoadRooms the table, independently of each other, so
// the order tests can use ids with no rooms behind them. Tests that need a data file make their
// own RoomFile, whose destructor frees the rooms again, so slot numbers start from 0 in the next
// test.
datafile::Room Named(const char* name)
{
    datafile::Room r;
    r.name = name;
    return r;
}

TEST(RoomOrder, IsFoundByTheFormatVersion)
{
    for (uint8_t version : {5, 7, 8, 9, 10, 11, 12, 13, 14, 17}) {
        SCOPED_TRACE(int(version));
        datafile::DataFile df = GameWithRooms({}, version);
        df.header.roomOrder = {4, 7, 9};
        RoomFile file(df);
        ASSERT_TRUE(file.LoadOrder());
        EXPECT_EQ(Room_OrderCount(), 3);
        EXPECT_EQ(Room_First(), 4);
        EXPECT_EQ(Room_Last(), 9);
        EXPECT_EQ(Room_Next(7), 9);
        EXPECT_EQ(Room_Next(9), -1);
        EXPECT_EQ(Room_Previous(4), -1);
        EXPECT_EQ(Room_Previous(9), 7);
        EXPECT_EQ(Room_Next(5), -1);
    }
}

TEST(RoomOrder, RepeatedRoomsAndEmptyOrder)
{
    datafile::DataFile df = GameWithRooms({});
    df.header.roomOrder = {1, 2, 1, 3};
    RoomFile file(df);
    ASSERT_TRUE(file.LoadOrder());
    // Both answers come from the last place where room 1 stands, index 2: 3 follows it and 2
    // precedes it. The first place would give 2 and -1.
    EXPECT_EQ(Room_Next(1), 3);
    EXPECT_EQ(Room_Previous(1), 2);

    const datafile::ChunkPlace& gen = file.Place("GEN8");
    // A count that runs past the header body is refused.
    EXPECT_FALSE(Room_LoadRoomOrder(GameFile_Base + gen.bodyOffset, 132 + 8, 17));
    // The failed load also drops the four-room order read before it.
    EXPECT_EQ(Room_OrderCount(), 0);
    EXPECT_EQ(Room_First(), -1);
    EXPECT_EQ(Room_Last(), -1);
    EXPECT_FALSE(Room_LoadRoomOrder(GameFile_Base + gen.bodyOffset, 100, 17));
}

TEST(RoomTable, LookupsByIndexAndName)
{
    RoomFile file(GameWithRooms({Named("rmInit"), std::nullopt, Named("rmMenu"), Named("rmMenu")}));
    ASSERT_TRUE(file.LoadRooms());
    // The empty slot 1 counts as a slot but not as a loaded room.
    EXPECT_EQ(Room_GetCount(), 4);
    EXPECT_EQ(Room_CountLoaded(), 3);
    EXPECT_TRUE(Room_Exists(0));
    EXPECT_FALSE(Room_Exists(1));
    EXPECT_FALSE(Room_Exists(4));
    EXPECT_FALSE(Room_Exists(-1));
    EXPECT_STREQ(Room_GetName(2), "rmMenu");
    EXPECT_STREQ(Room_GetName(1), "<undefined>");
    EXPECT_STREQ(Room_GetName(99), "<undefined>");
    // Of the two rooms with this name, the lower index wins.
    EXPECT_EQ(Room_FindByName("rmMenu"), 2);
    EXPECT_EQ(Room_FindByName("rmmenu"), -1);
    // The placeholder shown for an empty slot is not a name that can be found.
    EXPECT_EQ(Room_FindByName("<undefined>"), -1);
}

TEST(RoomTable, AddDuplicateAndAssign)
{
    std::vector<std::optional<datafile::Room>> rooms;
    for (int i = 0; i < 18; ++i)
        rooms.push_back(Named(("rm" + std::to_string(i)).c_str()));
    rooms[5]->width = 999;
    datafile::RoomInstance inst;
    inst.id = 100007;
    rooms[5]->instances = {inst};
    rooms[3] = std::nullopt;
    RoomFile file(GameWithRooms(rooms));
    ASSERT_TRUE(file.LoadRooms());

    // The file's 18 slots are 0 to 17, empty slot 3 included, so new rooms go on at 18 instead of
    // filling the gap.
    EXPECT_EQ(Room_Add(), 18);
    EXPECT_STREQ(Room_GetName(18), "__newroom18");
    EXPECT_EQ(Room_Add(), 19);
    ASSERT_NE(Room_Get(18)->m_data, nullptr);
    EXPECT_EQ(Room_Get(18)->m_data->speed, 30);
    EXPECT_TRUE(Room_Get(18)->m_data->instances.empty());

    EXPECT_EQ(Room_Duplicate(3), -1);
    EXPECT_EQ(Room_Duplicate(77), -1);
    EXPECT_EQ(Room_GetCount(), 20);
    EXPECT_EQ(Room_Duplicate(5), 20);
    CRoom* dup = Room_Get(20);
    EXPECT_STREQ(Room_GetName(20), "__newroom20");
    EXPECT_EQ(dup->m_width, 999);
    EXPECT_TRUE(dup->m_ownsRoomData);
    // The duplicate keeps its own copy of the room data.
    ASSERT_NE(dup->m_data, nullptr);
    EXPECT_NE(dup->m_data, Room_Get(5)->m_data);
    ASSERT_EQ(dup->m_data->instances.size(), 1u);
    EXPECT_EQ(dup->m_data->instances[0].id, 100007);

    // The target comes first and the source second: an empty target, an empty source and an index
    // past the end are refused.
    EXPECT_FALSE(Room_Assign(3, 5));
    EXPECT_FALSE(Room_Assign(0, 3));
    EXPECT_FALSE(Room_Assign(0, 50));
    ASSERT_TRUE(Room_Assign(0, 5));
    EXPECT_EQ(Room_Get(0)->m_width, 999);
    EXPECT_STREQ(Room_GetName(0), "rm0");
    // Room_Assign shares the source's room data, where Room_Duplicate makes a copy; the target
    // keeps its own name.
    EXPECT_EQ(Room_Get(0)->m_data, Room_Get(5)->m_data);
    // Assigning a room over its own source keeps it whole.
    ASSERT_TRUE(Room_Assign(5, 5));
    EXPECT_EQ(Room_Get(5)->m_width, 999);
    EXPECT_EQ(Room_Get(0)->m_data->instances.size(), 1u);
}

TEST(RoomTable, TileIdsContinueFromTheHeader)
{
    Tile_SetLastId(10000000);
    // The counter holds the last id given out, so it is raised before it is returned.
    EXPECT_EQ(Tile_TakeNewId(), 10000001);
    EXPECT_EQ(Tile_TakeNewId(), 10000002);
    EXPECT_EQ(Tile_GetLastId(), 10000002);
}

} // namespace
