// Writer of small TrueType faces for the tests, benchmarks and fuzz seeds of the outline
// font reader: glyphs of straight and quadratic contours, a Unicode character map, and
// optionally horizontal kerning pairs and a control program.
#pragma once

#include <cstdint>
#include <vector>

namespace outlinefont {

struct Point {
    int16_t x, y;
    bool onCurve = true; // else the control point of a quadratic curve
};
using Contour = std::vector<Point>; // outer contours clockwise, holes anticlockwise

struct Glyph {
    uint16_t character;
    uint16_t advance;
    std::vector<Contour> contours;
};

// Characters and an amount in font units.
struct KerningPair {
    uint16_t left, right;
    int16_t amount;
};

struct Face {
    uint16_t unitsPerEm = 1024;
    int16_t ascender = 768, descender = -256, lineGap = 0;
    std::vector<Glyph> glyphs; // the empty .notdef glyph is written before them
    std::vector<KerningPair> kerning;
    // A one-instruction control program: the face is then hinted by its own (empty)
    // glyph programs instead of the automatic hinter, so outlines on the pixel grid stay
    // there and metrics are exact.
    bool controlProgram = true;
};

std::vector<uint8_t> Write(const Face& face);

// The face of the tests: characters 32 to 126, 64 units a pixel at 16 pixels an em
// (12 points at 96 dots per inch), ascender 12 pixels, descender 4. Every character but
// the space, '/' and the digits and lower-case letters is one solid rectangle: left edge
// 1 pixel right of the pen, right edge 1 pixel before the advance of 5 + c % 4 pixels,
// top 5 + c % 6 pixels above the baseline, bottom on it. '/' is a triangle; digits and
// lower-case letters are rectangles with a hole, curved at the corners; "gjpqy" reach
// 3 pixels below the baseline. Kerning: "AV" -64, "VA" -128, "To" -64.
Face FixtureFace();
constexpr int kFixturePixel = 64;
constexpr int FixtureAdvance(int c) { return c == ' ' ? 4 : 5 + c % 4; }
constexpr int FixtureTop(int c) { return 5 + c % 6; }

} // namespace outlinefont
