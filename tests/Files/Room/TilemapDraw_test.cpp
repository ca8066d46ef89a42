/*
 * Draws tilemaps and single tiles through the real batch and checks the recorded vertices: which
 * cells appear, where they land and which part of the texture they show. Most tests build a map
 * with Map, draw it, and read the result with Drawn, which flushes the batch first because waiting
 * vertices are not yet in the recording. The recording keeps growing, so a test that counts the
 * vertices of several draws clears it before each one. The fixture owns the animation table and
 * the cells, while the tile set and the map only point to them.
 */
#include "Files/Background/Background.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Room/Layer.h"
#include "Files/Room/RoomDraw.h"
#include "tests/support/RecordedVertices.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tilemap_draw_test {

// A tile set of 16 x 16 tiles in 8 columns, no borders, on a whole 128 x 128 texture;
// its animation table shows each tile as itself (two frames: the second shows tile + 1).
class TilemapDraw : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        std::vector<uint8_t> pixels(128 * 128 * 4, 255);
        m_texture = Texture_CreateFromPixels(128, 128, pixels.data(), uint32_t(pixels.size()));
        auto set = std::make_unique<CBackground>();
        set->width = set->height = 128;
        set->tileWidth = set->tileHeight = 16;
        set->columns = 8;
        set->tileCount = 64;
        set->framesPerTile = 2;
        // The table holds two frames per tile side by side, so tile t's frame f is element t * 2 +
        // f: tile 3, frame 1 is element 7, which holds 4. Tile 0 maps to 0 in both frames and so
        // stays empty.
        for (uint32_t i = 0; i < 64; i++) m_frames.insert(m_frames.end(), {i, i ? i + 1 : 0});
        // The pointer is taken after the table is filled, since growing the vector could move it.
        // Nothing may be added to m_frames from here on.
        set->tileTable = reinterpret_cast<const uint8_t*>(m_frames.data());
        set->textureId = m_texture;
        Background_Set(0, std::move(set));
    }
    void TearDown() override
    {
        Background_Shutdown();
        RenderTest::TearDown();
    }

    // A tilemap of width x height cells, every cell holding `word`.
    CLayerElement Map(int32_t width, int32_t height, uint32_t word)
    {
        // The cells are reused by the next call, so an element made earlier must not be drawn once
        // Map is called again.
        m_cells.assign(size_t(width) * size_t(height), word);
        CLayerElement e;
        e.m_kind = LAYER_ELEMENT_TILEMAP;
        e.m_tileset = 0;
        e.m_width = width;
        e.m_height = height;
        e.m_cells = m_cells.data();
        return e;
    }

    // Joins the vertices of all recorded draws in drawing order, six to a tile. It does not clear
    // the recording, so a second call returns the earlier vertices too.
    std::vector<DrawnVertex> Drawn()
    {
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& d : Recording().draws) {
            const std::vector<DrawnVertex> v = VerticesOf(d);
            all.insert(all.end(), v.begin(), v.end());
        }
        return all;
    }

    int32_t m_texture = -1;
    std::vector<uint32_t> m_frames;
    std::vector<uint32_t> m_cells;
};

// These bits lie above the tile index in a cell word, so they are combined with it by OR, as in 5
// | kMirror.
constexpr uint32_t kMirror = 1u << 28, kFlip = 1u << 29, kRotate = 1u << 30;

TEST_F(TilemapDraw, WordBitsTurnTheTextureCorners)
{
    // Tile 5 covers u 0.625..0.75 and v 0..0.125; corners TL, TR, BL, BL, TR, BR.
    struct Case {
        // The expected corners for one set of bits. The rotated row is a clockwise quarter turn:
        // the top-left of the screen shows the texture's bottom-left, and the top-right shows its
        // top-left.
        uint32_t bits;
        float u[3], v[3]; // top-left, top-right, bottom-left
    } const cases[] = {
        {0, {0.625f, 0.75f, 0.625f}, {0, 0, 0.125f}},
        {kMirror, {0.75f, 0.625f, 0.75f}, {0, 0, 0.125f}},
        {kFlip, {0.625f, 0.75f, 0.625f}, {0.125f, 0.125f, 0}},
        {kRotate, {0.625f, 0.625f, 0.75f}, {0.125f, 0, 0.125f}},
    };
    for (const Case& c : cases) {
        Recording_Clear();
        CLayerElement map = Map(1, 1, 5 | c.bits);
        Graphics_DrawTilemap(ViewRect{32, 48, 48, 64}, nullptr, &map, 32, 48, 7);
        const std::vector<DrawnVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u) << c.bits;
        for (int i = 0; i < 3; i++) {
            EXPECT_FLOAT_EQ(v[size_t(i)].u, c.u[i]) << c.bits << " corner " << i;
            EXPECT_FLOAT_EQ(v[size_t(i)].v, c.v[i]) << c.bits << " corner " << i;
        }
        EXPECT_EQ(v[0].x, 32);
        EXPECT_EQ(v[0].y, 48);
        EXPECT_EQ(v[5].x, 48);
        EXPECT_EQ(v[5].y, 64);
        EXPECT_EQ(v[0].z, 7);
        EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    }
}

