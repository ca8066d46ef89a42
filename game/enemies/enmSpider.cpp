// The spider: under a ceiling it hangs on a thread and bobs about the thread's end until
// the player passes within 160 pixels straight below it in view, or its anchor goes; then
// it falls, and on the ground it walks and pauses by turns, turning at walls and ledges.
// Its thread shows until it first lands, at most 160 pixels long.
#include "game/enemies/EnemyFrame.h"

namespace game::enm_spider {

constexpr int32_t kIdleSprite = 237, kGroundStunSprite = 238, kWalkSprite = 239, kHangSprite = 240;
constexpr int32_t kHangStunSprite = 241;
constexpr EnemyFrame kFrame = {.heldAlarms = 0, .stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

bool Crosses(const Value& length, int32_t target) { return collision_line(x, y, x, y + length, target, false, false) != noone; }

// A ceiling within 16 pixels above (a platform within 24), and no floor within 16 below; the
// thread then shortens until nothing lies within 8 pixels below its end.
void HangIfItCan()
{
    if (collision_line(x, y, x, y - 16, parentWall, false, false) != noone) {
        self.hanging = 1;
    } else if (collision_line(x, y, x, y - 24, parentThinwall, false, false) != noone) {
        self.hanging = 1;
        self.weby = ystart - 20;
    } else {
        self.hanging = 0;
    }
    if (!self.hanging) return;
    if (Crosses(16, sParentSolid)) {
        self.hanging = 0;
        return;
    }
    while (Crosses(self.webLength + 8, sParentSolid)) self.webLength -= 2;
}

void TurnAround()
{
    self.walkdir = self.walkdir * -1;
    self.xsp = self.walksp * self.walkdir;
}

void Walk()
{
    if (mask_index != kIdleSprite) mask_index = kIdleSprite;
    if (self.stunSpr != kGroundStunSprite) self.stunSpr = kGroundStunSprite;
    if (!self.grounded) self.walking = -1;
    if (self.grounded) {
        self.normalSpr = self.walking ? kWalkSprite : kIdleSprite;
        if (!self.landed) self.landed = 1;
    } else {
        self.normalSpr = kHangSprite;
    }
    self.ysp += global.grav;
    self.xsp = self.walking ? self.walksp * self.walkdir : Value(0);
    if (!place_meeting(x, y + 1, sParentSolid)) self.grounded = 0;
    // Onto a platform or a wall only from above, and never from inside a platform.
    const int32_t floors[] = {parentThinwall, parentWall};
    for (int32_t floor : floors) {
        scrCheckCollisionWith(floor);
        if (self.ycollision == 1 && !place_meeting(self.xx, self.yy, parentThinwall)) {
            self.grounded = 1;
            self.ysp = 0;
        }
    }
    if (self.xcollision != 0) {
        TurnAround();
    } else if (self.grounded &&
               collision_point(self.xx + 4 * sign(self.xsp), self.yy + 9, sParentSolid, false, false) == noone) {
        TurnAround();
    }
}

void Hang()
{
    self.normalSpr = kHangSprite;
    if (Crosses(160, objPlayer_n) && scrInView(0, 0, 0)) self.hanging = 0;
    if (y < self.weby + self.webLength) self.ysp += self.boingAccl;
    else self.ysp -= self.boingAccl;
    if (place_meeting(x, y, parentWall) && self.weby + self.webLength > ystart + 16) self.webLength -= 2;
    if (!place_meeting(x, self.weby, sParentSolid)) self.hanging = 0;
    if (abs(self.ysp) - self.maxsp > 0.00001) self.ysp = self.maxsp * sign(self.ysp);
}

GAME_EVENT_INHERITED(enmSpider, PreCreate, 0)

GAME_EVENT(enmSpider, Create, 0)
{
    event_inherited();
    self.normalSpr = sprite_index;
    self.stunSpr = kHangStunSprite;
    self.deadSpr = 291;
    self.weby = ystart - 8;
    self.webLength = irandom_range(32, 64);
    self.maxsp = 1;
    self.boingAccl = 0.1;
    HangIfItCan();
    mask_index = self.hanging ? kHangSprite : kIdleSprite;
    self.landed = 0;
    self.walking = -1;
    self.walksp = 0.5;
    self.walkdir = 1;
    self.grounded = 0;
    self.ehp = 15;
    self.xsp = 0;
    self.ysp = 0;
    self.randomCycle = irandom_range(60, 180);
    alarm[1] = self.randomCycle;
    self.xx = x;
    self.yy = y;
    self.money = 1;
    self.imgSp = 0.25;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSpider, Alarm, 0) { self.hitStun = 0; }

// Walking spells and pauses, all its life; in the air the pauses hold.
GAME_EVENT(enmSpider, Alarm, 1)
{
    self.walking = self.walking * -1;
    self.randomCycle = irandom_range(60, 180);
    alarm[1] = self.randomCycle;
}

GAME_EVENT(enmSpider, Step, 0)
{
    if (!EnemyFrozen(kFrame)) {
        EnemyHitBlock(kFrame);
        EnemySpriteSwap();
        if (!self.hanging) Walk();
        else Hang();
        self.xx += self.xsp;
        self.yy += self.ysp;
        x = round(self.xx);
        y = round(self.yy);
        xscaleXsp();
    }
    if (EnemyDead()) EnemyDie(kDeath);
    if (y - self.weby > 160) self.weby = y - 160;
}

GAME_EVENT(enmSpider, Step, 2) { scrOutofview(); }

GAME_EVENT(enmSpider, Collision, objPlayer_n) { typStompable(); }

// Of two spiders on one column the one with the greater id pauses; two paused ones both walk.
GAME_EVENT(enmSpider, Collision, enmSpider)
{
    if (other.walking) {
        if (x == other.x && id > other.id) self.walking = -1;
    } else if (!self.walking) {
        self.walking = 1;
    }
}

GAME_EVENT(enmSpider, Draw, 0)
{
    drawShade();
    if (!self.landed) {
        draw_set_colour(16777215);
        draw_line(x, y, x, self.weby);
    }
    draw_self();
}

} // namespace game::enm_spider
