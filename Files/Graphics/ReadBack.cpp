// Read-back for scripts: surface and screen rectangles checked and clipped before any
// block is made, and turned into bitmaps. Graphics_GetPixel and Graphics_GrabScreenRect
// are declared in Graphics.h.
#include "Files/Graphics/ReadBack.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Platform/TBitmap.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>

// Reads pixels as tightly packed four-byte texels and hands them on as a bitmap or a single colour
// word. The size check comes before the read, because byte counts are later narrowed to 32 bits.
// ReadBack_ToBitmap copies from the block without taking it over, so Graphics_GrabScreenRect frees
// the block itself. A null block is not reported: it turns into a null bitmap, or into 0 in
// Graphics_GetPixel.
bool ReadBack_SizeAllowed(const PixelRect& r)
{
    const int32_t largest = D3DTexture_GetMaxSize();
    return r.width > 0 && r.height > 0 && r.width <= largest && r.height <= largest;
}

bool ReadBack_Inside(const PixelRect& r, int32_t width, int32_t height)
{
    // Sums are widened so that x near 2147483647 cannot wrap. Touching the edge counts as inside:
    // x 6 with width 4 fits a width of 10.
    return r.x >= 0 && r.y >= 0 && int64_t(r.x) + r.width <= width && int64_t(r.y) + r.height <= height;
}

uint8_t* ReadBack_Rect(CD3DTexture* texture, const PixelRect& r, int32_t width, int32_t height)
{
    if (!ReadBack_SizeAllowed(r)) return nullptr;
    // Edges that only touch do not overlap: x -4 with width 4 ends at 0 and reads nothing.
    const bool overlaps = int64_t(r.x) + r.width > 0 && int64_t(r.y) + r.height > 0 && r.x < width && r.y < height;
    if (overlaps) return D3DTexture_ReadPixels(texture, r.x, r.y, r.width, r.height);
    const uint64_t bytes = uint64_t(r.width) * uint64_t(r.height) * 4;
    return static_cast<uint8_t*>(Memory_Alloc(uint32_t(bytes), __FILE__, __LINE__, true));
}

TBitmap* ReadBack_ToBitmap(const uint8_t* pixels, int32_t width, int32_t height)
{
    if (!pixels) return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    bitmap->SetFormat(BITMAP_32BIT);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    uint8_t* row = nullptr;
    int32_t pitch = 0;
    if (!bitmap->LockRow(0, &row, &pitch)) {
        delete bitmap;
        return nullptr;
    }
    // The source has no row padding, but the bitmap has its own pitch, so the two are stepped
    // separately.
    for (int32_t y = 0; y < height; y++, row += pitch) {
        const uint8_t* in = pixels + size_t(y) * size_t(width) * 4;
        for (int32_t x = 0; x < width; x++) {
            // Red and blue change places: 10 20 30 255 becomes 30 20 10 255.
            row[4 * x] = in[4 * x + 2];
            row[4 * x + 1] = in[4 * x + 1];
            row[4 * x + 2] = in[4 * x];
            row[4 * x + 3] = in[4 * x + 3];
        }
    }
    bitmap->UnlockRow(nullptr);
    return bitmap;
}

void Graphics_MakeOpaque(uint8_t* pixels, int32_t width, int32_t height)
{
    // A negative side would become a huge count once cast to size_t.
    if (!pixels || width <= 0 || height <= 0) return;
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) pixels[4 * i + 3] = 0xFF;
}

TBitmap* Graphics_GrabScreenRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Clipped to the view area's size; an empty rectangle gives no bitmap.
    const int64_t right = std::min<int64_t>(int64_t(x) + width, int64_t(g_GraphicsState.viewWidth));
    const int64_t bottom = std::min<int64_t>(int64_t(y) + height, int64_t(g_GraphicsState.viewHeight));
    // The far edges come from the unclipped origin: x -10 with width 30 ends at 20, so 20 columns
    // remain from 0.
    const PixelRect r{std::max(x, 0), std::max(y, 0), int32_t(right - std::max(x, 0)), int32_t(bottom - std::max(y, 0))};
    if (right <= r.x || bottom <= r.y || !ReadBack_SizeAllowed(r)) return nullptr;
    uint8_t* pixels = Graphics_ReadScreenPixels(r.x, r.y, r.width, r.height);
    TBitmap* bitmap = ReadBack_ToBitmap(pixels, r.width, r.height);
    Memory_Free(pixels);
    return bitmap;
}

uint32_t Graphics_GetPixel(int32_t x, int32_t y)
{
    uint8_t* pixel = Graphics_ReadScreenPixels(x, y, 1, 1);
    // A failed read looks the same as a pixel whose four bytes are zero.
    if (!pixel) return 0;
    uint32_t word = 0;
    std::memcpy(&word, pixel, 4);
    Memory_Free(pixel);
    return word;
}
