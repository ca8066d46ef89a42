// Shapes and primitive lists written straight into the batch, with the draw colour and
// alpha, the circle tables and the corner colours they are built from.
#include "Files/Graphics/Primitives.h"

#include "Files/Code/Conversion.h"
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Debug/Error.h"
#include "Files/Option/Options.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Turns shape calls into vertices in the shared batch. A shape works out its corners, adds the
// offset where it applies, takes either the current draw colour or the caller's colour with the
// draw alpha, and fills room from Graphics_AllocVertices under the white texture, at the depth set
// at that moment. Primitive lists instead gather in g_list between Graphics_PrimitiveBegin and
// Graphics_PrimitiveEnd, which copies them over in one go. Graphics_InitCirclePrecision has to run
// first, since it fills the circle tables and the white corner colours.
struct ShortVertex {
    float x, y, z;
    uint32_t colour;
};
// Written straight into batch memory, so the field order is the layout of the format: here the
// colour comes before the position, in ShortVertex after it.
struct TexturedVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
// The format constants double as vertex sizes in bytes, 16 and 24; a field added to either struct
// stops the build here.
static_assert(sizeof(ShortVertex) == VERTEX_FORMAT_COLOUR && sizeof(TexturedVertex) == VERTEX_FORMAT_TEXTURED);

// Every shape adds this to its outer coordinates, for the whole run.
constexpr float kOffsetX = 1.0f, kOffsetY = 1.0f;
// Entries 0 to n are filled, so the highest precision of 64 needs 65.
constexpr int32_t kTableSize = 66;

// The draw alpha as 0..255, kept apart from g_DrawColour so that colours passed in by a caller can
// take it too.
uint32_t g_alphaByte = 255;
// Kept a multiple of 4 from 4 to 64, so that Roundrect can cut the circle into four equal arcs.
int32_t g_precision = 24;
float g_cos[kTableSize];
float g_sin[kTableSize];

bool g_cornerId = false;
uint32_t g_whitePlain[4];
uint32_t g_whiteCornerId[4];
// Overwritten by the next colour that isn't white, so a caller must be done with the returned
// pointer by then.
uint32_t g_shared[4];

} // namespace

// The alpha reads 1.0 while the words are still 0, and Graphics_MakeCornerColours rebuilds them
// only on a change of alpha. The first fill therefore has to come from
// Graphics_InitCirclePrecision.
GraphicsWhiteCorners g_GraphicsWhiteCorners{1.0, g_whitePlain};

