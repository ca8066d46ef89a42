// The recording device layer of the unit tests (see RecordingDevice.h).
#include "tests/support/RecordingDevice.h"

#include "Files/Graphics/BuiltinImages.h"
#include "Files/Graphics/FileImage.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "Files/Graphics_API/WinMetro/BuiltinShaders.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Implements the device functions the renderer calls by keeping everything in ordinary memory and
// noting each request in one shared RecordingDevice, which Recording() hands to the tests. Vertex
// data is written through mapped byte vectors, and a draw copies its share of those bytes together
// with the bound texture and the current matrix. Textures sit on a linked list of their own, with
// their pixels held in a map or left in the image data they came from, so read-back works without
// a GPU. Creation, stage binding and freeing must stay in step, because draws and read-back look
// textures up by pointer.
struct D3DBuffer {
    std::vector<uint8_t> bytes;
};

namespace {
RecordingDevice g_device;
bool g_inFrame = false;
// Head of the list of live textures. It stands outside g_device, so Recording_Clear leaves the
// list alone; NewTexture adds to it and D3DTexture_Free unlinks.
CD3DTexture* g_textures = nullptr;

// Makes the bare record and puts it at the front of the list, so the newest texture is found
// first. The caller adds pixels, source and flags.
CD3DTexture* NewTexture(int32_t format, int32_t width, int32_t height)
{
    auto* texture = new CD3DTexture();
    texture->format = format;
    texture->width = width;
    texture->height = height;
    texture->next = g_textures;
    g_textures = texture;
    return texture;
}

// Next power of two, at most 0x4000: 640 gives 1024, 512 stays 512, and 20000 would give 32768 but
// is held to 16384. The one caller passes sizes above zero only.
int32_t RoundUp(int32_t size) { return int32_t(std::min(std::bit_ceil(uint32_t(size)), 0x4000u)); }
} // namespace

RecordingDevice& Recording() { return g_device; }

// Starts from a default record and carries over what must survive. Whatever is not copied here
// returns to its default, including the failure switches, the cursor and the vsync setting, so a
// test sets those after clearing. A new field that should persist needs its own line.
void Recording_Clear()
{
    RecordingDevice fresh;
    fresh.ready = g_device.ready;
    fresh.colourDepth = g_device.colourDepth;
    fresh.backWidth = g_device.backWidth;
    fresh.backHeight = g_device.backHeight;
    // Textures stay bound across a clear, so the next draw still records the right one.
    std::copy(std::begin(g_device.stages), std::end(g_device.stages), fresh.stages);
    std::copy(std::begin(g_device.targets), std::end(g_device.targets), fresh.targets);
    // The textures themselves outlive the clear, and without their pixels D3DTexture_ReadPixels
    // would have nothing to give for them.
    fresh.rgba = std::move(g_device.rgba);
    g_device = fresh;
}

bool GR_D3D_DisplayInit(Host::IWindow*, int32_t width, int32_t height, uint32_t)
{
    g_device.ready = true;
    g_device.backWidth = width;
    g_device.backHeight = height;
    return true;
}

void GR_D3D_Shutdown()
{
    // Runs while the device still reports itself ready; the flag drops only afterwards.
    VertexBuilder_Shutdown();
    g_device.ready = false;
    // The swap chain goes with the device: the next test's window has no back buffer yet.
    g_device.backWidth = g_device.backHeight = 0;
    g_inFrame = false;
}

bool GR_D3D_DeviceReady() { return g_device.ready; }
void GR_D3D_WarmUpMemory(uint64_t, int32_t) {}
const char* GR_D3D_GetAdapterDescription() { return g_device.adapter; }
// The address serves only as a non-null token while the device is ready; there is no device object
// behind it.
void* GR_D3D_GetDeviceHandle() { return g_device.ready ? &g_device : nullptr; }
int32_t GR_D3D_GetDisplayColourDepth() { return g_device.colourDepth; }

void GR_D3D_GetBackBufferSize(int32_t* width, int32_t* height)
{
    *width = g_device.backWidth;
    *height = g_device.backHeight;
}

void GR_D3D_GetLargestSize(int32_t* width, int32_t* height)
{
    *width = 4096;
    *height = 4096;
}

void GR_D3D_BeginFrame()
{
    // A repeated begin is ignored, so framesBegun counts frames opened and not calls made.
    if (g_inFrame) return;
    g_inFrame = true;
    g_device.framesBegun++;
}

