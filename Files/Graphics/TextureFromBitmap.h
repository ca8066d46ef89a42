// CBitmap32 images as textures: the bitmap's pixels as the raw block that the texture
// table's creation entry takes.
#pragma once

#include <cstdint>

class CBitmap32;

struct TexturePixelBlock {
    int32_t width;
    int32_t height;
    const void* data; // width * height 32-bit pixels
    uint32_t size;    // width * height * 4, which marks the data as raw pixels
};

// False for no bitmap or one without pixels.
bool Texture_PixelBlockFromBitmap32(const CBitmap32* bitmap, TexturePixelBlock* block);
// A texture id for the bitmap, -1 for none.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap);
