// Backgrounds on writer-made data files: BGND with and without tile sets, the checks of a
// damaged chunk, the table, backgrounds made and loaded at run time, downloads, and the
// background builtins.
#include "Files/Background/Background.h"
#include "Files/Code/Function.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Support/DataStructures.h"
#include "Host/Dialog/Dialog.h"
#include "support/HttpTestServer.h"
#include "support/ResourceRenderFixture.h"
#include "support/RecordedVertices.h"
#include "support/RecordingDevice.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace background_test {

using datafile::DataFile;
using BackgroundEntry = datafile::Background;

// RGBA bytes of w x h pixels of one colour (0xRRGGBBAA).
std::vector<uint8_t> Flat(int32_t w, int32_t h, uint32_t rgba)
{
    std::vector<uint8_t> out;
    // Each pixel is written highest byte first: for 0xFF0000FF the shifts 24, 16, 8 and 0 give FF
    // 00 00 FF, which is opaque red in RGBA order whatever the host's byte order.
    for (int32_t i = 0; i < w * h; i++)
        for (int k = 0; k < 4; k++) out.push_back(uint8_t(rgba >> (24 - 8 * k)));
    return out;
}

// An array of the values at the flat indices (row x 32000 + column).
TestValue ArrayAt(std::vector<std::pair<int32_t, TestValue>> elements)
{
    TestValue value;
    // Index 32000 is row 1, column 0, so a list holding indices 0 and 32000 builds an array of two
    // rows; the flush test uses that to get a shape the builtin refuses. The elements come in by
    // value because the setter takes the address of each one.
    for (auto& [index, element] : elements) ScriptValue_SetIndexed(&value, &element, index);
    return value;
}

// pageEntry is an index into the three entries that File() lays out, and -1 stands for a
// background without any page entry. Tile set version 1 is the default, so a test that wants tile
// fields has to raise it to 2 itself.
BackgroundEntry Entry(const char* name, int32_t pageEntry = 0)
{
    BackgroundEntry b;
    b.name = name;
    b.pageEntry = pageEntry;
    b.tileSetVersion = 1;
    return b;
}

