// The six-vertex textured quad that the batch benchmarks write themselves.
#pragma once

#include "Files/Graphics/VertexFormat.h"

#include <cstdint>

struct BenchVertex {
    float u, v;
    uint32_t colour;
    float x, y, z;
};
static_assert(sizeof(BenchVertex) == VERTEX_FORMAT_TEXTURED);

// A white 16 x 16 sprite frame at a place that moves with the quad's number, as two
// triangles. Written out element by element: the compiler keeps the corners in registers.
inline void BenchQuads_WriteFrame(BenchVertex* out, int quad)
{
    const float x = float(quad % 100) * 16, y = float(quad / 100) * 16;
    const BenchVertex corners[4] = {{0, 0, 0xFFFFFFFF, x, y, 0},
                                    {0.25f, 0, 0xFFFFFFFF, x + 16, y, 0},
                                    {0, 0.25f, 0xFFFFFFFF, x, y + 16, 0},
                                    {0.25f, 0.25f, 0xFFFFFFFF, x + 16, y + 16, 0}};
    out[0] = corners[0];
    out[1] = corners[1];
    out[2] = corners[2];
    out[3] = corners[2];
    out[4] = corners[1];
    out[5] = corners[3];
}
