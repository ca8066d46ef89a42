// Textured quads of whole textures and page entries: both families describe their image
// the same way (a rectangle on a texture, with the cropped frame's offsets and sizes) and
// share the placing, rotating, clipping and tiling below.
#include "Files/Graphics/TexturedQuad.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Room/Camera.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace {

struct QuadVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(QuadVertex) == VERTEX_FORMAT_TEXTURED);

// The image to draw: a rectangle on a texture, and the cropped frame it holds.
struct Source {
    CD3DTexture* native = nullptr;
    float rcpWidth = 0, rcpHeight = 0;
    float pageX = 0, pageY = 0, pageWidth = 0, pageHeight = 0;
    float xOffset = 0, yOffset = 0, cropWidth = 0, cropHeight = 0, frameWidth = 0, frameHeight = 0;
};

bool FromTexture(int32_t id, Source* s)
{
    const CTextureSlot* slot = Texture_GetSlot(id);
    if (!slot) return false;
    s->native = slot->native;
    float width = slot->width, height = slot->height;
    s->rcpWidth = slot->rcpWidth;
    s->rcpHeight = slot->rcpHeight;
    if (width == 0 || height == 0) {
        width = height = 8;
        s->rcpWidth = s->rcpHeight = 0.125f;
    }
    s->pageWidth = s->cropWidth = s->frameWidth = width;
    s->pageHeight = s->cropHeight = s->frameHeight = height;
    return true;
}

bool FromEntry(const CTexturePageEntry* e, Source* s)
{
    const CTextureSlot* slot = e ? Texture_GetSlot(e->texture) : nullptr;
    if (!slot) return false;
    s->native = slot->native;
    s->rcpWidth = slot->rcpWidth;
    s->rcpHeight = slot->rcpHeight;
    s->pageX = e->x;
    s->pageY = e->y;
    s->pageWidth = e->width;
    s->pageHeight = e->height;
    s->xOffset = e->xOffset;
    s->yOffset = e->yOffset;
    // An empty crop would divide by zero below.
    s->cropWidth = e->cropWidth != 0 ? e->cropWidth : 1;
    s->cropHeight = e->cropHeight != 0 ? e->cropHeight : 1;
    s->frameWidth = e->frameWidth;
    s->frameHeight = e->frameHeight;
    return true;
}

// Two triangles TL-TR-BR and BR-BL-TL.
void PutQuad(QuadVertex* v, const float c[8], float u0, float v0, float u1, float v1, const uint32_t colours[4])
{
    const float z = g_GraphicsState.depth;
    const QuadVertex tl{u0, v0, colours[0], c[0], c[1], z}, tr{u1, v0, colours[1], c[2], c[3], z};
    const QuadVertex br{u1, v1, colours[2], c[4], c[5], z}, bl{u0, v1, colours[3], c[6], c[7], z};
    v[0] = tl;
    v[1] = tr;
    v[2] = br;
    v[3] = br;
    v[4] = bl;
    v[5] = tl;
}

QuadVertex* QuadRoom(CD3DTexture* native)
{
    return reinterpret_cast<QuadVertex*>(Graphics_AllocVertices(PR_TRIANGLELIST, native, VERTEX_FORMAT_TEXTURED, 6));
}

void WriteQuad(CD3DTexture* native, const float corners[8], float u0, float v0, float u1, float v1,
               const uint32_t colours[4])
{
    PutQuad(QuadRoom(native), corners, u0, v0, u1, v1, colours);
}

// Sines and cosines of 256 steps round the circle, for SinCos.
struct TurnStep {
    double sine, cosine;
};
constexpr int32_t kTurnSteps = 256;
std::array<TurnStep, kTurnSteps> MakeTurnSteps()
{
    std::array<TurnStep, kTurnSteps> steps{};
    for (int32_t k = 0; k < kTurnSteps; k++) {
        const long double angle = (long double)k * 6.283185307179586476925286766559L / kTurnSteps;
        steps[size_t(k)] = {double(std::sin(angle)), double(std::cos(angle))};
    }
    return steps;
}
const std::array<TurnStep, kTurnSteps> kTurns = MakeTurnSteps();

struct SineCosine {
    float sine, cosine;
};

// The library's double results rounded to float, for the few angles the series below
// cannot decide.
__attribute__((noinline, cold)) SineCosine LibrarySinCos(double x) { return {float(std::sin(x)), float(std::cos(x))}; }

