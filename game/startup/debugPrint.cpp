// debugPrint: a column of raw touch and mouse readings on the GUI layer, at x -80.
#include "GameNames.h"

namespace game::debug_print {

void Line(const Value& y, const Value& value) { draw_text(self.xplacement, y, string_hash_to_newline(value)); }

GAME_EVENT_INHERITED(debugPrint, PreCreate, 0)

// Draw GUI
GAME_EVENT(debugPrint, Draw, 64)
{
    draw_set_valign(fa_top);
    draw_set_colour(c_white);
    self.xplacement = -80;
    for (int32_t device = 0; device <= 2; device++) {
        const int32_t top = device * 32;
        Line(top, device_mouse_check_button(device, -1));
        Line(top + 8, device_mouse_x_to_gui(device));
        Line(top + 16, device_mouse_y_to_gui(device));
    }
    Line(96, mouse_check_button(-1));
    Line(104, mouse_x - __view_get(0, 0));
    Line(112, mouse_y - __view_get(1, 0));
}

} // namespace game::debug_print
