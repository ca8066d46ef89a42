// Textured quads on the recording device: placement, cropping, clipping, rotation
// thresholds and tiling of page entries, and the whole-texture family.
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/TexturedQuad.h"
#include "tests/support/RecordedVertices.h"
#include "tests/support/RenderFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <set>

namespace {

class TexturedQuad : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        const std::vector<uint8_t> pixels(64 * 64 * 4, 0xFF);
        page = Texture_CreateFromPixels(64, 64, pixels.data(), uint32_t(pixels.size()));
        entry = {0, 0, 24, 28, 4, 2, 24, 28, 32, 32, int16_t(page)};
    }

    std::vector<DrawnVertex> Drawn()
    {
        Graphics_FlushBatch();
        std::vector<DrawnVertex> all;
        for (const RecordedDraw& draw : Recording().draws) {
            std::vector<DrawnVertex> v = VerticesOf(draw);
            all.insert(all.end(), v.begin(), v.end());
        }
        return all;
    }

    int32_t page = -1;
    CTexturePageEntry entry{};
};

TEST_F(TexturedQuad, ExtPlacesTheCroppedImageByOriginOffsetAndScale)
{
    ASSERT_TRUE(TexturePage_DrawExt(&entry, 16, 16, 100, 100, 2, 2, 0, 0xFFFFFF, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    auto [minX, maxX] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    EXPECT_FLOAT_EQ(minX->x, 76);
    EXPECT_FLOAT_EQ(maxX->x, 124);
    EXPECT_FLOAT_EQ(minY->y, 72);
    EXPECT_FLOAT_EQ(maxY->y, 128);
    // TL, TR, BR, BR, BL, TL with the page's texture coordinates.
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[2].u, 24.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 28.0f / 64);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(Recording().draws[0].texture, Texture_GetNative(page));
}

TEST_F(TexturedQuad, APartInsideTheTrimmedMarginDrawsNothing)
{
    // The margin is 4 pixels on the left and 2 on top.
    EXPECT_TRUE(TexturePage_DrawPart(&entry, 0, 0, 3, 10, 50, 50, 1, 1, 0, 0xFFFFFF, 1.0));
    EXPECT_TRUE(TexturePage_DrawPart(&entry, 0, 0, 10, 2, 50, 50, 1, 1, 0, 0xFFFFFF, 1.0));
    EXPECT_TRUE(Drawn().empty());

    // Overlapping the margin: the part starts where the image does.
    ASSERT_TRUE(TexturePage_DrawPart(&entry, 2, 0, 6, 10, 50, 50, 1, 1, 0, 0xFFFFFF, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 52);
    EXPECT_FLOAT_EQ(v[1].x, 56);
    EXPECT_FLOAT_EQ(v[0].y, 52);
    EXPECT_FLOAT_EQ(v[4].y, 60);
    EXPECT_FLOAT_EQ(v[0].u, 0);
    EXPECT_FLOAT_EQ(v[1].u, 4.0f / 64);
}

TEST_F(TexturedQuad, TinyAnglesStayAxisAlignedOnlyAboveTheirThreshold)
{
    ASSERT_TRUE(TexturePage_DrawExt(&entry, 0, 0, 100, 100, 1, 1, 0.0005f, 0xFFFFFF, 1.0));
    const uint32_t white[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};
    ASSERT_TRUE(TexturePage_DrawGeneral(&entry, 4, 2, 24, 28, 100, 100, 1, 1, 0.0005f, white, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0].y, v[1].y) << "ext: TL and TR on one row";
    EXPECT_NE(v[6].y, v[7].y) << "general: the top edge turns";
    EXPECT_NEAR(v[7].y, 100 - 24 * 0.0005f, 1e-4);
}

TEST_F(TexturedQuad, RotationTurnsCornersCounterClockwiseOnScreen)
{
    const float quarter = 3.14159265f / 2;
    ASSERT_TRUE(TexturePage_DrawExt(&entry, 4, 2, 100, 100, 1, 1, quarter, 0xFFFFFF, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    // TR lies 24 pixels right of the anchor unturned; turned by 90 degrees it is 24 up.
    EXPECT_NEAR(v[1].x, 100, 1e-4);
    EXPECT_NEAR(v[1].y, 76, 1e-4);
}

TEST_F(TexturedQuad, TurnedCornersUseTheSineAndCosineRoundedToFloat)
{
    // The drawer's own sine and cosine against the library's in double, rounded: equal
    // over many turns either way, and close for angles far out.
    std::vector<float> angles;
    for (int32_t k = 0; k < 4000; k++) angles.push_back(float(k) * 0.173f - 350.0f);
    for (float far : {70000.5f, -1e6f, 3.5e7f}) angles.push_back(far);
    for (float angle : angles) {
        ASSERT_TRUE(TexturePage_DrawExt(&entry, 0, 0, 100, 50, 1, 1, angle, 0xFFFFFF, 1.0));
        const std::vector<DrawnVertex> v = Drawn();
        Recording_Clear();
        ASSERT_EQ(v.size(), 6u);
        const float cs = float(std::cos(double(angle))), sn = float(std::sin(double(angle)));
        // TR: the offset (28, 2) turned about (100, 50).
        const float x = 100 + cs * 28 + sn * 2, y = 50 + -sn * 28 + cs * 2;
        if (std::fabs(angle) < 65536) {
            EXPECT_EQ(v[1].x, x) << angle;
            EXPECT_EQ(v[1].y, y) << angle;
        } else {
            EXPECT_NEAR(v[1].x, x, 1e-4) << angle;
            EXPECT_NEAR(v[1].y, y, 1e-4) << angle;
        }
    }
}

TEST(TurnedCorners, AreTheLibrarysSineAndCosineRoundedToFloatBitForBit)
{
    // Corners of the unit offset (1, 0) about the origin are (cos, -sin) exactly. The first
    // angles' series results fall within a few units of halfway between two floats and
    // round apart from the library unless they go to it; then a sweep of every size below
    // 65,536.
    std::vector<float> angles = {0x1.c4dfap-4f, 0x1.e7061ep-2f, 0x1.4b3ef8p+1f, 0x1.2e2296p+6f, 1e-30f};
    std::mt19937 random(55);
    std::uniform_int_distribution<uint32_t> bits(0, std::bit_cast<uint32_t>(65535.99f));
    for (int32_t k = 0; k < 200000; k++) angles.push_back(std::bit_cast<float>(bits(random)));
    for (int32_t k = 1; k <= 6000; k++) angles.push_back(float(k) * 0.0105f);
    for (float angle : std::vector<float>(angles)) angles.push_back(-angle);
    for (float angle : angles) {
        float corners[8];
        Texture_QuadCorners(0, 0, 1, 0, 1, 0, angle, 0, corners);
        const float cs = float(std::cos(double(angle))), sn = float(std::sin(double(angle)));
        ASSERT_EQ(std::bit_cast<uint32_t>(corners[0]), std::bit_cast<uint32_t>(cs)) << std::hexfloat << angle;
        ASSERT_EQ(std::bit_cast<uint32_t>(corners[1]), std::bit_cast<uint32_t>(-sn)) << std::hexfloat << angle;
    }
}

TEST_F(TexturedQuad, AQuadJoiningTheBatchIsTheOneThatOpenedIt)
{
    // The first draw opens the batch and the second joins it, each the way its case takes
    // (white at the kept alpha, or within 0.0001 of it, joins without a call); the two
    // quads must be bit for bit the same. An empty crop counts as 1; the halfway and far
    // angles go to the library.
    const CTexturePageEntry emptyCrop = {0, 0, 24, 28, 4, 2, 0, 0, 32, 32, int16_t(page)};
    struct Case {
        const CTexturePageEntry* entry;
        float angle;
        uint32_t colour;
        double alpha;
        bool cornerId;
    };
    const Case cases[] = {{&entry, 0, 0xFFFFFF, 1.0, false},          {&entry, 1.3f, 0xFFFFFF, 1.0, false},
                          {&entry, -2.9f, 0xFFFFFF, 0.5, false},      {&entry, 0.7f, 0x3366FF, 1.0, false},
                          {&entry, 0x1.c4dfap-4f, 0xFFFFFF, 1.0, false}, {&entry, 70000.5f, 0xFFFFFF, 1.0, false},
                          {&entry, 1.1f, 0xFFFFFF, 1.00005, false},
                          {&emptyCrop, 0.4f, 0xFFFFFF, 1.0, false},   {&entry, 2.2f, 0xFFFFFF, 1.0, true}};
    for (const Case& c : cases) {
        Graphics_SetCornerId(c.cornerId);
        for (int32_t k = 0; k < 2; k++)
            ASSERT_TRUE(TexturePage_DrawExt(c.entry, 9, 7, 100.5f, 60, 1.5f, -2, c.angle, c.colour, c.alpha));
        const std::vector<DrawnVertex> v = Drawn();
        Recording_Clear();
        ASSERT_EQ(v.size(), 12u) << c.angle;
        for (size_t i = 0; i < 6; i++) {
            const DrawnVertex &first = v[i], &second = v[i + 6];
            const float fields[2][5] = {{first.x, first.y, first.z, first.u, first.v},
                                        {second.x, second.y, second.z, second.u, second.v}};
            for (int32_t f = 0; f < 5; f++)
                EXPECT_EQ(std::bit_cast<uint32_t>(fields[0][f]), std::bit_cast<uint32_t>(fields[1][f]))
                    << c.angle << " vertex " << i << " field " << f;
            EXPECT_EQ(first.colour, second.colour) << c.angle;
        }
        if (c.entry == &emptyCrop) {
            EXPECT_FLOAT_EQ(v[1].x - v[0].x, 1.5f * std::cos(0.4f)) << "one pixel wide";
        }
    }
    Graphics_SetCornerId(false);
}

TEST_F(TexturedQuad, EachVertexCarriesItsCornersColourPlaceAndDepth)
{
    // Four corner colours and a depth, through the drawers that take corners and the one
    // that turns its own (its corner numbers ride in the colours): the six vertices are
    // TL, TR, BR, BR, BL, TL, each with its own corner's fields.
    Graphics_Set3DMode(true);
    Graphics_SetDepth(12.5f);
    const CTexturePageEntry whole = {0, 0, 24, 28, 0, 0, 24, 28, 24, 28, int16_t(page)};
    const uint32_t colours[4] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    ASSERT_TRUE(TexturePage_DrawGeneral(&whole, 0, 0, 24, 28, 100, 50, 1, 1, 0, colours, 1.0));
    Graphics_SetCornerId(true);
    ASSERT_TRUE(TexturePage_DrawExt(&whole, 0, 0, 100, 50, 1, 1, 3.14159265f, 0xFFFFFF, 1.0));
    Graphics_SetCornerId(false);
    const std::vector<DrawnVertex> v = Drawn();
    Graphics_Set3DMode(false);
    ASSERT_EQ(v.size(), 12u);
    constexpr int32_t kCorner[6] = {0, 1, 2, 2, 3, 0};
    const float cornerX[4] = {100, 124, 124, 100}, cornerY[4] = {50, 50, 78, 78};
    const float cornerU[4] = {0, 24.0f / 64, 24.0f / 64, 0}, cornerV[4] = {0, 0, 28.0f / 64, 28.0f / 64};
    for (int32_t k = 0; k < 6; k++) {
        const int32_t c = kCorner[k];
        const DrawnVertex &general = v[size_t(k)], &turned = v[size_t(k) + 6];
        EXPECT_EQ(general.colour, Colour_WithAlpha(colours[c], 1.0)) << k;
        EXPECT_EQ(general.x, cornerX[c]) << k;
        EXPECT_EQ(general.y, cornerY[c]) << k;
        EXPECT_EQ(general.u, cornerU[c]) << k;
        EXPECT_EQ(general.v, cornerV[c]) << k;
        EXPECT_EQ(general.z, 12.5f) << k;
        // Turned by half a circle about (100, 50), each corner lies opposite its unturned place.
        EXPECT_NEAR(turned.x, 200 - cornerX[c], 1e-4) << k;
        EXPECT_NEAR(turned.y, 100 - cornerY[c], 1e-4) << k;
        EXPECT_EQ(turned.u, cornerU[c]) << k;
        EXPECT_EQ(turned.v, cornerV[c]) << k;
        EXPECT_EQ(turned.z, 12.5f) << k;
        EXPECT_EQ(turned.colour & 0x10001u, uint32_t(c & 1) | uint32_t(c >> 1) << 16) << k;
    }
}

TEST_F(TexturedQuad, TilingCoversTheViewFromAtMostOneTileLeftOfIt)
{
    const CTexturePageEntry tile = {0, 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page)};
    Graphics_SetViewArea(0, 0, 320, 240, 0);
    ASSERT_TRUE(TexturePage_DrawTiled(&tile, 0, 0, 5, 7, 1, 1, true, false, 0xFFFFFF, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    std::set<float> columns, rows;
    for (size_t i = 0; i < v.size(); i += 6) {
        columns.insert(v[i].x);
        rows.insert(v[i].y);
    }
    EXPECT_EQ(columns.size(), 12u);
    EXPECT_EQ(rows, std::set<float>{7});
    EXPECT_GE(*columns.begin(), -32);
    EXPECT_LE(*columns.begin(), 0);
    EXPECT_GE(*columns.rbegin() + 32, 320);
}

TEST_F(TexturedQuad, TilesSmallerThanAPixelAreDrawnOncePerPixelTheyCover)
{
    // A 64 x 48 view on as many pixels; tiles of 0.32 pixels would be 200 x 150 of them.
    const CTexturePageEntry tile = {0, 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page)};
    Graphics_SetViewport(0, 0, 64, 48);
    Graphics_SetViewArea(0, 0, 64, 48, 0);
    ASSERT_TRUE(TexturePage_DrawTiled(&tile, 0, 0, 0.1f, 0.2f, 0.01f, 0.01f, true, true, 0xFFFFFF, 1.0));
    const std::vector<DrawnVertex> v = Drawn();
    std::set<std::pair<float, float>> quads;
    std::set<std::pair<int32_t, int32_t>> pixels;
    for (size_t i = 0; i < v.size(); i += 6) {
        quads.insert({v[i].x, v[i].y});
        EXPECT_NEAR(v[i + 2].x - v[i].x, 0.32f, 1e-4);
        // Each holds the centre of a pixel no other tile holds.
        const int32_t px = int32_t(std::floor(v[i].x)), py = int32_t(std::floor(v[i].y));
        EXPECT_TRUE(pixels.insert({px, py}).second) << v[i].x << ", " << v[i].y;
        EXPECT_LE(v[i].x, float(px) + 0.5f + 0.02f);
        EXPECT_GE(v[i + 2].x, float(px) + 0.5f - 0.02f);
        EXPECT_LE(v[i].y, float(py) + 0.5f + 0.02f);
        EXPECT_GE(v[i + 2].y, float(py) + 0.5f - 0.02f);
    }
    EXPECT_EQ(quads.size(), v.size() / 6);
    EXPECT_LE(quads.size(), size_t(64 * 48));
    EXPECT_GE(quads.size(), size_t(62 * 46));
    // Their positions stay on the tiling's grid.
    for (const auto& [x, y] : quads) {
        EXPECT_NEAR(std::remainder(x - 0.1f, 0.32f), 0, 1e-3) << x;
        EXPECT_NEAR(std::remainder(y - 0.2f, 0.32f), 0, 1e-3) << y;
    }
}

TEST_F(TexturedQuad, TilingWithoutEitherDirectionIsOneQuad)
{
    ASSERT_TRUE(TexturePage_DrawTiled(&entry, 0, 0, 10, 10, 1, 1, false, false, 0xFFFFFF, 1.0));
    ASSERT_TRUE(TexturePage_DrawTiled(&entry, 0, 0, 10, 10, 0.00005f, 1, true, true, 0xFFFFFF, 1.0));
    // Scales too small, or infinite, draw nothing.
    const float inf = HUGE_VALF;
    ASSERT_TRUE(TexturePage_DrawTiled(&entry, 0, 0, 10, 10, inf, inf, true, true, 0xFFFFFF, 1.0));
    ASSERT_TRUE(TexturePage_DrawTiled(&entry, 0, 0, 10, 10, 1, inf, true, false, 0xFFFFFF, 1.0));
    EXPECT_EQ(Drawn().size(), 6u);
}

TEST_F(TexturedQuad, WholeTexturesUseTheirSizeAndOneColour)
{
    ASSERT_TRUE(Texture_DrawExt(page, 32, 32, 100, 100, 0.5f, 0.5f, 0, 0x0000FF, 0.5));
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[0].x, 84);
    EXPECT_FLOAT_EQ(v[2].x, 116);
    EXPECT_FLOAT_EQ(v[2].u, 1);
    for (const DrawnVertex& vertex : v) EXPECT_EQ(vertex.colour, 0x7F0000FFu);
}

TEST_F(TexturedQuad, SimpleQuadsAreWhiteInTheDrawAlpha)
{
    Graphics_SetAlpha(0.999); // byte 254, which 254 / 255 in floats would truncate to 253
    ASSERT_TRUE(TexturePage_DrawSimple(&entry, 10, 20));
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].colour, 0xFEFFFFFFu);
    EXPECT_FLOAT_EQ(v[0].x, 14);
    EXPECT_FLOAT_EQ(v[2].y, 50);
}

TEST_F(TexturedQuad, TexturesNotInUseDrawNothing)
{
    CTexturePageEntry stale = entry;
    stale.texture = 999;
    const float corners[8] = {};
    const uint32_t white[4] = {};
    EXPECT_FALSE(TexturePage_DrawExt(&stale, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0));
    EXPECT_FALSE(TexturePage_DrawPos(&stale, corners, 0xFFFFFF, 1.0));
    EXPECT_FALSE(Texture_DrawSimple(-1, 0, 0));
    EXPECT_FALSE(Texture_WriteQuad(999, corners, 0, 0, 1, 1, white));
    EXPECT_TRUE(Drawn().empty());
}

} // namespace
