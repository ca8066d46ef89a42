// Colour words (red in the low byte, blue in bits 16-23), their hue, saturation and value
// on a 0-255 scale, and per-channel merges.
#pragma once

#include <cstdint>

// Hue 255 stands for 360 degrees.
struct ColourHSV {
    float h, s, v;
};

ColourHSV Colour_RGBToHSV(uint32_t colour);
ColourHSV Colour_SetHSVClamped(float h, float s, float v);
uint32_t Colour_HSVToRGB(const ColourHSV& hsv);

// Each channel c1 · (1 − amount) + c2 · amount, rounded to nearest (ties to even), low
// byte kept; amount is not clamped. Single precision; the double form serves gradients.
uint32_t Colour_Merge(uint32_t c1, uint32_t c2, float amount);
// A colour's red, green and blue bytes as reals, for loops that merge the same colours
// many times.
struct ColourReals {
    float channel[3];
};
inline ColourReals Colour_ToReals(uint32_t colour)
{
    return {{float(colour & 0xFF), float((colour >> 8) & 0xFF), float((colour >> 16) & 0xFF)}};
}
// Colour_Merge for an amount in 0..1, inline. Adding and taking away 1.5 x 2^23 rounds a
// channel to nearest, ties to even, as lrint does.
inline uint32_t Colour_MergeReals(const ColourReals& c1, const ColourReals& c2, float amount)
{
    constexpr float kShift = 12582912.0f;
    const float keep = 1.0f - amount;
    uint32_t out = 0;
    for (int i = 0; i < 3; i++) {
        const float v = c1.channel[i] * keep + c2.channel[i] * amount;
        out |= uint32_t(int32_t((v + kShift) - kShift)) << (8 * i);
    }
    return out;
}
inline uint32_t Colour_MergeUnit(uint32_t c1, uint32_t c2, float amount)
{
    return Colour_MergeReals(Colour_ToReals(c1), Colour_ToReals(c2), amount);
}
uint32_t Colour_MergeDouble(uint32_t c1, uint32_t c2, double amount);
// Identical to Colour_Merge: the name the vertex and primitive code use.
uint32_t Graphics_LerpColour(uint32_t a, uint32_t b, float t);

inline uint32_t Colour_MakeRGB(int32_t r, int32_t g, int32_t b)
{
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}
// Red, green, blue bytes as the particle code keeps them.
inline uint32_t Colour_FromBytes(const uint8_t rgb[3]) { return Colour_MakeRGB(rgb[0], rgb[1], rgb[2]); }
inline void Colour_SetBytes(uint32_t colour, uint8_t rgb[3])
{
    rgb[0] = uint8_t(colour);
    rgb[1] = uint8_t(colour >> 8);
    rgb[2] = uint8_t(colour >> 16);
}

// Alpha 0..1 (clamped) to a byte, truncating.
uint32_t Graphics_AlphaToByte(float alpha);
inline uint32_t Graphics_ColourWithAlpha(uint32_t colour, uint32_t alphaByte)
{
    return alphaByte << 24 | (colour & 0xFFFFFF);
}
// The same word, for the callers that use this name.
inline uint32_t Graphics_ColourWithAlphaByte(uint32_t colour, uint32_t alphaByte)
{
    return Graphics_ColourWithAlpha(colour, alphaByte);
}
