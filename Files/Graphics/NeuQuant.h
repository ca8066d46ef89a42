// The neural-net colour quantiser of GIF frames: a self-organising map of 256 colours
// (black, white and the background reserved) trained on a sample of the pixels, then
// sorted by green with an index for finding the nearest colour.
#pragma once

#include <cstdint>
#include <vector>

class NeuQuant {
public:
    static constexpr int32_t kNetworkSize = 256;

    // A sampling factor outside 1..30 raises "Sample must be 1..30"; nothing learns then.
    explicit NeuQuant(int32_t samplingFactor);
    bool Valid() const { return m_sampling >= 1 && m_sampling <= 30; }
    // A copy of width x height pixels with red in the lowest byte (alpha ignored). Fewer
    // than 503 raise "Gif too small" and give false.
    bool SetPixels(const uint32_t* pixels, int32_t width, int32_t height);
    void Learn();
    // The network as whole colours, then sorted by green with the green index built.
    void Unbias();
    void Quantise();
    // The position in the sorted colour map nearest the colour.
    int32_t Lookup(int32_t blue, int32_t green, int32_t red) const;
    // Blue, green, red and the neuron it came from, by sorted position.
    const int32_t (&ColourMap() const)[kNetworkSize][4] { return m_colourMap; }

private:
    int32_t SpecialFind(double blue, double green, double red) const;
    int32_t Contest(double blue, double green, double red);
    void AlterSingle(double alpha, int32_t neuron, double blue, double green, double red);
    void AlterNeighbours(double alpha, int32_t radius, int32_t neuron, double blue, double green, double red);

    double m_network[kNetworkSize][3] = {}; // blue, green, red
    int32_t m_colourMap[kNetworkSize][4] = {};
    int32_t m_greenIndex[kNetworkSize] = {};
    double m_bias[kNetworkSize] = {};
    double m_frequency[kNetworkSize] = {};
    std::vector<uint32_t> m_pixels;
    int32_t m_pixelCount = 0;
    int32_t m_sampling;
};
