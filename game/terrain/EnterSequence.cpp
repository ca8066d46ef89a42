// EnterSequence, the fall from the surface into the well: it drags the focus point down
// ever faster, then goes to the play menu.
#include "GameNames.h"

namespace game::enter_sequence {

constexpr double kFallEnd = 1000;
constexpr double kFallGain = 0.25;

GAME_EVENT_INHERITED(EnterSequence, PreCreate, 0)

GAME_EVENT(EnterSequence, Create, 0)
{
    soundPlay(360, 80, 0, 1);
    self.myLocker = instance_find(camLocker, 0);
    self.myCam = instance_find(parentCamera, 0);
    if (instance_exists(self.myCam)) of.roomEnd(self.myCam) = -1;
    self.ysp = 0;
    // A room without a focus point falls from where the sequence was made.
    if (instance_exists(self.myLocker)) y = of.pointery(self.myLocker);
    self.blackSet = 0;
}

GAME_EVENT(EnterSequence, Step, 0)
{
    if (y < kFallEnd) {
        y += self.ysp;
    } else if (!self.blackSet) {
        self.blackSet = 1;
        alarm[0] = 5;
    }
    self.ysp += kFallGain;
    if (instance_exists(self.myLocker)) of.pointery(self.myLocker) = y;
}

GAME_EVENT(EnterSequence, Alarm, 0) { room_goto(rmPlayMenu); }

GAME_EVENT(EnterSequence, Draw, 0) {}

} // namespace game::enter_sequence
