// What a draw with the built-in shaders can change: the pixels its vertices reach, the
// part of them under a layer's content, and whether its colour is opaque.
#include "Files/Graphics_API/WinMetro/DrawReach.h"

#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/D3DDevice.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Where the built-in formats keep their position and texture coordinate (none where it
// counts anything but the texture's extent); false for any other format.
bool BuiltinOffsets(uint32_t formatId, int32_t* position, int32_t* texture)
{
    switch (formatId) {
    case VERTEX_FORMAT_COLOUR: *position = 0, *texture = -1; return true;
    case VERTEX_FORMAT_TEXTURED: *position = 12, *texture = 0; return true;
    case VERTEX_FORMAT_NORMAL: *position = 0, *texture = 28; return true;
    case VERTEX_FORMAT_TILED: *position = 12, *texture = -1; return true;
    default: return false;
    }
}

struct Point {
    float x, y;
};

// A position through the transform and the viewport, in pixels; false behind the eye.
bool ToPixels(const Matrix44& m, const Host::GpuBox& viewport, const float* p, Point* out)
{
    const float w = p[0] * m.at(0, 3) + p[1] * m.at(1, 3) + p[2] * m.at(2, 3) + m.at(3, 3);
    if (!(w > 1e-6f)) return false;
    const float x = (p[0] * m.at(0, 0) + p[1] * m.at(1, 0) + p[2] * m.at(2, 0) + m.at(3, 0)) / w;
    const float y = (p[0] * m.at(0, 1) + p[1] * m.at(1, 1) + p[2] * m.at(2, 1) + m.at(3, 1)) / w;
    out->x = float(viewport.left) + (x + 1) * 0.5f * float(viewport.right - viewport.left);
    out->y = float(viewport.top) + (1 - y) * 0.5f * float(viewport.bottom - viewport.top);
    return true;
}

bool IsEmpty(const Host::GpuBox& b) { return b.right <= b.left || b.bottom <= b.top; }

Host::GpuBox Intersection(const Host::GpuBox& a, const Host::GpuBox& b)
{
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// The box of whole pixels around [x0, x1] x [y0, y1], a pixel wider on each side for the
// rasteriser's rounding, within the viewport and the scissor rectangle.
Host::GpuBox PixelsAround(float x0, float y0, float x1, float y1)
{
    const Host::GpuBox bounds = Intersection(D3D_GetViewport(), D3D_GetScissor());
    if (IsEmpty(bounds)) return {};
    auto clampTo = [](float v, int32_t low, int32_t high) {
        return v < float(low) ? low : v > float(high) ? high : int32_t(v);
    };
    return {clampTo(std::floor(x0) - 1, bounds.left, bounds.right), clampTo(std::floor(y0) - 1, bounds.top, bounds.bottom),
            clampTo(std::ceil(x1) + 1, bounds.left, bounds.right), clampTo(std::ceil(y1) + 1, bounds.top, bounds.bottom)};
}

// Whether the transform gives a point's pixel x from its x alone and its y from its y
// alone, at w 1 (a flat view). Then each pixel coordinate of a finite point only grows,
// or only falls, with its own coordinate (the other terms add zeros): the vertices' box
// in pixels is the box of the pixels of their coordinates' extremes.
bool KeepsAxesApart(const Matrix44& m)
{
    return m.at(0, 3) == 0 && m.at(1, 3) == 0 && m.at(2, 3) == 0 && m.at(3, 3) == 1 && m.at(1, 0) == 0 &&
           m.at(2, 0) == 0 && m.at(0, 1) == 0 && m.at(2, 1) == 0;
}

// ReachedPixels under KeepsAxesApart.
bool ReachedPixelsApart(const Matrix44& m, const uint8_t* vertices, int32_t count, int32_t stride, int32_t position,
                        Host::GpuBox* out)
{
    float low[3] = {}, high[3] = {};
    for (int32_t i = 0; i < count; i++) {
        float p[3];
        std::memcpy(p, vertices + size_t(i) * size_t(stride) + size_t(position), sizeof p);
        // A coordinate that is not finite makes w undefined.
        if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2])) return false;
        low[0] = i ? std::min(low[0], p[0]) : p[0];
        high[0] = i ? std::max(high[0], p[0]) : p[0];
        low[1] = i ? std::min(low[1], p[1]) : p[1];
        high[1] = i ? std::max(high[1], p[1]) : p[1];
        low[2] = high[2] = p[2];
    }
    const Host::GpuBox viewport = D3D_GetViewport();
    Point a, b;
    if (!ToPixels(m, viewport, low, &a) || !ToPixels(m, viewport, high, &b) || !std::isfinite(a.x) ||
        !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    *out = PixelsAround(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    return true;
}

// The pixels that the vertices of a built-in format can reach; false when that cannot be
// told.
bool ReachedPixels(uint32_t formatId, const uint8_t* vertices, int32_t count, Host::GpuBox* out)
{
    int32_t position = 0, texture = 0;
    if (!vertices || count <= 0 || !BuiltinOffsets(formatId, &position, &texture)) return false;
    const int32_t stride = VertexFormat_Stride(formatId);
    Matrix44 m;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &m);
    if (KeepsAxesApart(m)) return ReachedPixelsApart(m, vertices, count, stride, position, out);
    const Host::GpuBox viewport = D3D_GetViewport();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int32_t i = 0; i < count; i++) {
        float p[3];
        std::memcpy(p, vertices + size_t(i) * size_t(stride) + size_t(position), sizeof p);
        Point at;
        if (!ToPixels(m, viewport, p, &at) || !std::isfinite(at.x) || !std::isfinite(at.y)) return false;
        x0 = i ? std::min(x0, at.x) : at.x;
        x1 = i ? std::max(x1, at.x) : at.x;
        y0 = i ? std::min(y0, at.y) : at.y;
        y1 = i ? std::max(y1, at.y) : at.y;
    }
    *out = PixelsAround(x0, y0, x1, y1);
    return true;
}

