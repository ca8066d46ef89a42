// A room's saved-game record: a tilemap's cells and mask in order, a round trip of
// tiles, layers and instances (on layers only when registered), damaged records
// refused without changing the room, and the physics refusal.
#include "Files/Room/Room.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Platform/MemoryManager.h"
#include "support/CapturedConsole.h"
#include "tests/Files/Room/RoomFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Writes a room or a single layer into a growing buffer and reads it back, checking field order, a
// full round trip and the refusal of bad input. SetUp builds a one-room game with a background
// layer, a tile layer, two tiles and two instances, loads it and copies it into m_room. Records
// are read from the start of the buffer, either field by field or into a second CRoom. The object
// table has to exist before the room is built, and m_room is cleared before the file and the table
// go.
class RoomState : public ::testing::Test {
protected:
    void SetUp() override
    {
        Object_InitTable();
        Object_Add();
        Instance_SetLastId(100000);
        Tile_SetLastId(10000000);
        datafile::Room r;
        datafile::RoomLayer back;
        back.name = "Back";
        back.id = 1;
        back.type = 1;
        back.depth = 100;
        back.background.sprite = 4;
        datafile::RoomLayer tiles;
        tiles.name = "Tiles";
        tiles.id = 2;
        tiles.type = 4;
        tiles.depth = 50;
        tiles.tileset = 3;
        tiles.cellsWide = 3;
        tiles.cellsHigh = 2;
        tiles.cells = {1, 2, 3, 4, 5, 6};
        r.layers = {back, tiles};
        for (int32_t id : {10000001, 10000002}) {
            datafile::RoomTile t;
            t.id = id;
            t.depth = id == 10000001 ? 5 : 7;
            r.tiles.push_back(t);
        }
        for (int32_t id : {100001, 100002}) {
            datafile::RoomInstance i;
            i.object = 0;
            i.id = id;
            r.instances.push_back(i);
        }
        m_file = std::make_unique<RoomFile>(GameWithRooms({r}));
        ASSERT_TRUE(m_file->LoadRooms());
        // Set after the RoomFile is made, since its constructor takes g_Version2 from the header
        // and would overwrite this.
        g_Version2 = true;
        Instance_SetVersion2(true);
        m_room.CopyFrom(Room_Get(0), false, true);
        Layer_BindRoomElements(&m_room);
    }
    void TearDown() override
    {
        m_room.Clear();
        Instance_SetVersion2(false);
        m_file.reset();
        Run_ClearPendingLists();
        Object_FreeTable();
        Error_ResetState();
    }

    // The bytes written so far, as a fixed buffer of exactly that size.
    static std::unique_ptr<IBuffer> Copy(const IBuffer& from, int length)
    {
        // A cut at 0 still allocates one byte; m_size is then set back to 0, so the copy claims no
        // byte that was not written.
        auto copy = std::make_unique<Buffer_Standard>(length > 0 ? length : 1, buffer_fixed, 1);
        std::memcpy(copy->m_data, from.m_data, size_t(length));
        copy->m_size = length;
        return copy;
    }

    // Alignment 1 means no padding between fields, so offsets in the record follow from the field
    // sizes.
    Buffer_Standard m_saved{64, buffer_grow, 1};
    std::unique_ptr<RoomFile> m_file;
    CRoom m_room;
};

// Reads one field of the given type as a double, whichever number kind the buffer hands back. A
// double holds any 32-bit integer exactly, so cells and masks compare without rounding.
double ReadNumber(IBuffer& b, int type)
{
    ScriptValue v{};
    EXPECT_EQ(b.Read(type, &v), 0);
    double n = ScriptValue_Kind(&v) == VALUE_REAL ? v.real : ScriptValue_Kind(&v) == VALUE_INT64 ? double(v.i64) : v.i32;
    ScriptValue_Release(&v);
    return n;
}

