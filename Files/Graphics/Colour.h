// Colour words: 24-bit colours with red in the low byte, alpha in the top byte.
#pragma once

#include <cstdint>

// alpha << 24 | the colour's low 24 bits.
uint32_t Graphics_ColourWithAlpha(uint32_t colour, uint32_t alpha);
