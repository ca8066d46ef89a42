// Textured quads of whole textures and page entries: both families describe their image
// the same way (a rectangle on a texture, with the cropped frame's offsets and sizes) and
// share the placing, rotating, clipping and tiling below.
#include "Files/Graphics/TexturedQuad.h"

#include "Files/Graphics/Colour.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Room/Camera.h"
#include "Files/Runner/GameFile.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Vectors of 16 bytes in the compiler's own vector types: the width every x86-64
// processor has, and other processors build them too.
using Floats = float __attribute__((vector_size(16)));
using Ints = int32_t __attribute__((vector_size(16)));
using Halves = uint32_t __attribute__((vector_size(16)));
using Doubles = double __attribute__((vector_size(16)));
using Words = uint64_t __attribute__((vector_size(16)));
using Shorts = int16_t __attribute__((vector_size(16)));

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

// An image's rectangle on its texture (x, y, width, height) and its cropped image in the
// full frame (x offset, y offset, width, height), a lane each.
struct Rects {
    Floats page, crop;
};

// Four 16-bit fields, each already in the high half of a lane, shifted down with its sign.
Ints Widened(Shorts highHalves) { return Ints(highHalves) >> 16; }

Rects EntryRects(const CTexturePageEntry* e)
{
    // The entry's first eight fields at once.
    Shorts fields;
    std::memcpy(&fields, e, sizeof fields);
    const Ints page = Widened(__builtin_shufflevector(fields, fields, 0, 0, 1, 1, 2, 2, 3, 3));
    const Ints crop = Widened(__builtin_shufflevector(fields, fields, 4, 4, 5, 5, 6, 6, 7, 7));
    // An empty crop would divide by zero below: it counts as 1 (a lane that compares true
    // is -1; offsets widened from 16 bits never equal INT32_MIN).
    return {__builtin_convertvector(page, Floats),
            __builtin_convertvector(crop - (crop == Ints{INT32_MIN, INT32_MIN, 0, 0}), Floats)};
}

Rects SourceRects(const Source& s)
{
    return {Floats{s.pageX, s.pageY, s.pageWidth, s.pageHeight},
            Floats{s.xOffset, s.yOffset, s.cropWidth, s.cropHeight}};
}

bool FromEntry(const CTexturePageEntry* e, Source* s)
{
    const CTextureSlot* slot = e ? Texture_GetSlot(e->texture) : nullptr;
    if (!slot) return false;
    s->native = slot->native;
    s->rcpWidth = slot->rcpWidth;
    s->rcpHeight = slot->rcpHeight;
    const Rects rects = EntryRects(e);
    float page[4], crop[4];
    std::memcpy(page, &rects.page, sizeof page);
    std::memcpy(crop, &rects.crop, sizeof crop);
    s->pageX = page[0];
    s->pageY = page[1];
    s->pageWidth = page[2];
    s->pageHeight = page[3];
    s->xOffset = crop[0];
    s->yOffset = crop[1];
    s->cropWidth = crop[2];
    s->cropHeight = crop[3];
    s->frameWidth = e->frameWidth;
    s->frameHeight = e->frameHeight;
    return true;
}

// Pairs of a quad's corners on its two diagonals: TL and BR in one vector, TR and BL in
// the other, the way turning them makes them.
struct Diagonals {
    Floats main, other;
};

// TL, TR, BR, BL as pairs: the halves of the diagonals, with no shuffling.
void StorePairs(const Diagonals& d, float pairs[8])
{
    float main[4], other[4];
    std::memcpy(main, &d.main, sizeof main);
    std::memcpy(other, &d.other, sizeof other);
    std::memcpy(pairs, main, 2 * sizeof(float));
    std::memcpy(pairs + 2, other, 2 * sizeof(float));
    std::memcpy(pairs + 4, main + 2, 2 * sizeof(float));
    std::memcpy(pairs + 6, other + 2, 2 * sizeof(float));
}