// The reads have to follow the writer's order and types exactly, as one wrong width shifts
// everything after it. Fields whose values are not checked are still read to move past them.
TEST_F(RoomState, TilemapCellsFollowRowByRowThenTheMask)
{
    CLayer* tiles = Room_FindLayerById(&m_room, 2);
    ASSERT_NE(tiles, nullptr);
    Layer_WriteState(tiles, &m_saved);
    m_saved.Seek(buffer_seek_start, 0);
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 2);
    char* name = m_saved.ReadString();
    EXPECT_STREQ(name, "Tiles");
    Memory_Free(name);
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 50);
    for (int i = 0; i < 4; ++i)
        ReadNumber(m_saved, buffer_f32);
    for (int i = 0; i < 5; ++i)
        ReadNumber(m_saved, buffer_s32); // visible, managed, scripts, shader
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 0); // backgrounds
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 1); // tilemaps
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 3); // tile set
    name = m_saved.ReadString();
    EXPECT_STREQ(name, "Tiles");
    Memory_Free(name);
    ReadNumber(m_saved, buffer_f32);
    ReadNumber(m_saved, buffer_f32);
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 3);
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 2);
    ReadNumber(m_saved, buffer_f32);
    for (uint32_t cell = 1; cell <= 6; ++cell)
        EXPECT_EQ(ReadNumber(m_saved, buffer_u32), cell);
    EXPECT_EQ(ReadNumber(m_saved, buffer_u32), 0x7FFFFFFF);
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 0); // sprites
    EXPECT_EQ(ReadNumber(m_saved, buffer_s32), 0); // legacy tiles
    // Ending exactly at the used size shows that no field follows the legacy tile count.
    EXPECT_EQ(m_saved.m_position, m_saved.m_usedSize);
}

