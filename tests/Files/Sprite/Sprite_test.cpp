// Sprites on writer-made data files: SPRT in both forms, the table and its names, the
// checks of a damaged entry, masks and the precise tests, culling on recorded quads,
// sprites from image files and downloads, and the sprite builtins.
#include "Files/Code/Function.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Object/Object.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/LoadGame.h"
#include "Files/Sprite/Sprite.h"
#include "Files/Support/DataStructures.h"
#include "Host/Dialog/Dialog.h"
#include "support/HttpTestServer.h"
#include "support/ResourceRenderFixture.h"
#include "support/RecordedVertices.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace sprite_test {

using datafile::DataFile;
using SpriteEntry = datafile::Sprite;

// RGBA pixels of w x h, pixel i of colour colours[i % size].
std::vector<uint8_t> Pixels(int32_t w, int32_t h, std::vector<uint32_t> colours)
{
    // The pixel count comes from w and h, and the colour list is repeated to fill it, so the list
    // must not be empty: its size is the divisor below.
    std::vector<uint8_t> out;
    for (int32_t i = 0; i < w * h; i++) {
        const uint32_t c = colours[size_t(i) % colours.size()];
        // Colours are written 0xRRGGBBAA and leave high byte first: the shifts are 24, 16, 8, 0,
        // so 0x00FF00FF becomes the bytes 00 FF 00 FF, opaque green.
        for (int k = 0; k < 4; k++) out.push_back(uint8_t(c >> (24 - 8 * k)));
    }
    return out;
}

// The numbers in the frames list are indexes into the file's page entries, and -1 stands for a
// frame without one. By default there is one frame showing entry 0.
SpriteEntry Entry(const char* name, int32_t w, int32_t h, std::vector<int32_t> frames = {0})
{
    SpriteEntry s;
    s.name = name;
    s.width = w;
    s.height = h;
    // The box edges are inclusive, so a 16 x 16 sprite gets right = bottom = 15, and a sprite of
    // width 0 gets right = -1.
    s.right = w - 1;
    s.bottom = h - 1;
    s.frames = std::move(frames);
    return s;
}

// Masks are handed to the writer unpacked, one byte a pixel in row order, with 1 for solid.
std::vector<uint8_t> Full(int32_t w, int32_t h) { return std::vector<uint8_t>(size_t(w) * size_t(h), 1); }

// A test describes its sprites with Entry, wraps them in a data file with File and reads that back
// through the game's own loader with Load. Run-time sprites skip the file and come from FromPixels
// or from an image put in the program folder. Draw tests then read what reached the recording
// device through Drawn.
class Sprites : public ResourceRenderFixture {
protected:
    // A 64 x 64 page of four 16 x 16 blocks (red, green, blue, white) and one page entry
    // per block, then the sprites.
    static DataFile File(std::vector<std::optional<SpriteEntry>> sprites, uint32_t major = 2)
    {
        DataFile df = DataFile::Minimal();
        df.header.majorVersion = major;
        datafile::TexturePage page;
        page.width = page.height = 64;
        page.pixels.resize(64 * 64 * 4);
        const uint32_t colours[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
        // The colour depends on x alone, so every row is alike: columns 0-15 are red, 16-31 green,
        // 32-47 blue and 48-63 white.
        for (int32_t y = 0; y < 64; y++)
            for (int32_t x = 0; x < 64; x++)
                for (int k = 0; k < 4; k++)
                    page.pixels[size_t(y * 64 + x) * 4 + size_t(k)] = uint8_t(colours[(x / 16) % 4] >> (24 - 8 * k));
        df.texturePages = {page};
        // Entry i starts at x = 16 * i, which lets a test tell which entry a frame uses from its x
        // or from the u it is drawn with: entry 3 starts at 48, u = 48 / 64.
        for (int16_t i = 0; i < 4; i++) df.texturePageEntries.push_back({int16_t(16 * i), 0, 16, 16, 0, 0, 16, 16, 16, 16, 0});
        // An empty optional takes up a place in the sprite table without a sprite, so the ones
        // after it keep their positions as indexes.
        df.sprites = std::move(sprites);
        df.AddTextureChunks();
        // The insertion point counts from the front, so the order must already hold at least two
        // chunks.
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
        return df;
    }
    bool Load(const DataFile& df)
    {
        data = df.WriteToBytes();
        // The minimal game's one builtin call.
        Function_Add("show_debug_message", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, 1);
        // Both passes run over the same bytes, and the chunks are not processed once the first
        // pass has refused the file. A false result may come from either.
        const bool loaded = GameFile_PreScan(data.data(), uint32_t(data.size())) &&
                            GameFile_ProcessChunks(data.data(), uint32_t(data.size()));
        return loaded;
    }
    std::vector<DrawnVertex> Drawn()
    {
        // Quads may still wait in the batch. Without the flush they would be missing from the
        // recorded draws and a drawn sprite could look culled.
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& draw : Recording().draws) {
            std::vector<DrawnVertex> v = VerticesOf(draw);
            all.insert(all.end(), v.begin(), v.end());
        }
        // Clearing here makes each call report just what was drawn since the one before, so tests
        // can check draw after draw.
        Recording_Clear();
        return all;
    }
    // A run-time sprite from RGBA pixels.
    static int32_t FromPixels(int32_t w, int32_t h, const std::vector<uint8_t>& rgba, int32_t frames = 1)
    {
        // w is the width of the whole strip, not of one frame: 96 x 8 pixels with 3 frames make
        // frames 32 wide.
        const int32_t index = Sprite_AddEmpty();
        Sprite_Get(index)->LoadFromPixels(rgba.data(), w, h, frames, true, true, false, 0, 0, true);
        return index;
    }
    void WriteProgramFile(const char* name, const std::vector<uint8_t>& bytes)
    {
        // Files go to the folder where Sprite_AddFromFile and the builtins look up a bare name
        // such as "strip.png".
        WriteFile(root / "prog" / name, std::string(bytes.begin(), bytes.end()));
    }

    // The file's bytes, which both loading passes are given by pointer. They stay here after Load
    // returns, until the next Load in the same test replaces them.
    std::vector<uint8_t> data;
};

