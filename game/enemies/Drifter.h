// The flight of the baby ghost, the skull soul and the two skulls: the homing floaters' turn
// towards a target heading (EnemySteering.h), or a heading set outright, along which the
// soul and the skulls weave by `wobblySize` degrees over a 120-step phase `circle`; then
// the well's middle strip, the face towards the player and the move. A time stop holds the
// flight and the phase, but none of their alarms.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemySteering.h"

namespace game {

constexpr EnemyFrame kDrifterFrame = {.stunAlarm = 1};

// Still at its exact position, unstunned, with its speed, its cap and its turn, heading at
// the player.
inline void DrifterStart(double movesp, double maxsp, double rotatesp)
{
    self.xsp = 0;
    self.ysp = 0;
    self.xx = x;
    self.yy = y;
    self.hitStun = 0;
    EnemyHoming(movesp, maxsp, 0.05, 0.001, 10, rotatesp);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
}

// The turn and the speed, inside the cone only by more than the comparison's tolerance.
inline void DrifterTurn() { EnemyHomeTurn(0.00001); }

// The velocity along the heading swung by the weave.
inline void DrifterWeave()
{
    self.finalDir = direction + lengthdir_x(self.wobblySize, self.circle);
    self.xsp = lengthdir_x(self.movesp, self.finalDir);
    self.ysp = lengthdir_y(self.movesp, self.finalDir);
}

inline void DrifterMove()
{
    EnemyKeepInStrip();
    xscalePlx();
    self.xx += self.xsp;
    self.yy += self.ysp;
}

// Outside a time stop: the phase of a weaver, `fly` while `active`, the whole-pixel position.
template <typename Fly>
void DrifterStep(bool weaves, Fly fly)
{
    if (EnemyFrozen(kDrifterFrame)) return;
    if (weaves) self.circle += self.wobblyAdd;
    if (self.active) fly();
    x = round(self.xx);
    y = round(self.yy);
}

// The skulls' Create after the parents', with the weave's size and the start speed.
inline void SkullCreate(double wobblySize, double slowest, double fastest)
{
    self.bulletThrough = 0;
    self.circle = irandom(359);
    self.wobblyAdd = 3;
    self.wobblySize = wobblySize;
    image_index = irandom(3);
    self.ehp = 15;
    const Value movesp = random_range(slowest, fastest);
    const Value maxsp = random_range(0.7, 1);
    DrifterStart(movesp.Real(), maxsp.Real(), 3);
    self.money = 10;
    self.active = 1;
    self.imgSp = 0.3;
    image_speed = self.imgSp;
}

constexpr int32_t kSkullHighSprite = 226, kSkullLowSprite = 227, kSkullStunSprite = 228;
constexpr EnemyDeath kSkullDeath = {.form = EnemyDeathForm::Burst, .body = 229, .sound = {6}};

// The skulls' step: `steer` sets the heading after the hit; the sprite shows the stun, else
// the high look where `high` holds.
template <typename Steer>
void SkullStep(Steer steer, bool (*high)())
{
    DrifterStep(true, [&steer] {
        EnemyHitBlock(kDrifterFrame);
        steer();
        DrifterWeave();
        DrifterMove();
    });
    if (EnemyDead()) EnemyDie(kSkullDeath);
    sprite_index = self.hitStun ? kSkullStunSprite : high() ? kSkullHighSprite : kSkullLowSprite;
}

} // namespace game
