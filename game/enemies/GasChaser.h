// The chasing gases (the gas chaser, the limbo chaser, the neon gas chaser): a gas body
// that homes on the target point, turning 2 degrees a step and speeding up only within 10
// degrees of it, up to its cap; a shot knocks it back along the shot at 5. Each keeps its
// body and values in a `GasChaser` table.
#pragma once

#include "game/enemies/GasBody.h"

namespace game {

struct GasChaser {
    GasBody body;
    double ehp;
    double maxsp;
};

// After the parents' Create: the gas values, the homing values from a speed of 1, and the
// heading at the player.
inline void GasChaserCreate(const GasChaser& chaser)
{
    FirstGasCreate(chaser.body);
    self.ehp = chaser.ehp;
    self.money = 10;
    EnemyHoming(1, chaser.maxsp, 0.05, 0.25, 10, 2);
    direction = point_direction(x, y, global.plx, global.ply);
    self.playerDir = direction;
}

inline void GasChaserStep(const GasChaser& chaser)
{
    GasBodyStep(chaser.body, [&chaser] { GasChase(chaser.body, 5); });
}

// A dissolving body does no harm.
inline void GasChaserTouch()
{
    if (self.alive) scrTypicalDamage(1, 3, 2);
}

} // namespace game