// Every test loads a data file first, through Load or Start, and then works on the background
// table and the builtins that the load set up. Drawing and textures go to the recording device, so
// results are read back from Recording(), from console text, or from files in the save folder.
class Backgrounds : public ResourceRenderFixture {
protected:
    // A 32 x 16 page: the left half red, the right half green. Entry 0 is the red
    // square; entry 1 is the green square trimmed to its middle 8 x 8; entry 2 is 16
    // pixels of the page that show an 8-pixel crop.
    static DataFile File(std::vector<std::optional<BackgroundEntry>> backgrounds, uint32_t major = 2)
    {
        DataFile df = DataFile::Minimal();
        df.header.majorVersion = major;
        datafile::TexturePage page;
        page.width = 32;
        page.height = 16;
        // With x below 16 red and the rest green, a wrong source rectangle shows up as a wrong
        // colour in the pixels read back.
        for (int32_t y = 0; y < 16; y++)
            for (int32_t x = 0; x < 32; x++)
                for (int k = 0; k < 4; k++)
                    page.pixels.push_back(uint8_t((x < 16 ? 0xFF0000FFu : 0x00FF00FFu) >> (24 - 8 * k)));
        df.texturePages = {page};
        // Each row gives the place and size on the page, the offset and size inside the frame, the
        // full frame size, and the page index. The second row starts at page x 20, which is 4
        // pixels into the green half, and lands at (4, 4) of a 16 x 16 frame, leaving a 4-pixel
        // empty border on each side.
        df.texturePageEntries = {{0, 0, 16, 16, 0, 0, 16, 16, 16, 16, 0},
                                 {20, 4, 8, 8, 4, 4, 8, 8, 16, 16, 0},
                                 {0, 0, 16, 16, 0, 0, 8, 8, 8, 8, 0}};
        df.backgrounds = std::move(backgrounds);
        df.AddTextureChunks();
        // BGND becomes the third chunk in the file, so the order list must already hold at least
        // two names here.
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "BGND");
        return df;
    }
    bool Load(const DataFile& df)
    {
        // The bytes are kept in the fixture, not in a local, so the buffer handed to the loader is
        // still there after Load returns. Another Load replaces it.
        data = df.WriteToBytes();
        // The minimal game's one builtin call.
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        // The chunks are processed only if the prescan accepted the file, so a false result can
        // come from either stage. The damage test tells them apart by the console text.
        return GameFile_PreScan(data.data(), uint32_t(data.size())) &&
               GameFile_ProcessChunks(data.data(), uint32_t(data.size()));
    }
    // The builtins are registered by a load: an empty table.
    void Start() { ASSERT_TRUE(Load(File({}))); }
    // Returns the vertices drawn since the recording was last cleared, in draw order. The batch is
    // flushed first because pending vertices are not yet in a recorded draw, and the recording is
    // cleared at the end so that the next call doesn't count them again.
    std::vector<DrawnVertex> Drawn()
    {
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& draw : Recording().draws) {
            std::vector<DrawnVertex> v = VerticesOf(draw);
            all.insert(all.end(), v.begin(), v.end());
        }
        Recording_Clear();
        return all;
    }
    // Decodes a PNG the save area holds; its RGBA bytes.
    std::vector<uint8_t> SavedPng(const char* name, int32_t* w, int32_t* h)
    {
        const std::string png = ReadFile(SaveFolder() / name);
        uint8_t* pixels = Image_DecodePng(png.data(), uint32_t(png.size()), w, h, false);
        // A file that doesn't decode gives an empty vector, which no comparison with expected
        // pixels can match.
        if (!pixels) return {};
        // The pixels are copied out before the decoder is freed, and the decoder's pointer isn't
        // used after that.
        std::vector<uint8_t> out(pixels, pixels + size_t(*w) * size_t(*h) * 4);
        Image_FreePngDecoder();
        return out;
    }
    // The program folder is where background_add and background_replace find files given by a bare
    // name; background_save writes to the save folder instead, which SavedPng reads.
    void WriteProgramFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        WriteFile(root / "prog" / name, std::string(bytes.begin(), bytes.end()));
    }

    std::vector<uint8_t> data;
};

// ---- BGND ----

