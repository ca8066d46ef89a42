// What the rising notices share: their start, their rise with its blink, and where their
// text lies so that it stays inside the view.
#pragma once

#include "GameNames.h"

namespace game {

// The Create of a notice, text or sprite: its first rise and its decay, and the steps
// until it blinks and until it goes.
void RisingNotice_Create(double rise, int32_t life, int32_t blinkAt);
// One step: the notice rises while its speed decays, and blinks once it flashes.
void RisingText_Step();
// The x to centre the text at: its right edge, else its left edge, held 10 pixels inside
// view 0; leaves stWidth, xxx, overXview and underXview on the notice.
Value RisingText_PlaceX();

} // namespace game