namespace {

struct PrimitiveList {
    TexturedVertex vertices[PRIMITIVE_LIST_MAX];
    int32_t count = 0;
    int32_t kind = 0;
    int32_t texture = -1;
    // Set when the texture argument was a page entry; AppendVertex then maps 0..1 coordinates onto
    // that entry's part of the page.
    const CTexturePageEntry* entry = nullptr;
    float rcpWidth = 0, rcpHeight = 0; // of the entry's page
};
PrimitiveList g_list;

uint32_t DrawColour() { return uint32_t(g_DrawColour); }
uint32_t WithDrawAlpha(uint32_t colour) { return Graphics_ColourWithAlpha(colour, g_alphaByte); }
float Depth() { return g_GraphicsState.depth; }

CD3DTexture* White() { return Texture_GetNative(g_GraphicsState.whiteTexture); }

ShortVertex* AllocShort(int32_t kind, int32_t n)
{
    return reinterpret_cast<ShortVertex*>(Graphics_AllocVertices(kind, White(), VERTEX_FORMAT_COLOUR, n));
}

TexturedVertex* AllocTextured(int32_t kind, int32_t n)
{
    return reinterpret_cast<TexturedVertex*>(Graphics_AllocVertices(kind, White(), VERTEX_FORMAT_TEXTURED, n));
}

ShortVertex Short(float x, float y, uint32_t colour) { return {x, y, Depth(), colour}; }
TexturedVertex Textured(float x, float y, uint32_t colour) { return {0, 0, colour, x, y, Depth()}; }

// Corner k carries its number in the lowest red bit and the lowest blue bit.
uint32_t WithCornerBits(uint32_t colour, int32_t k)
{
    // The two bits are cleared first, so the number replaces what the colour had there. White
    // 0xFFFFFF becomes 0xFEFFFE, 0xFEFFFF, 0xFFFFFE and 0xFFFFFF for corners 0 to 3.
    return (colour & ~0x00010001u) | uint32_t(k & 1) | uint32_t(k >> 1) << 16;
}

// Fills both sets, whichever is in use, so that Graphics_SetCornerId can switch by moving a
// pointer.
void BuildWhiteCaches(double alpha)
{
    g_GraphicsWhiteCorners.alpha = alpha;
    const uint32_t white = Colour_WithAlpha(0xFFFFFF, alpha);
    for (int32_t k = 0; k < 4; k++) {
        g_whitePlain[k] = white;
        g_whiteCornerId[k] = WithCornerBits(white, k);
    }
}

// A far coordinate on a whole number moves 0.01 past it, so the last pixel is covered.
float NudgeWhole(float value) { return std::floor(value) == value ? value + 0.01f : value; }

// Fits the ellipse into the box, whose corners may come in either order since the radii are
// absolute. A box from 10, 10 to 30, 20 gives centre 21, 16 and radii 10 and 5.
void Ellipse(float x1, float y1, float x2, float y2, uint32_t centre, uint32_t edge, bool outline)
{
    const float cx = ((x1 + kOffsetX) + (x2 + kOffsetX)) / 2;
    const float cy = ((y1 + kOffsetY) + (y2 + kOffsetY)) / 2;
    const float rx = std::fabs(x1 - x2) / 2, ry = std::fabs(y1 - y2) / 2;
    const int32_t n = g_precision;
    auto point = [&](int32_t i) { return Short(g_cos[i] * rx + cx, g_sin[i] * ry + cy, edge); };
    if (outline) {
        // Entry n of the tables is the first point again, one full turn on, which closes the
        // strip.
        ShortVertex* v = AllocShort(PR_LINESTRIP, n + 1);
        for (int32_t i = 0; i <= n; i++) v[i] = point(i);
        return;
    }
    // One separate triangle per segment, 72 vertices at precision 24, with the centre colour
    // fading to the edge colour.
    ShortVertex* v = AllocShort(PR_TRIANGLELIST, 3 * n);
    for (int32_t i = 0; i < n; i++) {
        v[3 * i] = Short(cx, cy, centre);
        v[3 * i + 1] = point(i);
        v[3 * i + 2] = point(i + 1);
    }
}

// Draws four quarter arcs, each round its own corner centre; the straight sides come from joining
// one arc's end to the next one's start. rx and ry are the full width and height of a corner
// ellipse, limited to the box: rx 10 on a box 100 wide rounds with radius 5 and puts the arc
// centres 45 from the middle.
void Roundrect(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t centre, uint32_t rim, bool outline)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    x1 += kOffsetX;
    y1 += kOffsetY;
    x2 = NudgeWhole(x2) + kOffsetX;
    y2 = NudgeWhole(y2) + kOffsetY;
    const float w = std::fabs(x2 - x1), h = std::fabs(y2 - y1);
    const float cw = std::min(w, rx), ch = std::min(h, ry);
    const float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    const float hx = w / 2 - cw / 2, hy = h / 2 - ch / 2;
    const int32_t n = g_precision, q = n / 4;
    // In the order of the table's quarters: cosine and sine are both positive in the first, so arc
    // 0 belongs to the corner with the larger x and y.
    const float cornerX[4] = {cx + hx, cx - hx, cx - hx, cx + hx};
    const float cornerY[4] = {cy + hy, cy + hy, cy - hy, cy - hy};

