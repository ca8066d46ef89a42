// Weight for hits and explosions: the main camera's shake, the one-step hit-stop and a
// slow-down, which the controller's alarm 0 ends by restoring the speed of 60.
#include "GameNames.h"

namespace game::screen_shake {

// Overlapping shakes take the larger strength and the later end; they never add up.
GAME_SCRIPT(scrSShake)
{
    self.shakeAmt = arg(0);
    self.shakeDur = arg(1);
    WITH(camMain)
    {
        self.camShake = 1;
        if (self.camShakeAmt < other.shakeAmt) self.camShakeAmt = other.shakeAmt;
        if (alarm[0] < other.shakeDur) alarm[0] = other.shakeDur;
    }
    return 0;
}

// One frame held twice as long; never stacked on a slow-down already in force, nor on a
// second hit-stop in the same step.
GAME_SCRIPT(momentDelay)
{
    if (room_speed != 60) return 0;
    WITH(objControlerN)
    {
        room_speed = 30;
        self.slown = 30;
        alarm[0] = 1;
    }
    return 0;
}

GAME_SCRIPT(speedChange)
{
    // No speed to run at: the runtime would refuse it with an error. The game keeps its own.
    if (arg(0) <= 0) return 0;
    if (arg(0) > room_speed) return 0;
    room_speed = arg(0);
    WITH(objControlerN) alarm[0] = arg(1);
    return 0;
}

} // namespace game::screen_shake
