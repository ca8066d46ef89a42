// PNG images: decoding from memory into 32-bit pixels through one decoder state, halving
// by the texture global scale, and writing 32-bit pixels to PNG files in the save area.
// libpng reports errors by a long jump back to the function that set it, so the frames
// in between hold nothing that needs destroying.
#include "Files/Graphics/Image.h"

#include "Files/Debug/Console.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"

#include <csetjmp>
#include <cstring>
#include <png.h>

// Decoding runs in two steps that share a PngDecoder: the first checks the signature and sets
// libpng up for 4-byte pixels, the second allocates the block and reads the rows. Image_DecodePng
// keeps the finished decoder in g_PngDecoder, which owns the pixels it hands out, while
// Image_DecodePngAlone leaves that pointer alone and gives its block away. An error inside libpng
// jumps to the setjmp of the running step, which destroys the libpng structs and returns false;
// the caller then deletes the decoder. Encoding appends to a growing block through a callback, and
// write_png_file stores the result.
int32_t g_TextureGlobalScale = 1;

namespace {
struct PngDecoder {
    const uint8_t* data;
    uint32_t size;
    // The next byte to hand to libpng. It never passes size, so size - position cannot wrap.
    uint32_t position;
    png_structp png;
    png_infop info;
    int32_t width;
    int32_t height;
    bool error;
    bool quiet; // off the main thread, where the console is not written
    uint8_t* pixels;
    png_bytep* rows;
};

// Null while no decode is held; only a decode that succeeded is stored here.
PngDecoder* g_PngDecoder = nullptr;

// An error handler of libpng must not return, so this one jumps to the setjmp armed last; the
// message text is dropped.
[[noreturn]] void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

void PngReadFromMemory(png_structp png, png_bytep out, size_t count)
{
    auto* decoder = static_cast<PngDecoder*>(png_get_io_ptr(png));
    // Running short is an error and not a short read, since libpng counts on getting exactly the
    // bytes it asked for.
    if (count > decoder->size - decoder->position) png_error(png, "read past the end");
    std::memcpy(out, decoder->data + decoder->position, count);
    decoder->position += uint32_t(count);
}

// Runs on failure and again from DeletePngDecoder; the nulls it leaves make the second run do
// nothing.
void DestroyPngStructs(PngDecoder* decoder)
{
    if (decoder->png) png_destroy_read_struct(&decoder->png, &decoder->info, nullptr);
    decoder->png = nullptr;
    decoder->info = nullptr;
}

void FailPng(PngDecoder* decoder)
{
    if (!decoder->quiet) DebugConsole->Output("ReadPNG :: a PNG error occured\n");
    decoder->error = true;
    DestroyPngStructs(decoder);
}

PngDecoder* NewPngDecoder(const void* data, uint32_t size)
{
    // The empty parentheses zero every field, so DeletePngDecoder can take a decoder that failed
    // at any step.
    auto* decoder = new PngDecoder();
    decoder->data = static_cast<const uint8_t*>(data);
    // Null data counts as zero bytes, which fails the signature test before the data is read.
    decoder->size = data ? size : 0;
    return decoder;
}

void DeletePngDecoder(PngDecoder* decoder)
{
    if (!decoder) return;
    DestroyPngStructs(decoder);
    Memory_Free(decoder->pixels);
    Memory_Free(decoder->rows);
    delete decoder;
}

// The header and the transformations to 8-bit RGBA: grey to RGB, palette to RGB with
// its transparency as alpha, 16-bit channels scaled to 8 bits, an opaque alpha byte
// where the image has none.
bool Image_ReadPngInfo(PngDecoder* decoder)
{
    if (decoder->size < 8 || png_sig_cmp(decoder->data, 0, 8) != 0) {
        if (!decoder->quiet) DebugConsole->Output("Not a PNG\n");
        FailPng(decoder);
        return false;
    }
    decoder->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (decoder->png) decoder->info = png_create_info_struct(decoder->png);
    if (!decoder->info) {
        FailPng(decoder);
        return false;
    }
    png_structp png = decoder->png;
    png_infop info = decoder->info;
    if (setjmp(png_jmpbuf(png))) {
        FailPng(decoder);
        return false;
    }
    // The signature was tested straight from the buffer, so reading starts behind it and libpng is
    // told that 8 bytes are already gone.
    decoder->position = 8;
    png_set_read_fn(png, decoder, PngReadFromMemory);
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    int colourType = png_get_color_type(png, info);
    int bitDepth = png_get_bit_depth(png, info);
    bool transparency = false;
    if (bitDepth == 16) png_set_scale_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        png_set_palette_to_rgb(png);
        if (transparency) png_set_tRNS_to_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
        png_set_gray_to_rgb(png);
    }
    // A 2-bit palette image without transparency grows to 3 bytes a pixel through its palette and
    // to 4 through this filler. With a tRNS chunk the fourth byte is already the alpha, and a
    // filler is not asked for.
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !transparency))
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Requested before the update call, so that png_read_image can merge the passes of an
    // interlaced image into whole rows.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    decoder->width = int32_t(png_get_image_width(png, info));
    decoder->height = int32_t(png_get_image_height(png, info));
    // Image_ReadPng sizes its block as width * 4 bytes a row, and longer rows would be written
    // past its end. The error lands in the setjmp above.
    if (png_get_rowbytes(png, info) != size_t(decoder->width) * 4) png_error(png, "not 8-bit RGBA");
    return true;
}

