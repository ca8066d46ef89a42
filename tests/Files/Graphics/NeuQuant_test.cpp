// The colour quantiser: its refusals, what it learns of a frame of few colours, and the
// sorted map's lookup, which must find the nearest entry wherever the colour lies.
#include "Files/Graphics/NeuQuant.h"

#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

namespace {

// Red is the lowest byte and alpha is full: Rgb(1, 2, 3) is 0xFF030201.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16 | 0xFF000000u; }

// Map entries hold blue, green, red in that order, while a pixel has red lowest, hence the crossed
// indices. The result is the sum of the three channel differences, 0 to 765; alpha is ignored.
int32_t Distance(const int32_t* entry, uint32_t pixel)
{
    return std::abs(entry[2] - int32_t(pixel & 0xFF)) + std::abs(entry[1] - int32_t(pixel >> 8 & 0xFF)) +
           std::abs(entry[0] - int32_t(pixel >> 16 & 0xFF));
}

int32_t Nearest(const NeuQuant& q, uint32_t pixel)
{
    // Lookup takes blue first, like the map entries.
    return q.Lookup(int32_t(pixel >> 16 & 0xFF), int32_t(pixel >> 8 & 0xFF), int32_t(pixel & 0xFF));
}

TEST(NeuQuant, RefusesFramesUnder503PixelsAndSamplingOutside1To30)
{
    RaisedErrors raised;
    const std::vector<uint32_t> pixels(1000, Rgb(1, 2, 3));
    for (int32_t factor : {0, 31, -1}) {
        NeuQuant q(factor);
        EXPECT_FALSE(q.Valid());
        EXPECT_EQ(raised.Take(), "Sample must be 1..30") << factor;
    }
    NeuQuant small(10);
    // 20 x 20 is 400 pixels. The size given is what counts, not the 1000 that the buffer holds.
    EXPECT_FALSE(small.SetPixels(pixels.data(), 20, 20));
    EXPECT_EQ(raised.Take(), "Gif too small");
    // 503 pixels sampled every 30th give 16 samples: fewer than the 100 cycles.
    NeuQuant fewSamples(30);
    // 503 is the smallest frame accepted.
    ASSERT_TRUE(fewSamples.SetPixels(pixels.data(), 1, 503));
    fewSamples.Learn();
    fewSamples.Unbias();
    fewSamples.Quantise();
    EXPECT_EQ(Distance(fewSamples.ColourMap()[Nearest(fewSamples, pixels[0])], pixels[0]), 0);
    EXPECT_EQ(raised.Take(), "");
}

TEST(NeuQuant, AFrameOfFewColoursKeepsThemAndTheReservedOnes)
{
    // Four blocks of colour over 64 x 64; the first pixel's colour becomes the background
    // neuron as it is.
    const uint32_t colours[] = {Rgb(200, 30, 40), Rgb(20, 180, 60), Rgb(50, 60, 220), Rgb(240, 220, 10)};
    std::vector<uint32_t> pixels(64 * 64);
    // The first term picks the left or right half, the second the top or bottom: pixel 2570 is
    // column 10 of row 40, so it takes colour 0 + 2 * 1 = 2.
    for (size_t i = 0; i < pixels.size(); i++) pixels[i] = colours[(i % 64 / 32) + 2 * (i / 64 / 32)];
    for (int32_t factor : {1, 10, 30}) {
        SCOPED_TRACE(factor);
        NeuQuant q(factor);
        ASSERT_TRUE(q.SetPixels(pixels.data(), 64, 64));
        q.Learn();
        q.Unbias();
        q.Quantise();
        const auto& map = q.ColourMap();
        bool black = false, white = false, background = false;
        for (int32_t k = 0; k < NeuQuant::kNetworkSize; k++) {
            // Sorting moves the entries, so the reserved ones are found by the neuron number kept
            // in element 3: 0 for black, 1 for white, 2 for the background.
            black |= map[k][3] == 0 && Distance(map[k], Rgb(0, 0, 0)) == 0;
            white |= map[k][3] == 1 && Distance(map[k], Rgb(255, 255, 255)) == 0;
            background |= map[k][3] == 2 && Distance(map[k], colours[0]) == 0;
            if (k > 0) {
                EXPECT_LE(map[k - 1][1], map[k][1]); // sorted by green
            }
        }
        EXPECT_TRUE(black && white && background);
        // The other colours are learned by approach and not copied, so a total difference of 6
        // over the three channels is allowed.
        for (uint32_t c : colours) EXPECT_LE(Distance(map[Nearest(q, c)], c), 6) << std::hex << c;
    }
}

TEST(NeuQuant, LookupFindsTheNearestEntryOfTheSortedMap)
{
    // A fixed seed gives the same frame and the same queries on each run.
    std::mt19937 random(3);
    std::vector<uint32_t> pixels(128 * 96);
    for (size_t i = 0; i < pixels.size(); i++)
        pixels[i] = Rgb(uint32_t(i % 128) * 2, uint32_t(i / 128) * 2, random() & 0xFF);
    NeuQuant q(3);
    ASSERT_TRUE(q.SetPixels(pixels.data(), 128, 96));
    q.Learn();
    q.Unbias();
    q.Quantise();
    const auto& map = q.ColourMap();
    for (int i = 0; i < 2000; i++) {
        // Queries cover the whole cube, though the frame's green stops at 190, so some start
        // beyond the greens it was trained on.
        const uint32_t colour = random() & 0xFFFFFF;
        int32_t best = 1 << 30;
        // Tries the whole map as the reference. Distances are compared below rather than indices,
        // because two entries may be equally near.
        for (const auto& entry : map) best = std::min(best, Distance(entry, colour));
        const int32_t found = Nearest(q, colour);
        ASSERT_GE(found, 0);
        ASSERT_EQ(Distance(map[found], colour), best) << std::hex << colour;
    }
}

} // namespace
