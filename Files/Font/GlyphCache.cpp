// The glyph cache: cells laid out on a texture of white texels, rendering a glyph into
// the least recently assigned cell with its coverage as alpha, and uploading that cell.
#include "Files/Font/GlyphCache.h"

#include "Files/Font/Font.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"

#include <algorithm>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

constexpr uint32_t kClearTexel = 0x00FFFFFF;

int32_t ClampToInt32(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// Alpha bytes of one row of 1, 2 or 4 bits a pixel; false for any other pixel mode.
bool RowCoverage(const FT_Bitmap& bitmap, const uint8_t* row, int32_t width, uint8_t* alpha)
{
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO:
        for (int32_t x = 0; x < width; x++) alpha[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 0xFF : 0;
        return true;
    case FT_PIXEL_MODE_GRAY2:
        for (int32_t x = 0; x < width; x++) alpha[x] = uint8_t(((row[x >> 2] >> (6 - 2 * (x & 3))) & 3) * 85);
        return true;
    case FT_PIXEL_MODE_GRAY4:
        for (int32_t x = 0; x < width; x++) alpha[x] = uint8_t(((row[x >> 1] >> (4 - 4 * (x & 1))) & 15) * 17);
        return true;
    default: return false;
    }
}

} // namespace

int32_t Texture_BytesPerPixel(const CD3DTexture* texture)
{
    switch (texture ? texture->format : 0) {
    case 6:
    case 7:
    case 8:
    case 10: return 4;
    case 9:
    case 11: return 2;
    default: return 1;
    }
}

GlyphCache::~GlyphCache() { Clear(); }

void GlyphCache::Init(int32_t width, int32_t height, FT_FaceRec_* ftFace, int32_t wanted)
{
    face = ftFace;
    paddingX = paddingY = 2;
    // A damaged face may give sizes below zero: its cells are empty then.
    cellWidth = std::max(ClampToInt32(FontPixelsCeil(face->size->metrics.max_advance)), 0);
    cellHeight = std::max(ClampToInt32(FontPixelsCeil(face->size->metrics.height)), 0);
    textureWidth = width;
    textureHeight = height;
    const int64_t across = std::max<int64_t>((int64_t(width) - 4) / (int64_t(cellWidth) + paddingX), 0);
    const int64_t down = std::max<int64_t>((int64_t(height) - 4) / (int64_t(cellHeight) + paddingY), 0);
    cellCount = int32_t(std::clamp<int64_t>(across * down, 1, std::max(wanted, 1)));

    textureId = Texture_CreateEmpty(width, height, false, false, 0);
    if (CD3DTexture* texture = Texture_GetNative(textureId); texture && texture->pixels)
        std::fill_n(reinterpret_cast<uint32_t*>(texture->pixels), size_t(texture->width) * size_t(texture->height),
                    kClearTexel);

    m_cells.resize(size_t(cellCount));
    int64_t x = paddingX, y = paddingY;
    for (size_t i = 0; i < m_cells.size(); i++) {
        GlyphCacheCell& cell = m_cells[i];
        cell.x = ClampToInt32(x);
        cell.y = ClampToInt32(y);
        cell.previous = i > 0 ? &m_cells[i - 1] : nullptr;
        cell.next = i + 1 < m_cells.size() ? &m_cells[i + 1] : nullptr;
        x += int64_t(cellWidth) + paddingX;
        if (x > int64_t(width) - cellWidth) {
            x = paddingX;
            y += int64_t(cellHeight) + paddingY;
        }
    }
    head = &m_cells.front();
    tail = &m_cells.back();
}

void GlyphCache::Clear()
{
    m_cells.clear();
    head = tail = nullptr;
    cellCount = 0;
    textureId = -1;
    if (face) FT_Done_Face(face);
    face = nullptr;
}

