// The poofer bullet: a slow puff that flies straight for 64 pixels from where it was made,
// then slows by a tenth a step while its animation plays out, and is gone at its end. It
// hurts the player and pops on it and on solid walls; the view does not cull it. Its firer
// sets its direction, and sometimes its speed, before its first step.
#include "game/enemies/EnemyBullet.h"

namespace game::poofer_bullet {

GAME_EVENT_INHERITED(pooferBullet, PreCreate, 0)

// The parent's defaults do not apply; the sprite turns to the direction.
GAME_EVENT(pooferBullet, Create, 0)
{
    EnemyBulletDefaults(1.5);
    self.ebDist = 64;
    self.imageAngled = 1;
    self.wallBound = 1;
    self.disappearSp = 0.6;
    image_speed = 0;
}

// The first step takes its velocity even in a time stop; past its distance the puff slows
// and fades, frozen or not.
GAME_EVENT(pooferBullet, Step, 0)
{
    EnemyBulletSetUp();
    if (!global.pTimeStop) EnemyBulletMove();
    EnemyBulletPlace();
    if (point_distance(xstart, ystart, x, y) > self.ebDist) {
        self.xsp *= 0.9;
        self.ysp *= 0.9;
        image_speed = self.disappearSp;
    }
}

GAME_EVENT(pooferBullet, Step, 2) {}

GAME_EVENT(pooferBullet, Collision, objPlayer_n) { EnemyBulletHitsPlayer(); }

GAME_EVENT(pooferBullet, Collision, subparentSolidWall)
{
    if (!self.wallBound) return;
    instance_destroy();
    scrFxNol(85, 0.3);
}

GAME_EVENT(pooferBullet, Other, 7) { action_kill_object(); }

GAME_EVENT(pooferBullet, Draw, 0) { draw_self(); }

} // namespace game::poofer_bullet