// Two triangles TL-TR-BR and BR-BL-TL from the corners on their diagonals, the texture
// coordinates (u0, v0, u1, v1) at TL and BR. Each vertex goes out as its (u, v) pair and
// one block of colour, x, y and z, shuffled together from its diagonal and the corners'
// colour and z words.
void PutQuad(QuadVertex* v, const Diagonals& d, Floats uv, const uint32_t colours[4])
{
    float texels[8];
    StorePairs({uv, __builtin_shufflevector(uv, uv, 2, 1, 0, 3)}, texels);
    Floats words;
    std::memcpy(&words, colours, sizeof words);
    const Floats z = {g_GraphicsState.depth, 0, 0, 0};
    // Per diagonal, its colours and x, then its y and z; each block takes two of each.
    const Floats mainColourX = __builtin_shufflevector(words, d.main, 0, 2, 4, 6);
    const Floats mainYZ = __builtin_shufflevector(d.main, z, 1, 3, 4, 4);
    const Floats otherColourX = __builtin_shufflevector(words, d.other, 1, 3, 4, 6);
    const Floats otherYZ = __builtin_shufflevector(d.other, z, 1, 3, 4, 4);
    const Floats blocks[4] = {__builtin_shufflevector(mainColourX, mainYZ, 0, 2, 4, 6),
                              __builtin_shufflevector(otherColourX, otherYZ, 0, 2, 4, 6),
                              __builtin_shufflevector(mainColourX, mainYZ, 1, 3, 5, 7),
                              __builtin_shufflevector(otherColourX, otherYZ, 1, 3, 5, 7)};
    constexpr int32_t kCorner[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t k = 0; k < 6; k++) {
        const int32_t corner = kCorner[k];
        std::memcpy(&v[k].u, texels + 2 * corner, 2 * sizeof(float));
        std::memcpy(&v[k].colour, &blocks[corner], sizeof blocks[corner]);
    }
}

// The same from the corners' (x, y) pairs TL, TR, BR, BL.
void PutQuad(QuadVertex* v, const float corners[8], Floats uv, const uint32_t colours[4])
{
    const Diagonals d = {Floats{corners[0], corners[1], corners[4], corners[5]},
                         Floats{corners[2], corners[3], corners[6], corners[7]}};
    PutQuad(v, d, uv, colours);
}

