// The font record: clearing, the FONT entry, sprite fonts, the built-in fonts, glyph
// lookup and measuring.
#include "Files/Font/Font.h"

#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Debug/Console.h"
#include "Files/Font/BuiltinFont.h"
#include "Files/Font/GlyphCache.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Builds one font record from several sources and answers lookups and measurements from it. Each
// source starts from Clear, fills m_glyphs with pointers into the data file or into m_ownedGlyphs,
// and ends with SortGlyphs, whose order the binary search in GetGlyph relies on. Character shifts
// and text widths go through that lookup, while the line height comes from the value SortGlyphs
// stores. Glyphs and page entries taken from the data file are not copied, so that file must stay
// in memory as long as the font.
bool Refuse(const char* what, uint32_t offset)
{
    DebugConsole->Output("FONT chunk is damaged: %s at offset %u\n", what, offset);
    return false;
}

// Unchecked read: the caller must have tested the range with GameFile_HasRange first.
uint32_t Word(uint32_t offset) { return GameFile_U32(GameFile_Base + offset); }

// Copying the bytes reinterprets the word as a float without breaking the aliasing rules.
float FloatOf(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, 4);
    return value;
}

} // namespace

// The member initialisers have already run, so ReleaseTexture finds -1 and frees nothing.
CFontLM::CFontLM() { Clear(); }

CFontLM::~CFontLM() { Clear(); }

// Every loader calls this first, so a font can be filled again without keeping glyphs, scale or
// texture from its former content. The defaults set here repeat the member initialisers in the
// class and should change together with them.
void CFontLM::Clear()
{
    m_fontName.clear();
    // The face reads from the file: it is closed first.
    m_glyphCache.reset();
    // Must come after the cache reset above, since the face still reads these bytes until it is
    // closed.
    m_fontFile.clear();
    m_cells.clear();
    m_glyphs.clear();
    m_glyphBlock.clear();
    m_ownedGlyphs.clear();
    m_alphaMap.clear();
    ReleaseTexture();
    m_entry = nullptr;
    m_size = 12.0f;
    m_verticalOffset = 0;
    m_bold = m_italic = false;
    m_charset = m_antialias = 0;
    m_first = 32;
    m_last = 128;
    m_xScale = m_yScale = 1.0f;
    m_texelInset = 0;
    m_sprite = -1;
    m_textureWidth = m_textureHeight = 0;
    m_lineHeight = 0;
}

void CFontLM::SortGlyphs()
{
    // Lookup fails without this order, so it has to be called again after any change to m_glyphs.
    std::sort(m_glyphs.begin(), m_glyphs.end(),
              [](const FontGlyph* a, const FontGlyph* b) { return a->character < b->character; });
    m_lineHeight = 0;
    for (const FontGlyph* g : m_glyphs) m_lineHeight = std::max<int32_t>(m_lineHeight, g->height);
}

// The font is cleared before the first check, so a refused entry leaves it without its old content
// and possibly with some new fields set.
bool CFontLM::LoadFromChunk(uint32_t at)
{
    Clear();
    const bool v17 = g_GameHeader.formatVersion >= 17;
    // Version 17 adds the vertical offset word at byte 40, which moves the glyph count from byte
    // 40 to byte 44; in both layouts it is the last fixed word.
    const uint32_t fixed = v17 ? 48 : 44;
    if (!GameFile_HasRange(at, fixed)) return Refuse("entry outside the file", at);
    // An offset of 0 means no name and leaves the text empty.
    if (const uint32_t name = Word(at + 4)) {
        const char* text = GameFile_TextAt(name);
        if (!text) return Refuse("font name outside the file", at);
        m_fontName = text;
    }
    const uint32_t size = Word(at + 8);
    // A negative word is a float with its sign bit set; its magnitude is the size.
    m_size = v17 && int32_t(size) < 0 ? std::fabs(FloatOf(size)) : float(int32_t(size));
    m_bold = Word(at + 12) != 0;
    m_italic = Word(at + 16) != 0;
    // One word packs three fields: 0x03010020 gives first character 32, character set 1 and
    // antialias 2. The antialias byte is stored one higher than its value, with 0 also read as 0.
    const uint32_t range = Word(at + 20);
    m_first = int32_t(range & 0xFFFF);
    m_charset = int32_t(range >> 16 & 0xFF);
    m_antialias = range >> 24 ? int32_t(range >> 24) - 1 : 0;
    m_last = int32_t(Word(at + 24));
    if (const uint32_t entry = Word(at + 28)) {
        if (!GameFile_HasRange(entry, sizeof(CTexturePageEntry))) return Refuse("page entry outside the file", at);
        m_entry = reinterpret_cast<const CTexturePageEntry*>(GameFile_Base + entry);
        m_textureWidth = m_entry->width;
        m_textureHeight = m_entry->height;
    }
    m_xScale = FloatOf(Word(at + 32));
    m_yScale = FloatOf(Word(at + 36));
    if (v17) m_verticalOffset = int32_t(Word(at + 40));
    const uint32_t count = Word(at + fixed - 4);
    // The fixed part was found to lie in the file, so the subtraction cannot wrap. Dividing the
    // space left avoids count * 4, which for 0x40000000 would wrap to 0 and pass.
    if (count > (GameFile_Size - at - fixed) / 4) return Refuse("glyph count too large", at);
    m_glyphs.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t glyph = Word(at + fixed + 4 * i);
        if (!GameFile_HasRange(glyph, sizeof(FontGlyph))) return Refuse("glyph outside the file", glyph);
        const auto* g = reinterpret_cast<const FontGlyph*>(GameFile_Base + glyph);
        // A negative count is refused before the cast, which would turn it into a huge unsigned
        // number.
        if (g->kerningCount < 0 || !GameFile_HasRange(glyph + sizeof(FontGlyph), uint32_t(g->kerningCount) * 4))
            return Refuse("kerning pairs outside the file", glyph);
        m_glyphs.push_back(g);
    }
    SortGlyphs();
    return true;
}