void GR_D3D_EndFrameDraw()
{
    if (!g_inFrame) return;
    // Vertices still waiting in the batch must become recorded draws before the frame closes and
    // the builder starts afresh.
    Graphics_FlushBatch();
    VertexBuilder_StartFrame();
    g_inFrame = false;
    g_device.framesEnded++;
}

void GR_D3D_PresentFrame() { g_device.presents++; }

bool GR_D3D_WaitForFrame()
{
    g_device.waits++;
    return false;
}

int64_t GR_D3D_LastWaitMicroseconds() { return 0; }
// Derived from the recorded presents, so it falls back to 0 after Recording_Clear.
uint64_t GR_D3D_PresentedFrames() { return uint64_t(g_device.presents); }
uint8_t* GR_D3D_ReadBackBuffer(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
bool GR_D3D_ApplyDisplayMode() { return g_device.ready; }
int32_t GR_D3D_GetDisplayFrequency() { return g_device.frequency; }
void GR_D3D_GetDesktopEdges(int32_t* right, int32_t* bottom)
{
    *right = g_device.desktopWidth;
    *bottom = g_device.desktopHeight;
}
void GR_D3D_GetCursorPosition(int32_t* x, int32_t* y)
{
    *x = g_device.cursorX;
    *y = g_device.cursorY;
}
void GR_D3D_SetCursorPosition(int32_t x, int32_t y)
{
    g_device.cursorX = x;
    g_device.cursorY = y;
}
// Changes nothing and only answers whether the mode is the current one. A value of zero or less
// matches anything: with the defaults, (0, 0, 32, 60) is accepted and (800, 600, 0, 0) is refused.
bool GR_D3D_ChangeDisplaySettings(int32_t width, int32_t height, int32_t colourDepth, int32_t frequency, bool)
{
    return (width <= 0 || width == g_device.desktopWidth) && (height <= 0 || height == g_device.desktopHeight) &&
           (colourDepth <= 0 || colourDepth == g_device.colourDepth) && (frequency <= 0 || frequency == g_device.frequency);
}
uint32_t GR_D3D_GetMultisampleMask() { return g_device.multisampleMask; }
void GR_D3D_SetMultisample(int32_t samples) { g_device.multisample = samples; }
void GR_D3D_SetVsync(bool on) { g_device.vsync = on; }
void GR_D3D_SetSleepTiming(bool on) { g_device.sleepTiming = on; }
bool GR_D3D_GetSleepTiming() { return g_device.sleepTiming; }
void GR_D3D_ApplyPendingWindowSize() {}
void D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) { g_device.viewports.push_back({x, y, width, height}); }
// As the device layer declares it (D3DDevice.h, whose buffer this layer defines its own way).
Host::GpuBox D3D_GetViewport()
{
    // The current viewport is simply the last one recorded, so after Recording_Clear this is an
    // all-zero box until one is set again.
    if (g_device.viewports.empty()) return {};
    const std::array<int32_t, 4>& v = g_device.viewports.back();
    // Turns a size into far edges: a viewport of 10, 20, 100, 50 comes back as 10, 20, 110, 70.
    return {v[0], v[1], v[0] + v[2], v[1] + v[3]};
}

D3DBuffer* D3DBuffer_Create(uint32_t bytes, bool)
{
    if (g_device.buffersFail) return nullptr;
    g_device.buffersCreated++;
    // The vector starts zero-filled and is never resized, so pointers from D3DBuffer_Map hold
    // until the buffer is released.
    return new D3DBuffer{std::vector<uint8_t>(bytes)};
}

// Hands out the storage itself, which is why unmapping has nothing to do. A discard is only noted;
// the old bytes stay in place.
uint8_t* D3DBuffer_Map(D3DBuffer* buffer, bool discard)
{
    g_device.maps.push_back({buffer, discard});
    return buffer->bytes.data();
}

void D3DBuffer_Unmap(D3DBuffer*) {}

void D3DBuffer_Update(D3DBuffer* buffer, const void* data, uint32_t bytes)
{
    // Bytes beyond the buffer's end are dropped.
    std::memcpy(buffer->bytes.data(), data, std::min<size_t>(bytes, buffer->bytes.size()));
}

// Recorded maps may still name the buffer afterwards, so their pointers are good for comparison
// only.
void D3DBuffer_Release(D3DBuffer* buffer) { delete buffer; }