void PutQuad(QuadVertex* v, const float corners[8], float u0, float v0, float u1, float v1, const uint32_t colours[4])
{
    PutQuad(v, corners, Floats{u0, v0, u1, v1}, colours);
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

// Sines and cosines of 256 steps round the circle, for SeriesSinCos.
// Each step as (sine, cosine) and (cosine, -sine): a step turned further by a small angle
// is the first pair times the small cosine plus the second times the small sine.
struct TurnStep {
    Doubles sineCosine, cosineMinusSine;
};
constexpr int32_t kTurnSteps = 256;
std::array<TurnStep, kTurnSteps> MakeTurnSteps()
{
    std::array<TurnStep, kTurnSteps> steps{};
    for (int32_t k = 0; k < kTurnSteps; k++) {
        const long double angle = (long double)k * 6.283185307179586476925286766559L / kTurnSteps;
        const double sine = double(std::sin(angle)), cosine = double(std::cos(angle));
        steps[size_t(k)] = {Doubles{sine, cosine}, Doubles{cosine, -sine}};
    }
    return steps;
}
const std::array<TurnStep, kTurnSteps> kTurns = MakeTurnSteps();

// A sine and a cosine, in that order, twice.
using SineCosine = Floats;

// A float's size as its bits: below another's exactly where the size is below, and above
// every finite one for NaN. Integer registers compare them, away from the vector work.
uint32_t SizeBits(float f) { return std::bit_cast<uint32_t>(f) & 0x7FFFFFFF; }

// The library's double results rounded to float, for the angles the series below leaves.
__attribute__((noinline, cold)) SineCosine LibrarySinCos(double x)
{
    const float sine = float(std::sin(x)), cosine = float(std::cos(x));
    return SineCosine{sine, cosine, sine, cosine};
}

// The sine and cosine of a float angle, inline, equal to the library's double results
// rounded to float (every angle below 65,536 was checked; zero's sign aside): a drawer
// turns every quad by them, and the library call was most of a turned quad's cost. The
// nearest of 256 steps comes off in double precision (the step's first 30 bits, then the
// rest, so that whole steps come off exactly), and the remainder, under pi/256, needs
// only the first terms of its series. False for far-out angles.
bool SeriesSinCos(float angle, SineCosine* out)
{
    if (!(SizeBits(angle) < std::bit_cast<uint32_t>(65536.0f))) return false;
    // Adding and taking away 1.5 * 2^52 rounds to the nearest whole step, which the low
    // bits of the sum hold.
    constexpr double kRound = 6755399441055744.0;
    constexpr double kStepHigh = 0.024543692590668797, kStepLow = 1.5501462182508444e-11;
    const double x = angle;
    const double rounded = x * (kTurnSteps / 6.283185307179586477) + kRound;
    const double steps = rounded - kRound;
    const double d = (x - steps * kStepHigh) - steps * kStepLow;
    // The step turned by the remainder, sc + d cms + d^2 (-sc/2 - d cms/6) + d^4 (sc/24 +
    // d cms/120): the step's pairs are scaled while d is still on its way, and each power
    // of d meets its terms in one multiply and one add, side by side.
    const TurnStep& at = kTurns[size_t(std::bit_cast<uint64_t>(rounded) & (kTurnSteps - 1))];
    const Doubles sc = at.sineCosine, cms = at.cosineMinusSine;
    const Doubles d1 = {d, d}, d2 = d1 * d1, d4 = d2 * d2;
    const Doubles first = sc + cms * d1;
    const Doubles second = (sc * Doubles{-1.0 / 2, -1.0 / 2} + d1 * (cms * Doubles{-1.0 / 6, -1.0 / 6})) * d2;
    const Doubles fourth = (sc * Doubles{1.0 / 24, 1.0 / 24} + d1 * (cms * Doubles{1.0 / 120, 1.0 / 120})) * d4;
    const Doubles turned = first + (second + fourth);
    // These lie within a few dozen units in the last place of the library's doubles, so
    // one within 2^16 units of halfway between two floats might round to the other float:
    // those, about one angle in 10,000, go to the library. Only the low 29 bits of each
    // double count here, and they lie in the low 32-bit half of its lane.
    constexpr uint32_t kDropped = (1u << 29) - 1, kHalf = 1u << 28, kNear = 1u << 16;
    const Halves offBy = Halves(turned) + Halves{kNear - kHalf, 0, kNear - kHalf, 0};
    const Ints near = Ints(offBy & Halves{kDropped, 0, kDropped, 0});
    const Ints close = near < Ints{2 * kNear, 0, 2 * kNear, 0};
    if (__builtin_expect(Words(__builtin_shufflevector(close, close, 0, 2, 1, 3))[0] != 0, 0)) return false;
    // Widened before the conversion, which then fills all four lanes at once.
    using FourDoubles = double __attribute__((vector_size(32)));
    *out = __builtin_convertvector(FourDoubles(__builtin_shufflevector(turned, turned, 0, 1, 0, 1)), SineCosine);
    return true;
}

// A quad's turn: none for an angle whose size is below the threshold.
struct Turn {
    bool on = false;
    Floats sineCosine = {0, 1, 0, 1}; // sine, cosine, sine, cosine
};

// False where the series leaves the angle to the library.
bool SeriesTurn(float angle, float threshold, Turn* turn)
{
    if (SizeBits(angle) < SizeBits(threshold)) {
        *turn = Turn{};
        return true;
    }
    SineCosine turned;
    if (!SeriesSinCos(angle, &turned)) return false;
    *turn = Turn{true, turned};
    return true;
}

Turn TurnOf(float angle, float threshold)
{
    Turn turn;
    if (SeriesTurn(angle, threshold, &turn)) return turn;
    return Turn{true, LibrarySinCos(angle)};
}

// The corners of edge offsets about (x, y), turned: left and top in the first two lanes
// of one vector, right and bottom in those of the other. Single precision is plenty for
// a screen position.
Diagonals Corners(float x, float y, Floats leftTop, Floats rightBottom, const Turn& turn)
{
    const Floats at = {x, y, x, y};
    if (!turn.on) {
        const Floats across = __builtin_shufflevector(leftTop, rightBottom, 0, 4, 1, 5); // left right top bottom
        return {at + __builtin_shufflevector(across, across, 0, 2, 1, 3),  // left top, right bottom
                at + __builtin_shufflevector(across, across, 1, 2, 0, 3)}; // right top, left bottom
    }
    // Each corner is the anchor plus its turned x part and its turned y part. The x parts
    // of the left and right edges, added to the anchor, serve both diagonals, swapped for
    // the other.
    const Floats alongY = turn.sineCosine;
    const Ints swapped = Ints(__builtin_shufflevector(alongY, alongY, 1, 0, 3, 2));
    const Floats alongX = Floats(swapped ^ Ints{0, INT32_MIN, 0, INT32_MIN}); // cos, -sin, cos, -sin
    const Floats leftRight = at + alongX * __builtin_shufflevector(leftTop, rightBottom, 0, 0, 4, 4);
    const Floats topBottom = alongY * __builtin_shufflevector(leftTop, rightBottom, 1, 1, 5, 5);
    return {leftRight + topBottom, __builtin_shufflevector(leftRight, leftRight, 2, 3, 0, 1) + topBottom};
}

struct Placed {
    Diagonals corners;
    Floats uv; // u0 v0 u1 v1
};

// The quad of the cropped image about the origin (xo, yo), scaled and turned about
// (x, y), its texture coordinates the page rectangle times the reciprocals.
Placed PlaceExt(const Rects& rects, Floats reciprocals, float xo, float yo, float x, float y, float sx, float sy,
                const Turn& turn)
{
    // left, top, crop width x sx, crop height x sy; then right and bottom.
    const Floats scaled = (rects.crop - Floats{xo, yo, 0, 0}) * Floats{sx, sy, sx, sy};
    const Floats sums = scaled + __builtin_shufflevector(scaled, scaled, 2, 3, 0, 1);
    return {Corners(x, y, scaled, sums, turn),
            (rects.page + __builtin_shufflevector(Floats{}, rects.page, 0, 1, 4, 5)) * reciprocals};
}

void PutExt(QuadVertex* v, const Rects& rects, Floats reciprocals, float xo, float yo, float x, float y, float sx,
            float sy, const Turn& turn, const uint32_t colours[4])
{
    const Placed placed = PlaceExt(rects, reciprocals, xo, yo, x, y, sx, sy, turn);
    PutQuad(v, placed.corners, placed.uv, colours);
}

Floats Reciprocals(float width, float height) { return Floats{width, height, width, height}; }

bool PutPlainQuad(const Source& s, Floats edges, Floats uv, const uint32_t colours[4]);

bool DrawExt(const Source& s, float xo, float yo, float x, float y, float sx, float sy, const Turn& turn,
             const uint32_t colours[4])
{
    const Placed placed = PlaceExt(SourceRects(s), Reciprocals(s.rcpWidth, s.rcpHeight), xo, yo, x, y, sx, sy, turn);
    // Unturned, the main diagonal holds the left, top, right and bottom edges.
    if (!turn.on) return PutPlainQuad(s, placed.corners.main, placed.uv, colours);
    PutQuad(QuadRoom(s.native), placed.corners, placed.uv, colours);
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

bool g_tilesAsOneQuad = true;

// One direction of the world-to-pixel mapping of the draws: pixel = scale * world + offset.
struct PixelAxis {
    double scale = 0, offset = 0;
};

// The current transform and viewport as two such axes; false where x and y mix, depth
// varies across the plane or the transform is not affine.
bool PixelAxes(PixelAxis* x, PixelAxis* y)
{
    Matrix44 m;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &m);
    if (m.at(0, 1) != 0 || m.at(1, 0) != 0 || m.at(0, 2) != 0 || m.at(1, 2) != 0 || m.at(0, 3) != 0 ||
        m.at(1, 3) != 0 || m.at(2, 3) != 0 || m.at(3, 3) != 1)
        return false;
    const Host::GpuBox viewport = D3D_GetViewport();
    const double z = g_GraphicsState.depth, halfWidth = 0.5 * (viewport.right - viewport.left);
    const double halfHeight = 0.5 * (viewport.bottom - viewport.top);
    *x = {m.at(0, 0) * halfWidth, viewport.left + (z * m.at(2, 0) + m.at(3, 0) + 1) * halfWidth};
    *y = {-m.at(1, 1) * halfHeight, viewport.top + (1 - z * m.at(2, 1) - m.at(3, 1)) * halfHeight};
    return true;
}

// Whether the tiles of one direction lie at whole pixels, each texel a whole number of
// pixels (at most 16) across, over a span short enough for single-precision texel counts:
// then every pixel centre sits at least 1/32 of a texel inside its texel, in the tile's
// own quad and in one quad over the whole span alike.
bool WholePixels(const PixelAxis& axis, const TileAxis& tiles, float texels, float scale)
{
    if (tiles.pixel != 0 || !(texels >= 1) || double(tiles.count) * texels > 16384) return false;
    const double perTexel = std::fabs(axis.scale * scale), whole = std::round(perTexel);
    const double start = axis.scale * tiles.first + axis.offset;
    constexpr double kSlack = 1.0 / 256;
    return whole >= 1 && whole <= 16 && std::fabs(perTexel - whole) * double(tiles.count) * texels <= kSlack &&
           std::fabs(start - std::round(start)) <= kSlack;
}

// Whether each pixel of the source's quads takes the one texel of the image at its
// place: point sampling of the top mip level of the image's own texels on stage 0, and no
// fog (which varies with the place).
bool PointSampled(const Source& s)
{
    if (!s.native || Graphics_GetBatchTextureStage() != 0) return false;
    const CGPUState& state = g_GPUState;
    if (state.GetRenderState(RS_FOGENABLE) != 0 || state.GetSamplerState(0, SS_MAGFILTER) != 0 ||
        state.GetSamplerState(0, SS_MINFILTER) != 0 || state.GetSamplerState(0, SS_MIPFILTER) == 2)
        return false;
    // Where the texture may have mip levels, only nearest selection from the top level
    // down keeps magnified and unscaled quads on the top one.
    const uint32_t mips = state.GetSamplerState(0, SS_MIPENABLE);
    if ((mips == 1 || (mips == 2 && (s.native->flags & TEXTURE_MIPMAPS))) &&
        (state.GetSamplerState(0, SS_MIPFILTER) != 0 || std::bit_cast<float>(state.GetSamplerState(0, SS_MINMIP)) > 0))
        return false;
    return s.rcpWidth > 0 && s.rcpHeight > 0 &&
           D3DTexture_SamplesAtSize(s.native, int32_t(std::lround(1.0 / s.rcpWidth)),
                                    int32_t(std::lround(1.0 / s.rcpHeight)));
}

// Whether one quad over the whole tiling, its pixels taking their texels by their place
// in their tile, gives every pixel exactly what the tiles' own quads give it: whole,
// unscaled frames at whole pixels and whole multiples, one colour, point sampling of the
// top mip level, no fog (which varies with the place) and the built-in shaders.
bool TilesAsOneQuad(const Source& s, const TileAxis& across, const TileAxis& down, float sx, float sy,
                    const uint32_t colours[4])
{
    if (!g_tilesAsOneQuad || !s.native || s.xOffset != 0 || s.yOffset != 0 || s.cropWidth != s.frameWidth ||
        s.cropHeight != s.frameHeight || s.pageWidth != s.cropWidth || s.pageHeight != s.cropHeight ||
        colours[1] != colours[0] || colours[2] != colours[0] || colours[3] != colours[0])
        return false;
    if (Shader_GetCurrent() || !PointSampled(s)) return false;
    PixelAxis x, y;
    return PixelAxes(&x, &y) && WholePixels(x, across, s.frameWidth, sx) && WholePixels(y, down, s.frameHeight, sy);
}

bool g_skipClearCells = true;

// Quads at least this many pixels large are worth looking at for clear cells.
constexpr float kLargeQuad = 4096;

// Whether an unturned quad over the whole crop, from (left, top) to (right, bottom), may
// leave out the cells of its texels that are all clear: one colour, each texel a whole
// number of pixels at whole pixels (so that every pixel centre lies well inside the
// texel it samples, in any quad over it), point sampled, through a shader that draws a
// clear texel clear, under states where a clear source leaves the targets as they are.
bool ClearCellsMayGo(const Source& s, Floats edges, const uint32_t colours[4])
{
    const float width = edges[2] - edges[0], height = edges[3] - edges[1];
    if (!g_skipClearCells || !(std::fabs(width * height) >= kLargeQuad) || s.pageWidth != s.cropWidth ||
        s.pageHeight != s.cropHeight || colours[1] != colours[0] || colours[2] != colours[0] ||
        colours[3] != colours[0])
        return false;
    const CShader* shader = Shader_GetCurrent();
    if ((shader && !shader->keepsClearTexels) || !PointSampled(s) || !StateManagerM_ClearSourceKeepsTargets())
        return false;
    PixelAxis x, y;
    return PixelAxes(&x, &y) && WholePixels(x, TileAxis(false, edges[0], 0, 0, 0, 0), s.cropWidth, width / s.cropWidth) &&
           WholePixels(y, TileAxis(false, edges[1], 0, 0, 0, 0), s.cropHeight, height / s.cropHeight);
}

// A run of shown cells' texels across the crop, first and past the last.
struct TexelRun {
    int32_t first, end;
    bool operator==(const TexelRun&) const = default;
};

// A rectangle of the crop's texels, past the last on each side.
struct TexelRect {
    int32_t left, top, right, bottom;
};

// A software renderer's cost of a rectangle's two triangles in pixels left out: fewer saved
// per rectangle and the whole quad is cheaper.
constexpr float kPixelsPerRectangle = 1024;

// The quad of the edges (left, top, right, bottom) and texture coordinates (u0, v0, u1,
// v1) as rectangles over the crop's shown cells alone, rows of cells with the same runs
// as one; false where the texture's cells are not known or the rectangles would cost more
// than the pixels they leave out. The outer edges and coordinates stay the quad's own.
bool PutShownCells(const Source& s, Floats edges, Floats uv, const uint32_t colours[4])
{
    TexelCells cells;
    if (!D3DTexture_ShownCells(s.native, &cells)) return false;
    const int32_t px = int32_t(s.pageX), py = int32_t(s.pageY), w = int32_t(s.cropWidth), h = int32_t(s.cropHeight);
    constexpr int32_t side = TEXEL_CELL_SIDE;
    if (px < 0 || py < 0 || w <= 0 || h <= 0 || px + w > cells.columns * side || py + h > cells.rows * side)
        return false;
    // Kept between draws: the large quads a frame draws this way would otherwise each make
    // three lists anew. Main thread only.
    static std::vector<TexelRect> rects;
    static std::vector<TexelRun> runs, held;
    rects.clear();
    held.clear();
    int64_t shownTexels = 0;
    const auto hold = [&](const std::vector<TexelRun>& pieces, int32_t top, int32_t bottom) {
        for (const TexelRun& run : pieces) {
            rects.push_back({run.first, top, run.end, bottom});
            shownTexels += int64_t(run.end - run.first) * (bottom - top);
        }
    };
    int32_t heldTop = 0;
    for (int32_t row = py / side; row * side < py + h; row++) {
        runs.clear();
        const uint8_t* shown = cells.shown + size_t(row) * size_t(cells.columns);
        for (int32_t column = px / side; column * side < px + w; column++) {
            if (!shown[column]) continue;
            const TexelRun run{std::max(column * side, px) - px, std::min((column + 1) * side, px + w) - px};
            if (!runs.empty() && runs.back().end == run.first) runs.back().end = run.end;
            else runs.push_back(run);
        }
        const int32_t top = std::max(row * side, py) - py;
        if (runs == held) continue;
        hold(held, heldTop, top);
        held = runs;
        heldTop = top;
    }
    hold(held, heldTop, h);
    const float pixelsPerTexel = std::fabs((edges[2] - edges[0]) * (edges[3] - edges[1])) / (float(w) * float(h));
    if (float(int64_t(w) * h - shownTexels) * pixelsPerTexel < kPixelsPerRectangle * float(rects.size())) return false;
    const auto along = [](float from, float to, int32_t k, int32_t count) {
        return k == 0 ? from : k == count ? to : from + (to - from) * (float(k) / float(count));
    };
    for (const TexelRect& r : rects) {
        const float x0 = along(edges[0], edges[2], r.left, w), x1 = along(edges[0], edges[2], r.right, w);
        const float y0 = along(edges[1], edges[3], r.top, h), y1 = along(edges[1], edges[3], r.bottom, h);
        const float corners[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
        PutQuad(QuadRoom(s.native), corners, along(uv[0], uv[2], r.left, w), along(uv[1], uv[3], r.top, h),
                along(uv[0], uv[2], r.right, w), along(uv[1], uv[3], r.bottom, h), colours);
    }
    return true;
}

// The unturned quad of the crop from (left, top) to (right, bottom), over its shown
// cells alone where that draws the same pixels.
bool PutPlainQuad(const Source& s, Floats edges, Floats uv, const uint32_t colours[4])
{
    if (ClearCellsMayGo(s, edges, colours) && PutShownCells(s, edges, uv, colours)) return true;
    const float corners[8] = {edges[0], edges[1], edges[2], edges[1], edges[2], edges[3], edges[0], edges[3]};
    PutQuad(QuadRoom(s.native), corners, uv, colours);
    return true;
}

// The tiling as one quad from the first tile's corner to the last one's: its texture
// coordinates count tiles from that corner, the frame's rectangle rides along.
void PutTilesAsOneQuad(const Source& s, const TileAxis& across, const TileAxis& down, float w, float h,
                       const uint32_t colours[4])
{
    struct TiledVertex {
        float u, v;
        uint32_t colour;
        float x, y, z;
        float frame[4];
    };
    static_assert(sizeof(TiledVertex) == VERTEX_FORMAT_TILED);
    const float left = across.At(0), top = down.At(0);
    const float right = across.At(across.count - 1) + w, bottom = down.At(down.count - 1) + h;
    const float u1 = float(across.count), v1 = float(down.count);
    const float z = g_GraphicsState.depth;
    const float corners[4][4] = {{left, top, 0, 0}, {right, top, u1, 0}, {right, bottom, u1, v1}, {left, bottom, 0, v1}};
    auto* v = reinterpret_cast<TiledVertex*>(
        Graphics_AllocVertices(PR_TRIANGLELIST, s.native, VERTEX_FORMAT_TILED, 6));
    constexpr int32_t kCorner[6] = {0, 1, 2, 2, 3, 0};
    for (int32_t k = 0; k < 6; k++) {
        const float* c = corners[kCorner[k]];
        v[k] = {c[2], c[3], colours[0], c[0], c[1], z, {s.pageX, s.pageY, s.pageWidth, s.pageHeight}};
    }
}

bool DrawTiled(const Source& s, float xo, float yo, float x, float y, float sx, float sy, bool tileX, bool tileY,
               const uint32_t colours[4])
{
    if (!(sx >= 0.0001f && sy >= 0.0001f && std::isfinite(sx) && std::isfinite(sy))) return true; // NaN too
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
    if (TilesAsOneQuad(s, across, down, sx, sy, colours)) {
        PutTilesAsOneQuad(s, across, down, w, h, colours);
        return true;
    }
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

// TexturePage_DrawExt the general way, for any draw.
__attribute__((noinline)) bool DrawEntryExt(const CTexturePageEntry* entry, float xo, float yo, float x, float y,
                                            float sx, float sy, float angle, uint32_t colour, double alpha)
{
    const Turn turn = TurnOf(angle, 0.001f);
    Source s;
    return FromEntry(entry, &s) && DrawExt(s, xo, yo, x, y, sx, sy, turn, Graphics_GetCornerColours(colour, alpha));
}

// The whole-texture family: one colour on every corner.
const uint32_t* Uniform(uint32_t colour, double alpha)
{
    static uint32_t colours[4];
    std::fill(colours, colours + 4, Colour_WithAlpha(colour, alpha));
    return colours;
}

} // namespace

void Texture_SetClearCellsLeftOut(bool on) { g_skipClearCells = on; }

void Texture_SetTilesAsOneQuad(bool on) { g_tilesAsOneQuad = on; }

void Texture_WriteNativeQuad(CD3DTexture* native, const float corners[8], float u0, float v0, float u1, float v1,
                             const uint32_t colours[4])
{
    WriteQuad(native, corners, u0, v0, u1, v1, colours);
}

void Texture_QuadCorners(float x, float y, float left, float top, float right, float bottom, float angle,
                         float threshold, float out[8])
{
    StorePairs(Corners(x, y, Floats{left, top}, Floats{right, bottom}, TurnOf(angle, threshold)), out);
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
    return PutPlainQuad(s, Floats{x, y, x + s.cropWidth, y + s.cropHeight},
                        Floats{s.pageX * s.rcpWidth, s.pageY * s.rcpHeight, (s.pageX + s.pageWidth) * s.rcpWidth,
                               (s.pageY + s.pageHeight) * s.rcpHeight},
                        Graphics_GetCornerColours(0xFFFFFF, DrawAlpha()));
}

// Every sprite draw comes here. The usual one (a texture in use, white at the alpha of
// the draw before, a batch to join, an angle the series decides) makes no call, so that
// nothing waits in memory across one; any other goes the general way.
__attribute__((flatten)) bool TexturePage_DrawExt(const CTexturePageEntry* entry, float xOrigin, float yOrigin,
                                                  float x, float y, float xScale, float yScale, float angle,
                                                  uint32_t colour, double alpha)
{
    const CTextureSlot* slot = entry ? Texture_GetSlot(entry->texture) : nullptr;
    if (slot && Graphics_WhiteCornersServe(colour, alpha)) {
        // Unturned and turned quads each go their own way, with no turn to test between.
        const auto put = [&](const Turn& turn) {
            auto* v = reinterpret_cast<QuadVertex*>(
                Graphics_JoinVertices(PR_TRIANGLELIST, slot->native, VERTEX_FORMAT_TEXTURED, 6));
            if (v)
                PutExt(v, EntryRects(entry), Reciprocals(slot->rcpWidth, slot->rcpHeight), xOrigin, yOrigin, x, y,
                       xScale, yScale, turn, g_GraphicsWhiteCorners.colours);
            return v != nullptr;
        };
        SineCosine turned;
        // Large unturned quads go the general way, which looks for their clear cells.
        const bool unturned = SizeBits(angle) < SizeBits(0.001f);
        const bool large = std::fabs(float(entry->cropWidth) * float(entry->cropHeight) * xScale * yScale) >= kLargeQuad;
        const bool drawn = unturned ? !large && put(Turn{}) : SeriesSinCos(angle, &turned) && put(Turn{true, turned});
        if (drawn) return true;
    }
    return DrawEntryExt(entry, xOrigin, yOrigin, x, y, xScale, yScale, angle, colour, alpha);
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