    // The entry between two quarters is used by both arcs, which makes n + 4 rim points; the
    // centre and the closing point bring it to n + 6, or 30 at precision 24.
    TexturedVertex* v = AllocTextured(outline ? PR_LINESTRIP : PR_TRIANGLEFAN, n + 6);
    int32_t k = 0;
    v[k++] = Textured(cx, cy, centre);
    for (int32_t arc = 0; arc < 4; arc++)
        for (int32_t i = arc * q; i <= (arc + 1) * q; i++)
            v[k++] = Textured(g_cos[i] * cw / 2 + cornerX[arc], g_sin[i] * ch / 2 + cornerY[arc], rim);
    v[k] = v[1];
    // A line strip must not start from the middle, so the centre gives way to the first rim point.
    if (outline) v[0] = v[1];
}

// Positions go in as given: the primitive list takes no offset.
void AppendVertex(float x, float y, float u, float v, uint32_t colour)
{
    PrimitiveList& list = g_list;
    // Vertices past the limit are dropped without an error; those already in the list still get
    // drawn.
    if (list.count >= PRIMITIVE_LIST_MAX) return;
    if (const CTexturePageEntry* e = list.entry) {
        // For an entry 32 wide at x 64 on a page 256 wide, u 0.5 becomes (16 + 64) / 256 = 0.3125.
        u = (float(e->cropWidth) * u + float(e->x)) * list.rcpWidth;
        v = (float(e->cropHeight) * v + float(e->y)) * list.rcpHeight;
    }
    // Takes the depth of this moment, so a change of depth between two vertices shows within one
    // primitive.
    list.vertices[list.count++] = {u, v, colour, x, y, Depth()};
}

} // namespace

// ---- draw colour and alpha ----

void Direct_draw_set_colour(uint32_t colour) { g_DrawColour = int32_t(WithDrawAlpha(colour)); }

uint32_t Graphics_GetColour() { return DrawColour(); }

void Graphics_SetAlpha(double alpha)
{
    // NaN passes the clamp; its conversion, the lowest integer, keeps a low byte of 0.
    g_alphaByte = uint32_t(Real_TruncInt32(std::clamp(alpha, 0.0, 1.0) * 255.0)) & 0xFF;
    // The current colour is rebuilt at once, because the shapes read g_DrawColour without adding
    // the alpha again.
    g_DrawColour = int32_t(WithDrawAlpha(DrawColour()));
}

// Gives the stored byte back, not the number set: 0.5 is kept as 127 and returns as about 0.498.
float Graphics_GetAlpha() { return float(g_alphaByte) / 255.0f; }
uint32_t Graphics_GetAlphaByte() { return g_alphaByte; }

uint32_t Colour_WithAlpha(uint32_t colour, double alpha)
{
    const double scaled = alpha * 255.0;
    // The limits are tested before the conversion, which is undefined for values outside the
    // integer's range. NaN fails both tests and gives 0.
    const uint32_t byte = scaled >= 255.0 ? 255u : scaled > 0.0 ? uint32_t(scaled) : 0u;
    return Graphics_ColourWithAlpha(colour, byte);
}

void Graphics_SetCirclePrecision(int32_t n)
{
    // Limited first, then rounded down to a multiple of 4: 3 gives 4, 30 gives 28 and 100 gives
    // 64.
    g_precision = std::clamp(n, 4, 64) / 4 * 4;
    for (int32_t i = 0; i <= g_precision; i++) {
        const float angle = 2.0f * float(i) * 3.1415927f / float(g_precision);
        g_cos[i] = float(std::cos(double(angle)));
        g_sin[i] = float(std::sin(double(angle)));
    }
}

int32_t Graphics_GetCirclePrecision() { return g_precision; }

void Graphics_InitCirclePrecision()
{
    // The list's page entry lay in the data file of the run before.
    g_list.count = 0;
    g_list.entry = nullptr;
    g_alphaByte = 255;
    Graphics_SetCornerId(false);
    BuildWhiteCaches(1.0);
    Graphics_SetCirclePrecision(24);
}