// Each call is kept in order, repeats included, so a trace also shows redundant state changes.
void StateManagerM_SetRenderState(int32_t id, uint32_t value) { g_device.renderStates.emplace_back(id, value); }

void StateManagerM_SetSamplerState(int32_t stage, int32_t state, uint32_t value)
{
    g_device.samplerStates.push_back({uint32_t(stage), uint32_t(state), value});
}

void StateManagerM_Reset() {}
bool StateManagerM_ClearSourceKeepsTargets() { return false; }
void StateManagerM_SaveState() { g_device.saves++; }
void StateManagerM_RestoreState() { g_device.restores++; }
// Flags add up over calls until the recording is cleared.
void StateManagerM_MarkDirty(uint32_t flags) { g_device.dirtyMarks |= flags; }

void Graphics_DrawPrimitives(int32_t kind, int32_t count, uint32_t offset, uint32_t formatId,
                             CDynamicVertexBuffer* buffer, const uint8_t*)
{
    // The texture is whichever one is bound to the batch's stage at this moment, since the call
    // itself does not name it.
    RecordedDraw draw{kind, count, offset, formatId, buffer, g_device.stages[Graphics_GetBatchTextureStage()], {}, {}};
    const std::vector<uint8_t>& bytes = buffer->m_buffer->bytes;
    size_t size = size_t(count) * size_t(VertexFormat_Stride(formatId));
    // The bytes are copied now because the buffer may be overwritten later. The offset is in
    // bytes: 6 vertices of 24 bytes at offset 48 take bytes 48 to 191. A range past the end leaves
    // the vertices empty, but the draw is still recorded.
    if (offset + size <= bytes.size()) draw.vertices.assign(bytes.begin() + offset, bytes.begin() + offset + size);
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &draw.worldViewProjection);
    g_device.draws.push_back(std::move(draw));
}

void VertexBuilder_ReleaseBuiltinShaders() {}
void VertexBuilder_WarmUpBuiltinShaders() {}
void VertexBuilder_WarmUpTexturedSides(uint8_t) {}

// A size of zero or less still yields a texture, 0 x 0, and not null. Render targets keep the
// exact size, while others are rounded up: 100 x 60 becomes 128 x 64.
CD3DTexture* D3DTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t createFlags, int32_t format)
{
    const bool target = createFlags & TEXTURE_CREATE_RENDER_TARGET;
    CD3DTexture* texture = width <= 0 || height <= 0 ? NewTexture(format, 0, 0)
                           : target                  ? NewTexture(format, width, height)
                                                     : NewTexture(format, RoundUp(width), RoundUp(height));
    // As on the real device, a texture that is no render target keeps a copy of its texels.
    if (!target && texture->width > 0)
        texture->pixels = static_cast<uint8_t*>(
            Memory_Alloc(uint32_t(texture->width) * uint32_t(texture->height) * 4, __FILE__, __LINE__, true));
    texture->mipLimit = target ? 0 : mipLimit;
    if (target && (createFlags & TEXTURE_CREATE_DEPTH)) texture->flags |= TEXTURE_DEPTH_TARGET;
    if (createFlags & TEXTURE_CREATE_KEEP) texture->flags |= TEXTURE_KEEP;
    return texture;
}

// Reads only the header and leaves the image encoded; TexturePixels decodes it on demand. The data
// is not copied, so it must stay valid for as long as the texture may be read. The size is the
// image's own, without rounding.
CD3DTexture* D3DTexture_CreateFromFileImage(const uint8_t* data, uint32_t size, D3DTextureInfo* info, bool mayScale)
{
    FileImageInfo image = FileImage_ReadHeader(data, size);
    // Unrecognised data makes no texture and leaves info untouched.
    if (image.kind == FileImageKind::None) return nullptr;
    CD3DTexture* texture = NewTexture(image.format, image.width, image.height);
    texture->source = data;
    texture->sourceSize = size;
    if (!mayScale) texture->flags |= TEXTURE_NO_SCALE;
    *info = {image.width, image.height, image.bitsPerPixel, image.format};
    return texture;
}

CD3DTexture* D3DTexture_CreateFromBuiltinImage(int32_t index)
{
    uint32_t size = 0;
    const uint8_t* data = BuiltinImages_Get(index, &size);
    D3DTextureInfo info;
    return data ? D3DTexture_CreateFromFileImage(data, size, &info, false) : nullptr;
}

