// The standard enemy pattern of the first enemy families, on the enemy frame
// (EnemyFrame.h): the 5-step stun on alarm 0 with its sprite, the standing enemies' and the
// model enemy's values and Steps, and the crumbs of a breaking skull or skeleton.
#pragma once

#include "game/enemies/EnemyFrame.h"

namespace game {

constexpr EnemyFrame kPatternFrame = {.stunAlarm = 0};

// A hit taken since the last Step restarts the 5-step stun and the animation; the sprite
// shows the stun while it lasts.
inline void EnemyStun()
{
    EnemyHitBlock(kPatternFrame);
    EnemySpriteSwap();
}

// The values of an enemy that stands where it is put, after the parent's: its two looks,
// the body 291, its hit points, at rest at its exact position, its gems and animation.
inline void EnemyStandingCreate(const Value& normal, const Value& stunned, double ehp, double money, double imgSp)
{
    self.normalSpr = normal;
    self.stunSpr = stunned;
    self.deadSpr = 291;
    self.ehp = ehp;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = money;
    self.imgSp = imgSp;
    image_speed = self.imgSp;
}

// The model enemy's values, which the template and the flyers of its build share after the
// parent's: a standing enemy of 15 hit points, one gem's worth and an animation of 0.1,
// with its normal look as its mask (so the stun's look changes nothing it meets).
inline void EnemyModelCreate(const Value& normal, const Value& stunned)
{
    EnemyStandingCreate(normal, stunned, 15, 1, 0.1);
    mask_index = self.normalSpr;
}

constexpr EnemyDeath kModelDeath = {.body = kDeadSpr};

// The Step of an enemy that stands and takes no notice of a time stop: the stun, the death.
inline void EnemyStandingStep()
{
    EnemyStun();
    if (EnemyDead()) EnemyDie(kModelDeath);
}

// The model enemy's Step: a time stop holds it with its stun's alarm, the death comes
// through it.
inline void EnemyModelStep()
{
    constexpr EnemyFrame kHeld = {.heldAlarms = 0, .stunAlarm = 0};
    if (!EnemyFrozen(kHeld)) EnemyStun();
    if (EnemyDead()) EnemyDie(kModelDeath);
}

// The crumbs of a skull or a skeleton that breaks.
inline void EnemyDebris()
{
    instance_create(x, y - 5, breakablesDebris);
    instance_create(x, y - 5, breakablesDebris);
}

} // namespace game
