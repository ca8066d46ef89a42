// The six-vertex textured quad that the batch benchmarks write themselves.
#pragma once

#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"

#include <cstdint>

struct BenchVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(BenchVertex) == VERTEX_FORMAT_TEXTURED);

// A square of `size` pixels at (x, y) showing the page from (0, 0) to (0.25, 0.25), as two
// triangles. Written out element by element: the compiler keeps the corners in registers.
inline void BenchQuads_WriteSquare(BenchVertex* out, float x, float y, float size, uint32_t colour)
{
    const BenchVertex corners[4] = {{0, 0, colour, x, y, 0},
                                    {0.25f, 0, colour, x + size, y, 0},
                                    {0, 0.25f, colour, x, y + size, 0},
                                    {0.25f, 0.25f, colour, x + size, y + size, 0}};
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[2];
    out[3] = corners[2];
    out[4] = corners[1];
    out[5] = corners[3];
}

// A white 16 x 16 sprite frame at a place that moves with the quad's number.
inline void BenchQuads_WriteFrame(BenchVertex* out, int quad)
{
    BenchQuads_WriteSquare(out, float(quad % 100) * 16, float(quad / 100) * 16, 16, 0xFFFFFFFF);
}

// A frame of `quads` such frames appended to the batch on one texture, then drawn.
inline void BenchQuads_AppendFrame(CD3DTexture* texture, int quads)
{
    for (int quad = 0; quad < quads; quad++)
        BenchQuads_WriteFrame(
            reinterpret_cast<BenchVertex*>(Graphics_AllocVertices(PR_TRIANGLELIST, texture, VERTEX_FORMAT_TEXTURED, 6)),
            quad);
    Graphics_FlushBatch();
    VertexBuilder_StartFrame();
}
