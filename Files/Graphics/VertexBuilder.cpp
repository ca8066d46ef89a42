// The primitive batch: requests join the pending batch while nothing changes; a flush
// copies it into the ring of dynamic device buffers and draws it with one call.
#include "Files/Graphics/VertexBuilder.h"

#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <bit>
#include <cstring>

GraphicsFrameStats g_GraphicsFrameStats;
CPrimitiveBatch g_PrimitiveBatch;

namespace {

int32_t g_textureStage = 0;
uint64_t g_frame = 0;
CDynamicVertexBuffer* g_ringFirst = nullptr;
CDynamicVertexBuffer* g_ringLast = nullptr;
CDynamicVertexBuffer* g_ringCurrent = nullptr;
int32_t g_ringNodes = 0;
uint64_t g_ringBytes = 0;

// What a heavy frame draws (about a million and a half vertices of the textured format).
// A ring that holds this much rewrites a node used earlier in the same frame rather than
// growing: mapped with discard, the device gives the node fresh memory, so the draws
// already made from it are untouched.
const uint64_t kRingBudget = 64 * uint64_t(Graphics_GetMinVertexBufferBytes());

int32_t CapacityOf(uint32_t bytes, int32_t stride) { return stride > 0 ? int32_t(bytes / uint32_t(stride)) : 0; }

void AppendToRing(CDynamicVertexBuffer* node)
{
    if (g_ringLast) g_ringLast->m_next = node;
    else g_ringFirst = node;
    g_ringLast = node;
    g_ringNodes++;
    g_ringBytes += node->m_size;
}

// The buffer the next bytes go to, with its write offset where they start: the current
// one while they fit behind what it holds, else a node last used in an earlier frame
// (from its start), else a new one; null when the device can make none (no device, or
// a lost one).
CDynamicVertexBuffer* ChooseBuffer(uint32_t bytes)
{
    const uint32_t stride = uint32_t(std::max(g_PrimitiveBatch.stride, 1));
    if (CDynamicVertexBuffer* current = g_ringCurrent) {
        uint64_t offset = (uint64_t(current->m_writeOffset) + stride - 1) / stride * stride;
        if (offset + bytes <= current->m_size) {
            current->m_writeOffset = uint32_t(offset);
            return current;
        }
    }
    if (g_ringFirst) {
        CDynamicVertexBuffer* start = g_ringCurrent && g_ringCurrent->m_next ? g_ringCurrent->m_next : g_ringFirst;
        CDynamicVertexBuffer* node = start;
        const bool full = g_ringBytes >= kRingBudget;
        do {
            if (node->m_size >= bytes && (full || node->m_lastUsed + 1 <= g_frame)) {
                node->m_writeOffset = 0;
                g_ringCurrent = node;
                return node;
            }
            node = node->m_next ? node->m_next : g_ringFirst;
        } while (node != start);
    }
    auto* node = new CDynamicVertexBuffer();
    if (!node->Create(g_PrimitiveBatch.format, std::max(bytes, Graphics_GetMinVertexBufferBytes()) / stride,
                      CDynamicVertexBuffer::DYNAMIC)) {
        delete node;
        return nullptr;
    }
    node->m_lastUsed = g_frame;
    AppendToRing(node);
    g_ringCurrent = node;
    return node;
}

// Copies the pending vertices into the ring and draws them; fans become triangle lists.
void DrawPending()
{
    const CPrimitiveBatch& b = g_PrimitiveBatch;
    const bool fan = b.kind == PR_TRIANGLEFAN;
    const int32_t count = fan ? 3 * (b.pending - 2) : b.pending;
    if (count <= 0) return;
    const uint32_t stride = uint32_t(b.stride);
    const uint32_t bytes = uint32_t(count) * stride;
    CDynamicVertexBuffer* buffer = ChooseBuffer(bytes);
    uint8_t* target = buffer ? D3DBuffer_Map(buffer->m_buffer, buffer->m_writeOffset == 0) : nullptr;
    if (!target) return;
    buffer->m_lastUsed = g_frame;
    target += buffer->m_writeOffset;
    if (fan) {
        for (int32_t i = 1; i + 1 < b.pending; i++) {
            std::memcpy(target, b.staging, stride);
            std::memcpy(target + stride, b.staging + uint32_t(i) * stride, 2 * stride);
            target += 3 * stride;
        }
    } else {
        std::memcpy(target, b.staging, bytes);
    }
    D3DBuffer_Unmap(buffer->m_buffer);

    D3DTexture_SetStage(g_textureStage, b.texture);
    Graphics_DrawPrimitives(fan ? PR_TRIANGLELIST : b.kind, count, buffer->m_writeOffset, b.format, buffer,
                            fan ? nullptr : b.staging);
    buffer->m_writeOffset += bytes;
    g_GraphicsFrameStats.drawCalls++;
    g_GraphicsFrameStats.vertices += count;
}

} // namespace


