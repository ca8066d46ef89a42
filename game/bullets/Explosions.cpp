// The explosions: shake, sound and hit-stop at once, then they hurt every enemy, shootable
// thing and breakable wall they overlap once, while their animation passes a window of
// frames, and end with it. explosionSmall has no behaviour of its own.
#include "game/bullets/BulletLife.h"

namespace game::explosions {

constexpr int32_t kExplosionSprite = 461;
// Explosions made on one spot step off each other in diagonal steps of 3 pixels; a spot
// covered for good would hold the walk for ever, so it gives up after this many steps.
constexpr int32_t kSpreadSteps = 256;

// One step of the spread, 3 or -3, drawn as choose(3, -3) draws it, through its direct entry.
double SpreadStep() { return kit::choose(3, -3).Real(); }

void Detonate(const Value& startFrame, const Value& endFrame)
{
    event_inherited();
    self.bdmg = 50;
    self.bConsistent = 1;
    self.damageStart = 0;
    self.damageStartFrame = startFrame;
    self.damageEnd = 0;
    self.damageEndFrame = endFrame;
}

void Bang()
{
    scrSShake(6, 8);
    soundPlayOL(choose(91, 92, 93), 60, 0, 1, "gunwall");
    momentDelay();
}

void WindowStep()
{
    if (image_index > self.damageStartFrame) self.damageStart = 1;
    if (image_index > self.damageEndFrame) self.damageEnd = 1;
    if (TimeStopBound()) {
        image_speed = self.imgSp;
    } else {
        image_speed = 0;
        alarmStop(0);
    }
}

bool WindowOpen() { return self.damageStart && !self.damageEnd; }

void HitEnemy()
{
    if (WindowOpen()) scrTypicalExplosionDamage();
}

void HitThing()
{
    if (WindowOpen() && BulletHitThingOnce()) scrFlashballfx(x, y, 1, 0, 0);
}

void HitWall()
{
    if (WindowOpen()) BulletHitWallOnce();
}

GAME_EVENT_INHERITED(bulletExplosion1, PreCreate, 0)

GAME_EVENT(bulletExplosion1, Create, 0)
{
    Detonate(2, 3);
    Bang();
    self.imgSp = random_range(0.25, 0.4);
    image_speed = self.imgSp;
    image_xscale = choose(1, -1);
    image_angle = choose(0, 90, 180, 270);
    // The walk keeps its spot beside x and y, rounded to single precision as they are:
    // each store stays, as each marks the explosion moved, and the reads of it go.
    float spotX = float(x.Get().Real()), spotY = float(y.Get().Real());
    for (int32_t step = 0; step < kSpreadSteps; step++) {
        if (collision_point(spotX, spotY, bulletExplosion1, 0, 1) == noone) break;
        x = spotX = float(spotX + SpreadStep());
        y = spotY = float(spotY + SpreadStep());
    }
}

GAME_EVENT(bulletExplosion1, Alarm, 0) { self.disregardWall = 0; }
GAME_EVENT(bulletExplosion1, Step, 0) { WindowStep(); }
GAME_EVENT(bulletExplosion1, Collision, subparentEnemy) { HitEnemy(); }
GAME_EVENT(bulletExplosion1, Collision, subparentShootableWall) { HitWall(); }
GAME_EVENT(bulletExplosion1, Collision, parentShootableThing) { HitThing(); }
GAME_EVENT(bulletExplosion1, Other, 7) { action_kill_object(); }
GAME_EVENT(bulletExplosion1, Draw, 0) { drawFx(); }

GAME_EVENT_INHERITED(bulletExplosion, PreCreate, 0)

GAME_EVENT(bulletExplosion, Create, 0)
{
    Detonate(0, 5);
    sprite_index = kExplosionSprite;
    Bang();
    self.imgSp = random_range(0.3, 0.4);
    image_speed = self.imgSp;
    image_xscale = choose(1, -1);
    y += 8;
    image_angle = 180;
}

GAME_EVENT(bulletExplosion, Alarm, 0) { self.disregardWall = 0; }
GAME_EVENT(bulletExplosion, Step, 0) { WindowStep(); }
GAME_EVENT(bulletExplosion, Collision, subparentEnemy) { HitEnemy(); }
GAME_EVENT(bulletExplosion, Collision, subparentShootableWall) { HitWall(); }
GAME_EVENT(bulletExplosion, Collision, parentShootableThing) { HitThing(); }
GAME_EVENT(bulletExplosion, Other, 7) { action_kill_object(); }
GAME_EVENT(bulletExplosion, Draw, 0) { drawFx(); }

GAME_EVENT_INHERITED(explosionSmall, PreCreate, 0)

} // namespace game::explosions
