// The JPEG reader on arbitrary bytes: damaged data must give null, never end the process;
// a decoded image is readable to its last byte.
#include "Files/Graphics/Image.h"
#include "ImageFuzz.h"
#include "Platform/MemoryManager.h"

namespace {
// Any start-of-frame marker that declares a large image; a conservative scan of the bytes.
bool DeclaresLargeFrame(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 8 < size; i++) {
        uint8_t m = data[i + 1];
        if (data[i] != 0xFF || m < 0xC0 || m > 0xCF || m == 0xC4 || m == 0xC8 || m == 0xCC) continue;
        if (image_fuzz::TooLarge(image_fuzz::BigEndian16(data + i + 7), image_fuzz::BigEndian16(data + i + 5)))
            return true;
    }
    return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresLargeFrame(data, size)) return 0;
    int32_t width = 0, height = 0;
    uint8_t* pixels = Image_DecodeJpeg(data, uint32_t(size), &width, &height);
    if (pixels) image_fuzz::ReadAll(pixels, width, height);
    Memory_Free(pixels);
    return 0;
}
