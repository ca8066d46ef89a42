// The snake: its walk on a floor, its turns before a ledge's end and flush against a
// wall, its exact landing, the view and the time stop that hold it, and its death.
#include "game/enemies/EnemiesFixture.h"

#include <algorithm>

using namespace game;

namespace {

class SnakeTest : public EnemiesTest {
protected:
    // The snake is one tile with its origin at its centre, snapped to the 16-pixel grid.
    static Value Snake(double px, double py) { return instance_create(px, py, enmSnake); }
};

TEST_F(SnakeTest, OnAFloorItWalksHalfAPixelAStep)
{
    Floor(0, 160, 104);
    const Value s = Snake(48, 96);
    Step(6);
    EXPECT_EQ(RealOf(of.xx(s)), 51);
    EXPECT_EQ(RealOf(of.x(s)), 51);
    EXPECT_EQ(RealOf(of.y(s)), 96);
    EXPECT_EQ(RealOf(of.grounded(s)), 1);
    EXPECT_EQ(RealOf(of.active(s)), 0);
    EXPECT_EQ(RealOf(of.sprite_index(s)), 163);
    EXPECT_EQ(RealOf(of.image_xscale(s)), 1);
}

// The platform ends at x 80: the mask 8 pixels ahead leaves it as the snake's centre
// nears the edge (at 79.5 the mask ahead rounds to start at 80), so it never falls.
TEST_F(SnakeTest, ItTurnsBeforeTheLedgeEnds)
{
    Floor(32, 80, 104);
    const Value s = Snake(48, 96);
    double furthest = 0;
    for (int n = 0; n < 120; n++) {
        Step();
        furthest = std::max(furthest, RealOf(of.xx(s)));
        ASSERT_EQ(RealOf(of.y(s)), 96) << "step " << n;
    }
    EXPECT_EQ(furthest, 79.5);
    EXPECT_EQ(RealOf(of.image_xscale(s)), -1);
}

TEST_F(SnakeTest, ItCreepsFlushToAWallThenTurns)
{
    Floor(0, 160, 104);
    instance_create(112, 88, TestObjects::Get().wall);
    const Value s = Snake(96, 96);
    double furthest = 0;
    for (int n = 0; n < 30; n++) {
        Step();
        furthest = std::max(furthest, RealOf(of.x(s)));
    }
    EXPECT_EQ(furthest, 104) << "the mask's right edge touches the wall's left";
    EXPECT_EQ(RealOf(of.xsp(s)), -0.5);
}

TEST_F(SnakeTest, FallingItLandsExactlyOnTheFloor)
{
    Floor(0, 160, 104);
    const Value s = Snake(48, 16);
    Step();
    EXPECT_EQ(RealOf(of.grounded(s)), 0) << "the first step finds no floor below";
    Step(30);
    EXPECT_EQ(RealOf(of.yy(s)), 96);
    EXPECT_EQ(RealOf(of.y(s)), 96);
    EXPECT_EQ(RealOf(of.ysp(s)), 0);
    EXPECT_EQ(RealOf(of.grounded(s)), 1);
}

TEST_F(SnakeTest, OutOfViewOrInTheTimeStopItStandsStill)
{
    Floor(0, 160, 104);
    Floor(0, 160, 344);
    const Value held = Snake(48, 96);
    const Value below = Snake(48, 336);
    global.pTimeStop = 1;
    Step(4);
    EXPECT_EQ(RealOf(of.xx(held)), 48);
    EXPECT_EQ(RealOf(of.image_speed(held)), 0);
    global.pTimeStop = 0;
    Step(4);
    EXPECT_EQ(RealOf(of.xx(held)), 50);
    EXPECT_EQ(RealOf(of.image_speed(held)), 0.25);
    EXPECT_EQ(RealOf(of.xx(below)), 48) << "52 pixels under the view's bottom";
}

TEST_F(SnakeTest, ItIgnoresHitsAndDiesWithItsBodyAndSound)
{
    Floor(0, 160, 104);
    const Value s = Snake(48, 96);
    Step();
    of.image_index(s) = 2;
    of.hit(s) = 1;
    of.ehp(s) = 1;
    Step();
    EXPECT_EQ(RealOf(of.hit(s)), 1);
    EXPECT_GT(RealOf(of.image_index(s)), 2);
    of.ehp(s) = 0;
    Step();
    EXPECT_FALSE(Exists(s));
    EXPECT_EQ(CallNames(), (std::vector<std::string>{"scrEnemyDeath", "scrBloodfx", "scrSmokefx", "scrFlashballfx",
                                                     "scrCurrencySpawn", "scrDeadBody", "soundPlayOL"}));
    EXPECT_EQ(Logged("scrCurrencySpawn").args, (std::vector<double>{6}));
    EXPECT_EQ(Logged("scrDeadBody").args[0], 165);
    EXPECT_EQ(Logged("soundPlayOL").args[0], 121);
}

} // namespace
