// The combo-break number: thrown back from the player's facing and up, falling lightly,
// bouncing off walls, blinking from step 20 and gone at step 40. Drawn on the effects
// surface only.
#include "GameNames.h"

namespace game::combo_break {

GAME_EVENT_INHERITED(ComboBreak, PreCreate, 0)

GAME_EVENT(ComboBreak, Create, 0)
{
    self.breakText = 0;
    self.xsp = random_range(-0.5, -0.25) * sign(of.image_xscale(objPlayer_n));
    self.ysp = -1;
    self.xx = x;
    self.yy = y;
    self.ugrav = 0.025;
    self.dFlash = 1;
    self.flashing = 0;
    image_speed = 0.4;
    alarm[0] = 20;
}

GAME_EVENT(ComboBreak, Alarm, 0)
{
    self.flashing = 1;
    alarm[1] = 20;
}

GAME_EVENT(ComboBreak, Alarm, 1) { action_kill_object(); }

// A blocked axis's collision is the sign of its speed, so each product below is minus
// the speed's size: after any block the number moves left, or up.
GAME_EVENT(ComboBreak, Step, 0)
{
    if (self.flashing) self.dFlash = -self.dFlash;
    self.ysp += self.ugrav;
    scrCheckCollisionWith(parentWall);
    if (self.xcollision != 0) self.xsp = self.xsp * -self.xcollision;
    if (self.ycollision != 0) self.ysp = self.ysp * -self.ycollision;
    self.xx += self.xsp;
    self.yy += self.ysp;
    self.xsp *= 0.99;
    self.ysp *= 0.99;
    roundPosition();
}

GAME_EVENT(ComboBreak, Step, 2) { scrOutofview(); }

GAME_EVENT(ComboBreak, Draw, 0)
{
    if (!surface_exists(global.surfaceFx)) return;
    surface_set_target(global.surfaceFx);
    draw_set_halign(fa_center);
    if (self.dFlash)
        scrDrawTextOutlineRed(round(x - __view_get(0, 0)), round(y - __view_get(1, 0)), string(self.breakText));
    draw_set_halign(fa_left);
    surface_reset_target();
}

} // namespace game::combo_break
