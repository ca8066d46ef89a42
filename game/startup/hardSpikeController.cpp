// hardSpikeController, the hard mode's spike timer: every spike trap strikes in the one
// step of each 151 in which the flag is up.
#include "GameNames.h"

namespace game::hard_spike_controller {

GAME_EVENT_INHERITED(hardSpikeController, PreCreate, 0)

GAME_EVENT(hardSpikeController, Create, 0)
{
    self.hardSpikeInterval = 150;
    alarm[0] = self.hardSpikeInterval;
}

GAME_EVENT(hardSpikeController, Alarm, 0)
{
    if (!global.hardSpikeActivate) {
        global.hardSpikeActivate = 1;
        alarm[0] = 1;
    } else {
        global.hardSpikeActivate = 0;
        alarm[0] = self.hardSpikeInterval;
    }
}

GAME_EVENT(hardSpikeController, Step, 0)
{
    if (global.pTimeStop) alarmStop(0);
}

} // namespace game::hard_spike_controller
