// The GIF writer read back by the GIF library and by the runtime's own decoder: layout,
// palettes, frames with their delays and loop blocks, LZW streams past the 12-bit table,
// and the bounds of a GIF's size and frame count.
#include "Files/Graphics/GifWriter.h"
#include "Files/Graphics/Image.h"

#include "support/ImageEncoders.h"

#include <gtest/gtest.h>

#include <random>

namespace gif_writer_test {

using test_images::Bytes;
using test_images::ReadGifBack;

// Red equals the index, so a wrong entry shows at once, and the seed tells two ramps apart by
// their green. Green wraps at 256: entry 100 with seed 9 is 309 - 256 = 53.
GifPalette Ramp(uint8_t seed)
{
    GifPalette p{};
    for (size_t k = 0; k < p.size(); k++) p[k] = {uint8_t(k), uint8_t(k * 3 + seed), uint8_t(255 - k)};
    return p;
}

TEST(GifWriter, TheFixedPaletteHoldsTheMiddleOfEachCell)
{
    const GifPalette& p = Gif_FixedPalette();
    // Red and green have 8 cells of 32 values, blue 4 cells of 64. The middles are 32 * r + 15 and
    // 64 * b + 31, so cell 2 of red is 79 and cell 2 of blue 159.
    const uint8_t reds[] = {15, 47, 79, 111, 143, 175, 207, 239}, blues[] = {31, 95, 159, 223};
    for (int r = 0; r < 8; r++)
        for (int g = 0; g < 8; g++)
            for (int b = 0; b < 4; b++) {
                const GifColour c = p[size_t(32 * r + 4 * g + b)];
                EXPECT_EQ(c.red, reds[r]);
                EXPECT_EQ(c.green, reds[g]);
                EXPECT_EQ(c.blue, blues[b]);
                // Each entry maps back to itself.
                EXPECT_EQ(Gif_FixedIndex(uint32_t(c.red) | uint32_t(c.green) << 8 | uint32_t(c.blue) << 16),
                          32 * r + 4 * g + b);
            }
    EXPECT_EQ(Gif_FixedIndex(0x0000FF), 224); // red is the lowest byte
    EXPECT_EQ(Gif_FixedIndex(0), 0);
    EXPECT_EQ(Gif_FixedIndex(0xFFFFFF), 255);
}

TEST(GifWriter, FramesReadBackWithTheirPalettesDelaysAndLoopBlocks)
{
    // 300 x 200 of noise needs more codes than 12 bits hold, so the table starts again.
    const int32_t w = 300, h = 200;
    // A fixed seed gives the same noise, and so the same code stream, on each run.
    std::mt19937 random(7);
    // Three loads for the compressor: noise with hardly any repeats, one value throughout, and
    // runs of 7 pixels. The stripes repeat after 35 pixels, which does not divide the width of
    // 300, so each row starts 20 pixels further into the pattern than the row above.
    Bytes noise(size_t(w) * h), flat(size_t(w) * h, 3), stripes(size_t(w) * h);
    for (uint8_t& v : noise) v = uint8_t(random());
    for (size_t i = 0; i < stripes.size(); i++) stripes[i] = uint8_t(i / 7 % 5);
    CGifEncoder gif(w, h, 200);
    ASSERT_TRUE(gif.AddFrame(noise.data(), Ramp(0), 4));
    ASSERT_TRUE(gif.AddFrame(flat.data(), Ramp(9), 0));
    ASSERT_TRUE(gif.AddFrame(stripes.data(), Gif_FixedPalette(), 65535));
    const Bytes file = gif.Finish();

    const test_images::ReadGif back = ReadGifBack(file);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.version, "GIF89a");
    EXPECT_EQ(back.width, w);
    EXPECT_EQ(back.height, h);
    EXPECT_EQ(back.background, 200);
    ASSERT_EQ(back.colours.size(), 256u);
    // The global table is the fixed palette, whose entry 224 is the strongest red; the frames
    // carry their own tables beside it.
    EXPECT_EQ(back.colours[224].Red, 239);
    ASSERT_EQ(back.frames.size(), 3u);
    const Bytes* rasters[] = {&noise, &flat, &stripes};
    const GifPalette palettes[] = {Ramp(0), Ramp(9), Gif_FixedPalette()};
    const int delays[] = {4, 0, 65535};
    for (size_t f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        const test_images::ReadFrame& frame = back.frames[f];
        EXPECT_EQ(frame.left, 0);
        EXPECT_EQ(frame.top, 0);
        EXPECT_EQ(frame.width, w);
        EXPECT_EQ(frame.height, h);
        EXPECT_TRUE(frame.indexes == *rasters[f]);
        ASSERT_EQ(frame.colours.size(), 256u);
        for (size_t k = 0; k < 256; k++) {
            EXPECT_EQ(frame.colours[k].Red, palettes[f][k].red);
            EXPECT_EQ(frame.colours[k].Green, palettes[f][k].green);
            EXPECT_EQ(frame.colours[k].Blue, palettes[f][k].blue);
        }
        EXPECT_EQ(frame.delay, delays[f]);
        EXPECT_TRUE(frame.loopsForever);
    }

