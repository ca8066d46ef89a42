// A small rising notice: black text with a red outline, rising a little, blinking from
// step 40 and gone at step 60. The draw colour stays black after it.
#include "RisingText.h"

namespace game::fx_rising_text_red {

GAME_EVENT_INHERITED(fxRisingTextRed, PreCreate, 0)

GAME_EVENT(fxRisingTextRed, Create, 0)
{
    self.text = "?";
    RisingNotice_Create(-1, 60, 40);
}

GAME_EVENT(fxRisingTextRed, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxRisingTextRed, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(fxRisingTextRed, Step, 0) { RisingText_Step(); }

GAME_EVENT(fxRisingTextRed, Draw, 0)
{
    RisingText_Place();
    draw_set_halign(fa_center);
    if (self.drawing) {
        draw_set_colour(c_red);
        draw_text(self.xxx + 1, y, string_hash_to_newline(self.text));
        draw_text(self.xxx - 1, y, string_hash_to_newline(self.text));
        draw_text(self.xxx, y + 1, string_hash_to_newline(self.text));
        draw_text(self.xxx, y - 1, string_hash_to_newline(self.text));
        draw_set_colour(c_black);
        draw_text(self.xxx, y, string_hash_to_newline(self.text));
    }
    draw_set_halign(fa_left);
}

} // namespace game::fx_rising_text_red
