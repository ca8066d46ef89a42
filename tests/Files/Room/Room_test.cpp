// The room record: reading ROOM entries of every format, the bounds checks, copying
// and scrolling.
#include "Files/Background/Background.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"

#include "tests/Files/Room/RoomFile.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using datafile::Room;

namespace {

// Gives the room something in its background, view, instance and tile lists, mostly with values
// unlike the defaults, so that a field left unread shows up. Layers stay empty; the tests that
// need them add their own.
Room FullRoom()
{
    Room r;
    r.name = "rmWell";
    r.caption = "The well";
    r.width = 320;
    r.height = 1200;
    r.speed = 60;
    r.persistent = true;
    r.colour = 0x123456;
    r.showColour = false;
    r.creationCode = 2;
    r.viewsEnabled = true;
    r.clearBeforeViews = true;
    r.clearDisplayBuffer = false;
    datafile::RoomBackground bg;
    bg.visible = true;
    bg.index = 3;
    bg.x = 5;
    bg.y = -7;
    bg.htiled = false;
    bg.hspeed = 2;
    bg.vspeed = -1;
    // The plain entry comes first, so the filled one has to land in slot 1: a reader that mixes up
    // the order or the entry size fails on it.
    r.backgrounds = {datafile::RoomBackground{}, bg};
    datafile::RoomView v;
    v.visible = true;
    v.viewX = 10;
    v.viewW = 160;
    v.viewH = 120;
    v.portW = 320;
    v.portH = 240;
    v.hborder = 8;
    v.vspeed = 4;
    v.object = 7;
    r.views = {v};
    datafile::RoomInstance a;
    a.x = 16;
    a.y = 32;
    a.object = 0;
    a.id = 100005;
    a.creationCode = 1;
    // The two instances are opposites: the first has just a creation code, the second just a
    // pre-create code. Swapping the two fields on reading would therefore be noticed.
    datafile::RoomInstance b = a;
    b.id = 100006;
    b.creationCode = -1;
    b.preCreateCode = 2;
    r.instances = {a, b};
    datafile::RoomTile t;
    t.x = 48;
    t.depth = 1000;
    // The top byte is the opacity, 0x80 = 128, and the low 24 bits are the blend colour, 0xFF0000.
    // The loader splits them into the live tile's alpha and blend.
    t.colour = 0x80FF0000;
    r.tiles = {t};
    r.physics = true;
    // Both gravities have a fraction so that truncation can be told from rounding: 0.5 becomes 0,
    // and 9.8 becomes 9 where rounding would give 10.
    r.gravityX = 0.5f;
    r.gravityY = 9.8f;
    r.pixelsToMetres = 0.25f;
    return r;
}

// One combination of the numbers the room data is written and read under. The format goes to the
// writer, the entry version into the room itself and the major version into the header, so each
// can vary without the others.
struct Version {
    uint8_t format;
    int16_t entryVersion;
    uint32_t major;
};

class RoomLoad : public ::testing::TestWithParam<Version> {};

TEST_P(RoomLoad, EntryFieldsListsAndCodePositions)
{
    const Version v = GetParam();
    Room r = FullRoom();
    r.entryVersion = v.entryVersion;
    datafile::DataFile df = GameWithRooms({r}, v.format);
    // The header has to be changed before RoomFile is built from the data, since the load works on
    // that file.
    df.header.majorVersion = v.major;
    RoomFile file(df);
    ASSERT_TRUE(file.LoadRooms());

    CRoom* room = Room_Get(0);
    ASSERT_NE(room, nullptr);
    EXPECT_STREQ(Room_GetName(0), "rmWell");
    EXPECT_EQ(room->m_caption, "The well");
    EXPECT_EQ(room->m_width, 320);
    EXPECT_EQ(room->m_height, 1200);
    EXPECT_EQ(room->m_speed, 60);
    EXPECT_TRUE(room->m_persistent);
    EXPECT_EQ(room->m_colour, 0x123456u);
    EXPECT_FALSE(room->m_showColour);
    ASSERT_NE(room->m_code, nullptr);
    EXPECT_EQ(room->m_code->m_index, 2);
    EXPECT_TRUE(room->m_viewsEnabled);
    EXPECT_TRUE(room->m_clearBeforeViews);
    EXPECT_FALSE(room->m_clearDisplayBuffer);

    const RoomBackground& bg = room->m_backgrounds[1];
    EXPECT_TRUE(bg.visible);
    EXPECT_EQ(bg.index, 3);
    EXPECT_FLOAT_EQ(bg.x, 5);
    EXPECT_FLOAT_EQ(bg.y, -7);
    EXPECT_FALSE(bg.htiled);
    // Only htiled was switched off in the entry, so this catches a reader that takes both flags
    // from one field.
    EXPECT_TRUE(bg.vtiled);
    EXPECT_FLOAT_EQ(bg.hspeed, 2);
    EXPECT_EQ(bg.blend, 0xFFFFFFu);
    EXPECT_FLOAT_EQ(bg.xscale, 1);
    // The file lists two backgrounds. Slots past the end of the list keep their defaults, and
    // index -1 stands for no background.
    EXPECT_EQ(room->m_backgrounds[2].index, -1);

    const RoomView& view = room->m_views[0];
    EXPECT_TRUE(view.visible);
    EXPECT_FLOAT_EQ(view.xview, 10);
    EXPECT_FLOAT_EQ(view.wview, 160);
    EXPECT_EQ(view.wport, 320);
    EXPECT_EQ(view.hborder, 8);
    EXPECT_EQ(view.vspeed, 4);
    EXPECT_EQ(view.object, 7);
    EXPECT_FALSE(room->m_views[1].visible);
    // The single view entry fills slot 0, so slot 1 still has the default width and stays hidden.
    EXPECT_FLOAT_EQ(room->m_views[1].wview, 640);

    // Code ids become positions in the room-instance code table.
    ASSERT_NE(room->m_data, nullptr);
    const auto& inst = room->m_data->instances;
    ASSERT_EQ(inst.size(), 2u);
    EXPECT_EQ(inst[0].id, 100005);
    EXPECT_EQ(inst[1].id, 100006);
    ASSERT_NE(Code_GetByIndex(inst[0].creationCode), nullptr);
    EXPECT_EQ(Code_GetByIndex(inst[0].creationCode)->m_index, 1);
    EXPECT_EQ(Code_GetByIndex(inst[0].preCreateCode), nullptr);
    // A code id of -1 has to become a position at which the lookup finds nothing, not the first
    // code of the table.
    EXPECT_EQ(Code_GetByIndex(inst[1].creationCode), nullptr);
    EXPECT_EQ(Code_GetByIndex(inst[1].preCreateCode)->m_index, 2);

    // A tile is held twice after the load: as a record in the room data, which rooms can share,
    // and as a live tile in m_tiles, which the room changes on its own.
    ASSERT_EQ(room->m_data->tiles.size(), 1u);
    ASSERT_EQ(room->m_tiles.size(), 1u);
    EXPECT_FLOAT_EQ(room->m_tiles[0].x, 48);
    EXPECT_FLOAT_EQ(room->m_tiles[0].depth, 1000);
    EXPECT_EQ(room->m_tiles[0].blend, 0xFF0000u);
    EXPECT_NEAR(room->m_tiles[0].alpha, 128 / 255.0, 1e-6);

    // Physics only from format 6; the gravity is truncated.
    if (v.format >= 6) {
        EXPECT_TRUE(room->m_physics);
        EXPECT_EQ(room->m_gravityX, 0);
        EXPECT_EQ(room->m_gravityY, 9);
        EXPECT_FLOAT_EQ(room->m_pixelsToMetres, 0.25f);
    } else {
        // The room was built with physics on and a gravity of 9.8 here as well, so the defaults
        // show that older formats ignore those values.
        EXPECT_FALSE(room->m_physics);
        EXPECT_EQ(room->m_gravityY, 0);
    }
}

// Gravity that no integer can hold (NaN, infinities, huge values) reads as the lowest
// integer, as a truncating conversion of the processor gives, instead of undefined behaviour.
TEST(RoomLoadHostile, GravityOutsideTheIntegersReadsAsLowest)
{
    Room r = FullRoom();
    r.gravityX = std::numeric_limits<float>::quiet_NaN();
    r.gravityY = 1e30f;
    // The format must be 6 or later, or the gravity would not be read at all and would stay 0.
    RoomFile file(GameWithRooms({r}, 17));
    ASSERT_TRUE(file.LoadRooms());
    EXPECT_EQ(Room_Get(0)->m_gravityX, INT32_MIN);
    EXPECT_EQ(Room_Get(0)->m_gravityY, INT32_MIN);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoomLoad,
                         ::testing::Values(Version{5, 0, 1}, Version{5, 2, 2}, Version{6, 0, 1}, Version{13, 1, 1},
                                           Version{17, 2, 2}),
                         [](const ::testing::TestParamInfo<Version>& info) {
                             // Test names must be unique and hold only letters, digits and
                             // underscores. The major version is not part of the name, so two rows
                             // that differ in nothing else would clash. The 8-bit format is
                             // promoted to int, so it prints as a number, not as a character.
                             return "format" + std::to_string(info.param.format) + "_entry" +
                                    std::to_string(info.param.entryVersion);
                         });

TEST(RoomRecord, DefaultsAndClearDisplayBufferBit)
{
    CRoom fresh;
    EXPECT_EQ(fresh.m_width, 640);
    EXPECT_EQ(fresh.m_speed, 30);
    EXPECT_EQ(fresh.m_colour, 0xC0C0C0u);
    EXPECT_TRUE(fresh.m_showColour);
    EXPECT_FALSE(fresh.m_clearDisplayBuffer);
    EXPECT_EQ(fresh.m_backgrounds[0].index, -1);
    EXPECT_TRUE(fresh.m_backgrounds[0].htiled);
    EXPECT_EQ(fresh.m_views[7].hspeed, -1);
    EXPECT_EQ(fresh.m_views[7].surfaceId, -1);
    EXPECT_EQ(fresh.m_views[7].cameraId, -1);
    EXPECT_EQ(fresh.m_tileCache, -1);

    Room a, b;
    a.clearDisplayBuffer = true;
    b.clearDisplayBuffer = false;
    // The empty entry in the middle keeps its place: room 1 reads as null and the third room keeps
    // index 2, so the indices that other data uses still fit.
    RoomFile file(GameWithRooms({a, std::nullopt, b}));
    ASSERT_TRUE(file.LoadRooms());
    EXPECT_TRUE(Room_Get(0)->m_clearDisplayBuffer);
    EXPECT_EQ(Room_Get(1), nullptr);
    EXPECT_FALSE(Room_Get(2)->m_clearDisplayBuffer);
    EXPECT_EQ(Room_Get(0)->m_code, nullptr);
}

TEST(RoomRecord, StretchedBackgroundScalesToTheRoom)
{
    CBackground stretched;
    stretched.width = 64;
    stretched.height = 32;
    // The scale is worked out during the load from the background's size, so the background must
    // be registered before LoadRooms runs.
    Background_Set(4, stretched);
    Room r;
    datafile::RoomBackground bg;
    bg.index = 4;
    bg.stretch = true;
    datafile::RoomBackground missing = bg;
    // This entry asks for stretching too but names no background, so there is no size to divide by
    // and the scale stays 1.
    missing.index = -1;
    r.backgrounds = {bg, missing};
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    // Freeing the backgrounds before the checks shows that the scale was stored in the room and is
    // not looked up later.
    Background_FreeAll();
    // The room has its default size of 640 x 480, so the 64 x 32 image is scaled by 640 / 64 = 10
    // across and 480 / 32 = 15 down.
    EXPECT_FLOAT_EQ(Room_Get(0)->m_backgrounds[0].xscale, 10.0f);
    EXPECT_FLOAT_EQ(Room_Get(0)->m_backgrounds[0].yscale, 15.0f);
    EXPECT_FLOAT_EQ(Room_Get(0)->m_backgrounds[1].xscale, 1.0f);
}

TEST(RoomRecord, MoreThanEightBackgroundsAndViewsFillOnlyTheSlots)
{
    Room r;
    // Entries 8 to 10 have no slot in the fixed arrays. They must be dropped without being written
    // past the end or over the last slot, which has to keep 7.
    for (int i = 0; i < 11; ++i) {
        datafile::RoomBackground bg;
        bg.index = i;
        r.backgrounds.push_back(bg);
        datafile::RoomView v;
        v.object = i;
        r.views.push_back(v);
    }
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    EXPECT_EQ(Room_Get(0)->m_backgrounds[7].index, 7);
    EXPECT_EQ(Room_Get(0)->m_views[7].object, 7);
}

TEST(RoomRecord, VersionTwoViewsGetCamerasAndLayersAreRead)
{
    // The camera ids 0 and 1 expected below hold only if no camera is left over from an earlier
    // test.
    g_CameraManager.Clear();
    Room r;
    datafile::RoomView v;
    v.visible = true;
    v.viewW = 320;
    r.views = {v, datafile::RoomView{}};
    datafile::RoomLayer bg;
    bg.name = "Background";
    bg.type = 1;
    bg.id = 5;
    bg.depth = 100;
    bg.background.sprite = 9;
    bg.background.speedType = 1;
    datafile::RoomLayer inst;
    inst.name = "Instances";
    inst.type = 2;
    // The room itself lists no instances; the layer keeps the ids just as the file gives them.
    inst.instances = {100001, 100002};
    datafile::RoomLayer assets;
    assets.name = "Assets";
    assets.type = 3;
    assets.assetTiles = {datafile::RoomTile{}};
    datafile::RoomSpriteElement sp;
    sp.name = "graphic_1";
    sp.sprite = 3;
    sp.angle = 45;
    assets.sprites = {sp};
    datafile::RoomLayer tiles;
    tiles.name = "Tiles";
    tiles.type = 4;
    tiles.tileset = 2;
    tiles.cellsWide = 3;
    tiles.cellsHigh = 2;
    tiles.cells = {1, 2, 3, 4, 5, 6};
    datafile::RoomLayer odd;
    odd.name = "Odd";
    // Type 9 has no data of its own that the reader knows. The layer is kept all the same, so the
    // count and the positions of the layers match the file.
    odd.type = 9;
    r.layers = {bg, inst, assets, tiles, odd};
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());