// The sine and cosine of a float angle, inline, equal to the library's double results
// rounded to float (every angle below 65,536 was checked; zero's sign aside): a drawer
// turns every quad by them, and the library call was most of a turned quad's cost. The
// nearest of 256 steps comes off in double precision (the step's first 30 bits, then the
// rest, so that whole steps come off exactly), and the remainder, under pi/256, needs
// only the first terms of its series. Far-out angles go to the library.
SineCosine SinCos(float angle)
{
    if (!(std::fabs(angle) < 65536.0f)) return {std::sin(angle), std::cos(angle)};
    // Adding and taking away 1.5 * 2^52 rounds to the nearest whole step, which the low
    // bits of the sum hold.
    constexpr double kRound = 6755399441055744.0;
    constexpr double kStepHigh = 0.024543692590668797, kStepLow = 1.5501462182508444e-11;
    const double x = angle;
    const double rounded = x * (kTurnSteps / 6.283185307179586477) + kRound;
    const double steps = rounded - kRound;
    const double d = (x - steps * kStepHigh) - steps * kStepLow;
    const double d2 = d * d;
    const double sd = d + d * d2 * (-1.0 / 6 + d2 * (1.0 / 120));
    const double cd = 1.0 + d2 * (-0.5 + d2 * (1.0 / 24));
    const TurnStep& at = kTurns[size_t(std::bit_cast<uint64_t>(rounded) & (kTurnSteps - 1))];
    const double sine = at.sine * cd + at.cosine * sd, cosine = at.cosine * cd - at.sine * sd;
    // These lie within a few dozen units in the last place of the library's doubles, so
    // one within 2^16 units of halfway between two floats might round to the other float:
    // those, about one angle in 10,000, go to the library.
    constexpr uint64_t kDropped = (uint64_t(1) << 29) - 1, kHalf = uint64_t(1) << 28, kNear = uint64_t(1) << 16;
    const uint64_t sineNear = (std::bit_cast<uint64_t>(sine) + kNear - kHalf) & kDropped;
    const uint64_t cosineNear = (std::bit_cast<uint64_t>(cosine) + kNear - kHalf) & kDropped;
    if (__builtin_expect(std::min(sineNear, cosineNear) < 2 * kNear, 0)) return LibrarySinCos(x);
    return {float(sine), float(cosine)};
}

// A quad's turn: none for an angle whose size is below the threshold.
struct Turn {
    bool on = false;
    float sine = 0, cosine = 1;
};

Turn TurnOf(float angle, float threshold)
{
    if (std::fabs(angle) < threshold) return Turn{};
    const SineCosine turned = SinCos(angle);
    return Turn{true, turned.sine, turned.cosine};
}

// Four corners from edge offsets about (x, y), turned. Single precision is plenty for a
// screen position, and twice as fast as double.
void Corners(float x, float y, float left, float top, float right, float bottom, const Turn& turn, float out[8])
{
    if (!turn.on) {
        const float c[8] = {x + left, y + top, x + right, y + top, x + right, y + bottom, x + left, y + bottom};
        std::copy(c, c + 8, out);
        return;
    }
    const float cs = turn.cosine, sn = turn.sine;
    // Each corner is the anchor plus a turned x part and a turned y part.
    const float lx = cs * left, ly = -sn * left, rx = cs * right, ry = -sn * right;
    const float tx = sn * top, ty = cs * top, bx = sn * bottom, by = cs * bottom;
    const float c[8] = {x + lx + tx, y + ly + ty, x + rx + tx, y + ry + ty,
                        x + rx + bx, y + ry + by, x + lx + bx, y + ly + by};
    std::copy(c, c + 8, out);
}

bool DrawExt(const Source& s, float xo, float yo, float x, float y, float sx, float sy, const Turn& turn,
             const uint32_t colours[4])
{
    // The room first, so that none of the arithmetic below waits in memory across the call.
    QuadVertex* v = QuadRoom(s.native);
    const float left = -(xo - s.xOffset) * sx, top = -(yo - s.yOffset) * sy;
    float corners[8];
    Corners(x, y, left, top, left + s.cropWidth * sx, top + s.cropHeight * sy, turn, corners);
    PutQuad(v, corners, s.pageX * s.rcpWidth, s.pageY * s.rcpHeight, (s.pageX + s.pageWidth) * s.rcpWidth,
            (s.pageY + s.pageHeight) * s.rcpHeight, colours);
    return true;
}

