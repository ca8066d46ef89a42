// A small wisp that rises at a constant speed until its animation ends.
#include "GameNames.h"

namespace game::fx_small_smoke {

GAME_EVENT_INHERITED(fxSmallSmoke, PreCreate, 0)

GAME_EVENT(fxSmallSmoke, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.xsp = random_range(-0.25, 0.25);
    self.ysp = random_range(-1, -0.2);
    image_speed = random_range(0.1, 0.2);
}

GAME_EVENT(fxSmallSmoke, Step, 0)
{
    self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(fxSmallSmoke, Other, 7) { instance_destroy(); }

} // namespace game::fx_small_smoke
