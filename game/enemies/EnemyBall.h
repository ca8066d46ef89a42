// The ball step of the sam ball and the straight ball: while time runs, the walkers'
// gravity, the creep to a wall in the way (where the ball turns or bursts), the flush
// landing, the facing against the roll and the move, which a stun halves to the nearest
// whole pixel (so a ball at 0.8 stops rolling but still falls); then, also in a time stop,
// the hit block, the sprite swap and the death check. Neither ball meets other enemies.
#pragma once

#include "game/enemies/EnemyFrame.h"
#include "game/enemies/EnemyWalk.h"

namespace game {

constexpr int32_t kBallSprite = 625, kBallBody = 291, kBallDeathSound = 6, kBallBomb = 2;
constexpr EnemyFrame kBallFrame = {.stunAlarm = 1};
constexpr EnemyDeath kBallDeath = {.body = kBallBody, .sound = {kBallDeathSound}};

// What a wall in the way does to the ball.
enum class BallWall : uint8_t {
    Turn,  // it rolls back
    Burst, // a one-shot puff where it was, and it is gone: no death, no gems
};

// The Create after the parents', in its order; a bomb every `emitTimer` steps, none at 0.
inline void BallCreate(double emitTimer)
{
    self.normalSpr = kBallSprite;
    self.stunSpr = kBallSprite;
    self.deadSpr = kBallBody;
    self.jumpsp = -4;
    self.emitTimer = emitTimer;
    alarm[kBallBomb] = self.emitTimer;
    EnemyWalkerStart(15, 0.8, 6, 0.3);
}

inline void BallRoll(BallWall wall)
{
    EnemyFall(global.grav);
    if (EnemyCreepToWall()) {
        if (wall == BallWall::Turn) {
            self.xsp = -self.xsp;
        } else {
            scrFxNol(85, 0.3);
            instance_destroy();
        }
    }
    EnemyLand();
    EnemyStride(-1);
}

inline void BallStep(BallWall wall)
{
    if (!EnemyFrozen(kBallFrame)) BallRoll(wall);
    EnemyHitBlock(kBallFrame);
    EnemySpriteSwap();
    if (EnemyDead()) EnemyDie(kBallDeath);
}

// The bomb alarm, which holds its rhythm through a time stop.
inline void BallDropBomb()
{
    instance_create(x, y, morphBomb);
    alarm[kBallBomb] = self.emitTimer;
}

} // namespace game
