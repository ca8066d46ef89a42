// The player's gravity and wall collision in the well room on writer-made walls,
// platforms and boxes: landing in the step of the fall, one-way platforms, ledges, boxes
// hit from below, the one-pixel lift, walls beside and the touch-down's combo end and
// recharge. The player's mask reaches 6 pixels above its position and 7 below, so it
// stands on a top at y with yy = y - 8.
#include "game/player/PlayerFixture.h"

namespace {

using namespace game;

// The numbers below rest on 16 pixel tiles placed by their top left corner: a wall put at (232,
// 200) spans x 232 to 248, and a player at x 240 stands over its middle. PlacePlayer is given x
// and y, then the two speeds, then whether the player starts grounded.
class WallCollisionTest : public PlayerFixture {
protected:
    const TestObjects& objects = TestObjects::Get();
};

TEST_F(WallCollisionTest, GravityByMediumStyleAndBalloon)
{
    // Water in area 2 and limbo (area 4) lower the cap from 7 to 6, and a held balloon takes one
    // more off. Water's divisor holds whatever the style: {2, 1, 3, 1} still falls by 0.2 / 1.4.
    // Limbo ignores both the water flag and the style, so {4, 1, 3, 0} keeps the full 0.2.
    const struct {
        double area, inWater, style, balloon;
        double grav, maxgrav;
    } cases[] = {
        {1, 0, 0, 0, 0.2, 7},       {1, 0, 0, 1, 0.2, 6},      {4, 1, 3, 0, 0.2, 6},       {4, 0, 0, 1, 0.2, 5},
        {2, 1, 0, 0, 0.2 / 1.4, 6}, {2, 1, 3, 1, 0.2 / 1.4, 5}, {3, 0, 3, 0, 0.2 / 1.5, 7}, {3, 0, 3, 1, 0.2 / 1.5, 6},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.gInWater = c.inWater;
        global.playStyle = c.style;
        // The cap drops only for a held balloon that exists.
        const Value balloon = c.balloon ? instance_create(0, 0, decoyBalloon) : Value(noone);
        global.ballooning = c.balloon ? balloon : Value(0);
        self.ysp = -1;
        scrGravity_n();
        EXPECT_EQ(RealOf(self.finalGrav), c.grav) << c.area << c.inWater << c.style << c.balloon;
        EXPECT_EQ(RealOf(self.finalMaxgrav), c.maxgrav);
        EXPECT_EQ(RealOf(self.ysp), -1 + c.grav) << "a rise slows by the step";
        // One more gravity step overshoots the cap by a hair, as in 6.800005 + 0.2 = 7.000005. The
        // check is exact, so even an overshoot this small has to end on the cap itself.
        self.ysp = c.maxgrav - c.grav + 0.000005;
        scrGravity_n();
        EXPECT_EQ(RealOf(self.ysp), c.maxgrav) << "clamped at the terminal speed within the tolerance";
        if (c.balloon) instance_destroy(balloon);
    }
    // Area 3 and style 3 still hold from the last case, whose cap without a balloon is 7.
    global.ballooning = 1;
    scrGravity_n();
    EXPECT_EQ(RealOf(self.finalMaxgrav), 7) << "a flag naming no balloon lowers nothing";
}

TEST_F(WallCollisionTest, AFallLandsOnAPlatformInTheSameStep)
{
    Put(objects.platform, 232, 200);
    // Standing height is 2 pixels away and the fall covers 7, so without a snap the player would
    // end at 197, sunk into the platform.
    PlacePlayer(240, 190, 0, 7);
    Step();
    EXPECT_EQ(RealOf(self.yy), 192) << "on the platform's top";
    EXPECT_EQ(RealOf(self.ysp), 0);
    EXPECT_EQ(RealOf(self.grounded), 1);
    EXPECT_EQ(g_scrRechargeCalls, (std::vector<std::vector<double>>{{100}})) << "the touch-down recharges";
    EXPECT_EQ(g_comboDoneCalls.size(), 1u) << "and ends the combo";
    Step(5);
    EXPECT_EQ(RealOf(self.yy), 192) << "it stands";
    EXPECT_EQ(RealOf(self.grounded), 1);
}

TEST_F(WallCollisionTest, RisingThroughAPlatformDoesNotLand)
{
    Put(objects.platform, 232, 200);
    PlacePlayer(240, 222, 0, -5);
    double ysp = -5;
    // The player is still rising after 24 steps: the speed ends at -5 + 24 * 0.2 = -0.2, and the
    // speeds add up to -60, from 222 to 162. A landing anywhere on the way would zero the speed
    // and break the running sum.
    for (int32_t step = 0; step < 24; step++) {
        Step();
        ysp += 0.2;
        ASSERT_NEAR(RealOf(self.ysp), ysp, 1e-9) << step;
        ASSERT_EQ(RealOf(self.grounded), 0) << step;
    }
    EXPECT_LT(RealOf(self.yy), 192 - 16) << "through and above it";
    Step(40);
    EXPECT_EQ(RealOf(self.yy), 192) << "then falls back onto it";
    EXPECT_EQ(RealOf(self.grounded), 1);
}

TEST_F(WallCollisionTest, WalkingOffALedgeFallsByTheBaseGravity)
{
    Put(objects.wall, 224, 200);
    global.gInWater = 0;
    // Style 3 goes with a divided gravity in the table of the first test, so a step off the ledge
    // that took the style into account would show here as less than 0.2.
    global.playStyle = 3;
    PlacePlayer(236, 192, 0, 0, true);
    Step();
    EXPECT_EQ(RealOf(self.grounded), 1) << "over the wall";
    EXPECT_EQ(RealOf(self.ysp), 0);
    // The wall ends at x 240, and five pixels beyond it the mask no longer has anything below.
    PlacePlayer(245, 192, 0, 0, true);
    Step();
    EXPECT_EQ(RealOf(self.grounded), 0);
    EXPECT_EQ(RealOf(self.ysp), 0.2) << "the base step, whatever the style";
    // Gravity is added before the move, so the first step off the ledge already falls by 0.2.
    EXPECT_EQ(RealOf(self.yy), 192.2);
}

TEST_F(WallCollisionTest, ACeilingStopsTheRiseAndABoxThereBreaks)
{
    const struct {
        bool box;
        double ysp;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        // Both ceilings take the same cell, so each case needs the room afresh.
        EnterRoom(rmMain);
        // The game's box on the same cell: the wall sheet's origin is its centre.
        const int32_t ceiling = c.box ? Put(objBox_n, 240, 108) : Put(objects.wall, 232, 100);
        of.wallHp(ceiling) = 3;
        PlacePlayer(240, 124, 0, -5);
        Step();
        EXPECT_EQ(RealOf(self.ycollision), -1) << c.box;
        EXPECT_EQ(RealOf(self.ysp), c.ysp) << c.box;
        // The ceiling's underside is at 116 and the mask reaches 6 above the position, which gives
        // 122. A wall leaves speed 0 and the player at 122; a box throws it back down with speed
        // 1, to 123.
        EXPECT_EQ(RealOf(self.yy), 122 + c.ysp) << "snapped under it, then moved by the speed";
        if (c.box) EXPECT_FALSE(instance_exists(ceiling)) << "its hit points gone, it broke in the same step";
        else EXPECT_EQ(RealOf(of.wallHp(ceiling)), 3);
        // -4 is noone: a plain wall is not remembered as a box.
        EXPECT_EQ(RealOf(self.boxAbove), c.box ? ceiling : -4);
    }
}

TEST_F(WallCollisionTest, AOnePixelOverlapIsLiftedAndADeeperOneIsNot)
{
    Put(objects.wall, 232, 200);
    // At 193 the mask is one pixel inside the wall and is lifted to 192. At 194 it is two pixels
    // inside and stays there, yet still counts as grounded.
    const struct {
        double yy, after;
    } cases[] = {{192, 192}, {193, 192}, {194, 194}};
    for (const auto& c : cases) {
        PlacePlayer(240, c.yy, 0, 0, true);
        Step();
        EXPECT_EQ(RealOf(self.yy), c.after) << c.yy;
        EXPECT_EQ(RealOf(self.grounded), 1) << c.yy;
    }
}

TEST_F(WallCollisionTest, AWallBesidePushedTowardsIsAWallContact)
{
    Put(objects.wall, 232, 200);
    Put(objects.wall, 248, 184);
    // Only a push towards the wall sets the flag. Without one the hit leaves the flag as it was,
    // so 0 stays 0 and 1 stays 1.
    const struct {
        double dRight, before, after;
    } cases[] = {{1, 0, 1}, {0, 0, 0}, {0, 1, 1}};
    for (const auto& c : cases) {
        self.wallColliding = c.before;
        PlacePlayer(242, 192, 2, 0, true);
        global.dRight = c.dRight;
        global.dLeft = 0;
        Step();
        EXPECT_EQ(RealOf(self.xsp), 0);
        EXPECT_EQ(RealOf(self.xx), 243) << "against the wall";
        EXPECT_EQ(RealOf(self.wallColliding), c.after) << c.dRight << ", " << c.before;
    }
    // The flag is still 1 from the last case, so this step has something to clear.
    PlacePlayer(236, 192, 0, 0, true);
    Step();
    EXPECT_EQ(RealOf(self.wallColliding), 0) << "no hit clears it";
}

TEST_F(WallCollisionTest, ATouchDownIntoAWallOrInStoppedTimeSparesTheCombo)
{
    Put(objects.wall, 224, 200);
    Put(objects.wall, 240, 200);
    Put(objects.wall, 248, 184);
    // The recharge comes with the landing in all three cases; only the combo's end depends on how
    // the player lands.
    const struct {
        const char* what;
        double xsp, timeStop;
        size_t combos;
    } cases[] = {{"free", 0, 0, 1}, {"into a wall", 5, 0, 0}, {"time stopped", 0, 1, 0}};
    for (const auto& c : cases) {
        PlacePlayer(240, 190, c.xsp, 7);
        global.pTimeStop = c.timeStop;
        self.checkStop = c.timeStop;
        ClearCalls();
        Step();
        EXPECT_EQ(RealOf(self.grounded), 1) << c.what;
        EXPECT_EQ(RealOf(self.yy), 192) << c.what;
        EXPECT_EQ(g_comboDoneCalls.size(), c.combos) << c.what;
        EXPECT_EQ(g_scrRechargeCalls.size(), 1u) << c.what;
    }
}

TEST_F(WallCollisionTest, AFallOntoACornerStopsBothWays)
{
    Put(objects.wall, 248, 200);
    // Neither move alone would touch the wall: 4 to the right leaves the mask's bottom at 198,
    // above the top at 200, and 7 down leaves its right side at 245, short of 248. Only the two
    // together overlap, and then both axes have to report the hit.
    PlacePlayer(240, 190, 4, 7);
    Step();
    EXPECT_EQ(RealOf(self.xcollision), 1);
    EXPECT_EQ(RealOf(self.ycollision), 1);
    EXPECT_EQ(RealOf(self.xsp), 0);
}

TEST_F(WallCollisionTest, TheOlderFormsDifferInTheLift)
{
    Put(objects.wall, 232, 200);
    const struct {
        const kit::Script* script;
        double after;
    } cases[] = {{&script83, 193}, {&script109_backup_0406, 192}};
    // The scripts are called directly instead of through a step, so nothing but the form under
    // test moves the player.
    for (const auto& c : cases) {
        PlacePlayer(240, 193, 0, 0, true);
        (*c.script)();
        EXPECT_EQ(RealOf(self.yy), c.after);
        EXPECT_EQ(RealOf(self.grounded), 1);
    }
}

} // namespace
