// The depth-paced spawner's waves by area and level, its count of fallen depth, and the
// gimmick spawners: the packs, the ball launcher's rate and the rising emitter's drift.
#include "game/terrain/WellThingsFixture.h"

#include <map>
#include <set>

namespace spawners_test {

using namespace game;

// Moves the fallen depth that the depth-paced spawner reads, runs one watched step and judges the
// spawner by what that step created. Fall and Spawned form the path for those tests: the first
// adds depth and steps, the second drops everything outside the enemy tables. The pack, ball and
// ascend spawners need no depth, so their tests watch creation or plain steps instead. Draws are
// random, so the tests repeat them and check ranges or the set of results seen.
class SpawnersTest : public WellThingsFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first so that the values below have the last word.
        WellThingsFixture::SetUp();
        global.falldepth = 0;
        // A height of 100 is below a spawner at y 0, so its count runs; one at y 100 is level with
        // the player and waits.
        global.ply = 100;
        global.death = 0;
    }
    // The player falls `depth` further below a spawner at y 0; what the step created.
    std::vector<Created> Fall(double depth)
    {
        // Depth is added to the running total, since the spawner works from the change. A negative
        // depth is a climb and 0 is a plain step.
        global.falldepth += depth;
        return WatchedStep();
    }
    static void ClearEnemies() { WITH(subparentEnemy) instance_destroy(); }
    // The enemies of the spawn tables among what was created.
    static std::vector<Created> Spawned(const std::vector<Created>& made)
    {
        // A step may create other objects too; without this filter the exact wave sizes could not
        // be compared.
        static const std::set<int32_t> tables = {enmWhiteJelly, enmBat,     enmObake,     enmRedBall,
                                                 enmEyefish,    enmCrawler, guntleBubble, enmPoofer};
        std::vector<Created> spawned;
        for (const Created& c : made)
            if (tables.count(c.object)) spawned.push_back(c);
        return spawned;
    }
};

// Each wave is run with the view's bottom at 284 and its top at 0.
TEST_F(SpawnersTest, WavesByAreaAndLevel)
{
    const struct {
        double area, level;
        std::set<int32_t> below;
        // The exact number of enemies below the view in each wave, not an upper limit.
        size_t triesBelow;
        std::set<int32_t> above;
        // The largest number seen above in one wave over the whole run; a single wave may have
        // fewer.
        size_t mostAbove;
        // Has to reach the largest depth the spawner can draw, or a step would pass without a wave
        // and the exact count would fail. Area 1 level 1 draws 200 to 300, so 300 is enough there.
        double fallToNext;
    } cases[] = {
        {1, 1, {enmWhiteJelly}, 2, {}, 0, 300},
        {1, 3, {enmWhiteJelly, enmBat}, 4, {}, 0, 300},
        {2, 1, {enmObake}, 2, {}, 0, 300},
        {2, 2, {enmObake, enmRedBall}, 3, {enmRedBall}, 3, 300},
        {3, 2, {enmEyefish, enmCrawler, guntleBubble, enmPoofer}, 1, {}, 0, 100},
        {0, 1, {}, 0, {}, 0, 300},
        {4, 2, {}, 0, {}, 0, 300},
        {5, 3, {}, 0, {}, 0, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.area << " level " << c.level);
        global.area = c.area;
        global.level = c.level;
        const int32_t spawner = Put(objSpawner, 200, 0);
        std::set<int32_t> below, above;
        size_t mostAbove = 0;
        // Sixty waves give each kind, and the largest group above, room to turn up at least once.
        for (int32_t wave = 0; wave < 60; wave++) {
            // A new spawner starts with a count of 500, so the first wave needs more depth than
            // the later ones.
            const std::vector<Created> made = Spawned(Fall(wave == 0 ? 500 : c.fallToNext));
            size_t aboveNow = 0;
            for (const Created& e : made) {
                if (e.y > 284) {
                    below.insert(e.object);
                    EXPECT_LE(e.y, 284 + 80);
                } else {
                    above.insert(e.object);
                    aboveNow++;
                    EXPECT_GE(e.y, -80);
                }
                EXPECT_GE(e.x, 176);
                EXPECT_LE(e.x, 304);
                // Together with the limits above, this leaves nine columns, 176, 192 and so on up
                // to 304.
                EXPECT_EQ(int32_t(e.x) % 16, 0);
            }
            EXPECT_EQ(made.size() - aboveNow, c.triesBelow);
            mostAbove = std::max(mostAbove, aboveNow);
            // Enemies left standing would build up over the waves until the crowd limit stopped
            // the spawner.
            ClearEnemies();
        }
        // Comparing whole sets catches a kind that never came as well as one that does not belong.
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(above, c.above);
        EXPECT_EQ(mostAbove, c.mostAbove);
        instance_destroy(spawner);
    }
}

