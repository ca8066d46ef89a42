// Vector frames on screen: display objects through the object-to-screen matrix with their
// colour transforms, solid, gradient and bitmap fills with anti-aliasing fringes, lines,
// clip layers through the stencil buffer, the tiled draw, the script-built shape lists of
// draw_shape and the point test of collision_shape.
#include "Files/Sprite/SpriteVector.h"

#include "Files/Debug/Console.h"
#include "Files/Function/Function_Game.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Twenty units make one pixel, so a coordinate of 200 comes out as 200 * 0.05 = 10 pixels at scale
// 1.
constexpr float kTwip = 0.05f;
// Mesh indices are 16-bit, so 65536 points (0 to 65535) are as many as an index can name.
constexpr size_t kMaxPoints = 65536;
// Bounds the draw_shape list, which lives across calls and would otherwise grow with each clip
// shape a script adds.
constexpr size_t kMaxClipLayers = 256;

// These are Direct3D 9's numbers. Increment and decrement are the wrapping kinds rather than the
// saturating ones, so drawing a layer again with decrement takes back exactly what increment
// added.
enum : uint32_t { kCompareEqual = 3, kCompareAlways = 8, kStencilKeep = 1, kStencilIncrement = 7, kStencilDecrement = 8 };

// Copied byte for byte into the room the vertex builder hands out, so the field order and sizes
// must match VERTEX_FORMAT_COLOUR. The textured vertex below is bound to its own format in the
// same way and puts its texture coordinates first.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};
struct TexturedVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};

// The stencil states, colour and depth writes and stage 0's address modes of the renderer.
struct KeptStates {
    uint32_t render[6];
    uint32_t addressU, addressV;
};
// Keep and Restore pair this table with KeptStates::render by position, and MaskByLayers reads
// slots 4 (colour writes) and 5 (depth writes) directly. Reordering the table means changing those
// indices too.
constexpr int32_t kKeptRenderStates[6] = {RS_STENCILREF,  RS_STENCILENABLE,    RS_STENCILFUNC,
                                          RS_STENCILPASS, RS_COLORWRITEENABLE, RS_ZWRITEENABLE};

KeptStates Keep()
{
    KeptStates k;
    for (int32_t i = 0; i < 6; i++) k.render[i] = g_GPUState.GetRenderState(kKeptRenderStates[i]);
    k.addressU = g_GPUState.GetSamplerState(0, SS_ADDRESSU);
    k.addressV = g_GPUState.GetSamplerState(0, SS_ADDRESSV);
    return k;
}

// With samplers false, stage 0's address modes stay as the last textured fill set them; the end of
// a draw_shape list works that way.
void Restore(const KeptStates& k, bool samplers)
{
    for (int32_t i = 0; i < 6; i++) g_GPUState.SetRenderState(kKeptRenderStates[i], k.render[i]);
    if (!samplers) return;
    g_GPUState.SetSamplerState(0, SS_ADDRESSU, k.addressU);
    g_GPUState.SetSamplerState(0, SS_ADDRESSV, k.addressV);
}

// Channel k counts from the low byte: 0 red, 1 green, 2 blue, 3 alpha. For 0x80FF0000, k = 3 gives
// 128 and k = 2 gives 255.
int32_t Byte(uint32_t colour, int32_t k) { return int32_t(colour >> (8 * k) & 0xFF); }

// The bytes of a colour word with alpha.
struct Multiplier {
    int32_t c[4];
};
// Without keepAlpha the alpha factor is 0, so the outer points of a fringe end with no alpha
// except what the fringe offset adds. That makes an edge fade out across the fringe.
Multiplier MultiplierOf(uint32_t colourWithAlpha, bool keepAlpha)
{
    return {{Byte(colourWithAlpha, 0), Byte(colourWithAlpha, 1), Byte(colourWithAlpha, 2),
             keepAlpha ? Byte(colourWithAlpha, 3) : 0}};
}

// The outer fringe points share the multipliers but take fringeOffset in place of offset, so an
// alpha offset meant for the body does not have to make the faded rim visible.
struct ColourTransform {
    int32_t multiply[4], offset[4], fringeOffset[4];
};
constexpr ColourTransform kNoTransform = {{256, 256, 256, 256}, {0, 0, 0, 0}, {0, 0, 0, 0}};

