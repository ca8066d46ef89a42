// The balls in the well room: the sam ball's roll by whole pixels, its flush turn and
// landing, the stun that stops its roll but not its fall, its time stop that bombs and dies
// on, and its stomp rule by the player's height and motion; the straight ball's burst at
// its first wall, the bullets that pass it and the bombs it never drops; and the walks to a
// wall or a floor that end within their reach when the ball is sunk into a block behind or
// above it.
#include "game/bullets/BulletWorld.h"
#include "game/enemies/EnemiesFixture.h"
#include "game/levels/LevelsFixture.h"

#include <algorithm>

extern std::vector<std::vector<double>> g_scrFxNolCalls;

using namespace game;

namespace balls_test {

class BallsTest : public WellTest {
protected:
    static constexpr double kFloor = kTop + 160, kOnFloor = kFloor - 8; // the ball's origin is its centre

    // The morph bombs created over `steps` steps.
    int BombsOver(int steps)
    {
        g_created.clear();
        g_watching = true;
        Step(steps);
        g_watching = false;
        return int(
            std::count_if(g_created.begin(), g_created.end(), [](const Created& c) { return c.object == morphBomb; }));
    }
};

// 0.8 a step moves `x` by whole pixels, one step in five not at all; at the block it stands
// flush (its right edge on 271, the block's left on 272) and rolls back.
TEST_F(BallsTest, TheSamBallRollsByWholePixelsAndTurnsFlushAtAWall)
{
    Floor(160, 320, kFloor);
    Wall(272, kOnFloor - 8);
    const Value b = Put(enmSamball, 240, kOnFloor);
    std::vector<double> xs;
    for (int n = 0; n < 5; n++) {
        Step();
        xs.push_back(Var(of.x(b)));
    }
    EXPECT_EQ(xs, (std::vector<double>{241, 242, 242, 243, 244}));
    EXPECT_EQ(Var(of.image_xscale(b)), -1) << "drawn against its roll";
    double furthest = 0;
    for (int n = 0; n < 40 && Var(of.xsp(b)) > 0; n++) {
        Step();
        furthest = std::max(furthest, Var(of.xx(b)));
    }
    EXPECT_EQ(Var(of.xsp(b)), -0.8);
    EXPECT_NEAR(furthest, 264, 1e-9);
    Step();
    EXPECT_EQ(Var(of.image_xscale(b)), 1);
    EXPECT_EQ(Var(of.y(b)), kOnFloor);
}

// Gravity 0.2 a step up to the top speed; the last fall is the free distance, so its mask
// stops touching the floor and never in it.
TEST_F(BallsTest, TheSamBallFallsAndLandsFlush)
{
    global.maxgrav = 7;
    Floor(160, 320, kFloor);
    const Value b = Put(enmSamball, 240, kTop + 8);
    of.xsp(b) = 0;
    double lastYsp = 0, lowest = 0;
    bool capped = false;
    for (int n = 0; n < 60; n++) {
        Step();
        const double ysp = Var(of.ysp(b));
        if (ysp > lastYsp) {
            EXPECT_NEAR(ysp, std::min(lastYsp + 0.2, 7.0), 1e-9) << n;
        }
        capped = capped || ysp == 7;
        lastYsp = ysp;
        lowest = std::max(lowest, Var(of.y(b)));
    }
    EXPECT_TRUE(capped);
    EXPECT_EQ(lowest, kOnFloor);
    EXPECT_EQ(Var(of.y(b)), kOnFloor);
    EXPECT_EQ(Var(of.grounded(b)), 1);
}

TEST_F(BallsTest, AStunnedSamBallStopsRollingButFalls)
{
    const Value b = Put(enmSamball, 240, kTop + 40);
    Step();
    of.hit(b) = 1;
    Step();
    const double stoppedAt = Var(of.xx(b)), fellFrom = Var(of.yy(b));
    Step(4);
    EXPECT_EQ(Var(of.xx(b)), stoppedAt);
    EXPECT_GT(Var(of.yy(b)), fellFrom);
    Step();
    EXPECT_EQ(Var(of.hitStun(b)), 0);
    EXPECT_NEAR(Var(of.xx(b)), stoppedAt + 0.8, 1e-9);
}

// Frozen, it keeps its place and its animation still, yet its stun starts, a bomb comes
// every 60 steps and lethal damage kills it.
TEST_F(BallsTest, TheSamBallBombsAndDiesThroughATimeStop)
{
    Floor(160, 320, kFloor);
    const Value b = Put(enmSamball, 240, kOnFloor);
    global.pTimeStop = 1;
    EXPECT_EQ(BombsOver(180), 3);
    EXPECT_EQ(Var(of.xx(b)), 240);
    EXPECT_EQ(Var(of.image_speed(b)), 0);
    of.hit(b) = 1;
    Step();
    EXPECT_EQ(Var(of.hitStun(b)), 1);
    of.ehp(b) = 0;
    Step();
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"scrEnemyDeath", "scrBloodfx", "scrSmokefx", "scrFlashballfx",
                                                     "scrCurrencySpawn", "scrDeadBody"}));
    EXPECT_EQ(Logged("scrDeadBody").args, (std::vector<double>{291, 0, 102}));
}

