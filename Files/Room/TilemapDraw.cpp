// Tilemaps and single tiles of a tile set: batched triangles straight into the vertex
// builder when the tile set's image lies untrimmed on its texture, else one part
// drawing per tile. Declared in RoomDraw.h.
#include "Files/Room/RoomDraw.h"

#include "Files/Background/Background.h"
#include "Files/Code/Conversion.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Room/Layer.h"

#include <algorithm>

namespace {

// Layout of a map cell's word: the low 19 bits hold the tile index and three high bits turn the
// picture, so 0x10000005 is tile 5 mirrored. Index 0 is an empty cell. Graphics_DrawTilemap and
// Graphics_DrawTile both split words this way, then pass the whole word on so that PutTile or
// DrawTrimmedTile can apply the turns.
enum : uint32_t {
    TILE_INDEX = 0x7FFFF,
    TILE_MIRROR = 1u << 28,
    TILE_FLIP = 1u << 29,
    TILE_ROTATE = 1u << 30,
};

// Written straight into the vertex builder's memory, so the order of the fields matters as well as
// their size; the assertion below checks the size alone.
struct TileVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(TileVertex) == VERTEX_FORMAT_TEXTURED);

// The tile to show for a word's index at a frame: 0 for nothing, also for an index the
// tile set does not hold.
uint32_t AnimatedTile(const CBackground& set, uint32_t index, int32_t frame)
{
    // A negative tile count is raised to 0 before the unsigned cast; otherwise it would turn into
    // a huge limit and let every index through.
    if (index == 0 || index >= uint32_t(std::max(set.tileCount, 0)) || frame < 0) return 0;
    return set.TileFrame(int32_t(index), frame);
}

// Six vertices of one tile: the texture rectangle's corners turned by the word's bits.
void PutTile(TileVertex* v, const TilesetTextureInfo& info, uint32_t columns, uint32_t tile, uint32_t word, float left,
             float top, float right, float bottom, float depth)
{
    // Columns must not be zero; the callers return early for such a set. With 5 columns, tile 13
    // is in column 3 of row 2.
    const uint32_t c = tile % columns, r = tile / columns;
    const float ua = float(c) * info.strideU + info.originU, ub = ua + info.tileU;
    const float va = float(r) * info.strideV + info.originV, vb = va + info.tileV;
    // Corners top-left, top-right, bottom-left, bottom-right.
    float u[4] = {ua, ub, ua, ub}, w[4] = {va, va, vb, vb};
    // Mirror, flip and rotation each work on the result of the step before. Rotation has to stay
    // last: turning first would make the mirror act along the tile's other axis.
    if (word & TILE_MIRROR) {
        std::swap(u[0], u[1]);
        std::swap(u[2], u[3]);
    }
    if (word & TILE_FLIP) {
        std::swap(w[0], w[2]);
        std::swap(w[1], w[3]);
    }
    if (word & TILE_ROTATE) {
        // One corner clockwise: each corner takes the coordinates of the one before it.
        const float ou[4] = {u[0], u[1], u[2], u[3]}, ow[4] = {w[0], w[1], w[2], w[3]};
        u[0] = ou[2], w[0] = ow[2];
        u[1] = ou[0], w[1] = ow[0];
        u[3] = ou[1], w[3] = ow[1];
        u[2] = ou[3], w[2] = ow[3];
    }
    const float x[4] = {left, right, left, right}, y[4] = {top, top, bottom, bottom};
    // Two triangles that share the diagonal from top-right to bottom-left and wind the same way.
    static const int kOrder[6] = {0, 1, 2, 2, 1, 3};
    for (int i = 0; i < 6; i++) {
        const int k = kOrder[i];
        v[i] = TileVertex{u[k], w[k], 0xFFFFFFFF, x[k], y[k], depth};
    }
}