// White needs no rebuilding, as both sets exist already; other colours read the flag when their
// corners are made.
void Graphics_SetCornerId(bool on)
{
    g_cornerId = on;
    g_GraphicsWhiteCorners.colours = on ? g_whiteCornerId : g_whitePlain;
}
bool Graphics_GetCornerId() { return g_cornerId; }

// Gives four corner colours in static storage. White in any alpha comes from the prepared set,
// which is rebuilt only when alpha moves by more than 0.0001, far less than the 1/255 of one alpha
// step.
const uint32_t* Graphics_MakeCornerColours(uint32_t colour, double alpha)
{
    if ((colour & 0xFFFFFF) == 0xFFFFFF) {
        if (std::fabs(alpha - g_GraphicsWhiteCorners.alpha) > 0.0001) BuildWhiteCaches(alpha);
        return g_GraphicsWhiteCorners.colours;
    }
    const uint32_t word = Colour_WithAlpha(colour, alpha);
    for (int32_t k = 0; k < 4; k++) g_shared[k] = g_cornerId ? WithCornerBits(word, k) : word;
    return g_shared;
}

void Graphics_Clear(uint32_t colour)
{
    // Shapes queued so far must be drawn before the clear, or they would appear on top of it.
    Graphics_FlushBatch();
    GR_D3D_Clear(colour, 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
}

void Graphics_ClearAlpha(uint32_t colour, double alpha)
{
    Graphics_Clear(Graphics_ColourWithAlpha(colour, Graphics_AlphaToByte(float(alpha))));
}

// ---- shapes ----

void Graphics_DrawPoint(float x, float y)
{
    *AllocShort(PR_POINTLIST, 1) = Short(x + kOffsetX, y + kOffsetY, DrawColour());
}

void Graphics_DrawPointColour(float x, float y, uint32_t colour)
{
    *AllocShort(PR_POINTLIST, 1) = Short(x + kOffsetX, y + kOffsetY, WithDrawAlpha(colour));
}

// Takes its coordinates, depth and colour exactly as given: no offset, no draw alpha and no
// current depth.
void Graphics_DrawPlainQuad(float left, float top, float right, float bottom, float depth, uint32_t colour)
{
    ShortVertex* v = AllocShort(PR_TRIANGLELIST, 6);
    v[0] = {left, top, depth, colour};
    v[1] = {right, top, depth, colour};
    v[2] = {left, bottom, depth, colour};
    v[3] = {left, bottom, depth, colour};
    v[4] = {right, top, depth, colour};
    v[5] = {right, bottom, depth, colour};
}

void Graphics_DrawLine(float x1, float y1, float x2, float y2)
{
    ShortVertex* v = AllocShort(PR_LINELIST, 2);
    v[0] = Short(x1 + kOffsetX, y1 + kOffsetY, DrawColour());
    v[1] = Short(x2 + kOffsetX, y2 + kOffsetY, DrawColour());
}

void Graphics_DrawLineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2)
{
    ShortVertex* v = AllocShort(PR_LINELIST, 2);
    v[0] = Short(x1 + kOffsetX, y1 + kOffsetY, WithDrawAlpha(c1));
    v[1] = Short(x2 + kOffsetX, y2 + kOffsetY, WithDrawAlpha(c2));
}

void Graphics_DrawLineWidth(float x1, float y1, float x2, float y2, float width)
{
    Graphics_DrawLineWidthColour(x1, y1, x2, y2, width, DrawColour(), DrawColour());
}

