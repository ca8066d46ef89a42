// The rocket: speeds up to 8 pixels a step and bursts into four explosions on the first
// solid wall or enemy it touches.
#include "game/bullets/BulletLife.h"

namespace game::bullet_rocket {

void Burst()
{
    for (int32_t n = 0; n < 4; n++) instance_create(x, y, bulletExplosion1);
    instance_destroy();
}

GAME_EVENT_INHERITED(bulletRocket, PreCreate, 0)

GAME_EVENT(bulletRocket, Create, 0)
{
    event_inherited();
    bulPropertyCheck();
    image_speed = 0;
    self.allSet = 0;
    image_index = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.maxsp = 8;
    self.bSpeed += random_range(-global.pBulSpecial[0], 0);
}

GAME_EVENT(bulletRocket, Alarm, 0) {}

GAME_EVENT(bulletRocket, Step, 0)
{
    if (!self.allSet) {
        BulletSpread();
        image_angle = self.bDir;
        self.allSet = 1;
    }
    self.bSpeed += 0.05;
    if (self.bSpeed > self.maxsp) self.bSpeed = self.maxsp;
    image_angle = self.bDir;
    BulletAim();
    BulletFly();
}

GAME_EVENT(bulletRocket, Step, 2) { BulletCull(); }
GAME_EVENT(bulletRocket, Collision, subparentEnemy) { Burst(); }
GAME_EVENT(bulletRocket, Collision, subparentSolidWall) { Burst(); }
GAME_EVENT(bulletRocket, Other, 7) { action_kill_object(); }
GAME_EVENT(bulletRocket, Draw, 0) { BulletDrawWhenSet(); }

} // namespace game::bullet_rocket
