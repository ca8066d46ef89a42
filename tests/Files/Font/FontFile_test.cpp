// Fonts from outline files on the recording device: the glyph records of a writer-made
// face, where the file is looked for, the size of the glyph cache, rendering into cells
// with eviction inside a frame, and antialiasing.
#include "Files/Font/Font.h"
#include "Files/Font/GlyphCache.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "support/ResourceRenderFixture.h"
#include "tools/outlinefont/OutlineFont.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <map>
#include <set>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

using outlinefont::FixtureAdvance;
using outlinefont::FixtureTop;

class FontFiles : public ResourceRenderFixture {
protected:
    void SetUp() override
    {
        ResourceRenderFixture::SetUp();
        Function_RegisterResource();
        Font_Init();
        const std::vector<uint8_t> face = outlinefont::Write(outlinefont::FixtureFace());
        WriteFile(root / "prog" / "face.ttf", std::string(face.begin(), face.end()));
    }
    void TearDown() override
    {
        Graphics_ResetTextState();
        Font_Init();
        g_FontAddAntialias = true;
        g_FontDynamicTextureSize = 1024;
        ResourceRenderFixture::TearDown();
    }

    // font_add at 12 points (16 pixels an em), not bold, not italic.
    const CFontLM* Add(const char* name, int32_t first = 32, int32_t last = 126)
    {
        return Font_Get(int32_t(CallReal("font_add", {Str(name), Real(12.0), Real(0.0), Real(0.0), Real(first), Real(last)})));
    }

    static std::vector<const FontGlyph*> Records(const CFontLM& font, uint16_t character)
    {
        std::vector<const FontGlyph*> out;
        for (const FontGlyph* g : font.m_glyphs)
            if (g->character == character) out.push_back(g);
        return out;
    }

    static std::vector<std::pair<uint16_t, int16_t>> Kerning(const FontGlyph& g)
    {
        std::vector<std::pair<uint16_t, int16_t>> pairs;
        const auto* words = reinterpret_cast<const uint8_t*>(&g + 1);
        for (int16_t i = 0; i < g.kerningCount; i++) {
            uint16_t character;
            int16_t amount;
            std::memcpy(&character, words + 4 * i, 2);
            std::memcpy(&amount, words + 4 * i + 2, 2);
            pairs.emplace_back(character, amount);
        }
        return pairs;
    }

    // The alpha byte of a texel of the font's cache.
    static uint8_t Alpha(const CFontLM& font, int32_t x, int32_t y)
    {
        const CD3DTexture* t = Texture_GetNative(font.m_ownTexture);
        return t->pixels[(size_t(y) * size_t(t->width) + size_t(x)) * 4 + 3];
    }

    void Draw(int32_t font, const char* text)
    {
        Font_SetCurrent(font);
        Graphics_DrawText(0, 0, text, -1, -1);
    }
    size_t DrawsFlushed()
    {
        Graphics_FlushBatch();
        const size_t n = Recording().draws.size();
        Recording_Clear();
        return n;
    }
};

TEST_F(FontFiles, EveryCharacterOfTheFaceGetsItsMetricsAndPairsWithEarlierOnes)
{
    const CFontLM* font = Add("face.ttf");
    ASSERT_NE(font, nullptr);
    // 95 characters and record 0: a space made from the face's own, without an image.
    ASSERT_EQ(font->m_glyphs.size(), 96u);
    const std::vector<const FontGlyph*> spaces = Records(*font, ' ');
    ASSERT_EQ(spaces.size(), 2u);
    const FontGlyph* madeSpace = spaces[0]->x == 0 ? spaces[0] : spaces[1];
    EXPECT_EQ(madeSpace->y, 0);
    EXPECT_EQ(madeSpace->width, 0);
    EXPECT_EQ(madeSpace->shift, 4);

    struct Expected {
        uint16_t character;
        int16_t width, height, shift;
    };
    // Width 2 pixels less than the advance, offset 1; height from the ascender line (12
    // pixels above the baseline) to the glyph's bottom, 3 pixels lower for 'g'.
    for (const Expected& e : {Expected{'A', 4, 12, 6}, Expected{'B', 5, 12, 7}, Expected{'g', 6, 15, 8},
                              Expected{'~', 5, 12, 7}}) {
        SCOPED_TRACE(char(e.character));
        const FontGlyph* g = font->GetGlyph(e.character);
        EXPECT_EQ(g->width, e.width);
        EXPECT_EQ(g->height, e.height);
        EXPECT_EQ(g->shift, e.shift);
        EXPECT_EQ(g->shift, FixtureAdvance(e.character));
        EXPECT_EQ(g->offset, 1);
    }
    EXPECT_EQ(font->GetLineHeight(), 16);
    EXPECT_EQ(font->m_texelInset, 0);
    // Pairs only with characters before this one in the face's order.
    EXPECT_EQ(Kerning(*font->GetGlyph('V')), (std::vector<std::pair<uint16_t, int16_t>>{{'A', -1}}));
    EXPECT_TRUE(Kerning(*font->GetGlyph('A')).empty());
    EXPECT_EQ(Kerning(*font->GetGlyph('o')), (std::vector<std::pair<uint16_t, int16_t>>{{'T', -1}}));
    EXPECT_NE(console.text.find("Font character (0021) glyph=2 width=4, shift=6, offset=1\n"), std::string::npos)
        << console.text;
    // Metrics are there before any image: measuring needs no drawing.
    Font_SetCurrent(Font_Count() - 1);
    EXPECT_EQ(Graphics_StringWidth("AB", -1, -1), 13);
}