void Graphics_DrawLineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2)
{
    const double length = std::hypot(double(x2) - double(x1), double(y2) - double(y1));
    // Two equal points have no direction, and the division below would be by 0.
    if (length == 0) return;
    const float X1 = x1 + kOffsetX, Y1 = y1 + kOffsetY, X2 = x2 + kOffsetX, Y2 = y2 + kOffsetY;
    const float h = width * 0.5f;
    // Half the width, turned at right angles to the line. From 0, 0 to 10, 0 with width 4 this
    // gives px 0 and py 2, so the edges lie 2 above and 2 below.
    const float px = float((Y2 - Y1) * h / length), py = float((X2 - X1) * h / length);
    c1 = WithDrawAlpha(c1);
    c2 = WithDrawAlpha(c2);
    ShortVertex* v = AllocShort(PR_TRIANGLEFAN, 4);
    v[0] = Short(X1 - px, Y1 + py, c1);
    v[1] = Short(X2 - px, Y2 + py, c2);
    v[2] = Short(X2 + px, Y2 - py, c2);
    v[3] = Short(X1 + px, Y1 - py, c1);
}

void Graphics_DrawArrow(float x1, float y1, float x2, float y2, float size)
{
    const double length = std::hypot(double(x2) - double(x1), double(y2) - double(y1));
    if (length == 0) return;
    Graphics_DrawLine(x1, y1, x2, y2);
    // The head is never longer than the line. A line along x with size 9 has a = 9 and b = 0,
    // which puts the back corners 9 behind the tip and 3 to either side.
    const double s = std::min(length, double(size));
    const float a = float((x2 - x1) * s / length), b = float((y2 - y1) * s / length);
    const float X2 = x2 + kOffsetX, Y2 = y2 + kOffsetY;
    TexturedVertex* v = AllocTextured(PR_TRIANGLELIST, 3);
    v[0] = Textured(X2 - a - b / 3, Y2 - b + a / 3, DrawColour());
    v[1] = Textured(X2, Y2, DrawColour());
    v[2] = Textured(X2 - a + b / 3, Y2 - b - a / 3, DrawColour());
}

void Direct_draw_rectangle(float x1, float y1, float x2, float y2, bool outline)
{
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    const float X1 = x1 + kOffsetX, Y1 = y1 + kOffsetY, X2 = x2 + kOffsetX, Y2 = y2 + kOffsetY;
    const uint32_t c = DrawColour();
    if (outline) {
        TexturedVertex* v = AllocTextured(PR_LINESTRIP, 5);
        v[0] = Textured(X1, Y1, c);
        v[1] = Textured(X2, Y1, c);
        v[2] = Textured(X2, Y2, c);
        v[3] = Textured(X1, Y2, c);
        v[4] = v[0];
        // The strip may leave a corner pixel out; the points light all four.
        TexturedVertex* p = AllocTextured(PR_POINTLIST, 4);
        std::copy(v, v + 4, p);
        return;
    }
    // A filled rectangle offsets only its far edges: from 10 to 20 it spans 10 to 21 and so covers
    // both end pixels, while the outline runs from 11 to 21.
    TexturedVertex* v = AllocTextured(PR_TRIANGLELIST, 6);
    v[0] = Textured(x1, y1, c);
    v[1] = Textured(X2, y1, c);
    v[2] = Textured(X2, Y2, c);
    v[3] = v[2];
    v[4] = Textured(x1, Y2, c);
    v[5] = v[0];
}

void Graphics_DrawRectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, bool outline)
{
    float X2 = x2 + kOffsetX, Y2 = y2 + kOffsetY;
    if (X2 < x1) std::swap(x1, X2);
    if (Y2 < y1) std::swap(y1, Y2);
    // Nudged after the swap, so that it is the far edge that moves outwards. The colours also go
    // by place after the swap: c1 lies at the smaller x and y, and c2 to c4 follow round the box.
    X2 = NudgeWhole(X2);
    Y2 = NudgeWhole(Y2);
    TexturedVertex* v = AllocTextured(outline ? PR_LINESTRIP : PR_TRIANGLEFAN, 5);
    v[0] = Textured(x1, y1, WithDrawAlpha(c1));
    v[1] = Textured(X2, y1, WithDrawAlpha(c2));
    v[2] = Textured(X2, Y2, WithDrawAlpha(c3));
    v[3] = Textured(x1, Y2, WithDrawAlpha(c4));
    // Closes the outline; in the filled fan it adds a triangle with no area.
    v[4] = v[0];
}