TEST_F(Sprites, WriterRoundTripsBothFormsWithAndWithoutTheVersion2Flag)
{
    for (bool extended : {false, true})
        for (uint32_t major : {1u, 2u}) {
            SCOPED_TRACE(testing::Message() << "extended " << extended << " major " << major);
            // Three frames with a hole in the middle: entry 2 at x = 32, no entry, and entry 1 at
            // x = 16.
            SpriteEntry s = Entry("sprHero", 12, 10, {2, -1, 1});
            // The box is smaller than the 12 x 10 frame on all sides, so a reader that worked it
            // out from the size instead of reading it would be noticed.
            s.left = 1, s.top = 2, s.right = 9, s.bottom = 8;
            s.collisionKind = 1;
            s.xOrigin = 6, s.yOrigin = 5;
            s.extended = extended;
            s.playbackSpeed = 12.5f;
            s.playbackSpeedType = 1;
            std::vector<uint8_t> mask(12 * 10, 0);
            mask[3 * 12 + 9] = 1; // past the first byte of a row
            s.masks = {mask};
            // The empty place in front puts the sprite at index 1, which checks that the name and
            // m_index follow the table position and not the number of sprites read.
            ASSERT_TRUE(Load(File({std::nullopt, s}, major)));
            ASSERT_EQ(Sprite_Count(), 2);
            EXPECT_FALSE(Sprite_Exists(0));
            EXPECT_EQ(Sprite_Find("sprHero"), 1);
            CSprite* hero = Sprite_Get(1);
            EXPECT_STREQ(hero->m_name, "sprHero");
            EXPECT_EQ(hero->m_index, 1);
            EXPECT_EQ((std::vector<int32_t>{hero->m_left, hero->m_top, hero->m_right, hero->m_bottom}),
                      (std::vector<int32_t>{1, 2, 9, 8}));
            EXPECT_TRUE(hero->m_precise);
            // The speed is stored only in the extended form and read only when the major version
            // is at least 2. Otherwise the sprite keeps 30 and type 0, whatever the entry was
            // given.
            const bool speedRead = extended && major >= 2;
            EXPECT_EQ(hero->m_playbackSpeed, speedRead ? 12.5f : 30.0f);
            EXPECT_EQ(hero->m_playbackSpeedType, speedRead ? 1 : 0);
            // An extended entry without the flag has no count word: no frames.
            const bool framesListed = !extended || major >= 2;
            ASSERT_EQ(hero->m_frameCount, framesListed ? 3 : 0);
            if (framesListed) {
                EXPECT_EQ(hero->GetEntry(0)->x, 32);
                EXPECT_EQ(hero->GetEntry(1), nullptr);
                EXPECT_EQ(hero->GetEntry(-1)->x, 16); // frame -1 wraps to frame 2
            }
            // MaskOf is asked after EnsureMasks, so the mask is in place by the time its bytes are
            // looked at.
            hero->EnsureMasks();
            ASSERT_NE(hero->MaskOf(0), nullptr);
            EXPECT_EQ(hero->MaskOf(0)[3 * 12 + 9], 1);
            // The neighbour in column 8 must stay empty: a mask unpacked one bit off, or in the
            // wrong bit order, would fail one of these two checks.
            EXPECT_EQ(hero->MaskOf(0)[3 * 12 + 8], 0);
            // The next round loads another file into the same tables, so this one's code entries
            // are released first.
            Code_FreeEntries();
        }
}

TEST_F(Sprites, BoundingRadiusAndNamesAfterADelete)
{
    SpriteEntry dot = Entry("sprDot", 1, 1);
    SpriteEntry big = Entry("sprBig", 32, 32);
    big.xOrigin = big.yOrigin = 16;
    ASSERT_TRUE(Load(File({dot, big, Entry("sprDot", 4, 4)})));
    // From the origin (0, 0) the far corner of a 1 x 1 frame is sqrt(2) = 1.41 away, and the
    // radius is rounded up to 2.
    EXPECT_EQ(Sprite_Get(0)->m_radius, 2);
    // With the origin in the middle each corner is 16 * sqrt(2) = 22.63 away, rounded up to 23.
    EXPECT_EQ(Sprite_Get(1)->m_radius, 23);
    EXPECT_TRUE(Sprite_Delete(0));
    // Deleting an index that holds no sprite any more answers false.
    EXPECT_FALSE(Sprite_Delete(0));
    EXPECT_STREQ(Sprite_GetName(0), "<undefined>");
    // The other sprite of the same name is still found, and the neighbour keeps its entry.
    EXPECT_EQ(Sprite_Find("sprDot"), 2);
    EXPECT_EQ(Sprite_Find("sprBig"), 1);
    // A new sprite goes to the end of the table, not into the hole left at 0, so an old index does
    // not quietly come to mean another sprite.
    const int32_t added = Sprite_AddEmpty();
    EXPECT_EQ(added, 3);
    EXPECT_EQ(Sprite_Find("__newsprite3"), 3);
    // The table has four places and one of them was emptied by the delete. This count is of the
    // sprites, not of the places.
    EXPECT_EQ(Sprite_CountLoaded(), 3);
}

