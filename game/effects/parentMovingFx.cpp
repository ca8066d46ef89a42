// The moving effect parent: drifts in a straight line while it plays its sprite once,
// freezes while a time stop holds it, and is gone at the end of its animation.
#include "GameNames.h"

namespace game::parent_moving_fx {

GAME_EVENT_INHERITED(parentMovingFx, PreCreate, 0)

GAME_EVENT(parentMovingFx, Create, 0)
{
    self.xx = x;
    self.yy = y;
    self.xsp = 0;
    self.ysp = 0;
    self.imgSp = -1;
}

GAME_EVENT(parentMovingFx, Step, 0)
{
    // The creator sets image_speed only after Create has run.
    if (self.imgSp == -1) self.imgSp = image_speed;
    if (TimeStopBound()) {
        if (image_speed != self.imgSp) image_speed = self.imgSp;
        self.xx += self.xsp;
        self.yy += self.ysp;
    } else {
        if (image_speed != 0) image_speed = 0;
    }
    roundPosition();
}

GAME_EVENT(parentMovingFx, Other, 7) { action_kill_object(); }

} // namespace game::parent_moving_fx
