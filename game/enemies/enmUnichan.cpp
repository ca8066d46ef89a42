// The unichan: only gravity moves it, tied to the view: just below the view's bottom it
// drops fast, so it has landed before it scrolls into sight, and far below it skips its
// own move until the pending fall meets a floor. A sideways push comes back off a wall at
// 30 %. Every touch hurts; only damage ends it.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_unichan {

constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = 330};

GAME_EVENT_INHERITED(enmUnichan, PreCreate, 0)

GAME_EVENT(enmUnichan, Create, 0)
{
    event_inherited();
    self.normalSpr = 327;
    self.stunSpr = 328;
    mask_index = self.normalSpr;
    self.ehp = 10;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 1;
    self.imgSp = 0.05;
    image_speed = self.imgSp;
}

GAME_EVENT(enmUnichan, Alarm, 0) { self.hitStun = 0; }

void Fall()
{
    self.ysp += global.grav;
    self.bottomline = __view_get(1, 0) + __view_get(3, 0);
    if (y > self.bottomline && y < self.bottomline + 64) self.ysp = 8;
    EnemyStun();
    scrCheckCollisionWith(sParentSolid);
    if (self.xcollision != 0) self.xsp *= -0.3;
    if (self.ycollision != 0) self.ysp = 0;
    // One caught inside a wall rises out of it a pixel a step.
    if (place_meeting(x, y, parentWall)) self.yy -= 1;
    if (y < self.bottomline + 160) {
        self.xx += self.xsp;
        self.yy += self.ysp;
    }
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT(enmUnichan, Step, 0)
{
    if (!EnemyFrozen(kFrame)) Fall();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmUnichan, Step, 2) { scrOutofview(); }

GAME_EVENT(enmUnichan, Collision, objPlayer_n) { scrTypicalDamage(1, 3, 2); }

} // namespace game::enm_unichan
