// The gem goals: the table of totals that unlock the play styles and the palettes, the
// unlock state worked out from the stored total (and its older, unused form), and the
// notice of a goal just passed.
#include "GameNames.h"

#include <iterator>

namespace game::unlocks {

constexpr double kGoals[] = {
    1000,   2000,   3000,   4000,   5000,   7500,   10000,  12500,  15000,  17500,  20000,
    25000,  30000,  35000,  40000,  45000,  50000,  55000,  60000,  65000,  70000,  75000,
    80000,  85000,  90000,  95000,  100000, 110000, 120000, 130000, 140000, 150000, 175000,
    200000, 225000, 250000, 300000, 350000, 400000, 450000, 500000,
};
constexpr int32_t kGoalCount = int32_t(std::size(kGoals));
static_assert(kGoalCount == 41);
// Above any stored total: the entry past the last goal.
constexpr double kSentinel = 99999999999.0;
constexpr double kCappedTotal = 99999999990.0;

// The goal numbers (1-based) that unlock a play style, in style order, and each style's
// running sprite.
struct StyleGoal {
    int32_t goal;
    const char* nameKey;
    int32_t sprite;
};
constexpr StyleGoal kStyleGoals[] = {
    {3, "styleName1", 25}, {7, "styleName2", 26}, {11, "styleName3", 28}, {13, "styleName4", 29}};

const StyleGoal* StyleGoalOf(const Value& goal)
{
    for (const StyleGoal& style : kStyleGoals)
        if (goal == style.goal) return &style;
    return nullptr;
}

GAME_SCRIPT(unlockGoalNum)
{
    for (int32_t k = 0; k < kGoalCount; k++) self.tng[k] = kGoals[k];
    self.tng[kGoalCount] = int64(kSentinel);
    if (global.totalGems >= int64(kSentinel)) global.totalGems = int64(kCappedTotal);
    return 0;
}

GAME_SCRIPT(unlockInit)
{
    global.unlockMax = 0;
    global.playerProgress = 0;
    unlockGoalNum();
    self.chki = 0;
    while (!(global.totalGems < self.tng[self.chki])) {
        self.chki += 1;
        if (self.chki > kGoalCount) break;
    }
    global.playerProgress = self.chki;
    if (global.playerProgress >= kGoalCount) {
        global.playerProgress = kGoalCount;
        global.unlockMax = 1;
    }
    global.styleUnlock = 0;
    unlockProgressCheck();
    return 0;
}

GAME_SCRIPT(unlockProgressCheck)
{
    for (self.i = 1; self.i <= global.playerProgress; self.i += 1) {
        if (StyleGoalOf(self.i)) {
            global.styleUnlock += 1;
        } else {
            global.shaderArUnlocked += 1;
        }
    }
    if (global.shaderArUnlocked >= global.shaderArMax) global.shaderArUnlocked = global.shaderArMax;
    return 0;
}

// The older walk of the goals, which knew only the first twenty and let the twentieth
// open every palette; nothing calls it.
GAME_SCRIPT(script123backup)
{
    constexpr int32_t kLastGoal = 20;
    for (self.i = 1; self.i <= global.playerProgress; self.i += 1) {
        if (self.i > kLastGoal) continue;
        if (StyleGoalOf(self.i)) {
            global.styleUnlock += 1;
        } else {
            global.shaderArUnlocked += 1;
            if (self.i == kLastGoal) global.shaderArUnlocked = global.shaderArMax;
        }
    }
    return 0;
}

GAME_SCRIPT(unlockNotice)
{
    self.unum = arg(0) + 1;
    self.unlockType = 1;
    self.unlockSprite = 0;
    if (const StyleGoal* style = StyleGoalOf(self.unum)) {
        self.unlockType = 0;
        self.unlockName = langString(style->nameKey);
        self.unlockSprite = style->sprite;
    } else {
        global.shaderArUnlocked += 1;
    }
    return 0;
}

} // namespace game::unlocks
