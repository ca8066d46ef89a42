// The vertex buffer table and the record's operations.
#include "Files/Graphics/VertexBuffer.h"

#include "Files/Debug/Error.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <vector>

namespace {

// Keeps script-filled vertex buffers in a table where the slot index is the id and a null slot is
// free. Begin resets a buffer's write state for a format, End records that format as the
// contents', and Freeze uploads the bytes to a device buffer and drops the memory copy. Once
// frozen, a buffer is refused by Begin and End.
std::vector<CVertexBuffer*> g_buffers;

// The memory manager's sizes are 32-bit; stay well inside them.
constexpr uint64_t kLargestBlock = 0x7FFFFFFF;

// Release frees the device memory; deleting the wrapper alone would not, as it has no destructor
// that does so.
void ReleaseDevice(CVertexBuffer* buffer)
{
    if (!buffer->device) return;
    buffer->device->Release();
    delete buffer->device;
    buffer->device = nullptr;
}

} // namespace

int32_t VertexBuffer_Create(uint32_t bytes)
{
    auto* buffer = new CVertexBuffer;
    buffer->capacity = bytes;
    // Zero bytes still allocates one, while the capacity stays 0.
    buffer->data = static_cast<uint8_t*>(Memory_Alloc(bytes ? bytes : 1, __FILE__, __LINE__, true));
    size_t slot = 0;
    while (slot < g_buffers.size() && g_buffers[slot]) slot++;
    // With no free slot, the old size is the first new index: 32 full slots grow to 64 and the id
    // is 32.
    if (slot == g_buffers.size()) g_buffers.resize(g_buffers.empty() ? 32 : g_buffers.size() * 2, nullptr);
    g_buffers[slot] = buffer;
    return int32_t(slot);
}

CVertexBuffer* VertexBuffer_Get(int32_t id)
{
    if (id < 0 || size_t(id) >= g_buffers.size()) return nullptr;
    return g_buffers[size_t(id)];
}

void VertexBuffer_Delete(int32_t id)
{
    CVertexBuffer* buffer = VertexBuffer_Get(id);
    if (!buffer) return;
    ReleaseDevice(buffer);
    Memory_Free(buffer->data);
    delete buffer;
    // The emptied slot is the next create's candidate, so an old id may later name a different
    // buffer.
    g_buffers[size_t(id)] = nullptr;
}

void VertexBuffer_FreeAll()
{
    for (size_t id = 0; id < g_buffers.size(); id++) VertexBuffer_Delete(int32_t(id));
    g_buffers.clear();
}

bool VertexBuffer_Reserve(CVertexBuffer* buffer, uint64_t needed, int32_t stride)
{
    if (buffer->capacity >= needed) return true;
    // Counted in 64 bits so growth can pass the limit without wrapping. From 256 bytes with stride
    // 24, a need of 400 gives 256 + 128 + 24 = 408. The added stride, at least 1, lets a capacity
    // of 0 grow.
    uint64_t capacity = buffer->capacity;
    while (capacity < needed) capacity += capacity / 2 + uint64_t(stride > 0 ? stride : 1);
    if (capacity > kLargestBlock) return false;
    buffer->data = static_cast<uint8_t*>(Memory_Realloc(buffer->data, uint32_t(capacity), __FILE__, __LINE__));
    // Needs the old capacity to find where the new bytes start, so it comes before the update
    // below.
    std::memset(buffer->data + buffer->capacity, 0, size_t(capacity - buffer->capacity));
    buffer->capacity = uint32_t(capacity);
    return true;
}

bool VertexBuffer_Begin(int32_t id, int32_t formatId)
{
    CVertexBuffer* buffer = VertexBuffer_Get(id);
    if (!buffer || buffer->frozen) {
        Error_Raise("Illegal vertex buffer specified");
        return false;
    }
    CVertexFormat* format = VertexFormat_Find(uint32_t(formatId));
    if (!format) {
        Error_Raise("Illegal vertex format specified");
        return false;
    }
    // Only the counters restart; the memory and its old bytes stay.
    buffer->writtenMask = 0;
    buffer->buildingFormat = formatId;
    buffer->readPosition = buffer->writePosition = 0;
    buffer->vertexCount = 0;
    buffer->elementCounter = 0;
    buffer->elementsPerVertex = format->m_count;
    buffer->buildingStride = format->m_stride;
    return true;
}

bool VertexBuffer_End(int32_t id)
{
    CVertexBuffer* buffer = VertexBuffer_Get(id);
    if (!buffer || buffer->frozen) {
        Error_Raise("Illegal vertex buffer specified.");
        return false;
    }
    // A nonzero mask means a vertex is only partly written.
    if (buffer->writtenMask != 0) {
        Error_Raise("Must finish writing vertex before end.");
        return false;
    }
    buffer->contentsFormat = buffer->buildingFormat;
    buffer->buildingFormat = -1;
    return true;
}

bool VertexBuffer_Freeze(CVertexBuffer* buffer)
{
    if (buffer->contentsFormat == -1) return false;
    auto* device = new CDynamicVertexBuffer;
    if (!device->Create(uint32_t(buffer->contentsFormat), uint32_t(buffer->vertexCount), 0)) {
        device->Release();
        delete device;
        return false;
    }
    // Sends only the bytes up to the write position, and Update cuts that to the device buffer's
    // size.
    device->Update(buffer->data, buffer->writePosition);
    buffer->device = device;
    buffer->frozen = true;
    Memory_Free(buffer->data);
    buffer->data = nullptr;
    return true;
}
