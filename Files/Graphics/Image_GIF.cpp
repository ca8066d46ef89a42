// GIF images from memory: the first frame, at its place on the logical screen, as 32-bit
// pixels. The file is read to its end, so a damaged file gives nothing; later frames are
// skipped without decoding.
#include "Files/Graphics/Image.h"

#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <vector>

namespace {
struct GifInput {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};

int GifReadFromMemory(GifFileType* gif, GifByteType* out, int count)
{
    auto* input = static_cast<GifInput*>(gif->UserData);
    uint32_t n = std::min<uint32_t>(uint32_t(std::max(count, 0)), input->size - input->position);
    std::memcpy(out, input->data + input->position, n);
    input->position += n;
    return int(n);
}

// What the first frame leaves on the screen, with the transparent index of the graphic
// control extension in front of it (-1 for none).
struct FirstFrame {
    bool seen = false;
    int transparent = -1;
};

bool ReadExtension(GifFileType* gif, FirstFrame* frame)
{
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    // block[0] is the length of the block that follows it.
    if (!frame->seen && code == GRAPHICS_EXT_FUNC_CODE && block && block[0] == 4)
        frame->transparent = (block[1] & 1) ? block[4] : -1;
    while (block)
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    return true;
}

bool SkipImage(GifFileType* gif)
{
    int codeSize = 0;
    GifByteType* block = nullptr;
    if (DGifGetCode(gif, &codeSize, &block) != GIF_OK) return false;
    while (block)
        if (DGifGetCodeNext(gif, &block) != GIF_OK) return false;
    return true;
}

void PaintRow(const GifPixelType* line, int32_t screenY, const GifImageDesc& image, const ColorMapObject* map,
              int transparent, uint8_t* pixels, int32_t screenWidth)
{
    // Offsets are unsigned 16-bit: a frame never starts left of the screen.
    int32_t visible = std::min(image.Width, screenWidth - image.Left);
    if (visible <= 0) return;
    uint8_t* out = pixels + (size_t(screenY) * size_t(screenWidth) + size_t(image.Left)) * 4;
    for (int32_t x = 0; x < visible; x++, out += 4) {
        int index = line[x];
        if (index >= map->ColorCount) continue;
        const GifColorType& colour = map->Colors[index];
        out[0] = colour.Red;
        out[1] = colour.Green;
        out[2] = colour.Blue;
        out[3] = index == transparent ? 0 : 0xFF;
    }
}

// Lines come in pass order when the frame is interlaced.
bool ReadFirstImage(GifFileType* gif, const FirstFrame& frame, uint8_t* pixels)
{
    if (DGifGetImageDesc(gif) != GIF_OK) return false;
    const GifImageDesc& image = gif->Image;
    if (image.Width > IMAGE_MAX_SIDE || image.Height > IMAGE_MAX_SIDE) return false;
    if (image.Width <= 0 || image.Height <= 0) return SkipImage(gif);
    // The frame's own colour table is the one it was drawn with; the global one otherwise.
    const ColorMapObject* map = image.ColorMap ? image.ColorMap : gif->SColorMap;

    static const int kStart[] = {0, 4, 2, 1};
    static const int kStep[] = {8, 8, 4, 2};
    int passes = image.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(size_t(image.Width));
    for (int pass = 0; pass < passes; pass++) {
        int start = image.Interlace ? kStart[pass] : 0;
        int step = image.Interlace ? kStep[pass] : 1;
        for (int row = start; row < image.Height; row += step) {
            if (DGifGetLine(gif, line.data(), image.Width) != GIF_OK) return false;
            int64_t screenY = int64_t(image.Top) + row;
            if (map && screenY < gif->SHeight)
                PaintRow(line.data(), int32_t(screenY), image, map, frame.transparent, pixels, gif->SWidth);
        }
    }
    return true;
}

uint8_t* ReadGif(GifFileType* gif)
{
    if (gif->SWidth < 1 || gif->SHeight < 1 || gif->SWidth > IMAGE_MAX_SIDE || gif->SHeight > IMAGE_MAX_SIDE)
        return nullptr;
    auto* pixels = static_cast<uint8_t*>(
        Memory_Alloc(uint32_t(gif->SWidth) * uint32_t(gif->SHeight) * 4, __FILE__, __LINE__, true));
    FirstFrame frame;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    bool ok = true;
    while (ok && record != TERMINATE_RECORD_TYPE) {
        ok = DGifGetRecordType(gif, &record) == GIF_OK;
        if (!ok) break;
        if (record == EXTENSION_RECORD_TYPE) {
            ok = ReadExtension(gif, &frame);
        } else if (record == IMAGE_DESC_RECORD_TYPE) {
            ok = frame.seen ? DGifGetImageDesc(gif) == GIF_OK && SkipImage(gif) : ReadFirstImage(gif, frame, pixels);
            frame.seen = true;
        }
    }
    if (!ok || !frame.seen) {
        Memory_Free(pixels);
        return nullptr;
    }
    return pixels;
}
} // namespace

uint8_t* Image_DecodeGif(const void* data, uint32_t size, int32_t* width, int32_t* height)
{
    if (!data) return nullptr;
    GifInput input = {static_cast<const uint8_t*>(data), size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, GifReadFromMemory, &error);
    if (!gif) return nullptr;
    uint8_t* pixels = ReadGif(gif);
    if (pixels) {
        *width = gif->SWidth;
        *height = gif->SHeight;
    }
    DGifCloseFile(gif, &error);
    return pixels;
}
