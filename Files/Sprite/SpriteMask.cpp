// Collision masks, one byte per pixel (1 solid), and the precise tests of a placed sprite
// against another sprite, a point, a rectangle, an ellipse and a line. Every test visits
// only the overlap of the boxes and stops at the first solid pixel; a scaled or turned
// sprite against another visits it by the masks' cells.
#include "Files/Sprite/Sprite.h"

#include "Files/Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr float kPi = 3.14159265358979f;

// Where a room pixel lands in a frame: (dx, dy) from the placement, rotated and scaled.
struct FrameMap {
    float cosA = 1, sinA = 0, xScale = 1, yScale = 1, xOrigin = 0, yOrigin = 0;
    void Map(float dx, float dy, float* u, float* v) const
    {
        *u = (dx * cosA - dy * sinA) / xScale + xOrigin;
        *v = (dx * sinA + dy * cosA) / yScale + yOrigin;
    }
};

FrameMap MapFor(const CSprite& s, float xScale, float yScale, float angle)
{
    FrameMap m;
    if (std::fabs(angle) >= 0.0001f) {
        const float theta = angle * kPi / 180.0f;
        m.cosA = std::cos(theta);
        m.sinA = std::sin(theta);
    }
    m.xScale = xScale;
    m.yScale = yScale;
    m.xOrigin = float(s.m_xOrigin);
    m.yOrigin = float(s.m_yOrigin);
    return m;
}

// Frame positions are compared as reals first, so that huge, infinite or undefined ones
// never reach an integer conversion.
bool InFloor(float u, float v, int32_t width, int32_t height)
{
    return u >= 0 && u < float(width) && v >= 0 && v < float(height);
}
// The same for positions truncated toward zero: (-1, width) truncates into the frame.
bool InTrunc(float u, float v, int32_t width, int32_t height)
{
    return u > -1 && u < float(width) && v > -1 && v < float(height);
}

bool Solid(const uint8_t* mask, int32_t width, int32_t x, int32_t y) { return mask[size_t(y) * size_t(width) + size_t(x)] != 0; }

} // namespace

const uint8_t* CSprite::MaskOf(int32_t frame) const
{
    if (!m_masksBuilt || m_masks.empty()) return nullptr;
    const int32_t count = int32_t(m_masks.size());
    int32_t index = frame % count;
    if (index < 0) index += count;
    return m_masks[size_t(index)].data();
}

void CSprite::EnsureMasks()
{
    if (m_masksBuilt || m_storedMaskCount <= 0 || !m_storedMasks) return;
    // Masks of no pixels take no bytes of the file, so their count bounds nothing.
    if (m_width <= 0 || m_height <= 0) {
        m_masksBuilt = true;
        return;
    }
    const size_t rowBytes = (size_t(m_width) + 7) / 8;
    const uint8_t* packed = m_storedMasks;
    m_masks.assign(size_t(m_storedMaskCount), std::vector<uint8_t>(size_t(m_width) * size_t(m_height)));
    for (std::vector<uint8_t>& mask : m_masks) {
        for (int32_t y = 0; y < m_height; y++, packed += rowBytes)
            for (int32_t x = 0; x < m_width; x++)
                mask[size_t(y) * size_t(m_width) + size_t(x)] = (packed[x >> 3] >> (7 - (x & 7))) & 1;
    }
    m_masksBuilt = true;
}

void CSprite::FreeMasks()
{
    m_masks.clear();
    m_masks.shrink_to_fit();
    m_masksBuilt = false;
}

void CSprite::BuildDefaultMasks()
{
    FreeMasks();
    if (!m_precise || !m_transparent) return;
    if (m_frameCount <= 0 || m_kind != SPRITE_BITMAP || m_fileFrames) return;
    m_masks.assign(size_t(m_frameCount), std::vector<uint8_t>(size_t(m_width) * size_t(m_height), 0));
    for (int32_t i = 0; i < m_frameCount && size_t(i) < m_bitmaps.size(); i++) {
        const CBitmap32* b = m_bitmaps[size_t(i)];
        const int32_t w = std::min(m_width, b->GetWidth()), h = std::min(m_height, b->GetHeight());
        for (int32_t y = 0; y < h; y++)
            for (int32_t x = 0; x < w; x++)
                m_masks[size_t(i)][size_t(y) * size_t(m_width) + size_t(x)] =
                    (b->GetPixels()[size_t(y) * size_t(b->GetWidth()) + size_t(x)] >> 24) != 0;
    }
    m_masksBuilt = true;
}

