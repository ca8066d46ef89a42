// Colour words to and from hue, saturation and value, the merges and the alpha byte.
#include "Files/Graphics/Colour.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
struct HsvCase {
    // Red is the low byte and blue the third, so 0x0000FF is red and not blue.
    uint32_t colour;
    // All three run from 0 to 255, the hue too: degrees times 255 / 360, so 240 degrees becomes
    // 170 and 120 becomes 85.
    float h, s, v;
};
} // namespace

TEST(ColourTest, RgbToHsvOnTheByteScale)
{
    const HsvCase cases[] = {
        {0x0000FF, 0, 255, 255},     // red
        {0xFF0000, 170, 255, 255},   // blue
        {0x00FF00, 85, 255, 255},    // green
        {0x808080, 0, 0, 128.0f},    // grey: no hue, no saturation
        {0x000000, 0, 0, 0},
        {0xFF00FF, 212.5f, 255, 255}, // magenta: 300 degrees
    };
    for (const HsvCase& c : cases) {
        ColourHSV hsv = Colour_RGBToHSV(c.colour);
        EXPECT_NEAR(hsv.h, c.h, 1e-3) << std::hex << c.colour;
        EXPECT_NEAR(hsv.s, c.s, 1e-3) << std::hex << c.colour;
        EXPECT_NEAR(hsv.v, c.v, 1e-3) << std::hex << c.colour;
    }
}

TEST(ColourTest, HsvToRgbWrapsTheFullHueToRed)
{
    // Hue 255 is the full circle of 360 degrees and must land on the same red as hue 0, not in a
    // sector past the last.
    EXPECT_EQ(Colour_HSVToRGB({255, 255, 255}), 0x0000FFu);
    EXPECT_EQ(Colour_HSVToRGB({0, 255, 255}), 0x0000FFu);
    EXPECT_EQ(Colour_HSVToRGB({170, 255, 255}), 0xFF0000u);
    EXPECT_EQ(Colour_HSVToRGB({85, 255, 255}), 0x00FF00u);
    // The hue of 123 has no effect once the saturation is 0.
    EXPECT_EQ(Colour_HSVToRGB({123, 0, 128}), 0x808080u); // no saturation: grey of the value
    // Half saturation at hue 0: v = 1, p = 0.5 gives 127.5 + 0.5 truncated.
    EXPECT_EQ(Colour_HSVToRGB({0, 127.5f, 255}), 0x8080FFu);
    // Out of range and NaN stay inside the word.
    EXPECT_EQ(Colour_HSVToRGB({1e30f, 255, 255}) >> 24, 0u);
    EXPECT_EQ(Colour_HSVToRGB({std::numeric_limits<float>::quiet_NaN(), 255, 255}) >> 24, 0u);
}

TEST(ColourTest, RoundTripsThroughHsv)
{
    // Compared exactly, so the conversion back has to round away the small float errors of the way
    // out.
    for (uint32_t colour : {0x0000FFu, 0x00FF00u, 0xFF0000u, 0x336699u, 0xFFFFFFu, 0x102030u})
        EXPECT_EQ(Colour_HSVToRGB(Colour_RGBToHSV(colour)), colour) << std::hex << colour;
}

TEST(ColourTest, SetHsvClampedClampsEachValue)
{
    // The low value is raised to 0, the high one cut to 255, and the one in range left alone.
    ColourHSV hsv = Colour_SetHSVClamped(-4, 300, 100);
    EXPECT_EQ(hsv.h, 0);
    EXPECT_EQ(hsv.s, 255);
    EXPECT_EQ(hsv.v, 100);
}

TEST(ColourTest, MergeRoundsHalvesToEven)
{
    EXPECT_EQ(Colour_Merge(0x000000, 0xFFFFFF, 0.5f), 0x808080u); // 127.5 -> 128
    EXPECT_EQ(Colour_Merge(0x000000, 0x030303, 0.5f), 0x020202u); // 1.5 -> 2
    EXPECT_EQ(Colour_Merge(0x000000, 0x050505, 0.5f), 0x020202u); // 2.5 -> 2
    EXPECT_EQ(Colour_Merge(0x0000FF, 0xFF0000, 0.0f), 0x0000FFu);
    EXPECT_EQ(Colour_Merge(0x0000FF, 0xFF0000, 1.0f), 0xFF0000u);
    // Not clamped: 2 * 200 = 400 keeps its low byte; the top byte stays clear.
    EXPECT_EQ(Colour_Merge(0xFF000000, 0x0000C8, 2.0f), uint32_t(400 & 0xFF));
    EXPECT_EQ(Colour_MergeDouble(0x000000, 0xFFFFFF, 0.75), 0xBFBFBFu); // 191.25
    EXPECT_EQ(Graphics_LerpColour(0x000000, 0xFFFFFF, 0.5f), 0x808080u);
}

