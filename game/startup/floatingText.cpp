// floatingText: a text standing in a room, centred and bordered in black; the title by
// default, a caption where the room's creation code gives one.
#include "GameNames.h"

namespace game::floating_text {

GAME_EVENT_INHERITED(floatingText, PreCreate, 0)

GAME_EVENT(floatingText, Create, 0) { self.text = "QUORVANE#########"; }

GAME_EVENT(floatingText, Step, 0) { scrOutofview(); }

GAME_EVENT(floatingText, Draw, 0)
{
    draw_set_halign(fa_center);
    scrDrawBorderTextBlack(x, y, self.text);
}

} // namespace game::floating_text