GlyphCacheCell* GlyphCache::Assign(FontGlyph* glyph, uint64_t frame, bool antialias)
{
    GlyphCacheCell* cell = tail;
    if (cell != head) {
        tail = cell->previous;
        tail->next = nullptr;
        cell->previous = nullptr;
        cell->next = head;
        head->previous = cell;
        head = cell;
    }
    if (cell->glyph) {
        // Quads already queued this frame read the texels about to be overwritten.
        if (cell->lastUsed == frame) Graphics_FlushBatch();
        cell->glyph->x = cell->glyph->y = -1;
    }
    cell->glyph = glyph;
    glyph->x = int16_t(cell->x); // cells lie inside a texture, at most the largest side
    glyph->y = int16_t(cell->y);

    CD3DTexture* texture = Texture_GetNative(textureId);
    if (!texture || !texture->pixels) return cell;
    ClearCell(texture, *cell);
    const FT_UInt index = FT_Get_Char_Index(face, glyph->character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
        // A glyph larger than the whole texture can never show; it is not rendered.
        const FT_Glyph_Metrics& m = face->glyph->metrics;
        if (FontPixelsCeil(m.width) <= textureWidth && FontPixelsCeil(m.height) <= textureHeight &&
            FT_Render_Glyph(face->glyph, antialias ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0)
            CopyBitmap(texture, *cell);
    }
    D3DTexture_UpdateRect(texture, cell->x, cell->y, cellWidth, cellHeight);
    return cell;
}

// The cell, cut to the texture's image: a cell never reaches past it.
void GlyphCache::ClearCell(CD3DTexture* texture, const GlyphCacheCell& cell)
{
    const int32_t right = std::min<int64_t>(int64_t(cell.x) + cellWidth, textureWidth);
    const int32_t bottom = std::min<int64_t>(int64_t(cell.y) + cellHeight, textureHeight);
    const size_t pitch = size_t(texture->width) * size_t(Texture_BytesPerPixel(texture));
    for (int32_t y = cell.y; y < bottom; y++) {
        if (right <= cell.x) break;
        auto* row = reinterpret_cast<uint32_t*>(texture->pixels + size_t(y) * pitch) + cell.x;
        std::fill_n(row, size_t(right - cell.x), kClearTexel);
    }
}

void GlyphCache::CopyBitmap(CD3DTexture* texture, const GlyphCacheCell& cell)
{
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int64_t top = int64_t(cell.y) +
                        std::max<int64_t>(0, FontPixelsCeil(face->size->metrics.ascender - slot->metrics.horiBearingY));
    // The cell is the limit: rows below it and columns right of it are left out.
    const int64_t right = std::min<int64_t>(int64_t(cell.x) + cellWidth, textureWidth);
    const int64_t bottom = std::min<int64_t>(int64_t(cell.y) + cellHeight, textureHeight);
    const int32_t columns = int32_t(std::clamp<int64_t>(right - cell.x, 0, bitmap.width));
    const int64_t rows = std::clamp<int64_t>(bottom - top, 0, bitmap.rows);
    if (columns == 0 || !bitmap.buffer) return;

    const size_t pitch = size_t(texture->width) * size_t(Texture_BytesPerPixel(texture));
    // Rows go down by the pitch; a negative pitch starts from the block's last row.
    const uint8_t* first = bitmap.buffer + (bitmap.pitch < 0 ? -int64_t(bitmap.pitch) * (bitmap.rows - 1) : 0);
    m_rowAlpha.resize(size_t(columns));
    for (int64_t r = 0; r < rows; r++) {
        const uint8_t* row = first + r * bitmap.pitch;
        // 8-bit coverage and the LCD modes' bytes are their own alphas.
        const bool bytes = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.pixel_mode == FT_PIXEL_MODE_LCD ||
                           bitmap.pixel_mode == FT_PIXEL_MODE_LCD_V;
        const uint8_t* alpha = bytes ? row : m_rowAlpha.data();
        if (alpha != row && !RowCoverage(bitmap, row, columns, m_rowAlpha.data())) continue;
        uint8_t* out = texture->pixels + size_t(top + r) * pitch + size_t(cell.x) * 4;
        for (int32_t x = 0; x < columns; x++) out[4 * x + 3] = alpha[x];
    }
}
