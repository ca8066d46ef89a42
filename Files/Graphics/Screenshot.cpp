// QUORVANE_SCREENSHOT=<file>: the run's last presented frame, made opaque, as a PNG file
// at that path when the graphics stop; the frames that QUORVANE_SCREENSHOT_AT chooses (the
// program entry reads it) beside it as <file>-<n>.png. Declared in Graphics.h.
#include "Files/Base/Clock.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Platform/MemoryManager.h"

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

} // namespace

void Graphics_WriteScreenshot()
{
    const std::optional<std::string> path = Env_GetVariable("QUORVANE_SCREENSHOT");
    if (path && !path->empty()) WritePresentedFrame(*path);
}

void Graphics_WriteChosenScreenshot(int64_t frame)
{
    const std::optional<std::string> path = Env_GetVariable("QUORVANE_SCREENSHOT");
    if (!path || path->empty()) return;
    std::string base = *path;
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".png") == 0) base.resize(base.size() - 4);
    WritePresentedFrame(base + "-" + std::to_string(frame) + ".png");
}
