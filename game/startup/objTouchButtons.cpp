// objTouchButtons: a placed holder of the touch-button state that also clears the pause
// and the player's sprite when it is made; it does nothing afterwards.
#include "GameNames.h"

namespace game::obj_touch_buttons {

GAME_EVENT_INHERITED(objTouchButtons, PreCreate, 0)

GAME_EVENT(objTouchButtons, Create, 0)
{
    self.uppressed = 0;
    self.leftPressed = 0;
    self.rightPressed = 0;
    self.upHeldPressed = 0;
    self.upPressed = 0;
    self.upReleased = 0;
    self.leftEnd = 56;
    self.rightEnd = 56;
    self.hbs = 56;
    self.ubs = 40;
    self.vsize = 160;
    self.upFinger = -1;
    self.rightFinger = -1;
    global.isPaused = 0;
    global.pauseInput = 0;
    global.playerSprite = 0;
    self.playerImage = 0;
    self.playerXscale = 0;
}

GAME_EVENT(objTouchButtons, Step, 1) {}

GAME_EVENT(objTouchButtons, Draw, 0) {}

} // namespace game::obj_touch_buttons
