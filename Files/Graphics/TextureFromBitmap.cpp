// Texture_CreateFromBitmap32 beside the texture table.
#include "Files/Graphics/TextureFromBitmap.h"

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Platform/MemoryManager.h"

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

CBitmap32* Texture_ReadPixels(int32_t texture, int32_t x, int32_t y, int32_t width, int32_t height)
{
    CD3DTexture* native = Texture_GetNative(texture);
    if (!native || width <= 0 || height <= 0) return nullptr;
    uint8_t* rgba = D3DTexture_ReadPixels(native, x, y, width, height);
    if (!rgba) return nullptr;
    CBitmap32* bitmap = CBitmap32::ConstructFilled(width, height, 0);
    if (bitmap->IsValid()) {
        uint32_t* words = bitmap->GetPixels();
        for (size_t i = 0; i < size_t(width) * size_t(height); i++) {
            const uint8_t* p = rgba + 4 * i;
            words[i] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        }
    }
    Memory_Free(rgba);
    if (bitmap->IsValid()) return bitmap;
    delete bitmap;
    return nullptr;
}