// Each channel is scaled by the draw colour, then by the object's multiplier, then shifted by the
// offset. Channel 200 with draw colour 128, multiplier 256 and offset 10 gives 200 * 128 >> 8 =
// 100, stays 100, and ends at 110. A draw colour byte of 255 is slightly less than one: 255
// becomes 254.
uint32_t Transform(uint32_t colour, const Multiplier& d, const int32_t multiply[4], const int32_t offset[4])
{
    uint32_t out = 0;
    for (int32_t k = 0; k < 4; k++) {
        // Worked out in 64 bits because multipliers and offsets come from the data and may be
        // large or negative; the clamp then brings the result back into a byte.
        const int64_t v = ((int64_t(Byte(colour, k)) * d.c[k] >> 8) * multiply[k] >> 8) + offset[k];
        out |= uint32_t(std::clamp<int64_t>(v, 0, 255)) << (8 * k);
    }
    return out;
}

// All that is needed to draw a definition once. Clip layers store a copy so that the same
// triangles can be drawn again when the layer is taken out.
struct DrawContext {
    const CSprite* sprite;
    Matrix44 matrix;
    Multiplier fill, fillFringe, line, lineFringe;
    ColourTransform transform;
    bool fringes;
    float fringeWidth;
};

// Points are row vectors with the translation in m[12] and m[13]; z and w are left out because the
// artwork is flat.
void Apply(const Matrix44& m, float x, float y, float* ox, float* oy)
{
    *ox = x * m.m[0] + y * m.m[4] + m.m[12];
    *oy = x * m.m[1] + y * m.m[5] + m.m[13];
}

// Scratch buffers shared by all draws to save allocations. g_points holds one mesh part at a time,
// so a part must be turned into vertices before the next TransformPoints call overwrites it.
std::vector<float> g_points;
std::vector<ColourVertex> g_colourVertices;
std::vector<TexturedVertex> g_texturedVertices;

// The points through the matrix, then (with fringes) each point's offset point after them.
bool TransformPoints(const std::vector<float>& points, const std::vector<float>* offsets, const DrawContext& ctx)
{
    const size_t n = points.size() / 2;
    if (n > kMaxPoints) {
        DebugConsole->Output("SWF subshape has too many verts!!\n");
        return false;
    }
    if (offsets && offsets->size() / 2 > kMaxPoints) {
        DebugConsole->Output("SWF subshape has too many aa verts!!\n");
        return false;
    }
    // Inner points fill slots 0 to n - 1 and their offset points n to 2n - 1. With 4 points, the
    // offset point of point 1 is in slot 5.
    g_points.resize(points.size() * (offsets ? 2 : 1));
    for (size_t i = 0; i < n; i++) Apply(ctx.matrix, points[2 * i], points[2 * i + 1], &g_points[2 * i], &g_points[2 * i + 1]);
    if (offsets) {
        const Matrix44& m = ctx.matrix;
        for (size_t i = 0; i < n; i++) {
            // A point with no offset of its own gets zero, which puts its outer point on top of
            // the inner one and leaves the fringe without width there.
            const float dx = i < offsets->size() / 2 ? (*offsets)[2 * i] : 0, dy = i < offsets->size() / 2 ? (*offsets)[2 * i + 1] : 0;
            // An offset is a direction, so it goes through the rotation and scale part of the
            // matrix but not the translation.
            g_points[2 * (n + i)] = g_points[2 * i] + (dx * m.m[0] + dy * m.m[4]) * ctx.fringeWidth;
            g_points[2 * (n + i) + 1] = g_points[2 * i + 1] + (dx * m.m[1] + dy * m.m[5]) * ctx.fringeWidth;
        }
    }
    return true;
}

// The builder takes a bounded batch at once; whole triangles go in each piece.
template <typename Vertex>
void SubmitTriangles(std::vector<Vertex>& vertices, CD3DTexture* texture, uint32_t format)
{
    // Rounded down to a multiple of three so that no triangle is split between two batches: a
    // limit of 1000 gives pieces of 999.
    const int32_t piece = Graphics_GetMaxBatchVertices() / 3 * 3;
    for (size_t start = 0; start < vertices.size(); start += size_t(piece)) {
        const int32_t n = int32_t(std::min(size_t(piece), vertices.size() - start));
        uint8_t* room = Graphics_AllocVertices(PR_TRIANGLELIST, texture, format, n);
        // When no room is given, this piece is dropped and the loop goes on with the next.
        if (room) std::memcpy(room, &vertices[start], size_t(n) * sizeof(Vertex));
    }
    // The buffer is shared, so it must be empty before the next mesh adds its vertices; clearing
    // keeps the memory for reuse.
    vertices.clear();
}

