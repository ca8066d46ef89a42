// The laser: each step it traces a ray along bDir to the first thing that stops it,
// jumps there, lays trail pieces along the way and resolves what lies at its new point.
// fxLaserTrail is one piece of that trail.
#include "game/bullets/BulletLife.h"

namespace game::bullet_laser {

// The bounds end every ray, since one component of its step never falls below 1 pixel;
// the cap only keeps a room of unusual size from holding the step for long.
constexpr int32_t kRayPasses = 8192;

// Something near the next step (an enemy in a band 8 pixels wider than the ray on each
// side, a wall or a shootable thing on the segment): the step is to be halved.
bool NearSomething(const Value& ax, const Value& ay)
{
    return collision_rectangle(x - 8, y, x + 8 + ax, y + ay, subparentEnemy, 0, 0) != noone ||
           collision_line(x, y, x + ax, y + ay, subparentSolidWall, 0, 0) != noone ||
           collision_line(x, y, x + ax, y + ay, parentShootableThing, 0, 0) != noone;
}

bool Stops(const Value& px, const Value& py)
{
    if (place_meeting(px, py, subparentEnemy)) return true;
    if (self.bWave) {
        return position_meeting(px, py, subparentShootableWall) || place_meeting(px, py, parentShootableThing);
    }
    if (position_meeting(px, py, subparentSolidWall)) return true;
    return place_meeting(px, py, parentShootableThing) &&
           of.objHp(instance_place(px, py, parentShootableThing)) > 0;
}

bool OutOfBounds(const Value& px, const Value& py)
{
    const Value top = __view_get(1, 0);
    return py > top + __view_get(3, 0) || py < top || px < 0 || px > room_width;
}

void Trace()
{
    self.d2wx = 0;
    self.d2wy = 0;
    self.addAmt = 8;
    self.xadd = lengthdir_x(self.addAmt, self.bDir);
    self.yadd = lengthdir_y(self.addAmt, self.bDir);
    for (int32_t pass = 0; pass < kRayPasses; pass++) {
        if (NearSomething(self.d2wx + self.xadd, self.d2wy + self.yadd)) {
            self.xadd /= 2;
            self.yadd /= 2;
            if (abs(self.xadd) < 1) self.xadd = sign(self.xadd);
            if (abs(self.yadd) < 1) self.yadd = sign(self.yadd);
        }
        self.d2wx += self.xadd;
        self.d2wy += self.yadd;
        const Value px = x + self.d2wx, py = y + self.d2wy;
        if (Stops(px, py) || OutOfBounds(px, py)) break;
    }
}

// The first trace's pieces start high and fall by trailRate, so the trail vanishes from
// its start; later traces lay them all at 4.
void LayTrail()
{
    if (self.wallMet == 1) self.trailIndex = 4;
    else if (abs(self.d2wy) < 120) self.trailIndex = round(abs(self.d2wy) / 20) + 2;
    else self.trailIndex = 8;
    self.trailxAdd = lengthdir_x(8, self.bDir);
    self.trailyAdd = lengthdir_y(8, self.bDir);
    self.trx = 0;
    self.try_ = 0;
    do {
        self.myTrail = instance_create(x + self.trx, y + self.try_, fxLaserTrail);
        of.sprite_index(self.myTrail) = sprite_index;
        of.image_index(self.myTrail) = self.trailIndex;
        of.image_angle(self.myTrail) = self.bDir + 90;
        if (self.wallMet == 0 && self.trailIndex > 0) self.trailIndex -= self.trailRate;
        self.trx += self.trailxAdd;
        self.try_ += self.trailyAdd;
    } while (!(abs(self.try_) > abs(self.d2wy) || abs(self.trx) > abs(self.d2wx)));
}

void HitWall()
{
    self.thatWall = instance_position(x, y, parentWall);
    if (BulletBreakable(self.thatWall)) {
        if (of.wallHp(self.thatWall) > 0) {
            of.wallHp(self.thatWall) -= self.bdmg;
            if (!self.bConsistent) instance_destroy();
        }
    } else if (!self.bWave) {
        scrEffectSpawn(x, y, self.hitWallFx, 0.5, 0, -10000);
        scrSmokefx(x, y, 1, 0);
        soundPlay(15, 30, 0, 1);
        instance_destroy();
    }
    if (self.bExplode && !self.bWave) instance_create(x, y, bulletExplosion1);
}

void HitThing()
{
    self.thatThing = instance_place(x, y, parentShootableThing);
    if (!(of.objHp(self.thatThing) > 0)) return;
    of.objHp(self.thatThing) -= self.bdmg;
    scrFlashballfx(x, y, 1, 0, 0);
    if (!self.bConsistent) instance_destroy();
}

void Resolve()
{
    if (position_meeting(x, y, parentWall) &&
        collision_line(x, y, x + self.xsp, y + self.ysp, subparentEnemy, 0, 0) == noone) {
        HitWall();
    } else if (place_meeting(x, y, parentShootableThing)) {
        HitThing();
    }
}

GAME_EVENT_INHERITED(bulletLaser, PreCreate, 0)

GAME_EVENT(bulletLaser, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    x = round(x);
    y = round(y);
    self.xsp = 0;
    self.ysp = 0;
    self.hitWallFx = 96;
    self.trailRate = 0.25;
    self.allSet = 0;
    self.wallMet = 0;
}

GAME_EVENT(bulletLaser, Step, 0)
{
    if (!self.allSet) {
        BulletSpread();
        self.allSet = 1;
    }
    Trace();
    LayTrail();
    self.wallMet = 1;
    x += self.d2wx;
    y += self.d2wy;
    Resolve();
}

GAME_EVENT(bulletLaser, Step, 2) { BulletCull(); }
GAME_EVENT(bulletLaser, Collision, subparentEnemy) { LaserHitsEnemy(); }
// Drawn from its creation on, unlike the other bullets.
GAME_EVENT(bulletLaser, Draw, 0) { draw_self(); }

GAME_EVENT_INHERITED(fxLaserTrail, PreCreate, 0)

GAME_EVENT(fxLaserTrail, Create, 0)
{
    self.xx = x;
    self.yy = y;
    image_speed = 0.8;
    image_xscale = 1;
}

GAME_EVENT(fxLaserTrail, Step, 0)
{
    x = self.xx;
    y = self.yy;
}

GAME_EVENT(fxLaserTrail, Other, 7) { instance_destroy(); }

} // namespace game::bullet_laser
