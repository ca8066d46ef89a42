// Texture_CreateFromBitmap32 beside the texture table.
#include "Files/Graphics/TextureFromBitmap.h"

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Texture.h"

#include <cstddef>
#include <vector>

int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (!bitmap || !bitmap->IsValid() || !bitmap->GetPixels()) return -1;
    const int32_t width = bitmap->GetWidth(), height = bitmap->GetHeight();
    const uint32_t* words = bitmap->GetPixels();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) {
        pixels[4 * i + 0] = uint8_t(words[i] >> 16);
        pixels[4 * i + 1] = uint8_t(words[i] >> 8);
        pixels[4 * i + 2] = uint8_t(words[i]);
        pixels[4 * i + 3] = uint8_t(words[i] >> 24);
    }
    return Texture_CreateFromPixels(width, height, pixels.data(), uint32_t(pixels.size()));
}
