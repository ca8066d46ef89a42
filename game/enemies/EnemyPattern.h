// The standard enemy pattern every enemy stands on: the animation held by the time stop,
// the hit stun, the death test and the death sequence with its gem drop and body.
#pragma once

#include "GameNames.h"

namespace game {

// Restores the animation after a time stop.
inline void EnemyResumeAnimation()
{
    if (image_speed != self.imgSp) image_speed = self.imgSp;
}

// A hit taken since the last Step restarts the 5-step stun and the animation; the sprite
// shows the stun while it lasts.
inline void EnemyStun()
{
    if (self.hit) {
        self.hit = 0;
        image_index = 0;
        self.hitStun = 1;
        alarm[0] = 5;
    }
    sprite_index = self.hitStun ? Value(self.stunSpr) : Value(self.normalSpr);
}

// True once the hit points have run out; also while time is stopped.
inline bool EnemyDead()
{
    if (self.ehp <= 0) self.alive = 0;
    return !self.alive;
}

// The kill bookkeeping, the effects, the gems (attracted when stomped) and the body;
// the enemy's death sound and its destruction follow.
inline void EnemyDeathSequence(const Value& bodySprite)
{
    scrEnemyDeath();
    scrBloodfx(0, 0);
    scrSmokefx(self.xx, self.yy, 1, 0);
    scrFlashballfx(self.xx, self.yy, 1, 0, 0);
    scrCurrencySpawn(self.money);
    scrDeadBody(bodySprite, self.takenImpact, 102);
}

// The enemy's sound on its channel; the voice's handle.
inline Value EnemySound(const Value& sound) { return soundPlayOL(sound, 50, 0, 1, "enemymove"); }

// Four puffs flung off at random from the exact position, as floaters die.
inline void EnemyDeathPuffs()
{
    for (int n = 0; n < 4; n++) {
        const Value animation = random_range(0.2, 0.3);
        const Value angle = random(359);
        const Value speed = random_range(1, 2);
        emitMovingFx(self.xx, self.yy, 703, animation, angle, speed);
    }
}

// The floaters' death: the kill, four puffs, the flash at the rounded position and the gems.
inline void EnemyPuffDeath()
{
    scrEnemyDeath();
    EnemyDeathPuffs();
    scrFlashballfx(x, y, 1, 0, 0);
    scrCurrencySpawn(self.money);
}

// One slow puff drifting upwards from the exact position, skipped while time is stopped;
// the emitting alarm keeps its rhythm either way.
inline void EnemyTrailPuff(const Value& sprite, int alarmNumber)
{
    if (!global.pTimeStop) emitMovingFx(self.xx, self.yy, sprite, 0.1, random_range(-20, 20) + 90, 0.5);
    alarm[alarmNumber] = self.emitTimer;
}

// The crumbs of a skull or a skeleton that breaks.
inline void EnemyDebris()
{
    instance_create(x, y - 5, breakablesDebris);
    instance_create(x, y - 5, breakablesDebris);
}

} // namespace game