// A ball in mid-air at y 1104 and the player touching it: stomped only from above by a
// falling player, hurt by one below it or standing, whatever its height; a player rising
// above it passes unharmed.
TEST_F(BallsTest, TheSamBallsStompRuleGoesByTheBallsHeightAndThePlayersMotion)
{
    ExpectTouches(enmSamball,
                  {{"falling from above", 240, 1098, 2, false, true, false},
                   {"rising from below", 240, 1110, -2, false, false, true},
                   {"rising above", 240, 1098, -2, false, false, false},
                   {"standing higher up", 228, 1098, 0, true, false, true}},
                  [](const Value& b) {
                      of.xsp(b) = 0;
                      of.ehp(b) = 1000;
                  });
}

TEST_F(BallsTest, AStompKillsTheSamBallAndItsGemsFlyToThePlayer)
{
    const Value b = Put(enmSamball, 240, 1104);
    const Value player = Player(240, 1094);
    of.ysp(player) = 2;
    Step(2);
    EXPECT_FALSE(Exists(b));
    ASSERT_NE(FindLogged("scrCurrencySpawn"), nullptr);
    EXPECT_EQ(Logged("scrCurrencySpawn").args[0], 6);
    EXPECT_EQ(Logged("scrCurrencySpawn").stomped, 1);
}

// It never turns: at the block it bursts into sprite 85 and is gone, with no death.
TEST_F(BallsTest, TheStraightBallBurstsAtItsFirstWall)
{
    Floor(160, 320, kFloor);
    Wall(272, kOnFloor - 8);
    const Value b = Put(enmStraightBall, 240, kOnFloor);
    g_scrFxNolCalls.clear();
    for (int n = 0; n < 60 && Exists(b); n++) {
        EXPECT_EQ(Var(of.xsp(b)), 0.8);
        Step();
    }
    EXPECT_FALSE(Exists(b));
    EXPECT_EQ(g_scrFxNolCalls, (std::vector<std::vector<double>>{{85, 0.3}}));
    EXPECT_EQ(FindLogged("scrEnemyDeath"), nullptr);
    EXPECT_EQ(FindLogged("scrCurrencySpawn"), nullptr);
}

// Shots pass it; a long roll drops no bomb; a time stop holds it still beside the wall it
// would burst on.
TEST_F(BallsTest, TheStraightBallLetsBulletsThroughDropsNoBombAndFreezes)
{
    Floor(0, 480, kFloor);
    const Value b = Put(enmStraightBall, 16, kOnFloor);
    global.pBulPierce = 0;
    const Value bullet = instance_create(20, kOnFloor - 24, bulletStandard);
    of.bDir(bullet) = 270;
    EXPECT_EQ(BombsOver(240), 0);
    EXPECT_EQ(Var(of.ehp(b)), 15);
    EXPECT_EQ(Var(of.hitStun(b)), 0);
    EXPECT_NEAR(Var(of.xx(b)), 16 + 240 * 0.8, 1e-6);
    Wall(Var(of.x(b)) + 8, kOnFloor - 8);
    global.pTimeStop = 1;
    Step(30);
    EXPECT_TRUE(Exists(b));
    EXPECT_NEAR(Var(of.xx(b)), 16 + 240 * 0.8, 1e-6);
}

// Sunk a pixel into a block behind it, the ball finds that block in its way and creeps on
// towards a wall that is not there: two pixels at most, then it turns. Sunk a pixel into a
// block above it, it counts two free pixels below at most and falls on.
TEST_F(BallsTest, AWalkFromASolidTheBallIsSunkIntoEndsWithinItsReach)
{
    Floor(160, 320, kFloor);
    Wall(218, kOnFloor - 8);
    const Value rolling = Put(enmSamball, 240.6, kOnFloor);
    Step();
    EXPECT_NEAR(Var(of.xx(rolling)), 240.6 + 2 - 0.8, 1e-9);
    EXPECT_EQ(Var(of.xsp(rolling)), -0.8);
    Wall(282, 1120);
    const Value falling = Put(enmSamball, 290, 1143);
    of.xsp(falling) = 0;
    Step();
    EXPECT_EQ(Var(of.ysp(falling)), 2);
    EXPECT_EQ(Var(of.yy(falling)), 1145);
    Step(3);
    EXPECT_GT(Var(of.yy(falling)), 1147);
}

} // namespace balls_test