// What the library gives for each character with every character before it in the face's
// order on its left: the pairs a run-time font must hold, at most 128 each.
std::map<uint16_t, std::vector<std::pair<uint16_t, int16_t>>> LibraryPairs(const std::vector<uint8_t>& file, float size)
{
    std::map<uint16_t, std::vector<std::pair<uint16_t, int16_t>>> out;
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) return out;
    if (!FT_New_Memory_Face(library, file.data(), FT_Long(file.size()), 0, &face)) {
        FT_Set_Char_Size(face, 0, FT_F26Dot6(size * 64), 96, 96);
        FT_Select_Charmap(face, FT_ENCODING_UNICODE);
        std::vector<std::pair<FT_ULong, FT_UInt>> list;
        FT_UInt glyph;
        for (FT_ULong c = FT_Get_First_Char(face, &glyph); glyph; c = FT_Get_Next_Char(face, c, &glyph))
            list.emplace_back(c, glyph);
        for (size_t k = 0; k < list.size(); k++) {
            auto& pairs = out[uint16_t(list[k].first)];
            for (size_t o = 0; o < k && pairs.size() < 128; o++) {
                FT_Vector amount;
                FT_Get_Kerning(face, list[o].second, list[k].second, FT_KERNING_DEFAULT, &amount);
                if (amount.x) pairs.emplace_back(uint16_t(list[o].first), int16_t((amount.x + 63) >> 6));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return out;
}

TEST_F(FontFiles, KerningPairsAreTheLibrarysWithEveryEarlierCharacter)
{
    // 200 characters with pairs in both orders, some of amount 0, and the last character
    // paired with 150 before it, of which the first 128 are kept.
    outlinefont::Face face;
    for (uint16_t c = 0x100; c < 0x100 + 200; c++) face.glyphs.push_back({c, 512, {{{64, 0}, {64, 640}, {448, 640}, {448, 0}}}});
    std::mt19937 random(11);
    for (int i = 0; i < 400; i++)
        face.kerning.push_back({uint16_t(0x100 + random() % 200), uint16_t(0x100 + random() % 200), int16_t(int(random() % 200) - 100)});
    for (uint16_t c = 0x100; c < 0x100 + 150; c++) face.kerning.push_back({c, 0x100 + 199, -70});
    const std::vector<uint8_t> file = outlinefont::Write(face);
    WriteFile(root / "prog" / "kern.ttf", std::string(file.begin(), file.end()));
    const CFontLM* font = Font_Get(int32_t(CallReal("font_add", {Str("kern.ttf"), Real(24.0), Real(0.0), Real(0.0), Real(32.0), Real(126.0)})));

    const auto expected = LibraryPairs(file, 24);
    ASSERT_EQ(expected.size(), 200u);
    size_t total = 0;
    for (const auto& [character, pairs] : expected) {
        EXPECT_EQ(Kerning(*font->GetGlyph(character)), pairs) << std::hex << character;
        total += pairs.size();
    }
    EXPECT_EQ(expected.at(0x100 + 199).size(), 128u);
    EXPECT_GT(total, 250u);
}

TEST_F(FontFiles, TheFileComesFromTheSaveAreaFirstAndNeverFromOutsideTheTwoFolders)
{
    // The save area's copy has only 'Q'.
    outlinefont::Face q;
    q.glyphs = {{'Q', 512, {{{64, 0}, {64, 640}, {448, 640}, {448, 0}}}}};
    const std::vector<uint8_t> saved = outlinefont::Write(q);
    WriteFile(SaveFolder() / "face.ttf", std::string(saved.begin(), saved.end()));
    const CFontLM* font = Add("face.ttf");
    EXPECT_EQ(font->m_glyphs.size(), 2u);
    EXPECT_EQ(font->GetGlyph('Q')->character, 'Q');

    const std::string outside = (root / "face.ttf").string();
    WriteFile(outside, "not read");
    struct Case {
        std::string name;
        const char* message;
    };
    for (const Case& c : {Case{"missing.ttf", "FreeType :: unable to find font file missing.ttf\n"},
                          Case{"../face.ttf", "FreeType :: unable to find font file ../face.ttf\n"},
                          Case{outside, "unable to find font file"}, Case{"junk.ttf", "Unable to open font file junk.ttf\n"}}) {
        SCOPED_TRACE(c.name);
        WriteFile(root / "prog" / "junk.ttf", "this is no font file at all");
        console.text.clear();
        const int32_t index = int32_t(CallReal("font_add", {Str(c.name.c_str()), Real(12.0), Real(0.0), Real(0.0), Real(32.0), Real(126.0)}));
        // The font still gets its slot, without glyphs or texture.
        ASSERT_TRUE(Font_Exists(index));
        EXPECT_TRUE(Font_Get(index)->m_glyphs.empty());
        EXPECT_EQ(Font_Get(index)->m_ownTexture, -1);
        EXPECT_NE(console.text.find(c.message), std::string::npos) << console.text;
    }
    console.text.clear();
    // A size past what the library takes.
    const int32_t huge = int32_t(CallReal("font_add", {Str("face.ttf"), Real(1e6), Real(0.0), Real(0.0), Real(32.0), Real(126.0)}));
    EXPECT_TRUE(Font_Get(huge)->m_glyphs.empty());
    EXPECT_NE(console.text.find(":: Unable to set font pixel size\n"), std::string::npos) << console.text;
}

TEST_F(FontFiles, TheCacheTextureHalvesWhileItHoldsMoreThanFourTimesTheCellsWanted)
{
    // Cells of 8 + 4 by 16 + 4 pixels with their padding.
    struct Case {
        int32_t first, last, dynamicSize;
        int32_t side, cells;
    };
    for (const Case& c : {Case{32, 126, 1024, 256, 95}, Case{32, 33, 1024, 32, 2}, Case{0, 0, 1024, 256, 96},
                          Case{65, 64, 1024, 256, 96}, Case{32, 126, 64, 64, 18}, Case{32, 126, 1 << 30, 256, 95}}) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " in " << c.dynamicSize);
        g_FontDynamicTextureSize = c.dynamicSize;
        const CFontLM* font = Add("face.ttf", c.first, c.last);
        ASSERT_NE(font->m_glyphCache, nullptr);
        EXPECT_EQ(font->m_glyphCache->textureWidth, c.side);
        EXPECT_EQ(font->m_glyphCache->textureHeight, c.side);
        EXPECT_EQ(font->m_glyphCache->cellCount, c.cells);
        EXPECT_EQ(font->m_ownTexture, font->m_glyphCache->textureId);
        EXPECT_EQ(Texture_GetSlot(font->m_ownTexture)->width, c.side);
    }
}