// A part's corners: TL at (x, y), the sides turned by the angle.
void PartCorners(float x, float y, float w, float h, float angle, float threshold, float out[8])
{
    if (std::fabs(angle) < threshold) {
        const float c[8] = {x, y, x + w, y, x + w, y + h, x, y + h};
        std::copy(c, c + 8, out);
        return;
    }
    const float cs = std::cos(angle), sn = std::sin(angle);
    const float trX = x + w * cs, trY = y - w * sn, blX = x + h * sn, blY = y + h * cs;
    const float c[8] = {x, y, trX, trY, trX + blX - x, trY + blY - y, blX, blY};
    std::copy(c, c + 8, out);
}

// Moves the part's rectangle from frame space into the cropped image; false when nothing
// of it is left. The general form bounds the size by the crop alone.
bool ClipPart(const Source& s, float* left, float* top, float* width, float* height, float* x, float* y, float sx,
              float sy, float angle, bool general)
{
    const double c = std::cos(double(angle)), sn = std::sin(double(angle));
    if (*left < s.xOffset) {
        const float d = s.xOffset - *left;
        *width -= d;
        *x += float(std::trunc(d * c * sx));
        *y -= float(std::trunc(d * sn * sy));
        *left = 0;
    } else {
        *left -= s.xOffset;
    }
    if (*top < s.yOffset) {
        const float d = s.yOffset - *top;
        *height -= d;
        *x += float(std::trunc(d * sn * sx));
        *y += float(std::trunc(d * c * sy));
        *top = 0;
    } else {
        *top -= s.yOffset;
    }
    *width = std::min(*width, general ? s.cropWidth : s.cropWidth - *left);
    *height = std::min(*height, general ? s.cropHeight : s.cropHeight - *top);
    return *width > 0 && *height > 0;
}

// One direction of a tiling: `count` tiles from `first`, `size` apart. Of tiles smaller
// than a pixel of the target only the one at each pixel's centre is drawn, about all that
// the rasteriser can show of them: a tiny scale costs no more than the pixels of the
// area, where it would ask for billions of tiles.
struct TileAxis {
    float first = 0, size = 0;
    float low = 0, pixel = 0; // pixel > 0: one tile per pixel from `low`
    int32_t count = 1;

    TileAxis(bool tile, float at, float low, float high, float size, int32_t pixels) : first(at), size(size)
    {
        if (!tile) return;
        first = std::fmod(at - low, size) + low - size;
        const float across = high - low;
        if (pixels > 0 && size * float(pixels) < across) {
            this->low = low;
            pixel = across / float(pixels);
            count = pixels;
            return;
        }
        // Bounded so that a sliver of a tile cannot overflow the count.
        count = int32_t(std::min((across + size - 1) / size + 2, 16777216.0f));
    }

    float At(int32_t i) const
    {
        if (pixel == 0) return first + float(i) * size;
        const float centre = low + (float(i) + 0.5f) * pixel;
        return first + std::floor((centre - first) / size) * size;
    }
};

bool DrawTiled(const Source& s, float xo, float yo, float x, float y, float sx, float sy, bool tileX, bool tileY,
               const uint32_t colours[4])
{
    if (!(sx >= 0.0001f && sy >= 0.0001f)) return true; // NaN too
    const bool plainCamera = Camera_ActiveIsSimple2D();
    if ((!tileX && !tileY) || (g_Version2 && !plainCamera)) return DrawExt(s, xo, yo, x, y, sx, sy, Turn{}, colours);

    x -= xo * sx;
    y -= yo * sy;
    Graphics_UpdateCullRect();
    const GraphicsState& g = g_GraphicsState;
    const float tileWidth = s.frameWidth * sx, tileHeight = s.frameHeight * sy;
    if (tileWidth <= 0 || tileHeight <= 0) return true;
    const TileAxis across(tileX, x, float(g.cullMinX), float(g.cullMaxX), tileWidth, g.viewportWidth);
    const TileAxis down(tileY, y, float(g.cullMinY), float(g.cullMaxY), tileHeight, g.viewportHeight);
    const int32_t columns = across.count, rows = down.count;
    if (columns <= 0 || rows <= 0) return true;

    const float u0 = s.pageX * s.rcpWidth, v0 = s.pageY * s.rcpHeight;
    const float u1 = (s.pageX + s.pageWidth) * s.rcpWidth, v1 = (s.pageY + s.pageHeight) * s.rcpHeight;
    const float w = s.cropWidth * sx, h = s.cropHeight * sy;
    const int64_t total = int64_t(columns) * rows;
    const int64_t perBlock = Graphics_GetMaxBatchVertices() / 6;
    int64_t done = 0;
    while (done < total) {
        const int32_t n = int32_t(std::min(perBlock, total - done));
        auto* v = reinterpret_cast<QuadVertex*>(
            Graphics_AllocVertices(PR_TRIANGLELIST, s.native, VERTEX_FORMAT_TEXTURED, 6 * n));
        for (int32_t i = 0; i < n; i++, done++) {
            const float left = across.At(int32_t(done % columns)) + s.xOffset * sx;
            const float top = down.At(int32_t(done / columns)) + s.yOffset * sy;
            const float corners[8] = {left, top, left + w, top, left + w, top + h, left, top + h};
            PutQuad(v + 6 * i, corners, u0, v0, u1, v1, colours);
        }
    }
    return true;
}

