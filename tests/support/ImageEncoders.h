// Image files made in the tests with the libraries' own encoders (PNG, JPEG, GIF) and
// by hand (BMP), and readers that give a PNG back as 8-bit RGBA and a GIF back frame by frame.
#pragma once

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace test_images {
using Bytes = std::vector<uint8_t>;

// A block from Image_DecodeJpeg or Image_DecodeGif, freed with it.
struct DecodedBlock {
    // Owned by this struct and given back to the memory manager. Copying is deleted because two
    // copies would free the same block.
    uint8_t* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    DecodedBlock() = default;
    DecodedBlock(const DecodedBlock&) = delete;
    DecodedBlock& operator=(const DecodedBlock&) = delete;
    ~DecodedBlock() { Memory_Free(pixels); }
    uint32_t Pixel(int x, int y) const
    {
        // Copied bytewise, so the block needs no alignment. The value has the machine's byte
        // order, and the position is not checked: with width 10, pixel (3, 2) is number 23, at
        // byte 92.
        uint32_t p;
        std::memcpy(&p, pixels + (size_t(y) * size_t(width) + size_t(x)) * 4, 4);
        return p;
    }
};

struct PngSpec {
    int width = 1;
    int height = 1;
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    // Must hold height rows of the size libpng works out for the width, depth and colour type;
    // EncodePng does not check it.
    Bytes samples;            // rows in the file's own sample layout (16-bit big-endian)
    // Empty writes no palette chunk, as an empty transparency writes no tRNS.
    std::vector<png_color> palette;
    Bytes transparency;       // tRNS alpha per palette entry
};

inline void AppendTo(png_structp png, png_bytep data, size_t length)
{
    // The pointer is the output vector that EncodePng handed to png_set_write_fn.
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline Bytes EncodePng(const PngSpec& spec)
{
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. Aborting ends the test at once, so nothing has
    // to be unwound.
    if (setjmp(png_jmpbuf(png))) std::abort();
    png_set_write_fn(png, &out, AppendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // Palette and transparency must be set before png_write_info, which writes them out.
    if (!spec.palette.empty()) png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.transparency.empty())
        png_set_tRNS(png, info, spec.transparency.data(), int(spec.transparency.size()), nullptr);
    png_write_info(png, info);
    // Known only after the header is set, and rounded up to whole bytes: 3 pixels take 12 bytes as
    // 8-bit RGBA but 1 byte at one bit each.
    size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<png_bytep> rows(size_t(spec.height));
    for (int y = 0; y < spec.height; y++) rows[size_t(y)] = const_cast<png_bytep>(spec.samples.data() + size_t(y) * rowBytes);
    // Interlacing is done in here, so the samples stay in plain row order even for an Adam7 file.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

inline Bytes EncodeRgbaPng(int width, int height, const Bytes& rgba)
{
    // The defaults already say 8-bit RGBA without interlacing, so rgba must hold width * height *
    // 4 bytes.
    PngSpec spec;
    spec.width = width;
    spec.height = height;
    spec.samples = rgba;
    return EncodePng(spec);
}

// A PNG read back through the library's own simplified reader, as 8-bit RGBA.
struct DecodedPng {
    bool ok = false;
    int width = 0;
    int height = 0;
    int bitDepth = 0;
    int colourType = -1;
    Bytes rgba;
};

inline DecodedPng ReadPngBack(const Bytes& file)
{
    DecodedPng result;
    png_image image;
    std::memset(&image, 0, sizeof image);
    // The simplified reader requires a zeroed structure with the version set, and refuses it
    // otherwise.
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return result;
    // Set after the header is read, which fills in the file's own format. Choosing RGBA here makes
    // the library convert palette, grey and 16-bit files while it reads.
    image.format = PNG_FORMAT_RGBA;
    // The size follows from the format just chosen: a 2 x 3 image needs 24 bytes.
    result.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr)) return result;
    result.width = int(image.width);
    result.height = int(image.height);
    // Bit depth and colour type straight from the header.
    result.bitDepth = file.size() > 25 ? file[24] : 0;
    // The depth is at 24 and the colour type at 25: 8 bytes of signature, 8 of chunk length and
    // type, then 4 each of width and height. The reader's own fields describe the converted image
    // instead.
    result.colourType = file.size() > 25 ? file[25] : -1;
    result.ok = true;
    return result;
}

// JPEG through the library's compressor; components 1 (grey) or 3 (RGB).
inline Bytes EncodeJpeg(int width, int height, int components, const Bytes& samples, int quality = 100)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer, the library allocates one and grows it as needed.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also set a
    // quality, so the caller's comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // jpeg_write_scanlines advances next_scanline itself. For 4 RGB pixels a row, row 2 starts
        // at byte 24.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * size_t(width * components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Pointer and size are final only after jpeg_finish_compress. Destroying the compressor leaves
    // this buffer alone, so it is freed here, with free because the library used malloc.
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    bool interlaced = false;
    std::vector<GifColorType> colours; // the frame's own table; empty for none
    int transparentIndex = -1;         // a graphic control extension when 0 or more
    Bytes indexes;                      // width * height, rows top first
};

