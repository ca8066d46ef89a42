// The PNG reader on arbitrary bytes: header-only and full decodes, scaled and not, and the
// worker's decode; a decoded image must have the size it reports and be readable to its
// last byte, and the worker's decode must give what the decoder's state gives.
#include "Files/Graphics/Image.h"
#include "ImageFuzz.h"
#include "Platform/MemoryManager.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    image_fuzz::Quiet();
    // Width and height of the header chunk that must come first.
    if (size >= 24 && image_fuzz::TooLarge(image_fuzz::BigEndian32(data + 16), image_fuzz::BigEndian32(data + 20)))
        return 0;
    int32_t w = 0, h = 0;
    bool sized = Image_GetPngSize(data, uint32_t(size), &w, &h);
    for (int32_t scale : {1, 2}) {
        g_TextureGlobalScale = scale;
        int32_t width = 0, height = 0;
        uint8_t* pixels = Image_DecodePng(data, uint32_t(size), &width, &height, scale > 1);
        if (pixels) {
            if (!sized || width < 1 || height < 1 || width > w || height > h) std::abort();
            image_fuzz::ReadAll(pixels, width, height);
        } else if (width != -1 || height != -1) {
            std::abort();
        }
        Image_FreePngDecoder();
    }
    g_TextureGlobalScale = 1;
    int32_t width = 0, height = 0;
    uint8_t* alone = Image_DecodePngAlone(data, uint32_t(size), &width, &height);
    int32_t stateWidth = 0, stateHeight = 0;
    const uint8_t* pixels = Image_DecodePng(data, uint32_t(size), &stateWidth, &stateHeight, false);
    if (bool(alone) != bool(pixels)) std::abort();
    if (alone && (width != stateWidth || height != stateHeight ||
                  std::memcmp(alone, pixels, size_t(width) * size_t(height) * 4) != 0))
        std::abort();
    Image_FreePngDecoder();
    Memory_Free(alone);
    return 0;
}
