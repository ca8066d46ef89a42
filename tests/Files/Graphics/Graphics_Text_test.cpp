// Text layout and glyph drawing on the recording device: splitting and word wrap,
// alignment, measuring, and the glyph quads of the four line drawers.
#include "Files/Font/Font.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Primitives.h"
#include "support/FontFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace graphics_text_test {

// Every printable character 6 wide and 10 high; 'A' and 'B' with their own boxes.
datafile::Font Mono()
{
    // Codes below 32 get no glyph, so \x01 is missing from this font; the skipped-character check
    // further down relies on that.
    std::vector<datafile::FontGlyph> glyphs;
    for (uint16_t c = 32; c < 127; c++) {
        if (c == 'A') glyphs.push_back(Glyph('A', 2, 3, 4, 5, 6, 1));
        else if (c == 'B') glyphs.push_back(Glyph('B', 10, 3, 3, 5, 4, 0));
        else glyphs.push_back(Glyph(c, 20, 20, 4, 10, 6));
    }
    return FontOf(glyphs, "fntMono");
}

class Text : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // Both glyphs have a shift of 0, so a line of them measures 0 wide although each quad
        // still covers 4 texels of glyph. The gradient test selects this font as index 1.
        datafile::Font zero = FontOf({Glyph('a', 20, 20, 4, 10, 0), Glyph('b', 30, 20, 4, 10, 0)}, "fntZero");
        ASSERT_TRUE(Load(FontFile::Make({Mono(), zero})));
        Font_SetCurrent(0);
    }
    void TearDown() override
    {
        Graphics_ResetTextState();
        FontTest::TearDown();
    }

    // Lines come back as zero-terminated runs of 32-bit characters. The cast to char keeps a
    // single byte of each, so the texts passed in must stay within ASCII.
    static std::vector<std::string> Split(const char* text, int32_t width)
    {
        TextLines lines;
        Graphics_SplitTextLines(text, width, &lines);
        std::vector<std::string> out;
        for (size_t i = 0; i < lines.Count(); i++) {
            std::string line;
            for (const uint32_t* c = lines.Line(i); *c; c++) line += char(*c);
            out.push_back(line);
        }
        return out;
    }
    // Y grows downwards, so the smallest y is the top edge. v[from] is read before the loop and
    // must exist; one glyph takes 6 vertices.
    static float MinY(const std::vector<DrawnVertex>& v, size_t from, size_t n)
    {
        float y = v[from].y;
        for (size_t i = from; i < from + n; i++) y = std::min(y, v[i].y);
        return y;
    }
};

