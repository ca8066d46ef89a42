// The device layer's textures: the platform texture behind a texture slot (made from
// its kept source on first use, and again after a device loss or a change of the
// mip-map setting), the eight pixel-shader stages, the target stack that surfaces sit
// on, the built-in white and screen textures, and pixels to and from textures.
//
// Pixels in memory are red first: bytes red, green, blue, alpha (words 0xAABBGGRR), as
// PNG decoding and "RAW " images give them and as every read-back returns them.
#pragma once

#include <cstdint>

// Format codes. 12 and 13, the two other surface kinds, are 16- and 32-bit float RGBA.
enum : int32_t {
    TEXTURE_FORMAT_RGBA8 = 6,    // 32-bit, red in the lowest byte
    TEXTURE_FORMAT_R16F = 9,
    TEXTURE_FORMAT_R32F = 10,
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
    TEXTURE_WHITE = 0x200,       // every texel opaque white, until its pixels are written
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

// ---- creation and release ----

// An empty texture; sides are rounded up to powers of two unless it is a render target.
CD3DTexture* D3DTexture_Create(int32_t width, int32_t height, int32_t mipLimit, uint32_t createFlags, int32_t format);
// A texture whose source is a PNG or "RAW " image, which it takes over (a source inside
// the loaded data file, the built-in images or the built-in fonts' sheet is never freed);
// null for anything else.
// Without mayScale the image is never scaled down.
CD3DTexture* D3DTexture_CreateFromFileImage(const uint8_t* data, uint32_t size, D3DTextureInfo* info, bool mayScale);
// Entry index of the built-in images; null past the table.
CD3DTexture* D3DTexture_CreateFromBuiltinImage(int32_t index);
// A texture of the rounded-up size holding width x height 32-bit pixels.
CD3DTexture* D3DTexture_CreateFromRGBA(const uint8_t* pixels, int32_t width, int32_t height, D3DTextureInfo* info);
// False (and nothing freed) while the texture is still a render target.
bool D3DTexture_Free(CD3DTexture* texture);
// Drops the device objects, keeping what makes them again.
void D3DTexture_Flush(CD3DTexture* texture);
// The newest texture; the rest follow through next.
CD3DTexture* D3DTexture_ListHead();
// The smallest power of two at least the size, at most the largest side.
int32_t D3DTexture_RoundUpPow2(int32_t size);
void D3DTexture_SetMaxSizeForFeatureLevel();
int32_t D3DTexture_GetMaxSize();

// ---- device objects and stages ----

// Makes the device objects when they are missing or do not match the mip mode (0 none,
// 1 wherever they can be, 2 on textures marked for them, -1 as they are); with resolve, a
// multisampled target drawn into since is resolved. False when there are none.
bool D3DTexture_EnsureCreated(CD3DTexture* texture, bool resolve, int32_t mipMode);
void D3DTexture_Prefetch(CD3DTexture* texture);
// Starts decoding a PNG-sourced texture's pixels off the main thread, for its first use.
void D3DTexture_DecodeAhead(CD3DTexture* texture);
// Binds a texture (or the white texture for none) to a pixel-shader stage 0-7. Without
// force a texture that is a target of the current level is refused.
void D3DTexture_BindStage(int32_t stage, CD3DTexture* texture, bool force);
void D3DTexture_SetStage(int32_t stage, CD3DTexture* texture);
void D3DTexture_ResetStages();
bool D3DTexture_StageHasTexture(int32_t stage);
// A texture's texels in cells of TEXEL_CELL_SIDE a side, row by row, each 1 where one
// of its texels has alpha above 0: known for a texture made from 32-bit pixels until some
// of them are written, false otherwise.
constexpr int32_t TEXEL_CELL_SIDE = 8;
struct TexelCells {
    const uint8_t* shown = nullptr;
    int32_t columns = 0, rows = 0;
};
bool D3DTexture_ShownCells(const CD3DTexture* texture, TexelCells* out);
// Whether a stage samples opaque white wherever it is sampled (the white texture).
bool D3DTexture_StageIsWhite(int32_t stage);
// Whether binding the texture now would sample device texels of a width x height image:
// its device objects are made at that size, and it is no target of the current level.
bool D3DTexture_SamplesAtSize(const CD3DTexture* texture, int32_t width, int32_t height);

// ---- built-in textures ----

// The 16 x 16 white texture and the screen texture (a render target of the back
// buffer's size that every frame is drawn into).
void D3DTexture_RecreateBuiltins();
void D3DTexture_RecreateScreenTarget();
void D3DTexture_FreeBuiltins();
CD3DTexture* D3DTexture_GetScreenTarget();

// ---- pixels ----

// Copies width x height 32-bit pixels into the CPU copy, repeating the block's last
// column and row into the texel beside it, then sends the copy to the device; false
// when the texture has no CPU copy.
bool D3DTexture_Upload(CD3DTexture* texture, int32_t width, int32_t height, const uint8_t* pixels);
// Sends a rectangle of the CPU copy to the device texture.
bool D3DTexture_UpdateRect(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Writes width x height pixels to the device texture at (x, y), clipped to it.
void D3DTexture_WritePixels(const uint8_t* pixels, CD3DTexture* texture, int32_t x, int32_t y, int32_t width,
                            int32_t height);
// A new block (Memory_Alloc) of width x height pixels read from the texture, zero where
// the rectangle lies outside it; null when nothing overlaps.
uint8_t* D3DTexture_ReadPixels(CD3DTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint8_t* Graphics_ReadScreenPixels(int32_t x, int32_t y, int32_t width, int32_t height);
// Draws a rectangle of a texture at (x, y) of a target of that size, in white.
void D3DTexture_DrawCopy(int32_t targetWidth, int32_t targetHeight, int32_t x, int32_t y, CD3DTexture* source,
                         int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);

// ---- the target stack ----

// A new level that starts as a copy of the current one; false at the top.
bool D3DTarget_Push();
void D3DTarget_Pop();
// Colour target 0-3 of the current level (0 also sets the depth source).
void D3DTarget_Set(int32_t index, CD3DTexture* texture);
CD3DTexture* D3DTarget_Get(int32_t index);
// Hands the current level's targets (the back buffer when it has none) to the device.
void D3DTarget_Bind();
void D3DTarget_RemoveTexture(CD3DTexture* texture);
// The size of the first colour target, or the back buffer's when there is none.
void D3DTarget_GetSize(int32_t* width, int32_t* height);
// Clears every colour target of the current level to the colour (when asked), and the
// depth to 1 and stencil to 0 (when asked and there is a depth view).
void D3DTarget_Clear(bool colour, const float rgba[4], bool depth);