    // Every view entry gets a camera, visible or not, with the view's area.
    CRoom* room = Room_Get(0);
    EXPECT_EQ(room->m_views[0].cameraId, 0);
    EXPECT_EQ(room->m_views[1].cameraId, 1);
    ASSERT_NE(g_CameraManager.GetCamera(0), nullptr);
    EXPECT_FLOAT_EQ(g_CameraManager.GetCamera(0)->m_width, 320);
    g_CameraManager.Clear();
    EXPECT_EQ(room->m_layerCount, 5);
    const auto& layers = room->m_data->layers;
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_STREQ(layers[0].name, "Background");
    EXPECT_EQ(layers[0].id, 5);
    EXPECT_EQ(layers[0].depth, 100);
    EXPECT_EQ(layers[0].background.sprite, 9);
    EXPECT_EQ(layers[0].background.speedType, 1);
    EXPECT_EQ(layers[1].instances, (std::vector<int32_t>{100001, 100002}));
    ASSERT_EQ(layers[2].tiles.size(), 1u);
    ASSERT_EQ(layers[2].sprites.size(), 1u);
    EXPECT_STREQ(layers[2].sprites[0].name, "graphic_1");
    EXPECT_FLOAT_EQ(layers[2].sprites[0].angle, 45);
    EXPECT_EQ(layers[3].tileset, 2);
    ASSERT_NE(layers[3].cells, nullptr);
    uint32_t last;
    // The cells are raw file bytes, so the sixth cell starts at byte 5 * 4 = 20. Copying it out
    // avoids reading an integer through a pointer that may not be aligned.
    std::memcpy(&last, layers[3].cells + 5 * 4, 4);
    EXPECT_EQ(last, 6u);
    EXPECT_EQ(layers[4].type, 9);
}

