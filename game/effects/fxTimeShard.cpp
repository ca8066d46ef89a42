// A time shard scattered by the player in a time field: it drifts, slowing 10 % a step,
// falls and bounces like the other debris outside a time stop and floats frozen in one;
// blinks from step 40, goes after 90 to 160 steps, and no more than the limit live at once.
#include "BouncingDebris.h"

namespace game::fx_time_shard {

GAME_EVENT_INHERITED(fxTimeShard, PreCreate, 0)

GAME_EVENT(fxTimeShard, Create, 0)
{
    self.xsp = irandom_range(-2, 2);
    self.ysp = choose(0, -1, -1, -1, -2, -2, -3);
    self.xx = x;
    self.yy = y;
    self.shardLimit = global.lowSpec ? 3 : 20;
    self.ugrav = 0.08;
    self.ugravhard = 0.1;
    self.imgSp = choose(-0.5, -0.3, 0, 0.3, 0.5);
    image_speed = self.imgSp;
    image_index = random(7);
    self.dissapearing = 0;
    self.dflash = -1;
    self.noTouch = 1;
    self.chkrange = 8;
    alarm[0] = random_range(90, 160);
    alarm[1] = 40;
    alarm[2] = 30;
}

GAME_EVENT(fxTimeShard, Alarm, 0) { action_kill_object(); }

GAME_EVENT(fxTimeShard, Alarm, 1) { self.dissapearing = 1; }

GAME_EVENT(fxTimeShard, Alarm, 2) { self.noTouch = 0; }

GAME_EVENT(fxTimeShard, Step, 0)
{
    // The time stop holds the life alarms 0 and 1; alarm 2 runs on.
    if (global.pTimeStop) {
        if (image_speed != 0) image_speed = 0;
        for (self.i = 0; self.i <= 1; self.i += 1)
            if (alarm[self.i] > 0) alarm[self.i] += 1;
    } else {
        if (self.ysp < -1) self.ysp += self.ugravhard;
        else self.ysp += self.ugrav;
        if (image_speed != self.imgSp) image_speed = self.imgSp;
    }
    if (Debris_SolidAt(self.xx + self.xsp, self.yy)) self.xsp = -self.xsp * 0.7;
    if (Debris_SolidAt(self.xx, self.yy + self.ysp)) {
        self.ysp = 0;
        self.xsp *= 0.7;
        image_speed = choose(-0.3, -0.1, 0, 0.1, 0.3);
    }
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    self.xx += self.xsp;
    self.yy += self.ysp;
    self.xsp *= 0.9;
    self.ysp *= 0.9;
    if (abs(self.xsp) < 0.05) self.xsp = 0;
    if (abs(self.ysp) < 0.05) self.ysp = 0;
    self.chkrange = 8;
    Debris_PushOut(self.xx, self.yy, 8);
    if (self.dissapearing) self.dflash = -self.dflash;
    else self.dflash = -1;
    if (instance_number(fxTimeShard) > self.shardLimit) instance_destroy();
    outOfView(0, 320);
    x = round(self.xx);
    y = round(self.yy);
}

// A nudge along the player's motion; the shard can be nudged again 5 steps later.
GAME_EVENT(fxTimeShard, Collision, objPlayer_n)
{
    if (self.noTouch) return;
    self.xsp = sign(other.xsp) * random(2);
    self.ysp = sign(other.ysp) * random(2);
    self.noTouch = 1;
    alarm[2] = 5;
}

GAME_EVENT(fxTimeShard, Draw, 0)
{
    if (!self.dflash) drawFx();
}

} // namespace game::fx_time_shard