TEST_F(Text, SplittingAndWrapping)
{
    // Width -1 splits at line breaks alone, while 0 or more wraps at spaces. version2 decides
    // whether # is a line break.
    struct Case {
        const char* text;
        int32_t width;
        bool version2;
        std::vector<std::string> lines;
    };
    // CR and LF in either order make one break when splitting, and a break at the very end adds no
    // empty line. When wrapping, "abcdefgh" needs 8 * 6 = 48 of 30 but has no space to break at,
    // so it stays whole.
    const Case cases[] = {
        {"a\r\nb", -1, true, {"a", "b"}},
        {"a\n\rb", -1, true, {"a", "b"}},
        {"a\n\nb", -1, true, {"a", "", "b"}},
        {"a\r\n\r\nb", -1, true, {"a", "", "b"}},
        {"ab\n", -1, true, {"ab"}},
        {"", -1, true, {}},
        // Width 0 draws nothing, leading spaces or not.
        {"ab", 0, true, {}},
        {"  ab cd", 0, true, {}},
        // 6 per character: "ab cd" fills 30 exactly, "ab cde" breaks before the word.
        {"ab cd ef", 30, true, {"ab cd", "ef"}},
        {"ab cde", 30, true, {"ab", "cde"}},
        {"abcdefgh ij", 30, true, {"abcdefgh", "ij"}},
        {"ab   cd", 12, true, {"ab", "  cd"}}, // leading spaces stay, unmeasured
        // Wrapping breaks only at LF; CR is measured like any character.
        {"a\nb", 100, true, {"a", "b"}},
        {"a\n\nb", 100, true, {"a", "", "b"}},
        {"a\rb", 100, true, {"a\rb"}},
        {"a#b", -1, true, {"a#b"}},
        {"a#b", -1, false, {"a", "b"}},
        {"a\\#b", -1, false, {"a#b"}},
        {"a\\#b", -1, true, {"a\\#b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" width " << c.width << " version 2 " << c.version2);
        g_Version2 = c.version2;
        EXPECT_EQ(Split(c.text, c.width), c.lines);
    }
}

TEST_F(Text, MeasuringTakesTheWidestLineAndTheLineHeight)
{
    EXPECT_EQ(Graphics_StringWidth("ab\nabcd\nc", -1, -1), 24);
    EXPECT_EQ(Graphics_StringWidth("", -1, -1), 0);
    EXPECT_EQ(Graphics_StringHeight("", -1, -1), 0);
    // One line has no gap after it, so the separation of 40 has no effect. For n lines the height
    // is the line height plus n - 1 separations.
    EXPECT_EQ(Graphics_StringHeight("a", 40, -1), 10);
    EXPECT_EQ(Graphics_StringHeight("a\nb\nc", 15, -1), 10 + 2 * 15);
    EXPECT_EQ(Graphics_StringHeight("ab cd ef", -1, 30), 20);
}

TEST_F(Text, GlyphQuadsCarryTheBorderAndThePageCoordinates)
{
    Direct_draw_set_colour(0x00FF00);
    Graphics_DrawText(10, 20, "AB", -1, -1);
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    // 'A': offset 1, so its border starts at the pen; 4 + 2 wide, 5 + 2 high.
    EXPECT_FLOAT_EQ(v[0].x, 10);
    EXPECT_FLOAT_EQ(v[0].y, 19);
    EXPECT_FLOAT_EQ(v[2].x, 16);
    EXPECT_FLOAT_EQ(v[2].y, 26);
    // The page is 64 texels a side. A's box starts at (2, 3), so with the border the quad runs
    // from (1, 2) to (2 + 4 + 1, 3 + 5 + 1) = (7, 9).
    EXPECT_FLOAT_EQ(v[0].u, 1.0f / 64);
    EXPECT_FLOAT_EQ(v[0].v, 2.0f / 64);
    EXPECT_FLOAT_EQ(v[2].u, 7.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 9.0f / 64);
    EXPECT_EQ(v[0].colour, 0xFF00FF00u);
    // 'B' starts after A's shift of 6.
    EXPECT_FLOAT_EQ(v[6].x, 15);

    // A character without a glyph (and no U+25AF) is skipped without moving the pen.
    Graphics_DrawText(10, 20, "A\x01" "B", -1, -1);
    // The literal above is in two pieces because \x01B would be read as the single escape 0x1B.
    EXPECT_FLOAT_EQ(Drawn()[6].x, 15);
}

TEST_F(Text, AlignmentsPlaceTheLines)
{
    Graphics_SetTextVAlign(1);
    // The block being aligned is 3 * 15 = 45 high, with a full separation for the last line too,
    // where Graphics_StringHeight would give 10 + 2 * 15 = 40.
    Graphics_DrawText(0, 100, "a\nb\nc", 15, -1);
    std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 18u);
    // Three lines of 15: 45 / 2 truncated to 22; each glyph's border starts a texel up.
    EXPECT_FLOAT_EQ(MinY(v, 0, 6), 100 - 22 - 1);
    EXPECT_FLOAT_EQ(MinY(v, 6, 6), 100 - 22 + 15 - 1);

    Graphics_SetTextVAlign(2);
    Graphics_SetTextHAlign(2);
    Graphics_DrawText(100, 100, "abc", -1, -1);
    v = Drawn();
    EXPECT_FLOAT_EQ(MinY(v, 0, 18), 100 - 10 - 1);
    // Right alignment ends the line at x 100: 3 characters of 6 start it at 82, and the border
    // reaches one texel further left.
    EXPECT_FLOAT_EQ(v[0].x, 100 - 18 - 1);

    Graphics_SetTextHAlign(5);
    EXPECT_EQ(Graphics_GetTextHAlign(), 0);
}

TEST_F(Text, CornerIdsMarkTheFourCornersOfEveryGlyph)
{
    Graphics_SetCornerId(true);
    Graphics_DrawText(0, 0, "A", -1, -1);
    const std::vector<DrawnVertex> v = Drawn();
    // Switched off before the first assertion, because a failed ASSERT leaves the test at once and
    // the flag would stay on.
    Graphics_SetCornerId(false);
    ASSERT_EQ(v.size(), 6u);
    // TL, TR, BR, BR, BL, TL.
    const uint32_t bits[] = {0, 1, 0x10000, 0x10000, 0x10001, 0};
    for (size_t i = 0; i < 6; i++) EXPECT_EQ(v[i].colour & 0x10001, bits[i]) << i;
}

TEST_F(Text, TransformedLinesTurnOnlyPastTheirThreshold)
{
    const CFontLM* font = Font_Get(0);
    const uint32_t line[] = {'A', 0};
    font->DrawLineTransformed(50, 50, line, 1, 1, 0.0005f, 0xFFFFFF, 1);
    std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // v[0] and v[1] are the ends of the top edge. Turning 6 texels by 0.0005 degrees would move
    // one end by about 5e-5, more than this comparison forgives near 49, so equality shows that
    // the angle was dropped.
    EXPECT_FLOAT_EQ(v[0].y, v[1].y);
    EXPECT_FLOAT_EQ(v[0].x, 50); // x + (offset - 1) * xs

    font->DrawLineTransformed(50, 50, line, 1, 1, 0.002f, 0xFFFFFF, 1);
    v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NE(v[0].y, v[1].y);

    // 90 degrees: the top edge runs upwards from the pen.
    font->DrawLineTransformed(50, 50, line, 1, 1, 90, 0xFFFFFF, 1);
    v = Drawn();
    EXPECT_NEAR(v[1].x, v[0].x, 1e-4);
    EXPECT_NEAR(v[1].y, v[0].y - 6, 1e-4);
}

TEST_F(Text, AlphaBytesAreClampedAndTruncated)
{
    const uint32_t line[] = {'A', 0};
    // 0.5 * 255 = 127.5 is cut to 127, not rounded up; values outside 0 to 1 stop at the nearer
    // end.
    for (auto [alpha, byte] : {std::pair{1.5f, 0xFFu}, {-0.2f, 0u}, {0.5f, 127u}}) {
        Font_Get(0)->DrawLine(0, 0, line, 0x0000FF, alpha);
        EXPECT_EQ(Drawn()[0].colour, byte << 24 | 0x0000FFu) << alpha;
    }
}

TEST_F(Text, GradientsOfALineWithoutWidthTakeTheLeftColours)
{
    Font_SetCurrent(1);
    Graphics_DrawTextColour(0, 0, "ab", -1, -1, 0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF, 1);
    const std::vector<DrawnVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    for (size_t quad = 0; quad < 2; quad++) {
        // Vertices 0 and 1 are the top corners of a quad, 2 and 4 the bottom ones. A line width of
        // 0 gives no position to blend by, so the right-hand colours 2 and 3 do not show.
        EXPECT_EQ(v[quad * 6 + 0].colour, 0xFF0000FFu);
        EXPECT_EQ(v[quad * 6 + 1].colour, 0xFF0000FFu);
        EXPECT_EQ(v[quad * 6 + 2].colour, 0xFF00FFFFu);
        EXPECT_EQ(v[quad * 6 + 4].colour, 0xFF00FFFFu);
    }

    // With width the top runs from colour 1 at the left to colour 2 at the right.
    Font_SetCurrent(0);
    Graphics_DrawTextColour(0, 0, "aa", -1, -1, 0x000000, 0x0000FF, 0, 0, 1);
    const std::vector<DrawnVertex> w = Drawn();
    ASSERT_EQ(w.size(), 12u);
    EXPECT_EQ(w[0].colour & 0xFF, 0u);
    // The line is 12 wide and the first glyph's share ends at 6, halfway: 255 / 2 = 127.5 becomes
    // 128, rounded here, while alpha bytes are truncated.
    EXPECT_EQ(w[1].colour & 0xFF, 128u);
    EXPECT_EQ(w[7].colour & 0xFF, 255u);
}

TEST_F(Text, TheDefaultFontsDrawWithoutAValidFont)
{
    for (bool version2 : {true, false}) {
        SCOPED_TRACE(version2);
        Graphics_TextShutdown();
        g_Version2 = version2;
        Font_SetCurrent(7);
        EXPECT_EQ(Font_GetCurrent(), -1);
        const CFontLM* font = Graphics_TextFont();
        EXPECT_EQ(font->m_fontName, version2 ? "Roboto Mono" : "debug");
        EXPECT_FLOAT_EQ(font->m_texelInset, version2 ? 0 : 0.5f);
        EXPECT_EQ(font->m_glyphs.size(), version2 ? 96u : 105u);
        Graphics_DrawText(10, 10, "A", -1, -1);
        const std::vector<DrawnVertex> v = Drawn();
        ASSERT_EQ(v.size(), 6u);
        const FontGlyph* a = font->GetGlyph('A');
        // The inset widens the quad equally on both sides, beyond the border: with 0.5 the left
        // edge is at 8.5 and the right at 9.5 + width + 2.
        EXPECT_FLOAT_EQ(v[0].x, 10 - 1 - font->m_texelInset);
        EXPECT_FLOAT_EQ(v[2].x, 10 - 1 + font->m_texelInset + float(a->width + 2));
    }
}

} // namespace
