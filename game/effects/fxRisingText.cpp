// A rising notice: its text with a black border, rising, blinking from step 60 and gone
// at step 90; an older notice under a newer one is pushed down until they part.
#include "RisingText.h"

namespace game::fx_rising_text {

GAME_EVENT_INHERITED(fxRisingText, PreCreate, 0)

GAME_EVENT(fxRisingText, Create, 0)
{
    self.text = "+100 GEMS#+50 AMMO";
    RisingNotice_Create(-3, 90, 60);
}

GAME_EVENT(fxRisingText, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxRisingText, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(fxRisingText, Step, 0) { RisingText_Step(); }

GAME_EVENT(fxRisingText, Collision, fxRisingText)
{
    if (id < other.id) y += 1;
}

GAME_EVENT(fxRisingText, Draw, 0) { RisingText_Draw(scrDrawBorderTextBlack); }

} // namespace game::fx_rising_text
