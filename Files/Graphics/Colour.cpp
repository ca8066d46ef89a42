// Colour conversions shared by the colour builtins, the primitives, particles and bitmaps.
#include "Files/Graphics/Colour.h"

#include <algorithm>
#include <cmath>

namespace {
float Clamp255(float x) { return std::clamp(x, 0.0f, 255.0f); }

// lrint rounds to nearest with ties to even in the default rounding mode.
template <typename Real> uint32_t MergeChannels(uint32_t c1, uint32_t c2, Real amount)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        Real a = Real((c1 >> shift) & 0xFF);
        Real b = Real((c2 >> shift) & 0xFF);
        long channel = std::lrint(a * (Real(1) - amount) + b * amount);
        out |= (uint32_t(channel) & 0xFF) << shift;
    }
    return out;
}

uint32_t ChannelByte(float x)
{
    float scaled = x * 255.0f + 0.5f;
    if (!(scaled > 0.0f)) return 0; // NaN too
    return uint32_t(std::min(scaled, 255.0f));
}
} // namespace

ColourHSV Colour_RGBToHSV(uint32_t colour)
{
    float r = float(colour & 0xFF) / 255.0f;
    float g = float((colour >> 8) & 0xFF) / 255.0f;
    float b = float((colour >> 16) & 0xFF) / 255.0f;
    float max = std::max({r, g, b});
    float min = std::min({r, g, b});
    float s = max != 0.0f ? (max - min) / max : 0.0f;
    float hue = 0.0f;
    if (s != 0.0f) {
        float d = max - min;
        if (r == max) hue = (g - b) * 60.0f / d;
        else if (g != max) hue = (r - g) * 60.0f / d + 240.0f;
        else hue = (b - r) * 60.0f / d + 120.0f;
        if (hue < 0.0f) hue += 360.0f;
    }
    return {Clamp255(hue * 255.0f / 360.0f), Clamp255(s * 255.0f), Clamp255(max * 255.0f)};
}

ColourHSV Colour_SetHSVClamped(float h, float s, float v) { return {Clamp255(h), Clamp255(s), Clamp255(v)}; }

uint32_t Colour_HSVToRGB(const ColourHSV& hsv)
{
    float hue = hsv.h * 360.0f / 255.0f;
    if (hue == 360.0f) hue = 0.0f;
    float s = hsv.s / 255.0f;
    float v = hsv.v / 255.0f;
    float r = v, g = v, b = v;
    if (s != 0.0f) {
        float sector = hue / 60.0f;
        // Hues outside any sector (and NaN) take the last case without a float-to-int overflow.
        int i = sector > -1.0f && sector < 6.0f ? int(sector) : 6;
        float f = sector - float(i);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
        }
    }
    return ChannelByte(r) | ChannelByte(g) << 8 | ChannelByte(b) << 16;
}

uint32_t Colour_Merge(uint32_t c1, uint32_t c2, float amount)
{
    return amount >= 0.0f && amount <= 1.0f ? Colour_MergeUnit(c1, c2, amount) : MergeChannels(c1, c2, amount);
}

uint32_t Colour_MergeDouble(uint32_t c1, uint32_t c2, double amount) { return MergeChannels(c1, c2, amount); }

uint32_t Graphics_LerpColour(uint32_t a, uint32_t b, float t) { return MergeChannels(a, b, t); }

uint32_t Graphics_AlphaToByte(float alpha)
{
    if (!(alpha > 0.0f)) return 0; // NaN too
    return uint32_t(std::min(alpha, 1.0f) * 255.0f);
}