void CSprite::SetPrecise(bool precise)
{
    if (precise == m_precise) return;
    m_precise = precise;
    if (m_kind == SPRITE_BITMAP) BuildDefaultMasks();
}

namespace {

// One mask from a bitmap's alpha (kind 0) or a shape over the box, united with `previous`.
void BuildMask(const uint8_t* previous, std::vector<uint8_t>& target, const CBitmap32* bitmap, int32_t width,
               int32_t height, int32_t kind, uint32_t tolerance, const SpriteBox& box)
{
    std::fill(target.begin(), target.end(), 0);
    if (kind == SPRITE_MASK_PRECISE) {
        if (bitmap) {
            const int32_t w = std::min(width, bitmap->GetWidth()), h = std::min(height, bitmap->GetHeight());
            for (int32_t y = 0; y < h; y++)
                for (int32_t x = 0; x < w; x++)
                    target[size_t(y) * size_t(width) + size_t(x)] =
                        (bitmap->GetPixels()[size_t(y) * size_t(bitmap->GetWidth()) + size_t(x)] & 0xFF000000u) >
                        tolerance;
        }
    } else if (kind >= SPRITE_MASK_RECTANGLE && kind <= SPRITE_MASK_DIAMOND) {
        const int32_t cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        const float rx = float(cx - box.left) + 0.5f, ry = float(cy - box.top) + 0.5f;
        for (int32_t y = std::max(box.top, 0); y <= std::min(box.bottom, height - 1); y++)
            for (int32_t x = std::max(box.left, 0); x <= std::min(box.right, width - 1); x++) {
                bool set = kind == SPRITE_MASK_RECTANGLE;
                if (!set && rx > 0 && ry > 0) {
                    const float dx = float(x - cx) / rx, dy = float(y - cy) / ry;
                    set = kind == SPRITE_MASK_ELLIPSE ? dx * dx + dy * dy < 1 : std::fabs(dx) + std::fabs(dy) < 1;
                }
                target[size_t(y) * size_t(width) + size_t(x)] = set;
            }
    }
    if (previous)
        for (size_t i = 0; i < target.size(); i++) target[i] |= previous[i];
}

} // namespace

void CSprite::SetCollisionMask(bool separate, int32_t bboxMode, const SpriteBox& box, int32_t kind,
                               uint32_t tolerance)
{
    if (m_kind != SPRITE_BITMAP) return;
    FreeMasks();
    if (m_fileFrames) return;
    m_masks.assign(size_t(std::max(m_frameCount, 0)), std::vector<uint8_t>(size_t(m_width) * size_t(m_height), 0));
    if (bboxMode == SPRITE_BBOX_AUTOMATIC) {
        int32_t l = m_width, t = m_height, r = -1, b = -1;
        for (int32_t i = 0; i < m_frameCount && size_t(i) < m_bitmaps.size(); i++) {
            const CBitmap32* bitmap = m_bitmaps[size_t(i)];
            int32_t fl = bitmap->GetWidth(), ft = bitmap->GetHeight(), fr = -1, fb = -1;
            for (int32_t y = 0; y < bitmap->GetHeight(); y++)
                for (int32_t x = 0; x < bitmap->GetWidth(); x++) {
                    const uint32_t p = bitmap->GetPixels()[size_t(y) * size_t(bitmap->GetWidth()) + size_t(x)];
                    if ((p & 0xFF000000u) > tolerance) {
                        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                    }
                    if (p >> 24) fl = std::min(fl, x), ft = std::min(ft, y), fr = std::max(fr, x), fb = std::max(fb, y);
                }
            if (m_framesOwned && size_t(i) < m_ownedEntries.size()) {
                CTexturePageEntry& e = m_ownedEntries[size_t(i)];
                if (fr < 0) {
                    e.cropWidth = e.cropHeight = 1;
                    e.xOffset = e.yOffset = 0;
                } else {
                    e.x = e.xOffset = int16_t(fl);
                    e.y = e.yOffset = int16_t(ft);
                    e.width = e.cropWidth = int16_t(fr - fl + 1);
                    e.height = e.cropHeight = int16_t(fb - ft + 1);
                }
            }
        }
        if (r < 0) l = t = r = b = 0;
        m_left = l, m_top = t, m_right = r, m_bottom = b;
    } else if (bboxMode == SPRITE_BBOX_FULL) {
        m_left = m_top = 0;
        m_right = m_width - 1;
        m_bottom = m_height - 1;
    } else if (bboxMode == SPRITE_BBOX_MANUAL) {
        m_left = std::clamp(box.left, 0, std::max(m_width - 1, 0));
        m_right = std::clamp(box.right, 0, std::max(m_width - 1, 0));
        m_top = std::clamp(box.top, 0, std::max(m_height - 1, 0));
        m_bottom = std::clamp(box.bottom, 0, std::max(m_height - 1, 0));
    }
    const SpriteBox own{m_left, m_top, m_right, m_bottom};
    for (size_t i = 0; i < m_masks.size(); i++) {
        const CBitmap32* bitmap = i < m_bitmaps.size() ? m_bitmaps[i] : nullptr;
        const uint8_t* previous = separate || i == 0 ? nullptr : m_masks[0].data();
        BuildMask(previous, m_masks[i], bitmap, m_width, m_height, kind, tolerance, own);
    }
    m_masksBuilt = true;
}

