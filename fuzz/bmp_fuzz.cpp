// BMP data through TBitmap and on into CBitmap32 with background removal and smoothing:
// every row a loaded bitmap reports must lie inside its block.
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Support/Stream.h"
#include "ImageFuzz.h"

#include <cstdlib>
#include <memory>

// Skips an input whose header declares more than 2^20 pixels, loads the rest through a CStream and
// stops if no pixels result. Each row is then read over its full pitch, so one that leaves its
// block reaches the sanitizer. Last, two CBitmap32 images are built, one from a copy and one from
// the bitmap itself.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 26) {
        // Sides are signed: bytes F8 FF FF FF give -8, counted as 8. llabs works in 64 bits, so
        // -2^31 has an absolute value too.
        auto side = [&](size_t at) { return uint64_t(std::llabs(int32_t(image_fuzz::LittleEndian16(data + at) |
                                                                       image_fuzz::LittleEndian16(data + at + 2) << 16))); };
        if (image_fuzz::TooLarge(side(18), side(22))) return 0;
    }
    CStream stream;
    stream.WriteBytes(data, int64_t(size));
    stream.SetPosition(0);
    TBitmap bitmap;
    bitmap.LoadFromStream(&stream);
    if (!bitmap.HasPixels()) return 0;

    volatile uint8_t sum = 0;
    for (int32_t y = 0; y < bitmap.GetHeight(); y++) {
        uint8_t* row = nullptr;
        int32_t pitch = 0;
        bitmap.LockRow(y, &row, &pitch);
        if (!row) std::abort();
        for (int32_t i = 0; i < pitch; i++) sum = uint8_t(sum + row[i]);
    }
    TBitmap copy;
    copy.Assign(bitmap);
    std::unique_ptr<CBitmap32> image(CBitmap32::ConstructFromTBitmap(&copy, true, true));
    std::unique_ptr<CBitmap32> alpha(CBitmap32::ConstructFromBitmap32(&bitmap, false, false));
    if (image->IsValid()) image->GetOpaqueBounds();
    return 0;
}
