// Gems: an amount paid as large and small gems, homing at once after a stomp; the
// timings of a gem left alone, near the player and with GEM ATTRACTOR; the collection;
// the gem born or stuck in a wall; the slow fall of the water areas; the bounce.
#include "game/items/ItemsFixture.h"

#include <algorithm>
#include <utility>

namespace {

using namespace game;

// Makes gems and plays whole game steps over them, then reads their flags, position and the
// player's currency back. The timing tests start from one motionless gem, so that a step count
// alone decides what has happened to it. The payment tests go through scrCurrencySpawn instead and
// count what it left, destroying the gems so that the next case starts with none. ItemsFixture
// keeps the player's position far below the room, so a gem has nobody near it until a test moves
// that position or makes a player.
class GemsTest : public ItemsTest {
protected:
    // The gems made so far as (large, small) counts; each destroyed.
    static std::pair<int, int> TakeGems()
    {
        std::pair<int, int> counts{0, 0};
        for (Value gem : InstancesOf(objCurrency)) {
            const bool large = RealOf(of.size(gem)) == 1;
            // The two sizes differ in worth: 10 for a large gem, 2 for a small one. The expected
            // counts of the payment test rest on these amounts.
            EXPECT_EQ(RealOf(of.getAmount(gem)), large ? 10 : 2);
            (large ? counts.first : counts.second) += 1;
            instance_destroy(gem);
        }
        return counts;
    }
    // A gem in the open at (80, 60), falling slowly, whose timers the test follows.
    static Value Gem()
    {
        const Value gem = instance_create(80, 60, objCurrency);
        of.xsp(gem) = 0;
        of.ysp(gem) = 0;
        // Creation gives a gem gravity and may give it speed. With these cleared it stays around
        // (80, 60), where the player and wall positions of the tests expect it.
        of.ugrav(gem) = 0;
        return gem;
    }
};

TEST_F(GemsTest, AnAmountIsPaidInLargeGemsThenSmallOnes)
{
    // What is left after the tens is rounded up to whole small gems. 25 gives two large gems and
    // leaves 5, which takes three small ones, so 26 is paid; 7 takes four and pays 8. Zero makes
    // no gem.
    const struct {
        double amount;
        int large, small;
    } cases[] = {{1, 0, 1}, {10, 1, 0}, {25, 2, 3}, {7, 0, 4}, {13, 1, 2}, {0, 0, 0}};
    for (const auto& c : cases) {
        scrCurrencySpawn(c.amount);
        EXPECT_EQ(TakeGems(), std::make_pair(c.large, c.small)) << c.amount;
    }
}

TEST_F(GemsTest, OnlyAStompedEnemysGemsHomeAtOnce)
{
    const int32_t enemy = TestObjects::Get().enemy;
    // The last row sets the same flag on an object that is no enemy: being stomped counts for
    // enemies alone.
    const struct {
        int32_t object;
        double stomped, attracted;
    } cases[] = {{enemy, 1, 1}, {enemy, 0, 0}, {TestObjects::Get().mover, 1, 0}};
    for (const auto& c : cases) {
        const Value payer = instance_create(80, 60, c.object);
        of.stomped(payer) = c.stomped;
        // The script runs with the payer as self, which is how it can tell who pays and whether it
        // was stomped. An amount of 4 makes two small gems.
        WITH(payer) scrCurrencySpawn(4);
        for (Value gem : InstancesOf(objCurrency)) EXPECT_EQ(RealOf(of.attracted(gem)), c.attracted) << c.object;
        TakeGems();
        instance_destroy(payer);
    }
}

// The runtime's alarm pass counts a later alarm armed by an earlier one down in the same
// step: the blinking starts at 10 + 179 and the gem goes at 10 + 179 + 119.
TEST_F(GemsTest, ALoneGemIsCollectableAtTenBlinksAt189AndIsGoneAt308)
{
    const Value gem = Gem();
    Step(9);
    EXPECT_EQ(RealOf(of.obtainable(gem)), 0);
    Step();
    EXPECT_EQ(RealOf(of.obtainable(gem)), 1);
    // The counts add up: 10 steps so far and 178 more make 188, one short of the blinking at 189.
    // The 118 after that reach 307, the gem's last step alive.
    Step(178);
    EXPECT_EQ(RealOf(of.dissapearing(gem)), 0);
    Step();
    EXPECT_EQ(RealOf(of.dissapearing(gem)), 1);
    Step(118);
    ASSERT_TRUE(Exists(gem));
    // Cleared just before the final step, so that the one sound 166 counted below belongs to the
    // vanishing.
    g_soundPlayCalls.clear();
    Step();
    EXPECT_FALSE(Exists(gem));
    int vanishSounds = 0;
    for (const std::vector<double>& call : g_soundPlayCalls) vanishSounds += call[0] == 166;
    EXPECT_EQ(vanishSounds, 1);
}

TEST_F(GemsTest, NearThePlayerAGemHomesFromStep15Or30WithTheAttractor)
{
    // The offset is applied to both axes, so 20 is about 28 pixels away, 30 about 42 and 40 about
    // 57. Without the attractor 42 pixels is too far, and -1 stands for no homing within the 40
    // steps.
    const struct {
        double attractor, offset, homesAt;
    } cases[] = {{0, 20, 15}, {1, 40, 30}, {0, 30, -1}};
    for (const auto& c : cases) {
        global.ug(10, 1) = c.attractor;
        global.plx = 80 + c.offset;
        global.ply = 60 + c.offset;
        const Value gem = Gem();
        int homedAt = -1;
        for (int step = 1; step <= 40 && homedAt < 0; step++) {
            Step();
            if (RealOf(of.attracted(gem)) == 1) homedAt = step;
        }
        EXPECT_EQ(homedAt, c.homesAt) << c.attractor << " " << c.offset;
        instance_destroy(gem);
    }
}

TEST_F(GemsTest, AHomingGemOutlivesItsTimers)
{
    const Value gem = Gem();
    of.attracted(gem) = 1;
    // Well past step 308, when a gem left alone is gone. No player instance exists here, so
    // nothing can collect it either.
    Step(400);
    ASSERT_TRUE(Exists(gem));
    EXPECT_EQ(RealOf(of.dissapearing(gem)), 1) << "it blinks until collected";
}

TEST_F(GemsTest, AGemTouchingThePlayerIsCollectedOnceCollectable)
{
    const Value gem = Gem();
    Player(80, 60);
    // The two overlap from the first step on, so it is the ten-step wait that holds the collection
    // back, not the distance.
    Step(9);
    ASSERT_TRUE(Exists(gem));
    EXPECT_EQ(RealOf(global.currency), 0);
    Step();
    EXPECT_FALSE(Exists(gem));
    EXPECT_EQ(RealOf(global.currency), 2);
    ExpectNoError();
}

TEST_F(GemsTest, AGemStuckInAWallForThreeStepsIsDestroyed)
{
    const Value gem = Gem();
    // The gem spends one step in the open first, so the wall closes over a gem already in play.
    // That is a different case from one born inside a wall.
    Step();
    instance_create(72, 48, TestObjects::Get().wall);
    Step(2);
    EXPECT_TRUE(Exists(gem));
    // The counter goes up by one for each step inside the wall: 2 after two steps, and the third
    // destroys the gem.
    EXPECT_EQ(RealOf(of.stuckKamo(gem)), 2);
    Step();
    EXPECT_FALSE(Exists(gem));
    EXPECT_EQ(RealOf(global.currency), 0);
}

TEST_F(GemsTest, AGemBornInAWallIsMovedOutAndNeverDown)
{
    instance_create(80, 64, TestObjects::Get().wall);
    for (int n = 0; n < 20; n++) {
        const Value gem = instance_create(84, 68, objCurrency);
        // The wall's top is at 64 and y grows downwards, so a larger y would mean that the gem was
        // pushed deeper. The birth is repeated because the way out may be up or to either side.
        EXPECT_LE(RealOf(of.y(gem)), 64) << "snapped to the cell and moved up or sideways";
        EXPECT_EQ(RealOf(of.yy(gem)), RealOf(of.y(gem)));
        instance_destroy(gem);
    }
}

TEST_F(GemsTest, TheWaterAreasFallWithAQuarterOfTheGravity)
{
    for (double area : {1, 3, 4, 5}) {
        global.area = area;
        const Value gem = instance_create(80, 60, objCurrency);
        // A quarter of 0.035 is 0.00875, and the fall cap drops from 4 to 0.5. Area 5 keeps the
        // normal gravity but starts its gems without any downward speed.
        const bool slow = area == 3 || area == 4;
        EXPECT_DOUBLE_EQ(RealOf(of.ugrav(gem)), slow ? 0.035 / 4 : 0.035) << area;
        EXPECT_EQ(RealOf(of.umaxgrav(gem)), slow ? 0.5 : 4) << area;
        if (area == 5) {
            EXPECT_LE(RealOf(of.ysp(gem)), 0) << "upwards or level";
        }
        instance_destroy(gem);
    }
}

TEST_F(GemsTest, AFallingGemBouncesOnTheFloorAndKeepsCreeping)
{
    Floor(0, 160, 96);
    const Value gem = instance_create(80, 80, objCurrency);
    of.xsp(gem) = 1;
    of.ysp(gem) = 2;
    g_soundPlayCalls.clear();
    // The lowest point is the largest y, so it is gathered with max from 0. The slowest speed
    // starts at the gem's own 1 and can just go down.
    double lowest = 0, slowest = 1;
    // Its whole life: it vanishes after 308 steps.
    for (int step = 0; step < 300; step++) {
        Step();
        lowest = std::max(lowest, RealOf(of.y(gem)));
        slowest = std::min(slowest, RealOf(of.xsp(gem)));
    }
    // The floor's top is at 96 and the gem rests 4 pixels above it. A larger y in any single step
    // would show that it had sunk in.
    EXPECT_EQ(lowest, 92) << "it lands on the floor, never in it";
    EXPECT_LT(slowest, 0.06) << "each landing slows it";
    EXPECT_GE(slowest, 0.05 - 1e-9) << "down to the creep, never below";
    EXPECT_FALSE(g_soundPlayCalls.empty()) << "its bounce is heard";
    ExpectNoError();
}

} // namespace