// Each damage must fail the load with the table left empty, never read outside the file.
TEST(RoomRecord, BadChunksFailTheLoad)
{
    struct Case {
        const char* name;
        std::function<void(datafile::DataFile&)> damage;
    };
    // Makes a damage that overwrites one 32-bit field of the first room's entry. The chunk body
    // starts with the room count, so the first entry's position is at body + 4; it counts from the
    // start of the file.
    auto patchRoom = [](uint32_t offsetInEntry, uint32_t value) {
        // Both lambdas run after patchRoom has returned, so they must capture the offset and the
        // value by copy; references would dangle.
        return [=](datafile::DataFile& df) {
            df.damage.corrupt = [=](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
                const datafile::ChunkPlace* p = layout.Find("ROOM");
                uint32_t entry;
                std::memcpy(&entry, &bytes[p->bodyOffset + 4], 4);
                std::memcpy(&bytes[entry + offsetInEntry], &value, 4);
            };
        };
    };
    // Where a case has a huge number, it is picked to defeat careless 32-bit sums. A count of
    // 0x40000000 positions of four bytes is 2^32 bytes, which wraps to 0 and would pass a plain
    // size check.
    const Case cases[] = {
        {"count too large", [](datafile::DataFile& df) { df.damage.patches.push_back({"ROOM", 0, 0x40000000}); }},
        {"entry outside", [](datafile::DataFile& df) { df.damage.patches.push_back({"ROOM", 4, 0xFFFFFF00}); }},
        {"name outside", patchRoom(0, 0xFFFFFFF0)},
        {"background list outside", patchRoom(40, 0x7FFFFFF0)},
        {"view list outside", patchRoom(44, 0xFFFFFFFC)},
        {"instance list count", [&](datafile::DataFile& df) {
             df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
                 const datafile::ChunkPlace* p = layout.Find("ROOM");
                 uint32_t entry, list;
                 std::memcpy(&entry, &bytes[p->bodyOffset + 4], 4);
                 std::memcpy(&list, &bytes[entry + 48], 4);
                 // 0x3FFFFFFF positions take 0xFFFFFFFC bytes, and the four bytes of the count
                 // itself bring a 32-bit sum round to 0.
                 uint32_t huge = 0x3FFFFFFF;
                 std::memcpy(&bytes[list], &huge, 4);
             };
         }},
        {"layer list outside", patchRoom(88, 0xFFFFFFFF)},
        {"truncated file", [](datafile::DataFile& df) {
             // With ROOM placed last, the 40 bytes cut from the end of the file come out of the
             // room data.
             df.chunkOrder = {"GEN8", "ROOM"};
             df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout&) { bytes.resize(bytes.size() - 40); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Room r = FullRoom();
        datafile::RoomLayer tiles;
        tiles.type = 4;
        tiles.cellsWide = 2;
        tiles.cellsHigh = 2;
        // The layer gives the entry a real layer list, so that the case which damages the list's
        // position has something valid to spoil.
        r.layers = {tiles};
        datafile::DataFile df = GameWithRooms({r});
        c.damage(df);
        RoomFile file(df);
        const datafile::ChunkPlace& room = file.Place("ROOM");
        // In the cut file the chunk's stated size reaches past the end, so the length is limited
        // to the bytes that are there. What Room_Load then has to notice is that its contents
        // point beyond that length.
        uint32_t length = uint32_t(std::min<size_t>(room.size, GameFile_Size - room.bodyOffset));
        EXPECT_FALSE(Room_Load(GameFile_Base + room.bodyOffset, length));
        EXPECT_EQ(Room_GetCount(), 0);
    }
}

TEST(RoomRecord, HugeTilemapIsRefused)
{
    Room r;
    datafile::RoomLayer tiles;
    tiles.type = 4;
    tiles.cellsWide = 2;
    tiles.cellsHigh = 2;
    r.layers = {tiles};
    datafile::DataFile df = GameWithRooms({r});
    df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
        // The tilemap's width field: find the layer through the entry's layer list.
        const datafile::ChunkPlace* p = layout.Find("ROOM");
        uint32_t entry, list, layer;
        std::memcpy(&entry, &bytes[p->bodyOffset + 4], 4);
        std::memcpy(&list, &bytes[entry + 88], 4);
        std::memcpy(&layer, &bytes[list + 4], 4);
        // 65536 x 65536 cells are 2^32, which is 0 in 32 bits, so the size has to be checked in
        // wider arithmetic. The sides are patched in after writing because the writer's own 2 x 2
        // map is valid.
        int32_t wide = 0x10000, high = 0x10000;
        std::memcpy(&bytes[layer + 40], &wide, 4);
        std::memcpy(&bytes[layer + 44], &high, 4);
    };
    RoomFile file(df);
    EXPECT_FALSE(file.LoadRooms());
}

