// The legacy 3D primitive builder: lit, textured vertices collected one at a time in a
// fixed buffer and handed on as one primitive (to the batch, or to the 3D model
// recorder while one records), and the six shapes built with it.
#pragma once

#include <cstdint>

// The layout of the 36-byte built-in vertex format.
struct Vertex3D {
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour; // red low, alpha on top; bit 0 set for an explicit colour
    float u, v;
};
static_assert(sizeof(Vertex3D) == 36);

constexpr int32_t BUILDER_VERTEX_COUNT = 1000;

// A colour given with a vertex carries bit 0, so that recorded models can tell the
// vertices that took the draw colour (bit 0 clear) from the others.
constexpr uint32_t BUILDER_EXPLICIT_COLOUR = 1;

// kind: the pr_ constants; texture -1, a texture id, or a page-entry handle (any other
// number is no texture).
void Graphics3D_PrimitiveBegin(int32_t kind, intptr_t texture);
void Graphics3D_PrimitiveEnd();
// Every vertex form: the normal (0, 0, 0) and u, v 0 where the form has none; u and v
// are mapped onto the page entry. The first takes the draw colour, the second the
// colour and alpha (0..1) given.
void Graphics3D_AddVertex(float x, float y, float z, float nx, float ny, float nz, float u, float v);
void Graphics3D_AddVertexColour(float x, float y, float z, float nx, float ny, float nz, float u, float v,
                                uint32_t colour, double alpha);

// The shapes: corners (x1, y1, z1) and (x2, y2, z2), the texture tiled hrepeat by
// vrepeat times with texture repeat on; steps are held within 3..128.
struct Shape3D {
    float x1, y1, z1, x2, y2, z2;
    intptr_t texture;
    float hrepeat, vrepeat;
};
void Graphics3D_DrawBlock(const Shape3D& shape);
void Graphics3D_DrawCylinder(const Shape3D& shape, bool closed, int32_t steps);
void Graphics3D_DrawCone(const Shape3D& shape, bool closed, int32_t steps);
void Graphics3D_DrawEllipsoid(const Shape3D& shape, int32_t steps);
void Graphics3D_DrawWall(const Shape3D& shape);
void Graphics3D_DrawFloor(const Shape3D& shape);
