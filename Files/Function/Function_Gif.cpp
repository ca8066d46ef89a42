// The GIF builtins: the table of open GIFs by handle, each frame read from a surface and
// mapped to the fixed palette or to a palette of its own from the quantiser.
#include "Files/Function/Function_Gif.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/GifWriter.h"
#include "Files/Graphics/Surface.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct OpenGif {
    CGifEncoder encoder;
    int32_t buffer;
};

std::vector<std::unique_ptr<OpenGif>> g_gifs;

OpenGif* GifOf(int32_t handle)
{
    return handle >= 0 && size_t(handle) < g_gifs.size() ? g_gifs[size_t(handle)].get() : nullptr;
}

// The first empty slot; a full table doubles (to one slot when empty).
int32_t TakeSlot()
{
    for (size_t i = 0; i < g_gifs.size(); i++)
        if (!g_gifs[i]) return int32_t(i);
    const size_t first = g_gifs.size();
    g_gifs.resize(std::max<size_t>(1, 2 * first));
    return int32_t(first);
}

// The GIF's bytes into its buffer; the slot is emptied. The buffer id, or -1 when the
// script deleted the buffer (the write reports that).
int32_t Close(int32_t handle)
{
    std::unique_ptr<OpenGif> gif = std::move(g_gifs[size_t(handle)]);
    const std::vector<uint8_t> file = gif->encoder.Finish();
    if (Buffer_WriteBytesByIndex(gif->buffer, file.data(), int(file.size())) < 0) return -1;
    return gif->buffer;
}

// Quality 0: the fixed palette; 1, 2 and 3: the quantiser sampling every 30th, 10th and
// every pixel; any other as 2.
int32_t SamplingOf(int32_t quality) { return quality == 1 ? 30 : quality == 3 ? 1 : 10; }

// The frame's pixel (j, i) is the surface's (j + x, i + y) where that lies on the surface.
struct Overlap {
    int64_t left, top, right, bottom; // in frame pixels
};
Overlap OverlapOf(int32_t width, int32_t height, int32_t surfaceWidth, int32_t surfaceHeight, int32_t x, int32_t y)
{
    return {std::max<int64_t>(0, -int64_t(x)), std::max<int64_t>(0, -int64_t(y)),
            std::min<int64_t>(width, int64_t(surfaceWidth) - x), std::min<int64_t>(height, int64_t(surfaceHeight) - y)};
}

void SetReal(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }

} // namespace

void F_gif_open(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, -1);
    if (argc < 2) {
        Error_ReportWithCallStack("gif_open: must specify dimensions for gif", false);
        return;
    }
    const int32_t width = Arg_GetInt32(args, 0), height = Arg_GetInt32(args, 1);
    if (!Gif_SizeAllowed(width, height)) {
        DebugConsole->Output("gif_open: a gif of %d x %d pixels is refused\n", width, height);
        return;
    }
    const uint8_t background = argc > 2 ? Gif_FixedIndex(uint32_t(Arg_GetInt32(args, 2))) : 0;
    const int32_t buffer = Buffer_Create(16384, buffer_grow, 1);
    if (buffer < 0) return;
    const int32_t handle = TakeSlot();
    g_gifs[size_t(handle)] = std::make_unique<OpenGif>(OpenGif{CGifEncoder(width, height, background), buffer});
    SetReal(result, handle);
}

void F_gif_add_surface(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, -1);
    const int32_t handle = Arg_GetInt32(args, 0), surface = Arg_GetInt32(args, 1), delay = Arg_GetInt32(args, 2);
    const int32_t x = argc > 4 ? Arg_GetInt32(args, 3) : 0, y = argc > 4 ? Arg_GetInt32(args, 4) : 0;
    const int32_t quality = argc >= 6 ? Arg_GetInt32(args, 5) : 2;
    OpenGif* gif = GifOf(handle);
    if (!gif || !Surface_Exists(surface) || gif->encoder.FrameCount() >= GIF_MAX_FRAMES) return;

    const int32_t width = gif->encoder.Width(), height = gif->encoder.Height();
    const size_t count = size_t(width) * size_t(height);
    std::vector<uint8_t> raster(count, gif->encoder.Background());
    const int32_t surfaceWidth = Surface_GetWidth(surface), surfaceHeight = Surface_GetHeight(surface);
    uint8_t* read = Surface_ReadPixels(surface, 0, 0, surfaceWidth, surfaceHeight);
    if (!read) {
        SetReal(result, 0);
        return;
    }
    const auto* surfacePixels = reinterpret_cast<const uint32_t*>(read);
    const Overlap o = OverlapOf(width, height, surfaceWidth, surfaceHeight, x, y);
    auto source = [&](int64_t j, int64_t i) { return surfacePixels[(i + y) * surfaceWidth + (j + x)]; };

    GifPalette palette = Gif_FixedPalette();
    bool made = true;
    if (quality == 0) {
        for (int64_t i = o.top; i < o.bottom; i++)
            for (int64_t j = o.left; j < o.right; j++) raster[size_t(i * width + j)] = Gif_FixedIndex(source(j, i));
    } else {
        // Uncovered pixels are black to the quantiser.
        std::vector<uint32_t> pixels(count, 0);
        for (int64_t i = o.top; i < o.bottom; i++)
            for (int64_t j = o.left; j < o.right; j++) pixels[size_t(i * width + j)] = source(j, i);
        made = Gif_QuantiseFrame(pixels.data(), width, height, SamplingOf(quality), &palette, raster.data());
    }
    Memory_Free(read);
    if (made && gif->encoder.AddFrame(raster.data(), palette, delay)) SetReal(result, 0);
}

void F_gif_save(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    SetReal(result, -1);
    const int32_t handle = Arg_GetInt32(args, 0);
    const char* name = Arg_GetString(args, 1);
    if (!GifOf(handle)) return;
    const int32_t buffer = Close(handle);
    IBuffer* written = Buffer_Get(buffer);
    if (!written) return;
    // A file that could not be written is no GIF saved.
    const bool saved = written->SaveToFile(name, 0, -1);
    if (written->UseCount() == 0) Buffer_Delete(buffer);
    if (saved) SetReal(result, 0);
}

void F_gif_save_buffer(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    SetReal(result, -1);
    const int32_t handle = Arg_GetInt32(args, 0);
    if (GifOf(handle)) SetReal(result, Close(handle));
}

void Gif_CloseAll()
{
    for (auto& gif : g_gifs)
        if (gif) Buffer_Delete(gif->buffer);
    g_gifs.clear();
}
