// CBitmap32 images as textures. A bitmap's pixels are 0xAARRGGBB words (bytes blue,
// green, red, alpha); a texture's pixel block is red first, so the bytes are turned
// round here, where bitmap pixels enter the texture table.
#pragma once

#include <cstdint>

class CBitmap32;

// A texture id for the bitmap, -1 for none or a bitmap without pixels.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap);
