// QUORVANE_SCREENSHOT=<file>: the run's last presented frame, made opaque, as a PNG file
// at that path when the graphics stop. QUORVANE_SCREENSHOT_AT=<n,m,...>: frames n, m and so
// on (counted from 1) too, each beside it as <file>-<n>.png. Declared in Graphics.h.
#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

void WritePresentedFrame(const std::string& path)
{
    if (GR_D3D_PresentedFrames() == 0) return;
    int32_t width = 0, height = 0;
    GR_D3D_GetBackBufferSize(&width, &height);
    uint8_t* pixels = GR_D3D_ReadBackBuffer(0, 0, width, height);
    if (!pixels) return;
    for (size_t i = 0; i < size_t(width) * size_t(height); i++) pixels[4 * i + 3] = 0xFF;
    uint32_t size = 0;
    uint8_t* png = Image_EncodePng(pixels, width, height, &size);
    Memory_Free(pixels);
    if (png && File_WriteWhole(path.c_str(), png, size)) DebugConsole->Output("Screenshot: %s\n", path.c_str());
    else DebugConsole->Output("Screenshot could not be written to %s\n", path.c_str());
    Memory_Free(png);
}

// The frames of QUORVANE_SCREENSHOT_AT, read once; an entry that is not a whole number
// above 0 is left out.
const std::vector<int64_t>& ChosenFrames()
{
    static const std::vector<int64_t> frames = [] {
        std::vector<int64_t> list;
        const std::string value = Env_GetVariable("QUORVANE_SCREENSHOT_AT").value_or("");
        for (size_t at = 0; at < value.size();) {
            size_t comma = value.find(',', at);
            if (comma == std::string::npos) comma = value.size();
            const std::string entry = value.substr(at, comma - at);
            char* end = nullptr;
            const long long frame = std::strtoll(entry.c_str(), &end, 10);
            if (!entry.empty() && *end == 0 && frame > 0) list.push_back(frame);
            at = comma + 1;
        }
        return list;
    }();
    return frames;
}

} // namespace

void Graphics_WriteScreenshot()
{
    const std::optional<std::string> path = Env_GetVariable("QUORVANE_SCREENSHOT");
    if (path && !path->empty()) WritePresentedFrame(*path);
}

void Graphics_WriteChosenScreenshot(int64_t frame)
{
    const std::vector<int64_t>& frames = ChosenFrames();
    if (std::find(frames.begin(), frames.end(), frame) == frames.end()) return;
    const std::optional<std::string> path = Env_GetVariable("QUORVANE_SCREENSHOT");
    if (!path || path->empty()) return;
    std::string base = *path;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    WritePresentedFrame(base + "-" + std::to_string(frame) + ".png");
}
