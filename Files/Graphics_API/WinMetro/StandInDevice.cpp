// The plain build's device layer until the real one lands: frames begin, end and present
// on the host's graphics back end, textures and vertex buffers are kept as records, and
// nothing is drawn.
#include "Files/Graphics/FileImage.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Files/Run/Run_Timing.h"
#include "Host/Gpu/Gpu.h"
#include "Host/Window/Window.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// Keeps the program running without real rendering: a window pointer, ready and in-frame flags,
// the back buffer size and a linked list of texture records are the shared state.
// GR_D3D_DisplayInit has to succeed before frames, presenting or resizing reach the host.
// GR_D3D_BeginFrame and GR_D3D_EndFrameDraw then pair up through the in-frame flag. Textures enter
// the list through NewTexture and leave it in D3DTexture_Free, while vertex buffers are plain byte
// arrays written through their mapped pointer. State, draw and target calls are accepted and
// change nothing here.
struct D3DBuffer {
    std::vector<uint8_t> bytes;
};

namespace {

constexpr int32_t kMaxTextureSize = 0x4000;

Host::IWindow* g_window = nullptr;
bool g_ready = false;
bool g_inFrame = false;
int32_t g_backWidth = 0;
int32_t g_backHeight = 0;
CD3DTexture* g_textures = nullptr;

// Next power of two, capped at kMaxTextureSize: 300 gives 512, and 20000 would give 32768 but is
// cut to 16384. The size must be positive, because a negative one wraps to a huge unsigned value
// with no 32-bit power of two above it; D3DTexture_Create keeps such sizes away.
int32_t RoundUp(int32_t size) { return int32_t(std::min(std::bit_ceil(uint32_t(size)), uint32_t(kMaxTextureSize))); }

// A record of that size on the list of all textures.
CD3DTexture* NewTexture(int32_t format, int32_t width, int32_t height)
{
    auto* texture = new CD3DTexture();
    texture->format = format;
    texture->width = std::max(width, 0);
    texture->height = std::max(height, 0);
    // Linking at the head makes D3DTexture_ListHead return the newest texture first.
    texture->next = g_textures;
    g_textures = texture;
    return texture;
}

void ReadBackBufferSize()
{
    // Without a host back end the last known size stays in place.
    if (Host::IGpu* gpu = Host::Gpu_Host()) gpu->GetBackBufferSize(&g_backWidth, &g_backHeight);
}

} // namespace

// ---- display ----

bool GR_D3D_DisplayInit(Host::IWindow* window, int32_t width, int32_t height, uint32_t flags)
{
    uint32_t hostFlags = 0;
    if (flags & DISPLAY_FULLSCREEN) hostFlags |= Host::GPU_FULLSCREEN;
    if (flags & DISPLAY_VSYNC) hostFlags |= Host::GPU_VSYNC;
    // The window and flags are set only after the host has started, so a failed start leaves them
    // as they were.
    if (Host::Gpu_Start(window, width, height, hostFlags) != Host::GPU_OK) return false;
    g_window = window;
    ReadBackBufferSize();
    g_ready = true;
    g_inFrame = false;
    return true;
}

void GR_D3D_Shutdown()
{
    // The vertex builder shuts down while the back end is still up. Texture records are not
    // touched here; they stay listed until D3DTexture_Free.
    VertexBuilder_Shutdown();
    if (Host::IGpu* gpu = Host::Gpu_Host()) gpu->Shutdown();
    g_ready = false;
    g_inFrame = false;
    g_window = nullptr;
}

bool GR_D3D_DeviceReady() { return g_ready; }
int32_t GR_D3D_GetDisplayColourDepth() { return 32; }

void GR_D3D_GetBackBufferSize(int32_t* width, int32_t* height)
{
    *width = g_backWidth;
    *height = g_backHeight;
}

void GR_D3D_GetLargestSize(int32_t* width, int32_t* height)
{
    *width = kMaxTextureSize;
    *height = kMaxTextureSize;
}

void GR_D3D_BeginFrame()
{
    // A second begin within a frame is ignored, so the host sees one BeginFrame for each EndFrame.
    if (!g_ready || g_inFrame) return;
    g_inFrame = true;
    Host::Gpu_Host()->BeginFrame();
}

void GR_D3D_EndFrameDraw()
{
    if (!g_inFrame) return;
    // The pending batch belongs to this frame, so it is flushed before the vertex builder starts
    // over and the host's frame closes.
    Graphics_FlushBatch();
    VertexBuilder_StartFrame();
    Host::Gpu_Host()->EndFrame();
    g_inFrame = false;
}

void GR_D3D_PresentFrame()
{
    if (g_ready) Host::Gpu_Host()->Present(g_FrameClock.syncInterval);
}

// The frame loop's own wait paces frames until the device paces them.
bool GR_D3D_WaitForFrame() { return false; }
int64_t GR_D3D_LastWaitMicroseconds() { return 0; }

bool GR_D3D_ApplyDisplayMode()
{
    if (!g_ready || !g_window) return false;
    int32_t width = 0, height = 0;
    g_window->GetClientSize(&width, &height);
    if (Host::Gpu_Host()->Resize(width, height, g_window->IsFullscreen()) != Host::GPU_OK) return false;
    // The size is read back from the host, so what is recorded is the host's answer and not the
    // client size asked for. A failed resize returns earlier and keeps the old size.
    ReadBackBufferSize();
    return true;
}

