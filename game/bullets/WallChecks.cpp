// A player bullet's look ahead before it moves (walls, breakable walls, shootable things)
// and its end when it leaves the view.
#include "game/bullets/BulletLife.h"

namespace game::wall_checks {

constexpr int32_t kHitSpark = 605;
// The room's sides, which the view never leaves, end a bullet this far outside them.
constexpr int32_t kSideMargin = 32;

// The first instance of `kind` on the line this step flies along.
Value OnTheWay(const Value& kind)
{
    const Value atX = x, atY = y;
    return collision_line(atX, atY, atX + self.xsp, atY + self.ysp, kind, 0, 1);
}

Value WallOnTheWay() { return OnTheWay(subparentSolidWall); }

// A breakable wall with health left loses the damage and ends a bullet that does not
// pierce; true when the wall was breakable.
bool HitBreakable(const Value& wall)
{
    if (!BulletBreakable(wall)) return false;
    if (of.wallHp(wall) > 0) {
        of.wallHp(wall) -= self.bdmg;
        of.hit(wall) = 1;
        if (!self.bConsistent) instance_destroy();
    }
    return true;
}

// The shootable thing under the bullet, which keeps no memory of hits.
void HitShootableThing()
{
    if (!place_meeting(x, y, parentShootableThing)) return;
    self.thatThing = instance_place(x, y, parentShootableThing);
    if (!(of.objHp(self.thatThing) > 0)) return;
    of.objHp(self.thatThing) -= self.bdmg;
    of.hit(self.thatThing) = 1;
    if (of.hitEffect(self.thatThing)) scrEffectSpawn(x, y, kHitSpark, 0.4, self.bDir, 0);
    if (!self.bConsistent) instance_destroy();
}

// Mirrors bDir about the axis of the wall met: a wall beside turns it back sideways, a
// wall above or below turns it back vertically.
void BounceOffWall()
{
    if (place_meeting(x + self.xsp, y, subparentSolidWall)) self.bDir = 180 - self.bDir;
    if (place_meeting(x, y + self.ysp, subparentSolidWall)) self.bDir = -self.bDir;
    BulletAim();
}

GAME_SCRIPT(scrBulCheckSolid)
{
    if (!BulletWallOnTheWay()) {
        HitShootableThing();
        return 0;
    }
    self.thatWall = WallOnTheWay();
    BulletWalkIntoWall();
    if (!HitBreakable(self.thatWall) && !self.bWave) {
        scrEffectSpawn(x, y, self.hitWallFx, 0.5, 0, 0);
        soundBullet(self.thatWall);
        instance_destroy();
    }
    if (self.bExplode && !self.bWave) instance_create(x, y, bulletExplosion1);
    return 0;
}

GAME_SCRIPT(scrBulCheckSolidBounce)
{
    if (!BulletWallOnTheWay()) {
        HitShootableThing();
        return 0;
    }
    self.thatWall = WallOnTheWay();
    if (!HitBreakable(self.thatWall) && !self.bWave) BounceOffWall();
    if (self.bExplode && !self.bWave) instance_create(x, y, bulletExplosion1);
    return 0;
}

GAME_SCRIPT(scrBulletOov)
{
    const Value top = __view_get(1, 0);
    const Value atX = x, atY = y;
    const bool below = atY > top + __view_get(3, 0) + 32;
    const bool above = atY < top - 100;
    const bool beside = atX < -kSideMargin || atX > room_width + kSideMargin;
    if (below || above || beside) instance_destroy();
    return 0;
}

} // namespace game::wall_checks

namespace game {

bool BulletWallOnTheWay()
{
    using namespace wall_checks;
    return WallOnTheWay() != noone && OnTheWay(subparentEnemy) == noone;
}

void BulletWalkIntoWall()
{
    self.whileStop = 0;
    while (collision_point(x, y, subparentSolidWall, 0, 1) == noone) {
        y += self.ysp / 10;
        x += self.xsp / 10;
        self.whileStop += 1;
        if (self.whileStop > 100) break;
    }
}

bool BulletHitThingOnce()
{
    hitIgnoreCheck(other.id);
    if (self.hitIgnore != 0 || !(other.objHp > 0)) return false;
    other.objHp -= self.bdmg;
    return true;
}

bool BulletHitWallOnce()
{
    hitIgnoreCheck(other.id);
    if (self.hitIgnore != 0 || !(other.wallHp > 0)) return false;
    other.wallHp -= self.bdmg;
    return true;
}

} // namespace game