TEST_F(Backgrounds, WriterRoundTripsTileSetsOnlyWithTheVersion2Flag)
{
    BackgroundEntry tiles = Entry("bgTiles");
    tiles.transparent = true;
    tiles.smooth = true;
    tiles.preload = false;
    tiles.tileSetVersion = 2;
    tiles.tileWidth = 8, tiles.tileHeight = 6, tiles.borderX = 2, tiles.borderY = 1, tiles.columns = 3;
    tiles.framesPerTile = 2, tiles.tileCount = 3;
    // The value is 21474836487; a reader that kept only the low 32 bits would return 7.
    tiles.frameTime = (int64_t(5) << 32) + 7; // past 2^32 microseconds
    // The table holds tileCount x framesPerTile = 3 x 2 = 6 entries, grouped by tile. Frame 1 of
    // tile 2 is at 2 x 2 + 1 = 5, and since each entry equals its own position, the lookup must
    // answer 5.
    tiles.tileTable = {0, 1, 2, 3, 4, 5};
    BackgroundEntry bare = Entry("bgBare", -1);
    BackgroundEntry oldTiles = tiles; // version 1: no tile fields even with the flag
    oldTiles.name = "bgOld";
    oldTiles.tileSetVersion = 1;
    oldTiles.tileTable.clear();
    // The same four entries are loaded under both major versions. Only major 2 makes the loader
    // read the tile fields; under major 1 they must all stay 0 although the entry itself says
    // version 2.
    for (uint32_t major : {1u, 2u}) {
        SCOPED_TRACE(testing::Message() << "major " << major);
        ASSERT_TRUE(Load(File({tiles, std::nullopt, bare, oldTiles}, major)));
        // The missing entry still takes index 1, so bgBare is at 2 and bgOld at 3. Indices in the
        // table match those in the file, holes included.
        ASSERT_EQ(Background_Count(), 4);
        EXPECT_FALSE(Background_Exists(1));
        EXPECT_STREQ(Background_GetName(1), "<undefined>");
        EXPECT_EQ(Background_Find("bgBare"), 2);
        // Name lookup is case-sensitive, and a name that isn't found gives -1.
        EXPECT_EQ(Background_Find("bgbare"), -1);
        const CBackground* t = Background_Get(0);
        EXPECT_TRUE(t->transparent && t->smooth && !t->preload);
        EXPECT_EQ(t->width, 16);
        EXPECT_EQ(t->pageEntry->x, 0);
        const bool read = major >= 2;
        EXPECT_EQ(t->tileWidth, read ? 8 : 0);
        EXPECT_EQ(t->hborder, read ? 2 : 0);
        EXPECT_EQ(t->vborder, read ? 1 : 0);
        EXPECT_EQ(t->columns, read ? 3 : 0);
        EXPECT_EQ(t->tileCount, read ? 3 : 0);
        EXPECT_EQ(t->microsecondsPerFrame, read ? (int64_t(5) << 32) + 7 : 0);
        // Without a tile table, TileFrame gives back the tile number it was asked for, here 2.
        EXPECT_EQ(t->TileFrame(2, 1), read ? 5u : 2u);
        int64_t perFrame = 0;
        int32_t frames = 0;
        // The result says whether the background exists, not whether it has tiles: a background
        // without tile data answers true with 0 frames, and only the empty slot answers false.
        EXPECT_TRUE(Background_TileSetTiming(0, &perFrame, &frames));
        EXPECT_EQ(frames, read ? 2 : 0);
        EXPECT_FALSE(Background_TileSetTiming(1, &perFrame, &frames));
        // No page entry: 0 x 0, and nothing drawn.
        CBackground* b = Background_Get(2);
        EXPECT_EQ(b->width, 0);
        EXPECT_EQ(b->height, 0);
        // Anything recorded before this point is dropped, so Drawn() sees only what DrawSimple
        // adds.
        Recording_Clear();
        b->DrawSimple(0, 0);
        EXPECT_TRUE(Drawn().empty());
        // The entry's own version counts as well as the file's: bgOld has no tiles even under
        // major 2.
        EXPECT_EQ(Background_Get(3)->tileCount, 0);
        Code_FreeEntries();
    }
}

