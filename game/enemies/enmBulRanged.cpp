// The short-range enemy bullet: fast for 16 steps, then braking; below 1 pixel a step its
// animation starts, and its end is the bullet's.
#include "game/enemies/EnemyBullet.h"

namespace game::enm_bul_ranged {

GAME_EVENT_INHERITED(enmBulRanged, PreCreate, 0)

GAME_EVENT(enmBulRanged, Create, 0)
{
    EnemyBulletDefaults(2);
    self.animation = 0;
    self.declSp = 0.9;
    self.decelerate = 0;
    self.decTimer = 16;
    image_speed = 0;
    alarm[0] = self.decTimer;
}

// Not held by the time stop: the braking waits for time to run again.
GAME_EVENT(enmBulRanged, Alarm, 0) { self.decelerate = 1; }

GAME_EVENT(enmBulRanged, Step, 0)
{
    EnemyBulletSetUp();
    if (!global.pTimeStop) {
        if (self.decelerate) self.ebSpeed = self.ebSpeed * self.declSp;
        EnemyBulletAim();
        if (self.ebSpeed < 1 && !self.animation) {
            self.animation = 1;
            image_speed = 0.5;
        }
        EnemyBulletMove();
        EnemyBulletAccelerate();
    }
    EnemyBulletPlace();
    if (!scrInView(0, -160, 160)) instance_destroy();
}

GAME_EVENT(enmBulRanged, Other, 7) { action_kill_object(); }

GAME_EVENT(enmBulRanged, Collision, objPlayer_n) { EnemyBulletHitsPlayer(); }

GAME_EVENT(enmBulRanged, Draw, 0)
{
    drawShade();
    draw_self();
}

} // namespace game::enm_bul_ranged