TEST_F(Sprites, ADamagedEntryFailsTheLoad)
{
    // Body: count, one offset, the entry at 8: width at 12, frame count at 64, the one
    // frame offset at 68, the mask count at 72.
    struct Case {
        const char* what;
        // The offset counts from the start of the chunk's body and the value replaces the 32-bit
        // word there, so 0xFFFFFFFF reads as a width of -1.
        uint32_t offset, value;
    } cases[] = {
        {"negative width", 12, 0xFFFFFFFF}, {"frame count past the file", 64, 0x10000000},
        {"page entry outside the file", 68, 0xFFFFFF00}, {"masks past the file", 72, 1000},
        {"negative mask count", 72, 0x80000000}, {"entry outside the file", 4, 0xFFFFFFF0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same sound entry and changes one word, so a refusal can be
        // put down to that word.
        DataFile df = File({Entry("spr", 16, 16)});
        df.damage.patches.push_back({"SPRT", c.offset, c.value});
        EXPECT_FALSE(Load(df));
        // A refused entry leaves no half-read sprite in the table.
        EXPECT_EQ(Sprite_Count(), 0);
        Code_FreeEntries();
    }
}

// ---- masks ----

TEST_F(Sprites, MaskEdgeCases)
{
    SpriteEntry one = Entry("sprOne", 8, 8, {0, 0, 0, 0});
    std::vector<uint8_t> left(64, 0), right(64, 0);
    // The two masks have one solid column each, at opposite sides: column 0 in left and column 7
    // in right.
    for (int y = 0; y < 8; y++) left[size_t(y * 8)] = 1, right[size_t(y * 8 + 7)] = 1;
    one.masks = {left};
    SpriteEntry four = one;
    four.name = "sprFour";
    four.masks = {left, left, left, right};
    SpriteEntry block = Entry("sprBlock", 16, 16);
    block.masks = {Full(16, 16)};
    SpriteEntry dot = Entry("sprDot", 1, 1);
    dot.masks = {Full(1, 1)};
    SpriteEntry bar = Entry("sprBar", 24, 2);
    bar.masks = {Full(24, 2)};
    SpriteEntry speck = Entry("sprSpeck", 24, 2);
    speck.masks = {std::vector<uint8_t>(48, 0)};
    speck.masks[0][24 + 19] = 1; // (19, 1)
    // The order here sets the indexes. The speck checks below use 4 for the bar and 5 for the
    // speck as plain numbers, so a sprite added in front would shift them.
    ASSERT_TRUE(Load(File({one, four, block, dot, bar, speck})));
    CSprite* sOne = Sprite_Get(0);
    CSprite* sFour = Sprite_Get(1);
    CSprite* sBlock = Sprite_Get(2);
    CSprite* sDot = Sprite_Get(3);

    // One stored mask serves frame 3; four give frame 3 its own.
    EXPECT_TRUE(sOne->CollisionMaskPoint(3, 0, 0, 1, 1, 0, 0, 4));
    // The last mask of the four is the right column: the point (0, 4) misses it and (7, 4) hits
    // it.
    EXPECT_FALSE(sFour->CollisionMaskPoint(3, 0, 0, 1, 1, 0, 0, 4));
    EXPECT_TRUE(sFour->CollisionMaskPoint(3, 0, 0, 1, 1, 0, 7, 4));

    // Mirrored by x scale -1 at x = 100: columns 84..99.
    const int32_t mirrored[4] = {84, 0, 99, 15};
    // The 1 x 1 solid sprite serves as a probe. Its box is the single pixel (x, 5), so the answer
    // tells whether the mirrored block covers that one column.
    auto dotAt = [&](int32_t x) {
        const int32_t box[4] = {x, 5, x, 5};
        return sBlock->CollisionMaskSprite(0, mirrored, 100, 0, -1, 1, 0, sDot, 0, box, x, 5, 1, 1, 0);
    };
    EXPECT_TRUE(dotAt(84));
    EXPECT_TRUE(dotAt(99));
    // Column 100 is where the block is placed, but a mirrored frame starts one pixel to the left
    // of its position, at 99.
    EXPECT_FALSE(dotAt(100));

    // Unscaled, both with masks: the left column meets the right one only when moved onto it.
    auto columnsMeet = [&](int32_t fourX) {
        // Frame 3 of the second sprite is solid in its column 7, which lands on room column fourX
        // + 7. The first sprite is solid in column 0, so they meet at fourX = -7, while at -6 the
        // column lies on 1 and misses.
        const int32_t boxOne[4] = {0, 0, 7, 7}, boxFour[4] = {fourX, 0, fourX + 7, 7};
        return sOne->CollisionMaskSprite(0, boxOne, 0, 0, 1, 1, 0, sFour, 3, boxFour, fourX, 0, 1, 1, 0);
    };
    EXPECT_FALSE(columnsMeet(0));
    EXPECT_FALSE(columnsMeet(-6));
    EXPECT_TRUE(columnsMeet(-7));
    // Wide overlaps: the one solid pixel met in a whole group of columns and in the few left over.
    auto speckMeets = [&](int32_t otherX, int32_t other) {
        // Both boxes are 24 columns wide and inclusive, so moving the other one sets the width of
        // the overlap: at -3 it covers columns 0 to 20, which is two groups of eight and five
        // more.
        const int32_t boxSpeck[4] = {0, 0, 23, 1}, boxOther[4] = {otherX, 0, otherX + 23, 1};
        return Sprite_Get(5)->CollisionMaskSprite(0, boxSpeck, 0, 0, 1, 1, 0, Sprite_Get(other), 0, boxOther, otherX, 0,
                                                  1, 1, 0);
    };
    EXPECT_TRUE(speckMeets(0, 4));   // columns 0-23: the speck in the third group of eight
    EXPECT_TRUE(speckMeets(-3, 4));  // columns 0-20: in the five left over
    EXPECT_FALSE(speckMeets(-20, 4)); // columns 0-3
    // Moved by 1, the other speck sits at column 20 while this one is at 19. Their rows agree, so
    // one column decides.
    EXPECT_FALSE(speckMeets(1, 5));  // two specks a column apart
    EXPECT_TRUE(speckMeets(0, 5));

    // At scale 1 the column left of the frame and the row above it count (-0.5 truncates).
    const int32_t box[4] = {0, 0, 40, 40};
    // The block stands at (10, 10) and covers 10 to 25 both ways, while the box passed along
    // reaches 40. The misses past 25 are therefore the mask's answer and not the box's.
    auto rect = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        const int32_t area[4] = {l, t, r, b};
        return sBlock->CollisionMaskRectangle(0, box, 10, 10, 1, 1, 0, area);
    };
    EXPECT_TRUE(rect(9, 12, 9, 12));
    EXPECT_TRUE(rect(12, 9, 12, 9));
    // Column 8 gives 8.5 - 10 = -1.5, which truncates to -1 and is outside. At the other side
    // column 25 gives 15.5, the last column, and 26 gives 16.5, one too many.
    EXPECT_FALSE(rect(8, 12, 8, 12));
    EXPECT_TRUE(rect(25, 12, 25, 12));
    EXPECT_FALSE(rect(26, 12, 26, 12));
    // A horizontal line is the rectangle it covers.
    EXPECT_TRUE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, 50, 10, 10, 10));
    EXPECT_FALSE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, 50, 30, 30, 30));
    // Lines from the far ends of the coordinates, flat and steep, through the block and past it.
    EXPECT_TRUE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, INT32_MIN, 12, 20, 13));
    // From INT32_MIN to 20 the ends are 2147483668 apart, more than a 32-bit integer holds, so the
    // slope has to be worked out in a wider type.
    EXPECT_FALSE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, INT32_MIN, 30, 20, 31));
    EXPECT_TRUE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, 12, INT32_MAX, 13, 0));
    // This one spans the whole coordinate range from top to bottom at x = 30 to 31, just right of
    // the block's last column.
    EXPECT_FALSE(sBlock->CollisionMaskLine(0, box, 10, 10, 1, 1, 0, 30, INT32_MIN, 31, INT32_MAX));

    // Mended: a zero scale answers false; a zero ellipse radius is its centre line.
    EXPECT_FALSE(sBlock->CollisionMaskPoint(0, 10, 10, 0, 1, 0, 12, 12));
    // The plain rectangle at (12, 12) hits, so what is expected here rests on the second call,
    // with a y scale of 0 and a turn of 45 degrees.
    EXPECT_FALSE(rect(12, 12, 12, 12) && sBlock->CollisionMaskRectangle(0, box, 10, 10, 1, 0, 45, box));
    // The first ellipse has both side edges at 20, so its half width is 0. The second runs from 24
    // to 25 and has its centre at 24.5, between two columns.
    const int32_t column[4] = {20, 0, 20, 40}, pair[4] = {24, 0, 25, 40};
    EXPECT_TRUE(sBlock->CollisionMaskEllipse(0, box, 10, 10, 1, 1, 0, column));
    // With this box column 25 is the single one shared with the ellipse's area, so a hit in column
    // 24 cannot hide the answer for 25.
    const int32_t blockRight[4] = {25, 10, 25, 25};
    EXPECT_FALSE(sBlock->CollisionMaskEllipse(0, blockRight, 10, 10, 1, 1, 0, pair)); // column 25 is off-centre
}