// One tile through the tile set's part drawing, at the cell's top-left corner.
void DrawTrimmedTile(const CBackground& set, const TilesetTextureInfo& info, uint32_t tile, uint32_t word, float x,
                     float y)
{
    const uint32_t columns = uint32_t(set.columns);
    const uint32_t c = tile % columns, r = tile / columns;
    const float psx = info.pageScaleX, psy = info.pageScaleY;
    // Every tile has a border on both sides, so the step is the tile plus two borders, and one
    // more border leads to its first pixel. With width 32, border 2 and scale 1, column 3 starts
    // at 36 * 3 + 2 = 110.
    const float left = (set.hborder * psx * 2 + set.tileWidth * psx) * float(c) + set.hborder * psx;
    const float top = (set.vborder * psy * 2 + set.tileHeight * psy) * float(r) + set.vborder * psy;
    const bool mirror = word & TILE_MIRROR, flip = word & TILE_FLIP, rotate = word & TILE_ROTATE;
    // The source rectangle is measured in scaled page pixels; dividing by the page scale brings
    // the drawn tile back to its full size.
    const float xs = (mirror ? -1.0f : 1.0f) / psx, ys = (flip ? -1.0f : 1.0f) / psy;
    // A negative scale or the quarter turn makes the picture extend left or up from its origin, so
    // the origin moves to keep it inside the cell. A mirrored 32-pixel tile for x 64 is drawn from
    // 96 back to 64. Once turned, the tile's height lies along x and its width along y, which is
    // why the sizes trade places.
    if (rotate) {
        x += flip ? 0 : float(set.tileHeight);
        y += mirror ? float(set.tileWidth) : 0;
    } else {
        x += mirror ? float(set.tileWidth) : 0;
        y += flip ? float(set.tileHeight) : 0;
    }
    static const uint32_t kWhite[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    const float w = set.tileWidth * psx, h = set.tileHeight * psy, angle = rotate ? -90.0f * MATRIX_DEG_TO_RAD : 0.0f;
    if (set.pageEntry) TexturePage_DrawGeneral(set.pageEntry, left, top, w, h, x, y, xs, ys, angle, kWhite, 1.0);
    else Texture_DrawGeneral(set.textureId, left, top, w, h, x, y, xs, ys, angle, kWhite, 1.0);
}

CD3DTexture* NativeOf(const TilesetTextureInfo& info) { return Texture_GetNative(info.texture); }

} // namespace

TilesetTextureInfo Tileset_GetTextureInfo(const CBackground* set)
{
    TilesetTextureInfo info;
    if (!set) return info;
    const CTexturePageEntry* e = set->pageEntry;
    const int32_t texture = e ? e->texture : set->textureId;
    const CTextureSlot* slot = Texture_GetSlot(texture);
    if (!slot || !slot->native) return info;
    // Set only once a native texture is known to exist; callers take a negative texture as nothing
    // to draw.
    info.texture = texture;
    const float tu = slot->rcpWidth, tv = slot->rcpHeight;
    float px = 1, py = 1;
    float originX = 0, originY = 0;
    if (e) {
        // The ratio of stored size to frame size: 256 stored pixels for a 512-pixel frame give
        // 0.5. A zero frame size falls back to 1 and avoids the division.
        info.pageScaleX = e->frameWidth ? float(e->width) / float(e->frameWidth) : 1;
        info.pageScaleY = e->frameHeight ? float(e->height) / float(e->frameHeight) : 1;
        info.untrimmed = e->xOffset == 0 && e->yOffset == 0 && e->cropWidth == e->frameWidth &&
                         e->cropHeight == e->frameHeight;
        // The texture coordinates stay unset here. DrawTrimmedTile needs just the page scale, and
        // PutTile must not be used with this result.
        if (!info.untrimmed) return info;
        px = info.pageScaleX;
        py = info.pageScaleY;
        originX = float(e->x) * tu;
        originY = float(e->y) * tv;
    } else {
        info.untrimmed = true;
    }
    // Pixels become texture coordinates through the reciprocal sizes. For 32-pixel tiles with a
    // border of 2 on a texture 1024 wide at scale 1, tileU is 32/1024 and strideU is 36/1024.
    info.tileU = float(set->tileWidth) * tu * px;
    info.tileV = float(set->tileHeight) * tv * py;
    info.borderU = float(set->hborder) * tu * px;
    info.borderV = float(set->vborder) * tv * py;
    info.strideU = 2 * info.borderU + info.tileU;
    info.strideV = 2 * info.borderV + info.tileV;
    // Includes the first tile's border, so PutTile only has to add whole strides.
    info.originU = originX + info.borderU;
    info.originV = originY + info.borderV;
    return info;
}

ViewRect Graphics_CurrentViewRect()
{
    // Brings the cull bounds up to date before they are read below.
    Graphics_UpdateCullRect();
    const GraphicsState& g = g_GraphicsState;
    return ViewRect{g.cullMinX, g.cullMinY, g.cullMaxX, g.cullMaxY};
}

