// Vertex buffers that scripts fill one vertex at a time in a user vertex format: the
// record, the table that names them by id, begin, end and freezing into a device buffer.
#pragma once

#include <cstdint>

class CDynamicVertexBuffer;

constexpr uint32_t VERTEX_BUFFER_DEFAULT_BYTES = 32768;
constexpr uint32_t VERTEX_BUFFER_MIN_BYTES = 256;
// The largest size vertex_create_buffer_ext starts a buffer at.
constexpr uint32_t VERTEX_BUFFER_MAX_START_BYTES = 16 << 20;

struct CVertexBuffer {
    uint8_t* data = nullptr; // null once frozen
    uint32_t capacity = 0;
    uint32_t readPosition = 0;
    // The vertex being written (checked writers) or the next byte (unchecked writers).
    uint32_t writePosition = 0;
    int32_t elementCounter = 0;
    int32_t elementsPerVertex = 0;
    // The building format's stride, kept by begin so that the unchecked writers look
    // nothing up.
    int32_t buildingStride = 0;
    uint32_t writtenMask = 0;
    int32_t vertexCount = 0;
    bool frozen = false;
    int32_t buildingFormat = -1;
    int32_t contentsFormat = -1; // set by the first end
    CDynamicVertexBuffer* device = nullptr;
};

// A new buffer of `bytes` zeroed bytes in the first empty slot; its id.
int32_t VertexBuffer_Create(uint32_t bytes);
// The record, or null for an id out of range or an empty slot.
CVertexBuffer* VertexBuffer_Get(int32_t id);
void VertexBuffer_Delete(int32_t id);
// Every buffer, with its device buffer (graphics shutdown).
void VertexBuffer_FreeAll();

// Makes the capacity at least `needed` bytes, growing by half plus one stride at a time;
// new bytes are zero. False (nothing changed) when it would pass the largest block.
bool VertexBuffer_Reserve(CVertexBuffer* buffer, uint64_t needed, int32_t stride);

// Both raise their error and return false when refused.
bool VertexBuffer_Begin(int32_t id, int32_t formatId);
bool VertexBuffer_End(int32_t id);
// Moves the contents into a device buffer; false (the buffer left as it was) when it was
// never ended or the device refused it.
bool VertexBuffer_Freeze(CVertexBuffer* buffer);
