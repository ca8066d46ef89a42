// The data of the two built-in fonts, drawn by tools/builtin_font from a free monospaced
// face: one 256 x 128 PNG sheet, the 96 glyphs of the version-2 font (characters 32..127)
// and the 105 rectangles of the legacy font (characters 32..136) on the same sheet.
#pragma once

#include <cstdint>

extern const uint8_t g_BuiltinFontPng[];
extern const uint32_t g_BuiltinFontPngSize;
// {character, x, y, width, height, shift, offset, kerning count 0}.
extern const int16_t g_BuiltinFontGlyphs[96][8];
// {x, y, width, height}.
extern const uint8_t g_LegacyFontRects[105][4];

// What the font description gives besides the glyphs.
constexpr const char* BUILTIN_FONT_NAME = "Roboto Mono";
constexpr float BUILTIN_FONT_SIZE = 11.0f;
constexpr int32_t BUILTIN_FONT_FIRST = 32, BUILTIN_FONT_LAST = 127;
constexpr int32_t BUILTIN_FONT_CHARSET = 1, BUILTIN_FONT_ANTIALIAS = 2;