// The draw alpha as a real that truncates back to its own byte.
double DrawAlpha() { return (double(Graphics_GetAlphaByte()) + 0.5) / 255.0; }

// The whole-texture family: one colour on every corner.
const uint32_t* Uniform(uint32_t colour, double alpha)
{
    static uint32_t colours[4];
    std::fill(colours, colours + 4, Colour_WithAlpha(colour, alpha));
    return colours;
}

} // namespace

void Texture_WriteNativeQuad(CD3DTexture* native, const float corners[8], float u0, float v0, float u1, float v1,
                             const uint32_t colours[4])
{
    WriteQuad(native, corners, u0, v0, u1, v1, colours);
}

void Texture_QuadCorners(float x, float y, float left, float top, float right, float bottom, float angle,
                         float threshold, float out[8])
{
    Corners(x, y, left, top, right, bottom, TurnOf(angle, threshold), out);
}

bool Texture_WriteQuad(int32_t texture, const float corners[8], float u0, float v0, float u1, float v1,
                       const uint32_t colours[4])
{
    CTextureSlot* slot = Texture_GetSlot(texture);
    if (!slot) return false;
    WriteQuad(slot->native, corners, u0, v0, u1, v1, colours);
    return true;
}

bool Texture_DrawSimple(int32_t texture, float x, float y)
{
    Source s;
    if (!FromTexture(texture, &s)) return false;
    const float corners[8] = {x, y, x + s.cropWidth, y, x + s.cropWidth, y + s.cropHeight, x, y + s.cropHeight};
    WriteQuad(s.native, corners, 0, 0, s.pageWidth * s.rcpWidth, s.pageHeight * s.rcpHeight,
              Graphics_GetCornerColours(0xFFFFFF, DrawAlpha()));
    return true;
}

bool Texture_DrawExt(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, double alpha)
{
    const Turn turn = TurnOf(angle, 0.001f);
    Source s;
    return FromTexture(texture, &s) && DrawExt(s, xOrigin, yOrigin, x, y, xScale, yScale, turn, Uniform(colour, alpha));
}

bool Texture_DrawPart(int32_t texture, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, double alpha)
{
    Source s;
    if (!FromTexture(texture, &s)) return false;
    float corners[8];
    PartCorners(x, y, width * xScale, height * yScale, angle, 0.001f, corners);
    WriteQuad(s.native, corners, left * s.rcpWidth, top * s.rcpHeight, (left + width) * s.rcpWidth,
              (top + height) * s.rcpHeight, Uniform(colour, alpha));
    return true;
}

bool Texture_DrawGeneral(int32_t texture, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, const uint32_t colours[4], double alpha)
{
    Source s;
    if (!FromTexture(texture, &s)) return false;
    float corners[8];
    PartCorners(x, y, width * xScale, height * yScale, angle, 0.0001f, corners);
    uint32_t withAlpha[4];
    for (int32_t k = 0; k < 4; k++) withAlpha[k] = Colour_WithAlpha(colours[k], alpha);
    WriteQuad(s.native, corners, left * s.rcpWidth, top * s.rcpHeight, (left + width) * s.rcpWidth,
              (top + height) * s.rcpHeight, withAlpha);
    return true;
}

