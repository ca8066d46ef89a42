// What the shape, quad and primitive-list drawers put on screen through the GL ES
// device, checked against values worked out by hand.
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Splash.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Option/Options.h"
#include "tests/gpu/GpuFixture.h"
#include "tools/datafile/DataFile.h"
#include "support/FakeClock.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

class Drawing : public GpuTest {
protected:
    void SetUp() override
    {
        GpuTest::SetUp();
        g_DrawColour = int32_t(0xFF000000);
    }
    void TearDown() override
    {
        g_DrawColour = int32_t(0xFF000000);
        GpuTest::TearDown();
    }
    // Flushes, then reads.
    static Rgba At(int32_t x, int32_t y)
    {
        Graphics_FlushBatch();
        return ScreenPixel(x, y);
    }
    int32_t Texture(int32_t width, int32_t height, const std::vector<uint32_t>& colours)
    {
        return Texture_CreateFromPixels(width, height, reinterpret_cast<const uint8_t*>(colours.data()),
                                        uint32_t(colours.size() * 4));
    }
};

TEST_F(Drawing, AFilledRectangleCoversItsCornersAndNoMore)
{
    Graphics_Clear(Colour(0, 0, 0));
    Direct_draw_set_colour(0x0000FF);
    Direct_draw_rectangle(2, 3, 9, 10, false);
    EXPECT_TRUE(Near(At(2, 3), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(At(9, 10), {255, 0, 0, 255}, 0));
    for (auto [x, y] : {std::pair{1, 5}, {10, 5}, {5, 2}, {5, 11}, {10, 11}})
        EXPECT_TRUE(Near(At(x, y), {0, 0, 0, 255}, 0)) << x << ", " << y;
}

TEST_F(Drawing, ShapesOfShortVerticesDrawToo)
{
    Graphics_Clear(Colour(0, 0, 0));
    Direct_draw_set_colour(0x00FF00);
    Graphics_DrawCircle(7, 7, 4, false); // centred on (8, 8) after the offset
    EXPECT_TRUE(Near(At(11, 8), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(At(13, 8), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(At(8, 8), {0, 255, 0, 255}, 0));
    EXPECT_TRUE(Near(At(1, 1), {0, 0, 0, 255}, 0));
}

TEST_F(Drawing, CornerColoursFollowAQuadTurnedAQuarter)
{
    const int32_t page = Texture(16, 16, std::vector<uint32_t>(256, Colour(255, 255, 255)));
    const CTexturePageEntry entry = {0, 0, 8, 8, 0, 0, 8, 8, 8, 8, int16_t(page)};
    const uint32_t colours[4] = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}; // TL red, TR green, BR blue, BL white
    Graphics_Clear(Colour(0, 0, 0));
    Graphics_SetInterpolation(false);
    // Anchored at TL (4, 12): TR turns up to (4, 4), BL right to (12, 12).
    ASSERT_TRUE(TexturePage_DrawGeneral(&entry, 0, 0, 8, 8, 4, 12, 1, 1, 3.14159265f / 2, colours, 1.0));
    // Pixels next to each corner are mostly that corner's colour.
    auto dominated = [](const Rgba& c, int strong) {
        for (int i = 0; i < 3; i++)
            if ((strong >> i & 1) ? c[i] < 200 : c[i] > 60) return ::testing::AssertionFailure() << c;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(dominated(At(4, 11), 0b001)) << "TL";
    EXPECT_TRUE(dominated(At(4, 4), 0b010)) << "TR";
    EXPECT_TRUE(dominated(At(11, 4), 0b100)) << "BR";
    EXPECT_TRUE(dominated(At(11, 11), 0b111)) << "BL";
    EXPECT_TRUE(Near(At(2, 8), {0, 0, 0, 255}, 0)) << "nothing left of the anchor";
}

TEST_F(Drawing, ATexturedPrimitiveListTriangleSamplesItsTexture)
{
    const int32_t texture = Texture(2, 1, {Colour(255, 0, 0), Colour(0, 0, 255)});
    Graphics_Clear(Colour(0, 0, 0));
    Graphics_SetInterpolation(false);
    // The top-left half of the screen, u running 0..1 over its first 16 pixels.
    Graphics_PrimitiveBegin(PR_TRIANGLELIST, texture);
    Graphics_AddVertexTextureColour(0, 0, 0, 0, 0xFFFFFF, 1);
    Graphics_AddVertexTextureColour(32, 0, 2, 0, 0xFFFFFF, 1);
    Graphics_AddVertexTextureColour(0, 32, 0, 2, 0x00FFFF, 1);
    Graphics_PrimitiveEnd();
    EXPECT_TRUE(Near(At(4, 0), {255, 0, 0, 255}, 0));
    // The vertex colours lose their blue towards the third vertex: 255 · (1 − y / 32).
    EXPECT_TRUE(Near(At(12, 0), {0, 0, 251, 255}));
    EXPECT_TRUE(Near(At(12, 15), {0, 0, 131, 255}));
}

TEST_F(Drawing, AdditiveBlendingOverAKnownBackground)
{
    Graphics_Clear(Colour(100, 150, 200));
    Graphics_SetBlendMode(1);
    Graphics_SetAlpha(0.5);                          // byte 127
    Direct_draw_set_colour(Colour(50, 80, 40) & 0xFFFFFF);
    Direct_draw_rectangle(0, 0, 15, 15, false);
    // dst + src * 127/255: 100 + 24.9, 150 + 39.8, 200 + 19.9; alpha saturates.
    EXPECT_TRUE(Near(At(8, 8), {125, 190, 220, 255}));
}

TEST_F(Drawing, ClearAlphaSetsEveryChannel)
{
    Direct_draw_set_colour(0x0000FF);
    Direct_draw_rectangle(0, 0, 15, 15, false);
    Graphics_ClearAlpha(0x336699, 0.5);
    EXPECT_TRUE(Near(At(8, 8), {0x99, 0x66, 0x33, 127}, 0)) << "the rectangle before it was flushed and cleared over";
}

TEST_F(Drawing, TheSplashFitsItsPictureIntoTheWindowKeepingItsRatio)
{
    // A red picture twice as wide as high in the square window: a quarter of the height
    // stays empty above and below it.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qv_splash_" + std::to_string(getpid()) + ".png")).string();
    const std::vector<uint8_t> png = datafile::PngImage(4, 2, [] {
        std::vector<uint8_t> red;
        for (int i = 0; i < 8; i++) red.insert(red.end(), {255, 0, 0, 255});
        return red;
    }());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    FakeClock clock;
    FakeClockScope scope(clock);

    Graphics_Clear(Colour(0, 0, 0));
    Splash_DrawFrame(0, path.c_str());
    EXPECT_TRUE(Near(ScreenPixel(0, 4), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(15, 11), {255, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 3), {0, 0, 0, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 12), {0, 0, 0, 255}, 0));
    EXPECT_LT(clock.now, 500000) << "the first frame does not wait";
    Splash_DrawFrame(1, path.c_str());
    EXPECT_GE(clock.now, 500000) << "later ones wait half a second";
    Splash_DrawFrame(-1, nullptr);
    std::filesystem::remove(path);
}

} // namespace
