// Text drawn through the GL ES device with a writer-made font whose glyph images are solid
// rectangles on a clear page, read back from the screen target: each glyph covers exactly
// the pixels its pen position, offset and size give it.
#include "Files/Code/Function.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Runner/GameFile.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/FontFile.h"

namespace {

class TextPixels : public GpuTest {
protected:
    void TearDown() override
    {
        Graphics_ResetTextState();
        GpuTest::TearDown();
        font.reset();
        Function_FreeAll();
    }
    std::optional<FontFile> font;
};

TEST_F(TextPixels, GlyphsCoverTheRectanglesOfTheirOffsetsAndShifts)
{
    // 'A' red 3 x 4 with shift 4; 'B' blue 2 x 4 with offset 1 and shift 3.
    font.emplace();
    ASSERT_TRUE(font->Load(FontFile::Make({FontOf({Glyph('A', 2, 2, 3, 4, 4), Glyph('B', 8, 2, 2, 4, 3, 1)})},
                                          {{2, 2, 3, 4, 0xFF0000FF}, {8, 2, 2, 4, 0x0000FFFF}})));
    Font_SetCurrent(0);
    Direct_draw_set_colour(0xFFFFFF);

    auto expect = [](int32_t aLeft, int32_t bLeft) {
        for (int32_t y = 0; y < kSide; y++)
            for (int32_t x = 0; x < kSide; x++) {
                Rgba want{{0, 0, 0, 255}};
                if (y >= 3 && y < 7 && x >= aLeft && x < aLeft + 3) want = {{255, 0, 0, 255}};
                if (y >= 3 && y < 7 && x >= bLeft && x < bLeft + 2) want = {{0, 0, 255, 255}};
                EXPECT_TRUE(Near(ScreenPixel(x, y), want, 0)) << x << ", " << y;
            }
    };

    Graphics_Clear(Colour(0, 0, 0));
    Graphics_DrawText(1, 3, "AB", -1, -1);
    Graphics_FlushBatch();
    expect(1, 6);

    // Right alignment moves the line left by its width, 4 + 3.
    Graphics_Clear(Colour(0, 0, 0));
    Graphics_SetTextHAlign(2);
    Graphics_DrawText(12, 3, "AB", -1, -1);
    Graphics_FlushBatch();
    expect(5, 10);
}

// Both built-in fonts draw from the program's own sheet; freeing every texture at shutdown
// must free only what the textures own.
TEST_F(TextPixels, BuiltinFontsDrawAndAreFreedWithTheTextures)
{
    for (const bool version2 : {true, false}) {
        SCOPED_TRACE(version2 ? "version-2 font" : "legacy font");
        g_Version2 = version2;
        Direct_draw_set_colour(0xFFFFFF);
        Graphics_Clear(Colour(0, 0, 0));
        Graphics_DrawText(0, 0, "MM", -1, -1);
        Graphics_FlushBatch();
        int32_t lit = 0;
        for (int32_t y = 0; y < kSide; y++)
            for (int32_t x = 0; x < kSide; x++) lit += ScreenPixel(x, y)[0] > 128;
        EXPECT_GT(lit, 8);
        Graphics_TextShutdown();
        Texture_FreeAll();
    }
    g_Version2 = false;
}

} // namespace
