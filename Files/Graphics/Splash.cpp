// The start-up picture, drawn as one white textured quad over the back buffer.
#include "Files/Graphics/Splash.h"

#include "Files/Base/Clock.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/TexturedQuad.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace {
int32_t g_texture = -1;

void Load(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (bytes.empty() || bytes.size() > UINT32_MAX) return;
    // The texture takes the image over and frees it with itself.
    auto* image = static_cast<uint8_t*>(Memory_Alloc(uint32_t(bytes.size()), __FILE__, __LINE__, false));
    std::copy(bytes.begin(), bytes.end(), image);
    g_texture = Texture_CreateFromFileImage(image, uint32_t(bytes.size()), 0);
    if (g_texture < 0) Memory_Free(image);
}

void Draw()
{
    const CTextureSlot* slot = Texture_GetSlot(g_texture);
    int32_t width = 0, height = 0;
    GR_D3D_GetBackBufferSize(&width, &height);
    if (!slot || slot->width <= 0 || slot->height <= 0 || width <= 0 || height <= 0) return;

    float left = 0, top = 0, right = float(width), bottom = float(height);
    const float windowRatio = float(width) / float(height), imageRatio = float(slot->width) / float(slot->height);
    if (windowRatio > imageRatio) {
        const float margin = (1 - imageRatio / windowRatio) / 2 * float(width);
        left += margin;
        right -= margin;
    } else {
        const float margin = (1 - windowRatio / imageRatio) / 2 * float(height);
        top += margin;
        bottom -= margin;
    }

    Graphics_BeginWindowSpace();
    const float corners[8] = {left, top, right, top, right, bottom, left, bottom};
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    Texture_WriteQuad(g_texture, corners, 0, 0, Texture_GetUMax(g_texture), Texture_GetVMax(g_texture), white);
    Graphics_EndWindowSpace();
}
} // namespace

void Splash_DrawFrame(int32_t frame, const char* path)
{
    if (frame < 0) {
        Texture_Free(g_texture);
        g_texture = -1;
        return;
    }
    if (frame == 0) Load(path);
    Draw();
    if (frame > 0) Clock_SleepMicroseconds(500000);
}