// The pixels of a draw of one rectangle of a texture over one rectangle of the screen
// (two triangles, or a strip of four, under a transform that neither turns nor bends)
// that can sample the texture's content, texels beside it and wrapping at its edges
// taken in; false for any other draw.
bool PixelsOfContent(int32_t kind, int32_t count, uint32_t formatId, const uint8_t* vertices, const StageContent& stage,
                     Host::GpuBox* out)
{
    int32_t position = 0, texture = 0;
    if (!vertices || !(kind == PR_TRIANGLELIST ? count == 6 : kind == PR_TRIANGLESTRIP && count == 4) ||
        !BuiltinOffsets(formatId, &position, &texture) || texture < 0 || stage.width <= 0 || stage.height <= 0)
        return false;
    Matrix44 m;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &m);
    if (m.at(0, 1) != 0 || m.at(1, 0) != 0 || m.at(0, 3) != 0 || m.at(1, 3) != 0 || m.at(2, 3) != 0) return false;
    // Each corner's x goes with one u and its y with one v.
    const int32_t stride = VertexFormat_Stride(formatId);
    float xs[2], us[2], ys[2], vs[2], z = 0;
    int32_t nx = 0, ny = 0;
    for (int32_t i = 0; i < count; i++) {
        float p[3], uv[2];
        std::memcpy(p, vertices + size_t(i) * size_t(stride) + size_t(position), sizeof p);
        std::memcpy(uv, vertices + size_t(i) * size_t(stride) + size_t(texture), sizeof uv);
        if (i == 0) z = p[2];
        if (p[2] != z || uv[0] < 0 || uv[0] > 1 || uv[1] < 0 || uv[1] > 1) return false;
        const int32_t ix = nx > 0 && xs[0] == p[0] ? 0 : nx > 1 && xs[1] == p[0] ? 1 : nx;
        const int32_t iy = ny > 0 && ys[0] == p[1] ? 0 : ny > 1 && ys[1] == p[1] ? 1 : ny;
        if (ix > 1 || iy > 1) return false;
        if (ix == nx) xs[nx] = p[0], us[nx++] = uv[0];
        if (iy == ny) ys[ny] = p[1], vs[ny++] = uv[1];
        if (us[ix] != uv[0] || vs[iy] != uv[1]) return false;
    }
    if (nx != 2 || ny != 2 || us[0] == us[1] || vs[0] == vs[1]) return false;
    // The content in texture coordinates, a texel wider on each side; an axis where the
    // content touches an edge is taken whole.
    const Host::GpuBox& c = stage.content;
    const float w = float(stage.width), h = float(stage.height);
    const float cu0 = c.left <= 0 || c.right >= stage.width ? 0 : float(c.left - 1) / w;
    const float cu1 = c.left <= 0 || c.right >= stage.width ? 1 : float(c.right + 1) / w;
    const float cv0 = c.top <= 0 || c.bottom >= stage.height ? 0 : float(c.top - 1) / h;
    const float cv1 = c.top <= 0 || c.bottom >= stage.height ? 1 : float(c.bottom + 1) / h;
    // Texture coordinates to positions along each axis, then to pixels.
    auto along = [](float t, const float* from, const float* to) {
        return to[0] + (t - from[0]) / (from[1] - from[0]) * (to[1] - to[0]);
    };
    const Host::GpuBox viewport = D3D_GetViewport();
    Point corners[2];
    for (int32_t k = 0; k < 2; k++) {
        const float p[3] = {along(k ? cu1 : cu0, us, xs), along(k ? cv1 : cv0, vs, ys), z};
        if (!ToPixels(m, viewport, p, &corners[k]) || !std::isfinite(corners[k].x) || !std::isfinite(corners[k].y))
            return false;
    }
    *out = PixelsAround(std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                        std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y));
    return true;
}