namespace {

using Pixels16 = uint8_t __attribute__((vector_size(16)));

Pixels16 Load16(const uint8_t* at)
{
    Pixels16 pixels;
    std::memcpy(&pixels, at, sizeof pixels);
    return pixels;
}

uint64_t Load8(const uint8_t* at)
{
    uint64_t pixels;
    std::memcpy(&pixels, at, sizeof pixels);
    return pixels;
}

bool AnySolid(Pixels16 pixels)
{
    uint64_t halves[2];
    std::memcpy(halves, &pixels, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// Whether two mask rows have a solid pixel in common, thirty-two pixels a step. The last
// step ends at the row's end and may go back over pixels already compared: meeting twice
// is still meeting.
bool RowsMeet(const uint8_t* a, const uint8_t* b, int64_t width)
{
    if (width >= 32) {
        Pixels16 met{}, more{};
        for (int64_t i = 0; i + 32 < width; i += 32) {
            met |= Load16(a + i) & Load16(b + i);
            more |= Load16(a + i + 16) & Load16(b + i + 16);
        }
        const int64_t last = width - 32;
        met |= Load16(a + last) & Load16(b + last);
        more |= Load16(a + last + 16) & Load16(b + last + 16);
        return AnySolid(met | more);
    }
    if (width >= 16) return AnySolid((Load16(a) & Load16(b)) | (Load16(a + width - 16) & Load16(b + width - 16)));
    if (width >= 8) return ((Load8(a) & Load8(b)) | (Load8(a + width - 8) & Load8(b + width - 8))) != 0;
    uint8_t met = 0;
    for (int64_t i = 0; i < width; i++) met |= a[i] & b[i];
    return met != 0;
}

// Whether two masks meet over `rows` rows of `width` pixels, the rows `strideA` and
// `strideB` apart. Apart and aligned, so that its loops lie the same way in every link.
[[gnu::noinline, gnu::aligned(64)]] bool MasksMeet(const uint8_t* a, int64_t strideA, const uint8_t* b,
                                                   int64_t strideB, int64_t width, int64_t rows)
{
    for (int64_t row = 0; row < rows; row++, a += strideA, b += strideB)
        if (RowsMeet(a, b, width)) return true;
    return false;
}

// A frame placed with a scale or an angle: where a room pixel falls in it. Positions off
// the plain path are worked out in single precision, as they always were; an unrotated
// pair truncates them toward zero (the column left of the frame counts), a rotated one
// floors them.
struct PlacedFrame {
    const uint8_t* mask; // null: every pixel of the frame counts
    int32_t width, height;
    float x, y, rx, ry, cosA, sinA, xOrigin, yOrigin;
};

// A frame position as a cell key: its column (row), -1 before the frame and the width
// (height) past it. Each key only grows (or only shrinks) along a row of room pixels and
// down a column of them, so over a rectangle of pixels it lies between its values at the
// four corners.
int32_t Key(float u, int32_t size, bool truncated)
{
    if (truncated ? u <= -1 : u < 0) return -1;
    if (u >= float(size)) return size;
    return int32_t(u);
}

struct Cell {
    int32_t i, j;
    bool operator==(const Cell&) const = default;
};

inline void PositionOf(const PlacedFrame& f, int64_t px, int64_t py, bool unrotated, float* u, float* v)
{
    const float X = float(px) - f.x, Y = float(py) - f.y;
    if (unrotated) {
        *u = X * f.rx + f.xOrigin, *v = Y * f.ry + f.yOrigin;
    } else {
        *u = (X * f.cosA - Y * f.sinA) * f.rx + f.xOrigin;
        *v = (X * f.sinA + Y * f.cosA) * f.ry + f.yOrigin;
    }
}

Cell CellAt(const PlacedFrame& f, int64_t px, int64_t py, bool unrotated)
{
    float u, v;
    PositionOf(f, px, py, unrotated, &u, &v);
    return {Key(u, f.width, unrotated), Key(v, f.height, unrotated)};
}

// Whether the room pixel counts in the frame: in it, on a solid pixel.
inline bool Counts(const PlacedFrame& f, int64_t px, int64_t py, bool unrotated)
{
    float u, v;
    PositionOf(f, px, py, unrotated, &u, &v);
    const bool in = unrotated ? InTrunc(u, v, f.width, f.height) : InFloor(u, v, f.width, f.height);
    return in && (!f.mask || Solid(f.mask, f.width, int32_t(u), int32_t(v)));
}

// What the frame's cells in a range of keys hold: none that counts, some, or all (only
// when the range lies wholly inside the frame).
enum class Fill { None, Some, All };

Fill FillOf(const PlacedFrame& f, Cell lo, Cell hi)
{
    const int32_t i0 = std::max(lo.i, 0), i1 = std::min(hi.i, f.width - 1);
    const int32_t j0 = std::max(lo.j, 0), j1 = std::min(hi.j, f.height - 1);
    if (i0 > i1 || j0 > j1) return Fill::None;
    const bool inside = i0 == lo.i && i1 == hi.i && j0 == lo.j && j1 == hi.j;
    if (!f.mask) return inside ? Fill::All : Fill::Some;
    bool set = false, clear = false;
    for (int32_t j = j0; j <= j1 && !(set && clear); j++)
        for (int32_t i = i0; i <= i1 && !(set && clear); i++) (Solid(f.mask, f.width, i, j) ? set : clear) = true;
    return !set ? Fill::None : clear || !inside ? Fill::Some : Fill::All;
}

struct Cells {
    Cell a, b;
    bool operator==(const Cells&) const = default;
};

struct Area {
    int64_t x0, y0, x1, y1;
};

// Where the keys change along an edge of room pixels (at(t) for t from `from` to `to`),
// nearest its middle: the first pixel of a new run of keys. False when the keys are the
// same all along.
template <typename At> bool BreakOn(int64_t from, int64_t to, At at, int64_t* split)
{
    const Cells first = at(from);
    if (at(to) == first) return false;
    const int64_t mid = from + (to - from) / 2;
    const Cells middle = at(mid);
    // Each key runs one way, so the pixels with the middle's keys are a run around it.
    int64_t lo = middle == first ? mid + 1 : from + 1, hi = middle == first ? to : mid;
    while (lo < hi) {
        const int64_t m = lo + (hi - lo) / 2;
        if ((at(m) == middle) == (middle == first)) lo = m + 1;
        else hi = m;
    }
    *split = lo;
    return true;
}

// Whether some room pixel of the area counts in both frames. The area is cut where the
// cells under it change, and a part is settled at once when the cells its corners bound
// hold nothing that counts in one frame, or only what counts in both: the work follows
// the masks' cells, not the pixels they cover.
bool TransformedMasksMeet(const PlacedFrame& a, const PlacedFrame& b, bool unrotated, int64_t L, int64_t T, int64_t R,
                          int64_t B)
{
    // A position that is not a number is in no frame.
    for (float v : {a.rx, a.ry, a.cosA, a.sinA, b.rx, b.ry, b.cosA, b.sinA})
        if (!std::isfinite(v)) return false;
    if (L > R || T > B) return false;
    // Parts of up to 8 pixels a cell of the masks are walked pixel by pixel: overlaps of a
    // few pixels a cell are walked sooner than cut.
    const int64_t pixelWalk =
        std::max<int64_t>(256, 8 * (int64_t(a.width) * a.height + int64_t(b.width) * b.height));
    const auto cells = [&](int64_t px, int64_t py) {
        return Cells{CellAt(a, px, py, unrotated), CellAt(b, px, py, unrotated)};
    };
    std::vector<Area> todo{{L, T, R, B}};
    while (!todo.empty()) {
        const Area r = todo.back();
        todo.pop_back();
        const Cells corner[4] = {cells(r.x0, r.y0), cells(r.x1, r.y0), cells(r.x0, r.y1), cells(r.x1, r.y1)};
        Cells lo = corner[0], hi = corner[0];
        for (const Cells& c : corner) {
            lo.a.i = std::min(lo.a.i, c.a.i), lo.a.j = std::min(lo.a.j, c.a.j);
            hi.a.i = std::max(hi.a.i, c.a.i), hi.a.j = std::max(hi.a.j, c.a.j);
            lo.b.i = std::min(lo.b.i, c.b.i), lo.b.j = std::min(lo.b.j, c.b.j);
            hi.b.i = std::max(hi.b.i, c.b.i), hi.b.j = std::max(hi.b.j, c.b.j);
        }
        const Fill fa = FillOf(a, lo.a, hi.a), fb = FillOf(b, lo.b, hi.b);
        if (fa == Fill::None || fb == Fill::None) continue;
        if (fa == Fill::All && fb == Fill::All) return true;
        const int64_t w = r.x1 - r.x0 + 1, h = r.y1 - r.y0 + 1;
        if (w <= pixelWalk && h <= pixelWalk / w) {
            for (int64_t px = r.x0; px <= r.x1; px++)
                for (int64_t py = r.y0; py <= r.y1; py++)
                    if (Counts(a, px, py, unrotated) && Counts(b, px, py, unrotated)) return true;
            continue;
        }
        // Unsettled, so the corners differ: some edge has a change of cells to cut at,
        // looked for first across the longer side (the middle of it, should none be found).
        const auto row = [&](int64_t py) { return [&, py](int64_t px) { return cells(px, py); }; };
        const auto column = [&](int64_t px) { return [&, px](int64_t py) { return cells(px, py); }; };
        const auto cutColumns = [&](int64_t* at) {
            return BreakOn(r.x0, r.x1, row(r.y0), at) || BreakOn(r.x0, r.x1, row(r.y1), at);
        };
        const auto cutRows = [&](int64_t* at) {
            return BreakOn(r.y0, r.y1, column(r.x0), at) || BreakOn(r.y0, r.y1, column(r.x1), at);
        };
        bool columns = w >= h;
        int64_t split = columns ? r.x0 + w / 2 : r.y0 + h / 2;
        if (!(columns ? cutColumns(&split) : cutRows(&split)) && (columns ? cutRows(&split) : cutColumns(&split)))
            columns = !columns;
        if (columns) {
            todo.push_back({r.x0, r.y0, split - 1, r.y1});
            todo.push_back({split, r.y0, r.x1, r.y1});
        } else {
            todo.push_back({r.x0, r.y0, r.x1, split - 1});
            todo.push_back({r.x0, split, r.x1, r.y1});
        }
    }
    return false;
}

} // namespace

bool CSprite::CollisionMaskSprite(int32_t frame, const int32_t box[4], int32_t x, int32_t y, float xScale,
                                  float yScale, float angle, CSprite* other, int32_t otherFrame,
                                  const int32_t otherBox[4], int32_t otherX, int32_t otherY, float otherXScale,
                                  float otherYScale, float otherAngle)
{
    if (!other || m_frameCount <= 0 || other->m_frameCount <= 0) return false;
    if (xScale == 0 || yScale == 0 || otherXScale == 0 || otherYScale == 0) return false;
    EnsureMasks();
    other->EnsureMasks();
    const uint8_t* maskA = MaskOf(frame);
    const uint8_t* maskB = other->MaskOf(otherFrame);
    const int32_t L = std::max(box[0], otherBox[0]), R = std::min(box[2], otherBox[2]);
    const int32_t T = std::max(box[1], otherBox[1]), B = std::min(box[3], otherBox[3]);
    const int32_t wA = m_width, hA = m_height, wB = other->m_width, hB = other->m_height;

    if (xScale == 1 && yScale == 1 && otherXScale == 1 && otherYScale == 1 && angle == 0 && otherAngle == 0) {
        const int64_t ax = int64_t(m_xOrigin) - x, ay = int64_t(m_yOrigin) - y;
        const int64_t bx = int64_t(other->m_xOrigin) - otherX, by = int64_t(other->m_yOrigin) - otherY;
        // Only the columns and rows inside both frames are visited.
        const int64_t x0 = std::max<int64_t>({L, -ax, -bx}), x1 = std::min<int64_t>({R, wA - 1 - ax, wB - 1 - bx});
        const int64_t y0 = std::max<int64_t>({T, -ay, -by}), y1 = std::min<int64_t>({B, hA - 1 - ay, hB - 1 - by});
        if (x0 > x1 || y0 > y1) return false;
        if (!maskA && !maskB) return true;
        if (maskA && maskB) {
            // Only whether some pixel is solid in both counts, not which one is met first:
            // a whole row is compared before asking.
            return MasksMeet(maskA + (x0 + ax) + (y0 + ay) * wA, wA, maskB + (x0 + bx) + (y0 + by) * wB, wB,
                             x1 - x0 + 1, y1 - y0 + 1);
        }
        for (int64_t px = x0; px <= x1; px++) {
            const uint8_t* a = maskA ? maskA + (px + ax) + (y0 + ay) * wA : nullptr;
            const uint8_t* b = maskB ? maskB + (px + bx) + (y0 + by) * wB : nullptr;
            for (int64_t py = y0; py <= y1; py++, a += a ? wA : 0, b += b ? wB : 0)
                if ((!a || *a) && (!b || *b)) return true;
        }
        return false;
    }

    // A mirrored sprite covers the pixels left of (above) its position.
    const bool unrotated = angle == 0 && otherAngle == 0;
    const float ta = angle * kPi / 180.0f, tb = otherAngle * kPi / 180.0f;
    const PlacedFrame a{maskA, wA, hA, float(x) - (xScale < 0 ? 1 : 0), float(y) - (yScale < 0 ? 1 : 0),
                        1.0f / xScale, 1.0f / yScale, std::cos(ta), std::sin(ta), float(m_xOrigin), float(m_yOrigin)};
    const PlacedFrame b{maskB, wB, hB, float(otherX) - (otherXScale < 0 ? 1 : 0),
                        float(otherY) - (otherYScale < 0 ? 1 : 0), 1.0f / otherXScale, 1.0f / otherYScale,
                        std::cos(tb), std::sin(tb), float(other->m_xOrigin), float(other->m_yOrigin)};
    return TransformedMasksMeet(a, b, unrotated, L, T, R, B);
}

bool CSprite::CollisionMaskPoint(int32_t frame, float x, float y, float xScale, float yScale, float angle, int32_t px,
                                 int32_t py)
{
    EnsureMasks();
    if (!m_masksBuilt) return true;
    if (m_frameCount <= 0 || xScale == 0 || yScale == 0) return false;
    const uint8_t* mask = MaskOf(frame);
    if (!mask) return false; // a frame of no pixels: nothing of it is solid
    float u, v;
    MapFor(*this, xScale, yScale, angle).Map(float(px) - (x - 0.5f), float(py) - (y - 0.5f), &u, &v);
    u = std::floor(u), v = std::floor(v);
    return InFloor(u, v, m_width, m_height) && Solid(mask, m_width, int32_t(u), int32_t(v));
}

bool CSprite::CollisionMaskRectangle(int32_t frame, const int32_t box[4], float x, float y, float xScale,
                                     float yScale, float angle, const int32_t rect[4])
{
    EnsureMasks();
    if (!m_masksBuilt) return true;
    if (m_frameCount <= 0 || xScale == 0 || yScale == 0) return false;
    const uint8_t* mask = MaskOf(frame);
    if (!mask) return false;
    const int32_t L = std::max(box[0], rect[0]), R = std::min(box[2], rect[2]);
    const int32_t T = std::max(box[1], rect[1]), B = std::min(box[3], rect[3]);
    const bool plain = xScale == 1 && yScale == 1 && std::fabs(angle) < 0.0001f;
    const FrameMap map = MapFor(*this, xScale, yScale, angle);
    for (int64_t px = L; px <= R; px++)
        for (int64_t py = T; py <= B; py++) {
            const float dx = float(px) - (x - 0.5f), dy = float(py) - (y - 0.5f);
            float u, v;
            if (plain) {
                // Truncated toward zero: the column left of the frame (u = -0.5) counts.
                u = dx + float(m_xOrigin), v = dy + float(m_yOrigin);
                if (!InTrunc(u, v, m_width, m_height)) continue;
            } else {
                map.Map(dx, dy, &u, &v);
                u = std::floor(u), v = std::floor(v);
                if (!InFloor(u, v, m_width, m_height)) continue;
            }
            if (Solid(mask, m_width, int32_t(u), int32_t(v))) return true;
        }
    return false;
}

bool CSprite::CollisionMaskEllipse(int32_t frame, const int32_t box[4], float x, float y, float xScale,
                                   float yScale, float angle, const int32_t rect[4])
{
    EnsureMasks();
    if (!m_masksBuilt) return true;
    if (m_frameCount <= 0 || xScale == 0 || yScale == 0) return false;
    const uint8_t* mask = MaskOf(frame);
    if (!mask) return false;
    // The rectangle's edges may lie at the 32-bit ends.
    const int64_t cx = (int64_t(rect[0]) + rect[2]) / 2, rx = (int64_t(rect[2]) - rect[0]) / 2;
    const int64_t cy = (int64_t(rect[1]) + rect[3]) / 2, ry = (int64_t(rect[3]) - rect[1]) / 2;
    const int32_t L = std::max(box[0], rect[0]), R = std::min(box[2], rect[2]);
    const int32_t T = std::max(box[1], rect[1]), B = std::min(box[3], rect[3]);
    const bool plain = xScale == 1 && yScale == 1 && std::fabs(angle) < 0.0001f;
    const FrameMap map = MapFor(*this, xScale, yScale, angle);
    // A zero radius is a line: only its centre line is inside.
    auto axis = [](int64_t d, int64_t r) { return r == 0 ? (d == 0 ? 0.0f : 2.0f) : float(d) / float(r); };
    for (int64_t px = L; px <= R; px++)
        for (int64_t py = T; py <= B; py++) {
            const float ex = axis(px - cx, rx), ey = axis(py - cy, ry);
            if (ex * ex + ey * ey > 1) continue;
            float u, v;
            if (plain) {
                u = float(px) - x + float(m_xOrigin), v = float(py) - y + float(m_yOrigin);
                u = std::floor(u), v = std::floor(v);
            } else {
                map.Map(float(px) - (x - 0.5f), float(py) - (y - 0.5f), &u, &v);
                u = std::floor(u), v = std::floor(v);
            }
            if (InFloor(u, v, m_width, m_height) && Solid(mask, m_width, int32_t(u), int32_t(v))) return true;
        }
    return false;
}

bool CSprite::CollisionMaskLine(int32_t frame, const int32_t box[4], float x, float y, float xScale, float yScale,
                                float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    EnsureMasks();
    if (!m_masksBuilt) return true;
    if (m_frameCount <= 0 || xScale == 0 || yScale == 0) return false;
    if (x1 == x2 || y1 == y2) {
        const int32_t rect[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        return CollisionMaskRectangle(frame, box, x, y, xScale, yScale, angle, rect);
    }
    const uint8_t* mask = MaskOf(frame);
    if (!mask) return false;
    // The sampled segment always goes through the rotated formula, whatever the angle.
    FrameMap map = MapFor(*this, xScale, yScale, angle);
    map.cosA = std::cos(angle * kPi / 180.0f);
    map.sinA = std::sin(angle * kPi / 180.0f);
    auto hits = [&](float dx, float dy) {
        float u, v;
        map.Map(dx, dy, &u, &v);
        u = std::floor(u), v = std::floor(v);
        return InFloor(u, v, m_width, m_height) && Solid(mask, m_width, int32_t(u), int32_t(v));
    };
    // The ends may lie anywhere in 32 bits: runs, rises and the walk are taken in 64.
    if (std::abs(int64_t(x2) - x1) < std::abs(int64_t(y2) - y1)) {
        const int64_t ylo = std::min(y1, y2), yhi = std::max(y1, y2);
        const int64_t xs = y1 < y2 ? x1 : x2, xe = y1 < y2 ? x2 : x1;
        const float slope = float(xe - xs) / float(yhi - ylo);
        for (int64_t r = std::max<int64_t>(ylo, box[1]); r <= std::min<int64_t>(box[3], yhi); r++) {
            const float lx = float(r - ylo) * slope + float(xs);
            if (hits(lx - (x - 0.5f), float(r) - (y - 0.5f))) return true;
        }
    } else {
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        const float slope = float(int64_t(y2) - y1) / float(int64_t(x2) - x1);
        for (int64_t c = std::max<int64_t>(x1, box[0]); c <= std::min<int64_t>(box[2], x2); c++) {
            const float ly = float(c - x1) * slope + float(y1);
            if (hits(float(c) - (x - 0.5f), ly - (y - 0.5f))) return true;
        }
    }
    return false;
}
