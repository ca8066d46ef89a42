// A run-time sprite drawn through the GL ES device and read back from the screen target:
// each of its pixels lands where its origin, scale and angle put it.
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Sprite/Sprite.h"
#include "tests/gpu/GpuFixture.h"

#include <array>
#include <vector>

namespace {

class SpritePixels : public GpuTest {
protected:
    void TearDown() override
    {
        Texture_SetTilesAsOneQuad(true);
        Texture_SetClearCellsLeftOut(true);
        Graphics_SetBlendMode(0);
        Graphics_SetInterpolation(false);
        Graphics_SetFog(false, 0, 0, 0);
        Sprite_Init();
        GpuTest::TearDown();
    }

    static std::vector<uint8_t> Screen()
    {
        uint8_t* block = D3DTexture_ReadPixels(D3DTexture_GetScreenTarget(), 0, 0, kSide, kSide);
        std::vector<uint8_t> out(block, block + 4 * kSide * kSide);
        Memory_Free(block);
        return out;
    }
};

// 4 x 2 pixels, each its own colour.
const uint8_t kColours[8][4] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},   {255, 255, 0, 255},
                                {255, 0, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 255}, {128, 64, 32, 255}};

TEST_F(SpritePixels, ScaledAndTurnedFramesLandWhereTheOriginPutsThem)
{
    const int32_t index = Sprite_AddEmpty();
    CSprite* sprite = Sprite_Get(index);
    sprite->LoadFromPixels(&kColours[0][0], 4, 2, 1, false, false, false, 1, 1, true);
    auto colour = [](int32_t u, int32_t v) {
        const uint8_t* c = kColours[v * 4 + u];
        return Rgba{{c[0], c[1], c[2], c[3]}};
    };

    // Scale 2 with the origin (1, 1) at (6, 6): local pixel (u, v) covers 4 + 2u.., 4 + 2v...
    Graphics_Clear(Colour(0, 0, 0));
    sprite->DrawExt(0, 6, 6, 2, 2, 0, 0xFFFFFF, 1);
    Graphics_FlushBatch();
    for (int32_t v = 0; v < 2; v++)
        for (int32_t u = 0; u < 4; u++)
            for (auto [dx, dy] : {std::pair{0, 0}, {1, 1}})
                EXPECT_TRUE(Near(ScreenPixel(4 + 2 * u + dx, 4 + 2 * v + dy), colour(u, v), 0)) << u << ", " << v;
    EXPECT_TRUE(Near(ScreenPixel(3, 4), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(12, 4), {0, 0, 0, 255}, 0));

    // 90 degrees counter-clockwise with the origin (1, 1) at (8, 8): local (u, v) lands on
    // screen (8 + v - 1, 8 - (u - 1) - 1).
    Graphics_Clear(Colour(0, 0, 0));
    sprite->DrawExt(0, 8, 8, 1, 1, 90, 0xFFFFFF, 1);
    Graphics_FlushBatch();
    for (int32_t v = 0; v < 2; v++)
        for (int32_t u = 0; u < 4; u++)
            EXPECT_TRUE(Near(ScreenPixel(7 + v, 8 - u), colour(u, v), 0)) << u << ", " << v;
}