bool Image_ReadPng(PngDecoder* decoder)
{
    if (!Image_ReadPngInfo(decoder)) return false;
    png_structp png = decoder->png;
    // Armed again because the jump target set in Image_ReadPngInfo ended when that function
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        FailPng(decoder);
        return false;
    }
    // Tested before allocating: at the limit the block is 16384 * 16384 * 4 = 1073741824 bytes,
    // which still fits the 32-bit size.
    if (decoder->width > IMAGE_MAX_SIDE || decoder->height > IMAGE_MAX_SIDE) png_error(png, "image too large");
    size_t rowBytes = size_t(decoder->width) * 4;
    // Both blocks go straight into the decoder, so after a jump out of png_read_image
    // DeletePngDecoder still finds them.
    decoder->pixels = static_cast<uint8_t*>(
        Memory_Alloc(uint32_t(rowBytes * size_t(decoder->height)), __FILE__, __LINE__, false));
    decoder->rows = static_cast<png_bytep*>(
        Memory_Alloc(uint32_t(sizeof(png_bytep) * size_t(decoder->height)), __FILE__, __LINE__, false));
    for (int32_t y = 0; y < decoder->height; y++) decoder->rows[y] = decoder->pixels + size_t(y) * rowBytes;
    png_read_image(png, decoder->rows);
    return true;
}

// The encoded file grows in memory and reaches the save area in one piece.
struct PngOutput {
    uint8_t* data;
    uint32_t size;
    uint32_t capacity;
};

void PngWriteToMemory(png_structp png, png_bytep bytes, size_t count)
{
    auto* out = static_cast<PngOutput*>(png_get_io_ptr(png));
    if (count > UINT32_MAX - out->size) png_error(png, "image too large");
    if (out->size + count > out->capacity) {
        // Doubling keeps the number of reallocations low: with 4000 bytes held in 4096, 5000 more
        // need 9000, so the capacity goes to 8192 and then 16384. In 64 bits the doubling can pass
        // the 32-bit range before it is clamped.
        uint64_t capacity = out->capacity ? out->capacity : 4096;
        while (capacity < out->size + count) capacity *= 2;
        capacity = capacity > UINT32_MAX ? UINT32_MAX : capacity;
        out->data = static_cast<uint8_t*>(Memory_Realloc(out->data, uint32_t(capacity), __FILE__, __LINE__));
        out->capacity = uint32_t(capacity);
    }
    std::memcpy(out->data + out->size, bytes, count);
    out->size += uint32_t(count);
}

// Nothing to flush in memory, but a null callback would make libpng fall back on its own, which
// takes the io pointer for a FILE.
void PngFlush(png_structp) {}
} // namespace

uint8_t* Image_DecodePng(const void* data, uint32_t size, int32_t* width, int32_t* height, bool scaled)
{
    // Every decode starts afresh, so a caller never gets the pixels of an earlier image.
    Image_FreePngDecoder();
    PngDecoder* decoder = NewPngDecoder(data, size);
    if (!Image_ReadPng(decoder)) {
        DeletePngDecoder(decoder);
        *width = -1;
        *height = -1;
        return nullptr;
    }
    g_PngDecoder = decoder;
    // Halving changes the block and the decoder's sizes; the allocation keeps its full length, and
    // the row table its old spacing.
    if (scaled) Image_HalveByGlobalScale(decoder->pixels, &decoder->width, &decoder->height);
    *width = decoder->width;
    *height = decoder->height;
    return decoder->pixels;
}

// On failure both sizes stay untouched, where Image_DecodePng sets them to -1.
uint8_t* Image_DecodePngAlone(const void* data, uint32_t size, int32_t* width, int32_t* height)
{
    PngDecoder* decoder = NewPngDecoder(data, size);
    decoder->quiet = true;
    uint8_t* pixels = nullptr;
    if (Image_ReadPng(decoder)) {
        pixels = decoder->pixels;
        // Taken out of the decoder, or the delete below would free what the caller now owns.
        decoder->pixels = nullptr;
        *width = decoder->width;
        *height = decoder->height;
    }
    DeletePngDecoder(decoder);
    return pixels;
}

void Image_HalveByGlobalScale(uint8_t* pixels, int32_t* width, int32_t* height)
{
    // A scale of 4 halves twice: 100 x 6 becomes 50 x 3 and then 25 x 1. With 8 the third round
    // stops there, as one side is below 2.
    for (int32_t scale = g_TextureGlobalScale; scale > 1 && scale % 2 == 0; scale /= 2) {
        if (*width < 2 || *height < 2) break;
        Image_Halve(pixels, width, height);
    }
}