void Graphics_DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline)
{
    Graphics_DrawTriangleColour(x1, y1, x2, y2, x3, y3, DrawColour(), DrawColour(), DrawColour(), outline);
}

void Graphics_DrawTriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                                 uint32_t c3, bool outline)
{
    // The outline needs a fourth vertex to return to its start, the filled triangle just its three
    // corners.
    TexturedVertex* v = AllocTextured(outline ? PR_LINESTRIP : PR_TRIANGLELIST, outline ? 4 : 3);
    v[0] = Textured(x1 + kOffsetX, y1 + kOffsetY, WithDrawAlpha(c1));
    v[1] = Textured(x2 + kOffsetX, y2 + kOffsetY, WithDrawAlpha(c2));
    v[2] = Textured(x3 + kOffsetX, y3 + kOffsetY, WithDrawAlpha(c3));
    if (outline) v[3] = v[0];
}

void Graphics_DrawEllipse(float x1, float y1, float x2, float y2, bool outline)
{
    Ellipse(x1, y1, x2, y2, DrawColour(), DrawColour(), outline);
}

void Graphics_DrawEllipseColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, bool outline)
{
    Ellipse(x1, y1, x2, y2, WithDrawAlpha(c1), WithDrawAlpha(c2), outline);
}

// A negative radius draws the same circle, because Ellipse takes the box's absolute size.
void Graphics_DrawCircle(float x, float y, float r, bool outline)
{
    Graphics_DrawEllipse(x - r, y - r, x + r, y + r, outline);
}

void Graphics_DrawCircleColour(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline)
{
    Graphics_DrawEllipseColour(x - r, y - r, x + r, y + r, c1, c2, outline);
}

void Graphics_DrawRoundrect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline)
{
    Roundrect(x1, y1, x2, y2, rx, ry, DrawColour(), DrawColour(), outline);
}

void Graphics_DrawRoundrectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t c1, uint32_t c2,
                                  bool outline)
{
    Roundrect(x1, y1, x2, y2, rx, ry, WithDrawAlpha(c1), WithDrawAlpha(c2), outline);
}

// Two triangles split the box along its diagonal into a light and a dark half, swapped when the
// button is down. The face in the draw colour goes on last and is inset, so that a band of both
// stays visible as the edge.
void Graphics_DrawButton(float x1, float y1, float x2, float y2, bool up)
{
    const uint32_t light = up ? 0xFFFFFF : 0x808080, dark = up ? 0x808080 : 0xFFFFFF;
    Graphics_DrawTriangleColour(x1, y1, x2, y1, x1, y2, light, light, light, false);
    Graphics_DrawTriangleColour(x1, y2, x2, y1, x2, y2, dark, dark, dark, false);
    Direct_draw_rectangle(x1 + 2, y1 + 2, x2 - 2, y2 - 2, false);
}

void Graphics_DrawHealthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                            uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack,
                            bool showBorder)
{
    if (showBack) {
        // The background goes first, so that the bar lies over it.
        Graphics_DrawRectangleColour(x1, y1, x2, y2, back, back, back, back, false);
        if (showBorder) Graphics_DrawRectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
    }
    amount = std::clamp(amount, 0.0f, 100.0f);
    if (!(amount > 0)) return; // NaN too
    const float k = amount / 100;
    // Moves one edge so that the bar grows from the opposite one: from the right for 1, the top
    // for 2, the bottom for 3 and otherwise the left. At 25 on a box from 0 to 200, the default
    // ends at 50, while direction 1 starts at 150.
    switch (direction) {
    case 1: x1 = x2 - k * (x2 - x1); break;
    case 2: y2 = y1 + k * (y2 - y1); break;
    case 3: y1 = y2 - k * (y2 - y1); break;
    default: x2 = x1 + k * (x2 - x1); break;
    }
    // Each half of the range has its own blend: 25 merges min and mid at 0.5, 75 merges mid and
    // max at 0.5. Exactly 50 falls in the lower half, with a factor of 1.
    const uint32_t colour = amount > 50 ? Colour_Merge(midColour, maxColour, (amount - 50) / 50)
                                        : Colour_Merge(minColour, midColour, amount / 50);
    Graphics_DrawRectangleColour(x1, y1, x2, y2, colour, colour, colour, colour, false);
    // The edges have moved by now, so this border surrounds the filled part and not the whole box.
    if (showBorder) Graphics_DrawRectangleColour(x1, y1, x2, y2, 0, 0, 0, 0, true);
}

