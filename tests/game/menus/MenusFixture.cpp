// The goal table that the pause menu reads, and whether every goal is reached, while the
// unlock scripts are not yet the game's own.
#include "game/ScriptWatch.h"
#include "game/menus/MenusFixture.h"

#include <iterator>

using namespace game;

// The gem goals of the unlocks and the sentinel above every total.
WRAP_GAME_SCRIPT(unlockGoalNum, 24)
{
    kit::Value result = REAL_GAME_SCRIPT(unlockGoalNum, 24)(args);
    if (Value(self.tng).Kind() == VALUE_ARRAY) return result;
    const double goals[] = {1000,   2000,   3000,   4000,   5000,   7500,   10000,  12500,  15000,  17500,  20000,
                            25000,  30000,  35000,  40000,  45000,  50000,  55000,  60000,  65000,  70000,  75000,
                            80000,  85000,  90000,  95000,  100000, 110000, 120000, 130000, 140000, 150000, 175000,
                            200000, 225000, 250000, 300000, 350000, 400000, 450000, 500000, 99999999999};
    for (int32_t k = 0; k < int32_t(std::size(goals)); k++) self.tng[k] = goals[k];
    if (Value(global.unlockMax).Kind() == VALUE_UNSET) global.unlockMax = global.totalGems >= goals[40];
    return result;
}
