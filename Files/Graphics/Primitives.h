// 2D shapes and script-built primitive lists in the draw colour and alpha, the circle
// precision with its unit-circle tables, the corner colours of the quad drawers, and the
// clears that builtins ask for.
#pragma once

#include <bit>
#include <cstdint>

// ---- draw colour and alpha ----

// The draw colour word lives in g_DrawColour (Options.h): 24-bit colour, alpha byte on top.
void Direct_draw_set_colour(uint32_t colour);
uint32_t Graphics_GetColour();
void Graphics_SetAlpha(double alpha);
float Graphics_GetAlpha();
uint32_t Graphics_GetAlphaByte();
// Colour word of a colour and a 0..1 alpha, truncated to a byte and clamped.
uint32_t Colour_WithAlpha(uint32_t colour, double alpha);

// 4..64, cut down to a multiple of 4; the unit-circle tables follow.
void Graphics_SetCirclePrecision(int32_t n);
int32_t Graphics_GetCirclePrecision();
// Precision 24, draw alpha 255, corner id off, white caches at alpha 1 (graphics start).
void Graphics_InitCirclePrecision();

// shader_enable_corner_id: the corner number rides in bit 0 and bit 16 of quad colours.
void Graphics_SetCornerId(bool on);
bool Graphics_GetCornerId();
// White at the alpha asked for last, its corner colours made once: most sprites are
// drawn white at one alpha.
struct GraphicsWhiteCorners {
    double alpha;
    const uint32_t* colours; // with the corner numbers while the corner id is on
};
extern GraphicsWhiteCorners g_GraphicsWhiteCorners;
// Every other colour and alpha.
const uint32_t* Graphics_MakeCornerColours(uint32_t colour, double alpha);
// Whether the kept ones serve.
inline bool Graphics_WhiteCornersServe(uint32_t colour, double alpha)
{
    if ((colour & 0xFFFFFF) != 0xFFFFFF) return false;
    // The same alpha, the usual case, is answered in integer registers.
    if (std::bit_cast<uint64_t>(alpha) == std::bit_cast<uint64_t>(g_GraphicsWhiteCorners.alpha)) return true;
    const double off = alpha - g_GraphicsWhiteCorners.alpha;
    return off <= 0.0001 && off >= -0.0001;
}
// TL, TR, BR, BL for the quad drawers; valid until the next call.
inline const uint32_t* Graphics_GetCornerColours(uint32_t colour, double alpha)
{
    return Graphics_WhiteCornersServe(colour, alpha) ? g_GraphicsWhiteCorners.colours
                                                     : Graphics_MakeCornerColours(colour, alpha);
}

// The colour word is the whole clear colour, alpha included.
void Graphics_Clear(uint32_t colour);
void Graphics_ClearAlpha(uint32_t colour, double alpha);

// ---- shapes ----

void Graphics_DrawPoint(float x, float y);
void Graphics_DrawPointColour(float x, float y, uint32_t colour);
void Graphics_DrawLine(float x1, float y1, float x2, float y2);
void Graphics_DrawLineColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2);
void Graphics_DrawLineWidth(float x1, float y1, float x2, float y2, float width);
void Graphics_DrawLineWidthColour(float x1, float y1, float x2, float y2, float width, uint32_t c1, uint32_t c2);
void Graphics_DrawArrow(float x1, float y1, float x2, float y2, float size);
void Direct_draw_rectangle(float x1, float y1, float x2, float y2, bool outline);
void Graphics_DrawRectangleColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, uint32_t c3,
                                  uint32_t c4, bool outline);
void Graphics_DrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3, bool outline);
void Graphics_DrawTriangleColour(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t c1, uint32_t c2,
                                 uint32_t c3, bool outline);
void Graphics_DrawEllipse(float x1, float y1, float x2, float y2, bool outline);
void Graphics_DrawEllipseColour(float x1, float y1, float x2, float y2, uint32_t c1, uint32_t c2, bool outline);
void Graphics_DrawCircle(float x, float y, float r, bool outline);
void Graphics_DrawCircleColour(float x, float y, float r, uint32_t c1, uint32_t c2, bool outline);
void Graphics_DrawRoundrect(float x1, float y1, float x2, float y2, float rx, float ry, bool outline);
void Graphics_DrawRoundrectColour(float x1, float y1, float x2, float y2, float rx, float ry, uint32_t c1, uint32_t c2,
                                  bool outline);
void Graphics_DrawButton(float x1, float y1, float x2, float y2, bool up);
// One colour over the rectangle, two triangles at the depth, corners as given (no offset,
// no draw alpha): what window-space drawing lays over the frame.
void Graphics_DrawPlainQuad(float left, float top, float right, float bottom, float depth, uint32_t colour);
// direction: 0 from the left, 1 the right, 2 the top, 3 the bottom.
void Graphics_DrawHealthbar(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                            uint32_t midColour, uint32_t maxColour, int32_t direction, bool showBack,
                            bool showBorder);

// ---- the primitive list ----

constexpr int32_t PRIMITIVE_LIST_MAX = 1001;

// The texture is -1, a texture id, or a page-entry handle (above 16384); any other value
// up to 16384 is a fatal "Illegal texture supplied.".
void Graphics_PrimitiveBegin(int32_t kind, intptr_t texture);
void Graphics_AddVertex(float x, float y);
void Graphics_AddVertexColour(float x, float y, uint32_t colour, double alpha);
void Graphics_AddVertexTexture(float x, float y, float u, float v);
void Graphics_AddVertexTextureColour(float x, float y, float u, float v, uint32_t colour, double alpha);
// Appends the whole list when it makes at least one primitive; the list stays.
void Graphics_PrimitiveEnd();
