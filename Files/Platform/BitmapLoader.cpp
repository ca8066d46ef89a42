// BitmapLoader: one frame of decoded pixels in a BMP-style block.
#include "Files/Platform/BitmapLoader.h"

#include "Files/Platform/TBitmap.h"
#include "Platform/MemoryManager.h"

#include <cstring>

// Holds one block of 32-bit pixels and lends out its contents by copy: BitmapLoader_Create builds
// the block, the constructor takes ownership of it, and GetFrame wraps a fresh copy in a new
// bitmap.
BitmapLoader::BitmapLoader(uint8_t* block, uint32_t size)
    : m_block(block), m_blockSize(block ? size : 0), m_frameCount(block ? 1 : 0)
{
}

BitmapLoader::~BitmapLoader() { Memory_Free(m_block); }

TBitmap* BitmapLoader::GetFrame(int32_t frame) const
{
    if (frame < 0 || frame >= m_frameCount) return nullptr;
    // The bitmap frees the block it is given, so attaching m_block itself would have it freed
    // twice.
    auto* copy = static_cast<uint8_t*>(Memory_Alloc(m_blockSize, __FILE__, __LINE__, false));
    std::memcpy(copy, m_block, m_blockSize);
    TBitmap* bitmap = TBitmap_Create();
    bitmap->AttachPixels(copy, m_blockSize);
    return bitmap;
}

BitmapLoader* BitmapLoader_Create(const void* pixels, int32_t width, int32_t height)
{
    uint32_t size = 0;
    uint8_t* block = pixels ? Bitmap_MakeBlock32(pixels, width, height, &size) : nullptr;
    return new BitmapLoader(block, size);
}