// A tiling of whole frames at whole pixels goes as one quad; every pixel must come out as
// the tile-by-tile draw leaves it, over a background that blending shows through.
TEST_F(SpritePixels, TilesAsOneQuadMatchTheTileByTileDrawPixelForPixel)
{
    // Two 3 x 2 frames with clear and half-clear texels, the origin at (1, 1).
    const uint8_t pixels[2][6][4] = {
        {{255, 0, 0, 255}, {0, 0, 0, 0}, {0, 0, 255, 128}, {0, 255, 0, 255}, {255, 255, 0, 64}, {9, 99, 199, 255}},
        {{0, 0, 0, 0}, {200, 100, 50, 255}, {0, 0, 0, 0}, {10, 20, 30, 255}, {0, 0, 0, 0}, {90, 80, 70, 200}}};
    std::vector<uint8_t> strip;
    for (int32_t row = 0; row < 2; row++)
        for (int32_t frame = 0; frame < 2; frame++)
            for (int32_t column = 0; column < 3; column++)
                strip.insert(strip.end(), pixels[frame][row * 3 + column], pixels[frame][row * 3 + column] + 4);
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->LoadFromPixels(strip.data(), 6, 2, 2, false, false, false, 1, 1, true);
    // A frame's device texture is made on its first draw.
    for (int32_t frame = 0; frame < 2; frame++) {
        sprite->DrawExt(frame, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
        Graphics_FlushBatch();
    }

    struct Case {
        int32_t frame;
        float x, y, xScale, yScale;
        uint32_t colour;
        float alpha;
        bool interpolate, oneQuad;
    };
    const Case cases[] = {
        {0, 0, 0, 1, 1, 0xFFFFFF, 1, false, true},
        {1, 5, -3, 1, 1, 0xFFFFFF, 1, false, true},          // partial tiles at every edge
        {0, -1, 2, 2, 3, 0x40FF80, 0.6f, false, true},       // whole scales, a colour and alpha
        {0, 37, 101, 1, 1, 0xFFFFFF, 1, false, true},        // a start far outside the screen
        {0, 0.5f, 0, 1, 1, 0xFFFFFF, 1, false, false},       // tiles between pixels
        {1, 1, 1, 1.5f, 1, 0xFFFFFF, 1, false, false},       // an uneven scale
        {0, 2, 3, 2, 2, 0xFFFFFF, 1, true, false},           // interpolation
    };
    for (const Case& c : cases) {
        Graphics_SetInterpolation(c.interpolate);
        std::vector<uint8_t> drawn[2];
        for (bool oneQuad : {true, false}) {
            Texture_SetTilesAsOneQuad(oneQuad);
            Graphics_Clear(Colour(30, 60, 90));
            sprite->DrawTiled(c.frame, c.x, c.y, c.xScale, c.yScale, true, true, 0, 0, kSide, kSide, c.colour, c.alpha);
            EXPECT_EQ(Graphics_GetBatch().format == VERTEX_FORMAT_TILED, oneQuad && c.oneQuad) << c.x << ", " << c.y;
            Graphics_FlushBatch();
            drawn[oneQuad] = Screen();
        }
        for (int32_t at = 0; at < kSide * kSide; at++)
            ASSERT_EQ(0, std::memcmp(&drawn[0][4 * at], &drawn[1][4 * at], 4))
                << "pixel (" << at % kSide << ", " << at / kSide << ") of the case at " << c.x << ", " << c.y;
    }
}

// A large quad leaves out the cells of its texels that are all clear only where that
// changes no pixel: every case, in every blend mode, must leave the screen as the whole
// quad does, over a background that blending shows through.
TEST_F(SpritePixels, QuadsWithoutTheirClearCellsMatchTheWholeQuadPixelForPixel)
{
    // 64 x 64, all clear but for a few texels about the cells' corner at (32, 32); the
    // cell at (24, 32) is clear with colour, which blend modes that add a clear source's
    // colour show.
    constexpr int32_t side = 64;
    std::vector<uint8_t> pixels(side * side * 4, 0);
    auto set = [&](int32_t x, int32_t y, std::array<uint8_t, 4> c) { std::copy(c.begin(), c.end(), &pixels[4 * (y * side + x)]); };
    for (int32_t y = 32; y < 40; y++)
        for (int32_t x = 24; x < 32; x++) set(x, y, {200, 40, 90, 0});
    set(30, 29, {255, 0, 0, 255});
    set(33, 26, {0, 255, 0, 128});
    set(31, 31, {0, 0, 255, 1});
    set(36, 37, {250, 250, 10, 255});
    CSprite* sprite = Sprite_Get(Sprite_AddEmpty());
    sprite->LoadFromPixels(pixels.data(), side, side, 1, false, false, false, 0, 0, true);
    sprite->DrawExt(0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
    Graphics_FlushBatch();

    struct Case {
        float x, y, xScale, yScale;
        uint32_t colour;
        float alpha;
        int32_t mode; // -1: the factors below
        uint32_t source, destination;
        bool interpolate, fog, leftOut;
    };
    const Case cases[] = {
        {-24, -24, 1, 1, 0xFFFFFF, 1, 0, 0, 0, false, false, true},
        {-56, -54, 2, 2, 0x40FF80, 0.6f, 0, 0, 0, false, false, true},      // whole scales, a colour and alpha
        {40, -24, -1, 1, 0xFFFFFF, 1, 0, 0, 0, false, false, true},         // mirrored
        {-24, -24, 1, 1, 0xFFFFFF, 1, 1, 0, 0, false, false, true},         // add
        {-24, -24, 1, 1, 0xFFFFFF, 1, 2, 0, 0, false, false, false},        // max: a clear source's colour counts
        {-24, -24, 1, 1, 0xFFFFFF, 1, 3, 0, 0, false, false, false},        // subtract
        {-24, -24, 1, 1, 0xFFFFFF, 1, -1, 2, 6, false, false, false},       // a source factor of one
        {-24.5f, -24, 1, 1, 0xFFFFFF, 1, 0, 0, 0, false, false, false},     // between pixels
        {-28, -24, 1.5f, 1, 0xFFFFFF, 1, 0, 0, 0, false, false, false},     // an uneven scale
        {-56, -54, 2, 2, 0xFFFFFF, 1, 0, 0, 0, true, false, false},         // interpolation
        {-24, -24, 1, 1, 0xFFFFFF, 1, 0, 0, 0, false, true, false},         // fog
    };
    for (const Case& c : cases) {
        Graphics_SetInterpolation(c.interpolate);
        Graphics_SetFog(c.fog, 0x00FF00, 0, 1);
        if (c.mode >= 0) Graphics_SetBlendMode(c.mode);
        else Graphics_SetBlendModeExt(c.source, c.destination);
        std::vector<uint8_t> drawn[2];
        for (bool leftOut : {true, false}) {
            Texture_SetClearCellsLeftOut(leftOut);
            Graphics_Clear(Colour(30, 60, 90));
            sprite->DrawExt(0, c.x, c.y, c.xScale, c.yScale, 0, c.colour, c.alpha);
            // The whole quad is two triangles; fewer clear cells' worth of them is more.
            EXPECT_EQ(Graphics_GetBatch().pending != 6, leftOut && c.leftOut) << c.x << ", " << c.y << " mode " << c.mode;
            Graphics_FlushBatch();
            drawn[leftOut] = Screen();
        }
        for (int32_t at = 0; at < kSide * kSide; at++)
            ASSERT_EQ(0, std::memcmp(&drawn[0][4 * at], &drawn[1][4 * at], 4))
                << "pixel (" << at % kSide << ", " << at / kSide << ") of the case at " << c.x << ", " << c.y << " mode "
                << c.mode;
    }
}

} // namespace
