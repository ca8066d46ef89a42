// The standard enemy pattern of the first enemy families, on the enemy frame
// (EnemyFrame.h): the 5-step stun on alarm 0 with its sprite, and the crumbs of a breaking
// skull or skeleton.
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

// The crumbs of a skull or a skeleton that breaks.
inline void EnemyDebris()
{
    instance_create(x, y - 5, breakablesDebris);
    instance_create(x, y - 5, breakablesDebris);
}

} // namespace game