// ---- the primitive list ----

void Graphics_PrimitiveBegin(int32_t kind, intptr_t texture)
{
    PrimitiveList& list = g_list;
    // Everything is reset before the texture is judged, so after an error the list still takes
    // vertices and draws them in plain white.
    list.count = 0;
    list.kind = kind;
    list.entry = nullptr;
    list.texture = -1;
    // The argument is -1 for none, a texture number or the address of a page entry. The range is
    // tested before narrowing, so an address can't be cut down to a number that happens to exist.
    if (texture == -1 || (texture >= 0 && texture <= INT32_MAX && Texture_Exists(int32_t(texture)))) {
        list.texture = int32_t(texture);
        return;
    }
    if (texture <= 16384) {
        Error_Raise("Illegal texture supplied.");
        return;
    }
    // A large number that is no page entry draws untextured.
    const TextureRef ref = Texture_ResolveArgument(texture);
    if (!ref.entry) return;
    list.entry = ref.entry;
    list.texture = ref.id;
    const CTextureSlot* slot = Texture_GetSlot(ref.id);
    list.rcpWidth = slot ? slot->rcpWidth : 0;
    list.rcpHeight = slot ? slot->rcpHeight : 0;
}

// The alpha given here stands by itself; the draw alpha plays no part.
void Graphics_AddVertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha)
{
    AppendVertex(x, y, u, v, Graphics_ColourWithAlpha(colour, Graphics_AlphaToByte(float(alpha))));
}

void Graphics_AddVertexTexture(float x, float y, float u, float v) { AppendVertex(x, y, u, v, DrawColour()); }

void Graphics_AddVertexColour(float x, float y, uint32_t colour, double alpha)
{
    Graphics_AddVertexTextureColour(x, y, 0, 0, colour, alpha);
}

void Graphics_AddVertex(float x, float y) { AppendVertex(x, y, 0, 0, DrawColour()); }

void Graphics_PrimitiveEnd()
{
    const PrimitiveList& list = g_list;
    // Whole primitives only: a list's loose vertices would shift every shape batched after it.
    int32_t vertices = 0;
    // Seven vertices of a triangle list draw as 6 and five of a line list as 4, while a strip or
    // fan below its minimum draws nothing, nor does an unknown kind.
    switch (list.kind) {
    case PR_POINTLIST: vertices = list.count; break;
    case PR_LINELIST: vertices = list.count / 2 * 2; break;
    case PR_TRIANGLELIST: vertices = list.count / 3 * 3; break;
    case PR_LINESTRIP: vertices = list.count >= 2 ? list.count : 0; break;
    case PR_TRIANGLESTRIP:
    case PR_TRIANGLEFAN: vertices = list.count >= 3 ? list.count : 0; break;
    default: break;
    }
    if (vertices <= 0) return;
    // Looked up here rather than at the beginning; a list without a native texture falls back to
    // the white one.
    CD3DTexture* texture = Texture_GetNative(list.texture);
    uint8_t* room = Graphics_AllocVertices(list.kind, texture ? texture : White(), VERTEX_FORMAT_TEXTURED, vertices);
    // The list itself stays filled until the next Graphics_PrimitiveBegin, so ending it twice
    // draws it twice.
    std::copy(list.vertices, list.vertices + vertices, reinterpret_cast<TexturedVertex*>(room));
}