// Unscaled overlaps of every width from 1 to 72 columns, starting at three columns: one
// solid pixel in the second row is met exactly when it lies inside the overlap, whichever
// part of a row (a whole step, the last step, the few left over) it falls in.
TEST_F(Sprites, MaskOverlapMeetsItsOnePixelAtEveryColumn)
{
    // Wide enough for several whole steps of a row-wise comparison with any remainder after them.
    constexpr int32_t kWidth = 72;
    SpriteEntry bar = Entry("sprBar", kWidth, 2);
    bar.masks = {Full(kWidth, 2)};
    // Twice as wide, solid only at (kWidth - 1, 1): placed at s - (kWidth - 1), the pixel is at column s.
    SpriteEntry speck = Entry("sprSpeck", 2 * kWidth, 2);
    speck.masks = {std::vector<uint8_t>(size_t(4 * kWidth), 0)};
    // Index 2 * 72 + 71 = 215 is row 1, column 71 of the 144-wide mask.
    speck.masks[0][size_t(2 * kWidth + kWidth - 1)] = 1;
    ASSERT_TRUE(Load(File({bar, speck})));
    CSprite* sBar = Sprite_Get(0);
    CSprite* sSpeck = Sprite_Get(1);
    // The starts 1 and 5 put the first compared column off a multiple of eight, in case the loop
    // relies on where it begins.
    for (const int32_t start : {0, 1, 5})
        for (int32_t width = 1; start + width <= kWidth; width++)
            for (int32_t s = 0; s < kWidth; s++) {
                // The bar is solid everywhere, so its box is used to cut the overlap down to the
                // columns from start to start + width - 1.
                const int32_t barBox[4] = {start, 0, start + width - 1, 1};
                // x runs from -71 to 0 and the speck sprite is 144 wide, so its box covers all 72
                // columns for every s and does not narrow the overlap any further.
                const int32_t x = s - (kWidth - 1), speckBox[4] = {x, 0, x + 2 * kWidth - 1, 1};
                const bool met = sBar->CollisionMaskSprite(0, barBox, 0, 0, 1, 1, 0, sSpeck, 0, speckBox, x, 0, 1, 1, 0);
                // For start 5 and width 8 the overlap is columns 5 to 12: s = 12 must hit and s =
                // 13 must miss.
                ASSERT_EQ(met, s >= start && s < start + width) << "start " << start << " width " << width << " at " << s;
            }
}

// Sprite against sprite off the plain path as its definition reads: every room pixel of
// the boxes' overlap, columns outer, each sprite's frame position from its own scale and
// angle in single precision.
bool PixelByPixel(CSprite* a, const int32_t boxA[4], int32_t xa, int32_t ya, float sxa, float sya, float angleA,
                  CSprite* b, const int32_t boxB[4], int32_t xb, int32_t yb, float sxb, float syb, float angleB)
{
    // The choice is made for the pair: if either sprite is turned, both are measured by the
    // stricter rule for turned frames.
    const bool unrotated = angleA == 0 && angleB == 0;
    // One sprite's placement, ready for going back from room pixels to frame pixels: x and y are
    // the room position of the origin, rx and ry the reciprocals of the scales, c and s the cosine
    // and sine of the angle, ox and oy the origin inside the frame.
    struct Frame {
        const uint8_t* mask;
        int32_t w, h;
        float x, y, rx, ry, c, s, ox, oy;
        bool Counts(int64_t px, int64_t py, bool unrotated) const
        {
            const float X = float(px) - x, Y = float(py) - y;
            float u, v;
            if (unrotated) {
                u = X * rx + ox, v = Y * ry + oy;
                // Positions between -1 and 0 pass because the conversion to an integer below
                // truncates towards zero: -0.5 becomes column 0. At exactly -1 the index would
                // fall outside the mask.
                if (!(u > -1 && u < float(w) && v > -1 && v < float(h))) return false;
            } else {
                // The turn is undone before the scale, and the origin is added last. At 90 degrees
                // c is 0 and s is 1, so a pixel above the origin (Y = -1) gives u = rx + ox: the
                // frame's x axis points up the screen.
                u = (X * c - Y * s) * rx + ox, v = (X * s + Y * c) * ry + oy;
                // A turned frame has no such margin: -0.5 is outside here, where the plain case
                // would count it.
                if (!(u >= 0 && u < float(w) && v >= 0 && v < float(h))) return false;
            }
            // A sprite without a mask is solid over its whole frame.
            return !mask || mask[size_t(int32_t(v)) * size_t(w) + size_t(int32_t(u))];
        }
    };
    const auto frame = [](CSprite* sprite, int32_t x, int32_t y, float sx, float sy, float angle) {
        const float t = angle * 3.14159265358979f / 180.0f;
        // A negative scale moves the origin back by one pixel. Placed at 100 with scale -1 it
        // counts from 99: pixel 99 gives u = 0, pixel 84 gives 15, and 100 gives -1, which is
        // outside. The scales must not be 0, since their reciprocals are taken.
        return Frame{sprite->MaskOf(0), sprite->m_width, sprite->m_height, float(x) - (sx < 0 ? 1 : 0),
                     float(y) - (sy < 0 ? 1 : 0), 1.0f / sx, 1.0f / sy, std::cos(t), std::sin(t),
                     float(sprite->m_xOrigin), float(sprite->m_yOrigin)};
    };
    const Frame fa = frame(a, xa, ya, sxa, sya, angleA), fb = frame(b, xb, yb, sxb, syb, angleB);
    // The overlap goes from the larger left edge to the smaller right edge, both included.
    // Counting in 64 bits lets the loop end even when an edge is the largest 32-bit value.
    for (int64_t px = std::max(boxA[0], boxB[0]); px <= std::min(boxA[2], boxB[2]); px++)
        for (int64_t py = std::max(boxA[1], boxB[1]); py <= std::min(boxA[3], boxB[3]); py++)
            if (fa.Counts(px, py, unrotated) && fb.Counts(px, py, unrotated)) return true;
    return false;
}

// A box around a frame placed at (x, y) however it is scaled and turned.
std::array<int32_t, 4> BoxAround(const CSprite* s, int32_t x, int32_t y, float scale)
{
    // With the origin inside the frame no pixel is farther from it than width plus height, and
    // turning does not change that distance. The 2 extra pixels cover the shift of a mirrored
    // frame and rounding. The 13 x 7 ring at scale 3.25 gets 65 + 2 = 67.
    const int32_t reach = int32_t(std::ceil(std::fabs(scale) * float(s->m_width + s->m_height))) + 2;
    return {x - reach, y - reach, x + reach, y + reach};
}

