// The fractional-position, facing and stomp scripts on a caller of the tests' own. The
// stomp's two outcomes are the player's scripts, watched as the enemy calls them.
#include "game/GameFixture.h"
#include "game/ScriptWatch.h"

// The bullets' and the enemies' tests read these calls too.
WATCH_GAME_SCRIPT(scrTypicalDamage)
WATCH_GAME_SCRIPT(scrEnemyStomped)

namespace {

using namespace game;

class PositionAndFacingTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        kit::g_Self = Instance_FindById(instance_create(40, 60, objDustFx).Int());
    }
};

TEST_F(PositionAndFacingTest, FractionalStepsKeepThePixelPosition)
{
    x = 40.25;
    y = 60;
    scrInitSpeed();
    EXPECT_EQ(RealOf(self.xx), 40.25);
    EXPECT_EQ(RealOf(self.yy), 60);
    EXPECT_EQ(RealOf(self.xsp), 0);
    EXPECT_EQ(RealOf(self.ysp), 0);

    // 100 steps of (0.3, -0.45): the drawn position is always the rounded precise one.
    self.xsp = 0.3;
    self.ysp = -0.45;
    for (int32_t step = 1; step <= 100; step++) {
        self.xx += self.xsp;
        self.yy += self.ysp;
        roundPosition();
        ASSERT_EQ(RealOf(x), RealOf(game::round(self.xx))) << step;
        ASSERT_EQ(RealOf(y), RealOf(game::round(self.yy))) << step;
    }
    EXPECT_NEAR(RealOf(self.xx), 70.25, 1e-9) << "the fractions add up";
    EXPECT_NEAR(RealOf(self.yy), 15, 1e-9);
    EXPECT_EQ(RealOf(x), 70);
    EXPECT_EQ(RealOf(y), 15);

    self.xx = 3;
    // A half rounds to the even neighbour.
    for (double yy : {10.5, 11.5}) {
        self.yy = yy;
        roundPosition();
        EXPECT_EQ(RealOf(y), yy == 10.5 ? 10 : 12);
        EXPECT_EQ(RealOf(self.yy), yy) << "xx and yy keep their fractions";
    }
}

TEST_F(PositionAndFacingTest, FacingFollowsClearSpeedsAndThePlayer)
{
    const struct {
        double xsp, before, after;
    } bySpeed[] = {{0.2, 1, 1}, {0.200005, -1, -1}, {-0.15, 1, 1}, {0.25, -1, 1}, {-3, 1, -1}, {0, -1, -1}};
    for (const auto& c : bySpeed) {
        image_xscale = c.before;
        self.xsp = c.xsp;
        xscaleXsp();
        EXPECT_EQ(RealOf(image_xscale), c.after) << c.xsp;
    }

    x = 40;
    const struct {
        double plx, scale;
    } byPlayer[] = {{41, 1}, {40, -1}, {40.000001, -1}, {10, -1}};
    for (const auto& c : byPlayer) {
        global.plx = c.plx;
        xscalePlx();
        EXPECT_EQ(RealOf(image_xscale), c.scale) << c.plx;
    }
}

TEST_F(PositionAndFacingTest, StompOnlyMoreThanTwoPixelsBelowThePlayer)
{
    using Calls = std::vector<std::vector<double>>;
    global.ply = 100;
    self.ehp = 1000; // the stomp takes it, as from any enemy
    const struct {
        double yy;
        bool stomp;
    } cases[] = {{102, false}, {102.000005, false}, {102.5, true}, {103, true}, {80, false}};
    for (const auto& c : cases) {
        g_scrTypicalDamageCalls.clear();
        g_scrEnemyStompedCalls.clear();
        self.yy = c.yy;
        y = 0; // the drawn y plays no part
        EXPECT_EQ(RealOf(typStompable()), 0);
        const Calls stomped = {{}}, damaged = {{1, 3, 2}};
        EXPECT_EQ(g_scrEnemyStompedCalls, c.stomp ? stomped : Calls{}) << c.yy;
        EXPECT_EQ(g_scrTypicalDamageCalls, c.stomp ? Calls{} : damaged) << c.yy;
    }
}

} // namespace
