// Text in a font added from an outline file, drawn on the GL ES device and read back from
// the screen: each glyph's pixels are where its pen, offset and metrics put them, the line
// is as wide as string_width says, and a cache smaller than the line still draws it whole.
#include "Files/Font/Font.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/VertexBuilder.h"
#include "gpu/GpuBuiltinFixture.h"
#include "tools/outlinefont/OutlineFont.h"

#include <string>

namespace {

using outlinefont::FixtureAdvance;
using outlinefont::FixtureTop;

class FontFilePixels : public GpuBuiltinFixture {
protected:
    FontFilePixels() : GpuBuiltinFixture(32) {}
    void SetUp() override
    {
        GpuBuiltinFixture::SetUp();
        if (IsSkipped()) return;
        Function_RegisterResource();
        Function_RegisterGraphic();
        const std::vector<uint8_t> face = outlinefont::Write(outlinefont::FixtureFace());
        WriteFile(root / "prog" / "face.ttf", std::string(face.begin(), face.end()));
        Direct_draw_set_colour(0xFFFFFF);
        Graphics_Clear(0xFF000000); // opaque black
    }
    void TearDown() override
    {
        Graphics_ResetTextState();
        Font_Init();
        GpuBuiltinFixture::TearDown();
    }

    // Every pixel of the screen is white inside a glyph's box and black elsewhere: boxes
    // run from 1 pixel right of the pen to 1 before the advance, from the top of the
    // glyph down to the baseline 12 pixels below the line's top.
    void ExpectGlyphs(const std::string& text, int32_t x, int32_t y)
    {
        Graphics_FlushBatch();
        std::vector<bool> lit(size_t(m_side * m_side), false);
        int32_t pen = x;
        for (char c : text) {
            for (int32_t row = y + 12 - FixtureTop(c); row < y + 12; row++)
                for (int32_t column = pen + 1; column < pen + FixtureAdvance(c) - 1; column++)
                    lit[size_t(row * m_side + column)] = true;
            pen += FixtureAdvance(c);
        }
        for (int32_t row = 0; row < m_side; row++)
            for (int32_t column = 0; column < m_side; column++)
                ASSERT_EQ(ScreenPixel(column, row), lit[size_t(row * m_side + column)] ? 0xFFFFFFFFu : 0xFF000000u)
                    << column << ", " << row;
    }
};

TEST_F(FontFilePixels, GlyphsCoverTheirBoxesAndTheLineIsAsWideAsMeasured)
{
    const int32_t font = int32_t(CallReal("font_add", {Str("face.ttf"), Real(12.0), Real(0.0), Real(0.0), Real(32.0), Real(126.0)}));
    Font_SetCurrent(font);
    EXPECT_EQ(CallReal("string_width", {Str("AB")}), FixtureAdvance('A') + FixtureAdvance('B'));
    Graphics_DrawText(1, 2, "AB", -1, -1);
    ExpectGlyphs("AB", 1, 2);
}

TEST_F(FontFilePixels, ALineWithMoreGlyphsThanCellsIsDrawnWhole)
{
    // Two cells: C and D each evict a glyph already queued in this frame.
    const int32_t font = int32_t(CallReal("font_add", {Str("face.ttf"), Real(12.0), Real(0.0), Real(0.0), Real(32.0), Real(33.0)}));
    Font_SetCurrent(font);
    Graphics_DrawText(0, 3, "ABCD", -1, -1);
    ExpectGlyphs("ABCD", 0, 3);
}

} // namespace
