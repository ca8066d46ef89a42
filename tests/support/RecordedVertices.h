// Reads the vertices of a recorded draw back as positions, colours and texture
// coordinates, whichever built-in layout they were written in.
#pragma once

#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "tests/support/RecordingDevice.h"

#include <cstring>
#include <vector>

struct DrawnVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;       // 0 for the 16-byte layout
    float nx, ny, nz; // the 36-byte layout's only
};

inline std::vector<DrawnVertex> VerticesOf(const RecordedDraw& draw)
{
    std::vector<DrawnVertex> out;
    const bool textured = draw.format == VERTEX_FORMAT_TEXTURED, normal = draw.format == VERTEX_FORMAT_NORMAL;
    const size_t stride = normal ? 36 : textured ? 24 : 16;
    for (size_t at = 0; at + stride <= draw.vertices.size(); at += stride) {
        const uint8_t* p = draw.vertices.data() + at;
        DrawnVertex v{};
        if (normal) {
            std::memcpy(&v.x, p, 12);
            std::memcpy(&v.nx, p + 12, 12);
            std::memcpy(&v.colour, p + 24, 4);
            std::memcpy(&v.u, p + 28, 8);
        } else if (textured) {
            std::memcpy(&v.u, p, 4);
            std::memcpy(&v.v, p + 4, 4);
            std::memcpy(&v.colour, p + 8, 4);
            std::memcpy(&v.x, p + 12, 12);
        } else {
            std::memcpy(&v.x, p, 12);
            std::memcpy(&v.colour, p + 12, 4);
        }
        out.push_back(v);
    }
    return out;
}

// Every vertex drawn since the recording was last cleared, the batch flushed first; the
// recording is cleared again.
inline std::vector<DrawnVertex> TakeDrawnVertices()
{
    Graphics_FlushBatch();
    std::vector<DrawnVertex> all;
    for (const RecordedDraw& draw : Recording().draws)
        for (const DrawnVertex& v : VerticesOf(draw)) all.push_back(v);
    Recording_Clear();
    return all;
}
