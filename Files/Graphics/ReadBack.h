// Pixels read back from the screen texture and from surfaces for scripts: rectangle
// checks, bitmaps of the pixels and the opaque fill of screen saves.
#pragma once

#include <cstdint>

class TBitmap;

struct PixelRect {
    int32_t x, y, width, height;
};

// Both sides in 1..the largest texture side, so that nothing larger is ever allocated.
bool ReadBack_SizeAllowed(const PixelRect& rect);
bool ReadBack_Inside(const PixelRect& rect, int32_t width, int32_t height);
// Red-first pixels of the rectangle (Memory_Alloc), zero outside the texture's
// width x height; only the overlap is read.
uint8_t* ReadBack_Rect(struct CD3DTexture* texture, const PixelRect& rect, int32_t width, int32_t height);
// A new 32-bit TBitmap (bytes blue, green, red, alpha) of width x height red-first
// pixels; null without pixels.
TBitmap* ReadBack_ToBitmap(const uint8_t* pixels, int32_t width, int32_t height);
// Alpha 255 in every pixel; nothing for a side of 0 or below.
void Graphics_MakeOpaque(uint8_t* pixels, int32_t width, int32_t height);
