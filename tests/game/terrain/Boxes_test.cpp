// Breakable boxes: the break and what it leaves, the chain reaction of the upgrade, the
// gem rules by area and room, the break sounds by area and the auto-tiled look.
#include "game/ScriptWatch.h"
#include "game/player/PlayerFixture.h"
#include "game/terrain/TerrainFixture.h"

#include <map>
#include <set>

// Breaks boxes by setting their `wallHp` to zero or less and running a step, then looks at what is
// left: debris, effects, drones, logged sounds and logged currency spawns. With `pugChainReaction`
// on, a break also starts a countdown in the boxes beside it, which the chain tests follow step by
// step. Other tests only create boxes and read what was chosen at creation, so they set the area
// or room first.
extern std::vector<std::vector<double>> g_scrCurrencySpawnCalls; // the enemies' log watches it

namespace {

using namespace game;

class BoxesTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        // The logs are global and outlive a test, so each test starts by emptying them.
        g_scrCurrencySpawnCalls.clear();
        g_soundPlayCalls.clear();
        g_soundPlayOLCalls.clear();
    }
    // A row of `count` boxes from cell (2, 6) rightwards; their ids.
    static std::vector<int32_t> Row(int32_t count)
    {
        std::vector<int32_t> row;
        for (int32_t k = 0; k < count; k++) row.push_back(PutAt(objBox_n, 2 + k, 6));
        return row;
    }
};

