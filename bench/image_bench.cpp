// Decoding a 1024 x 1024 RGBA PNG: the runtime's reader against the library's simplified
// read API on the same bytes.
#include "Files/Graphics/Image.h"

#include <benchmark/benchmark.h>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <vector>

namespace {
constexpr int kSide = 1024;

// libpng hands over the encoded bytes in pieces; each goes at the end of the vector registered as
// the io pointer, so the pieces join up in file order.
void Append(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Smooth gradients with some noise: a photo-like file of a few megabytes.
const std::vector<uint8_t>& File()
{
    // Built on the first call and kept for later ones. Both benchmarks call this before their
    // timed loop, so the encoding is never measured.
    static const std::vector<uint8_t> file = [] {
        std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
        uint32_t seed = 12345;
        for (int y = 0; y < kSide; y++)
            for (int x = 0; x < kSide; x++) {
                // A fixed seed and unsigned wraparound give the same pixels in every run, so both
                // readers decode identical bytes.
                seed = seed * 1664525u + 1013904223u;
                uint8_t* p = &pixels[(size_t(y) * kSide + size_t(x)) * 4];
                // The noise adds 0 to 7, and the cast wraps: at x = 1020, 255 + 7 becomes 6.
                p[0] = uint8_t(x / 4 + (seed >> 29));
                p[1] = uint8_t(y / 4 + (seed >> 30));
                p[2] = uint8_t((x + y) / 8);
                // Alpha stays within 240 to 255.
                p[3] = uint8_t(255 - (seed >> 28));
            }
        std::vector<uint8_t> out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here with a nonzero value, so this must precede
        // the write calls.
        if (setjmp(png_jmpbuf(png))) std::abort();
        png_set_write_fn(png, &out, Append, nullptr);
        png_set_IHDR(png, info, kSide, kSide, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < kSide; y++) png_write_row(png, &pixels[size_t(y) * kSide * 4]);
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        return out;
    }();
    return file;
}

void BM_PngDecode_Runtime(benchmark::State& state)
{
    const auto& file = File();
    for (auto _ : state) {
        int32_t w = 0, h = 0;
        benchmark::DoNotOptimize(Image_DecodePng(file.data(), uint32_t(file.size()), &w, &h, false));
        // Inside the loop, so its cost counts towards each decode.
        Image_FreePngDecoder();
    }
    // Throughput counts decoded pixels, 4,194,304 bytes an image, not the compressed size.
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PngDecode_Runtime)->Unit(benchmark::kMillisecond);

void BM_PngDecode_LibraryReference(benchmark::State& state)
{
    const auto& file = File();
    for (auto _ : state) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, file.data(), file.size());
        // Set after the header is read, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which depends on it.
        image.format = PNG_FORMAT_RGBA;
        void* pixels = std::malloc(PNG_IMAGE_SIZE(image));
        png_image_finish_read(&image, nullptr, pixels, 0, nullptr);
        benchmark::DoNotOptimize(pixels);
        std::free(pixels);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_PngDecode_LibraryReference)->Unit(benchmark::kMillisecond);
} // namespace