inline int GifAppend(GifFileType* gif, const GifByteType* data, int length)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    // giflib takes a smaller count as a failed write.
    return length;
}

inline ColorMapObject* MakeMap(const std::vector<GifColorType>& colours)
{
    if (colours.empty()) return nullptr;
    // GIF tables have a power of two entries, and GifMakeMapObject refuses other counts. Five
    // colours become eight, the added ones black.
    int size = 2;
    while (size < int(colours.size())) size *= 2;
    std::vector<GifColorType> padded = colours;
    padded.resize(size_t(size));
    // The map gets its own copy of the colours, so padded may go; the caller frees the map.
    return GifMakeMapObject(size, padded.data());
}

// giflib writes interlaced lines in pass order; the frame's indexes are in row order.
inline Bytes EncodeGif(int screenWidth, int screenHeight, const std::vector<GifColorType>& globalColours,
                       const std::vector<GifFrame>& frames)
{
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifAppend, &error);
    ColorMapObject* global = MakeMap(globalColours);
    // Transparency needs the 89a version. It must be chosen before the screen descriptor, which
    // writes the file's signature.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, screenWidth, screenHeight, 8, 0, global) != GIF_OK) std::abort();
    for (const GifFrame& frame : frames) {
        if (frame.transparentIndex >= 0) {
            // Flags with only the transparency bit set, two bytes of delay at zero, then the
            // index. The block applies to the image that follows, so it is written before the
            // descriptor.
            GifByteType control[4] = {1, 0, 0, GifByteType(frame.transparentIndex)};
            EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        }
        ColorMapObject* local = MakeMap(frame.colours);
        if (EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local) != GIF_OK)
            std::abort();
        static const int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
        // For 8 interlaced rows the order is 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
        // Otherwise one pass takes each row in turn.
        for (int pass = 0; pass < (frame.interlaced ? 4 : 1); pass++)
            for (int y = frame.interlaced ? kStart[pass] : 0; y < frame.height; y += frame.interlaced ? kStep[pass] : 1)
                EGifPutLine(gif, const_cast<GifPixelType*>(frame.indexes.data() + size_t(y) * size_t(frame.width)),
                            frame.width);
        // giflib copied the table when it wrote the descriptor, so this one is still ours to free;
        // a null one is accepted.
        GifFreeMapObject(local);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

// A BMP file: 14-byte file header, 40-byte information header, the palette (BGRA
// entries), then the rows as given (bottom row first, padding included).
struct BmpSpec {
    int32_t width = 1;
    // A negative height marks a file whose rows run from the top down; the sign survives the cast
    // in MakeBmp.
    int32_t height = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;
    Bytes palette;
    // BMP rows are padded to a multiple of 4 bytes, and nothing here adds that: 3 pixels of 24
    // bits need 9 bytes and 3 more.
    Bytes rows;
};

inline void PutLE(Bytes& out, uint32_t value, int bytes)
{
    // Lowest byte first: 0x0102 in 2 bytes becomes 02 01.
    for (int i = 0; i < bytes; i++) out.push_back(uint8_t(value >> (8 * i)));
}

inline Bytes MakeBmp(const BmpSpec& spec)
{
    // The two headers take 14 + 40 bytes, so a palette of 256 entries, 1024 bytes, puts the pixels
    // at 1078.
    uint32_t pixelOffset = 54 + uint32_t(spec.palette.size());
    Bytes out = {'B', 'M'};
    PutLE(out, pixelOffset + uint32_t(spec.rows.size()), 4);
    PutLE(out, 0, 4);
    PutLE(out, pixelOffset, 4);
    PutLE(out, 40, 4);
    PutLE(out, uint32_t(spec.width), 4);
    PutLE(out, uint32_t(spec.height), 4);
    PutLE(out, 1, 2);
    PutLE(out, spec.bitCount, 2);
    PutLE(out, spec.compression, 4);
    PutLE(out, uint32_t(spec.rows.size()), 4);
    // Horizontal and then vertical resolution in pixels per metre, about 72 to the inch.
    PutLE(out, 2835, 4);
    PutLE(out, 2835, 4);
    PutLE(out, spec.coloursUsed, 4);
    PutLE(out, 0, 4);
    out.insert(out.end(), spec.palette.begin(), spec.palette.end());
    out.insert(out.end(), spec.rows.begin(), spec.rows.end());
    return out;
}

