// The device layer's textures: the platform texture behind a texture slot (made from
// its kept source on first use), the eight pixel-shader stages, and the target stack
// that surfaces sit on.
#pragma once

#include <cstdint>

// Format codes.
enum : int32_t {
    TEXTURE_FORMAT_RGBA8 = 6,    // 32-bit, red in the lowest byte
    TEXTURE_FORMAT_RGB565 = 11,  // 16-bit "RAW " images
    TEXTURE_FORMAT_SURFACE1 = 12,
    TEXTURE_FORMAT_SURFACE2 = 13,
};

// Creation flags of D3DTexture_Create.
enum : uint32_t {
    TEXTURE_CREATE_RENDER_TARGET = 0x2,
    TEXTURE_CREATE_DEPTH = 0x4,
    TEXTURE_CREATE_MIPMAPS = 0x20,
    TEXTURE_CREATE_KEEP = 0x40,
};

// Texture flags.
enum : uint32_t {
    TEXTURE_NO_SCALE = 0x2,      // a page image that is never scaled down
    TEXTURE_DEPTH_TARGET = 0x9,  // a render target with a depth buffer
    TEXTURE_MIPMAPS = 0x10,      // marked for mip maps
    TEXTURE_UNPACKED = 0x80,     // device objects made and reported
    TEXTURE_KEEP = 0x100,        // kept when all textures are flushed
};

struct D3DTextureObjects;

struct CD3DTexture {
    int32_t format = 0;
    int32_t width = 0; // the device texture's size
    int32_t height = 0;
    int32_t mipLimit = 0;
    int32_t slotId = -1; // its texture id, -1 when it has none
    uint32_t flags = 0;
    D3DTextureObjects* objects = nullptr; // none until first use
    uint8_t* pixels = nullptr;            // CPU copy, or none
    const uint8_t* source = nullptr;      // PNG or "RAW " image, or none
    uint32_t sourceSize = 0;
    CD3DTexture* next = nullptr; // the list of all textures
};

// What a file image turned out to be.
struct D3DTextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t format = 0;
};

// An empty texture; sides are rounded up to powers of two unless it is a render target.
CD3DTexture* D3DTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t createFlags, int32_t format);
// A texture whose source is a PNG or "RAW " image (kept, not copied); null for anything
// else. Without mayScale the image is never scaled down.
CD3DTexture* D3DTexture_CreateFromFileImage(const uint8_t* data, uint32_t size, D3DTextureInfo* info, bool mayScale);
// A texture of the rounded-up size holding width x height 32-bit pixels.
CD3DTexture* D3DTexture_CreateFromRGBA(const uint8_t* pixels, int32_t width, int32_t height, D3DTextureInfo* info);
// Copies width x height 32-bit pixels into the texture; false when it failed.
bool D3DTexture_Upload(CD3DTexture* texture, int32_t width, int32_t height, const uint8_t* pixels);
// False (and nothing freed) while the texture is still a render target.
bool D3DTexture_Free(CD3DTexture* texture);
// Drops the device objects, keeping what makes them again.
void D3DTexture_Flush(CD3DTexture* texture);
// The newest texture; the rest follow through next.
CD3DTexture* D3DTexture_ListHead();
// Binds a texture (or none) to a pixel-shader stage 0-7.
void D3DTexture_SetStage(int32_t stage, CD3DTexture* texture);
int32_t D3DTexture_GetMaxSize();

// ---- the target stack ----

// A new level that starts as a copy of the current one; false at the top.
bool D3DTarget_Push();
void D3DTarget_Pop();
// Colour target 0-3 of the current level (0 also sets the depth source).
void D3DTarget_Set(int32_t index, CD3DTexture* texture);
CD3DTexture* D3DTarget_Get(int32_t index);
// The size of the first colour target, or the back buffer's when there is none.
void D3DTarget_GetSize(int32_t* width, int32_t* height);
// Clears every colour target of the current level to the colour (when asked), and the
// depth to 1 and stencil to 0 (when asked and there is a depth view).
void D3DTarget_Clear(bool colour, const float rgba[4], bool depth);