CD3DTexture* D3DTexture_CreateFromRGBA(const uint8_t* pixels, int32_t width, int32_t height, D3DTextureInfo* info)
{
    *info = {width, height, 32, TEXTURE_FORMAT_RGBA8};
    CD3DTexture* texture = D3DTexture_Create(width, height, 1, 0, TEXTURE_FORMAT_RGBA8);
    // Stored tightly packed at the size asked for, although the texture may be larger: 100 x 60
    // keeps 24000 bytes while the texture is 128 x 64.
    if (pixels) g_device.rgba[texture].assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    return texture;
}

// What a page holds: the pixels it was made from, or its PNG or 32-bit "RAW " source.
static std::vector<uint8_t> TexturePixels(const CD3DTexture* texture, int32_t* width, int32_t* height)
{
    // Kept pixels come before any source. The size is the slot's, as the texture's own may have
    // been rounded up; without a slot it is 0 x 0, and a read then yields only zeros.
    if (auto it = g_device.rgba.find(texture); it != g_device.rgba.end()) {
        const CTextureSlot* slot = Texture_GetSlot(texture->slotId);
        *width = slot ? slot->width : 0;
        *height = slot ? slot->height : 0;
        return it->second;
    }
    if (!texture->source) return {};
    if (texture->sourceSize > 16 && !std::memcmp(texture->source, "RAW ", 4)) {
        std::memcpy(width, texture->source + 4, 4);
        std::memcpy(height, texture->source + 8, 4);
        const size_t bytes = size_t(*width) * size_t(*height) * 4;
        // The header is 16 bytes: the tag, width, height, then a byte that must be 0 here. A 2 x 2
        // image needs 16 + 16 = 32 bytes, and a shorter source counts as having no pixels.
        if (texture->source[12] || texture->sourceSize < 16 + bytes) return {};
        return std::vector<uint8_t>(texture->source + 16, texture->source + 16 + bytes);
    }
    uint8_t* decoded = Image_DecodePng(texture->source, texture->sourceSize, width, height, false);
    if (!decoded) return {};
    // Copied out before the decoder is freed on the next line.
    std::vector<uint8_t> out(decoded, decoded + size_t(*width) * size_t(*height) * 4);
    Image_FreePngDecoder();
    return out;
}

// Returns a new Memory_Alloc block that the caller owns, or null when the texture has no known
// pixels or the rectangle is empty.
uint8_t* D3DTexture_ReadPixels(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> pixels = TexturePixels(texture, &w, &h);
    if (pixels.empty() || width <= 0 || height <= 0) return nullptr;
    auto* out = static_cast<uint8_t*>(Memory_Alloc(size_t(width) * size_t(height) * 4, __FILE__, __LINE__, true));
    // Texels outside the page stay zero. Reading 3 wide from x = -1 on a page 2 wide gives a zero
    // texel, then texels 0 and 1.
    std::memset(out, 0, size_t(width) * size_t(height) * 4);
    for (int32_t row = 0; row < height; row++)
        for (int32_t col = 0; col < width; col++)
            if (x + col >= 0 && x + col < w && y + row >= 0 && y + row < h)
                std::memcpy(out + (size_t(row) * size_t(width) + size_t(col)) * 4,
                            pixels.data() + (size_t(y + row) * size_t(w) + size_t(x + col)) * 4, 4);
    return out;
}

void D3DTexture_WritePixels(const uint8_t* pixels, CD3DTexture* texture, int32_t x, int32_t y, int32_t width,
                            int32_t height)
{
    // Creates the entry on the first write, and read-back prefers it to the texture's source from
    // then on.
    std::vector<uint8_t>& kept = g_device.rgba[texture];
    kept.resize(size_t(texture->width) * size_t(texture->height) * 4);
    for (int32_t row = 0; row < height; row++)
        for (int32_t col = 0; col < width; col++)
            if (x + col >= 0 && x + col < texture->width && y + row >= 0 && y + row < texture->height)
                std::memcpy(kept.data() + (size_t(y + row) * size_t(texture->width) + size_t(x + col)) * 4,
                            pixels + (size_t(row) * size_t(width) + size_t(col)) * 4, 4);
}

bool D3DTexture_Upload(CD3DTexture*, int32_t, int32_t, const uint8_t*) { return !g_device.uploadFails; }

