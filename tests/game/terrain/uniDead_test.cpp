// The spiked dead body: its flight, bounces and rest on a floor, its burst into four
// spikes, the enemies that fling it, and the player's touch that hurts and may eat it.
#include "game/ScriptWatch.h"
#include "game/enemies/EnemiesFixture.h"
#include "game/terrain/WellThingsFixture.h"

#include <cmath>
#include <set>

namespace uni_dead_test {

using namespace game;

// Drops the body into a room and follows it step by step until it rests, bursts, is flung or is
// eaten. The body starts alarms and speeds of its own when created, so tests of one effect first
// overwrite the others. Upgrades are read from globals that SetUp switches off, and a test that
// wants one sets it before creating the body. The player's touch is tested with a second fixture,
// where hits are counted from the recorded damage calls.
class SpikedBodyTest : public WellThingsFixture {
protected:
    void SetUp() override
    {
        WellThingsFixture::SetUp();
        global.pugRip = 0;
        global.pugKnifefork = 0;
    }
    // A floor of test walls along row 12.
    static void Floor()
    {
        // The top of row 12 is at y 192, so this is the height at which a falling body lands.
        for (int32_t column = 0; column < 10; column++) WallAt(column, 12);
    }
};

TEST_F(SpikedBodyTest, AnUntouchedBodyBurstsIntoFourSpikesAtStepSeventyFive)
{
    Floor();
    const int32_t body = PutAt(uniDead, 4, 10);
    EXPECT_EQ(RealOf(of.objHp(body)), 0);
    // One step short of the burst; the watched step that follows is the seventy-fifth.
    Step(74);
    ASSERT_TRUE(instance_exists(body));
    EXPECT_EQ(RealOf(of.active(body)), 1);
    EXPECT_NEAR(RealOf(of.image_speed(body)), 0.4, 1e-6);
    const std::vector<Created> made = WatchedStep();
    EXPECT_FALSE(instance_exists(body));
    const std::vector<Created> puffs = Of(made, fxJobutsu);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_EQ(RealOf(of.sprite_index(puffs[0].id)), 102);
    std::set<double> directions;
    for (const Created& spike : Of(made, enmbul1)) {
        directions.insert(RealOf(of.ebDir(spike.id)));
        EXPECT_EQ(RealOf(of.sprite_index(spike.id)), 331);
        EXPECT_NEAR(RealOf(of.ebSpeed(spike.id)), 1, 0.05) << "sped up by its own first step";
        EXPECT_EQ(RealOf(of.imageAngled(spike.id)), 1);
    }
    EXPECT_EQ(directions, (std::set<double>{0, 90, 180, 270}));
    ExpectNoError();
}

TEST_F(SpikedBodyTest, WithTheRestInPiecesUpgradeItKeepsItsParentsHitPoints)
{
    global.pugRip = 1;
    // Read straight after creation, without a step: 1 with the upgrade, against the 0 of the test
    // above.
    EXPECT_EQ(RealOf(of.objHp(PutAt(uniDead, 4, 4))), 1);
}

TEST_F(SpikedBodyTest, ItBouncesUntilARelboundIsSlowThenRestsOnTheFloor)
{
    Floor();
    const int32_t body = PutAt(uniDead, 4, 9);
    // No launch speed, so the body drops straight down onto the floor.
    of.xsp(body) = 0;
    of.ysp(body) = 0;
    // Switches off the alarm for the burst, which would otherwise end the body at step 75 of the
    // 200.
    of.alarm(body)[0] = -1;
    std::vector<double> rebounds;
    double lastYsp = 0;
    for (int32_t step = 0; step < 200; step++) {
        Step();
        const double ysp = RealOf(of.ysp(body));
        // A rebound shows as a change from falling to rising between two steps.
        if (lastYsp > 0 && ysp < 0) rebounds.push_back(ysp);
        lastYsp = ysp;
    }
    ASSERT_GE(rebounds.size(), 1u);
    // Every rebound but the last rises at 0.5 or faster, and the first slower one ends the
    // bouncing. Writing k + 1 < size avoids subtracting from an unsigned size.
    for (size_t k = 0; k + 1 < rebounds.size(); k++) EXPECT_LE(rebounds[k], -0.5) << "not the last";
    EXPECT_GT(rebounds.back(), -0.5);
    EXPECT_EQ(RealOf(of.grounded(body)), 1);
    // The last pixel row above the floor, whose top is at 192.
    EXPECT_EQ(RealOf(of.bbox_bottom(body)), 16 * 12 - 1) << "on the floor";
    // Resting, it lands again whenever its fall would reach into the floor.
    const double rest = RealOf(of.y(body));
    Step(30);
    EXPECT_EQ(RealOf(of.y(body)), rest);
    ExpectNoError();
}

TEST_F(SpikedBodyTest, InTheWaterAreaItMovesAtAQuarterOfItsSpeed)
{
    for (double area : {1.0, 3.0}) {
        global.area = area;
        const int32_t body = PutAt(uniDead, 4, 4);
        // The fall gains 0.05 before the body moves, so the expected step already includes it.
        const double y0 = RealOf(of.y(body)), ysp = RealOf(of.ysp(body)) + 0.05;
        Step();
        // Only the distance moved is divided by 4 in area 3; area 1 is there for comparison with
        // the full step.
        EXPECT_NEAR(RealOf(of.y(body)) - y0, area == 3 ? ysp / 4 : ysp, 1e-4) << "y is held in single precision";
        EXPECT_NEAR(RealOf(of.ysp(body)), ysp, 1e-9) << "its speed is unchanged";
        instance_destroy(body);
    }
}

TEST_F(SpikedBodyTest, AnEnemyFlingsASlowBodyOnly)
{
    const int32_t enemy = TestObjects::Get().enemy;
    // 0.5 is slow enough to be flung, while a body moving at exactly 1 in either direction's size
    // is already too fast and keeps its speed.
    for (double xsp : {0.5, -1.0}) {
        const int32_t body = PutAt(uniDead, 4, 4);
        Put(enemy, RealOf(of.x(body)) - 8, RealOf(of.y(body)) - 8);
        of.xsp(body) = xsp;
        of.ysp(body) = 0;
        Step();
        const double after = RealOf(of.xsp(body));
        if (xsp == -1.0) EXPECT_EQ(after, -1.0);
        else EXPECT_NE(after, xsp);
        EXPECT_LE(std::abs(after), 3);
        // The enemy goes along with its body, so the next body meets only the enemy placed for it.
        WITH(subparentEnemy) instance_destroy();
        instance_destroy(body);
    }
}

class SpikedBodyPlayerTest : public WellPlayerFixture {
protected:
    void SetUp() override
    {
        WellPlayerFixture::SetUp();
        // Switched on before the body exists, so that in the first test only its age decides
        // whether it can be eaten.
        global.pugKnifefork = 1;
        global.bodiesEaten = 0;
        g_scrTypicalDamageCalls.clear();
    }
};

TEST_F(SpikedBodyPlayerTest, ATouchAlwaysHurtsAndEatsOnlyAnActiveBodyWithTheKnifeAndFork)
{
    HoldPlayer(0);
    const int32_t body = Put(uniDead, kPlayerX, kPlayerY);
    Step();
    EXPECT_TRUE(instance_exists(body)) << "not eatable before step 5";
    ASSERT_FALSE(g_scrTypicalDamageCalls.empty());
    EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
    Step(3);
    // The body has been flying for four steps, so it is put back on the player and its fall
    // stopped, to make them touch again in the next steps.
    of.x(body) = kPlayerX;
    of.y(body) = kPlayerY;
    of.xx(body) = kPlayerX;
    of.ysp(body) = 0;
    // Leaves only the hits from the steps in which the body is eaten.
    g_scrTypicalDamageCalls.clear();
    Step(2);
    EXPECT_FALSE(instance_exists(body));
    EXPECT_EQ(RealOf(global.bodiesEaten), 1);
    EXPECT_EQ(g_scrTypicalDamageCalls.size(), 1u) << "eating still hurts";
    ExpectNoError();
}

TEST_F(SpikedBodyPlayerTest, ATimeStopHoldsItsFlightAndAlarmsButNotItsEatableTimer)
{
    global.pugKnifefork = 0;
    // Well to the side of the player and above, so that no touch interferes.
    const int32_t body = Put(uniDead, kPlayerX + 48, kPlayerY - 100);
    StopTime();
    const double y0 = RealOf(of.y(body));
    Step(10);
    EXPECT_EQ(RealOf(of.y(body)), y0);
    // Both alarms still hold their full 75 and 45 after ten steps; running, they would be down by
    // ten.
    EXPECT_EQ(RealOf(of.alarm(body)[0]), 75);
    EXPECT_EQ(RealOf(of.alarm(body)[1]), 45);
    // The body became active during the stop, so the timer for this kept counting while the alarms
    // stood still.
    EXPECT_EQ(RealOf(of.active(body)), 1);
}

} // namespace
