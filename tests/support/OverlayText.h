// What the debug overlay gave the recording device, read back: its glyphs as characters
// at their places and colours, its text lines, and its plain rectangles.
#pragma once

#include "Files/Font/BuiltinFont.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics/VertexFormat.h"
#include "tests/support/RecordingDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace overlay_text {

struct Glyph {
    float x, y;
    uint32_t colour;
    char character;
};

struct Rect {
    float x, y, width, height;
    uint32_t colour;
};

// Each quad of a format, by its first and last vertices.
template <typename Visit> void ForEachQuad(uint32_t format, Visit visit)
{
    Graphics_FlushBatch();
    for (const RecordedDraw& draw : Recording().draws) {
        if (draw.format != format || draw.kind != PR_TRIANGLELIST) continue;
        for (int32_t quad = 0; quad + 6 <= draw.count; quad += 6)
            visit(draw.vertices.data() + size_t(quad) * format, draw.vertices.data() + size_t(quad + 5) * format);
    }
}

inline float FloatAt(const uint8_t* at, int32_t word)
{
    float value;
    std::memcpy(&value, at + 4 * word, 4);
    return value;
}

inline uint32_t WordAt(const uint8_t* at, int32_t word)
{
    uint32_t value;
    std::memcpy(&value, at + 4 * word, 4);
    return value;
}

// The glyphs of the overlay's sheet, in drawing order.
inline std::vector<Glyph> Glyphs()
{
    std::vector<Glyph> glyphs;
    ForEachQuad(VERTEX_FORMAT_TEXTURED, [&](const uint8_t* first, const uint8_t*) {
        const int32_t u = int32_t(std::lround(FloatAt(first, 0) * 256.0f));
        const int32_t v = int32_t(std::lround(FloatAt(first, 1) * 128.0f));
        for (int32_t c = 33; c <= 136; c++) {
            const uint8_t* rect = g_LegacyFontRects[c - 32];
            if (rect[0] == u && rect[1] == v && rect[2]) {
                glyphs.push_back({FloatAt(first, 3), FloatAt(first, 4), WordAt(first, 2), char(c)});
                break;
            }
        }
    });
    return glyphs;
}

inline std::vector<Rect> Rects()
{
    std::vector<Rect> rects;
    ForEachQuad(VERTEX_FORMAT_COLOUR, [&](const uint8_t* first, const uint8_t* last) {
        const float x = FloatAt(first, 0), y = FloatAt(first, 1);
        rects.push_back({x, y, FloatAt(last, 0) - x, FloatAt(last, 1) - y, WordAt(first, 3)});
    });
    return rects;
}

// Each line of text in a colour by its y: a character per 8-pixel cell, from the line's
// leftmost glyph, blanks where nothing was drawn.
inline std::map<float, std::string> Lines(uint32_t colour)
{
    std::map<float, std::vector<Glyph>> rows;
    for (const Glyph& g : Glyphs())
        if (g.colour == colour) rows[g.y].push_back(g);
    std::map<float, std::string> lines;
    for (auto& [y, glyphs] : rows) {
        const float left = std::min_element(glyphs.begin(), glyphs.end(), [](const Glyph& a, const Glyph& b) {
                               return a.x < b.x;
                           })->x;
        std::string& line = lines[y];
        for (const Glyph& g : glyphs) {
            const size_t cell = size_t(std::lround((g.x - left) / 8.0f));
            if (line.size() <= cell) line.resize(cell + 1, ' ');
            line[cell] = g.character;
        }
    }
    return lines;
}

} // namespace overlay_text
