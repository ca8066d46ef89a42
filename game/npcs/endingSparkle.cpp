// The ending's sparkles: one rises from the bottom of the view at each alarm, the alarms
// coming faster (two thirds of the last interval, down to a floor) while the credits run
// and one step slower each once they have ended; the camera's closing pan ends them.
#include "game/npcs/EndingCamera.h"

namespace game::ending_sparkle {

GAME_EVENT_INHERITED(endingSparkle, PreCreate, 0)

GAME_EVENT(endingSparkle, Create, 0)
{
    self.sparkleTimer = 120;
    self.sparkleTimerMin = 3;
    if (global.lowSpec) self.sparkleTimerMin = 12;
    alarm[0] = self.sparkleTimer;
}

// The sparkle's picture stays upright while it rises.
GAME_EVENT(endingSparkle, Alarm, 0)
{
    const Value px = __view_get(0, 0) + 80 + random_range(-70, 70);
    const Value py = __view_get(1, 0) + global.g_cameraHeight + random_range(-16, 32);
    const Value sprite = choose(654, 655);
    const Value animation = random_range(0.05, 0.2);
    const Value speed = random_range(0.05, 1);
    emitMovingFx(px, py, sprite, animation, 90, speed);
    of.image_angle(self.myFx) = 0;
    alarm[0] = self.sparkleTimer;
    const Value state = EndingCameraState();
    if (state == 2) {
        if (self.sparkleTimer < self.sparkleTimerMin) self.sparkleTimer = self.sparkleTimerMin;
        self.sparkleTimer += 1;
    } else {
        self.sparkleTimer = self.sparkleTimer / 1.5;
        if (self.sparkleTimer < self.sparkleTimerMin) self.sparkleTimer = self.sparkleTimerMin;
    }
    if (state == 3) instance_destroy();
}

} // namespace game::ending_sparkle