// Whether every vertex of a built-in colour or textured batch has an alpha of 1.
bool OpaqueVertices(uint32_t formatId, const uint8_t* vertices, int32_t count)
{
    if (!vertices || (formatId != VERTEX_FORMAT_COLOUR && formatId != VERTEX_FORMAT_TEXTURED)) return false;
    const size_t stride = formatId == VERTEX_FORMAT_COLOUR ? 16 : 24;
    const uint8_t* alpha = vertices + (formatId == VERTEX_FORMAT_COLOUR ? 15 : 11);
    for (int32_t n = 0; n < count; n++, alpha += stride)
        if (*alpha != 255) return false;
    return true;
}

} // namespace

DrawReach DrawReach_Find(int32_t kind, int32_t count, uint32_t formatId, const uint8_t* vertices, bool sampled)
{
    DrawReach reach;
    reach.known = ReachedPixels(formatId, vertices, count, &reach.pixels);
    const StageContent stage = sampled ? D3DTexture_StageContent(0) : StageContent();
    const bool keeps = stage.source != STAGE_SOURCE_OTHER && StateManagerM_BlankSourceKeepsTargets();
    Host::GpuBox content;
    const bool partial = stage.content.left > 0 || stage.content.top > 0 || stage.content.right < stage.width ||
                         stage.content.bottom < stage.height;
    reach.keptToContent = reach.known && keeps && partial && stage.source == STAGE_SOURCE_BYTES &&
                          PixelsOfContent(kind, count, formatId, vertices, stage, &content);
    if (reach.keptToContent) reach.pixels = Intersection(reach.pixels, content);
    reach.changesNothing =
        (keeps && (stage.source == STAGE_SOURCE_BLANK || (reach.keptToContent && IsEmpty(reach.pixels)))) ||
        (stage.source != STAGE_SOURCE_OTHER && D3DTarget_AllBlank() && StateManagerM_ZeroSourceKeepsBlankTargets());
    return reach;
}

bool DrawReach_Unblended(uint32_t formatId, const uint8_t* vertices, int32_t count)
{
    return StateManagerM_OpaqueSourceBlendsToItself() && D3DTarget_AllEightBit() &&
           OpaqueVertices(formatId, vertices, count);
}
