// JPEG decoding: grey and colour pixels, and damaged data that gives null while the
// process carries on.
#include "Files/Graphics/Image.h"

#include "support/ImageEncoders.h"

#include <gtest/gtest.h>

using test_images::Bytes;
using test_images::EncodeJpeg;

namespace image_jpeg_test {
using Decoded = test_images::DecodedBlock;

void Decode(const Bytes& file, Decoded* d)
{
    d->pixels = Image_DecodeJpeg(file.data(), uint32_t(file.size()), &d->width, &d->height);
}

TEST(JpegDecodeTest, GreyPixelsSpreadToThreeChannels)
{
    Decoded d;
    Decode(EncodeJpeg(8, 8, 1, Bytes(64, 0x80)), &d);
    ASSERT_NE(d.pixels, nullptr);
    EXPECT_EQ(d.width, 8);
    EXPECT_EQ(d.height, 8);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++) EXPECT_EQ(d.Pixel(x, y), 0xFF808080u);
}

TEST(JpegDecodeTest, ColourPixelsKeepRedInTheLowByte)
{
    Bytes rgb;
    for (int i = 0; i < 16 * 8; i++) rgb.insert(rgb.end(), {250, 10, 10});
    Decoded d;
    Decode(EncodeJpeg(16, 8, 3, rgb), &d);
    ASSERT_NE(d.pixels, nullptr);
    uint32_t p = d.Pixel(5, 3);
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_NEAR(int(p & 0xFF), 250, 4);
    EXPECT_NEAR(int(p >> 8 & 0xFF), 10, 4);
    EXPECT_NEAR(int(p >> 16 & 0xFF), 10, 4);
}

TEST(JpegDecodeTest, DamagedDataGivesNull)
{
    Bytes good = EncodeJpeg(8, 8, 1, Bytes(64, 0x80));
    Bytes badFrame = good;
    // The frame header's precision byte (after FF C0 and its length) becomes 7 bits.
    for (size_t i = 0; i + 4 < badFrame.size(); i++)
        if (badFrame[i] == 0xFF && badFrame[i + 1] == 0xC0) {
            badFrame[i + 4] = 7;
            break;
        }
    Bytes noImage = {0xFF, 0xD8, 0xFF, 0xD9};
    Bytes garbage(100, 0x42);
    Bytes cutHeader(good.begin(), good.begin() + 20);
    for (const Bytes* file : {&badFrame, &noImage, &garbage, &cutHeader}) {
        Decoded d;
        d.width = d.height = 77;
        Decode(*file, &d);
        EXPECT_EQ(d.pixels, nullptr);
        EXPECT_EQ(d.width, 77);
    }
    int32_t w = 0, h = 0;
    EXPECT_EQ(Image_DecodeJpeg(nullptr, 10, &w, &h), nullptr);

    // Image data cut short still decodes: the rest of the image is filled in.
    Bytes noise(64 * 64);
    for (size_t i = 0; i < noise.size(); i++) noise[i] = uint8_t(i * 7919 % 251);
    Bytes detailed = EncodeJpeg(64, 64, 1, noise);
    Bytes cutData(detailed.begin(), detailed.end() - 200);
    Decoded d;
    Decode(cutData, &d);
    EXPECT_NE(d.pixels, nullptr);
}

}  // namespace image_jpeg_test
