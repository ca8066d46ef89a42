// Texture_CreateFromBitmap32 beside the texture table.
#include "Files/Graphics/TextureFromBitmap.h"

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Texture.h"

bool Texture_PixelBlockFromBitmap32(const CBitmap32* bitmap, TexturePixelBlock* block)
{
    if (!bitmap || !bitmap->IsValid() || !bitmap->GetPixels()) return false;
    uint32_t size = 0;
    block->data = bitmap->GetDataBlock(&size);
    block->width = bitmap->GetWidth();
    block->height = bitmap->GetHeight();
    block->size = size;
    return true;
}

int32_t Texture_CreateFromBitmap32(const CBitmap32* bitmap)
{
    TexturePixelBlock block;
    if (!Texture_PixelBlockFromBitmap32(bitmap, &block)) return -1;
    return Texture_CreateFromPixels(block.width, block.height, static_cast<const uint8_t*>(block.data), block.size);
}
