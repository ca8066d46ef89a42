// Recorded batches of 3D models: builder primitives turned into lists once, drawn from
// device vertex buffers kept between frames.
#include "Files/Graphics_API/GraphicsRecorder.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"

#include <cstdint>

// Keeps a model's geometry as three plain lists and draws it again from device buffers. Record
// only adds to the lists in memory. Submit uploads a list that has no buffer yet and reuses the
// buffer on later draws, so recording has to be finished before the first Submit. Recolour
// rewrites the vertices and drops the buffers, which makes the next Submit upload the new colours.
CRecordedBatch* g_ActiveRecording = nullptr;

CRecordedBatch::~CRecordedBatch() { ReleaseBuffers(); }

// A strip or fan of n vertices gives n - 2 triangles, so a strip of 5 becomes 9 list vertices; one
// too short for a single primitive adds nothing.
void CRecordedBatch::Record(int32_t kind, int32_t count, const Vertex3D* v)
{
    auto append = [&](List list, const Vertex3D* from, int32_t n) {
        m_lists[list].vertices.insert(m_lists[list].vertices.end(), from, from + n);
    };
    std::vector<Vertex3D>& triangles = m_lists[TRIANGLES].vertices;
    switch (kind) {
    case PR_POINTLIST: append(POINTS, v, count); break;
    case PR_LINELIST: append(LINES, v, count); break;
    case PR_TRIANGLELIST: append(TRIANGLES, v, count); break;
    case PR_LINESTRIP:
        for (int32_t i = 0; i + 1 < count; i++) append(LINES, v + i, 2);
        break;
    case PR_TRIANGLESTRIP:
        // Every other triangle is turned round, so all keep the strip's winding.
        for (int32_t i = 0; i + 2 < count; i++) {
            // For i = 1 this stores v[3], v[2], v[1].
            if (i % 2 == 0) append(TRIANGLES, v + i, 3);
            else triangles.insert(triangles.end(), {v[i + 2], v[i + 1], v[i]});
        }
        break;
    case PR_TRIANGLEFAN:
        for (int32_t i = 1; i + 1 < count; i++) triangles.insert(triangles.end(), {v[0], v[i], v[i + 1]});
        break;
    default: break;
    }
}

void CRecordedBatch::Recolour(uint32_t colour)
{
    // The flag bit is cleared before storing, so that a later Recolour can match these vertices
    // against m_colour.
    const uint32_t updated = colour & ~BUILDER_EXPLICIT_COLOUR;
    for (VertexList& list : m_lists)
        for (Vertex3D& vertex : list.vertices)
            if (vertex.colour == m_colour) vertex.colour = updated;
    ReleaseBuffers();
    m_colour = updated;
}

void CRecordedBatch::Submit(float x, float y, float z)
{
    Matrix44 world, translation, moved;
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    Matrix_SetIdentity(&translation);
    translation.m[12] = x;
    translation.m[13] = y;
    translation.m[14] = z;
    // The translation stands before the world matrix, so the move happens in model space; world
    // itself is kept for the restore below.
    Matrix_Multiply(&moved, translation, world);
    Graphics_SetMatrix(MATRIX_WORLD, moved);
    Graphics_InvalidateCullRect();
    const bool repeat = Graphics_GetRepeat();
    Graphics_SetRepeat(true);

    static const int32_t kKinds[LIST_COUNT] = {PR_TRIANGLELIST, PR_LINELIST, PR_POINTLIST};
    for (int32_t i = 0; i < LIST_COUNT; i++) {
        VertexList& list = m_lists[i];
        const size_t count = list.vertices.size();
        // Update takes a 32-bit byte count, so a list too large for it is left out, as an empty
        // one is.
        if (count == 0 || count > UINT32_MAX / sizeof(Vertex3D)) continue;
        if (!list.device) {
            auto* buffer = new CDynamicVertexBuffer();
            if (buffer->Create(VERTEX_FORMAT_NORMAL, uint32_t(count), 0)) {
                buffer->Update(list.vertices.data(), uint32_t(count * sizeof(Vertex3D)));
                list.device = buffer;
            } else {
                // The next submit tries again.
                buffer->Release();
                delete buffer;
            }
        }
        if (list.device)
            Graphics_DrawVertexBuffer(kKinds[i], int32_t(count), 0, VERTEX_FORMAT_NORMAL, m_native, list.device);
    }

    Graphics_SetRepeat(repeat);
    Graphics_SetMatrix(MATRIX_WORLD, world);
    Graphics_InvalidateCullRect();
}

void CRecordedBatch::ReleaseBuffers()
{
    for (VertexList& list : m_lists) {
        if (!list.device) continue;
        list.device->Release();
        delete list.device;
        // The null makes a second call, or the destructor after one, pass over this list.
        list.device = nullptr;
    }
}
