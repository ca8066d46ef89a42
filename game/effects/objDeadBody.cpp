// The body an enemy leaves: it flies off, falls, bounces on solid ground and slides to
// rest, blinks from step 120 and vanishes into its puff at step 180. With knife and fork
// the player eats it on touch; with rest in pieces the player's bullets blow it up.
#include "GameNames.h"
#include "game/effects/WallEscape.h"

namespace game::obj_dead_body {

constexpr int32_t kPuffSprite = 102;
constexpr int32_t kEatingSound = 83;
constexpr int32_t kWallTileDepth = 100;

// Inside a wall: a wall object or a wall tile at the point.
bool WallAt(const Value& px, const Value& py)
{
    return place_meeting(px, py, parentWall) || tile_layer_find(kWallTileDepth, px, py);
}

// The body with its own mask at the point overlaps anything solid.
bool SolidAt(const Value& px, const Value& py) { return bool(place_meeting(px, py, sParentSolid)); }

// Snapped to the grid, then moved by a random offset that grows with each try that still
// lands in a wall; after 33 tries the last offset stands all the same.
void Unstick()
{
    FindClearOffset(WallAt, 32);
    x += self.rx;
    y += self.ry;
}

// A landing: a rebound at half the speed while bouncing, and once bouncing has ended the
// body lands flush on the ground (at most 16 pixels down) and rests there.
void Land()
{
    if (self.ysp <= 0) self.ysp = 0;
    if (self.bouncing && self.ysp > 0.2) {
        self.ysp *= -0.5;
        self.xsp *= 0.4;
        if (self.ysp > -0.5) self.bouncing = 0;
    }
    if (self.bouncing || self.ysp <= 0) return;
    if (SolidAt(self.xx, self.yy + 1)) {
        self.ysp = 0;
        self.xsp *= 0.5;
        if (abs(self.xsp) < 0.3) self.xsp = 0;
        return;
    }
    self.coldis = 0;
    self.i = 1;
    while (true) {
        if (SolidAt(self.xx, self.yy + self.i)) break;
        self.coldis += 1;
        self.i += 1;
        if (self.i > 16) break;
    }
    self.ysp = self.coldis;
}

void Move()
{
    if (self.ysp < -1) self.ysp += self.ugravhard;
    else self.ysp += self.ugrav;
    if (SolidAt(self.xx + self.xsp, self.yy)) {
        self.xsp *= -1;
        self.xsp *= 0.2;
    }
    if (SolidAt(self.xx, self.yy + self.ysp)) Land();
    if (abs(self.xsp) < 0.05) self.xsp = sign(self.xsp) * 0.05;
    // The Aquifer's water slows every move to a quarter; gravity stays as it is.
    if (global.area == 3) {
        self.xx += self.xsp / 4;
        self.yy += self.ysp / 4;
    } else {
        self.xx += self.xsp;
        self.yy += self.ysp;
    }
    y = round(self.yy);
    x = round(self.xx);
}

// Rest in pieces: a body shot down once active bursts into explosions that hurt enemies.
void BlowUpWhenShot()
{
    if (!self.active) self.objHp = 1;
    if (self.objHp > 0 || !self.active) return;
    instance_create(x, self.yy, bulletExplosion1);
    if (global.pugRip == 2)
        for (int32_t n = 0; n < 4; n++) instance_create(x, self.yy, bulletExplosion1);
    for (int32_t n = 0; n < 3; n++) instance_create(x, self.yy, explosionSmall);
    instance_destroy();
}

GAME_EVENT_INHERITED(objDeadBody, PreCreate, 0)

GAME_EVENT(objDeadBody, Create, 0)
{
    event_inherited();
    self.xsp = random_range(-3, 3);
    self.ysp = random_range(-2, 2);
    // Without rest in pieces bullets pass through: they hit only things with hit points.
    if (global.pugRip) self.hitEffect = 1;
    else self.objHp = 0;
    self.active = 0;
    alarm[3] = 8;
    self.hit = 0;
    self.ugrav = 0.1;
    self.ugravhard = 0.2;
    self.explosionFx = kPuffSprite;
    image_speed = choose(-0.5, -0.3, 0, 0.3, 0.5);
    self.disappearing = 0;
    self.dflash = -1;
    self.bouncing = 1;
    self.xx = x;
    self.yy = y;
    alarm[0] = 180;
    alarm[1] = 120;
    if (WallAt(x, y)) Unstick();
    self.xx = x;
    self.yy = y;
}

// A time stop holds alarms 0 to 2 and the motion; alarm 3 runs on, and so does the blink.
GAME_EVENT(objDeadBody, Step, 0)
{
    if (!TimeStopBound()) {
        for (self.i = 0; self.i <= 2; self.i += 1)
            if (alarm[self.i] > 0) alarm[self.i] += 1;
    } else {
        Move();
        if (global.pugRip) BlowUpWhenShot();
    }
    if (self.disappearing) self.dflash = -self.dflash;
    else self.dflash = -1;
}

GAME_EVENT(objDeadBody, Step, 2) { scrOutofview(); }

GAME_EVENT(objDeadBody, Alarm, 0)
{
    self.myExplosion = instance_create(x, y, fxJobutsu);
    of.sprite_index(self.myExplosion) = self.explosionFx;
    instance_destroy();
}

GAME_EVENT(objDeadBody, Alarm, 1) { self.disappearing = 1; }

GAME_EVENT(objDeadBody, Alarm, 2) { self.hit = 0; }

GAME_EVENT(objDeadBody, Alarm, 3) { self.active = 1; }

// Knife and fork: the player eats an active body, and the blood bursts at the player.
GAME_EVENT(objDeadBody, Collision, objPlayer_n)
{
    if (!global.pugKnifefork || global.death || !self.active) return;
    global.bodiesEaten += 1;
    soundPlayOL(kEatingSound, 80, 0, 1, "UI");
    for (int32_t n = 0; n < 5; n++) instance_create(global.plx, global.ply, fxBlood);
    instance_destroy();
}

GAME_EVENT(objDeadBody, Collision, subparentEnemy) {}

GAME_EVENT(objDeadBody, Collision, parentWall) {}

GAME_EVENT(objDeadBody, Draw, 0)
{
    if (!self.dflash) drawFx();
}

} // namespace game::obj_dead_body