TEST_F(RoomState, RoundTripKeepsTileIdsLayersAndInstances)
{
    // The unregistered pass has to come first: it needs m_room's instances alive, and the
    // registered pass clears m_room.
    for (bool registered : {false, true}) {
        m_saved.Seek(buffer_seek_start, 0);
        ASSERT_TRUE(m_room.WriteState(&m_saved));
        // Taken anew in each pass, because the AppendTile below uses up an id: reading a room must
        // leave the counter alone, while appending moves it on by one.
        const int32_t lastTile = Tile_GetLastId();
        m_saved.Seek(buffer_seek_start, 0);
        CRoom loaded;
        if (registered)
            m_room.Clear(); // the loaded instances take over the ids
        ASSERT_TRUE(loaded.ReadState(&m_saved, registered));

        ASSERT_EQ(loaded.m_tiles.size(), 2u);
        EXPECT_EQ(loaded.m_tiles[0].id, 10000001);
        EXPECT_EQ(loaded.m_tiles[1].id, 10000002);
        EXPECT_FLOAT_EQ(loaded.m_tiles[1].depth, 7);
        EXPECT_EQ(Tile_GetLastId(), lastTile);
        // The copy still has id 10000001; AppendTile gives it a new one instead of adding a second
        // tile with that id.
        RoomTile extra = loaded.m_tiles[0];
        EXPECT_EQ(loaded.m_tiles[size_t(loaded.AppendTile(extra))].id, lastTile + 1);

        ASSERT_EQ(loaded.m_layerCount, 3) << "Back, Tiles and the instances' managed layer";
        CLayer* tiles = Room_FindLayerById(&loaded, 2);
        ASSERT_NE(tiles, nullptr);
        ASSERT_EQ(tiles->m_count, 1);
        EXPECT_EQ(std::vector<uint32_t>(tiles->m_head->m_cells, tiles->m_head->m_cells + 6),
                  (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
        ASSERT_NE(Room_FindLayerById(&loaded, 1)->m_head->m_background, nullptr);
        EXPECT_EQ(Room_FindLayerById(&loaded, 1)->m_head->m_background->sprite, 4);

        ASSERT_EQ(loaded.m_active.count, 2);
        for (CInstance* at = loaded.m_active.head; at; at = at->m_roomNext) {
            EXPECT_EQ((at->m_instanceFlags & INSTANCE_ON_LAYER) != 0, registered);
            // In the first pass the lookup finds m_room's instance with the same id, not the
            // loaded one.
            EXPECT_EQ(Instance_FindById(at->m_id) == at, registered);
        }
        loaded.Clear();
    }
}

TEST_F(RoomState, DamagedRecordsAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(m_room.WriteState(&m_saved));
    const int whole = m_saved.m_usedSize;
    CRoom target;
    // A caption and one tile that the record would replace make even a partial load visible.
    target.m_caption = "kept";
    target.m_tiles.push_back(RoomTile{});
    auto expectUnchanged = [&](IBuffer& record, const std::string& what) {
        CapturedConsole console(DebugConsole);
        EXPECT_FALSE(target.ReadState(&record, true)) << what;
        EXPECT_EQ(console.text, "Saved room record is damaged\n") << what;
        EXPECT_EQ(target.m_caption, "kept") << what;
        EXPECT_EQ(target.m_tiles.size(), 1u) << what;
        EXPECT_EQ(target.m_layerCount, 0) << what;
        EXPECT_EQ(target.m_active.count, 0) << what;
    };
    // Steps of 13 move the cut through different positions inside 4-byte fields: 0, 13, 26 and 39
    // leave remainders 0, 1, 2 and 3 when divided by 4.
    for (int length = 0; length < whole; length += 13)
        expectUnchanged(*Copy(m_saved, length), "cut at " + std::to_string(length));

    // An empty room's record ends with the four counts: tiles, layers, active, deactivated.
    CRoom empty;
    Buffer_Standard record(64, buffer_grow, 1);
    ASSERT_TRUE(empty.WriteState(&record));
    const int size = record.m_usedSize;
    for (int field = 0; field < 4; ++field) {
        for (int32_t count : {0x7FFFFFFF, -1, 3}) {
            auto patched = Copy(record, size);
            // The counts fill the last 16 bytes, so field 0 lies at size - 16 and field 3 at size
            // - 4. Even a count of 3 fails, as an empty room has no entries behind it.
            std::memcpy(patched->m_data + size - 16 + 4 * field, &count, 4);
            expectUnchanged(*patched, "count " + std::to_string(field) + " = " + std::to_string(count));
        }
    }
}

// 65536 squared is 2^32 cells, which a 32-bit product would wrap to 0. For 0x7FFFFFFF the cells at
// 4 bytes each come to 2^64 - 2^34 + 4 bytes, beyond a signed 64-bit count.
TEST_F(RoomState, AbsurdTilemapSizeIsRefused)
{
    // The largest sizes hold more cells than a 64-bit byte count can say.
    for (int32_t size : {65536, 0x7FFFFFFF}) {
        SCOPED_TRACE(size);
        Buffer_Standard record(64, buffer_grow, 1);
        auto put = [&](int type, double v) {
            ScriptValue_SetReal(&record.m_scratch, v);
            record.Write(type, &record.m_scratch);
        };
        put(buffer_s32, 9);
        record.WriteString("L");
        for (int type : {buffer_s32, buffer_f32, buffer_f32, buffer_f32, buffer_f32, buffer_s32, buffer_s32, buffer_s32,
                         buffer_s32, buffer_s32})
            put(type, 0);
        put(buffer_s32, 0); // backgrounds
        put(buffer_s32, 1); // tilemaps
        put(buffer_s32, 0);
        record.WriteString("map");
        put(buffer_f32, 0);
        put(buffer_f32, 0);
        put(buffer_s32, size);
        put(buffer_s32, size);
        put(buffer_f32, 0);
        record.Seek(buffer_seek_start, 0);
        // Compared afterwards to show that no half-read layer stays in the room.
        const int32_t layers = m_room.m_layerCount;
        CapturedConsole console(DebugConsole);
        EXPECT_EQ(Layer_ReadState(&record, &m_room), nullptr);
        EXPECT_EQ(m_room.m_layerCount, layers);
    }
}

TEST_F(RoomState, PhysicsRoomEndsTheGameAndWritesNothing)
{
    Error_SetHeadless(true);
    m_room.m_physics = true;
    CapturedConsole console(DebugConsole);
    EXPECT_FALSE(m_room.WriteState(&m_saved));
    // The refusal comes before the first byte, so no partial record is left behind.
    EXPECT_EQ(m_saved.m_usedSize, 0);
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_TRUE(g_ErrorAborting);
}

} // namespace
