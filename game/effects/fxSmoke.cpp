// A smoke puff: flies in a direction, slows, and is gone at the end of its animation,
// which a faster puff plays faster. Drawn on the effects layer.
#include "GameNames.h"

namespace game::fx_smoke {

GAME_EVENT_INHERITED(fxSmoke, PreCreate, 0)

GAME_EVENT(fxSmoke, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.smokesp = random_range(2, 4);
    image_speed = self.smokesp * random_range(0.05, 0.13);
    self.smokedir = random_range(0, 359);
    self.allSet = 0;
}

GAME_EVENT(fxSmoke, Step, 0)
{
    // Only now, so that a creator may set smokesp and smokedir after the Create.
    if (!self.allSet) {
        self.xsp = lengthdir_x(self.smokesp, self.smokedir);
        self.ysp = lengthdir_y(self.smokesp, self.smokedir);
        image_speed = self.smokesp * random_range(0.05, 0.13);
        self.allSet = 1;
    }
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    self.xsp *= 0.9;
    self.ysp *= 0.9;
}

GAME_EVENT(fxSmoke, Other, 7) { action_kill_object(); }

GAME_EVENT(fxSmoke, Draw, 0) { drawFx(); }

} // namespace game::fx_smoke
