// Colour arithmetic shared by the drawers and the colour builtins.
#include "Files/Graphics/Colour.h"

uint32_t Graphics_ColourWithAlpha(uint32_t colour, uint32_t alpha) { return alpha << 24 | (colour & 0xFFFFFF); }
