// A rising notice in the gem colours, drawn on the effects surface in view coordinates;
// without the surface it still rises, blinks and goes, unseen.
#include "RisingText.h"

namespace game::fx_rising_gemmy_text {

GAME_EVENT_INHERITED(fxRisingGemmyText, PreCreate, 0)

GAME_EVENT(fxRisingGemmyText, Create, 0)
{
    self.text = "+100 GEMS#+50 AMMO";
    RisingNotice_Create(-3, 90, 60);
}

GAME_EVENT(fxRisingGemmyText, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxRisingGemmyText, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(fxRisingGemmyText, Step, 0) { RisingText_Step(); }

GAME_EVENT(fxRisingGemmyText, Collision, fxRisingGemmyText)
{
    if (id < other.id) y += 1;
}

GAME_EVENT(fxRisingGemmyText, Draw, 0)
{
    RisingText_Place();
    if (!surface_exists(global.surfaceFx)) return;
    surface_set_target(global.surfaceFx);
    draw_set_halign(fa_center);
    if (self.drawing) scrGemmyText(self.xxx - __view_get(0, 0), y - __view_get(1, 0), self.text);
    draw_set_halign(fa_left);
    surface_reset_target();
}

} // namespace game::fx_rising_gemmy_text