// A whole GIF as the library's reader gives it back: the screen, the global table and
// every frame with its own table, indexes, delay and whether it carries a loop-forever
// extension.
struct ReadFrame {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<GifColorType> colours;
    Bytes indexes;
    int delay = -1; // hundredths; -1 without a control block
    bool loopsForever = false;
};
struct ReadGif {
    bool ok = false;
    std::string version;
    int width = 0, height = 0, background = 0;
    std::vector<GifColorType> colours;
    std::vector<ReadFrame> frames;
};

struct GifInputBytes {
    // Borrowed, so the file must outlive the reading.
    const Bytes* bytes;
    size_t at = 0;
};
inline int GifReadBytes(GifFileType* gif, GifByteType* out, int length)
{
    auto* in = static_cast<GifInputBytes*>(gif->UserData);
    // Never reads past the end: with 10 bytes left, a request for 16 gets 10 and the next gets 0,
    // which giflib sees as the end of the data.
    const size_t n = std::min(size_t(length), in->bytes->size() - in->at);
    std::memcpy(out, in->bytes->data() + in->at, n);
    in->at += n;
    return int(n);
}

inline ReadGif ReadGifBack(const Bytes& file)
{
    ReadGif out;
    GifInputBytes in{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, GifReadBytes, &error);
    if (!gif) return out;
    // The library reads a file without images to its end and then calls it an error.
    const bool read = DGifSlurp(gif) == GIF_OK || (gif->Error == D_GIF_ERR_NO_IMAG_DSCR && gif->ImageCount == 0);
    if (read) {
        out.ok = true;
        // The signature itself, such as "GIF89a"; a shorter file gives what it has.
        out.version.assign(reinterpret_cast<const char*>(file.data()), std::min<size_t>(6, file.size()));
        out.width = gif->SWidth;
        out.height = gif->SHeight;
        out.background = gif->SBackGroundColor;
        // Tables and indexes are copied out because closing the file frees giflib's own.
        if (gif->SColorMap) out.colours.assign(gif->SColorMap->Colors, gif->SColorMap->Colors + gif->SColorMap->ColorCount);
        for (int i = 0; i < gif->ImageCount; i++) {
            const SavedImage& image = gif->SavedImages[i];
            ReadFrame f;
            f.left = image.ImageDesc.Left;
            f.top = image.ImageDesc.Top;
            f.width = image.ImageDesc.Width;
            f.height = image.ImageDesc.Height;
            if (const ColorMapObject* map = image.ImageDesc.ColorMap) f.colours.assign(map->Colors, map->Colors + map->ColorCount);
            // One byte a pixel, and DGifSlurp has already put interlaced rows in order, so this
            // compares directly with GifFrame's indexes.
            f.indexes.assign(image.RasterBits, image.RasterBits + size_t(f.width) * size_t(f.height));
            GraphicsControlBlock control;
            // Fails for a frame without a control block, which leaves the delay at -1.
            if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) f.delay = control.DelayTime;
            // The loop setting takes two neighbouring blocks, the application's name and then its
            // data, so the search stops one short of the end.
            for (int e = 0; e + 1 < image.ExtensionBlockCount; e++) {
                const ExtensionBlock& app = image.ExtensionBlocks[e];
                const ExtensionBlock& next = image.ExtensionBlocks[e + 1];
                // The data is the number 1 followed by a two-byte loop count, where 0 means
                // forever. A file with a finite count therefore leaves the flag false.
                if (app.Function == APPLICATION_EXT_FUNC_CODE && app.ByteCount == 11 &&
                    std::memcmp(app.Bytes, "NETSCAPE2.0", 11) == 0 && next.Function == CONTINUE_EXT_FUNC_CODE &&
                    next.ByteCount == 3 && next.Bytes[0] == 1 && next.Bytes[1] == 0 && next.Bytes[2] == 0)
                    f.loopsForever = true;
            }
            out.frames.push_back(std::move(f));
        }
    }
    // Reached after a failed read as well, so the file object is released either way.
    DGifCloseFile(gif, &error);
    return out;
}
} // namespace test_images
