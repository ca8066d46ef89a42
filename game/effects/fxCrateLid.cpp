// A crate's lid: it tumbles up towards the middle of the room and falls through
// everything; once its animation is over it stops, goes behind everything, blinks, and
// is gone 60 steps later.
#include "GameNames.h"

namespace game::fx_crate_lid {

GAME_EVENT_INHERITED(fxCrateLid, PreCreate, 0)

GAME_EVENT(fxCrateLid, Create, 0)
{
    self.xx = x;
    self.yy = y;
    if (x > room_width / 2) self.xsp = random_range(-1, 0);
    else self.xsp = random_range(0, 1);
    self.ysp = random_range(-3, -2.8);
    self.angleAdd = random_range(-1, 1);
    self.ugrav = 0.1;
    image_speed = 0.2;
    self.dFlash = 1;
}

GAME_EVENT(fxCrateLid, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxCrateLid, Step, 0)
{
    self.ysp += self.ugrav;
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    if (image_index > image_number - 1) {
        image_speed = 0;
        depth = 20000;
        self.dFlash = -self.dFlash;
        if (alarm[0] <= 0) alarm[0] = 60;
    }
    image_angle += self.angleAdd;
}

GAME_EVENT(fxCrateLid, Draw, 0)
{
    if (self.dFlash) draw_self();
}

} // namespace game::fx_crate_lid
