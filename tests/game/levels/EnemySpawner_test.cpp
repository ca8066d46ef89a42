// The enemy spawner: its tables by area, mode and level, a scripted fall with its waves and
// their cells, the order of its countdown's draws, what stops it, and the cells it refuses.
#include "game/levels/LevelsFixture.h"

#include "Files/Function/Random.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace game;

class EnemySpawnerTest : public LevelsFixture {
protected:
    // The level's spawner at y 500, set up for the current area, mode and level.
    static int32_t MakeSpawner() { return int32_t(RealOf(instance_create(60, 500, Spawner))); }
    // One spawner step with the player at `ply`, `fallen` below the level's top.
    std::vector<Created> Fall(int32_t spawner, double ply, double fallen)
    {
        global.ply = ply;
        global.falldepth = fallen;
        return RunAs(spawner, spawnerStep);
    }
    static double Channel(int32_t spawner, int32_t c, int32_t column)
    {
        return RealOf(Of(spawner, self.spChannel(c, column)));
    }
    // One test wall on the cell at (cx, cy).
    void WallAt(double cx, double cy) { instance_create(cx, cy, TestObjects::Get().wall); }
};

TEST_F(EnemySpawnerTest, EveryTableHasItsCapChannelsAndWeights)
{
    const struct {
        double area, hard, level, cap, chanMax;
        std::vector<double> enemyMax;  // per channel written: candidates - 1
    } cases[] = {
        {1, 0, 1, 20, 0, {0}},         {1, 0, 2, 20, 1, {0, 5}},          {1, 0, 3, 20, 2, {1, 1, 2}},
        {1, 1, 1, 20, 1, {3, 0}},      {1, 1, 2, 20, 1, {0, 3}},          {1, 1, 3, 20, 1, {1, 2}},
        {2, 0, 1, 20, 2, {0, 1, 0}},   {2, 0, 2, 20, 1, {3, 2}},          {2, 0, 3, 20, 2, {0, 0, 0}},
        {2, 1, 1, 20, 2, {1, 0, 0}},   {2, 1, 2, 20, 2, {1, 1, 0}},       {2, 1, 3, 20, 2, {1, 1, 0}},
        {3, 0, 1, 20, 3, {0, 1, 0, 2}}, {3, 0, 2, 20, 3, {1, 3, 0, 0}},   {3, 0, 3, 20, 3, {1, 3, 0, 0}},
        {3, 1, 1, 20, 4, {0, 1, 0, 2, 0}}, {3, 1, 2, 20, 4, {0, 1, 0, 2, 0}}, {3, 1, 3, 20, 4, {0, 1, 0, 2, 0}},
        {4, 0, 1, 8, 2, {3, 0, 0}},    {4, 0, 2, 8, 3, {3, 1, 0, 0}},     {4, 0, 3, 8, 2, {3, 0, 0}},
        {4, 1, 1, 12, 2, {6, 6, 0}},   {4, 1, 2, 12, 2, {6, 6, 0}},       {4, 1, 3, 12, 2, {6, 6, 0}},
        {5, 0, 1, 20, 0, {0, 1, 0, 0}}, {5, 1, 2, 20, 1, {0, 1}},         {5, 0, 3, 20, 1, {1, 2}},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.hardMode = c.hard;
        global.level = c.level;
        const int32_t s = MakeSpawner();
        const std::string what = "area " + std::to_string(int(c.area)) + (c.hard ? " hard" : "") + " level " +
                                 std::to_string(int(c.level));
        EXPECT_EQ(RealOf(Of(s, self.enemyMaxCount)), c.cap) << what;
        EXPECT_EQ(RealOf(Of(s, self.chanMax)), c.chanMax) << what;
        EXPECT_EQ(RealOf(Of(s, self.chan)), double(c.enemyMax.size() - 1)) << what;
        for (size_t ch = 0; ch < c.enemyMax.size(); ++ch)
            EXPECT_EQ(ElementOf(Of(s, self.enemyMax), int32_t(ch)), c.enemyMax[ch]) << what << " channel " << ch;
        instance_destroy(s);
    }
    // Rows as written, column by column, and candidates in their order.
    global.area = 1;
    global.hardMode = 1;
    global.level = 1;
    int32_t s = MakeSpawner();
    const double row[] = {160, 360, 32, 1, 1, 1};
    for (int32_t col = 0; col < 6; ++col) EXPECT_EQ(Channel(s, 1, col), row[col]) << col;
    EXPECT_EQ(RealOf(Of(s, self.spEnemy(0, 2))), enmEyefish);
    EXPECT_EQ(RealOf(Of(s, self.spEnemy(1, 0))), neonRedBall);
    // A level the tables do not know: the first cap alone, and no channel to visit.
    for (double area : {1, 4}) {
        global.area = area;
        global.hardMode = 0;
        global.level = 4;
        s = MakeSpawner();
        EXPECT_EQ(RealOf(Of(s, self.enemyMaxCount)), area == 4 ? 16 : 20);
        EXPECT_EQ(RealOf(Of(s, self.chanMax)), -1);
        EXPECT_TRUE(Fall(s, 1000, 5000).empty());
    }
    ExpectNoError();
}

