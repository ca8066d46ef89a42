// Texture_CreateFromBitmap32 beside the texture table, and bitmaps read back from it.
#include "Files/Graphics/TextureFromBitmap.h"

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Converts pixels between bitmap words and the red-first byte blocks of textures, in both
// directions. Texture_CreateFromBitmap32 hands its block to the texture table; Texture_ReadPixels
// reads a block back, and Texture_ReadFrame builds on it to put a cropped page image back into its
// frame. The readers return new bitmaps that the caller owns.
int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    if (!bitmap || !bitmap->IsValid() || !bitmap->GetPixels()) return -1;
    const int32_t width = bitmap->GetWidth(), height = bitmap->GetHeight();
    const uint32_t* words = bitmap->GetPixels();
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) {
        // The word 0x80112233 becomes the bytes 11 22 33 80.
        pixels[4 * i + 0] = uint8_t(words[i] >> 16);
        pixels[4 * i + 1] = uint8_t(words[i] >> 8);
        pixels[4 * i + 2] = uint8_t(words[i]);
        pixels[4 * i + 3] = uint8_t(words[i] >> 24);
    }
    // The size is exactly width x height x 4, so the block is taken as raw pixels, not as a file
    // image.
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
    // Released before the bitmap is judged, so that both returns below leave no block behind.
    Memory_Free(rgba);
    if (bitmap->IsValid()) return bitmap;
    delete bitmap;
    return nullptr;
}

CBitmap32* Texture_ReadFrame(const CTexturePageEntry& e, int32_t* scale)
{
    std::unique_ptr<CBitmap32> read(Texture_ReadPixels(e.texture, e.x, e.y, e.width, e.height));
    if (!read) return nullptr;
    // The factor truncates: a page wider than its crop would give 0, a division by 0 below.
    const int32_t s = e.width > 0 ? std::max(1, e.cropWidth / e.width) : 1;
    *scale = s;
    // The frame is built at the page's scale: a crop 256 wide stored 128 wide gives s = 2, and a
    // frame 300 wide becomes 150. At least one pixel remains on each side.
    CBitmap32* frame = CBitmap32::ConstructFilled(std::max(1, e.frameWidth / s), std::max(1, e.frameHeight / s), 0);
    if (!frame->IsValid()) return frame;
    const int32_t w = frame->GetWidth(), h = frame->GetHeight();
    std::fill_n(frame->GetPixels(), size_t(w) * size_t(h), 0u);
    const int32_t x0 = e.xOffset / s, y0 = e.yOffset / s;
    for (int32_t row = 0; row < read->GetHeight(); row++) {
        const int32_t y = y0 + row;
        // Offsets may be negative or reach past the frame; skipping such rows, and such columns
        // below, keeps the write inside the bitmap.
        if (y < 0 || y >= h) continue;
        for (int32_t col = 0; col < read->GetWidth(); col++) {
            const int32_t x = x0 + col;
            if (x >= 0 && x < w)
                frame->GetPixels()[size_t(y) * size_t(w) + size_t(x)] =
                    read->GetPixels()[size_t(row) * size_t(read->GetWidth()) + size_t(col)];
        }
    }
    return frame;
}
