// A fire's glow: a looping animation that flickers one pixel up or down around its
// creation height every 30 steps.
#include "GameNames.h"

namespace game::fx_fire_light {

GAME_EVENT_INHERITED(fxFireLight, PreCreate, 0)

GAME_EVENT(fxFireLight, Create, 0)
{
    image_speed = 1;
    self.shakeAlarm = 30;
    alarm[0] = self.shakeAlarm;
}

GAME_EVENT(fxFireLight, Alarm, 0)
{
    y = ystart + irandom_range(-1, 1);
    alarm[0] = self.shakeAlarm;
}

GAME_EVENT(fxFireLight, Step, 0) {}

} // namespace game::fx_fire_light