TEST_F(SpawnersTest, TheFirstWaveComesAfterFiveHundredPixelsTheNextAfterTheDrawnDepth)
{
    global.level = 1;
    const int32_t spawner = Put(objSpawner, 200, 0);
    EXPECT_TRUE(Spawned(Fall(499)).empty());
    EXPECT_EQ(RealOf(of.totalDepthCount(spawner)), 1);
    // 499 left a count of 1, so one more pixel makes the wave due.
    EXPECT_EQ(Spawned(Fall(1)).size(), 2u);
    const double next = RealOf(of.totalDepthCount(spawner));
    EXPECT_GE(next, 200);
    EXPECT_LE(next, 300);
    // With a draw of 280, for example, the count becomes 320: a climb may lift it past the top of
    // the drawn range.
    Fall(-40);
    EXPECT_EQ(RealOf(of.totalDepthCount(spawner)), next + 40) << "climbing adds depth back";
}

TEST_F(SpawnersTest, TheCountStandsWhileThePlayerIsNotBelowIsDeadOrTheLevelIsBuilt)
{
    global.level = 1;
    // Made at the player's own height of 100, which does not count as below.
    const int32_t spawner = Put(objSpawner, 200, 100);
    Fall(600);
    EXPECT_EQ(RealOf(of.totalDepthCount(spawner)), 500) << "the player level with it";
    // The remembered depth is still 0 after a fall of 600, so the spawner has not taken that fall
    // up.
    EXPECT_EQ(RealOf(of.falldepthMem(spawner)), 0);
    // One pixel below is enough, so from here only death holds the count.
    global.ply = 101;
    global.death = 1;
    Fall(300);
    EXPECT_EQ(RealOf(of.totalDepthCount(spawner)), 500) << "dead";
    global.death = 0;
    const int32_t builder = Put(objBuilder, 160, 20000);
    of.endReached(builder) = 1;
    Fall(300);
    EXPECT_EQ(RealOf(of.totalDepthCount(spawner)), 500) << "the level's end is built";
    instance_destroy(builder);
    // 1200 pixels have gone by uncounted and the count is still 500, so 499 leaves it one short.
    EXPECT_TRUE(Spawned(Fall(499)).empty()) << "the depth fallen meanwhile never counts";
    EXPECT_EQ(Spawned(Fall(1)).size(), 2u);
}

TEST_F(SpawnersTest, ACrowdOrWallsStopAWaveButNotTheNextDepth)
{
    global.level = 1;
    const int32_t spawner = Put(objSpawner, 200, 0);
    for (int32_t k = 0; k < 20; k++) Put(TestObjects::Get().enemy, -200, 1000 + 20 * k);
    EXPECT_TRUE(Spawned(Fall(500)).empty());
    // The stopped wave is spent and a new depth drawn; a spawner that retried would stay at 0 or
    // less.
    EXPECT_GE(RealOf(of.totalDepthCount(spawner)), 200);
    ClearEnemies();
    // On the 16-pixel grid these cells span x 160 to 320 and y 272 to 400, which encloses the
    // places below the view where the waves test finds enemies.
    for (int32_t column = 10; column <= 19; column++)
        for (int32_t row = 17; row <= 24; row++) WallAt(column, row);
    // Makes a wave due without any fall.
    of.totalDepthCount(spawner) = 0;
    EXPECT_TRUE(Spawned(Fall(0)).empty());
    EXPECT_GE(RealOf(of.totalDepthCount(spawner)), 200);
}

