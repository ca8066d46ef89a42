// The quantiser in its floating-point form with three reserved neurons: 0 black, 1 white,
// 2 the first sampled pixel. Learning steps through the pixels by a prime that does not
// divide their count, so the samples spread over the whole frame.
#include "Files/Graphics/NeuQuant.h"

#include "Files/Debug/Error.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

// Builds a 256-entry colour table from a frame's pixels and finds the entry nearest a colour. The
// calls go in one order: SetPixels resets the network, Learn pulls its neurons towards sampled
// pixels, Unbias rounds them into the colour map, Quantise sorts that map by green, and Lookup
// searches it. Since SetPixels starts network, frequencies and biases afresh, one object can serve
// several frames.
constexpr int32_t kCycles = 100;
constexpr int32_t kSpecials = 3;
constexpr int32_t kBackground = 2;
constexpr int32_t kCutNetworkSize = NeuQuant::kNetworkSize - kSpecials;
constexpr int32_t kHighestPosition = NeuQuant::kNetworkSize - 1;
constexpr int32_t kRadiusBiasShift = 6;
constexpr int32_t kInitialBiasedRadius = (NeuQuant::kNetworkSize / 8) << kRadiusBiasShift;
constexpr int32_t kRadiusDecrease = 30;
constexpr int32_t kInitialAlpha = 1 << 10;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kBetaGamma = 1.0;
constexpr double kFarthest = 3.4028234663852886e38;
constexpr int32_t kSmallestFrame = 503;

// A radius of 1 would reach no neighbour, because AlterNeighbours leaves out both its bounds, so
// it counts as 0. The starting 2048 gives 32, 128 gives 2 and 127 gives 0.
int32_t RadiusOf(int32_t biasedRadius)
{
    const int32_t radius = biasedRadius >> kRadiusBiasShift;
    return radius <= 1 ? 0 : radius;
}

} // namespace

NeuQuant::NeuQuant(int32_t samplingFactor) : m_sampling(samplingFactor)
{
    // A bad factor still leaves an object behind, so Learn asks Valid again before dividing by it.
    if (!Valid()) Error_Raise("Sample must be 1..30");
}

bool NeuQuant::SetPixels(const uint32_t* pixels, int32_t width, int32_t height)
{
    // Multiplied in 64 bits, so a huge frame can't wrap round to a small count and pass the
    // checks.
    const int64_t count = int64_t(width) * height;
    if (count < kSmallestFrame) {
        Error_Raise("Gif too small");
        return false;
    }
    if (count > INT32_MAX) return false;
    m_pixelCount = int32_t(count);
    m_pixels.assign(pixels, pixels + m_pixelCount);
    for (int32_t k = 0; k < 3; k++) {
        m_network[0][k] = 0;
        m_network[1][k] = 255;
    }
    // The trainable neurons start as greys rising along the chain: neuron 3 is 0, neuron 255 is
    // 252 * 255 / 253, about 253.99.
    for (int32_t i = kSpecials; i < kNetworkSize; i++)
        for (double& v : m_network[i]) v = (i - kSpecials) * 255.0 / kCutNetworkSize;
    for (int32_t i = 0; i < kNetworkSize; i++) {
        m_frequency[i] = 1.0 / kNetworkSize;
        m_bias[i] = 0;
    }
    return true;
}

// Exact comparison works because pixels are whole numbers and training leaves these three alone.
// The lowest number wins, so a black first pixel is found as neuron 0, not 2.
int32_t NeuQuant::SpecialFind(double blue, double green, double red) const
{
    for (int32_t i = 0; i < kSpecials; i++)
        if (m_network[i][0] == blue && m_network[i][1] == green && m_network[i][2] == red) return i;
    return -1;
}

// Finds two winners: the nearest neuron, and the nearest once its bias is taken off the distance.
// The first has its frequency raised and its bias cut by 1, the second is returned for training. A
// neuron that keeps winning thus looks farther away, and idle ones, whose bias grows, get their
// turn.
int32_t NeuQuant::Contest(double blue, double green, double red)
{
    double best = kFarthest, bestBiased = kFarthest;
    int32_t bestPosition = -1, bestBiasedPosition = -1;
    for (int32_t i = kSpecials; i < kNetworkSize; i++) {
        const double* n = m_network[i];
        const double distance = std::fabs(n[0] - blue) + std::fabs(n[1] - green) + std::fabs(n[2] - red);
        if (distance < best) {
            best = distance;
            bestPosition = i;
        }
        const double biased = distance - m_bias[i];
        if (biased < bestBiased) {
            bestBiased = biased;
            bestBiasedPosition = i;
        }
        m_frequency[i] -= m_frequency[i] * kBeta;
        m_bias[i] += kBetaGamma * m_frequency[i];
    }
    m_frequency[bestPosition] += kBeta;
    m_bias[bestPosition] -= kBetaGamma;
    return bestBiasedPosition;
}

void NeuQuant::AlterSingle(double alpha, int32_t neuron, double blue, double green, double red)
{
    double* n = m_network[neuron];
    n[0] -= alpha * (n[0] - blue);
    n[1] -= alpha * (n[1] - green);
    n[2] -= alpha * (n[2] - red);
}

