// The mark of a change in the flow of time: the whole game stalls for 30 ms, drops to
// 30 steps a second and climbs back to 60 in steps of 5 every 2 steps.
#include "GameNames.h"

namespace game::fx_time_change {

GAME_EVENT_INHERITED(fxTimeChange, PreCreate, 0)

GAME_EVENT(fxTimeChange, Create, 0)
{
    self.alarmAlarm = 2;
    self.speedInc = 5;
    alarm[1] = self.alarmAlarm;
    room_speed = 30;
    sleep(30);
}

GAME_EVENT(fxTimeChange, Alarm, 1)
{
    if (room_speed >= 60) {
        room_speed = 60;
        instance_destroy();
        return;
    }
    room_speed += self.speedInc;
    alarm[1] = self.alarmAlarm;
}

} // namespace game::fx_time_change
