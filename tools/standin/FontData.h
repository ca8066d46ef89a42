// The stand-in's font 0, drawn by tools/builtin_font --standin from the built-in fonts'
// monospaced face at the size of the game's texts: a sheet of coverage bytes (one per
// texel, row by row) and the glyph records of characters 32..127.
#pragma once

#include <cstdint>

namespace standin {

extern const int32_t kFontSheetWidth, kFontSheetHeight;
extern const uint8_t kFontSheet[];
// {character, x, y, width, height, shift}: each glyph's box lies one texel inside its cell.
extern const int16_t kFontGlyphs[96][6];

} // namespace standin
