// The GIF writer on arbitrary frames: a header of six bytes picks the size (up to 64 x 64),
// the quality, the delay and the background; the rest are the pixels of up to two frames.
// Every file written must read back through the runtime's decoder as the first frame's
// colours.
#include "Files/Graphics/GifWriter.h"
#include "Files/Graphics/Image.h"
#include "ImageFuzz.h"
#include "Platform/MemoryManager.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    image_fuzz::Quiet();
    if (size < 6) return 0;
    const int32_t width = 1 + data[0] % 64, height = 1 + data[1] % 64;
    const int32_t quality = data[2] % 4;
    const int32_t delay = int16_t(data[3] << 8 | data[4]);
    CGifEncoder gif(width, height, data[5]);
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> first;
    GifPalette firstPalette{};
    size_t at = 6;
    for (int frame = 0; frame < 2 && (frame == 0 || at < size); frame++) {
        std::vector<uint32_t> pixels(count, 0);
        const size_t n = std::min(count * 4, size - at);
        std::memcpy(pixels.data(), data + at, n);
        at += n;
        std::vector<uint8_t> raster(count);
        GifPalette palette = Gif_FixedPalette();
        // Frames under 503 pixels are the quantiser's to refuse: they take the fixed palette.
        if (quality == 0 || count < 503) {
            for (size_t i = 0; i < count; i++) raster[i] = Gif_FixedIndex(pixels[i]);
        } else if (!Gif_QuantiseFrame(pixels.data(), width, height, quality == 1 ? 30 : quality == 2 ? 10 : 1,
                                      &palette, raster.data())) {
            __builtin_trap();
        }
        if (!gif.AddFrame(raster.data(), palette, delay)) __builtin_trap();
        if (frame == 0) {
            first = raster;
            firstPalette = palette;
        }
    }
    const std::vector<uint8_t> file = gif.Finish();
    int32_t w = 0, h = 0;
    uint8_t* decoded = Image_DecodeGif(file.data(), uint32_t(file.size()), &w, &h);
    if (!decoded || w != width || h != height) __builtin_trap();
    for (size_t i = 0; i < count; i++) {
        const GifColour& c = firstPalette[first[i]];
        if (decoded[4 * i] != c.red || decoded[4 * i + 1] != c.green || decoded[4 * i + 2] != c.blue) __builtin_trap();
    }
    Memory_Free(decoded);
    return 0;
}