TEST_F(EnemySpawnerTest, AScriptedFallReleasesItsWavesOnTheGridBelowTheView)
{
    global.area = 1;
    global.level = 1;
    const int32_t s = MakeSpawner();
    // Asleep until the player passes the spawner's y.
    EXPECT_TRUE(Fall(s, 400, 300).empty());
    EXPECT_EQ(RealOf(Of(s, self.active)), 0);
    // The first active step measures the whole fall so far: 100 of the first 160.
    EXPECT_TRUE(Fall(s, 600, 100).empty());
    EXPECT_EQ(Channel(s, 0, 0), 60);
    // The player rises: the countdown grows.
    EXPECT_TRUE(Fall(s, 600, 80).empty());
    EXPECT_EQ(Channel(s, 0, 0), 80);
    const double top = RealOf(__view_get(1, 0)), bottom = top + RealOf(__view_get(3, 0));
    const double below = 16 * (std::ceil(bottom / 16) + 1);
    for (int wave = 0; wave < 20; ++wave) {
        // Far past the countdown: still one wave, and the next countdown starts afresh.
        const double before = RealOf(global.falldepth);
        const std::vector<Created> made = Fall(s, 600, before + 1000);
        ASSERT_EQ(made.size(), 1u) << wave;
        EXPECT_EQ(made[0].object, enmWhiteJelly);
        EXPECT_TRUE(made[0].x >= 176 && made[0].x <= 304 && std::fmod(made[0].x, 16) == 0) << made[0].x;
        EXPECT_TRUE(made[0].y >= below + 16 && made[0].y <= below + 80 && std::fmod(made[0].y - below, 16) == 0)
            << made[0].y;
        EXPECT_FALSE(bool(instance_exists(made[0].id))) << "asleep until the activation line reaches it";
        const double next = Channel(s, 0, 0);
        EXPECT_TRUE(next >= 128 && next <= 192) << next;
    }
    ExpectNoError();
}

// A wave's new countdown is the channel's distance plus or minus a random amount, the sign
// drawn before the amount: on the same seed the two draws in that order give it exactly.
TEST_F(EnemySpawnerTest, TheCountdownDrawsItsSignBeforeItsAmount)
{
    global.area = 1;
    global.level = 1;
    const int32_t s = MakeSpawner();
    Fall(s, 600, 0);
    bool ordersDiffer = false;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        const double fallen = RealOf(global.falldepth) + 1000;
        Random_SetSeed(seed);
        ASSERT_EQ(Fall(s, 600, fallen).size(), 1u) << seed;
        const double countdown = Channel(s, 0, 0);
        Random_SetSeed(seed);
        const double sign = RealOf(choose(-1, 1));
        const double amount = RealOf(irandom(32));
        EXPECT_EQ(countdown, 160 + sign * amount) << "seed " << seed;
        Random_SetSeed(seed);
        const double amountFirst = RealOf(irandom(32));
        ordersDiffer |= 160 + RealOf(choose(-1, 1)) * amountFirst != countdown;
    }
    EXPECT_TRUE(ordersDiffer) << "the seeds tell the two orders apart";
    ExpectNoError();
}

