// The final boss's tentacle: its sweep to the middle of the room through the walls, which
// spares pillar tiles; its sinking above the boss; the player it throws down.
#include "game/enemies/BossFixture.h"

#include <algorithm>

using namespace game;

extern std::vector<std::vector<double>> g_scrFjumpCalls, g_soundPlayCalls;

namespace boss_tentacle_test {

class BossTentacleTest : public BossTest {
protected:
    void SetUp() override
    {
        BossTest::SetUp();
        // These logs are globals that outlive a test; unless emptied here, calls from an earlier
        // test would count in this one.
        g_scrFjumpCalls.clear();
        g_soundPlayCalls.clear();
    }

    // A tentacle already in place above `boss`.
    static Value Tentacle(const Value& boss, double px, double py)
    {
        const Value t = instance_create(px, py, bossTentacle);
        of.body(t) = boss;
        // Zero is the state the sweep ends in, so this tentacle skips its entrance.
        of.entering(t) = 0;
        of.xsp(t) = 0;
        return t;
    }
};

TEST_F(BossTentacleTest, ItSweepsToTheMiddleBreakingWallsButNotPillars)
{
    // Lower than kBossY: the tentacle is made 176 above the boss, so at y 80 here; from 128 it
    // would start at -48, above the room.
    const Value boss = instance_create(80, 256, FINALBOSS);
    const int32_t wall = PutAt(objWall_n, 6, 4);
    const int32_t pillar = PutAt(objWall_n, 7, 4);
    of.isPillar(pillar) = 1;
    const int32_t solid = PutAt(TestObjects::Get().wall, 8, 4);
    of.alarm(boss)[10] = 1;
    Step();
    const Value t = of.myTentacle(boss);
    EXPECT_EQ(RealOf(of.x(t)), 480 - 16) << "made at x 480, it moved in the same step";
    EXPECT_EQ(RealOf(of.y(t)), 256 - 176);
    EXPECT_EQ(RealOf(of.body(t)), RealOf(boss));
    EXPECT_EQ(LastSound(), 221);

    int arrivedAt = -1;
    // `entering` passes through 2 before it ends at 0; the cap stops the loop if the tentacle
    // never settles.
    for (int n = 0; n < 300 && RealOf(of.entering(t)) != 0; n++) {
        Step();
        if (arrivedAt < 0 && RealOf(of.entering(t)) == 2) arrivedAt = n;
    }
    EXPECT_EQ(RealOf(of.x(t)), room_width / 2);
    EXPECT_EQ(RealOf(of.entering(t)), 0);
    EXPECT_GT(arrivedAt, 0);
    EXPECT_FALSE(Exists(wall));
    EXPECT_FALSE(Exists(solid));
    EXPECT_TRUE(Exists(pillar)) << "overlapped on every step since, never broken";
    // The 221 checked above is not in this log, so its one entry must be the breaking tile's, from
    // 171 to 174.
    EXPECT_EQ(g_soundPlayCalls.size(), 1u) << "only the wall tile sounds as it breaks";
    EXPECT_TRUE(g_soundPlayCalls[0][0] >= 171 && g_soundPlayCalls[0][0] <= 174);
    size_t atTheLeftWall = 0;
    for (const Created& c : CreatedOf(breakablesDebris)) atTheLeftWall += c.x == 176;
    EXPECT_EQ(atTheLeftWall, 5u);
}

TEST_F(BossTentacleTest, ItSinksOnceTheOpeningIsOverAndNeverRises)
{
    const Value boss = Boss();
    of.opening(boss) = 1;
    const Value t = Tentacle(boss, 80, 0);
    const auto y = [&] { return RealOf(of.y(t)); };
    Step(4);
    EXPECT_EQ(y(), 0) << "held during the opening";
    of.opening(boss) = 0;
    Step(4);
    // The point 288 above the boss is at 128 - 288 = -160, higher than the tentacle, so only the
    // steady 0.25 a step applies.
    EXPECT_EQ(y(), 1);

    of.y(boss) = 1000;
    // A fiftieth of the gap to that point joins the steady 0.25: 711 / 50 + 0.25 = 14.47, so 1
    // becomes 15.47.
    Step();
    // Built-in positions are kept in single precision.
    EXPECT_NEAR(y(), 1 + (1000 - 288 - 1) / 50.0 + 0.25, 1e-5) << "it closes on the boss far below";
    const double before = y();
    of.y(boss) = 100;
    Step();
    EXPECT_NEAR(y(), before + 0.25, 1e-5) << "the boss rose: the gap grows";

    // While `death` is set even the steady 0.25 stops.
    global.death = 1;
    Step();
    EXPECT_NEAR(y(), before + 0.25, 1e-5);
    global.death = 0;
    of.active(t) = 0;
    // A boss this low would pull an active tentacle down about 14 pixels, so standing still shows
    // that `active` holds it.
    of.y(boss) = 1000;
    Step();
    EXPECT_NEAR(y(), before + 0.25, 1e-5) << "an inactive tentacle does nothing";
}

TEST_F(BossTentacleTest, ItThrowsAPlayerWhoTouchesItDown)
{
    const Value boss = Boss();
    const Value t = Tentacle(boss, 80, 100);
    const Value player = instance_create(80, 100, objPlayer_n);
    of.sprite_index(player) = 31;
    of.active(t) = 0;
    Step();
    EXPECT_TRUE(g_scrTypicalDamageCalls.empty()) << "not while inactive";
    of.active(t) = 1;
    // Back onto the tentacle, wherever the first step left the player's height.
    of.y(player) = 100;
    Step();
    EXPECT_EQ(g_scrTypicalDamageCalls, (std::vector<std::vector<double>>{{1, 0, -2}}));
    EXPECT_NE(std::find(g_scrFjumpCalls.begin(), g_scrFjumpCalls.end(), std::vector<double>{0, -2}),
              g_scrFjumpCalls.end());
    // y grows downwards, so a positive speed throws the player down.
    EXPECT_EQ(RealOf(of.ysp(player)), 3);
    EXPECT_EQ(RealOf(of.nonAuto(player)), 1);
}

} // namespace
