// Fonts on writer-made data files: FONT in both layouts, the checks of a damaged entry,
// glyph lookup and measuring, sprite fonts, and the font builtins.
#include "Files/Font/Font.h"
#include "Files/Function/Function_Resource.h"
#include "support/FontFile.h"

#include <gtest/gtest.h>

namespace font_test {

using datafile::DataFile;

// Extends the shared FontTest fixture with one helper. Tests that load data describe fonts as
// plain structs, let FontFile::Make turn them into a data file and read the result back through
// Font_Get or the builtins, so an expected value covers the stored layout and its reader together.
class Fonts : public FontTest {
protected:
    // Returns the codes in the order the font holds its glyphs, so comparing with a literal list
    // checks the order as well as the set.
    std::vector<uint16_t> Characters(const CFontLM& font)
    {
        std::vector<uint16_t> out;
        for (const FontGlyph* g : font.m_glyphs) out.push_back(g->character);
        return out;
    }
};

TEST_F(Fonts, WriterRoundTripsBothLayouts)
{
    for (uint8_t version : {uint8_t(16), uint8_t(17)}) {
        SCOPED_TRACE(testing::Message() << "format version " << int(version));
        // The glyphs are handed over as b, then a, while the loaded font must list a, then b.
        // Their heights differ (9 and 12) so that the line height can show which one it came from.
        datafile::Font f = FontOf({Glyph('b', 10, 2, 5, 9, 6, 1), Glyph('a', 1, 2, 4, 12, 5, -1)}, "fntScore");
        f.fontName = "Mono";
        f.size = 14;
        f.bold = true;
        f.charset = 1;
        f.antialias = 2;
        f.first = 33;
        f.last = 90;
        f.xScale = 1.5f;
        f.yScale = 2;
        f.verticalOffset = 3;
        // Index 0 is the b glyph here, in the order given above, not in the loaded order.
        f.glyphs[0].kerning = {{'a', -2}, {'c', 1}};
        // The empty first slot must still take index 0: the count becomes 2, Font_Exists(0) is
        // false and the real font is found at 1. Closing such gaps would shift the indices of the
        // fonts behind them.
        ASSERT_TRUE(Load(FontFile::Make({std::nullopt, f}, {}, version)));
        ASSERT_EQ(Font_Count(), 2);
        EXPECT_FALSE(Font_Exists(0));
        EXPECT_EQ(Font_Find("fntScore"), 1);
        EXPECT_STREQ(Font_GetName(1), "fntScore");
        const CFontLM* font = Font_Get(1);
        EXPECT_EQ(font->m_fontName, "Mono");
        EXPECT_FLOAT_EQ(font->m_size, 14);
        EXPECT_TRUE(font->m_bold);
        EXPECT_FALSE(font->m_italic);
        EXPECT_EQ(font->m_first, 33);
        EXPECT_EQ(font->m_charset, 1);
        EXPECT_EQ(font->m_antialias, 2);
        EXPECT_EQ(font->m_last, 90);
        EXPECT_FLOAT_EQ(font->m_xScale, 1.5f);
        EXPECT_FLOAT_EQ(font->m_yScale, 2);
        // Earlier layouts have no vertical offset: the glyph count stands in its place.
        EXPECT_EQ(font->m_verticalOffset, version >= 17 ? 3 : 0);
        // An ASSERT, because the next line follows the pointer.
        ASSERT_NE(font->m_entry, nullptr);
        EXPECT_TRUE(Texture_Exists(font->m_entry->texture));
        EXPECT_EQ(font->m_textureWidth, 64);
        EXPECT_EQ(font->GetTexture(), reinterpret_cast<intptr_t>(font->m_entry));
        EXPECT_EQ(Characters(*font), (std::vector<uint16_t>{'a', 'b'}));
        EXPECT_EQ(font->GetGlyph('b')->kerningCount, 2);
        EXPECT_EQ(font->GetGlyph('a')->offset, -1);
        // The tallest glyph sets the unscaled height: 12 from a, not 9 from b. GetLineHeight then
        // applies the vertical scale, 12 * 2 = 24.
        EXPECT_EQ(font->m_lineHeight, 12);
        EXPECT_EQ(font->GetLineHeight(), 24);
    }
}

TEST_F(Fonts, SizesFromVersion17MayBeNegatedFloats)
{
    struct Case {
        uint8_t version;
        float size;
        bool asFloat;
        float read;
    };
    // The second case is a whole number stored as a float. It fails if a reader tells the two
    // forms apart by a fraction instead of by how the size is stored.
    for (const Case& c : {Case{17, 10.5f, true, 10.5f}, Case{17, 9, true, 9}, Case{17, 12, false, 12},
                          Case{16, 11, false, 11}}) {
        SCOPED_TRACE(testing::Message() << int(c.version) << " " << c.size);
        datafile::Font f = FontOf({Glyph('a', 1, 1, 2, 2, 3)});
        f.size = c.size;
        f.sizeAsFloat = c.asFloat;
        ASSERT_TRUE(Load(FontFile::Make({f}, {}, c.version)));
        EXPECT_FLOAT_EQ(Font_Get(0)->m_size, c.read);
    }
}

TEST_F(Fonts, DamagedEntriesFailTheLoadAndLeaveNoFonts)
{
    // Body: count, one entry offset, then the entry from byte 8 with its glyph offsets
    // from byte 56 and the glyph record right after them.
    struct Case {
        const char* what;
        uint32_t offset, value;
    };
    // Offsets count from the start of the chunk body. The page entry lies 28 bytes into the entry
    // (8 + 28 = 36) and the glyph count 44 bytes in (52). 0x7FFFFFF0 is positive but only 16 below
    // 2^31, so a bounds check that adds a record size in signed 32-bit arithmetic can overflow.
    for (const Case& c : {Case{"entry count", 0, 1000}, Case{"entry offset", 4, 0x7FFFFFF0},
                          Case{"page entry", 36, 0x7FFFFFF0}, Case{"glyph count", 52, 0x10000000},
                          Case{"glyph offset", 56, 0x7FFFFFF0}, Case{"kerning count", 60 + 14, 0x7FFF}}) {
        SCOPED_TRACE(c.what);
        datafile::FontGlyph glyph = Glyph('a', 1, 1, 2, 2, 3);
        // A real kerning pair gives the glyph a true count of 1, which the last case replaces with
        // 0x7FFF.
        glyph.kerning = {{'b', 1}};
        DataFile df = FontFile::Make({FontOf({glyph})});
        df.damage.patches.push_back({"FONT", c.offset, c.value});
        EXPECT_FALSE(Load(df));
        // A failed load must not leave the entries it had already read.
        EXPECT_EQ(Font_Count(), 0);
    }
}

TEST_F(Fonts, MissingCharactersFallBackToTheBoxGlyphOnce)
{
    ASSERT_TRUE(Load(FontFile::Make({FontOf({Glyph('a', 1, 1, 2, 2, 3), Glyph(0x25AF, 4, 1, 2, 2, 7)}),
                                     FontOf({Glyph('a', 1, 1, 2, 2, 3)})})));
    const CFontLM* boxed = Font_Get(0);
    EXPECT_EQ(boxed->GetGlyph('z')->character, 0x25AF);
    // Glyph codes are 16-bit, so 0x1F600 cannot be stored as one. It must take the box glyph's
    // shift of 7, not be cut down to 0xF600 and looked up.
    EXPECT_EQ(boxed->GetCharShift(0x1F600), 7);
    const CFontLM* plain = Font_Get(1);
    EXPECT_EQ(plain->GetGlyph('z'), nullptr);
    // Asking for the box character itself in a font without it must end in null; a fallback that
    // looked itself up again would never finish.
    EXPECT_EQ(plain->GetGlyph(0x25AF), nullptr);
    EXPECT_EQ(plain->GetCharShift('z'), 0);
}

TEST_F(Fonts, TextWidthIsTruncatedAfterEveryCharacter)
{
    datafile::Font f = FontOf({Glyph('a', 1, 1, 2, 2, 3)});
    f.xScale = 1.5f;
    ASSERT_TRUE(Load(FontFile::Make({f})));
    // The order of truncation shows in the result: 3 * 1.5 added three times and cut only at the
    // end would be 13.5, so 13 instead of 12.
    const uint32_t text[] = {'a', 'a', 'a', 'z', 0};
    // 4.5, 8.5, 12.5 truncated at each step; a character without a glyph adds 0.
    EXPECT_EQ(Font_Get(0)->GetTextWidth(text), 12);
    EXPECT_EQ(Font_Get(0)->GetTextWidth(nullptr), 0);
}

TEST_F(Fonts, ScalesPastTheIntegerRangeMeasureAsTheMachineTruncates)
{
    // The scales are the file's floats: a width or height out of range is the lowest integer.
    datafile::Font f = FontOf({Glyph('a', 1, 1, 2, 2, 3)});
    // Opposite signs on the two axes show that both ends of the range give INT32_MIN; a clamp
    // would turn the positive width into INT32_MAX. C++ leaves a plain cast of such a float
    // undefined, so the result has to be produced deliberately.
    f.xScale = 1e30f;
    f.yScale = -1e30f;
    ASSERT_TRUE(Load(FontFile::Make({f})));
    const uint32_t text[] = {'a', 0};
    EXPECT_EQ(Font_Get(0)->GetTextWidth(text), INT32_MIN);
    EXPECT_EQ(Font_Get(0)->GetLineHeight(), INT32_MIN);
}

TEST_F(Fonts, SpriteFontsAddASpaceAsWideAsTheWidestGlyph)
{
    DataFile df = FontFile::Make({});
    // Three frames whose crops are 3, 7 and 5 wide.
    df.texturePageEntries = {{0, 0, 3, 8, 1, 0, 3, 8, 10, 8, 0}, {0, 0, 7, 8, 2, 0, 7, 8, 10, 8, 0},
                             {0, 0, 5, 8, 0, 0, 5, 8, 10, 8, 0}};
    datafile::Sprite s;
    s.name = "sprDigits";
    s.width = 10;
    s.height = 8;
    s.frames = {0, 1, 2};
    df.sprites = {s};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
    ASSERT_TRUE(Load(df));

    const int32_t index = int32_t(CallReal("font_add_sprite_ext", {Real(0.0), Str("XYZ"), Real(1.0), Real(1.0)}));
    EXPECT_STREQ(Font_GetName(index), ("__newfont" + std::to_string(index)).c_str());
    const CFontLM* font = Font_Get(index);
    EXPECT_EQ(Characters(*font), (std::vector<uint16_t>{' ', 'X', 'Y', 'Z'}));
    EXPECT_EQ(font->m_first, 32);
    // The range does not follow the mapped codes: Z is 90, yet the last is 36, which is 32 plus
    // the four glyphs.
    EXPECT_EQ(font->m_last, 36);
    EXPECT_EQ(font->GetGlyph('X')->shift, 4); // separation 1 + crop 3
    EXPECT_EQ(font->GetGlyph('X')->offset, -1);
    // In a sprite font the width holds a frame number, so Y has 1 for the second frame and not its
    // crop width of 7.
    EXPECT_EQ(font->GetGlyph('Y')->width, 1); // the frame
    // Widest crop 7 plus separation 1.
    EXPECT_EQ(font->GetGlyph(' ')->shift, 8);
    EXPECT_EQ(font->m_lineHeight, 8);

    // Not proportional: every glyph is the sprite's width; codes from the first character.
    const CFontLM* fixed = Font_Get(int32_t(CallReal("font_add_sprite", {Real(0.0), Real(65.0), Real(0.0), Real(0.0)})));
    EXPECT_EQ(Characters(*fixed), (std::vector<uint16_t>{' ', 'A', 'B', 'C'}));
    // Sprite width 10 plus separation 0, although this frame's crop is only 7 wide.
    EXPECT_EQ(fixed->GetGlyph('B')->shift, 10);

    // A mapping with its own space adds none; extra codes beyond the frames are dropped.
    const CFontLM* spaced = Font_Get(int32_t(CallReal("font_add_sprite_ext", {Real(0.0), Str("a bcd"), Real(1.0), Real(0.0)})));
    // The characters take the three frames in turn: a gets 0, the space 1 and b 2, which leaves
    // none for c and d.
    EXPECT_EQ(Characters(*spaced), (std::vector<uint16_t>{' ', 'a', 'b'}));

    EXPECT_EQ(CallReal("font_replace_sprite", {Real(double(index)), Real(0.0), Real(48.0), Real(0.0), Real(0.0)}), 1);
    // Looked up again by index, since the pointer in font was taken before the replacement. The
    // new mapping starts at code 48, the digit 0, while index and name stay.
    EXPECT_EQ(Font_Get(index)->GetGlyph('0')->character, '0');
    EXPECT_STREQ(Font_GetName(index), ("__newfont" + std::to_string(index)).c_str());
}

TEST_F(Fonts, BuiltinsOfAMissingFontAnswerTheirDefaults)
{
    ASSERT_TRUE(Load(FontFile::Make({FontOf({Glyph('a', 1, 1, 2, 2, 3)})})));
    for (const char* name : {"font_get_first", "font_get_last"}) EXPECT_EQ(CallReal(name, {Real(5.0)}), -1) << name;
    for (const char* name : {"font_get_size", "font_get_bold", "font_get_italic", "font_exists"})
        EXPECT_EQ(CallReal(name, {Real(5.0)}), 0) << name;
    EXPECT_EQ(CallText("font_get_name", {Real(5.0)}), "<undefined>");
    EXPECT_EQ(CallText("font_name", {Real(-1.0)}), "<undefined>");
    EXPECT_EQ(CallText("font_get_fontname", {Real(5.0)}), "");
    // The getters answer a bad index silently, unlike the calls below, which report it.
    EXPECT_TRUE(NoReport());

    struct Refusal {
        const char* builtin;
        std::vector<TestValue> args;
        double result;
        const char* message;
    };
    // No sprite is loaded, so 9 is missing. Adding answers -1, since 0 would be a valid font
    // index; deleting and replacing answer 0. In the last case font 5 is missing too, and the
    // sprite's message is the one reported.
    for (Refusal& r : std::vector<Refusal>{
             {"font_delete", {Real(5.0)}, 0, "Trying to delete non-existing font."},
             {"font_add_sprite", {Real(9.0), Real(32.0), Real(1.0), Real(0.0)}, -1, "Trying to create font from non-existing sprite."},
             {"font_add_sprite_ext", {Real(9.0), Str("ab"), Real(1.0), Real(0.0)}, -1, "Trying to create font from non-existing sprite."},
             {"font_replace_sprite", {Real(0.0), Real(9.0), Real(32.0), Real(1.0), Real(0.0)}, 0, "Trying to replace font from non-existing sprite."},
             {"font_replace_sprite_ext", {Real(5.0), Real(9.0), Str("a"), Real(1.0), Real(0.0)}, 0,
              "Trying to replace font from non-existing sprite."},
         }) {
        EXPECT_EQ(CallReal(r.builtin, r.args), r.result) << r.builtin;
        EXPECT_TRUE(TakeReport(r.message)) << r.builtin;
    }
    EXPECT_EQ(CallReal("font_delete", {Real(0.0)}), 1);
    EXPECT_FALSE(Font_Exists(0));
    // Deleting empties the slot but keeps it, so the indices of other fonts stay valid.
    EXPECT_EQ(Font_Count(), 1);
}

TEST_F(Fonts, FontAddKeepsItsArgumentsWithTheRangeHeldTo0To255)
{
    Function_RegisterResource();
    // Turned off before font_add, because the font takes the setting when it is made; m_antialias
    // below must read 0.
    const TestValue none = Call("font_add_enable_aa", {Real(0.0)});
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_UNDEFINED);
    EXPECT_EQ(CallReal("font_add_get_enable_aa"), 0);
    const int32_t index = int32_t(CallReal("font_add", {Str("Display.ttf"), Real(18.5), Real(1.0), Real(0.0), Real(-5.0), Real(300.0)}));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(CallText("font_get_name", {Real(0.0)}), "__newfont0");
    EXPECT_EQ(CallText("font_get_fontname", {Real(0.0)}), "Display.ttf");
    EXPECT_EQ(CallReal("font_get_size", {Real(0.0)}), 18.5);
    EXPECT_EQ(CallReal("font_get_bold", {Real(0.0)}), 1);
    EXPECT_EQ(CallReal("font_get_first", {Real(0.0)}), 0);
    EXPECT_EQ(CallReal("font_get_last", {Real(0.0)}), 255);
    EXPECT_EQ(Font_Get(0)->m_antialias, 0);
    // The missing file does not make font_add fail: the font gets an index and keeps its
    // arguments, only without glyphs.
    EXPECT_TRUE(Font_Get(0)->m_glyphs.empty()); // there is no such file
    Call("font_add_enable_aa", {Real(1.0)});
    Call("font_set_dynamic_texture_size", {Real(2048.0)});
    EXPECT_EQ(CallReal("font_get_dynamic_texture_size"), 2048);
    // The size is a global and would otherwise stay at 2048 for tests that run later in the same
    // process.
    g_FontDynamicTextureSize = 1024;
    Font_Init();
}

} // namespace