// Scaled and turned sprites, placed all about each other: the answers are the definition's
// pixel by pixel, overlaps far larger than a few cells included.
TEST_F(Sprites, ScaledAndTurnedMasksMeetWhereThePixelsSay)
{
    // A 13 x 7 ring and a 9 x 9 diagonal, their origins inside them.
    SpriteEntry ring = Entry("sprRing", 13, 7);
    ring.masks = {std::vector<uint8_t>(13 * 7, 0)};
    // The inside of the ring stays empty, so the other sprite can lie wholly within its outline
    // and still miss.
    for (int32_t y = 0; y < 7; y++)
        for (int32_t x = 0; x < 13; x++) ring.masks[0][size_t(y * 13 + x)] = x == 0 || x == 12 || y == 0 || y == 6;
    ring.xOrigin = 6, ring.yOrigin = 3;
    SpriteEntry diagonal = Entry("sprDiagonal", 9, 9);
    diagonal.masks = {std::vector<uint8_t>(81, 0)};
    // A thin diagonal has few solid pixels, so a position wrong by one row or column soon changes
    // an answer.
    for (int32_t i = 0; i < 9; i++) diagonal.masks[0][size_t(i * 9 + i)] = 1;
    diagonal.xOrigin = 2, diagonal.yOrigin = 7;
    ASSERT_TRUE(Load(File({ring, diagonal})));
    CSprite* sRing = Sprite_Get(0);
    CSprite* sDiagonal = Sprite_Get(1);
    int met = 0, missed = 0;
    for (float scaleA : {1.0f, 0.5f, -2.0f, 3.25f})
        for (float angleA : {0.0f, 30.0f, 90.0f, 200.0f})
            for (float scaleB : {1.0f, 2.5f, -1.5f})
                for (float angleB : {0.0f, 45.0f})
                    for (int32_t dx = -30; dx <= 30; dx += 10)
                        for (int32_t dy = -21; dy <= 21; dy += 7) {
                            // With both sprites unscaled and unturned the plain path answers,
                            // which PixelByPixel does not describe. That leaves 4655 placements to
                            // compare.
                            if (scaleA == 1 && scaleB == 1 && angleA == 0 && angleB == 0) continue;
                            // The boxes are wider than the sprites need, so the masks decide and a
                            // tight box cannot cover up a wrong pixel.
                            const auto boxA = BoxAround(sRing, 0, 0, scaleA);
                            const auto boxB = BoxAround(sDiagonal, dx, dy, scaleB);
                            // The ring's y scale is the magnitude of its x scale, so -2 mirrors it
                            // in x alone, while the diagonal at -1.5 is mirrored both ways.
                            const bool expected = PixelByPixel(sRing, boxA.data(), 0, 0, scaleA, std::fabs(scaleA),
                                                               angleA, sDiagonal, boxB.data(), dx, dy, scaleB, scaleB,
                                                               angleB);
                            ASSERT_EQ(sRing->CollisionMaskSprite(0, boxA.data(), 0, 0, scaleA, std::fabs(scaleA),
                                                                 angleA, sDiagonal, 0, boxB.data(), dx, dy, scaleB,
                                                                 scaleB, angleB),
                                      expected)
                                << "scales " << scaleA << ", " << scaleB << " angles " << angleA << ", " << angleB
                                << " at " << dx << ", " << dy;
                            (expected ? met : missed)++;
                        }
    // Without these two counts the comparison could pass on placements that nearly all miss, or
    // nearly all hit, and so show little.
    EXPECT_GT(met, 300);
    EXPECT_GT(missed, 300);
}

// Two 11 x 3 masks scaled 30000 times cover 330000 x 90000 pixels: the answer comes from
// their cells, whatever the angle.
TEST_F(Sprites, HugelyScaledMasksAnswerFromTheirCells)
{
    SpriteEntry top = Entry("sprTop", 11, 3), bottom = Entry("sprBottom", 11, 3);
    top.masks = {std::vector<uint8_t>(33, 0)};
    bottom.masks = {std::vector<uint8_t>(33, 0)};
    // The first mask is solid in row 0 and the second in row 2, whose first index is 2 * 11 = 22.
    for (int32_t x = 0; x < 11; x++) top.masks[0][size_t(x)] = 1, bottom.masks[0][size_t(22 + x)] = 1;
    ASSERT_TRUE(Load(File({top, bottom})));
    CSprite* sTop = Sprite_Get(0);
    CSprite* sBottom = Sprite_Get(1);
    constexpr float kScale = 30000;
    for (float angle : {0.0f, 90.0f, 45.0f}) {
        SCOPED_TRACE(angle);
        // The reach is 30000 * 14 + 2 = 420002 pixels each way, so a walk over the room pixels of
        // this box would visit about 7 * 10^11 of them.
        const auto box = BoxAround(sTop, 0, 0, kScale);
        // Placed alike, the top row never meets the bottom one.
        EXPECT_FALSE(sTop->CollisionMaskSprite(0, box.data(), 0, 0, kScale, kScale, angle, sBottom, 0, box.data(), 0,
                                               0, kScale, kScale, angle));
        // Moved two rows up its own frame, the bottom row lies on the top one.
        const float t = angle * 3.14159265358979f / 180.0f;
        // Going two frame rows up means (0, -60000) before the turn. At 0 degrees that stays as it
        // is, at 90 it becomes (-60000, 0), and at 45 both parts are -42426 after rounding.
        const int32_t x = int32_t(std::lround(-2 * kScale * std::sin(t))), y = int32_t(std::lround(-2 * kScale * std::cos(t)));
        const auto moved = BoxAround(sBottom, x, y, kScale);
        EXPECT_TRUE(sTop->CollisionMaskSprite(0, box.data(), 0, 0, kScale, kScale, angle, sBottom, 0, moved.data(), x,
                                              y, kScale, kScale, angle));
    }
}

