// What the enemies' bullets share: their defaults, the first step's velocity and sprite angle,
// the flight along ebDir with its speed-up clamped at maxsp, whole-pixel placing and the contact.
#pragma once

#include "GameNames.h"

namespace game {

// What every enemy bullet's Create sets, with its own starting speed.
inline void EnemyBulletDefaults(double speed)
{
    self.ebDir = 45;
    self.ebSpeed = speed;
    self.ebDmg = 1;
    self.accl = 0.025;
    self.maxsp = 2;
    self.imageAngled = 0;
    self.xsp = 0;
    self.ysp = -1;
    self.allSet = 0;
    self.xx = x;
    self.yy = y;
    self.active = 1;
}

inline void EnemyBulletAim()
{
    self.xsp = lengthdir_x(self.ebSpeed, self.ebDir);
    self.ysp = lengthdir_y(self.ebSpeed, self.ebDir);
}

// The sprite turns to the direction once: a later change of course keeps its angle.
inline void EnemyBulletSetUp()
{
    if (self.allSet) return;
    EnemyBulletAim();
    if (self.imageAngled) image_angle = self.ebDir;
    self.allSet = 1;
}

inline void EnemyBulletMove()
{
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// After the move, so a speed set above the top by the shooter is used once.
inline void EnemyBulletAccelerate()
{
    if (self.ebSpeed < self.maxsp) self.ebSpeed += self.accl;
    if (self.ebSpeed > self.maxsp) self.ebSpeed = self.maxsp;
}

inline void EnemyBulletFly()
{
    EnemyBulletAim();
    EnemyBulletMove();
    EnemyBulletAccelerate();
}

inline void EnemyBulletPlace()
{
    x = round(self.xx);
    y = round(self.yy);
}

// Consumed by the contact even while the player is still invulnerable.
inline void EnemyBulletHitsPlayer()
{
    if (!self.active) return;
    scrTypicalDamage(self.ebDmg, 3, 2);
    scrFxNol(85, 0.3);
    instance_destroy();
}

} // namespace game