void Image_FreePngDecoder()
{
    DeletePngDecoder(g_PngDecoder);
    g_PngDecoder = nullptr;
}

bool Image_GetPngSize(const void* data, uint32_t size, int32_t* width, int32_t* height)
{
    // The shared decoder goes here too, so pixels from an earlier Image_DecodePng do not outlive a
    // size query.
    Image_FreePngDecoder();
    PngDecoder* decoder = NewPngDecoder(data, size);
    // IMAGE_MAX_SIDE is tested only in Image_ReadPng, so the size of an image too large to decode
    // can still come back.
    bool ok = Image_ReadPngInfo(decoder);
    *width = ok ? decoder->width : -1;
    *height = ok ? decoder->height : -1;
    DeletePngDecoder(decoder);
    return ok;
}

// Target rows are written in order into the same block; the source rows they read lie
// at or ahead of them.
void Image_Halve(uint8_t* pixels, int32_t* width, int32_t* height)
{
    int32_t w = *width, h = *height;
    int32_t halfWidth = w / 2, halfHeight = h / 2;
    if (halfWidth < 1 || halfHeight < 1) return;
    // Steps are 16.16 fixed point. A width of 5 gives 2 columns and a step of 2.5, so the pairs
    // start at columns 0 and 2, and column 4 is left out. A step is at least 2, which keeps the
    // last pair inside the row.
    int64_t stepX = int64_t(w) * 65536 / halfWidth;
    int64_t stepY = int64_t(h) * 65536 / halfHeight;
    uint8_t* out = pixels;
    for (int32_t i = 0; i < halfHeight; i++) {
        const uint8_t* top = pixels + size_t((i * stepY) >> 16) * size_t(w) * 4;
        const uint8_t* bottom = top + size_t(w) * 4;
        for (int32_t j = 0; j < halfWidth; j++, out += 4) {
            size_t column = size_t((j * stepX) >> 16) * 4;
            // A channel reads only its own bytes, so at the first pixel, where target and source
            // coincide, writing one leaves the input of the others intact.
            for (int c = 0; c < 4; c++)
                out[c] = uint8_t((top[column + c] + top[column + 4 + c] + bottom[column + c] + bottom[column + 4 + c]) >> 2);
        }
    }
    *width = halfWidth;
    *height = halfHeight;
}

uint8_t* Image_EncodePng(const void* pixels, int32_t width, int32_t height, uint32_t* size)
{
    *size = 0;
    if (!pixels) return nullptr;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) {
        DebugConsole->Output("[write_png_file] png_create_write_struct failed\n");
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        DebugConsole->Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return nullptr;
    }

    // On the heap: what the callbacks change must survive the jump.
    auto* out = new PngOutput();
    // This and rows change after setjmp and are read after a jump, so both are volatile. The flag
    // written changes only once the last call that can jump has returned.
    const char* volatile failure = "[write_png_file] Error during init_io\n";
    png_bytep* volatile rows = nullptr;
    bool written = false;
    if (setjmp(png_jmpbuf(png))) {
        DebugConsole->Output("%s", failure);
    } else {
        png_set_write_fn(png, out, PngWriteToMemory, PngFlush);
        failure = "[write_png_file] Error during writing header\n";
        // Set ahead of png_set_IHDR, which checks the size against these limits: a zero, negative
        // or too long side jumps out before the row table is sized from height.
        png_set_user_limits(png, IMAGE_MAX_SIDE, IMAGE_MAX_SIDE);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);

        failure = "[write_png_file] Error during writing bytes";
        rows = static_cast<png_bytep*>(Memory_Alloc(uint32_t(sizeof(png_bytep) * size_t(height)), __FILE__, __LINE__, false));
        for (int32_t y = 0; y < height; y++)
            rows[y] = const_cast<png_bytep>(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(width) * 4);
        png_write_image(png, rows);

        failure = "[write_png_file] Error during end of write";
        png_write_end(png, nullptr);
        written = true;
    }
    Memory_Free(rows);
    png_destroy_write_struct(&png, &info);
    uint8_t* data = out->data;
    *size = written ? out->size : 0;
    delete out;
    if (!written) {
        Memory_Free(data);
        return nullptr;
    }
    // The block may be longer than the size reported, since its capacity grows by doubling.
    return data;
}

bool write_png_file(const char* fileName, const void* pixels, int32_t width, int32_t height)
{
    char path[2048];
    // The resolved path only decides whether the name is usable, before any encoding is done; the
    // write below takes fileName itself.
    if (!fileName || File_ResolveSavePath(path, sizeof path, fileName) != 0 || !*path || !pixels) return false;
    uint32_t size = 0;
    uint8_t* png = Image_EncodePng(pixels, width, height, &size);
    const bool written = png && File_WriteToSaveArea(fileName, png, size);
    Memory_Free(png);
    return written;
}