TEST_F(BoxesTest, ABrokenBoxLeavesSoundSmokeFlashBurstAndDebris)
{
    const struct {
        double lowSpec, debris;
    } cases[] = {{0, 2}, {1, 1}};
    for (const auto& c : cases) {
        global.lowSpec = c.lowSpec;
        const std::vector<int32_t> row = Row(2);
        of.wallHp(row[0]) = -3;
        // Read before the step, because the box is gone after it.
        const double sound = RealOf(of.breakSound(row[0]));
        g_soundPlayOLCalls.clear();
        Step();
        EXPECT_FALSE(instance_exists(row[0]));
        EXPECT_TRUE(instance_exists(row[1])) << "without the upgrade the neighbour stays";
        // An alarm of -1 is not running, so the neighbour has no break waiting either.
        EXPECT_EQ(RealOf(of.alarm(row[1])[0]), -1);
        EXPECT_EQ(Number(breakablesDebris), c.debris);
        EXPECT_EQ(Number(bulletDrone), 0);
        ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
        EXPECT_EQ(g_soundPlayOLCalls[0][0], sound);
        EXPECT_EQ(g_soundPlayOLCalls[0][1], 50);
        EXPECT_GE(Number(fxSmoke), 1);
        EXPECT_GE(Number(fxFlashBall), 1);
        bool burst = false;
        for (Value fx : InstancesOf(parentNoloopFx))
            burst |= bool(of.sprite_index(fx) == 603) && bool(of.y(fx) == 16 * 6 + 8 + 12) && bool(of.depth(fx) == -60000);
        EXPECT_TRUE(burst) << "the burst 12 pixels below";
        WITH(objBox_n) instance_destroy();
        WITH(breakablesDebris) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(BoxesTest, AChainOfFiveBreaksOneBoxEveryFiveSteps)
{
    global.pugChainReaction = 1;
    const std::vector<int32_t> row = Row(5);
    of.wallHp(row[0]) = 0;
    std::vector<int32_t> brokenAt(row.size(), -1);
    // Each drone as it was launched: the first ones fly off before the last is made.
    std::map<double, std::pair<double, double>> drones;
    for (int32_t step = 1; step <= 25; step++) {
        Step();
        for (size_t k = 0; k < row.size(); k++)
            if (brokenAt[k] < 0 && !instance_exists(row[k])) brokenAt[k] = step;
        // `try_emplace` keeps the first reading for an id, so what a drone does later in its
        // flight does not alter the record.
        for (Value bullet : InstancesOf(bulletDrone))
            drones.try_emplace(RealOf(bullet), RealOf(of.bDir(bullet)), RealOf(of.bdmg(bullet)));
    }
    // The first box breaks in step 1 and each break gives the next box five steps: 1, 6, 11, 16,
    // 21.
    EXPECT_EQ(brokenAt, (std::vector<int32_t>{1, 6, 11, 16, 21}));
    EXPECT_EQ(drones.size(), 5u);
    for (const auto& [id, drone] : drones) EXPECT_EQ(drone, std::make_pair(90.0, 20.0)) << id;
    EXPECT_EQ(g_soundPlayCalls.size(), 5u);
    ExpectNoError();
}

TEST_F(BoxesTest, ALaterNeighbourRestartsTheCount)
{
    global.pugChainReaction = 1;
    const std::vector<int32_t> row = Row(3);
    of.wallHp(row[0]) = 0;
    Step(3);
    // The middle box was due in step 6. This box breaks in step 4 and sets the count to five
    // again, which moves the middle one to step 9.
    of.wallHp(row[2]) = 0;
    Step(5);
    EXPECT_TRUE(instance_exists(row[1])) << "five steps after the first, step 6, are past";
    Step();
    EXPECT_FALSE(instance_exists(row[1])) << "five steps after the second";
}

TEST_F(BoxesTest, GemsDropByAreaAndWhatTheBoxHolds)
{
    // A `haveGem` of 2 spawns a 10 and 1 spawns a 3, but area 4 gives nothing. Area 3 still pays
    // for a gem box: its exclusion works when a box is created, not when it breaks. Comparing
    // whole lists also catches a second spawn.
    const struct {
        double area, haveGem;
        std::vector<double> drops;
    } cases[] = {{1, 2, {10}}, {1, 1, {3}}, {1, 0, {}}, {3, 2, {10}}, {4, 2, {}}, {4, 1, {}}, {5, 1, {3}}};
    for (const auto& c : cases) {
        global.area = c.area;
        const int32_t box = PutAt(objBox_n, 3, 3);
        // Written after creation, to replace what the box chose for itself.
        of.haveGem(box) = c.haveGem;
        of.wallHp(box) = 0;
        g_scrCurrencySpawnCalls.clear();
        Step();
        std::vector<double> drops;
        for (const auto& call : g_scrCurrencySpawnCalls) drops.push_back(call[0]);
        EXPECT_EQ(drops, c.drops) << "area " << c.area << ", gems " << c.haveGem;
    }
}

TEST_F(BoxesTest, GemBoxesComeOneInFiftyOneButNeverInTheAquiferOrOnTheSurface)
{
    const auto gemBoxes = [this](double area) {
        global.area = area;
        int32_t gems = 0;
        for (int32_t k = 0; k < 300; k++) {
            const int32_t box = PutAt(objBox_n, k % 20, 2 + k / 20);
            const double gem = RealOf(of.haveGem(box)), frame = RealOf(of.image_index(box));
            EXPECT_TRUE(gem == 0 || gem == 2) << "never 1 after its creation";
            if (gem == 2) gems++;
            EXPECT_TRUE(gem == 2 ? frame == 22 : frame == 16 || frame == 17) << frame;
        }
        WITH(objBox_n) instance_destroy();
        return gems;
    };
    // At one in 51, 300 boxes hold about six gems, well within the bounds of 1 to 19.
    const int32_t cavern = gemBoxes(1);
    EXPECT_GT(cavern, 0);
    EXPECT_LT(cavern, 20);
    EXPECT_EQ(gemBoxes(3), 0);
    GoToRoom(rmMenu);
    EXPECT_EQ(gemBoxes(1), 0) << "a surface room";
}

TEST_F(BoxesTest, BreakSoundsByArea)
{
    // The set heard must equal the set allowed, so 40 boxes have to bring up all four sounds as
    // well as no foreign one. The sound is chosen at creation, which is why the area is set before
    // the boxes are made.
    const std::map<double, std::set<double>> sounds = {{1, {171, 172, 173, 174}}, {2, {175, 176, 177, 178}},
                                                       {3, {171, 172, 173, 174}}, {4, {179, 180, 181, 182}},
                                                       {5, {171}},                {0, {171}}};
    for (const auto& [area, allowed] : sounds) {
        global.area = area;
        std::set<double> heard;
        for (int32_t k = 0; k < 40; k++) heard.insert(RealOf(of.breakSound(PutAt(objBox_n, k, 4))));
        EXPECT_EQ(heard, allowed) << "area " << area;
        WITH(objBox_n) instance_destroy();
    }
}

TEST_F(BoxesTest, AnAutoTiledBoxTakesItsMaskOnce)
{
    const std::vector<int32_t> row = Row(3);
    for (int32_t box : row) of.autoTile(box) = 1;
    // Lies under the middle box. It has no `autoTile` itself but still counts as a neighbour.
    const int32_t below = PutAt(objBox_n, 3, 7);
    Step();
    EXPECT_EQ(RealOf(of.image_index(row[0])), 2);
    // The frame is a sum of bits, one per side with a box: 2 for the right, 4 for below, 8 for the
    // left.
    EXPECT_EQ(RealOf(of.image_index(row[1])), 2 + 4 + 8);
    EXPECT_EQ(RealOf(of.image_index(row[2])), 8);
    EXPECT_EQ(TextOf(of.material(row[1])), "wood");
    EXPECT_EQ(TextOf(of.material(below)), "breakable") << "not in auto-tile mode";

    // Broken with the upgrade, it asks its neighbours to look again.
    global.pugChainReaction = 1;
    of.wallHp(row[1]) = 0;
    Step();
    // Each end box had only the middle one beside it, so its mask drops to 0. One step is enough
    // to see it, and the chain has not reached them yet.
    EXPECT_EQ(RealOf(of.image_index(row[0])), 0);
    EXPECT_EQ(RealOf(of.image_index(row[2])), 0);
}

} // namespace
