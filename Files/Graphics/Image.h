// Image files in memory to 32-bit pixels (bytes red, green, blue, alpha), and 32-bit
// pixels to PNG files in the save area.
#pragma once

#include <cstdint>

// The largest texture side; no decoder allocates for an image with a longer side.
constexpr int32_t IMAGE_MAX_SIDE = 16384;

// A power of two, 1 at start; scaled PNG decodes are halved once per factor of 2.
extern int32_t g_TextureGlobalScale;

// PNG through one decoder state that owns the pixels until Image_FreePngDecoder or the
// next decode. On failure: null, both sizes -1, and two lines on the debug console.
uint8_t* Image_DecodePng(const void* data, uint32_t size, int32_t* width, int32_t* height, bool scaled);
void Image_FreePngDecoder();
// On any thread, apart from that state: a new block (Memory_Free) of the unscaled pixels,
// or null with nothing logged.
uint8_t* Image_DecodePngAlone(const void* data, uint32_t size, int32_t* width, int32_t* height);
// Only the header; false and -1 sizes when it cannot be read.
bool Image_GetPngSize(const void* data, uint32_t size, int32_t* width, int32_t* height);

// New blocks of width x height pixels that the caller frees with Memory_Free; null (and
// the sizes untouched) when the data does not decode.
uint8_t* Image_DecodeJpeg(const void* data, uint32_t size, int32_t* width, int32_t* height);
// The first frame on the logical screen; pixels it does not cover are 0.
uint8_t* Image_DecodeGif(const void* data, uint32_t size, int32_t* width, int32_t* height);

// Halves a width x height block in place, averaging 2 x 2 blocks; the new size comes back.
void Image_Halve(uint8_t* pixels, int32_t* width, int32_t* height);
// Halves once per factor of 2 of the global texture scale, while both sides are at least 2.
void Image_HalveByGlobalScale(uint8_t* pixels, int32_t* width, int32_t* height);

// An 8-bit RGBA PNG of the pixels (rows width * 4 bytes apart) in memory (Memory_Alloc),
// or null with the writer's line on the debug console.
uint8_t* Image_EncodePng(const void* pixels, int32_t width, int32_t height, uint32_t* size);
// The same under the name in the save area, written whole or not at all.
bool write_png_file(const char* fileName, const void* pixels, int32_t width, int32_t height);
