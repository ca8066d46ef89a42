// Animated GIF files written from frames of palette indices: the GIF89a layout with a
// global 3-3-2 palette, a 256-colour table of each frame's own, looping and delay
// extensions on every frame, and LZW-compressed rasters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct GifColour {
    uint8_t red, green, blue;
};
using GifPalette = std::array<GifColour, 256>;

// Bounds checked before anything of a GIF is allocated: a frame's pixels, the frames of
// one GIF and the bytes of the whole file (a buffer's largest size).
constexpr int64_t GIF_MAX_PIXELS = int64_t(1) << 24; // 4096 x 4096
constexpr int32_t GIF_MAX_SIDE = 0xFFFF;
constexpr int32_t GIF_MAX_FRAMES = 0xFFFF;

// Entry 32 r + 4 g + b holds the middle of its cell: r and g in eighths, b in quarters.
const GifPalette& Gif_FixedPalette();
// The fixed palette's index of a colour word whose lowest byte is red.
inline uint8_t Gif_FixedIndex(uint32_t colour)
{
    return uint8_t(32 * ((colour & 0xFF) * 8 / 256) + 4 * ((colour >> 8 & 0xFF) * 8 / 256) +
                   (colour >> 16 & 0xFF) * 4 / 256);
}
// False for a size outside 1..65535 a side or past GIF_MAX_PIXELS.
bool Gif_SizeAllowed(int64_t width, int64_t height);

class CGifEncoder {
public:
    // A GIF of that screen size whose background is an index of the fixed palette.
    CGifEncoder(int32_t width, int32_t height, uint8_t background);
    // A full-screen frame of width x height indices into its own palette, shown for
    // `delay` hundredths of a second (kept within 0..65535). False, with nothing added,
    // once the GIF holds GIF_MAX_FRAMES frames or its bytes would pass a buffer's size.
    bool AddFrame(const uint8_t* indices, const GifPalette& palette, int32_t delay);
    // The whole file: "GIF89a" once a frame carries its extensions, else "GIF87a".
    std::vector<uint8_t> Finish() const;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint8_t Background() const { return m_background; }
    int32_t FrameCount() const { return m_frames; }

private:
    int32_t m_width, m_height;
    uint8_t m_background;
    int32_t m_frames = 0;
    std::vector<uint8_t> m_frameBytes; // every frame's blocks, in order
};

// A frame of width x height pixels (red in the lowest byte) through the quantiser with the
// sampling factor: its palette, sorted by green, and the raster of positions in it. False
// when the quantiser refused the frame (with its error raised).
bool Gif_QuantiseFrame(const uint32_t* pixels, int32_t width, int32_t height, int32_t sampling, GifPalette* palette,
                       uint8_t* raster);