void NeuQuant::AlterNeighbours(double alpha, int32_t radius, int32_t neuron, double blue, double green, double red)
{
    // Both bounds are exclusive, so the low one of 2 keeps the reserved neurons untouched.
    const int32_t low = std::max(neuron - radius, kSpecials - 1);
    const int32_t high = std::min(neuron + radius, kNetworkSize);
    const int32_t square = radius * radius;
    int32_t up = neuron + 1, down = neuron - 1, q = 0;
    while (up < high || down > low) {
        // The pull fades with the square of the distance: at radius 32 the adjacent neurons (q =
        // 0) get all of alpha, those at q = 16 get 1 - 256/1024 = 0.75 of it.
        const double a = alpha * double(square - q * q) / double(square);
        q++;
        if (up < high) AlterSingle(a, up++, blue, green, red);
        if (down > low) AlterSingle(a, down--, blue, green, red);
    }
}

void NeuQuant::Learn()
{
    if (!Valid() || m_pixelCount < kSmallestFrame) return;
    const int32_t n = m_pixelCount;
    const int32_t samples = n / m_sampling;
    // Fewer than 100 samples would adjust after none of them: then after each.
    const int32_t delta = std::max(samples / kCycles, 1);
    const int32_t alphaDecrease = 30 + (m_sampling - 1) / 3;
    int32_t alpha = kInitialAlpha;
    int32_t biasedRadius = kInitialBiasedRadius;
    int32_t radius = RadiusOf(biasedRadius);
    // A frame of 998 pixels is 2 * 499, so it steps by 491: positions 0, 491, 982, 475 and so on.
    // No step exceeds 503, the smallest frame, so one subtraction brings the position back in
    // range.
    const int32_t step = n % 499 ? 499 : n % 491 ? 491 : n % 487 ? 487 : 503;

    int32_t position = 0;
    for (int32_t i = 0; i < samples;) {
        const uint32_t pixel = m_pixels[size_t(position)];
        const double blue = pixel >> 16 & 0xFF, green = pixel >> 8 & 0xFF, red = pixel & 0xFF;
        // Stored before the search, so the first sample matches a reserved neuron and trains
        // nothing; nor do later pixels of that colour.
        if (i == 0) {
            m_network[kBackground][0] = blue;
            m_network[kBackground][1] = green;
            m_network[kBackground][2] = red;
        }
        int32_t winner = SpecialFind(blue, green, red);
        if (winner < 0) winner = Contest(blue, green, red);
        if (winner >= kSpecials) {
            const double a = double(alpha) / kInitialAlpha;
            AlterSingle(a, winner, blue, green, red);
            if (radius > 0) AlterNeighbours(a, radius, winner, blue, green, red);
        }
        position += step;
        while (position >= n) position -= n;
        // The loop's own increment sits here. Both cuts use whole division, so alpha stops falling
        // before it reaches 0.
        if (++i % delta == 0) {
            biasedRadius -= biasedRadius / kRadiusDecrease;
            radius = RadiusOf(biasedRadius);
            alpha -= alpha / alphaDecrease;
        }
    }
}

// Must run before Quantise, which uses the green as an array index and relies on the clamp to
// 0..255. Column 3 keeps the neuron's number through the sort.
void NeuQuant::Unbias()
{
    for (int32_t i = 0; i < kNetworkSize; i++) {
        for (int32_t k = 0; k < 3; k++)
            m_colourMap[i][k] = std::clamp(int32_t(std::trunc(m_network[i][k] + 0.5)), 0, 255);
        m_colourMap[i][3] = i;
    }
}

void NeuQuant::Quantise()
{
    int32_t previous = 0, start = 0;
    for (int32_t i = 0; i < kNetworkSize; i++) {
        int32_t smallest = i;
        for (int32_t j = i + 1; j < kNetworkSize; j++)
            if (m_colourMap[j][1] < m_colourMap[smallest][1]) smallest = j;
        if (smallest != i) std::swap(m_colourMap[i], m_colourMap[smallest]);
        const int32_t green = m_colourMap[i][1];
        if (green != previous) {
            // A green that occurs points at the middle of its run, a missing one at the next
            // higher entry. With green 40 at 10..13 and 43 at 14, index 40 holds 12, and 41 and 42
            // hold 14.
            m_greenIndex[previous] = (start + i) >> 1;
            for (int32_t g = previous + 1; g < green; g++) m_greenIndex[g] = i;
            previous = green;
            start = i;
        }
    }
    m_greenIndex[previous] = (start + kHighestPosition) >> 1;
    for (int32_t g = previous + 1; g < kNetworkSize; g++) m_greenIndex[g] = kHighestPosition;
}

int32_t NeuQuant::Lookup(int32_t blue, int32_t green, int32_t red) const
{
    // Distances add up three differences of at most 255, so 1000 lies above any real one and the
    // first entry tested is taken.
    int32_t best = 1000, bestPosition = -1;
    int32_t up = m_greenIndex[green & 0xFF], down = up - 1;
    // Each side stops at the first entry whose green alone is as far as the best.
    auto test = [&](int32_t position, int32_t greenDistance) {
        const int32_t* c = m_colourMap[position];
        // The green difference can be negative: above the highest green in the map the search
        // starts at entry 255, whose green is smaller than the one asked for.
        int32_t distance = std::abs(greenDistance) + std::abs(c[0] - blue);
        if (distance >= best) return;
        distance += std::abs(c[2] - red);
        if (distance < best) {
            best = distance;
            bestPosition = position;
        }
    };
    while (up < kNetworkSize || down >= 0) {
        if (up < kNetworkSize) {
            const int32_t distance = m_colourMap[up][1] - green;
            if (distance >= best) up = kNetworkSize;
            else test(up++, distance);
        }
        if (down >= 0) {
            const int32_t distance = green - m_colourMap[down][1];
            if (distance >= best) down = -1;
            else test(down--, distance);
        }
    }
    return bestPosition;
}