void SubmitColour(CD3DTexture*) { SubmitTriangles(g_colourVertices, nullptr, VERTEX_FORMAT_COLOUR); }

void SubmitTextured(CD3DTexture* texture) { SubmitTriangles(g_texturedVertices, texture, VERTEX_FORMAT_TEXTURED); }

// Triangles over the transformed points, then two triangles per fringe edge between the
// inner points and their offset points, in solid colours.
void SolidTriangles(const std::vector<uint16_t>& triangles, const std::vector<uint16_t>* fringeEdges, size_t points,
                    uint32_t inner, uint32_t fringe, const DrawContext& ctx)
{
    const float z = g_GraphicsState.depth;
    const CTexturePageEntry* first = ctx.sprite->m_frames.empty() ? nullptr : ctx.sprite->m_frames[0];
    const CTextureSlot* slot = first ? Texture_GetSlot(first->texture) : nullptr;
    // Maps a mesh point to its slot in g_points, following the layout TransformPoints leaves: the
    // outer copy lies n slots further on.
    auto at = [](size_t i, size_t n, bool outer) { return outer ? n + i : i; };
    auto push = [&](size_t point, uint32_t colour) {
        g_colourVertices.push_back({g_points[2 * point], g_points[2 * point + 1], z, colour});
    };
    for (uint16_t index : triangles) push(index, inner);
    if (fringeEdges)
        for (size_t e = 0; e + 1 < fringeEdges->size(); e += 2) {
            const size_t i = (*fringeEdges)[e], j = (*fringeEdges)[e + 1];
            // The edge i-j becomes a quad cut into inner i, inner j, outer j and inner i, outer j,
            // outer i. The two colours let the hardware blend from the inner edge to the outer
            // one.
            push(at(i, points, false), inner);
            push(at(j, points, false), inner);
            push(at(j, points, true), fringe);
            push(at(i, points, false), inner);
            push(at(j, points, true), fringe);
            push(at(i, points, true), fringe);
        }
    // Under a shader every vertex is textured: all of them sample one texel of the first frame.
    if (Shader_GetCurrent() && slot) {
        // The same u and v go to all the vertices, so the sampled texel is constant over the shape
        // and the differences in colour come from the vertices alone.
        const float u = float(first->x) * slot->rcpWidth, v = float(first->y) * slot->rcpHeight;
        for (const ColourVertex& c : g_colourVertices) g_texturedVertices.push_back({u, v, c.colour, c.x, c.y, c.z});
        g_colourVertices.clear();
        SubmitTextured(slot->native);
        return;
    }
    SubmitColour(nullptr);
}

// A gradient's or bitmap's page entry by index into the sprite's frames; null when the
// index names no frame or its texture does not exist.
const CTexturePageEntry* FrameEntry(const CSprite* sprite, int32_t index, const CTextureSlot** slot)
{
    if (index < 0 || size_t(index) >= sprite->m_frames.size() || !sprite->m_frames[size_t(index)]) return nullptr;
    const CTexturePageEntry* entry = sprite->m_frames[size_t(index)];
    *slot = Texture_GetSlot(entry->texture);
    return *slot ? entry : nullptr;
}

