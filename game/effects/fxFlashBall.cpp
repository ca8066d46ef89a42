// A flash ball: jittered once by up to two whole pixels, played from frame 1.
#include "GameNames.h"

namespace game::fx_flash_ball {

GAME_EVENT_INHERITED(fxFlashBall, PreCreate, 0)

GAME_EVENT(fxFlashBall, Create, 0)
{
    image_index = 1;
    self.vrange = 2;
    x += irandom_range(-self.vrange, self.vrange);
    y += irandom_range(-self.vrange, self.vrange);
    image_speed = 0.3;
}

GAME_EVENT(fxFlashBall, Other, 7) { action_kill_object(); }

} // namespace game::fx_flash_ball