bool Texture_DrawTiled(int32_t texture, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, uint32_t colour, double alpha)
{
    Source s;
    return FromTexture(texture, &s) &&
           DrawTiled(s, xOrigin, yOrigin, x, y, xScale, yScale, tileX, tileY, Uniform(colour, alpha));
}

bool TexturePage_DrawSimple(const CTexturePageEntry* entry, float x, float y)
{
    Source s;
    if (!FromEntry(entry, &s)) return false;
    x += s.xOffset;
    y += s.yOffset;
    const float corners[8] = {x, y, x + s.cropWidth, y, x + s.cropWidth, y + s.cropHeight, x, y + s.cropHeight};
    WriteQuad(s.native, corners, s.pageX * s.rcpWidth, s.pageY * s.rcpHeight, (s.pageX + s.pageWidth) * s.rcpWidth,
              (s.pageY + s.pageHeight) * s.rcpHeight, Graphics_GetCornerColours(0xFFFFFF, DrawAlpha()));
    return true;
}

// Every sprite draw comes here: one body, its values kept in registers.
__attribute__((flatten)) bool TexturePage_DrawExt(const CTexturePageEntry* entry, float xOrigin, float yOrigin,
                                                  float x, float y, float xScale, float yScale, float angle,
                                                  uint32_t colour, double alpha)
{
    // The turn first: its arithmetic is the longest chain here, and it goes on while the
    // calls below run.
    const Turn turn = TurnOf(angle, 0.001f);
    Source s;
    return FromEntry(entry, &s) &&
           DrawExt(s, xOrigin, yOrigin, x, y, xScale, yScale, turn, Graphics_GetCornerColours(colour, alpha));
}

bool TexturePage_DrawPart(const CTexturePageEntry* entry, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t colour, double alpha)
{
    Source s;
    if (!FromEntry(entry, &s)) return false;
    if (!ClipPart(s, &left, &top, &width, &height, &x, &y, xScale, yScale, angle, false)) return true;
    float corners[8];
    PartCorners(x, y, width * xScale, height * yScale, angle, 0.001f, corners);
    const float ku = s.pageWidth / s.cropWidth, kv = s.pageHeight / s.cropHeight;
    const float u0 = s.pageX + ku * left, v0 = s.pageY + kv * top;
    WriteQuad(s.native, corners, u0 * s.rcpWidth, v0 * s.rcpHeight, (u0 + ku * width) * s.rcpWidth,
              (v0 + kv * height) * s.rcpHeight, Graphics_GetCornerColours(colour, alpha));
    return true;
}

bool TexturePage_DrawGeneral(const CTexturePageEntry* entry, float left, float top, float width, float height, float x,
                             float y, float xScale, float yScale, float angle, const uint32_t colours[4], double alpha)
{
    Source s;
    if (!FromEntry(entry, &s)) return false;
    if (!ClipPart(s, &left, &top, &width, &height, &x, &y, xScale, yScale, angle, true)) return true;
    float corners[8];
    PartCorners(x, y, width * xScale, height * yScale, angle, 0.0001f, corners);
    uint32_t withAlpha[4];
    for (int32_t k = 0; k < 4; k++) withAlpha[k] = Colour_WithAlpha(colours[k], alpha);
    const float u0 = s.pageX + left, v0 = s.pageY + top;
    WriteQuad(s.native, corners, u0 * s.rcpWidth, v0 * s.rcpHeight, (u0 + width) * s.rcpWidth,
              (v0 + height) * s.rcpHeight, withAlpha);
    return true;
}

bool TexturePage_DrawPos(const CTexturePageEntry* entry, const float corners[8], uint32_t colour, double alpha)
{
    Source s;
    if (!FromEntry(entry, &s)) return false;
    WriteQuad(s.native, corners, s.pageX * s.rcpWidth, s.pageY * s.rcpHeight, (s.pageX + s.pageWidth) * s.rcpWidth,
              (s.pageY + s.pageHeight) * s.rcpHeight, Graphics_GetCornerColours(colour, alpha));
    return true;
}

bool TexturePage_DrawTiled(const CTexturePageEntry* entry, float xOrigin, float yOrigin, float x, float y,
                           float xScale, float yScale, bool tileX, bool tileY, uint32_t colour, double alpha)
{
    Source s;
    return FromEntry(entry, &s) && DrawTiled(s, xOrigin, yOrigin, x, y, xScale, yScale, tileX, tileY,
                                             Graphics_GetCornerColours(colour, alpha));
}