// False when the mesh and the rest of its subshape cannot be drawn.
bool TexturedFill(const VectorFillStyle& fill, const VectorMesh& mesh, const SpriteVectorData& data,
                  const DrawContext& ctx)
{
    const float z = g_GraphicsState.depth;
    // The texture supplies the fill's own colours, so white is passed through the draw colour and
    // the object's transform to get one tint for all vertices.
    const uint32_t colour = Transform(0xFFFFFFFF, ctx.fill, ctx.transform.multiply, ctx.transform.offset);
    int32_t texture = -1;
    const CTexturePageEntry* entry = nullptr;
    const CTextureSlot* slot = nullptr;
    uint32_t address = 0;
    float scaleU = 1, scaleV = 1, addU = 0, addV = 0;
    bool gradient = fill.type == VECTOR_FILL_GRADIENT;
    if (gradient) {
        if (fill.pageEntry >= 0) {
            entry = FrameEntry(ctx.sprite, fill.pageEntry, &slot);
            if (!entry) return false;
            // One texel less than the full size, so that ratio 1 lands on the image's last column
            // and not on its neighbour on the page. An entry at x 100, 256 wide, on a page 1024
            // wide maps u = 0 to 100/1024 and u = 1 to 355/1024.
            scaleU = float(entry->width - 1) * slot->rcpWidth;
            scaleV = float(entry->height - 1) * slot->rcpHeight;
            addU = float(entry->x) * slot->rcpWidth;
            addV = float(entry->y) * slot->rcpHeight;
        } else {
            texture = fill.texture;
        }
    } else {
        // No bitmap to show: returning true skips just this fill, so the mesh's lines and the
        // meshes after it are still drawn.
        if (fill.bitmapDefinition < 0) return true;
        const VectorDefinition& bitmap = data.definitions[size_t(fill.bitmapDefinition)];
        address = fill.kind == 1 || fill.kind == 3 ? 1 : 0;
        if (bitmap.pageEntry >= 0) {
            entry = FrameEntry(ctx.sprite, bitmap.pageEntry, &slot);
            // The frame sizes are divisors below, so a zero size is turned away along with a
            // missing entry.
            if (!entry || entry->frameWidth == 0 || entry->frameHeight == 0) return false;
            // The fill matrix gives positions in frame pixels, while the image may be stored at
            // another size. With width 100 and frameWidth 200, p = 200 lands 100 texels to the
            // right of the entry's x.
            scaleU = float(entry->width) / float(entry->frameWidth) * slot->rcpWidth;
            scaleV = float(entry->height) / float(entry->frameHeight) * slot->rcpHeight;
            addU = float(entry->x) * slot->rcpWidth;
            addV = float(entry->y) * slot->rcpHeight;
        } else if (bitmap.texture >= 0 && bitmap.pixelWidth > 0 && bitmap.pixelHeight > 0) {
            texture = bitmap.texture;
            scaleU = 1.0f / float(bitmap.pixelWidth);
            scaleV = 1.0f / float(bitmap.pixelHeight);
        } else {
            return true;
        }
    }
    // The slot is already set when the image is a page entry; a texture made at load is looked up
    // here.
    if (!slot) slot = Texture_GetSlot(texture);
    if (!slot) return true;
    g_GPUState.SetSamplerState(0, SS_ADDRESSU, address);
    g_GPUState.SetSamplerState(0, SS_ADDRESSV, address);
    for (uint16_t index : mesh.fillTriangles) {
        float p = 0, q = 0;
        // Texture coordinates come from the untransformed shape points, not from g_points, so the
        // image stays fixed to the artwork however the object is moved, scaled or turned.
        Apply(fill.matrix, mesh.fillPoints[2 * index], mesh.fillPoints[2 * index + 1], &p, &q);
        float u, v;
        if (gradient) {
            // The gradient square from -16384 to 16384 spans 0..1.
            u = p / 32768.0f + 0.5f, v = q / 32768.0f + 0.5f;
            if (entry) u = u * scaleU + addU, v = v * scaleV + addV;
        } else {
            u = p * scaleU + addU, v = q * scaleV + addV;
        }
        g_texturedVertices.push_back({u, v, colour, g_points[2 * index], g_points[2 * index + 1], z});
    }
    SubmitTextured(slot->native);
    return true;
}

void DrawDefinition(const VectorDefinition& def, const SpriteVectorData& data, const DrawContext& ctx)
{
    if (def.type != VECTOR_DEFINITION_SHAPE) return;
    const ColourTransform& t = ctx.transform;
    for (const VectorSubshape& sub : def.subshapes)
        for (const VectorMesh& mesh : sub.meshes) {
            // A mesh without a fill is passed over as a whole, its line triangles included.
            if (mesh.fillStyle < 0 || mesh.fillTriangles.empty()) continue;
            const VectorFillStyle& fill = sub.fills[size_t(mesh.fillStyle)];
            const bool fringes = ctx.fringes && !mesh.fillFringeEdges.empty();
            if (!TransformPoints(mesh.fillPoints, fringes ? &mesh.fillFringeOffsets : nullptr, ctx)) continue;
            if (fill.type == VECTOR_FILL_SOLID) {
                SolidTriangles(mesh.fillTriangles, fringes ? &mesh.fillFringeEdges : nullptr,
                               mesh.fillPoints.size() / 2, Transform(fill.colour, ctx.fill, t.multiply, t.offset),
                               Transform(fill.colour, ctx.fillFringe, t.multiply, t.fringeOffset), ctx);
            } else if ((fill.type == VECTOR_FILL_GRADIENT || fill.type == VECTOR_FILL_BITMAP) &&
                       !TexturedFill(fill, mesh, data, ctx)) {
                // Leaves the mesh loop, so this mesh's lines and the remaining meshes of the
                // subshape are dropped; drawing goes on with the next subshape.
                break;
            }
            if (mesh.lineStyle < 0 || mesh.lineTriangles.empty()) continue;
            const uint32_t colour = sub.lines[size_t(mesh.lineStyle)];
            const bool lineFringes = ctx.fringes && !mesh.lineFringeEdges.empty();
            // Refills g_points with the line's points. The fill has been submitted by now, so its
            // points are no longer needed, and the line comes out on top of it.
            if (!TransformPoints(mesh.linePoints, lineFringes ? &mesh.lineFringeOffsets : nullptr, ctx)) continue;
            SolidTriangles(mesh.lineTriangles, lineFringes ? &mesh.lineFringeEdges : nullptr,
                           mesh.linePoints.size() / 2, Transform(colour, ctx.line, t.multiply, t.offset),
                           Transform(colour, ctx.lineFringe, t.multiply, t.fringeOffset), ctx);
        }
}