    // The runtime's decoder shows the first frame in its own colours.
    test_images::DecodedBlock first;
    first.pixels = Image_DecodeGif(file.data(), uint32_t(file.size()), &first.width, &first.height);
    ASSERT_NE(first.pixels, nullptr);
    EXPECT_EQ(first.width, w);
    for (int x : {0, 17, 299}) {
        const uint8_t index = noise[size_t(5 * w + x)];
        // Pixels have red in the low byte, then green, blue and alpha, and the colours repeat the
        // arithmetic of `Ramp(0)`, wrap included. Index 100 gives red 100, green 300 - 256 = 44
        // and blue 155, so 0xFF9B2C64. Row 5 is used so that a wrong row stride shows as well.
        EXPECT_EQ(first.Pixel(x, 5), 0xFF000000u | uint32_t(255 - index) << 16 | uint32_t(uint8_t(index * 3)) << 8 | index);
    }
}

// Delays and loop blocks are extensions of GIF89a; with no frame to need them the file stays
// GIF87a.
TEST(GifWriter, WithoutFramesTheHeaderIsTheOlderVersion)
{
    const Bytes file = CGifEncoder(3, 2, 0).Finish();
    const test_images::ReadGif back = ReadGifBack(file);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.version, "GIF87a");
    EXPECT_EQ(back.width, 3);
    EXPECT_TRUE(back.frames.empty());
    // 13 bytes of header and screen, the global table, the trailer.
    EXPECT_EQ(file.size(), 13u + 768u + 1u);
}

TEST(GifWriter, DelaysOutsideSixteenBitsAreHeldAtTheEnds)
{
    CGifEncoder gif(1, 1, 0);
    const uint8_t pixel = 0;
    // Out-of-range delays are clamped and the frame still accepted. Cutting to 16 bits would
    // instead turn 65536 into 0 and 100000 into 34464.
    for (int32_t delay : {-5, 65536, 100000}) ASSERT_TRUE(gif.AddFrame(&pixel, Gif_FixedPalette(), delay));
    const test_images::ReadGif back = ReadGifBack(gif.Finish());
    ASSERT_EQ(back.frames.size(), 3u);
    EXPECT_EQ(back.frames[0].delay, 0);
    EXPECT_EQ(back.frames[1].delay, 65535);
    EXPECT_EQ(back.frames[2].delay, 65535);
}

TEST(GifWriter, SizesAndFrameCountsAreBounded)
{
    struct Case {
        int64_t width, height;
        bool allowed;
    };
    // Two limits meet here. 65536 x 1 fails on its side alone, while 4097 x 4096 has sides that
    // are allowed one by one and fails on the product, just above the allowed 4096 x 4096. The
    // product of the last case, 10,000,000,000, does not fit 32 bits, hence the 64-bit fields.
    for (const Case& c : {Case{1, 1, true}, Case{65535, 1, true}, Case{4096, 4096, true}, Case{0, 5, false},
                          Case{5, -1, false}, Case{65536, 1, false}, Case{4097, 4096, false},
                          Case{100000, 100000, false}})
        EXPECT_EQ(Gif_SizeAllowed(c.width, c.height), c.allowed) << c.width << " x " << c.height;

    CGifEncoder gif(1, 1, 0);
    const uint8_t pixel = 0;
    for (int32_t i = 0; i < GIF_MAX_FRAMES; i++) ASSERT_TRUE(gif.AddFrame(&pixel, Gif_FixedPalette(), 1));
    // The frame past the limit is refused and not counted, and those already added stay.
    EXPECT_FALSE(gif.AddFrame(&pixel, Gif_FixedPalette(), 1));
    EXPECT_EQ(gif.FrameCount(), GIF_MAX_FRAMES);
}

} // namespace
