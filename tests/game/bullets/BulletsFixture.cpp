// The bullets' tests' watch of the enemy damage service, by the enemy it was called on;
// the one-shot effect of broken things is watched with the player's scripts.
#include "game/bullets/BulletsFixture.h"

#include "game/ScriptWatch.h"

using namespace game;

std::vector<std::pair<int32_t, double>> g_enemyDamage;

WRAP_GAME_SCRIPT(scrDamageEnemy)
{
    g_enemyDamage.emplace_back(Value(other.id).Int(), RealOf(args.items[0]));
    return REAL_GAME_SCRIPT(scrDamageEnemy)(args);
}
