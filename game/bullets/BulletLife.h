// What the player bullets share: the first step's spread and velocity, the move, the
// End Step's culling, drawing once set up, and the hit memory's reset.
#pragma once

#include "GameNames.h"

namespace game {

inline void BulletSpread() { self.bDir += random_range(-self.bdirRand, self.bdirRand); }

// The velocity from bSpeed and bDir (BulletRules.cpp).
void BulletAim();

inline void BulletFly()
{
    x += self.xsp;
    y += self.ysp;
}

inline void BulletCull()
{
    scrOutofview();
    scrBulletOov();
}

inline void BulletDrawWhenSet()
{
    if (self.allSet) draw_self();
}

inline void BulletForgetHits()
{
    self.hitMemCount = 0;
    self.hitMem[0] = -1;
}

// A wall whose object's parent is the breakable family.
inline bool BulletBreakable(const Value& wall)
{
    return object_get_parent(of.object_index(wall)) == subparentShootableWall;
}

// A solid wall on the way of this step, and no enemy on it.
bool BulletWallOnTheWay();
// Tenth-steps along the velocity until the point is inside a solid wall, at most 101.
void BulletWalkIntoWall();
// A shootable thing or breakable wall (other) hit once in the bullet's life: the hit
// memory decides, then its health loses the damage when it has any left. True on a hit.
bool BulletHitThingOnce();
bool BulletHitWallOnce();
// A bullet that brakes (bulletRanged.cpp): on its first step the spread and the velocity,
// no flash; once decelerate is set a share of its speed goes every step, and the first step
// below 3 pixels a step starts its end animation at fadeSpeed; then the wall check and the
// move.
void BulletBrakingStep(const Value& fadeSpeed);
// The laser's hit on the enemy that is other (BulletRules.cpp).
void LaserHitsEnemy();

} // namespace game