void GR_D3D_ApplyPendingWindowSize() {}
void D3D_SetViewport(int32_t, int32_t, int32_t, int32_t) {}

// ---- vertex buffers ----

D3DBuffer* D3DBuffer_Create(uint32_t bytes, bool) { return new D3DBuffer{std::vector<uint8_t>(bytes)}; }
// The vector is never resized after creation, so this pointer stays good until D3DBuffer_Release.
uint8_t* D3DBuffer_Map(D3DBuffer* buffer, bool) { return buffer->bytes.data(); }
void D3DBuffer_Unmap(D3DBuffer*) {}

void D3DBuffer_Update(D3DBuffer* buffer, const void* data, uint32_t bytes)
{
    // Bytes beyond the buffer's size are dropped: 100 bytes into a buffer of 64 copy 64.
    std::memcpy(buffer->bytes.data(), data, std::min<size_t>(bytes, buffer->bytes.size()));
}

void D3DBuffer_Release(D3DBuffer* buffer) { delete buffer; }

// ---- states and draws ----

void StateManagerM_SetRenderState(int32_t, uint32_t) {}
void StateManagerM_SetSamplerState(int32_t, int32_t, uint32_t) {}
void StateManagerM_Reset() {}
void StateManagerM_SaveState() {}
void StateManagerM_RestoreState() {}
void StateManagerM_MarkDirty(uint32_t) {}
void Graphics_DrawPrimitives(int32_t, int32_t, uint32_t, uint32_t, CDynamicVertexBuffer*) {}
void VertexBuilder_ReleaseBuiltinShaders() {}

// ---- textures ----

CD3DTexture* D3DTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t createFlags, int32_t format)
{
    const bool target = createFlags & TEXTURE_CREATE_RENDER_TARGET;
    const bool empty = width <= 0 || height <= 0;
    // An empty size still yields a record, of 0 by 0, instead of null. Targets keep their exact
    // size and other textures round up: 300 by 200 stays so as a target but becomes 512 by 256
    // otherwise.
    CD3DTexture* texture = empty    ? NewTexture(format, 0, 0)
                           : target ? NewTexture(format, width, height)
                                    : NewTexture(format, RoundUp(width), RoundUp(height));
    texture->mipLimit = target ? 0 : mipLimit;
    if (target && (createFlags & TEXTURE_CREATE_DEPTH)) texture->flags |= TEXTURE_DEPTH_TARGET;
    if (createFlags & TEXTURE_CREATE_MIPMAPS) texture->flags |= TEXTURE_MIPMAPS;
    if (createFlags & TEXTURE_CREATE_KEEP) texture->flags |= TEXTURE_KEEP;
    return texture;
}

CD3DTexture* D3DTexture_CreateFromFileImage(const uint8_t* data, uint32_t size, D3DTextureInfo* info, bool mayScale)
{
    FileImageInfo image = FileImage_ReadHeader(data, size);
    // On an unknown image the caller's info is left unwritten.
    if (image.kind == FileImageKind::None) return nullptr;
    CD3DTexture* texture = NewTexture(image.format, image.width, image.height);
    texture->mipLimit = 1;
    // The record points at the caller's file bytes and makes no copy of them. Its size is the
    // image's own, without the rounding of D3DTexture_Create.
    texture->source = data;
    texture->sourceSize = size;
    if (image.kind == FileImageKind::Png && !mayScale) texture->flags |= TEXTURE_NO_SCALE;
    *info = {image.width, image.height, image.bitsPerPixel, image.format};
    return texture;
}

CD3DTexture* D3DTexture_CreateFromRGBA(const uint8_t*, int32_t width, int32_t height, D3DTextureInfo* info)
{
    // The record's size is rounded up but info reports the size asked for: for 300 by 200 the
    // texture is 512 by 256 and info still says 300 by 200.
    CD3DTexture* texture = D3DTexture_Create(width, height, 1, 0, TEXTURE_FORMAT_RGBA8);
    *info = {width, height, 32, TEXTURE_FORMAT_RGBA8};
    return texture;
}

bool D3DTexture_Upload(CD3DTexture* texture, int32_t, int32_t, const uint8_t*) { return texture != nullptr; }

bool D3DTexture_Free(CD3DTexture* texture)
{
    // Walking the links themselves lets the head be removed like any other record. A null texture
    // matches nothing, and deleting it does nothing.
    for (CD3DTexture** link = &g_textures; *link; link = &(*link)->next) {
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    }
    delete texture;
    return true;
}

void D3DTexture_Flush(CD3DTexture*) {}
CD3DTexture* D3DTexture_ListHead() { return g_textures; }
void D3DTexture_SetStage(int32_t, CD3DTexture*) {}
int32_t D3DTexture_GetMaxSize() { return kMaxTextureSize; }

// ---- targets: the back buffer only ----

bool D3DTarget_Push() { return true; }
void D3DTarget_Pop() {}
void D3DTarget_Set(int32_t, CD3DTexture*) {}
CD3DTexture* D3DTarget_Get(int32_t) { return nullptr; }

void D3DTarget_GetSize(int32_t* width, int32_t* height)
{
    *width = g_backWidth;
    *height = g_backHeight;
}

void D3DTarget_Clear(bool, const float*, bool) {}
