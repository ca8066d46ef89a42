// Cuts decoded pixels into frames and masks as sprite_add and background_add do after
// their decoders: a sprite strip of a fuzzed frame count and origin with its default and
// script-set collision masks and a point test on each frame, and a background over the
// same pixels. The image's size and the settings come from the input's first bytes.
#include "Files/Background/Background.h"
#include "Files/Graphics/ReadBack.h"
#include "Files/Graphics/Texture.h"
#include "Files/Platform/TBitmap.h"
#include "Files/Sprite/Sprite.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 12 || size > (1u << 18)) return 0;
    const int32_t width = data[0] % 65, height = data[1] % 65;
    int32_t frames;
    std::memcpy(&frames, data + 2, sizeof frames);
    const uint8_t flags = data[6];
    const int32_t xOrigin = int8_t(data[7]), yOrigin = int8_t(data[8]);
    const int32_t bboxMode = data[9] % 3, kind = data[10] % 4;
    const uint32_t tolerance = data[11];
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4, 0);
    // An image of no pixels has no bytes to copy into.
    if (!pixels.empty()) std::memcpy(pixels.data(), data + 12, std::min(pixels.size(), size - 12));
    {
        CSprite sprite;
        if (sprite.LoadFromPixels(pixels.data(), width, height, frames, flags & 1, flags & 2, flags & 4, xOrigin,
                                  yOrigin, flags & 8)) {
            if (sprite.m_frameCount < 0 || (sprite.m_frameCount > 0 && sprite.m_width * sprite.m_frameCount > width))
                std::abort();
            sprite.EnsureMasks();
            sprite.SetCollisionMask(flags & 16, bboxMode, SpriteBox{-3, -3, width + 3, height + 3}, kind, tolerance);
            for (int32_t frame = -1; frame <= sprite.m_frameCount; frame++)
                sprite.CollisionMaskPoint(frame, 0, 0, 1, 1, 0, sprite.m_width / 2, sprite.m_height / 2);
        }
    }
    if (width > 0 && height > 0) {
        std::unique_ptr<TBitmap> image(ReadBack_ToBitmap(pixels.data(), width, height));
        CBackground background;
        if (image) background.CreateFromTBitmap(image.get(), flags & 32, flags & 64, false, flags & 128);
        if (image && (background.GetWidth() != width || background.GetHeight() != height)) std::abort();
    }
    Texture_FreeAll();
    return 0;
}
