// CBitmap32 images as textures. A bitmap's pixels are 0xAARRGGBB words (bytes blue,
// green, red, alpha); a texture's pixel block is red first, so the bytes are turned
// round here, where bitmap pixels enter the texture table.
#pragma once

#include <cstdint>

class CBitmap32;
struct CTexturePageEntry;

// A texture id for the bitmap, -1 for none or a bitmap without pixels.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap);
// The rectangle of a texture as a new bitmap (texels outside the texture are 0); null
// for a missing texture or an empty rectangle.
CBitmap32* Texture_ReadPixels(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height);
// The whole frame of a page entry as a new bitmap: the entry's rectangle read back and
// placed at its offsets in a frame of pixels 0. A page may hold a copy scaled down by a
// whole factor, which comes back in `scale` (at least 1, also for a page wider than its
// crop). Null when the rectangle cannot be read.
CBitmap32* Texture_ReadFrame(const CTexturePageEntry& entry, int32_t* scale);
