// Fonts: the font record (glyphs on a texture-page entry, on a texture of its own, or the
// frames of a sprite), the font table filled from FONT and grown by the builtins, the two
// built-in fonts, glyph lookup, measuring and the per-line glyph drawers.
#pragma once

#include "Files/Graphics/Texture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GlyphCache;
struct GlyphCacheCell;

// A glyph as FONT stores it; read in place, so unaligned. Kerning pairs
// {u16 character, s16 amount} follow the record; nothing applies them.
struct __attribute__((packed)) FontGlyph {
    uint16_t character;
    int16_t x, y;          // of the image, from the page entry's position (or in the own texture)
    int16_t width, height; // a sprite font keeps the frame in width and the sprite's height
    int16_t shift;         // the pen's advance
    int16_t offset;        // from the pen to the image's left edge
    int16_t kerningCount;
};
static_assert(sizeof(FontGlyph) == 16 && alignof(FontGlyph) == 1, "glyphs are read in place");

// Glyph lookup falls back to this character (a white vertical rectangle).
constexpr uint32_t FONT_MISSING_GLYPH = 0x25AF;

class CFontLM {
public:
    CFontLM();
    virtual ~CFontLM();
    CFontLM(const CFontLM&) = delete;
    CFontLM& operator=(const CFontLM&) = delete;

    void Clear();
    // A FONT entry at a file offset, every offset and count checked against the file;
    // false (with the reason on the debug console) for one that does not fit.
    bool LoadFromChunk(uint32_t entryOffset);
    // One glyph per code of the UTF-8 mapping text, a frame each; an added space when the
    // text has none. Empty when the sprite is missing or has no page entries.
    void CreateFromSprite(int32_t sprite, const char* mapping, bool proportional, int32_t separation);
    // An outline file at run time: glyph metrics now, images when first drawn (FontFile.cpp).
    void CreateFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
    // The file named by the font name, from the save area, else the program folder; a
    // font without glyphs when it cannot be read or opened.
    void LoadFreeType();
    // The same for a file already in memory, which the face reads from for its whole life.
    void LoadFreeTypeFrom(std::vector<uint8_t> file);
    // The built-in font of version-2 games, on a texture made from its image.
    void CreateBuiltin();
    // The legacy built-in font: characters 32..136 at the built-in rectangles of a
    // 256 x 128 texture.
    void CreateLegacyBuiltin(int32_t texture);
    void CreateAlphaTexture();
    void ReleaseTexture();

    // The glyph of a character, else the U+25AF glyph, else null. A run-time font renders
    // the glyph into its cache first when it is not there.
    const FontGlyph* GetGlyph(uint32_t character) const;
    int32_t GetCharShift(uint32_t character) const;
    // Truncated to a whole pixel after every character; 0 for a null text.
    int32_t GetTextWidth(const uint32_t* text) const;
    int32_t GetLineHeight() const;
    // The page entry as a handle when there is one, else the own texture id.
    intptr_t GetTexture() const;

    // Glyph drawers of one 0-terminated line, the pen at its top-left corner (Font_Draw.cpp).
    void DrawLine(float x, float y, const uint32_t* text, uint32_t colour, float alpha) const;
    void DrawLineColour(float x, float y, const uint32_t* text, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha) const;
    void DrawLineTransformed(float x, float y, const uint32_t* text, float xScale, float yScale, float angle,
                             uint32_t colour, float alpha) const;
    void DrawLineTransformedColour(float x, float y, const uint32_t* text, float xScale, float yScale, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;

    std::string m_fontName;
    float m_size = 12.0f;
    int32_t m_verticalOffset = 0;
    bool m_bold = false, m_italic = false;
    int32_t m_charset = 0;
    int32_t m_antialias = 0;
    int32_t m_first = 32, m_last = 128;
    int32_t m_sprite = -1;
    int32_t m_textureWidth = 0, m_textureHeight = 0;
    int32_t m_lineHeight = 0;
    std::vector<uint8_t> m_alphaMap;
    int32_t m_ownTexture = -1;
    const CTexturePageEntry* m_entry = nullptr;
    // Sorted by character; point into the data file or into m_ownedGlyphs.
    std::vector<const FontGlyph*> m_glyphs;
    float m_xScale = 1.0f, m_yScale = 1.0f;
    float m_texelInset = 0;

    // Run-time fonts: the file the face reads from, the cache that holds rendered glyphs,
    // and for each glyph of the table the cell that holds its image (null for none).
    std::vector<uint8_t> m_fontFile;
    std::unique_ptr<GlyphCache> m_glyphCache;
    mutable std::vector<GlyphCacheCell*> m_cells;

private:
    void SortGlyphs();
    const FontGlyph* CachedGlyph(size_t index) const;
    std::vector<FontGlyph> m_ownedGlyphs;
    // Run-time glyph records, each followed by its kerning pairs.
    std::vector<uint8_t> m_glyphBlock;
    CTexturePageEntry m_ownedEntry{};
};

// ---- the table ----

void Font_Init();
bool Font_Load(const uint8_t* body, uint32_t length);
void Font_Shutdown();
CFontLM* Font_Get(int32_t index);
bool Font_Exists(int32_t index);
int32_t Font_Find(const char* name);
// "<undefined>" for a missing font.
const char* Font_GetName(int32_t index);
int32_t Font_Count();
// The slots that hold a font.
int32_t Font_CountLive();
bool Font_Delete(int32_t index);
int32_t Font_AddFromFile(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last);
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
int32_t Font_AddSpriteExt(int32_t sprite, const char* mapping, bool proportional, int32_t separation);
bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* mapping, bool proportional, int32_t separation);

// font_add's switches for rasterised fonts.
extern bool g_FontAddAntialias;
extern int32_t g_FontDynamicTextureSize;

// Starts the font library once; false (with the error on the debug console) when it
// cannot start.
bool Font_StartFreeType();

// Number of characters before the terminating 0.
int32_t Text_Utf32Length(const uint32_t* text);
