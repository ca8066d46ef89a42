// The player's death: the view goes white for 3 steps while the whole game runs slowed
// for 20, at 20 steps a second with every frame held 46 ms longer.
#include "GameNames.h"

namespace game::obj_death_flash_fx {

GAME_EVENT_INHERITED(objDeathFlashFx, PreCreate, 0)

GAME_EVENT(objDeathFlashFx, Create, 0)
{
    self.flash = 1;
    alarm[0] = 3;
    alarm[1] = 20;
    room_speed = 20;
    self.slown = 46;
}

GAME_EVENT(objDeathFlashFx, Alarm, 0) { self.flash = 0; }

GAME_EVENT(objDeathFlashFx, Alarm, 1)
{
    room_speed = 60;
    self.slown = 0;
    instance_destroy();
}

// The view is read every frame, so the white covers it wherever it has moved.
GAME_EVENT(objDeathFlashFx, Draw, 0)
{
    if (self.flash) {
        draw_set_colour(c_white);
        const Value left = __view_get(0, 0), top = __view_get(1, 0);
        draw_rectangle(left, top, left + __view_get(2, 0), top + __view_get(3, 0), false);
        draw_set_colour(c_black);
    }
    sleep(self.slown);
}

} // namespace game::obj_death_flash_fx