TEST_F(Sprites, APreciseSpriteOfNoWidthOrHeightHitsNothing)
{
    // Masks of no pixels: the stored count says one, and they take no bytes.
    SpriteEntry thin = Entry("sprThin", 0, 8);
    // Collision kind 1 makes the sprite precise, so its masks are consulted and the box alone does
    // not answer.
    thin.collisionKind = 1;
    thin.masks = {{}};
    SpriteEntry flat = Entry("sprFlat", 8, 0);
    flat.collisionKind = 1;
    flat.masks = {{}, {}};
    ASSERT_TRUE(Load(File({thin, flat})));
    // The box has a real area around the origin, so a false answer cannot come from an empty box.
    const int32_t box[4] = {-4, -4, 12, 12};
    for (int32_t index : {0, 1}) {
        CSprite* sprite = Sprite_Get(index);
        SCOPED_TRACE(sprite->m_name);
        // Scale 1 takes the plain path and scale 2 the scaled one. Both must cope with a frame
        // that has no pixel to look up.
        for (float scale : {1.0f, 2.0f}) {
            EXPECT_FALSE(sprite->CollisionMaskRectangle(0, box, 0, 0, scale, scale, 0, box));
            EXPECT_FALSE(sprite->CollisionMaskLine(0, box, 0, 0, scale, scale, 0, -4, 0, 12, 0));
            EXPECT_FALSE(sprite->CollisionMaskLine(0, box, 0, 0, scale, scale, 0, 0, -4, 0, 12));
            // A slanted line as well as a level and an upright one, since the line that is just a
            // rectangle is not the general case.
            EXPECT_FALSE(sprite->CollisionMaskLine(0, box, 0, 0, scale, scale, 0, -4, -3, 12, 9));
            EXPECT_FALSE(sprite->CollisionMaskEllipse(0, box, 0, 0, scale, scale, 0, box));
            EXPECT_FALSE(sprite->CollisionMaskPoint(0, 0, 0, scale, scale, 0, 0, 0));
            EXPECT_FALSE(sprite->CollisionMaskSprite(0, box, 0, 0, scale, scale, 0, sprite, 0, box, 0, 0, 1, 1, 0));
        }
    }
}

TEST_F(Sprites, CollisionMaskBuildsClampsAndUnitesWithFrameZero)
{
    // Three 32 x 8 frames in a strip: frame i opaque in columns 8i..8i+3 only.
    std::vector<uint8_t> rgba(96 * 8 * 4, 0);
    // Only the alpha byte is set, because opacity is what makes the mask. In the strip frame f
    // starts at column 32 * f, so frame 2 is opaque in its own columns 16 to 19.
    for (int32_t f = 0; f < 3; f++)
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 8 * f; x < 8 * f + 4; x++) rgba[size_t(y * 96 + 32 * f + x) * 4 + 3] = 255;
    CSprite* s = Sprite_Get(FromPixels(96, 8, rgba, 3));
    ASSERT_EQ(s->m_frameCount, 3);
    // The edges beyond the 32 x 8 frame are pulled in to 0, 0 and 31, while the bottom of 3 lies
    // inside and is kept. The first argument asks for a mask of its own for each frame.
    s->SetCollisionMask(true, SPRITE_BBOX_MANUAL, {-5, -1, 1000, 3}, SPRITE_MASK_PRECISE, 0);
    EXPECT_EQ((std::vector<int32_t>{s->m_left, s->m_top, s->m_right, s->m_bottom}),
              (std::vector<int32_t>{0, 0, 31, 3}));
    EXPECT_EQ(s->MaskOf(2)[16], 1);
    EXPECT_EQ(s->MaskOf(2)[0], 0);
    // Without separate masks a later frame's mask is joined with frame 0's and with no other, as
    // the three checks on frame 2 show.
    s->SetCollisionMask(false, SPRITE_BBOX_AUTOMATIC, {}, SPRITE_MASK_PRECISE, 0);
    EXPECT_EQ(s->MaskOf(2)[16], 1); // its own shape
    EXPECT_EQ(s->MaskOf(2)[0], 1);  // frame 0's
    EXPECT_EQ(s->MaskOf(2)[8], 0);  // not frame 1's
    // The automatic box spans the opaque pixels of all frames: frame 2 reaches farthest, to column
    // 19.
    EXPECT_EQ(s->m_right, 19);
}

// ---- drawing ----

