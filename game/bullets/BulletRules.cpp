// The rules every player bullet shares: the gun's properties, the hit memory, the hit on
// an enemy for bullets and for explosions, and the impact handed to the enemy.
#include "game/bullets/BulletLife.h"

namespace game::bullet_rules {

constexpr int32_t kImmuneSpark = 112;
constexpr int32_t kHitSpark = 605;
constexpr int32_t kHitSound = 29;

// Off an immune enemy: spark, one of two sounds, the enemy told, the bullet gone.
void BounceOff(const Value& angle)
{
    scrEffectSpawn(x, y, kImmuneSpark, 0.3, 0, 10000);
    soundPlay(choose(30, 31), 50, 0, 1);
    other.hit = 1;
    other.hitDir = self.bDir;
    other.hitAngle = angle;
    instance_destroy();
}

// The memory of a piercing bullet decides; any other bullet explodes when it may and is
// gone, its hit still applied. True when the hit applies.
bool FirstTouch()
{
    self.hitIgnore = 0;
    // The hit memory leaves bConsistent alone: it is read once for both tests.
    const bool piercing = bool(self.bConsistent);
    if (piercing) hitIgnoreCheck(other.id);
    if (!piercing) {
        if (self.bExplode) instance_create(x, y, bulletExplosion1);
        instance_destroy();
    }
    return self.hitIgnore == 0;
}

void DamageFeedback()
{
    scrDamageEnemy(self.bdmg);
    soundPlay(kHitSound, 90, 0, 1);
    scrBulletImpact();
    scrEffectSpawn(x, y, kHitSpark, 0.4, self.bDir, 0);
}

GAME_SCRIPT(bulPropertyCheck)
{
    sprite_index = global.pBulSprite;
    self.bdmg = global.pBulDamage;
    self.bSpeed = global.pBulSpeed;
    self.bConsistent = global.pBulPierce;
    self.bWave = global.pBulWave;
    self.bExplode = global.pBulExplode;
    self.mFlash = global.pBulMuzzle;
    self.bdirRand = global.pBulAccuracy;
    return 0;
}

GAME_SCRIPT(hitIgnoreCheck)
{
    // The target and hitIgnore are known from this script's own writes: neither is read
    // back.
    const Value target = other.id;
    self.checkTarget = target;
    self.hitIgnore = 0;
    const Value count = self.hitMemCount;
    if (count > 0) {
        bool seen = false;
        for (Value i = 0; i < count; i += 1)
            if (self.hitMem[i] == target) {
                self.hitIgnore = 1;
                seen = true;
            }
        if (!seen) {
            self.hitMem[count] = target;
            self.hitMemCount += 1;
        }
    } else {
        self.hitMem[0] = target;
        self.hitMemCount = 1;
    }
    return 0;
}

GAME_SCRIPT(scrTypicalBulletDamage)
{
    if (other.bulletThrough) return 0;
    if (other.bulletImmune) {
        BounceOff(point_direction(x, y, other.x, other.y));
        return 0;
    }
    if (!(other.ehp > 0)) return 0;
    if (!FirstTouch()) return 0;
    other.hit = 1;
    other.hitDir = self.bDir;
    other.hitAngle = point_direction(x, y, other.x, other.y);
    other.hitDmg += self.bdmg;
    DamageFeedback();
    if (!other.hitStun) momentDelay();
    return 0;
}

GAME_SCRIPT(scrTypicalExplosionDamage)
{
    if (other.bulletThrough || other.bulletImmune) return 0;
    if (!(other.ehp > 0)) return 0;
    if (!FirstTouch()) return 0;
    other.hit = 1;
    other.hitDir = self.bDir;
    DamageFeedback();
    momentDelay();
    return 0;
}

GAME_SCRIPT(scrBulletImpact)
{
    other.takenImpact = self.bdmg / 5;
    return 0;
}

} // namespace game::bullet_rules

namespace game {

void BulletAim()
{
    // Writing xsp leaves bSpeed and bDir as they were: each is read once.
    const Value speed = self.bSpeed;
    const Value direction = self.bDir;
    self.xsp = kit::lengthdir_x(speed, direction);
    self.ysp = kit::lengthdir_y(speed, direction);
}

// The laser's own hit on an enemy: the shared rule with its differences (the angle is
// always 270, a surviving enemy stops even a piercing laser, its own feedback).
void LaserHitsEnemy()
{
    using namespace bullet_rules;
    if (other.bulletThrough) return;
    if (other.bulletImmune) {
        BounceOff(270);
        return;
    }
    if (!(other.ehp > 0)) return;
    if (!FirstTouch()) return;
    other.hit = 1;
    other.hitDir = self.bDir;
    other.hitAngle = 270;
    other.hitDmg += self.bdmg;
    if (other.ehp > self.bdmg) instance_destroy();
    scrBloodfx(3, 0);
    scrDamageEnemy(self.bdmg);
    scrFlashballfx(x, y, 1, 0, 2);
    soundPlay(16, 50, 0, 1);
    scrBulletImpact();
    instance_create(x, y, fxHit);
    momentDelay();
}

} // namespace game