TEST_F(EnemySpawnerTest, DeathTheEndChunkAndTheCapHoldItBack)
{
    global.area = 2;
    global.hardMode = 1;
    global.level = 1;
    // Channel 0 starts at 0: a wave on every first active step.
    const auto firstStep = [this](const std::function<void()>& hold) {
        const int32_t s = MakeSpawner();
        hold();
        const size_t made = Fall(s, 600, 50).size();
        EXPECT_EQ(RealOf(Of(s, self.falldepthMem)), 50) << "the fall is followed all the same";
        if (made == 0) {
            EXPECT_EQ(Channel(s, 1, 0), 600) << "no countdown lowered";
        }
        instance_destroy(s);
        return made;
    };
    EXPECT_EQ(firstStep([] {}), 1u);
    EXPECT_EQ(firstStep([] { global.death = 1; }), 0u);
    global.death = 0;
    const int32_t b = MakeBuilder();
    EXPECT_EQ(firstStep([this, b] { Set(b, self.endReached, 1); }), 0u);
    instance_destroy(b);
    std::vector<int32_t> awake;
    EXPECT_EQ(firstStep([&awake] {
                  for (int n = 0; n < 20; ++n) awake.push_back(PutAt(TestObjects::Get().enemy, 0, n));
              }),
              0u);
    // Asleep enemies do not count against the cap.
    for (int32_t id : awake) instance_deactivate_object(id);
    EXPECT_EQ(firstStep([] {}), 1u);
    // The Abyss's spawner never wakes.
    global.area = 5;
    global.level = 2;
    const int32_t s = MakeSpawner();
    for (double fall : {1000, 5000, 20000}) EXPECT_TRUE(Fall(s, 100000, fall).empty());
    EXPECT_EQ(RealOf(Of(s, self.active)), 0);
}

// Enclosed walls' tiles keep a wave below the view off their cells but not one above it;
// walls keep either off. With every cell taken the enemy is dropped after 33 draws.
TEST_F(EnemySpawnerTest, WallsAndWallTilesKeepEnemiesOffTheirCells)
{
    global.area = 1;
    global.level = 1;
    const int32_t s = MakeSpawner();
    of.sprite_index(s) = CallNamed("object_get_sprite", {TestObjects::Get().wall});
    const double top = RealOf(__view_get(1, 0)), bottom = top + RealOf(__view_get(3, 0));
    const double below = 16 * (std::ceil(bottom / 16) + 1), above = 16 * std::round(top / 16);
    Fall(s, 600, 0);
    ASSERT_GT(RealOf(tile_add(global.wallTile, 0, 0, 160, 96, 160, below + 16, 100)), 0.5);
    ASSERT_GT(RealOf(tile_add(global.wallTile, 0, 0, 160, 96, 160, above - 80, 100)), 0.5);
    EXPECT_TRUE(Fall(s, 600, 1000).empty()) << "tiles on every cell below";
    EXPECT_EQ(RealOf(Of(s, self.wl)), 33);
    Set(s, self.spChannel(0, 5), 1);
    const std::vector<Created> made = Fall(s, 600, 2000);
    ASSERT_EQ(made.size(), 1u) << "tiles do not hold back a wave above the view";
    EXPECT_TRUE(made[0].y >= above - 80 && made[0].y <= above - 16) << made[0].y;
    for (double cx = 160; cx <= 320; cx += 16)
        for (double cy = above - 80; cy <= above - 16; cy += 16) WallAt(cx, cy);
    EXPECT_TRUE(Fall(s, 600, 3000).empty()) << "walls on every cell above";
    EXPECT_EQ(RealOf(Of(s, self.wl)), 33);
    ExpectNoError();
}

} // namespace
