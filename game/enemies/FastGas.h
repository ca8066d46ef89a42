// The fast vertical gases (the fast descender and the fast ascender): a gas body round a
// sprite core that goes straight through the walls and comes back past the view's other
// edge each time it has left by one, until too many gas enemies are about. Contact hurts,
// and it goes once the final boss is dead. Each keeps its puffs, its edge and its cap in a
// `FastGas` table, and writes its own motion.
#pragma once

#include "game/enemies/GasBody.h"
#include "game/enemies/GasCourse.h"

namespace game {

constexpr int32_t kFastGasSprite = 362, kFastGasStunSprite = 363;

struct FastGas {
    PuffEmission emission;
    GasEdge leaves; // the edge of view 0 it leaves by
    int32_t cap;    // coming back, it goes when subparentGas has this many instances
    GasBody body = {.frame = {.stunAlarm = 1, .hitSound = {157, kEnemyMove}},
                    .rSize = 6,
                    .fPartAmt = 6,
                    .emission = emission,
                    .tail = GasTail::Free,
                    .look = GasLook::Sprite,
                    .stunned = kWhiteRed,
                    .deathSound = {156, kEnemyMove},
                    .deathFlash = true};
};

template <typename Motion>
void FastGasStep(const FastGas& gas, Motion motion)
{
    GasBodyMove(gas.body, motion);
    EnemySpriteSwap(kFastGasSprite, kFastGasStunSprite);
    GasBodyDeathCheck(gas.body);
}

inline void FastGasEndStep(const FastGas& gas)
{
    if (global.bossDead) instance_destroy();
    GasReenter(gas.leaves, subparentGas, gas.cap);
    scrOutofview();
}

inline void FastGasDraw(const FastGas& gas)
{
    drawShade();
    GasBodyDraw(gas.body);
}

} // namespace game