void Graphics_DrawTilemap(const ViewRect& rect, const CLayer* layer, const CLayerElement* element, float x, float y,
                          float depth)
{
    const CBackground* set = Background_Get(element->m_tileset);
    if (!set || set->columns <= 0 || set->tileWidth <= 0 || set->tileHeight <= 0 || !element->m_cells) return;
    const TilesetTextureInfo info = Tileset_GetTextureInfo(set);
    if (info.texture < 0) return;
    // With a layer, the position and depth passed in are replaced; without one they are used as
    // given.
    if (layer) {
        x = element->m_x + layer->m_xoffset;
        y = element->m_y + layer->m_yoffset;
        depth = g_GraphicsState.depth;
    }
    // A bit has to be set in both masks to survive, so either one can switch off turns or index
    // bits for the whole map.
    const uint32_t mask = element->m_mask & Layer_TileMask;
    const int32_t frame = Real_TruncInt32(element->m_animationFrame);
    const int32_t tw = set->tileWidth, th = set->tileHeight;
    const uint32_t columns = uint32_t(set->columns);

    // This path visits every cell and does not use rect; only the batched path below limits itself
    // to the view.
    if (!info.untrimmed) {
        for (int32_t row = 0; row < element->m_height; row++)
            for (int32_t col = 0; col < element->m_width; col++) {
                const uint32_t word = element->m_cells[size_t(row) * size_t(element->m_width) + size_t(col)] & mask;
                const uint32_t tile = AnimatedTile(*set, word & TILE_INDEX, frame);
                if (tile) DrawTrimmedTile(*set, info, tile, word, float(col * tw) + x, float(row * th) + y);
            }
        return;
    }

    // The map's whole-pixel position may be anywhere in 32 bits: the view's distance from
    // it is taken in 64.
    const int64_t ox = Real_TruncInt32(x), oy = Real_TruncInt32(y);
    // Clamps before narrowing to 32 bits, so a map far outside the view ends up with an empty
    // range instead of a wrapped index.
    const auto cells = [](int64_t n, int32_t limit) {
        return int32_t(std::min<int64_t>(std::max<int64_t>(n, 0), limit));
    };
    // The end column is exclusive, and the added tile width takes in a partly visible last column.
    // With 32-pixel tiles, the map at 0 and a view from 70 to 200, the columns run from 2 up to
    // but not including 7, covering 64 to 224.
    const int32_t firstCol = cells((rect.x1 - ox) / tw, element->m_width);
    const int32_t endCol = cells((rect.x2 - ox + tw) / tw, element->m_width);
    const int32_t firstRow = cells((rect.y1 - oy) / th, element->m_height);
    const int32_t endRow = cells((rect.y2 - oy + th) / th, element->m_height);
    if (firstRow >= endRow || firstCol >= endCol) return;

    const int32_t perBatch = Graphics_GetMaxBatchVertices() / 6;
    // Cells still to visit, the current one included. It drops for empty cells too, as the loop
    // header does the counting, so it is an upper limit for the tiles yet to be written.
    int64_t remaining = int64_t(endRow - firstRow) * int64_t(endCol - firstCol);
    CD3DTexture* native = NativeOf(info);
    TileVertex* out = nullptr;
    int32_t room = 0;
    for (int32_t row = firstRow; row < endRow; row++) {
        const uint32_t* cells = element->m_cells + size_t(row) * size_t(element->m_width);
        const float top = float(row * th) + y, bottom = top + float(th);
        for (int32_t col = firstCol; col < endCol; col++, remaining--) {
            const uint32_t word = cells[col] & mask;
            const uint32_t tile = AnimatedTile(*set, word & TILE_INDEX, frame);
            if (!tile) continue;
            // Space is requested only when a tile needs it, so a view of empty cells allocates
            // nothing. With 10 cells in view and 4 tiles per batch, a batch opened at the seventh
            // cell asks for min(4, 4) tiles.
            if (room == 0) {
                room = int32_t(std::min<int64_t>(remaining, perBatch));
                out = reinterpret_cast<TileVertex*>(
                    Graphics_AllocVertices(PR_TRIANGLELIST, native, VERTEX_FORMAT_TEXTURED, room * 6));
            }
            const float left = float(col * tw) + x;
            PutTile(out, info, columns, tile, word, left, top, left + float(tw), bottom, depth);
            out += 6;
            room--;
        }
    }
    // Empty cells leave the end of the last batch unwritten, and this hands it back. If two of
    // four reserved tiles were used, 12 vertices are returned. Earlier batches were filled
    // completely, as a new one starts only at room 0.
    if (room > 0) Graphics_ReleaseVertices(room * 6);
}

void Graphics_DrawTile(int32_t tileset, uint32_t word, int32_t frame, float x, float y, float depth)
{
    const CBackground* set = Background_Get(tileset);
    if (!set || set->columns <= 0) return;
    const TilesetTextureInfo info = Tileset_GetTextureInfo(set);
    if (info.texture < 0 || (word & TILE_INDEX) == 0) return;
    const int32_t frames = std::max(set->framesPerTile, 1);
    // The second modulo brings negative frames into range, which AnimatedTile would otherwise
    // refuse: with 4 frames, frame -1 gives -1 + 4 = 3.
    const int32_t shown = ((frame % frames) + frames) % frames;
    if (!info.untrimmed) word &= Layer_TileMask;
    const uint32_t tile = AnimatedTile(*set, word & TILE_INDEX, shown);
    if (!tile) return;
    if (!info.untrimmed) {
        DrawTrimmedTile(*set, info, tile, word, x, y);
        return;
    }
    // Exactly six vertices are requested and PutTile writes all six, so nothing has to be
    // released, unlike in the map loop.
    auto* v = reinterpret_cast<TileVertex*>(Graphics_AllocVertices(PR_TRIANGLELIST, NativeOf(info), VERTEX_FORMAT_TEXTURED, 6));
    PutTile(v, info, uint32_t(set->columns), tile, word, x, y, x + float(set->tileWidth), y + float(set->tileHeight), depth);
}
