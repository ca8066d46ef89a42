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

GAME_EVENT(bulletArea, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) {}

GAME_EVENT(bulletArea, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3)
{
    if (!self.damageEnd) scrTypicalBulletDamage();
}

GAME_EVENT(bulletArea, Collision, a8f94fd2_b03b_4ee8_bd53_39a3c3aeb1b8) { HitWall(); }
GAME_EVENT(bulletArea, Collision, 8b217e80_8f1f_4968_b51a_49ca9cb215dd) { HitThing(); }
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
GAME_EVENT(bulletBlast, Collision, 4859914a_2f6a_451c_bb16_857a8b1bf8bf) {}

GAME_EVENT(bulletBlast, Collision, d4f7046c_7f2b_41aa_93ed_c4462a64c7d3)
{
    if (!self.damageEnd) scrTypicalExplosionDamage();
}

GAME_EVENT(bulletBlast, Collision, a8f94fd2_b03b_4ee8_bd53_39a3c3aeb1b8) { HitWall(); }
GAME_EVENT(bulletBlast, Collision, 8b217e80_8f1f_4968_b51a_49ca9cb215dd) { HitThing(); }
GAME_EVENT(bulletBlast, Other, 7) { action_kill_object(); }

} // namespace game::area_and_blast