// The screen length, in pixels, of the matrix's unit axes, averaged; 0 when unknown.
float PixelsPerUnit(const Matrix44& m)
{
    // Projects the origin and the two unit points to the viewport and averages the two distances.
    // In a view where one unit is one pixel, an object matrix at scale 1 gives about 0.05.
    Matrix44 wvp;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &wvp);
    const float halfWidth = float(g_GraphicsState.viewportWidth) / 2, halfHeight = float(g_GraphicsState.viewportHeight) / 2;
    auto project = [&](float x, float y, float* sx, float* sy) {
        float rx, ry;
        Apply(m, x, y, &rx, &ry);
        const float cx = rx * wvp.m[0] + ry * wvp.m[4] + wvp.m[12], cy = rx * wvp.m[1] + ry * wvp.m[5] + wvp.m[13];
        const float w = rx * wvp.m[3] + ry * wvp.m[7] + wvp.m[15];
        // A w of zero would divide by zero, so such a point is left undivided.
        const float iw = w != 0 ? 1.0f / w : 1.0f;
        *sx = cx * iw * halfWidth;
        *sy = cy * iw * halfHeight;
    };
    float ox, oy, ax, ay, bx, by;
    project(0, 0, &ox, &oy);
    project(1, 0, &ax, &ay);
    project(0, 1, &bx, &by);
    const float length = (std::hypot(ax - ox, ay - oy) + std::hypot(bx - ox, by - oy)) / 2;
    // An infinite or NaN length becomes 0, which ContextFor takes as a sign to draw without
    // fringes.
    return std::isfinite(length) ? length : 0;
}

// The definition is a pointer into a sprite's vector data and is not owned, so that data must
// outlive the layer. The context is the one the layer was written with, because removal has to
// cover the same pixels.
struct ClipLayer {
    const VectorDefinition* definition;
    DrawContext ctx;
    int32_t clipDepth;
};

void SetStencil(uint32_t function, uint32_t pass)
{
    g_GPUState.SetRenderState(RS_STENCILFUNC, function);
    g_GPUState.SetRenderState(RS_STENCILPASS, pass);
}

// Writes a clip layer into the stencil buffer without touching colour or depth.
void WriteClip(const ClipLayer& layer, const SpriteVectorData& data, uint32_t pass)
{
    g_GPUState.SetRenderState(RS_STENCILENABLE, 1);
    // The write ignores layers already there, so the stencil value counts the layers covering a
    // pixel. MaskByLayers depends on that count.
    SetStencil(kCompareAlways, pass);
    g_GPUState.SetRenderState(RS_COLORWRITEENABLE, 0);
    g_GPUState.SetRenderState(RS_ZWRITEENABLE, 0);
    DrawContext ctx = layer.ctx;
    // Stencil writes take no notice of how faint a pixel is, so fringe triangles would widen the
    // clip area by their full width.
    ctx.fringes = false;
    DrawDefinition(*layer.definition, data, ctx);
}

// After a change of the clip list: draw where every active layer wrote, or everywhere.
void MaskByLayers(size_t active, const KeptStates& kept)
{
    // A pixel passes when its count equals the number of active layers. With two layers, a pixel
    // inside just one of them holds 1, not 2, and is masked out. This counts on the stencil being
    // zero before the first layer.
    g_GPUState.SetRenderState(RS_STENCILREF, uint32_t(active));
    SetStencil(kCompareEqual, kStencilKeep);
    g_GPUState.SetRenderState(RS_COLORWRITEENABLE, kept.render[4]);
    g_GPUState.SetRenderState(RS_ZWRITEENABLE, kept.render[5]);
    if (active == 0) g_GPUState.SetRenderState(RS_STENCILENABLE, 0);
}