TEST(RoomRecord, CopyFromSharesTheTemplateDataAndCopiesFields)
{
    Room r = FullRoom();
    RoomFile file(GameWithRooms({r}));
    ASSERT_TRUE(file.LoadRooms());
    CRoom* tpl = Room_Get(0);

    CRoom running;
    running.CopyFrom(tpl, false, true);
    EXPECT_EQ(running.m_caption, "The well");
    EXPECT_EQ(running.m_width, 320);
    EXPECT_EQ(running.m_code, tpl->m_code);
    // The room data is shared by pointer, not copied; a running room gets its own data only when
    // it changes the records. Backgrounds, views and live tiles are its own from the start.
    EXPECT_EQ(running.m_data, tpl->m_data);
    EXPECT_EQ(running.m_backgrounds[1].index, 3);
    EXPECT_EQ(running.m_views[0].object, 7);
    EXPECT_EQ(running.m_gravityY, 9);
    ASSERT_EQ(running.m_tiles.size(), 1u);
    EXPECT_FLOAT_EQ(running.m_tiles[0].x, 48);

    running.m_backgrounds[1].x = 0;
    running.ScrollBackgrounds();
    running.ScrollBackgrounds();
    // Each call adds the speed once: 0 + 2 * 2 = 4 across and -7 - 2 * 1 = -9 down.
    EXPECT_FLOAT_EQ(running.m_backgrounds[1].x, 4);
    EXPECT_FLOAT_EQ(running.m_backgrounds[1].y, -9);

    running.Clear();
    EXPECT_EQ(running.m_data, nullptr);
    EXPECT_TRUE(running.m_caption.empty());
    EXPECT_TRUE(running.m_tiles.empty());
    // Clear drops only the running room's hold on the shared data; the template must still have
    // both of its instances.
    EXPECT_EQ(Room_Get(0)->m_data->instances.size(), 2u);
}

TEST(RoomRecord, ResetWithoutVersionTwoKeepsCameraIds)
{
    g_Version2 = false;
    CRoom room;
    // 12 is simply not the default, so a reset that touches the id can be told from one that
    // leaves it.
    room.m_views[2].cameraId = 12;
    room.Reset();
    EXPECT_EQ(room.m_views[2].cameraId, 12);
    g_Version2 = true;
    room.Reset();
    EXPECT_EQ(room.m_views[2].cameraId, -1);
    // The flag is global, so it is put back for the tests that run afterwards.
    g_Version2 = false;
}

} // namespace
