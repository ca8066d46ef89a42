// The skeleton: stands where it was made, faces the player and throws a bone in a high arc
// once per pass of its throwing animation; a hit stuns it and holds the animation 30 steps.
#include "game/enemies/EnemyPattern.h"

namespace game::enm_skeleton {

constexpr int32_t kDormantSprite = 208, kThrowSprite = 207, kStunSprite = 205, kBodySprite = 206;
constexpr int32_t kHitSound = 133, kThrowSound = 134, kDeathSound = 132;

void ThrowBone()
{
    self.myBone = instance_create(x, y - 10, bulletEnmBone);
    EnemySound(kThrowSound);
    self.yarc = choose(-3, -3.1, -3.2);
    if (sign(global.plx - x) != 0) self.xarc = image_xscale * choose(1, 0.8, 1.2);
    else self.xarc = 1;
    of.ysp(self.myBone) = self.yarc;
    of.xsp(self.myBone) = self.xarc;
    // The bone spins against its flight.
    if (self.xarc != 0) of.imgSp(self.myBone) = of.imgSp(self.myBone) * -sign(self.xarc);
    self.eShotDelay = 1;
}

// Faces the player early in the pass, throws past frame 4 and holds the pose past frame 6.
void ThrowingCycle()
{
    if (sprite_index == kDormantSprite) {
        image_index = 0;
        self.imgSp = 0.3;
    }
    sprite_index = kThrowSprite;
    if (image_index < 3) image_xscale = x > global.plx ? -1 : 1;
    if (image_index > 4 && self.eShotDelay == 0) ThrowBone();
    if (image_index > 6 && self.imgSp != 0) {
        self.imgSp = 0;
        alarm[2] = 30;
    }
}

void Act()
{
    if (image_speed != self.imgSp) image_speed = self.imgSp;
    if (global.ply > self.yy - 96 && self.active == 0) self.active = 1;
    if (self.hit) {
        self.active = 1;
        self.hitStun = 1;
        alarm[1] += 5;
        image_index = 0;
        EnemySound(kHitSound);
        self.imgSp = 0;
        alarm[3] = 30;
        self.hit = 0;
    }
    if (self.active == 0) {
        sprite_index = kDormantSprite;
        self.imgSp = 0.2;
    }
    if (self.active == 1) ThrowingCycle();
    if (self.xsp != 0) image_xscale = sign(self.xsp);
    if (!self.grounded) self.xx += self.xsp;
    self.yy += self.ysp;
    x = round(self.xx);
    y = round(self.yy);
}

GAME_EVENT_INHERITED(enmSkeleton, PreCreate, 0)

GAME_EVENT(enmSkeleton, Create, 0)
{
    event_inherited();
    self.active = 1;
    self.grounded = 1;
    self.imgSp = 0;
    self.xsp = 0;
    self.ysp = 0;
    self.ehp = 60;
    self.money = 10;
    self.eShotDelay = 0;
    self.takenImpact = 0;
    self.xx = x;
    self.yy = y;
    image_speed = self.imgSp;
}

GAME_EVENT(enmSkeleton, Alarm, 0) { self.edamaged = 0; }

GAME_EVENT(enmSkeleton, Alarm, 1) { self.hitStun = 0; }

GAME_EVENT(enmSkeleton, Alarm, 2)
{
    image_index = 0;
    self.eShotDelay = 0;
    alarm[3] = 15;
}

GAME_EVENT(enmSkeleton, Alarm, 3) { self.imgSp = 0.3; }

GAME_EVENT(enmSkeleton, Step, 0)
{
    if (global.pTimeStop) image_speed = 0;
    else Act();
    if (EnemyDead()) {
        scrEnemyDeath();
        scrBloodfx(10, 3);
        scrSmokefx(self.xx, self.yy, 5, 1);
        scrFlashballfx(self.xx, self.yy, 6, 2, 10);
        scrCurrencySpawn(self.money);
        EnemySound(kDeathSound);
        scrDeadBody(kBodySprite, self.takenImpact, 102);
        EnemyDebris();
        instance_destroy();
    }
    self.takenImpact = 0;
    if (self.hitStun) {
        image_index = 0;
        sprite_index = kStunSprite;
    }
}

GAME_EVENT(enmSkeleton, Step, 2) { scrOutofview(); }

// A falling player above its origin stomps it; a player on the ground or below it is hurt.
GAME_EVENT(enmSkeleton, Collision, objPlayer_n) { EnemyFallingStomp(y); }

} // namespace game::enm_skeleton