// Takes out (undoing their stencil writes) the layers whose clip depth is below `depth`.
void RemoveLayersBelow(std::vector<ClipLayer>& layers, int32_t depth, const SpriteVectorData& data,
                       const KeptStates& kept)
{
    bool removed = false;
    for (size_t i = 0; i < layers.size();) {
        // A layer still holds for an object at its own clip depth: with clip depth 5 it masks
        // depth 5 and is taken out when depth 6 arrives.
        if (layers[i].clipDepth >= depth) {
            i++;
            continue;
        }
        WriteClip(layers[i], data, kStencilDecrement);
        // The next layer moves into slot i, so i is not advanced.
        layers.erase(layers.begin() + ptrdiff_t(i));
        removed = true;
    }
    // WriteClip leaves colour and depth writes off and the stencil test always passing, so the
    // masking states must be set again. With nothing removed they are untouched.
    if (removed) MaskByLayers(layers.size(), kept);
}

void AddLayer(std::vector<ClipLayer>& layers, const ClipLayer& layer, const SpriteVectorData& data,
              const KeptStates& kept)
{
    // The layer goes into the stencil before it is counted; the mask is then set from the new
    // size, so the reference value matches the number of writes.
    WriteClip(layer, data, kStencilIncrement);
    layers.push_back(layer);
    MaskByLayers(layers.size(), kept);
}

Matrix44 Multiply(const Matrix44& a, const Matrix44& b)
{
    Matrix44 out;
    Matrix_Multiply(&out, a, b);
    return out;
}

Matrix44 Scale(float x, float y)
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    m.m[0] = x;
    m.m[5] = y;
    return m;
}

Matrix44 Translate(float x, float y)
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    m.m[12] = x;
    m.m[13] = y;
    return m;
}

Matrix44 Rotate(float degrees)
{
    Matrix44 m;
    Matrix_BuildRotationZ(&m, degrees);
    return m;
}

DrawContext ContextFor(const CSprite* sprite, const Matrix44& matrix, uint32_t fill, uint32_t line,
                       const ColourTransform& transform)
{
    DrawContext ctx;
    ctx.sprite = sprite;
    ctx.matrix = matrix;
    ctx.fill = MultiplierOf(fill, true);
    ctx.fillFringe = MultiplierOf(fill, false);
    ctx.line = MultiplierOf(line, true);
    ctx.lineFringe = MultiplierOf(line, false);
    ctx.transform = transform;
    ctx.fringes = false;
    ctx.fringeWidth = 0;
    if (g_SwfAntiAliasing) {
        const float pixels = PixelsPerUnit(matrix);
        if (pixels > 0) {
            ctx.fringes = true;
            // Turns the wanted width in pixels into shape units, which keeps the fringe equally
            // wide on screen at different scales. Level 1 at 0.05 pixels per unit gives 20 units.
            ctx.fringeWidth = g_SwfAntiAliasingLevel / pixels;
        }
    }
    return ctx;
}

// The draw_shape list between its -1 and -2 calls.
struct ShapeList {
    // One list serves all sprites. Its layers stay in the stencil between calls until a shape with
    // a greater depth than their clip depth or a -2 call takes them out.
    std::vector<ClipLayer> layers;
    KeptStates kept{};
    bool open = false;
};
ShapeList g_shapeList;

const VectorDefinition* FindDefinition(const SpriteVectorData& data, int32_t id)
{
    // Matches the definition's id, not its index; if two share an id, the first one wins.
    for (const VectorDefinition& def : data.definitions)
        if (def.id == id) return &def;
    return nullptr;
}

} // namespace

