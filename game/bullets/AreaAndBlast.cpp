// The area bullet and the blast of the rocket jump and the blast module: they stand where
// they were made, hurt what they cover once each until their image passes frame 3, and
// end with their animation.
#include "game/bullets/BulletLife.h"

namespace game::area_and_blast {

void Standing()
{
    self.bConsistent = 1;
    self.bWave = 1;
    self.allSet = 1;
    self.damageEnd = 0;
    self.damageEndFrame = 3;
}

void WindowStep()
{
    if (image_index > self.damageEndFrame) self.damageEnd = 1;
}

void HitThing()
{
    if (!self.damageEnd && BulletHitThingOnce()) scrFlashballfx(x, y, 1, 0, 0);
}

// Only breakable walls count; the plain ones neither stop nor end it.
void HitWall()
{
    if (self.damageEnd || !BulletBreakable(other.id)) return;
    BulletHitWallOnce();
}

GAME_EVENT_INHERITED(bulletArea, PreCreate, 0)

GAME_EVENT(bulletArea, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    Standing();
    image_speed = 0.6;
}

GAME_EVENT(bulletArea, Alarm, 0) { self.disregardWall = 0; }

GAME_EVENT(bulletArea, Step, 0)
{
    image_angle = self.bDir;
    WindowStep();
}

GAME_EVENT(bulletArea, Collision, objPlayer_n) {}

GAME_EVENT(bulletArea, Collision, subparentEnemy)
{
    if (!self.damageEnd) scrTypicalBulletDamage();
}

GAME_EVENT(bulletArea, Collision, subparentSolidWall) { HitWall(); }
GAME_EVENT(bulletArea, Collision, parentShootableThing) { HitThing(); }
GAME_EVENT(bulletArea, Other, 7) { action_kill_object(); }

GAME_EVENT_INHERITED(bulletBlast, PreCreate, 0)

GAME_EVENT(bulletBlast, Create, 0)
{
    event_inherited();
    self.bdmg = 50;
    self.bDir = 270;
    Standing();
    scrSShake(6, 8);
    momentDelay();
    image_index = 0;
    image_speed = 0.5;
    image_xscale = choose(1, -1);
}

GAME_EVENT(bulletBlast, Alarm, 0) { self.disregardWall = 0; }
GAME_EVENT(bulletBlast, Step, 0) { WindowStep(); }
GAME_EVENT(bulletBlast, Collision, objPlayer_n) {}

GAME_EVENT(bulletBlast, Collision, subparentEnemy)
{
    if (!self.damageEnd) scrTypicalExplosionDamage();
}

GAME_EVENT(bulletBlast, Collision, subparentSolidWall) { HitWall(); }
GAME_EVENT(bulletBlast, Collision, parentShootableThing) { HitThing(); }
GAME_EVENT(bulletBlast, Other, 7) { action_kill_object(); }

} // namespace game::area_and_blast
