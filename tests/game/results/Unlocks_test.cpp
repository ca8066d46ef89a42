// The gem goals: the unlock state worked out from the total, the total's ceiling, and the
// notice of a goal passed.
#include "game/GameFixture.h"

namespace unlocks_test {

using namespace game;

class UnlocksTest : public SharedScriptsFixture {
protected:
    void SetUp() override
    {
        SharedScriptsFixture::SetUp();
        // The two tests that never call this themselves, the goal table's and the notice's, rely
        // on this call; the other two repeat it before each case.
        scrShaderListInit();
    }
    static double Real(const kit::Value& v) { return v.Real(); }
};

TEST_F(UnlocksTest, TheTotalGivesTheGoalsReachedAndWhatTheyUnlock)
{
    // Each goal reached counts as either a style or a palette, so progress is styles plus
    // palettes: 30000 gives 13 = 4 + 9. A goal counts from its exact amount on, which is why 2999
    // and 3000 differ. The max flag rises only with the last goal, at 500000.
    const struct {
        double total;
        double progress, styles, palettes, max;
    } cases[] = {
        {0, 0, 0, 0, 0},       {999, 0, 0, 0, 0},     {2999, 2, 0, 2, 0},    {3000, 3, 1, 2, 0},
        {30000, 13, 4, 9, 0},  {499999, 40, 4, 36, 0}, {500000, 41, 4, 37, 1}, {1e12, 41, 4, 37, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        scrShaderListInit();
        // The total has to be in place before unlockInit, which works the four values below out
        // from it.
        global.totalGems = c.total;
        unlockInit();
        EXPECT_EQ(RealOf(global.playerProgress), c.progress);
        EXPECT_EQ(RealOf(global.styleUnlock), c.styles);
        EXPECT_EQ(RealOf(global.shaderArUnlocked), c.palettes);
        EXPECT_EQ(RealOf(global.unlockMax), c.max);
    }
}

TEST_F(UnlocksTest, TheGoalTableEndsInASentinelAndTheTotalIsCappedBelowIt)
{
    // The cap takes hold at the sentinel's own value but sets the total lower: 99999999998 stays
    // as it is, while 99999999999 drops to 99999999990.
    const struct {
        double total, after;
    } cases[] = {{99999999998, 99999999998}, {99999999999, 99999999990}, {5e12, 99999999990}};
    for (const auto& c : cases) {
        global.totalGems = c.total;
        unlockGoalNum();
        EXPECT_EQ(Real(global.totalGems), c.after) << c.total;
    }
    // The last case stored a double, so an integer kind here shows that the cap wrote the value.
    EXPECT_EQ(Value(global.totalGems).Kind(), uint32_t(VALUE_INT64)) << "the cap is a 64-bit integer";
    // Goals 0 to 40 are the 41 that can be reached; index 41 is the sentinel.
    const struct {
        int32_t index;
        double gems;
    } goals[] = {{0, 1000}, {5, 7500}, {12, 30000}, {27, 110000}, {40, 500000}, {41, 99999999999}};
    for (const auto& goal : goals) EXPECT_EQ(Real(self.tng[goal.index]), goal.gems) << goal.index;
    EXPECT_EQ(Value(self.tng[41]).Kind(), uint32_t(VALUE_INT64));
}

TEST_F(UnlocksTest, AStyleGoalNamesItsStyleAndAPaletteGoalUnlocksThePaletteAtOnce)
{
    const struct {
        int32_t goalIndex;
        double type;
        const char* nameKey;
        double sprite, palettesAdded;
    } cases[] = {
        {2, 0, "styleName1", 25, 0}, {6, 0, "styleName2", 26, 0},  {10, 0, "styleName3", 28, 0},
        {12, 0, "styleName4", 29, 0}, {0, 1, nullptr, 0, 1},        {40, 1, nullptr, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goalIndex);
        // Starting above zero tells an added palette (4 to 5) from a count that is overwritten.
        global.shaderArUnlocked = 4;
        global.styleUnlock = 1;
        self.unlockName = "";
        unlockNotice(c.goalIndex);
        // The notice numbers goals from one: index 12 shows as 13.
        EXPECT_EQ(RealOf(self.unum), c.goalIndex + 1);
        EXPECT_EQ(RealOf(self.unlockType), c.type);
        EXPECT_EQ(RealOf(self.unlockSprite), c.sprite);
        EXPECT_EQ(RealOf(global.shaderArUnlocked), 4 + c.palettesAdded);
        EXPECT_EQ(RealOf(global.styleUnlock), 1) << "a style reached here is selectable after the next start";
        if (c.nameKey) {
            EXPECT_EQ(TextOf(self.unlockName), TextOf(langString(c.nameKey)));
        }
    }
}

// The older walk, never called: the first twenty goals, the twentieth opening every palette.
TEST_F(UnlocksTest, TheOlderWalkKnowsTwentyGoals)
{
    // Up to 19 the split matches the current rules (19 = 4 + 15); at 20 the palettes jump to 37,
    // and further progress adds nothing.
    const struct {
        double progress, styles, palettes;
    } cases[] = {{0, 0, 0}, {3, 1, 2}, {13, 4, 9}, {19, 4, 15}, {20, 4, 37}, {41, 4, 37}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        scrShaderListInit();
        // This walk is driven by the progress count, not by the gem total.
        global.playerProgress = c.progress;
        global.styleUnlock = 0;
        script123backup();
        EXPECT_EQ(RealOf(global.styleUnlock), c.styles);
        EXPECT_EQ(RealOf(global.shaderArUnlocked), c.palettes);
    }
}

} // namespace
