// The glyph cache of a font rasterised at run time: one texture of equal cells, each
// holding one rendered glyph; the least recently assigned cell is reused, and the glyph
// that loses it is rendered again when next drawn.
#pragma once

#include <cstdint>
#include <vector>

struct FontGlyph;
struct CD3DTexture;
struct FT_FaceRec_;

struct GlyphCacheCell {
    GlyphCacheCell* next = nullptr;     // towards the tail
    GlyphCacheCell* previous = nullptr; // towards the head
    FontGlyph* glyph = nullptr;         // null while free
    int32_t x = 0, y = 0;               // top-left corner in the texture
    uint64_t lastUsed = 0;              // frame number
};

class GlyphCache {
public:
    GlyphCache() = default;
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Once: a texture of width x height, clear, and as many cells as fit, at most `wanted`
    // and at least one; the face gives the cell size and is closed with the cache.
    void Init(int32_t width, int32_t height, FT_FaceRec_* face, int32_t wanted);
    // Renders the glyph into the least recently assigned cell, which becomes the most
    // recent; the glyph that held it goes back to no position.
    GlyphCacheCell* Assign(FontGlyph* glyph, uint64_t frame, bool antialias);
    // Frees the cells and closes the face; the texture is the font's to free.
    void Clear();

    GlyphCacheCell* head = nullptr;
    GlyphCacheCell* tail = nullptr;
    int32_t textureId = -1;
    int32_t cellCount = 0;
    FT_FaceRec_* face = nullptr;
    int32_t cellWidth = 0, cellHeight = 0;
    int32_t textureWidth = 0, textureHeight = 0;
    int32_t paddingX = 2, paddingY = 2;

private:
    void ClearCell(CD3DTexture* texture, const GlyphCacheCell& cell);
    void CopyBitmap(CD3DTexture* texture, const GlyphCacheCell& cell);
    std::vector<GlyphCacheCell> m_cells;
    std::vector<uint8_t> m_rowAlpha; // one row's coverage as alpha
};

// Bytes a texel of the texture's format takes: 4, 2 or 1.
int32_t Texture_BytesPerPixel(const CD3DTexture* texture);

// FreeType's 26.6 fixed point rounded up to whole pixels.
constexpr int64_t FontPixelsCeil(int64_t value) { return (value + 63) >> 6; }
