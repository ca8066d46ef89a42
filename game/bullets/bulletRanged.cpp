// The bullet of every gun but the laser, and the shockwave that lives exactly as it
// does: full speed for the gun's range time, then a fifth slower every step, and below 3
// pixels a step its animation plays out and ends it.
#include "game/bullets/BulletLife.h"

namespace game::bullet_ranged {

void RangedCreate()
{
    event_inherited();
    bulPropertyCheck();
    image_speed = 0;
    self.bWave = 0;
    self.allSet = 0;
    self.animation = 0;
    image_index = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.imgSp = random_range(0.4, 0.6);
    self.bSpeed += random_range(-global.pBulSpecial[0], 0);
    self.declSp = 0.8;
    self.decelerate = 0;
    self.decTimer = global.pBulSpecial[1];
    if (global.pugLasersight) self.decTimer += floor(self.decTimer / 3);
    alarm[0] = self.decTimer;
}

GAME_EVENT_INHERITED(bulletRanged, PreCreate, 0)
GAME_EVENT(bulletRanged, Create, 0) { RangedCreate(); }
GAME_EVENT(bulletRanged, Alarm, 0) { self.decelerate = 1; }
GAME_EVENT(bulletRanged, Step, 0) { BulletBrakingStep(self.imgSp); }
GAME_EVENT(bulletRanged, Step, 2) { BulletCull(); }
GAME_EVENT(bulletRanged, Collision, subparentEnemy) { scrTypicalBulletDamage(); }
GAME_EVENT(bulletRanged, Other, 7) { action_kill_object(); }
GAME_EVENT(bulletRanged, Draw, 0) { BulletDrawWhenSet(); }

GAME_EVENT_INHERITED(Shockwave, PreCreate, 0)
GAME_EVENT(Shockwave, Create, 0) { RangedCreate(); }
GAME_EVENT(Shockwave, Alarm, 0) { self.decelerate = 1; }
// A wall-following step that nothing arms: it does nothing.
GAME_EVENT(Shockwave, Alarm, 1) {}
GAME_EVENT(Shockwave, Step, 0) { BulletBrakingStep(self.imgSp); }
GAME_EVENT(Shockwave, Step, 2) { BulletCull(); }
GAME_EVENT(Shockwave, Collision, subparentEnemy) { scrTypicalBulletDamage(); }
GAME_EVENT(Shockwave, Other, 7) { action_kill_object(); }
GAME_EVENT(Shockwave, Draw, 0) { BulletDrawWhenSet(); }

} // namespace game::bullet_ranged

namespace game {

void BulletBrakingStep(const Value& fadeSpeed)
{
    if (!self.allSet) {
        BulletSpread();
        BulletAim();
        image_angle = self.bDir;
        self.allSet = 1;
    }
    if (self.decelerate) self.bSpeed *= self.declSp;
    image_angle = self.bDir;
    if (self.bSpeed < 3 && self.animation == 0) {
        self.animation = 1;
        image_speed = fadeSpeed;
    }
    BulletAim();
    scrBulCheckSolid();
    BulletFly();
}

} // namespace game
