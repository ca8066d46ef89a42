// The overhead notice: its sprite rides over the player, rising about 20 pixels above
// it, blinking from step 40 and gone at step 60. Its creator gives it its sprite.
#include "RisingText.h"

namespace game::overhead_notif {

GAME_EVENT_INHERITED(OverheadNotif, PreCreate, 0)

GAME_EVENT(OverheadNotif, Create, 0)
{
    RisingNotice_Create(-3, 60, 40);
    self.yyy = 0;
    image_speed = 0;
}

GAME_EVENT(OverheadNotif, Alarm, 0) { action_kill_object(); }

GAME_EVENT(OverheadNotif, Alarm, 1) { self.flashing = 1; }

GAME_EVENT(OverheadNotif, Step, 0)
{
    self.yyy += self.ysp;
    self.yy = global.ply + self.yyy;
    self.xx = global.plx;
    self.ysp *= self.decreaseBy;
    roundPosition();
    if (self.flashing) self.drawing = -self.drawing;
}

GAME_EVENT(OverheadNotif, Draw, 0)
{
    if (self.drawing) draw_self();
}

} // namespace game::overhead_notif
