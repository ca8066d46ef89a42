// The time stop: while it holds, an instance between the room's two 160-pixel margins
// and outside every time field is frozen, and holds its alarms.
#include "GameNames.h"

namespace game::time_stop {

GAME_SCRIPT(TimeStopBound)
{
    if (!global.pTimeStop) return 1;
    return checkTimeStopArea() ? 1 : 0;
}

GAME_SCRIPT(checkTimeStopArea)
{
    if (place_meeting(x, y, parentTimeField)) return 1;
    if (x < 160) return 1;
    if (x > room_width - 160) return 1;
    return 0;
}

// The alarm pass ran before this: each running alarm gets its step back.
GAME_SCRIPT(alarmStop)
{
    if (TimeStopBound()) return 0;
    for (self.i = 0; self.i <= arg(0); self.i += 1)
        if (alarm[self.i] > 0) alarm[self.i] += 1;
    return 0;
}

} // namespace game::time_stop