void CFontLM::CreateFromSprite(int32_t spriteIndex, const char* mapping, bool proportional, int32_t separation)
{
    Clear();
    const CSprite* sprite = Sprite_Get(spriteIndex);
    // The font has already been cleared, so a missing sprite leaves it without glyphs and with
    // m_sprite at -1.
    if (!sprite || sprite->m_frames.empty()) return;
    m_sprite = spriteIndex;

    std::vector<uint16_t> codes;
    bool hasSpace = false;
    for (const char* p = mapping ? mapping : ""; *p;) {
        // Codes are cut to the 16 bits a glyph record holds, so U+1F600 becomes 0xF600.
        const uint16_t code = uint16_t(Utf8_GetChar(&p));
        hasSpace |= code == ' ';
        codes.push_back(code);
    }
    // Codes beyond the sprite's frames have no image and are dropped; a negative frame count is
    // taken as 0.
    size_t n = std::min(codes.size(), size_t(std::max(sprite->m_frameCount, 0)));
    codes.resize(n);
    const bool addedSpace = !hasSpace;
    if (addedSpace) {
        codes.push_back(' ');
        n++;
    }

    m_ownedGlyphs.resize(n);
    int32_t widest = -999;
    for (size_t j = 0; j < n; j++) {
        int32_t left = 0, right = sprite->m_width;
        // The frame test matters for the added space, whose index can equal the frame count and so
        // name no frame.
        if (proportional && j < size_t(sprite->m_frameCount)) {
            if (sprite->m_kind == SPRITE_VECTOR) {
                const SpriteBox box = sprite->GetFrameBounds(int32_t(j));
                left = box.left;
                right = box.right;
            } else if (const CTexturePageEntry* e = sprite->GetEntry(int32_t(j))) {
                left = e->xOffset;
                right = left + e->cropWidth;
            }
        }
        FontGlyph& g = m_ownedGlyphs[j];
        // The separation is a script's: the sum is taken in 64 bits before it is cut.
        const int64_t shift = int64_t(separation) + right - left;
        g = FontGlyph{codes[j], 0, 0, int16_t(j), int16_t(sprite->m_height), int16_t(shift), int16_t(-left), 0};
        if (g.character != ' ') widest = std::max<int32_t>(widest, g.shift);
    }
    // The added space advances as far as the widest other glyph: shifts of 10 and 14 give it 14. A
    // space that the mapping itself supplies keeps its own shift.
    if (addedSpace) m_ownedGlyphs.back().shift = int16_t(widest);
    // Pointers are taken only now that m_ownedGlyphs has its final size, because growing it would
    // move the records.
    for (const FontGlyph& g : m_ownedGlyphs) m_glyphs.push_back(&g);
    SortGlyphs();
    m_first = m_glyphs.front()->character;
    m_last = m_first + int32_t(m_glyphs.size());
}

