// GIF decoding: transparency, frames smaller than the screen at an offset, interlacing,
// colour tables, and damaged files.
#include "Files/Graphics/Image.h"

#include "support/ImageEncoders.h"

#include <gtest/gtest.h>

using test_images::Bytes;
using test_images::EncodeGif;
using test_images::GifFrame;

namespace image_gif_test {
using Decoded = test_images::DecodedBlock;

void Decode(const Bytes& file, Decoded* d)
{
    d->pixels = Image_DecodeGif(file.data(), uint32_t(file.size()), &d->width, &d->height);
}

const std::vector<GifColorType> kColours = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
// Words with red low: the colours above, opaque.
const uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000;

GifFrame Frame(int left, int top, int width, int height, Bytes indexes)
{
    GifFrame frame;
    frame.left = left;
    frame.top = top;
    frame.width = width;
    frame.height = height;
    frame.indexes = std::move(indexes);
    return frame;
}

TEST(GifDecodeTest, TheTransparentIndexClearsAlphaExactlyWhereItIs)
{
    GifFrame frame = Frame(0, 0, 3, 2, {0, 2, 1, 2, 2, 0});
    frame.transparentIndex = 2;
    Decoded d;
    Decode(EncodeGif(3, 2, kColours, {frame}), &d);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    const uint32_t blueClear = kBlue & 0xFFFFFF;
    const uint32_t expected[] = {kRed, blueClear, kGreen, blueClear, blueClear, kRed};
    for (int i = 0; i < 6; i++) EXPECT_EQ(d.Pixel(i % 3, i / 3), expected[i]) << i;
}

TEST(GifDecodeTest, ASmallFrameLandsAtItsOffsetAndIsClippedToTheScreen)
{
    // A 3 x 3 frame at (3, 2) on a 5 x 4 screen: its last column and row fall outside.
    Decoded d;
    Decode(EncodeGif(5, 4, kColours, {Frame(3, 2, 3, 3, {0, 1, 2, 1, 2, 0, 2, 0, 1})}), &d);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 4);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 5; x++) {
            uint32_t want = 0;
            if (x == 3 && y == 2) want = kRed;
            if (x == 4 && y == 2) want = kGreen;
            if (x == 3 && y == 3) want = kGreen;
            if (x == 4 && y == 3) want = kBlue;
            EXPECT_EQ(d.Pixel(x, y), want) << x << "," << y;
        }
}

TEST(GifDecodeTest, InterlacedFramesAndTheFramesOwnColours)
{
    Bytes indexes;
    for (int y = 0; y < 9; y++) indexes.insert(indexes.end(), {uint8_t(y % 3), uint8_t(y % 3)});
    GifFrame frame = Frame(0, 0, 2, 9, indexes);
    frame.interlaced = true;
    frame.colours = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}}; // beats the global table
    // The second frame has a table too: the encoder loses a table that is followed by none.
    GifFrame second = Frame(0, 0, 2, 2, {3, 3, 3, 3});
    second.colours = kColours;
    Decoded d;
    Decode(EncodeGif(2, 9, kColours, {frame, second}), &d);
    ASSERT_NE(d.pixels, nullptr);
    for (int y = 0; y < 9; y++) EXPECT_EQ(d.Pixel(1, y), 0xFF000000u | (y % 3 + 1) * 0x010101u) << y;
}

TEST(GifDecodeTest, NoColourTableGivesTheZeroScreen)
{
    // The library writes no file without a table, so the global one is cut out afterwards.
    Bytes file = EncodeGif(2, 1, kColours, {Frame(0, 0, 2, 1, {0, 1})});
    size_t tableBytes = 3u << ((file[10] & 7) + 1);
    file[10] &= 0x7F;
    file.erase(file.begin() + 13, file.begin() + 13 + long(tableBytes));
    Decoded d;
    Decode(file, &d);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.Pixel(0, 0), 0u);
    EXPECT_EQ(d.Pixel(1, 0), 0u);
}

TEST(GifDecodeTest, DamagedFilesGiveNull)
{
    Bytes good = EncodeGif(4, 4, kColours, {Frame(0, 0, 4, 4, Bytes(16, 1)), Frame(1, 1, 2, 2, Bytes(4, 0))});
    Bytes cutInSecondFrame(good.begin(), good.end() - 6);
    Bytes noFrame = EncodeGif(4, 4, kColours, {});
    Bytes hugeScreen = EncodeGif(4, 4, kColours, {Frame(0, 0, 1, 1, {0})});
    hugeScreen[6] = 0x01, hugeScreen[7] = 0x41; // 16641 wide
    Bytes hugeFrame = EncodeGif(4, 4, kColours, {Frame(0, 0, 1, 1, {0})});
    // The image descriptor follows the 13-byte screen and the 12-byte table.
    ASSERT_EQ(hugeFrame[25], 0x2C);
    hugeFrame[30] = 0x01, hugeFrame[31] = 0x41;
    Bytes notGif = {'G', 'I', 'F', '8', '7', 'b'};
    for (const Bytes* file : {&cutInSecondFrame, &noFrame, &hugeScreen, &hugeFrame, &notGif}) {
        Decoded d;
        Decode(*file, &d);
        EXPECT_EQ(d.pixels, nullptr);
    }
    Decoded whole;
    Decode(good, &whole);
    EXPECT_EQ(whole.Pixel(2, 2), kGreen); // only the first frame is drawn
}

}  // namespace image_gif_test
