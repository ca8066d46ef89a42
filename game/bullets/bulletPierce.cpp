// The piercing bullet: its damage halves at every frame on an enemy, it drags dying
// enemies and bodies along, sticks in plain walls and blinks out.
#include "game/bullets/BulletLife.h"

namespace game::bullet_pierce {

constexpr int32_t kStuckMask = 582;

void WallOnTheWay()
{
    self.thatWall = collision_line(x, y, x + self.xsp, y + self.ysp, subparentSolidWall, 0, 1);
    BulletWalkIntoWall();
    const Value parent = object_get_parent(of.object_index(self.thatWall));
    if (parent == subparentShootableWall) {
        if (of.wallHp(self.thatWall) > 0) {
            of.wallHp(self.thatWall) -= self.bdmg;
            if (!self.bConsistent) instance_destroy();
        }
    } else if (parent == subparentSolidWall) {
        self.xsp = 0;
        self.ysp = 0;
        if (self.stuck == 0) {
            self.stuck = 1;
            mask_index = kStuckMask;
            self.bdmg = 0;
            alarm[0] = 30;
        }
    }
}

// No hit memory here: a bullet resting on a thing hurts it every frame.
void ShootableThingBelow()
{
    if (!place_meeting(x, y, parentShootableThing)) return;
    self.thatThing = instance_place(x, y, parentShootableThing);
    if (!(of.objHp(self.thatThing) > 0)) return;
    of.objHp(self.thatThing) -= self.bdmg;
    scrFlashballfx(x, y, 1, 0, 0);
    if (!self.bConsistent) instance_destroy();
}

GAME_EVENT_INHERITED(bulletPierce, PreCreate, 0)

GAME_EVENT(bulletPierce, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    image_speed = 0;
    self.disap = 0;
    self.allSet = 0;
    image_index = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.stuck = 0;
    self.bSpeed += random_range(-global.pBulSpecial[0], 0);
}

GAME_EVENT(bulletPierce, Alarm, 0)
{
    self.disap = 1;
    alarm[1] = 30;
}

GAME_EVENT(bulletPierce, Alarm, 1) { instance_destroy(); }

GAME_EVENT(bulletPierce, Step, 0)
{
    if (!self.allSet) {
        BulletSpread();
        BulletAim();
        image_angle = self.bDir;
        self.allSet = 1;
    }
    image_angle = self.bDir;
    self.disap = -self.disap;
    BulletAim();
    if (BulletWallOnTheWay()) WallOnTheWay();
    else ShootableThingBelow();
    BulletFly();
}

GAME_EVENT(bulletPierce, Step, 2) { BulletCull(); }

GAME_EVENT(bulletPierce, Collision, subparentEnemy)
{
    scrTypicalBulletDamage();
    if (other.ehp < 0) {
        other.xx = x;
        other.yy = y;
    }
    self.bdmg = round(self.bdmg / 2);
}

// A body on the way travels with the bullet until the bullet crosses a thin platform.
GAME_EVENT(bulletPierce, Collision, objDeadBody)
{
    other.xsp = 0;
    other.ysp = 0;
    other.bouncing = 0;
    if (!place_meeting(x, y, parentThinwall)) {
        other.yy = y;
        other.xsp = self.xsp;
        other.ysp = self.ysp;
    }
}

GAME_EVENT(bulletPierce, Other, 7) { action_kill_object(); }

GAME_EVENT(bulletPierce, Draw, 0)
{
    if (self.allSet && !(self.disap > 0.5)) draw_self();
}

} // namespace game::bullet_pierce