TEST_F(Sprites, CullingOnRecordedQuads)
{
    // Radius 20: a 16 x 12 frame with its origin in a corner.
    ASSERT_TRUE(Load(File({Entry("sprCull", 16, 12, {0, 1, 2, 3})})));
    CSprite* s = Sprite_Get(0);
    ASSERT_EQ(s->m_radius, 20);
    GraphicsState& g = g_GraphicsState;
    g.cullDirty = false;
    // The view is 0 to 200 both ways, and a sprite is skipped when its circle lies wholly outside.
    // At x = -25 the radius of 20 reaches -5 and is culled, at -20 it touches 0 and is drawn. At
    // scale 2 the radius is 40, so -35 is drawn and -45 is not.
    g.cullMinX = 0, g.cullMinY = 0, g.cullMaxX = 200, g.cullMaxY = 200;
    struct Case {
        const char* what;
        float x, xScale, yScale;
        bool mode3D, drawn;
    } cases[] = {
        {"just outside", -25, 1, 1, false, false}, {"touching", -20, 1, 1, false, true},
        {"scale doubles the radius", -35, 2, 1, false, true}, {"a negative scale by its magnitude", -35, -2, 1, false, true},
        {"outside at scale 2", -45, 2, 1, false, false}, {"3D mode never culls", -500, 1, 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case leaves 3D mode on, so the checks after the loop set the mode themselves.
        g.mode3D = c.mode3D;
        s->DrawExt(0, c.x, 50, c.xScale, c.yScale, 0, 0xFFFFFF, 1);
        EXPECT_EQ(Drawn().empty(), !c.drawn);
    }
    // The simple draw culls in 3D mode too.
    g.mode3D = true;
    s->DrawSimple(0, -25, 50);
    EXPECT_TRUE(Drawn().empty());
    // Back to 2D, so that the draws below are subject to culling again.
    g.mode3D = false;
    // Frames: -1 is frame 3, 5.7 is frame 1 (by the page entry's u).
    s->DrawExt(-1, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_FLOAT_EQ(Drawn()[0].u, 48.0f / 64);
    // 5.7 truncates to 5 and wraps round the four frames to 1, whose page entry starts at x = 16.
    s->DrawExt(5.7f, 50, 50, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_FLOAT_EQ(Drawn()[0].u, 16.0f / 64);
    // Stretched to a width of 0, the frame adds no vertices at all, even in the middle of the
    // view.
    s->DrawStretched(0, 50, 50, 0, 10, 0xFFFFFF, 1);
    EXPECT_TRUE(Drawn().empty());
    // Mended: a part drawn mirrored both ways on screen is not culled.
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    // At scale -1 both ways the part covers about 84 to 100 by 88 to 100, well inside the view,
    // but its far corner lies left of and above its near one. The edges have to be put in order
    // before they are compared with the view.
    s->DrawGeneral(0, 0, 0, 16, 12, 100, 100, -1, -1, 0, white, 1);
    EXPECT_FALSE(Drawn().empty());
    // Unmirrored at x = -100 the part ends at -84, left of the view, so culling still works for
    // this kind of draw.
    s->DrawGeneral(0, 0, 0, 16, 12, -100, 100, 1, 1, 0, white, 1);
    EXPECT_TRUE(Drawn().empty());
}

// ---- run-time sprites ----

TEST_F(Sprites, AStripCutsIntoFramesOfTheRequestedCount)
{
    WriteProgramFile("strip.png", datafile::PngImage(96, 32, Pixels(96, 32, {0xFF0000FF})));
    struct Case {
        int32_t frames, expectedFrames, width;
    } cases[] = {{3, 3, 32}, {0, 1, 96}, {5, 5, 19}};
    // A count of 0 is taken as 1. The width is divided in whole pixels: 96 / 5 = 19, and the one
    // column left over belongs to no frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const int32_t index = Sprite_AddFromFile("strip.png", c.frames, false, false, false, false, 0, 0);
        ASSERT_GE(index, 0);
        const CSprite* s = Sprite_Get(index);
        EXPECT_EQ(s->m_frameCount, c.expectedFrames);
        EXPECT_EQ(s->m_width, c.width);
        EXPECT_EQ(s->m_height, 32);
        ASSERT_EQ(s->m_bitmaps.size(), size_t(c.expectedFrames));
        // The bitmap keeps a pixel as one word with alpha on top, then red, green and blue, so the
        // red written as 0xFF0000FF reads 0xFFFF0000 here.
        EXPECT_EQ(s->m_bitmaps.back()->GetPixels()[0], 0xFFFF0000u);
    }
    const int32_t count = Sprite_Count();
    // 97 is the first count that would make a frame narrower than one pixel. INT32_MAX checks that
    // the test itself does not overflow.
    for (int32_t frames : {97, INT32_MAX}) {
        console.text.clear();
        EXPECT_EQ(Sprite_AddFromFile("strip.png", frames, false, false, false, false, 0, 0), -1) << frames;
        EXPECT_NE(console.text.find(std::to_string(frames) + " frames do not fit an image 96 pixels wide"),
                  std::string::npos);
    }
    // A refused add leaves no empty sprite behind in the table.
    EXPECT_EQ(Sprite_Count(), count);
    EXPECT_FALSE(Sprite_Replace(0, "strip.png", 97, false, false, false, false, 0, 0));
    // Sprite 0 is the first one cut above, with three frames. The count has to be checked before
    // anything of the old sprite is released.
    EXPECT_EQ(Sprite_Get(0)->m_frameCount, 3) << "a refused replacement leaves the sprite as it was";
}

TEST_F(Sprites, AFileThatIsNoGifIsTriedAsPng)
{
    // The file has a GIF signature and two more bytes, so it is neither a whole GIF nor a PNG. The
    // console naming PNG shows that the second decoder was tried.
    WriteProgramFile("fake.gif", {'G', 'I', 'F', '8', '9', 'a', 0, 0});
    console.text.clear();
    EXPECT_EQ(Sprite_AddFromFile("fake.gif", 1, false, true, false, false, 0, 0), -1);
    EXPECT_NE(console.text.find("PNG"), std::string::npos) << console.text;
    EXPECT_EQ(Sprite_AddFromFile("missing.png", 1, false, true, false, false, 0, 0), -1);
    // Neither the unreadable file nor the missing one has used up an index.
    EXPECT_EQ(Sprite_Count(), 0);
}

TEST_F(Sprites, SaveStripNeedsBitmapsThatADuplicateReadsBack)
{
    ASSERT_TRUE(Load(File({Entry("sprPages", 16, 16, {0, 1})})));
    console.text.clear();
    // A sprite from the data file draws from its texture page and has no bitmaps of its own, so
    // there is nothing to save until it is duplicated.
    Call("sprite_save_strip", {Real(0), Str("strip.png")});
    EXPECT_NE(console.text.find("sprite_save_strip() failed - Missing bitmap data\n"), std::string::npos);
    const double copy = CallReal("sprite_duplicate", {Real(0)});
    ASSERT_EQ(copy, 1);
    Call("sprite_save_strip", {Real(copy), Str("strip.png")});
    const std::string png = ReadFile(SaveFolder() / "strip.png");
    int32_t w = 0, h = 0;
    uint8_t* pixels = Image_DecodePng(png.data(), uint32_t(png.size()), &w, &h, false);
    ASSERT_NE(pixels, nullptr);
    // The two 16-pixel frames stand side by side in the strip, so the pixel at x = 0 comes from
    // frame 0, red, and the one at x = 16 from frame 1, green.
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    EXPECT_EQ(std::memcmp(pixels, red, 4), 0);
    EXPECT_EQ(std::memcmp(pixels + 16 * 4, green, 4), 0);
    // The decoder is let go after the last look at the pixels it returned.
    Image_FreePngDecoder();
    // Mended: a page wider than its crop counts as scale 1, not a division by 0.
    EXPECT_EQ(Sprite_Get(1)->m_ownedEntries[0].frameWidth, 16);
}

TEST_F(Sprites, AnAddFromAWebAddressReturnsAtOnceAndTheDownloadFillsIt)
{
    // An empty sprite table makes the index of the new sprite 0, and so its name "__newsprite0".
    ASSERT_TRUE(Load(File({})));
    HttpTestServer server;
    const std::vector<uint8_t> png = datafile::PngImage(8, 4, Pixels(8, 4, {0x00FF00FF}));
    server.Route("/a.png", HttpTestServer::Answer(200, std::string(png.begin(), png.end())));
    const double index =
        CallReal("sprite_add", {Str(server.Url("/a.png").c_str()), Real(2), Real(0), Real(0), Real(1), Real(2)});
    ASSERT_EQ(index, 0);
    // The index can be used at once, but the sprite has no frames until the download arrives. Code
    // that draws it straight away must cope with a count of 0.
    EXPECT_EQ(Sprite_Get(0)->m_frameCount, 0);
    ASSERT_TRUE(PumpUntilDelivered());
    const CSprite* s = Sprite_Get(0);
    // The frame count and the origin given in the call are kept for the download: the 8-pixel
    // image is cut into two frames of 4 with the origin at (1, 2).
    EXPECT_EQ(s->m_frameCount, 2);
    EXPECT_EQ(s->m_width, 4);
    EXPECT_EQ(s->m_xOrigin, 1);
    EXPECT_EQ(s->m_yOrigin, 2);
    EXPECT_STREQ(s->m_name, "__newsprite0");
}

// ---- builtins ----

TEST_F(Sprites, BuiltinDefaultsOverloadsAndRefusals)
{
    SpriteEntry skeletal = Entry("sprBones", 1, 1);
    skeletal.extended = true;
    skeletal.kind = 2;
    skeletal.body = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Load(File({Entry("sprPages", 16, 16), skeletal})));
    WriteProgramFile("one.png", datafile::PngImage(4, 4, Pixels(4, 4, {0xFFFFFFFF})));

    EXPECT_EQ(CallReal("sprite_get_number", {Real(9)}), -1);
    // A skeletal sprite has no fixed number of frames, and the builtin answers the largest 32-bit
    // integer for it.
    EXPECT_EQ(CallReal("sprite_get_number", {Real(1)}), 2147483647.0);
    EXPECT_EQ(CallReal("sprite_get_precise", {Real(9)}), -1);
    EXPECT_EQ(CallText("sprite_name", {Real(9)}), "<undefined>");
    EXPECT_EQ(CallText("sprite_get_name", {Real(0)}), "sprPages");
    EXPECT_EQ(CallReal("sprite_get_tpe", {Real(0), Real(0)}), 0);
    EXPECT_EQ(CallReal("sprite_add_sprite", {Real(0)}), -1);

    const double added = CallReal("sprite_add", {Str("one.png"), Real(1), Real(1), Real(0), Real(0), Real(0)});
    ASSERT_EQ(added, 2);
    EXPECT_EQ(CallReal("sprite_get_transparent", {Real(added)}), 1);
    EXPECT_EQ(CallReal("sprite_get_precise", {Real(added)}), 0);
    EXPECT_EQ(CallReal("sprite_get_preload", {Real(added)}), 0);
    EXPECT_EQ(CallReal("sprite_replace", {Real(added), Str("one.png"), Real(1), Real(0.9), Real(0), Real(0), Real(0)}), 1);
    EXPECT_EQ(CallReal("sprite_get_transparent", {Real(added)}), 0); // 0.9 reads as 0
    // Called with the same kind of arguments, sprite_add left precise and preload at 0, while
    // sprite_replace turns both on. Scripts see the difference, so the two must not be merged.
    EXPECT_EQ(CallReal("sprite_get_precise", {Real(added)}), 1);
    EXPECT_EQ(CallReal("sprite_get_preload", {Real(added)}), 1);
    EXPECT_TRUE(Sprite_Delete(int32_t(added)));
    // Replacing a deleted sprite answers -1 and does not bring its index back.
    EXPECT_EQ(CallReal("sprite_replace", {Real(added), Str("one.png"), Real(1), Real(1), Real(0), Real(0), Real(0)}), -1);
    EXPECT_FALSE(Sprite_Exists(int32_t(added)));

    // A builtin, its arguments and the message it must report. Sprite 0 is a plain sprite on a
    // page, 1 is the skeletal one and 9 does not exist.
    struct Refusal {
        const char* builtin;
        std::vector<TestValue> args;
        const char* message;
    } refusals[] = {
        {"sprite_assign", {Real(0), Real(9)}, "Cannot assign to or from non-existing sprite"},
        {"sprite_merge", {Real(1), Real(0)},
         "sprite_merge: not supported for skeleton based sprites - destination sprite is a skeleton sprite"},
        {"sprite_assign", {Real(0), Real(1)},
         "sprite_assign: not supported for skeleton based sprites - source sprite is a skeleton sprite"},
        {"sprite_duplicate", {Real(1)}, "sprite_duplicate: not supported for skeleton based sprites"},
        {"sprite_collision_mask", {Real(1), Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(0), Real(0)},
         "sprite_collision_mask: not supported for vector sprites"},
        {"sprite_merge", {Real(0), Real(0)}, "sprite_merge() requires the destination sprite to have been duplicated"},
        {"sprite_set_alpha_from_sprite", {Real(0), Real(0)},
         "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated"},
    };
    for (Refusal& r : refusals) {
        SCOPED_TRACE(r.builtin);
        TestValue result = Call(r.builtin, r.args);
        // A refused call gives back undefined rather than -1 or 0, so a script can tell it from a
        // number.
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
        EXPECT_TRUE(TakeReport(r.message));
    }

    Call("sprite_set_speed", {Real(0), Real(0.1), Real(1)});
    // The speed is kept in single precision, so 0.1 comes back as the nearest float widened to
    // double, which is not equal to 0.1.
    EXPECT_EQ(CallReal("sprite_get_speed", {Real(0)}), double(0.1f));
    EXPECT_EQ(CallReal("sprite_get_speed_type", {Real(0)}), 1);
    // sprite_set_bbox acts in manual mode only.
    Call("sprite_set_bbox", {Real(0), Real(3), Real(3), Real(4), Real(4)});
    // The mode is not manual yet, so the left edge is still the 0 from the data file. Mode 2, set
    // next, makes the same call take effect.
    EXPECT_EQ(CallReal("sprite_get_bbox_left", {Real(0)}), 0);
    Call("sprite_set_bbox_mode", {Real(0), Real(2)});
    Call("sprite_set_bbox", {Real(0), Real(3), Real(3), Real(4), Real(4)});
    EXPECT_EQ(CallReal("sprite_get_bbox_left", {Real(0)}), 3);
}

TEST_F(Sprites, ACaptureWithoutAnImageStillMakesASprite)
{
    ASSERT_TRUE(Load(File({Entry("sprPages", 16, 16)})));
    // Nothing is drawn on the recording device, so the screen gives no image.
    const double index = CallReal("sprite_create_from_screen",
                                  {Real(0), Real(0), Real(4), Real(4), Real(0), Real(0), Real(0), Real(0)});
    // The capture fails, yet the script gets a sprite index with no frames and not an error value.
    EXPECT_EQ(index, 1);
    EXPECT_EQ(CallReal("sprite_get_number", {Real(index)}), 0);
    // No surface 99 was made here. The result is the same as for the screen: the next index, 2.
    EXPECT_EQ(CallReal("sprite_create_from_surface",
                       {Real(99), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0), Real(0), Real(0)}),
              2);
    // Adding to sprite 0 is refused because it still draws from a texture page, so the missing
    // surface is not what gets reported.
    Call("sprite_add_from_surface", {Real(0), Real(99), Real(0), Real(0), Real(4), Real(4), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("sprite_add_from_surface() requires the destination sprite to have been duplicated"));
}

TEST_F(Sprites, SpeedBuiltinsNeedTheVersion2Flag)
{
    for (uint32_t major : {1u, 2u}) {
        ASSERT_TRUE(Load(File({}, major)));
        int32_t index = -1;
        // Whether the speed builtins exist depends on the major version of the loaded file: they
        // are absent at 1 and present at 2, while sprite_save is there for both.
        EXPECT_EQ(Function_Find("sprite_set_speed", &index), major >= 2);
        EXPECT_TRUE(Function_Find("sprite_save", &index));
        Code_FreeEntries();
        // The function table is emptied between the rounds, so the second one finds just what its
        // own load registered.
        Function_FreeAll();
    }
}

}  // namespace sprite_test
