// The end of a run: the game back to its start state, and the way back to the surface.
#include "GameNames.h"

namespace game::run_reset {

constexpr int32_t kResetSound = 321;

GAME_SCRIPT(ResetPlayer)
{
    // The initialisation keeps the pad and touch state on its self: that is the
    // controller's, whichever menu asked for the reset. Without one it still runs.
    if (instance_exists(objControlerN)) {
        WITH(objControlerN) scrInitialize();
    } else {
        scrInitialize();
    }
    audio_resume_all();
    audio_stop_all();
    soundPlayOL(kResetSound, 90, 0, 1, "UI");
    global.area = 0;
    global.level = 0;
    WITH(objControlerN)
    {
        for (self.i = 0; self.i <= 6; self.i += 1) alarm[self.i] = 0;
    }
    return 0;
}

GAME_SCRIPT(BackToSurface)
{
    room_goto(rmMenu);
    return 0;
}

GAME_SCRIPT(RESTART)
{
    ResetPlayer();
    BackToSurface();
    return 0;
}

} // namespace game::run_reset
