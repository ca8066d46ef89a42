// The plain player bullet: straight at the gun's speed.
#include "game/bullets/BulletLife.h"

namespace game::bullet_standard {

// Create leaves allSet at 0 so that the first Step can fix the aim, angle and muzzle effect once;
// later Steps only check ahead and fly.
GAME_EVENT_INHERITED(bulletStandard, PreCreate, 0)

GAME_EVENT(bulletStandard, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    image_speed = 0.3;
    self.allSet = 0;
    image_index = 0;
    BulletForgetHits();
}

GAME_EVENT(bulletStandard, Step, 0)
{
    if (!self.allSet) {
        BulletSpread();
        BulletAim();
        image_angle = self.bDir;
        scrEffectSpawn(x, y, self.mFlash, 0.5, self.bDir, 0);
        self.allSet = 1;
    }
    // Must come before BulletFly: it probes from the current x and y along xsp and ysp, the
    // stretch about to be flown.
    scrBulCheckSolid();
    BulletFly();
}

GAME_EVENT(bulletStandard, Step, 2) { BulletCull(); }

GAME_EVENT(bulletStandard, Collision, subparentEnemy) { scrTypicalBulletDamage(); }

GAME_EVENT(bulletStandard, Draw, 0) { BulletDrawWhenSet(); }

} // namespace game::bullet_standard
