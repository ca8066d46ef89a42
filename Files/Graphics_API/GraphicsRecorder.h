// The graphics recorder of 3D models: while a batch records, every primitive the legacy
// builder ends is turned into plain triangle, line and point lists and kept, so that
// later draws of the model only submit the batch's vertex buffers.
#pragma once

#include "Files/Graphics/Graphics_3D.h"

#include <cstdint>
#include <vector>

class CDynamicVertexBuffer;
struct CD3DTexture;

class CRecordedBatch {
public:
    CRecordedBatch() = default;
    ~CRecordedBatch();
    CRecordedBatch(const CRecordedBatch&) = delete;
    CRecordedBatch& operator=(const CRecordedBatch&) = delete;

    // One primitive of the builder, strips and fans made lists.
    void Record(int32_t kind, int32_t count, const Vertex3D* vertices);
    // Vertices of the remembered colour take the new one (bit 0 cleared).
    void Recolour(uint32_t colour);
    // Draws the lists moved by (x, y, z) in the model's own space, with texture repeat on.
    void Submit(float x, float y, float z);
    // The device buffers go; the vertices stay for the next submit.
    void ReleaseBuffers();

    enum List { TRIANGLES, LINES, POINTS, LIST_COUNT };
    struct VertexList {
        std::vector<Vertex3D> vertices;
        CDynamicVertexBuffer* device = nullptr;
    };

    // The draw colour word the batch's draw-colour vertices carry, or 0 for none.
    uint32_t m_colour = 0;
    intptr_t m_key = -1; // the texture argument it was recorded for
    CD3DTexture* m_native = nullptr;
    VertexList m_lists[LIST_COUNT];
};

// The batch that builder primitives go to, or null.
extern CRecordedBatch* g_ActiveRecording;
