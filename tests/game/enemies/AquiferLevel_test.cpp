// The Aquifer's second level on the stand-in, played by the pilot with the debug switch
// on (key 3, then the level skip): the spawner's turtles, squids with their ink, red
// jellies and mohawks come, drawn with their stand-in sprites, hurt the player and die to
// shots and stomps, with no run-time error.
#include "Files/Debug/Error.h"
#include "game/GameFixture.h"
#include "game/enemies/EnemiesFixture.h"
#include "game/runs/Pilot.h"

#include <map>
#include <set>

using namespace game;

namespace aquifer_level_test {

class AquiferLevelTest : public GameFixture {};

TEST_F(AquiferLevelTest, TheWaterEnemiesComeHurtAndDie)
{
    global.debugMode = 1;
    runs::Pilot::Plan plan;
    plan.debugArea = 3;
    plan.debugHeal = true;
    runs::Pilot pilot(*harness, plan);
    const auto inTheWell = [](const runs::Sight& s) { return s.room == rmMain && s.player >= 0 && s.control; };
    ASSERT_TRUE(pilot.Until([&](const runs::Sight& s) { return s.area == 3 && inTheWell(s); }, 4000));
    pilot.Tap('M');
    ASSERT_TRUE(pilot.Until([&](const runs::Sight& s) { return s.level == 2 && inTheWell(s); }, 400));
    EnemyCallsReset();

    // Each kind with the stand-in sprites it may show.
    const std::map<int32_t, std::set<double>> kinds = {{enmTurtle, {335}},
                                                       {enmSquid, {707, 325}},
                                                       {enmRedJelly, {343, 344}},
                                                       {enmMohawkmon, {338, 339, 340, 341, 342}}};
    std::set<int32_t> seen, hurtBy;
    bool inkSeen = false;
    for (int frame = 0; frame < 3000; frame++) {
        ASSERT_TRUE(pilot.Frame());
        kit::g_Self = caller;
        for (const auto& [object, sprites] : kinds) {
            for (Value id : InstancesOf(object)) {
                seen.insert(object);
                EXPECT_EQ(sprites.count(RealOf(of.sprite_index(id))), 1u) << object << " shows " << RealOf(of.sprite_index(id));
                if (RealOf(of.pdmg(id)) == 1) hurtBy.insert(object);
            }
        }
        inkSeen = inkSeen || RealOf(instance_number(squidInk)) > 0;
    }
    std::set<int32_t> shot, stomped;
    EnemyCallsFlush();
    for (const LoggedCall& c : g_enemyCalls) {
        if (c.name != "scrEnemyDeath" || !kinds.count(int32_t(c.object))) continue;
        (c.stomped == 1 ? stomped : shot).insert(int32_t(c.object));
    }
    EXPECT_EQ(seen.size(), kinds.size());
    EXPECT_TRUE(inkSeen);
    EXPECT_FALSE(hurtBy.empty()) << "the water enemies hurt the player";
    EXPECT_FALSE(shot.empty()) << "some die to shots";
    EXPECT_FALSE(stomped.empty()) << "some die to stomps";
    const CountedString* last = Error_GetLast();
    EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
}

} // namespace aquifer_level_test