void CSprite::DrawVectorFrame(int32_t frame, float xOrigin, float yOrigin, float x, float y, float xScale,
                              float yScale, float angle, uint32_t colour, float alpha)
{
    if (!m_vector || m_vector->definitions.empty() || m_vector->frames.empty()) return;
    const SpriteVectorData& data = *m_vector;
    const int32_t count = int32_t(data.frames.size());
    // Frame numbers wrap in both directions. The remainder keeps the sign of the frame, so with 10
    // frames, -1 gives -1 and then becomes 9.
    int32_t index = frame % count;
    if (index < 0) index += count;
    const KeptStates kept = Keep();
    // Read from the inside out: move the origin to zero, scale units to pixels, rotate, then move
    // to x, y. The origin comes in pixels and is divided back into units, so an origin of 16
    // shifts the artwork by -320 units.
    const Matrix44 toScreen =
        Multiply(Multiply(Multiply(Translate(-xOrigin / kTwip, -yOrigin / kTwip), Scale(kTwip * xScale, kTwip * yScale)),
                          Rotate(angle)),
                 Translate(x, y));
    const uint32_t multiplier = Colour_WithAlpha(colour, alpha);
    std::vector<ClipLayer> layers;
    for (const VectorObject& object : data.frames[size_t(index)].objects) {
        if (object.presence == 0) continue;
        // Done before the object is drawn or added, so it is masked just by the layers that reach
        // its depth. A layer taken out does not come back, so objects need to be listed by rising
        // depth.
        RemoveLayersBelow(layers, object.depth, data, kept);
        const ColourTransform transform = {
            {object.multiply[0], object.multiply[1], object.multiply[2], object.multiply[3]},
            {object.offset[0], object.offset[1], object.offset[2], object.offset[3]},
            {object.fringeOffset[0], object.fringeOffset[1], object.fringeOffset[2], object.fringeOffset[3]}};
        // Here the definition is an index into the list, whereas draw_shape looks shapes up by id.
        // The object's own matrix is applied first, then the placement of the whole sprite.
        const ClipLayer layer = {&data.definitions[size_t(object.definition)],
                                 ContextFor(this, Multiply(object.matrix, toScreen), multiplier, multiplier, transform),
                                 object.clipDepth};
        // An object with a clip depth is a mask: it goes into the stencil and is never drawn in
        // colour.
        if (object.clipDepth > 0) {
            AddLayer(layers, layer, data, kept);
            continue;
        }
        if (layers.empty()) g_GPUState.SetRenderState(RS_STENCILENABLE, 0);
        DrawDefinition(*layer.definition, data, layer.ctx);
    }
    // Takes the remaining layers back out of the stencil so that later draws do not find their
    // counts. It must come before Restore, since WriteClip changes the very states being restored.
    for (const ClipLayer& layer : layers) WriteClip(layer, data, kStencilDecrement);
    Restore(kept, true);
}

void CSprite::DrawVectorTiled(int32_t frame, float x, float y, float xScale, float yScale, bool tileX, bool tileY,
                              float areaLeft, float areaTop, float areaWidth, float areaHeight, uint32_t colour,
                              float alpha)
{
    if (xScale == 0 || yScale == 0) return;
    const float w = std::fabs(xScale) * float(m_width), h = std::fabs(yScale) * float(m_height);
    // Written as a negated test so that a NaN size is turned away as well as zero.
    if (!(w > 0) || !(h > 0)) return;
    // The distance from a copy's left edge to its origin. A negative scale mirrors the copy about
    // the origin: width 100, origin 20 and scale -1 give -20 + 100 = 80, so it reaches from 80
    // left of the origin to 20 right of it.
    const float ox = float(m_xOrigin) * xScale + (xScale < 0 ? w : 0);
    const float oy = float(m_yOrigin) * yScale + (yScale < 0 ? h : 0);
    if (!tileX) areaLeft = 0;
    if (!tileY) areaTop = 0;
    // A remainder that stays within the period for negative values too: -30 with period 100 gives
    // 70.
    auto wrap = [](float v, float period) { return v - std::floor(v / period) * period; };
    const float px = wrap(x - areaLeft - ox, w), py = wrap(y - areaTop - oy, h);
    // Steps back one copy when the pattern does not start exactly on the area's edge. With the
    // area at 0, x = 30, no origin and width 100, the first copy starts at -70 and the next at 30.
    const float startX = ox + areaLeft + (px > 0 ? px - w : px);
    const float startY = oy + areaTop + (py > 0 ? py - h : py);
    // The visible area bounds the copies: a scale that small draws no more than a screen's worth.
    const double columns = tileX ? std::ceil(double(areaWidth) / w) : 0;
    const double rows = tileY ? std::ceil(double(areaHeight) / h) : 0;
    // The negated comparison also catches NaN. More than a million copies draws nothing at all
    // instead of stalling the game.
    if (!(columns >= 0 && rows >= 0) || (columns + 1) * (rows + 1) > 1e6) return;
    // The loops include the last number, giving one copy more than fits the area, to cover the gap
    // left by stepping back. An area 640 wide with copies of 100 has 7 columns and draws 8, from
    // -70 to 730.
    for (int32_t row = 0; row <= int32_t(rows); row++)
        for (int32_t column = 0; column <= int32_t(columns); column++)
            DrawVectorFrame(frame, float(m_xOrigin), float(m_yOrigin), startX + float(column) * w,
                            startY + float(row) * h, xScale, yScale, 0, colour, alpha);
}

