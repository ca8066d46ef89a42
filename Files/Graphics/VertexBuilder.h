// The primitive batch that every drawer writes its vertices into, and the ring of
// dynamic device buffers that a batch is copied into when it is drawn.
#pragma once

#include "Files/Graphics/GPUState.h"

#include <cstdint>

struct CD3DTexture;
struct D3DBuffer;

// Primitive kinds (the pr_ constants).
enum : int32_t {
    PR_POINTLIST = 1,
    PR_LINELIST = 2,
    PR_LINESTRIP = 3,
    PR_TRIANGLELIST = 4,
    PR_TRIANGLESTRIP = 5,
    PR_TRIANGLEFAN = 6,
};

// A device vertex buffer with the format it was made for; ring nodes are appended to
// within a frame and reused from the start only in a later one.
class CDynamicVertexBuffer {
public:
    enum : uint32_t { DYNAMIC = 2 };

    // A device buffer of count vertices of the format; dynamic (written by mapping) with
    // flag 2, else written by Update. False when the device refused it.
    bool Create(uint32_t formatId, uint32_t count, uint32_t flags);
    // Copies at most the buffer's size from its start.
    void Update(const void* data, uint32_t bytes);
    void Release();

    D3DBuffer* m_buffer = nullptr;
    uint32_t m_flags = 0;
    uint32_t m_format = 0;
    int32_t m_stride = 0;
    uint32_t m_writeOffset = 0;
    uint32_t m_size = 0;
    uint64_t m_lastUsed = 0; // frame number
    CDynamicVertexBuffer* m_next = nullptr;
};

// The pending batch, for the frame statistics and the debug overlay.
struct CPrimitiveBatch {
    int32_t kind = -1; // -1: nothing pending
    CD3DTexture* texture = nullptr;
    uint32_t format = 0;
    int32_t stride = 0;
    int32_t pending = 0;
    uint8_t* staging = nullptr;
    uint32_t stagingBytes = 0;
    int32_t capacity = 0; // vertices of the stride that the staging memory holds
};
extern CPrimitiveBatch g_PrimitiveBatch;
inline const CPrimitiveBatch& Graphics_GetBatch() { return g_PrimitiveBatch; }

// Counted since the frame began.
struct GraphicsFrameStats {
    int32_t drawCalls = 0;
    int32_t vertices = 0;
    // Requests join into one draw, so their own sizes show only here.
    int32_t largestRequest = 0;
    // Draws left out because they could not change their targets.
    int32_t leftOut = 0;
};
extern GraphicsFrameStats g_GraphicsFrameStats;

// Strips and fans never join: each request is a shape of its own.
constexpr bool Graphics_IsStripKind(int32_t kind)
{
    return kind == PR_LINESTRIP || kind == PR_TRIANGLESTRIP || kind == PR_TRIANGLEFAN;
}

// Room for n vertices of the format, to be filled completely before the next request.
// A request of the same kind, texture and format, with the render states clean and room
// left, joins the pending batch (null from Graphics_JoinVertices when it cannot);
// anything else draws the pending batch first. Inline: every drawer asks, and most
// requests join.
inline uint8_t* Graphics_JoinVertices(int32_t kind, CD3DTexture* texture, uint32_t formatId, int32_t n)
{
    CPrimitiveBatch& b = g_PrimitiveBatch;
    if (n > g_GraphicsFrameStats.largestRequest) g_GraphicsFrameStats.largestRequest = n;
    if (texture != b.texture || kind != b.kind || formatId != b.format || g_GPUState.AnyDirty() ||
        Graphics_IsStripKind(kind) || b.pending + n > b.capacity)
        return nullptr;
    uint8_t* room = b.staging + uint32_t(b.pending) * uint32_t(b.stride);
    b.pending += n;
    return room;
}
uint8_t* Graphics_AllocVerticesAnew(int32_t kind, CD3DTexture* texture, uint32_t formatId, int32_t n);
inline uint8_t* Graphics_AllocVertices(int32_t kind, CD3DTexture* texture, uint32_t formatId, int32_t n)
{
    if (uint8_t* room = Graphics_JoinVertices(kind, texture, formatId, n)) return room;
    return Graphics_AllocVerticesAnew(kind, texture, formatId, n);
}
// Takes back n vertices from the end of the pending batch.
void Graphics_ReleaseVertices(int32_t n);
// Draws the pending batch, then hands the dirty render states to the device.
void Graphics_FlushBatch();
inline int32_t Graphics_GetMaxBatchVertices() { return 0x4000; }
inline uint32_t Graphics_GetMinVertexBufferBytes() { return 0x90000; }

// The pixel-shader stage that batch textures go to: 0, or the user shader's base
// texture register.
void Graphics_SetBatchTextureStage(int32_t stage);
int32_t Graphics_GetBatchTextureStage();

// Once a frame: a new frame number, no pending batch, counters at zero.
void VertexBuilder_StartFrame();
// The number of the frame being drawn (glyph caches stamp their cells with it).
uint64_t Graphics_GetFrameNumber();
// Releases the ring and the device's built-in shaders (device teardown).
void VertexBuilder_Shutdown();
// The ring's nodes and the bytes of device buffer they hold.
void VertexBuilder_GetRingSize(int32_t* nodes, uint64_t* bytes);

// Draws a user vertex buffer: flushes the batch, binds the texture and draws.
void Graphics_DrawVertexBuffer(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId, CD3DTexture* texture,
                               CDynamicVertexBuffer* buffer);
// A frozen buffer of fans cannot be drawn directly.
inline bool Graphics_PrimitiveKindNotFan(int32_t kind) { return kind != PR_TRIANGLEFAN; }
// Frozen buffers never need their device buffer made again.
inline bool Graphics_VertexBufferValid() { return true; }
