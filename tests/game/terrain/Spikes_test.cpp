// Wall spikes, coral spikes and the damage box: the wall a spike turns from, and what each
// deals on contact.
#include "game/terrain/HazardsFixture.h"

namespace spikes_test {

using namespace game;

// Puts spikes and damage boxes on grid cells, steps them and reads their angle, their lifetime and
// the logged damage calls. A wall spike picks its wall in its first step, so walls are placed
// before stepping, and a spike without one destroys itself. The contact tests put the player on
// the hazard's own cell, so any missing call comes from the state under test.
class SpikesTest : public HazardsFixture {};

TEST_F(SpikesTest, AWallSpikeTurnsAwayFromTheFirstWallFoundFloorFirst)
{
    struct Neighbour {
        double dc, dr;
    };
    // The pairs prove the order floor, right, left, ceiling: each of the first three rows also
    // offers a later choice, which must lose.
    const struct {
        const char* walls;
        std::vector<Neighbour> around;
        double angle, set;
    } cases[] = {
        {"floor and right", {{0, 1}, {1, 0}}, 0, 1},
        {"right and left", {{1, 0}, {-1, 0}}, 90, 2},
        {"left and ceiling", {{-1, 0}, {0, -1}}, 270, 3},
        {"ceiling", {{0, -1}}, 180, 4},
    };
    for (const auto& c : cases) {
        const int32_t spike = PutAt(objSpike_n, 5, 5);
        // Offsets are in cells with rows counted downwards, so {0, 1} is the floor.
        for (const Neighbour& n : c.around) WallAt(5 + n.dc, 5 + n.dr);
        Step();
        ASSERT_TRUE(instance_exists(spike)) << c.walls;
        EXPECT_EQ(RealOf(of.image_angle(spike)), c.angle) << c.walls;
        EXPECT_EQ(RealOf(of.set(spike)), c.set) << c.walls;
        const double frame = RealOf(of.image_index(spike));
        EXPECT_TRUE(frame == 0 || frame == 1 || frame == 2) << frame;
        WITH(objWall_n) instance_destroy();
        Step();
        EXPECT_EQ(RealOf(of.image_angle(spike)), c.angle) << "a spike keeps its angle once its wall is gone";
        instance_destroy(spike);
    }
    const int32_t alone = PutAt(objSpike_n, 5, 5);
    // Two cells away leaves an empty cell between spike and wall, more than the 8 pixels searched.
    WallAt(7, 5);
    Step();
    EXPECT_FALSE(instance_exists(alone)) << "no wall within 8 pixels";
    ExpectNoError();
}

TEST_F(SpikesTest, EachHazardHurtsOnContactWithItsOwnKnockBack)
{
    const struct {
        int32_t object;
        std::vector<double> call;
    } cases[] = {
        {objSpike_n, {1, 3, 2}},
        {coralSpike, {1, 0, 2}},
        {objDamageBox, {1, 3, 2}},
    };
    Player(16 * 5 + 8, 16 * 5 + 8);
    for (const auto& c : cases) {
        const int32_t hazard = PutAt(c.object, 5, 5);
        // Without this floor the wall spike would be gone before it could hurt.
        if (c.object == objSpike_n) WallAt(5, 6);
        // Made between two steps, a box with its own alarm of 1 would go before it meets anyone.
        if (c.object == objDamageBox) of.alarm(hazard)[0] = 2;
        // A player still in the hit reaction would get no call from a wall spike.
        global.playerDamaged = 0;
        ClearCalls();
        Step();
        ASSERT_FALSE(g_scrTypicalDamageCalls.empty()) << c.object;
        EXPECT_EQ(g_scrTypicalDamageCalls[0], c.call) << c.object;
        instance_destroy(hazard);
        WITH(objWall_n) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(SpikesTest, AWallSpikeLeavesTheScriptAloneDuringTheHitReactionAndAfterDeath)
{
    Player(16 * 5 + 8, 16 * 5 + 8);
    PutAt(objSpike_n, 5, 5);
    WallAt(5, 6);
    // The last row clears both conditions and expects a call, which proves that contact existed
    // while the other two stayed silent.
    const struct {
        double damaged, death;
        size_t calls;
    } cases[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const auto& c : cases) {
        global.playerDamaged = c.damaged;
        global.death = c.death;
        ClearCalls();
        Step();
        EXPECT_EQ(g_scrTypicalDamageCalls.size(), c.calls) << c.damaged << " " << c.death;
        global.playerDamaged = 1;
        global.death = 0;
    }
    ExpectNoError();
}

TEST_F(SpikesTest, ADamageBoxHurtsOnceAndIsGoneAfterOneStep)
{
    Player(16 * 5 + 8, 16 * 5 + 8);
    const int32_t box = PutAt(objDamageBox, 5, 5);
    EXPECT_EQ(RealOf(of.boxDmg(box)), 1);
    EXPECT_EQ(RealOf(of.alarm(box)[0]), 1);
    // As one made in the step before: it lives through one collision pass.
    of.alarm(box)[0] = 2;
    Step();
    EXPECT_TRUE(instance_exists(box));
    // The alarm of 2 went to 1 in the first step and runs out in this one.
    Step();
    EXPECT_FALSE(instance_exists(box));
    Step();
    // The alarm runs before collisions in a step, so the box is removed before it could hurt a
    // second time.
    EXPECT_EQ(g_scrTypicalDamageCalls.size(), 1u);
    ExpectNoError();
}

} // namespace