void CSprite::DrawShape(int32_t shape, int32_t depth, int32_t clipDepth, float x, float y, float xScale, float yScale,
                        float angle, uint32_t fillColour, uint32_t lineColour, float alpha)
{
    if (!m_vector || m_vector->definitions.empty() || m_vector->frames.empty()) return;
    const SpriteVectorData& data = *m_vector;
    ShapeList& list = g_shapeList;
    if (shape == -1) {
        list.kept = Keep();
        list.open = true;
        return;
    }
    if (shape == -2) {
        // The stencil writes are undone first, because each WriteClip changes the states that are
        // put back afterwards.
        for (const ClipLayer& layer : list.layers) WriteClip(layer, data, kStencilDecrement);
        list.layers.clear();
        // Without a -1 there is nothing kept to go back to.
        if (list.open) Restore(list.kept, false);
        list.open = false;
        return;
    }
    // Outside an open list the states of this moment serve as the ones to return to when masking
    // ends.
    const KeptStates kept = list.open ? list.kept : Keep();
    // Comes before the lookup, so even a shape id that does not exist moves the depth on and drops
    // layers.
    RemoveLayersBelow(list.layers, depth, data, kept);
    const VectorDefinition* definition = FindDefinition(data, shape);
    if (!definition) return;
    // Unlike a frame draw, no sprite origin is taken off: the shape's own zero point lands on x,
    // y.
    const Matrix44 matrix = Multiply(Multiply(Scale(kTwip * xScale, kTwip * yScale), Rotate(angle)), Translate(x, y));
    const ClipLayer layer = {definition,
                             ContextFor(this, matrix, Colour_WithAlpha(fillColour, alpha),
                                        Colour_WithAlpha(lineColour, alpha), kNoTransform),
                             clipDepth};
    if (clipDepth > 0) {
        // At the limit a further clip shape is ignored, and later shapes are masked by the layers
        // already in the list.
        if (list.layers.size() < kMaxClipLayers) AddLayer(list.layers, layer, data, kept);
        return;
    }
    if (list.layers.empty()) g_GPUState.SetRenderState(RS_STENCILENABLE, 0);
    DrawDefinition(*definition, data, layer.ctx);
}

bool CSprite::CollisionShape(int32_t shape, float x, float y, float angle, float xScale, float yScale, float px,
                             float py)
{
    const VectorDefinition* definition = m_vector ? FindDefinition(*m_vector, shape) : nullptr;
    if (!definition || definition->type != VECTOR_DEFINITION_SHAPE) return false;
    // Built the same way as in DrawShape, so the test matches a shape drawn with the same
    // arguments. Fill triangles alone count; lines and fringes do not.
    const Matrix44 matrix = Multiply(Multiply(Scale(kTwip * xScale, kTwip * yScale), Rotate(angle)), Translate(x, y));
    std::vector<float> points;
    for (const VectorSubshape& sub : definition->subshapes)
        for (const VectorMesh& mesh : sub.meshes) {
            if (mesh.fillStyle < 0 || mesh.fillTriangles.empty()) continue;
            const size_t n = std::min(mesh.fillPoints.size() / 2, kMaxPoints);
            points.resize(2 * n);
            for (size_t i = 0; i < n; i++)
                Apply(matrix, mesh.fillPoints[2 * i], mesh.fillPoints[2 * i + 1], &points[2 * i], &points[2 * i + 1]);
            for (size_t t = 0; t + 2 < mesh.fillTriangles.size(); t += 3) {
                const size_t a = mesh.fillTriangles[t], b = mesh.fillTriangles[t + 1], c = mesh.fillTriangles[t + 2];
                // An index beyond the mesh's points would read outside the array, or stale points
                // from a larger mesh, so its triangle is passed over.
                if (a >= n || b >= n || c >= n) continue;
                if (Game_PointInTriangle(px, py, points[2 * a], points[2 * a + 1], points[2 * b], points[2 * b + 1],
                                         points[2 * c], points[2 * c + 1]))
                    return true;
            }
        }
    return false;
}
