// The GIF reader on arbitrary bytes: frames of any size and offset land inside the screen
// block; a decoded image is readable to its last byte.
#include "Files/Graphics/Image.h"
#include "ImageFuzz.h"
#include "Platform/MemoryManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size >= 10 && image_fuzz::TooLarge(image_fuzz::LittleEndian16(data + 6), image_fuzz::LittleEndian16(data + 8)))
        return 0;
    int32_t width = 0, height = 0;
    uint8_t* pixels = Image_DecodeGif(data, uint32_t(size), &width, &height);
    if (pixels) image_fuzz::ReadAll(pixels, width, height);
    Memory_Free(pixels);
    return 0;
}