// Every channel as lrint rounds it, for amounts inside and far outside 0..1, and the
// inline form for the amounts it takes.
TEST(ColourTest, MergeRoundsAsLrintForAnyAmount)
{
    // The expected value is worked out in the type of the amount, float or double. Doing the float
    // cases in double could move a result that lies close to a half to the other side.
    auto reference = [](uint32_t c1, uint32_t c2, auto amount) {
        uint32_t out = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const auto a = decltype(amount)((c1 >> shift) & 0xFF), b = decltype(amount)((c2 >> shift) & 0xFF);
            // Rounds to nearest with halves to even in the default mode, then keeps the low byte,
            // so negative and large results wrap instead of clamping. An amount of -5e9 gives
            // values beyond 1e12, which need a long wider than 32 bits.
            out |= (uint32_t(std::lrint(a * (1 - amount) + b * amount)) & 0xFF) << shift;
        }
        return out;
    };
    const float amounts[] = {0.0f, 0.25f, 0.5f, 1.0f / 3, 0.999f, -0.5f, -1.25f, 2.5f, 8191.5f, -70000.25f, 3e7f, -5e9f};
    for (float amount : amounts)
        for (uint32_t c1 : {0x000000u, 0x0A83FFu, 0xFFFFFFu})
            for (uint32_t c2 : {0x010203u, 0xFF00C8u, 0x7F7F80u}) {
                EXPECT_EQ(Colour_Merge(c1, c2, amount), reference(c1, c2, amount)) << amount;
                // The inline form is made for amounts from 0 to 1 and is not asked for others.
                if (amount >= 0 && amount <= 1) {
                    EXPECT_EQ(Colour_MergeUnit(c1, c2, amount), reference(c1, c2, amount)) << amount;
                }
                EXPECT_EQ(Colour_MergeDouble(c1, c2, amount), reference(c1, c2, double(amount))) << amount;
            }
    // Fine steps over the whole unit range, both ends included, to meet amounts whose products
    // fall close to a half.
    for (int step = 0; step <= 1000; step++) {
        const float amount = float(step) / 1000;
        EXPECT_EQ(Colour_MergeUnit(0x00FF40, 0xC80301, amount), reference(0x00FF40u, 0xC80301u, amount)) << amount;
    }
}

TEST(ColourTest, AlphaBytesAndPackedWords)
{
    // 0.5 * 255 is 127.5 and becomes 127, whereas a merge by one half rounds to 128.
    EXPECT_EQ(Graphics_AlphaToByte(0.5f), 127u); // truncated
    EXPECT_EQ(Graphics_AlphaToByte(1.5f), 255u);
    EXPECT_EQ(Graphics_AlphaToByte(-1.0f), 0u);
    // NaN needs a defined answer of its own, because converting it to an integer is undefined in
    // C++.
    EXPECT_EQ(Graphics_AlphaToByte(std::numeric_limits<float>::quiet_NaN()), 0u);
    // The old top byte is replaced, not combined with the new alpha.
    EXPECT_EQ(Graphics_ColourWithAlpha(0xAB123456, 0x80), 0x80123456u);
    EXPECT_EQ(Graphics_ColourWithAlphaByte(0xAB123456, 0x80), 0x80123456u);

    // 0x112 keeps 0x12 and -1 becomes 0xFF, so no channel can run into its neighbour.
    EXPECT_EQ(Colour_MakeRGB(0x112, 0x34, -1), 0xFF3412u); // low byte of each
    uint8_t rgb[3];
    // The bytes are stored red first, so 0x563412 is written as 12, 34, 56 and read back to the
    // same word.
    Colour_SetBytes(0x563412, rgb);
    EXPECT_EQ(rgb[0], 0x12);
    EXPECT_EQ(rgb[2], 0x56);
    EXPECT_EQ(Colour_FromBytes(rgb), 0x563412u);
}