uint8_t* Graphics_AllocVerticesAnew(int32_t kind, CD3DTexture* texture, uint32_t formatId, int32_t n)
{
    CPrimitiveBatch& b = g_PrimitiveBatch;
    const int32_t old = b.pending;
    const bool fitted = old + n <= b.capacity;
    Graphics_FlushBatch();
    b.kind = kind;
    b.texture = texture;
    b.format = formatId;
    b.stride = VertexFormat_Stride(formatId);

    // A batch that overflowed asks for room for the whole run next time.
    const int32_t extra = !fitted && old + n <= Graphics_GetMaxBatchVertices() ? old : 0;
    uint64_t bytes = uint64_t(extra + n) * uint64_t(std::max(b.stride, 0));
    // The first staging memory holds a whole batch of the widest built-in format.
    if (!b.staging) bytes = std::max<uint64_t>(bytes, Graphics_GetMinVertexBufferBytes());
    if (bytes > b.stagingBytes) {
        uint32_t grown = uint32_t(std::bit_ceil(bytes));
        b.staging = static_cast<uint8_t*>(Memory_Realloc(b.staging, grown, __FILE__, __LINE__));
        b.stagingBytes = grown;
    }
    b.capacity = CapacityOf(b.stagingBytes, b.stride);
    b.pending = n;
    return b.staging;
}

void Graphics_ReleaseVertices(int32_t n) { g_PrimitiveBatch.pending = std::max(g_PrimitiveBatch.pending - n, 0); }

void Graphics_FlushBatch()
{
    if (g_PrimitiveBatch.kind != -1) {
        DrawPending();
        g_PrimitiveBatch.kind = -1;
        g_PrimitiveBatch.pending = 0;
    }
    g_GPUState.ApplyDirty();
}

void VertexBuilder_GetRingSize(int32_t* nodes, uint64_t* bytes)
{
    *nodes = g_ringNodes;
    *bytes = g_ringBytes;
}

void Graphics_SetBatchTextureStage(int32_t stage) { g_textureStage = stage; }
int32_t Graphics_GetBatchTextureStage() { return g_textureStage; }

void VertexBuilder_StartFrame()
{
    g_frame++;
    g_PrimitiveBatch.kind = -1;
    g_PrimitiveBatch.pending = 0;
    g_GraphicsFrameStats = GraphicsFrameStats();
}

uint64_t Graphics_GetFrameNumber() { return g_frame; }

void VertexBuilder_Shutdown()
{
    for (CDynamicVertexBuffer* node = g_ringFirst; node;) {
        CDynamicVertexBuffer* next = node->m_next;
        node->Release();
        delete node;
        node = next;
    }
    g_ringFirst = g_ringLast = g_ringCurrent = nullptr;
    g_ringNodes = 0;
    g_ringBytes = 0;
    g_PrimitiveBatch.kind = -1;
    g_PrimitiveBatch.pending = 0;
    g_PrimitiveBatch.texture = nullptr;
    VertexBuilder_ReleaseBuiltinShaders();
}

bool CDynamicVertexBuffer::Create(uint32_t formatId, uint32_t count, uint32_t flags)
{
    m_format = formatId;
    m_stride = VertexFormat_Stride(formatId);
    m_flags = flags;
    m_writeOffset = 0;
    const uint32_t size = count * uint32_t(std::max(m_stride, 0));
    m_buffer = D3DBuffer_Create(size, flags & DYNAMIC);
    // A buffer the device refused holds nothing, so the ring never picks it.
    m_size = m_buffer ? size : 0;
    return m_buffer != nullptr;
}

void CDynamicVertexBuffer::Update(const void* data, uint32_t bytes)
{
    if (m_buffer) D3DBuffer_Update(m_buffer, data, std::min(bytes, m_size));
}

void CDynamicVertexBuffer::Release()
{
    if (m_buffer) D3DBuffer_Release(m_buffer);
    m_buffer = nullptr;
}

void Graphics_DrawVertexBuffer(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId, CD3DTexture* texture,
                               CDynamicVertexBuffer* buffer)
{
    if (!buffer) return;
    Graphics_FlushBatch();
    D3DTexture_SetStage(g_textureStage, texture);
    Graphics_DrawPrimitives(kind, count, offset, formatId, buffer);
    g_GraphicsFrameStats.drawCalls++;
    g_GraphicsFrameStats.vertices += count;
}