TEST_F(FontFiles, GlyphsAreRenderedIntoTheLeastRecentCellAndFlushedBeforeEviction)
{
    // Two cells: (12, 2) is the tail and goes first, then (2, 2).
    const CFontLM* font = Add("face.ttf", 32, 33);
    const int32_t index = Font_Count() - 1;
    const FontGlyph* a = font->GetGlyph('A');
    EXPECT_EQ(a->x, 12);
    EXPECT_EQ(a->y, 2);
    // Rendered once and uploaded as its cell of 8 x 16 alone.
    ASSERT_EQ(Recording().rectUpdates.size(), 1u);
    const RecordedRectUpdate& upload = Recording().rectUpdates[0];
    EXPECT_EQ(upload.texture, Texture_GetNative(font->m_ownTexture));
    EXPECT_EQ(std::vector<int32_t>({upload.x, upload.y, upload.width, upload.height}), std::vector<int32_t>({12, 2, 8, 16}));
    font->GetGlyph('A');
    EXPECT_EQ(Recording().rectUpdates.size(), 1u);
    // 'A' is 4 wide from the cell's left and 10 high, from 2 below the cell's top.
    for (int32_t y = 2; y < 16; y++)
        for (int32_t x = 10; x < 20; x++) {
            const bool inside = x >= 12 && x < 16 && y >= 4 && y < 14;
            EXPECT_EQ(Alpha(*font, x, y), inside ? 0xFF : 0) << x << ", " << y;
        }
    Recording_Clear();

    // In one frame: A and B fill both cells, C takes A's and D takes B's, each after a flush.
    Draw(index, "ABCD");
    EXPECT_EQ(DrawsFlushed(), 3u);
    // (Looking a glyph up would render it again: the records are read as they are.)
    EXPECT_EQ(Records(*font, 'A')[0]->x, -1);
    EXPECT_EQ(Records(*font, 'C')[0]->x, 12);
    // C's cell now, cleared of A before C, which starts lower.
    const int32_t cTop = 2 + 12 - FixtureTop('C');
    EXPECT_EQ(Alpha(*font, 12, cTop - 1), 0);
    EXPECT_EQ(Alpha(*font, 12, cTop), 0xFF);

    // Cells go by assignment: the next frame draws D from the cache and evicts C, drawn
    // only in the frame before, for A without a flush.
    VertexBuilder_StartFrame();
    Draw(index, "DA");
    EXPECT_EQ(DrawsFlushed(), 1u);
    EXPECT_EQ(Records(*font, 'C')[0]->x, -1);
    EXPECT_EQ(Records(*font, 'A')[0]->x, 12);
}

