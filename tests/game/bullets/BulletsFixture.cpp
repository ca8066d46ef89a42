// The bullets' tests' watch on the enemy damage service (the one-shot effect of broken
// things is watched by the player's fixture).
#include "game/bullets/BulletsFixture.h"

#include "game/ScriptWatch.h"

using namespace game;

std::vector<std::pair<int32_t, double>> g_enemyDamage;

// The enemy (other) loses the damage, is stunned and the hit-stop starts.
WRAP_GAME_SCRIPT(scrDamageEnemy, 25)
{
    g_enemyDamage.emplace_back(Value(other.id).Int(), RealOf(args.items[0]));
    const Value before = other.ehp;
    Value result = REAL_GAME_SCRIPT(scrDamageEnemy, 25)(args);
    if (Value(other.ehp) == before && args.items[0] != 0) {
        other.ehp -= args.items[0];
        other.damageStun = 1;
        momentDelay();
    }
    return result;
}
