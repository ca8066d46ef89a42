// What the rising notices share: their start, their rise with its blink, and where and how
// their text is drawn so that it stays inside the view.
#pragma once

#include "GameNames.h"

namespace game {

// The Create of a notice, text or sprite: its first rise and its decay, and the steps
// until it blinks and until it goes.
void RisingNotice_Create(double rise, int32_t life, int32_t blinkAt);
// One step: the notice rises while its speed decays, and blinks once it flashes.
void RisingText_Step();
// Where the text is centred: at the notice's x, unless its right edge, else its left
// edge, comes within 10 pixels of view 0's side; leaves stWidth, xxx, overXview and
// underXview on the notice.
void RisingText_Place();
// The text centred at (xxx, y) by the notice's text script, unless the blink hides it.
void RisingText_Draw(const kit::Script& style);

} // namespace game
