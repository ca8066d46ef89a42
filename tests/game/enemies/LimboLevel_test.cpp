// Limbo's first two levels on the stand-in in normal mode, played by the pilot with the
// debug switch on (key 4, then the level skip): the spawner's straight bouncers, fast
// ascenders and descenders and the builder's spinner pairs come, with their stand-in
// sprites, and nothing raises a run-time error.
#include "Files/Debug/Error.h"
#include "game/GameFixture.h"
#include "game/enemies/EnemiesFixture.h"
#include "game/runs/Pilot.h"

#include <map>
#include <set>
#include <utility>

using namespace game;

namespace limbo_level_test {

class LimboLevelTest : public GameFixture {};

TEST_F(LimboLevelTest, TheGasEnemiesComeInItsFirstTwoLevels)
{
    global.debugMode = 1;
    runs::Pilot::Plan plan;
    plan.debugArea = 4;
    plan.debugHeal = true;
    runs::Pilot pilot(*harness, plan);
    const auto inTheWell = [](const runs::Sight& s) { return s.room == rmMain && s.player >= 0 && s.control; };
    ASSERT_TRUE(pilot.Until([&](const runs::Sight& s) { return s.area == 4 && inTheWell(s); }, 4000));
    ASSERT_EQ(RealOf(global.hardMode) > 0.5, false);

    // Each kind with the stand-in sprites it may show.
    const std::map<int32_t, std::set<double>> kinds = {
        {gasStraightBounce, {366, 367}}, {gasAscendFast, {362, 363}}, {gasDescendFast, {362, 363}}, {gasSpin, {364, 365}}};
    std::map<double, std::set<int32_t>> seen;
    std::set<std::pair<double, double>> pairs;
    for (double level : {1, 2}) {
        if (level == 2) {
            pilot.Tap('M');
            ASSERT_TRUE(pilot.Until([&](const runs::Sight& s) { return s.level == 2 && inTheWell(s); }, 400));
        }
        for (int frame = 0; frame < 1500; frame++) {
            ASSERT_TRUE(pilot.Frame());
            kit::g_Self = caller;
            for (const auto& [object, sprites] : kinds) {
                for (Value id : InstancesOf(object)) {
                    seen[level].insert(object);
                    EXPECT_EQ(sprites.count(RealOf(of.sprite_index(id))), 1u) << object << " shows "
                                                                              << RealOf(of.sprite_index(id));
                }
            }
            // A pair orbits one centre.
            std::map<std::pair<double, double>, int> centres;
            for (Value spinner : InstancesOf(gasSpin)) ++centres[{RealOf(of.xxx(spinner)), RealOf(of.yyy(spinner))}];
            for (const auto& [centre, spinners] : centres)
                if (spinners == 2) pairs.insert(centre);
        }
    }
    EXPECT_EQ(seen[1], (std::set<int32_t>{gasStraightBounce, gasAscendFast, gasDescendFast, gasSpin}));
    EXPECT_TRUE(seen[2].count(gasStraightBounce) && seen[2].count(gasAscendFast) && seen[2].count(gasDescendFast));
    EXPECT_FALSE(pairs.empty()) << "a placed spinner and the partner it brought";
    const CountedString* last = Error_GetLast();
    EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
}

} // namespace limbo_level_test