TEST_F(FontFiles, GlyphsPastTheCacheTextureAreCutAtItsEdgeOrNotRendered)
{
    // At 1200 points a pixel of the face is 100: one cell of 804 x 1604 on a texture of
    // 1024. '-' is 400 x 800 and starts 400 below the cell's top, so its lower rows would
    // fall past the texture; at 2400 points it is larger than the texture.
    for (const auto& [size, rendered] : {std::pair{1200.0, true}, {2400.0, false}}) {
        SCOPED_TRACE(size);
        const CFontLM* font =
            Font_Get(int32_t(CallReal("font_add", {Str("face.ttf"), Real(size), Real(0.0), Real(0.0), Real(32.0), Real(126.0)})));
        ASSERT_EQ(font->m_glyphCache->textureWidth, 1024);
        EXPECT_EQ(font->m_glyphCache->cellCount, 1);
        const FontGlyph* dash = font->GetGlyph('-');
        EXPECT_EQ(dash->x, 2);
        EXPECT_EQ(Alpha(*font, 2, 2 + 400 * int32_t(size) / 1200), rendered ? 0xFF : 0);
        EXPECT_EQ(Alpha(*font, 2, 1023), rendered ? 0xFF : 0);
        EXPECT_EQ(Alpha(*font, 2, 1), 0);
    }
}

TEST_F(FontFiles, WithoutAntialiasingEveryTexelIsClearOrSolid)
{
    for (const bool antialias : {true, false}) {
        SCOPED_TRACE(antialias ? "antialiased" : "not antialiased");
        Call("font_add_enable_aa", {Real(antialias ? 1.0 : 0.0)});
        const CFontLM* font = Add("face.ttf");
        EXPECT_EQ(font->m_antialias, antialias ? 3 : 0);
        const FontGlyph* slash = font->GetGlyph('/');
        std::set<int> alphas;
        for (int32_t y = slash->y; y < slash->y + font->m_glyphCache->cellHeight; y++)
            for (int32_t x = slash->x; x < slash->x + font->m_glyphCache->cellWidth; x++) alphas.insert(Alpha(*font, x, y));
        EXPECT_TRUE(alphas.count(0xFF));
        const bool partial = alphas.size() > 2 || !alphas.count(0);
        EXPECT_EQ(partial, antialias);
    }
}

} // namespace