TEST_F(SpawnersTest, PacksComeAtOnceOnOnePointAndTheirSpawnerGoes)
{
    std::map<int32_t, std::set<size_t>> sizes;
    for (int32_t k = 0; k < 40; k++) {
        for (int32_t object : {swarmSpawn, bugbugbug}) {
            g_created.clear();
            // The pack is made while its spawner is being created, so watching has to surround
            // Put; a watched step would come too late.
            g_watching = true;
            const int32_t spawner = Put(object, 40, 60);
            g_watching = false;
            EXPECT_FALSE(instance_exists(spawner));
            const int32_t made = object == swarmSpawn ? swarm : enmBug;
            const std::vector<Created> pack = Of(g_created, made);
            for (const Created& e : pack) EXPECT_TRUE(e.x == 40 && e.y == 60);
            sizes[object].insert(pack.size());
            WITH(swarm) instance_destroy();
            WITH(enmBug) instance_destroy();
        }
    }
    // All four sizes must occur within the forty rounds, and no other.
    EXPECT_EQ(sizes[swarmSpawn], (std::set<size_t>{3, 4, 5, 6}));
    EXPECT_EQ(sizes[bugbugbug], (std::set<size_t>{5}));
}

TEST_F(SpawnersTest, ABallSpawnerFiresEverySixtySteps)
{
    const int32_t spawner = Put(ballSpawner, 40, 60);
    EXPECT_EQ(TextOf(of.material(spawner)), "metal");
    std::vector<int32_t> shots;
    for (int32_t step = 1; step <= 180; step++) {
        const std::vector<Created> balls = Of(WatchedStep(), enmStraightBall);
        for (const Created& ball : balls) {
            // The ball starts 16 pixels to the right of the spawner at x 40.
            EXPECT_TRUE(ball.x == 56 && ball.y == 60);
            shots.push_back(step);
        }
        WITH(enmStraightBall) instance_destroy();
    }
    // The first shot also waits the full sixty steps.
    EXPECT_EQ(shots, (std::vector<int32_t>{60, 120, 180}));
}

TEST_F(SpawnersTest, AnAscendSpawnerRidesUnderTheViewDriftingToTheCentre)
{
    const struct {
        double x, y;
        double startY;
    } cases[] = {{80, 0, 320}, {81, 0, 320}, {20, -100, 316}};
    for (const auto& c : cases) {
        const int32_t spawner = Put(ascendSpawner, c.x, c.y);
        // Both are drawn at creation and decide the checks below, so they are read before any
        // step.
        const double amount = RealOf(of.emitAmt(spawner)), drift = RealOf(of.xsp(spawner));
        EXPECT_GE(amount, 4);
        EXPECT_LE(amount, 7);
        // At exactly 80 the spawner belongs to the left side and may not drift left.
        if (c.x > 80) EXPECT_LE(drift, 0);
        else EXPECT_GE(drift, 0);
        std::vector<int32_t> releases;
        int32_t goneAt = -1;
        // The largest amount, 7, ends at step 160, so 170 steps cover each draw.
        for (int32_t step = 1; step <= 170 && goneAt < 0; step++) {
            for (const Created& e : Of(WatchedStep(), enmAscend)) {
                releases.push_back(step);
                EXPECT_GE(e.y, c.startY);
            }
            if (!instance_exists(spawner)) goneAt = step;
            else EXPECT_EQ(RealOf(of.y(spawner)), c.startY);
        }
        ASSERT_EQ(releases.size(), size_t(amount));
        for (size_t k = 0; k < releases.size(); k++) EXPECT_EQ(releases[k], 20 * int32_t(k + 1));
        // The spawner goes one interval after its last release: with an amount of 5 it releases at
        // 20 to 100 and is gone at 120.
        EXPECT_EQ(goneAt, 20 * (int32_t(amount) + 1));
        WITH(enmAscend) instance_destroy();
    }
}

} // namespace
