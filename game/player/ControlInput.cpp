// The controls of the desktop: their start values (the per-step reader is still to come).
#include "GameNames.h"

namespace game {

GAME_SCRIPT(scrControlInit)
{
    global.dLeft = 0;
    global.padCancel = 0;
    global.dTouchLeft = 0;
    global.dTouchLeftPressed = 0;
    global.dTouchRight = 0;
    global.dTouchRightPressed = 0;
    global.dTouchUp = 0;
    global.dTouchUpRel = 0;
    global.dTouchUpHeld = 0;
    global.pauseInput = 0;
    global.anyInput = 0;
    self.analogPressed = 0;
    return 0;
}

} // namespace game