bool D3DTexture_Free(CD3DTexture* texture)
{
    // Walks the links and not the nodes, so removing the head needs no special case.
    for (CD3DTexture** link = &g_textures; *link; link = &(*link)->next) {
        if (*link == texture) {
            *link = texture->next;
            break;
        }
    }
    // A stage left pointing here would put a dead pointer into later draws.
    for (CD3DTexture*& stage : g_device.stages)
        if (stage == texture) stage = nullptr;
    // A later texture may be allocated at the same address and would otherwise inherit these
    // pixels.
    g_device.rgba.erase(texture);
    Memory_Free(texture->pixels);
    delete texture;
    return true;
}

bool D3DTexture_UpdateRect(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Notes the rectangle only; no texels are read or moved.
    g_device.rectUpdates.push_back({texture, x, y, width, height});
    return true;
}

void D3DTexture_Flush(CD3DTexture* texture) { texture->flags &= ~TEXTURE_UNPACKED; }
void D3DTexture_DecodeAhead(CD3DTexture*) {}
// Only raises the flag that D3DTexture_Flush lowers, so tests can see which of the two came last.
void D3DTexture_Prefetch(CD3DTexture* texture) { texture->flags |= TEXTURE_UNPACKED; }
CD3DTexture* D3DTexture_ListHead() { return g_textures; }

void D3DTexture_SetStage(int32_t stage, CD3DTexture* texture)
{
    // Stages outside 0 to 7 are ignored. What is set here is what Graphics_DrawPrimitives records.
    if (stage >= 0 && stage < 8) g_device.stages[stage] = texture;
}

int32_t D3DTexture_GetMaxSize() { return g_device.maxTextureSize; }

bool D3DTexture_EnsureCreated(CD3DTexture* texture, bool, int32_t) { return texture != nullptr; }
// Recorded textures hold no device texels, so tilings are recorded tile by tile.
bool D3DTexture_SamplesAtSize(const CD3DTexture*, int32_t, int32_t) { return false; }
// ... and every quad whole.
bool D3DTexture_ShownCells(const CD3DTexture*, TexelCells*) { return false; }
// Nothing is drawn, so the screen reads back nothing (pages read back what made them).
uint8_t* Graphics_ReadScreenPixels(int32_t, int32_t, int32_t, int32_t) { return nullptr; }
void D3DTexture_DrawCopy(int32_t, int32_t, int32_t, int32_t, CD3DTexture*, int32_t, int32_t, int32_t, int32_t) {}

// Reports success but saves nothing, and D3DTarget_Pop restores nothing: the targets change only
// through D3DTarget_Set.
bool D3DTarget_Push() { return true; }
void D3DTarget_Pop() {}

void D3DTarget_Set(int32_t index, CD3DTexture* texture)
{
    if (index >= 0 && index < 4) g_device.targets[index] = texture;
}

CD3DTexture* D3DTarget_Get(int32_t index) { return index >= 0 && index < 4 ? g_device.targets[index] : nullptr; }

// Target 0 decides the size, and the back buffer's is used when none is bound there.
void D3DTarget_GetSize(int32_t* width, int32_t* height)
{
    *width = g_device.targets[0] ? g_device.targets[0]->width : g_device.backWidth;
    *height = g_device.targets[0] ? g_device.targets[0]->height : g_device.backHeight;
}

void D3DTarget_Clear(bool colour, const float* rgba, bool depth)
{
    // The four floats are read even when colour is false, so rgba must always point to them.
    g_device.clears.push_back({colour, {rgba[0], rgba[1], rgba[2], rgba[3]}, depth});
}

// No device shaders: every user shader reports that its vertex shader is refused.
int32_t ShaderM_Create(const ShaderReflection&, const ShaderReflection&, int32_t, const char*, const char*,
                       const std::vector<std::string>&)
{
    return -1;
}
void ShaderM_FreeAll() {}
void ShaderM_WarmUpFirst() {}
void ShaderM_WarmUpOverPages(uint8_t) {}
int32_t ShaderM_FindSampler(int32_t, const char*) { return -1; }
int32_t ShaderM_FindUniform(int32_t, const char*) { return -1; }
// With no shaders there is no uniform to find, so a write reports failure and leaves no trace in
// the recording.
bool ShaderM_WriteUniform(int32_t, int32_t, const void*, uint32_t) { return false; }
void ShaderM_SetMatrices(int32_t, int32_t) {}
void ShaderM_SetLights(int32_t, const ShaderLightUniforms&) {}
