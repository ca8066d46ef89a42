// The thrown player bullet: gravity pulls it down and its sideways speed fades.
#include "game/bullets/BulletLife.h"

namespace game::bullet_physic {

GAME_EVENT_INHERITED(bulletPhysic, PreCreate, 0)

GAME_EVENT(bulletPhysic, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    image_speed = 0;
    self.allSet = 0;
    image_index = 0;
    self.ugrav = 0.1;
    BulletForgetHits();
}

GAME_EVENT(bulletPhysic, Step, 0)
{
    if (!self.allSet) {
        BulletSpread();
        // Thrown sideways at a fixed 5 whatever the gun's speed.
        self.xsp = lengthdir_x(5, self.bDir);
        self.ysp = lengthdir_y(self.bSpeed, self.bDir);
        image_angle = self.bDir;
        scrEffectSpawn(x, y, self.mFlash, 0.5, self.bDir, 0);
        self.allSet = 1;
    }
    scrBulCheckSolid();
    self.ysp += self.ugrav;
    self.xsp *= 0.97;
    BulletFly();
}

GAME_EVENT(bulletPhysic, Step, 2) { BulletCull(); }

GAME_EVENT(bulletPhysic, Collision, subparentEnemy) { scrTypicalBulletDamage(); }

GAME_EVENT(bulletPhysic, Draw, 0) { BulletDrawWhenSet(); }

} // namespace game::bullet_physic