TEST_F(Backgrounds, ADamagedChunkFailsTheLoad)
{
    // Body: count, one offset, the entry at 8: page entry at 24, version at 28, tile
    // count at 56, frames per tile at 52, the table from 72.
    struct Case {
        // The text is also the key that picks the larger tile count below, so renaming the
        // overflow case means changing the string comparison too.
        const char* what;
        // The offset counts bytes from the start of the chunk body, and the value replaces the
        // 32-bit word there.
        uint32_t offset, value;
    } cases[] = {
        {"entry outside the file", 4, 0xFFFFFFF0},       {"page entry outside the file", 24, 0xFFFFFF00},
        {"negative tile count", 56, 0x80000000},         {"negative frames per tile", 52, 0xFFFFFFFF},
        {"tile table past the file", 56, 0x10000000},    {"count and frames overflow 32 bits", 52, 0x10000},
        {"entry count past the chunk", 0, 0x40000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BackgroundEntry tiles = Entry("bgTiles");
        tiles.tileSetVersion = 2;
        // With 0x10000 tiles and the frame count patched to 0x10000, the product is 2^32, which is
        // 0 in 32 bits. A size check done in 32 bits would take the table for empty and accept it.
        // The other cases use 4 tiles with 1 frame, which fits the 4 table entries, so the patched
        // word is their only damage.
        tiles.tileCount = 0x10000;
        tiles.framesPerTile = 1;
        tiles.tileTable.assign(4, 0);
        if (std::strcmp(c.what, "count and frames overflow 32 bits") != 0) tiles.tileCount = 4;
        DataFile df = File({tiles});
        df.damage.patches.push_back({"BGND", c.offset, c.value});
        // Text left from the previous case would satisfy the search below, so the console starts
        // empty each time.
        console.text.clear();
        EXPECT_FALSE(Load(df));
        EXPECT_NE(console.text.find("BGND chunk is damaged"), std::string::npos) << console.text;
        // A refused chunk leaves no half-filled table behind.
        EXPECT_EQ(Background_Count(), 0);
        Code_FreeEntries();
    }
}

// ---- run-time backgrounds ----

TEST_F(Backgrounds, DuplicateReadsThePagePixelsBackWhileTheSourceKeepsItsPage)
{
    // These three take indices 0 to 2, so the first duplicate gets index 3.
    ASSERT_TRUE(Load(File({Entry("bgRed"), Entry("bgTrimmed", 1), Entry("bgWide", 2)})));
    Call("background_save", {Real(0), Str("page.png")});
    EXPECT_NE(console.text.find("background_save() failed - no bitmap data available\n"), std::string::npos);

    const double copy = CallReal("background_duplicate", {Real(0)});
    ASSERT_EQ(copy, 3);
    // Reading the pixels back for the copy doesn't give the source a bitmap or change its page
    // entry. The duplicate owns a new page entry, whereas the source goes on using the one from
    // the data file.
    EXPECT_EQ(Background_Get(0)->bitmap, nullptr);
    EXPECT_FALSE(Background_Get(0)->pageEntryOwned);
    EXPECT_TRUE(Background_Get(3)->pageEntryOwned);
    Call("background_save", {Real(copy), Str("copy.png")});
    int32_t w = 0, h = 0;
    EXPECT_EQ(SavedPng("copy.png", &w, &h), Flat(16, 16, 0xFF0000FF));
    EXPECT_EQ(w, 16);

    // A trimmed frame comes back at its full size, the crop at its offset.
    const double trimmed = CallReal("background_duplicate", {Real(1)});
    Call("background_save", {Real(trimmed), Str("trimmed.png")});
    const std::vector<uint8_t> pixels = SavedPng("trimmed.png", &w, &h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    // Gives the four RGBA bytes of one pixel in a 16-pixel-wide image; (4, 4) starts at byte (4 x
    // 16 + 4) x 4 = 272.
    auto at = [&](int32_t x, int32_t y) { return std::vector<uint8_t>(&pixels[size_t(y * 16 + x) * 4], &pixels[size_t(y * 16 + x) * 4] + 4); };
    // The 8 x 8 crop covers 4 to 11 in both directions, so (4, 4) and (11, 11) are its corners,
    // and (3, 4) just outside must be fully transparent.
    EXPECT_EQ(at(4, 4), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(at(11, 11), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(at(3, 4), (std::vector<uint8_t>{0, 0, 0, 0}));

    // Mended: a page wider than its crop counts as scale 1, not a division by 0.
    const double wide = CallReal("background_duplicate", {Real(2)});
    // The copy takes its size from the 8-pixel frame, not from the 16 pixels it covers on the
    // page.
    EXPECT_EQ(Background_Get(int32_t(wide))->pageEntry->frameWidth, 8);
    EXPECT_EQ(Background_Get(int32_t(wide))->bitmap->GetWidth(), 8);

    // The duplicate's alpha can come from another duplicate; the data-file one cannot.
    console.text.clear();
    Call("background_set_alpha_from_background", {Real(0), Real(copy)});
    EXPECT_NE(console.text.find("Both bitmaps need to be duplicated first\n"), std::string::npos);
}

TEST_F(Backgrounds, AnImageLargerThanTheDeviceIsClampedToOneFlatColour)
{
    Start();
    // The limit is set before the image is added, so that 9000 pixels are too wide while 100 rows
    // still fit.
    Recording().maxTextureSize = 8192;
    WriteProgramFile("wide.png", datafile::PngImage(9000, 100, Flat(9000, 100, 0xFF0000FF)));
    const double index = CallReal("background_add", {Str("wide.png"), Real(0), Real(0)});
    ASSERT_EQ(index, 0);
    EXPECT_NE(console.text.find("Error creating background: image width or height exceeds maximum texture size of "
                                "8192\n"),
              std::string::npos);
    // Only the side over the limit is cut, and the background is still created at index 0 in spite
    // of the error.
    EXPECT_EQ(CallReal("background_get_width", {Real(index)}), 8192);
    EXPECT_EQ(CallReal("background_get_height", {Real(index)}), 100);
    const CBitmap32* b = Background_Get(0)->bitmap;
    ASSERT_TRUE(b && b->IsValid());
    EXPECT_EQ(b->GetPixels()[0], 0xFF0000FFu);
    // The last pixel is at 8192 x 100 - 1, so this also shows that the bitmap is filled to the end
    // at its clamped size.
    EXPECT_EQ(b->GetPixels()[8192 * 100 - 1], 0xFF0000FFu);
}

TEST_F(Backgrounds, FilesThatAreMissingOrUndecodable)
{
    Start();
    // A file that can't be found takes no slot. One that is found but can't be decoded does: it
    // gets index 0 with width 0, and the replace calls below work on that slot.
    EXPECT_EQ(CallReal("background_add", {Str("missing.png"), Real(0), Real(0)}), -1);
    EXPECT_EQ(Background_Count(), 0);
    // The first four bytes are those of a PNG signature, but the data stops after six, so decoding
    // has to fail.
    WriteProgramFile("fake.png", {0x89, 'P', 'N', 'G', 0, 0});
    console.text.clear();
    EXPECT_EQ(CallReal("background_add", {Str("fake.png"), Real(0), Real(0)}), 0);
    EXPECT_NE(console.text.find("Failed to decode background data in "), std::string::npos) << console.text;
    EXPECT_EQ(CallReal("background_get_width", {Real(0)}), 0);
    // Replacing: a missing file leaves the slot as it was; a found one fills it.
    WriteProgramFile("two.png", datafile::PngImage(2, 3, Flat(2, 3, 0x0000FFFF)));
    EXPECT_EQ(CallReal("background_replace", {Real(0), Str("missing.png"), Real(0), Real(0)}), 0);
    EXPECT_EQ(CallReal("background_replace", {Real(0), Str("two.png"), Real(0), Real(0)}), 1);
    EXPECT_EQ(CallReal("background_get_height", {Real(0)}), 3);
    // Replacing needs an existing slot: index 7 is reported and not created.
    EXPECT_EQ(CallReal("background_replace", {Real(7), Str("two.png"), Real(0), Real(0)}), 0);
    EXPECT_TRUE(TakeReport("Trying to replace non-existing background."));
}

// Building the string from the whole range keeps the zero bytes that a PNG contains; a C string
// would end at the first one.
std::string Bytes(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST_F(Backgrounds, DownloadsFillTheSlotUnlessItWasDeleted)
{
    Start();
    HttpTestServer server;
    // The two images have different widths, 5 and 7, so the width alone shows which download
    // filled the slot.
    server.Route("/a.png", HttpTestServer::Answer(200, Bytes(datafile::PngImage(5, 4, Flat(5, 4, 0x00FF00FF)))));
    server.Route("/b.png", HttpTestServer::Answer(200, Bytes(datafile::PngImage(7, 2, Flat(7, 2, 0x0000FFFF)))));

    const double added = CallReal("background_add", {Str(server.Url("/a.png").c_str()), Real(0), Real(0)});
    ASSERT_EQ(added, 0);
    // The index is handed out at once, while the slot has width 0 until the download is pumped
    // through.
    EXPECT_EQ(CallReal("background_get_width", {Real(added)}), 0);
    ASSERT_TRUE(PumpUntilDelivered());
    EXPECT_EQ(CallReal("background_get_width", {Real(added)}), 5);

    // Replacing by URL answers 0 at once and fills the slot when the bytes arrive.
    EXPECT_EQ(CallReal("background_replace", {Real(added), Str(server.Url("/b.png").c_str()), Real(0), Real(0)}), 0);
    ASSERT_TRUE(PumpUntilDelivered());
    EXPECT_EQ(CallReal("background_get_width", {Real(added)}), 7);

    // Deleted in flight: the slot stays empty.
    CallReal("background_add", {Str(server.Url("/a.png").c_str()), Real(0), Real(0)});
    EXPECT_EQ(CallReal("background_delete", {Real(1)}), 1);
    // The download must be delivered after the delete; otherwise the test would pass without
    // trying the case where bytes arrive for a slot that is gone.
    ASSERT_TRUE(PumpUntilDelivered());
    EXPECT_FALSE(Background_Exists(1));
    // A deleted slot still counts, so the table keeps its length and other indices don't move.
    EXPECT_EQ(Background_Count(), 2);
}

// ---- builtins ----

TEST_F(Backgrounds, BuiltinDefaultsAndRefusals)
{
    Start();
    // Script colours have red in the low byte, so 0x0000FF is red and its opaque pixel reads
    // 0xFFFF0000. The fourth argument is left out here and preload comes out as 1; the next
    // creation passes 0 and gets 0.
    const double colour = CallReal("background_create_colour", {Real(4), Real(3), Real(0x0000FF)});
    EXPECT_EQ(CallReal("background_get_preload", {Real(colour)}), 1);
    EXPECT_EQ(Background_Get(int32_t(colour))->bitmap->GetPixels()[0], 0xFFFF0000u);
    EXPECT_EQ(CallText("background_get_name", {Real(colour)}), "__newbackground0");
    EXPECT_EQ(CallReal("background_create_color", {Real(4), Real(3), Real(0), Real(0)}), 1);
    EXPECT_EQ(CallReal("background_get_preload", {Real(1)}), 0);

    const int32_t before = Background_Count();
    const double gradient = CallReal("background_create_gradient", {Real(8), Real(2), Real(0), Real(0xFFFFFF), Real(0)});
    EXPECT_EQ(Background_Count(), before + 1);
    // A new background goes at the end of the table, so its index equals the count before the
    // call.
    EXPECT_EQ(gradient, before);
    EXPECT_EQ(CallReal("background_get_width", {Real(gradient)}), 8);

    EXPECT_EQ(CallReal("background_delete", {Real(gradient)}), 1);
    // From here on, gradient is the index of a deleted slot. Number queries on it answer -1, the
    // name is "<undefined>", and calls that need a background raise a report.
    EXPECT_EQ(CallReal("background_get_width", {Real(gradient)}), -1);
    EXPECT_EQ(CallReal("background_exists", {Real(gradient)}), 0);
    EXPECT_EQ(CallReal("background_get_transparent", {Real(gradient)}), -1);
    EXPECT_EQ(CallText("background_name", {Real(gradient)}), "<undefined>");
    EXPECT_EQ(CallReal("background_delete", {Real(gradient)}), 0);
    EXPECT_TRUE(TakeReport("Trying to delete non-existing background."));
    EXPECT_EQ(CallReal("background_duplicate", {Real(gradient)}), -1);
    EXPECT_TRUE(TakeReport("Trying to duplicate non-existing background."));
    Call("background_assign", {Real(0), Real(gradient)});
    EXPECT_TRUE(TakeReport("Error assigning a background."));
    Call("background_save", {Real(gradient), Str("x.png")});
    EXPECT_TRUE(TakeReport("Trying to save non-existing background bitmap."));

    // Assigning into the deleted slot makes a background there again.
    Call("background_assign", {Real(gradient), Real(colour)});
    // The destination comes first and the source second. The earlier call was reported because its
    // source was deleted; an empty destination is accepted and takes the 4-pixel width of the
    // source.
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(CallReal("background_get_width", {Real(gradient)}), 4);
    EXPECT_EQ(CallReal("background_add_background", {Str("a.bmp")}), -1);
    EXPECT_NE(console.text.find("unsupported function"), std::string::npos);
}

TEST_F(Backgrounds, FlushAndPrefetchWithTheirListForms)
{
    Start();
    const int32_t b = int32_t(CallReal("background_create_colour", {Real(2), Real(2), Real(0)}));
    CD3DTexture* texture = Texture_GetNative(Background_Get(b)->textureId);
    ASSERT_NE(texture, nullptr);
    // The flag is set by hand so that flush has something to clear, whatever state the creation
    // left the texture in.
    texture->flags |= TEXTURE_UNPACKED;
    EXPECT_EQ(CallReal("background_flush", {Real(b)}), 0);
    EXPECT_FALSE(texture->flags & TEXTURE_UNPACKED);
    EXPECT_EQ(CallReal("background_prefetch", {Real(b)}), 0);
    EXPECT_TRUE(texture->flags & TEXTURE_UNPACKED);
    CallReal("background_flush", {Real(9)});
    EXPECT_NE(console.text.find("background_flush: Background id 9 not found\n"), std::string::npos);

    struct Case {
        TestValue list;
        const char* message;
        // Tells whether the valid background b was still flushed in spite of the message. An
        // argument of the wrong shape is refused as a whole, but a bad entry is only skipped: with
        // "x", 9 and b in the list, both bad ones are passed over and b is flushed.
        bool flushed;
    } cases[] = {
        {Real(b), "background_flush_multi: parameter should be array of sprite indices\n", false},
        {ArrayAt({{0, Real(b)}, {32000, Real(b)}}), "background_flush_multi: array parameter invalid\n", false},
        {ArrayAt({{0, Str("x")}, {1, Real(9)}, {2, Real(b)}}), "background_flush_multi: array entry 0 has wrong type\n",
         true},
        {RowOf({9}), "background_flush_multi: Background id 9 not found\n", false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The flag is raised again for every case, since a case that flushes would leave it
        // cleared for the next.
        texture->flags |= TEXTURE_UNPACKED;
        console.text.clear();
        CallReal("background_flush_multi", {c.list});
        EXPECT_NE(console.text.find(c.message), std::string::npos) << console.text;
        EXPECT_EQ(!(texture->flags & TEXTURE_UNPACKED), c.flushed);
    }
    texture->flags &= ~TEXTURE_UNPACKED;
    console.text.clear();
    // The unknown id 9 is reported, but b before it is still prefetched.
    CallReal("background_prefetch_multi", {RowOf({double(b), 9})});
    EXPECT_TRUE(texture->flags & TEXTURE_UNPACKED);
    EXPECT_NE(console.text.find("background_prefetch_multi: Background id 9 not found\n"), std::string::npos);
}

TEST_F(Backgrounds, TextureAndUVQueries)
{
    ASSERT_TRUE(Load(File({Entry("bgRed"), Entry("bgTrimmed", 1)})));
    TestValue handle = Call("background_get_texture", {Real(1)});
    EXPECT_EQ(ScriptValue_Kind(&handle), VALUE_PTR);
    // The handle carries the address of the background's own page entry, not of a copy, so it is
    // only meaningful while that entry exists.
    EXPECT_EQ(handle.ptr, Background_Get(1)->pageEntry);
    TestValue uvs = Call("tileset_get_uvs", {Real(1)});
    ASSERT_EQ(ScriptValue_Kind(&uvs), VALUE_ARRAY);
    EXPECT_EQ(CallText("tileset_get_name", {Real(1)}), "bgTrimmed");
    // Index 5 is past the two loaded backgrounds, so the query has to end in a report.
    Call("background_get_uvs", {Real(5), Real(0)});
    EXPECT_TRUE(TakeReport("Trying to get texture from non-existing background."));
}

}  // namespace background_test