void CFontLM::CreateBuiltin()
{
    Clear();
    const int32_t texture = Texture_CreateFromImageData(g_BuiltinFontPng, g_BuiltinFontPngSize);
    const CTextureSlot* slot = Texture_GetSlot(texture);
    const int16_t w = slot ? slot->width : 0, h = slot ? slot->height : 0;
    m_ownedEntry = CTexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(texture)};
    // When no texture slot is available, m_entry stays null and GetTexture answers -1, but the
    // glyphs are still filled in and text can be measured.
    if (slot) {
        m_entry = &m_ownedEntry;
        m_textureWidth = w;
        m_textureHeight = h;
    }
    m_fontName = BUILTIN_FONT_NAME;
    m_size = BUILTIN_FONT_SIZE;
    m_bold = true;
    m_first = BUILTIN_FONT_FIRST;
    m_charset = BUILTIN_FONT_CHARSET;
    m_antialias = BUILTIN_FONT_ANTIALIAS;
    m_last = BUILTIN_FONT_LAST;
    for (const int16_t(&r)[8] : g_BuiltinFontGlyphs)
        m_ownedGlyphs.push_back(FontGlyph{uint16_t(r[0]), r[1], r[2], r[3], r[4], r[5], r[6], 0});
    for (const FontGlyph& g : m_ownedGlyphs) m_glyphs.push_back(&g);
    SortGlyphs();
}

// The texture stays the caller's: its id goes into the page entry and not into m_ownTexture, so
// Clear does not free it.
void CFontLM::CreateLegacyBuiltin(int32_t texture)
{
    Clear();
    m_fontName = "debug";
    m_size = 10.0f;
    m_first = 32;
    m_last = 136;
    m_antialias = 3;
    m_texelInset = 0.5f;
    m_ownedEntry = CTexturePageEntry{0, 0, 256, 128, 0, 0, 256, 128, 256, 128, int16_t(texture)};
    m_entry = &m_ownedEntry;
    m_textureWidth = 256;
    m_textureHeight = 128;
    for (int32_t i = 0; i < 105; i++) {
        const uint8_t* r = g_LegacyFontRects[i];
        // Index 0 is character 32 and index 104 is character 136. The rectangle's width doubles as
        // the advance, and the offset is 0.
        m_ownedGlyphs.push_back(FontGlyph{uint16_t(32 + i), r[0], r[1], r[2], r[3], r[2], 0, 0});
    }
    for (const FontGlyph& g : m_ownedGlyphs) m_glyphs.push_back(&g);
    SortGlyphs();
}

void CFontLM::CreateAlphaTexture()
{
    ReleaseTexture();
    // Nothing fills the alpha map yet, so there is never an image to make.
    if (m_sprite >= 0 || m_fontName.empty() || m_alphaMap.empty()) return;
    m_ownTexture = Texture_CreateFromAlpha8(m_textureWidth, m_textureHeight, m_alphaMap.data());
}

void CFontLM::ReleaseTexture()
{
    // Id 0 is a valid texture, so only negative means none; resetting to -1 makes a second call
    // harmless.
    if (m_ownTexture >= 0) Texture_Free(m_ownTexture);
    m_ownTexture = -1;
}

// With an empty table high starts at -1, the loop is skipped and the fallback also ends in null.
const FontGlyph* CFontLM::GetGlyph(uint32_t character) const
{
    int32_t low = 0, high = int32_t(m_glyphs.size()) - 1;
    while (low <= high) {
        const int32_t middle = low + (high - low) / 2;
        const uint32_t at = m_glyphs[size_t(middle)]->character;
        // The position is passed on rather than the record, because m_cells is indexed in step
        // with the sorted table.
        if (at == character) return m_glyphCache ? CachedGlyph(size_t(middle)) : m_glyphs[size_t(middle)];
        if (at < character) low = middle + 1;
        else high = middle - 1;
    }
    // Searches once more for the fallback character; the comparison stops the recursion when that
    // one is missing too.
    return character == FONT_MISSING_GLYPH ? nullptr : GetGlyph(FONT_MISSING_GLYPH);
}

int32_t CFontLM::GetCharShift(uint32_t character) const
{
    const FontGlyph* g = GetGlyph(character);
    return g ? g->shift : 0;
}

int32_t CFontLM::GetTextWidth(const uint32_t* text) const
{
    if (!text) return 0;
    int32_t width = 0;
    // With shift 5 and scale 1.5, three characters give 7, 14 and 21, where truncating only the
    // final sum would give 22. A line break is not treated specially and counts like any other
    // character.
    for (; *text; text++) width = Real_TruncInt32(float(width) + float(GetCharShift(*text)) * m_xScale);
    return width;
}

// Based on the tallest glyph rather than on m_size: height 15 at scale 1.5 gives 22.
int32_t CFontLM::GetLineHeight() const { return Real_TruncInt32(float(m_lineHeight) * m_yScale); }

intptr_t CFontLM::GetTexture() const { return m_entry ? reinterpret_cast<intptr_t>(m_entry) : m_ownTexture; }

int32_t Text_Utf32Length(const uint32_t* text)
{
    int32_t n = 0;
    while (text && text[n]) n++;
    return n;
}
