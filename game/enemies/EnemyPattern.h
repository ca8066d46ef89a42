// The standard enemy pattern of the first enemy families, on the enemy frame
// (EnemyFrame.h): the 5-step stun on alarm 0 with its sprite, the model enemy's values,
// and the crumbs of a breaking skull or skeleton.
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

// The model enemy's values, which the template and the flyers of its build share after the
// parent's: its two looks, the body 291, the normal look as its mask (so the stun's look
// changes nothing it meets), 15 hit points, at rest at its exact position, one gem's worth,
// an animation of 0.1.
inline void EnemyModelCreate(const Value& normal, const Value& stunned)
{
    self.normalSpr = normal;
    self.stunSpr = stunned;
    self.deadSpr = 291;
    mask_index = self.normalSpr;
    self.ehp = 15;
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.money = 1;
    self.imgSp = 0.1;
    image_speed = self.imgSp;
}

// The crumbs of a skull or a skeleton that breaks.
inline void EnemyDebris()
{
    instance_create(x, y - 5, breakablesDebris);
    instance_create(x, y - 5, breakablesDebris);
}

} // namespace game
