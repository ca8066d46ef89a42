// JPEG images from memory into 32-bit pixels. Library errors jump back here and give
// null, so damaged data never ends the process.
#include "Files/Graphics/Image.h"

#include "Platform/MemoryManager.h"

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

namespace {
// Everything the error path touches lives here, on the heap, so the jump leaves it intact.
struct JpegDecode {
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    jmp_buf jump;
    uint8_t* pixels = nullptr;
    uint8_t* row = nullptr;
};

[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    auto* decode = static_cast<JpegDecode*>(info->client_data);
    longjmp(decode->jump, 1);
}

void JpegSilence(j_common_ptr) {}

void ConvertRow(const uint8_t* in, uint8_t* out, int32_t width, int components)
{
    for (int32_t x = 0; x < width; x++, out += 4, in += components) {
        if (components == 1) out[0] = out[1] = out[2] = in[0], out[3] = 0xFF;
        else if (components == 3) out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = 0xFF;
        else out[0] = in[0], out[1] = in[1], out[2] = in[2], out[3] = in[3];
    }
}

uint8_t* Decode(JpegDecode* decode, const void* data, uint32_t size, int32_t* width, int32_t* height)
{
    jpeg_decompress_struct* info = &decode->info;
    info->err = jpeg_std_error(&decode->errors);
    decode->errors.error_exit = JpegErrorExit;
    decode->errors.output_message = JpegSilence;
    info->client_data = decode; // kept by the create call
    if (setjmp(decode->jump)) return nullptr;
    jpeg_create_decompress(info);
    // The library's memory source ends the image at the end of the data instead of
    // reading past it.
    jpeg_mem_src(info, static_cast<const unsigned char*>(data), size);
    int header;
    do header = jpeg_read_header(info, TRUE);
    while (header == JPEG_HEADER_TABLES_ONLY);
    if (header == JPEG_SUSPENDED || info->image_width > uint32_t(IMAGE_MAX_SIDE) ||
        info->image_height > uint32_t(IMAGE_MAX_SIDE))
        return nullptr;
    jpeg_start_decompress(info);
    int components = info->output_components;
    if (components != 1 && components != 3 && components != 4) return nullptr;

    int32_t w = int32_t(info->output_width), h = int32_t(info->output_height);
    decode->pixels = static_cast<uint8_t*>(Memory_Alloc(uint32_t(w) * uint32_t(h) * 4, __FILE__, __LINE__, false));
    decode->row = static_cast<uint8_t*>(Memory_Alloc(uint32_t(w) * uint32_t(components), __FILE__, __LINE__, false));
    while (info->output_scanline < info->output_height) {
        uint8_t* out = decode->pixels + size_t(info->output_scanline) * size_t(w) * 4;
        JSAMPROW row = decode->row;
        if (jpeg_read_scanlines(info, &row, 1) != 1) return nullptr;
        ConvertRow(decode->row, out, w, components);
    }
    jpeg_finish_decompress(info);
    uint8_t* pixels = decode->pixels;
    decode->pixels = nullptr;
    *width = w;
    *height = h;
    return pixels;
}
} // namespace

uint8_t* Image_DecodeJpeg(const void* data, uint32_t size, int32_t* width, int32_t* height)
{
    if (!data || size == 0) return nullptr;
    auto* decode = new JpegDecode();
    uint8_t* pixels = Decode(decode, data, size, width, height);
    jpeg_destroy_decompress(&decode->info);
    Memory_Free(decode->pixels);
    Memory_Free(decode->row);
    delete decode;
    return pixels;
}
