// The leaper: faces one way for its whole life and, standing on a solid, leaps a low arc
// ahead whenever the player comes into the 160-pixel strip in front of it, at most once
// every 25 steps, time stop or not; bullets only make it flinch, a stomp kills it.
#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game::enm_leapon {

constexpr int32_t kSprite = 303, kBodySprite = 291;
constexpr EnemyFrame kFrame = {.stunAlarm = 0};
constexpr EnemyDeath kDeath = {.body = kDeadSpr};

// One placed inside a wall tries 16 pixels up, down, left and right, then 32 from there; a
// leaper that neither pass frees is removed.
void Unstick()
{
    if (!place_meeting(x, y, parentWall)) return;
    for (self.i = 16; self.i <= 32; self.i += 16) {
        if (!place_meeting(x, y - self.i, parentWall)) y -= self.i;
        else if (!place_meeting(x, y + self.i, parentWall)) y += self.i;
        else if (!place_meeting(x - self.i, y, parentWall)) x -= self.i;
        else if (!place_meeting(x + self.i, y, parentWall)) x += self.i;
    }
    if (place_meeting(x, y, parentWall)) instance_destroy();
}

bool PlayerInStrip()
{
    return collision_rectangle(x, y - 16, x + 160 * self.facing, y + 8, objPlayer_n, false, false) != noone;
}

GAME_EVENT_INHERITED(enmLeapon, PreCreate, 0)

GAME_EVENT(enmLeapon, Create, 0)
{
    event_inherited();
    self.bulletImmune = 1;
    self.normalSpr = kSprite;
    self.stunSpr = kSprite;
    self.deadSpr = kBodySprite;
    self.ehp = 15;
    self.xsp = 0;
    self.ysp = 0;
    self.leapspy = -2;
    self.leapspx = 3;
    self.leapt = 0;
    self.facing = choose(1, -1);
    image_xscale = self.facing;
    Unstick();
    self.xx = x;
    self.yy = y;
    self.money = 6;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
}

GAME_EVENT(enmLeapon, Alarm, 0) { self.hitStun = 0; }

GAME_EVENT(enmLeapon, Alarm, 1) { self.leapt = 0; }

// The take-off step still stands on its floor, so the 25 steps to the next leap count
// from it.
GAME_EVENT(enmLeapon, Step, 0)
{
    self.ysp += global.grav;
    if (PlayerInStrip() && self.grounded == 1 && self.leapt == 0) {
        self.ysp = self.leapspy;
        self.xsp = self.leapspx * self.facing;
        self.leapt = 1;
    }
    EnemyHopperCollide(-0.3);
    if (!self.grounded) self.xx += self.xsp;
    if (self.grounded == 1 && self.leapt == 1) {
        self.leapt = 2;
        alarm[1] = 25;
    }
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
    EnemyHitBlock(kFrame);
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kDeath);
}

GAME_EVENT(enmLeapon, Step, 2) { scrOutofview(); }

GAME_EVENT(enmLeapon, Collision, objPlayer_n) { typStompable(); }

} // namespace game::enm_leapon