TEST_F(TilemapDraw, OnlyCellsInTheViewAreDrawnInRequestsOfAtMost2730Tiles)
{
    // 200 x 200 of the 300 x 300 cells: full requests of 2,730 tiles and a shorter last one.
    CLayerElement map = Map(300, 300, 1);
    // The view's last pixel is 3199, and 3199 / 16 is 199 in whole tiles, so columns and rows 0 to
    // 199 are drawn. Their far edge is 200 * 16 = 3200.
    Graphics_DrawTilemap(ViewRect{0, 0, 3199, 3199}, nullptr, &map, 0, 0, 0);
    Graphics_FlushBatch();
    size_t total = 0;
    float right = 0, bottom = 0;
    for (const RecordedDraw& d : Recording().draws) {
        total += size_t(d.count);
        for (const DrawnVertex& v : VerticesOf(d)) {
            right = std::max(right, v.x);
            bottom = std::max(bottom, v.y);
        }
    }
    EXPECT_EQ(total, 200u * 200u * 6u);
    EXPECT_EQ(right, 3200);
    EXPECT_EQ(bottom, 3200);
    // The 40,000 tiles make 14 full requests, 38,220 tiles, and a last one of 1,780.
    EXPECT_EQ(g_GraphicsFrameStats.largestRequest, 2730 * 6);
}

TEST_F(TilemapDraw, AViewLeftOfTheMapStartsAtColumnZero)
{
    CLayerElement map = Map(10, 1, 1);
    // The left edge lies two and a half tiles before the map, so the first column comes out
    // negative and has to be raised to 0 before it indexes the cells. The right edge, 24, falls in
    // column 1.
    Graphics_DrawTilemap(ViewRect{-40, 0, 24, 15}, nullptr, &map, 0, 0, 0);
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u); // columns 0 and 1
    EXPECT_EQ(v[0].x, 0);
    EXPECT_EQ(v[6].x, 16);
}

TEST_F(TilemapDraw, EmptyUnknownAndUnanimatedWordsDrawNothing)
{
    // 0 is empty, 64 lies past the tile count, 0x7FFFF far past the table; tile 0's
    // second frame maps to 0.
    for (uint32_t word : {0u, 64u, 0x7FFFFu}) {
        CLayerElement map = Map(1, 1, word);
        Graphics_DrawTilemap(ViewRect{0, 0, 16, 16}, nullptr, &map, 0, 0, 0);
        EXPECT_TRUE(Drawn().empty()) << word;
    }
    // A single tile is held to the same tile count as a map's cells.
    Graphics_DrawTile(0, 64, 0, 0, 0, 0);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(TilemapDraw, ADrawnTileTakesItsFrameAsANonNegativeRemainder)
{
    // Frames -1 and 3 of two are frame 1: tile 3 + 1 = 4, at u 0.5.
    for (int32_t frame : {-1, 3, 1}) {
        Recording_Clear();
        // The C++ remainder of -1 by 2 is -1, which would pick element 3 * 2 - 1 = 5 of the table,
        // a frame of tile 2. It must be brought up to 1 first.
        Graphics_DrawTile(0, 3, frame, 10, 20, 0);
        const std::vector<DrawnVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u) << frame;
        EXPECT_FLOAT_EQ(v[0].u, 0.5f) << frame;
        EXPECT_EQ(v[0].x, 10);
        EXPECT_EQ(v[5].y, 36);
    }
}

TEST_F(TilemapDraw, PositionsAndFramesOutOfTheIntegerRangeDrawNothing)
{
    const float nan = std::nanf("");
    // Each row has at least one value an int32_t cannot hold. 2147483648 is 2^31, one past the
    // largest, and exact as a float.
    const struct {
        float x, y, frame;
    } cases[] = {{3e9f, 0, 0}, {-3e9f, -3e9f, 0}, {nan, nan, 0}, {0, 3e9f, 0}, {0, 0, 2147483648.0f}, {0, 0, nan}};
    for (const auto& c : cases) {
        // The 4 x 4 map fills the 64-pixel view exactly, so at position 0 and frame 0 it would be
        // drawn whole; an empty result comes from the row's values alone.
        CLayerElement map = Map(4, 4, 1);
        map.m_animationFrame = c.frame;
        Graphics_DrawTilemap(ViewRect{0, 0, 63, 63}, nullptr, &map, c.x, c.y, 0);
        EXPECT_TRUE(Drawn().empty()) << c.x << ", " << c.y << ", frame " << c.frame;
    }
}

}  // namespace tilemap_draw_test
