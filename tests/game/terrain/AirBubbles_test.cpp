// Air under water: pockets and full bubbles, the small bubble's refill and breath pacing,
// its pickup circle, drift and rise, the way out of a wall, micro bubble crowding and the
// air tank.
#include "game/terrain/HazardsFixture.h"

#include <cmath>

namespace air_bubbles_test {

using namespace game;

// Checks how objects under water give air back to the player, with a pool of water laid into the
// fixture's room. A test places an object, writes its variables through `of`, runs one or more
// steps and reads the result from the object, from `global.oxygen` or from the logged sound and
// effect calls. Where the waiting time is not the subject, `RipeBubble` cuts it short. Leftovers
// are destroyed between the cases of a loop, because the cases share one room and one set of
// globals.
class AirBubblesTest : public HazardsFixture {
protected:
    void SetUp() override
    {
        HazardsFixture::SetUp();
        // A pool of water, columns 1 to 8 and rows 4 to 14.
        for (int32_t column = 1; column <= 8; column++)
            for (int32_t row = 4; row <= 14; row++) PutAt(objWaterUnder_n, column, row);
    }
    // A small bubble at (bx, by), ripe on the next step.
    static int32_t RipeBubble(double bx, double by)
    {
        const int32_t bubble = RealOf(instance_create(bx, by, airBubbleS));
        // An alarm of 1 runs out in the next step, which replaces the ten-step wait that a new
        // bubble has.
        of.alarm(bubble)[1] = 1;
        return bubble;
    }
};

TEST_F(AirBubblesTest, PocketsAndFullBubblesNeverGiveMoreThan100)
{
    Player(16 * 4 + 8, 16 * 8 + 8);
    const int32_t pocket = PutAt(airPocket, 4, 8);
    // The first step shows the plain gain, 96 + 3 = 99; the second would pass 100 and shows the
    // cap.
    global.oxygen = 96;
    Step();
    EXPECT_NEAR(RealOf(global.oxygen), 99, 1e-9);
    Step();
    EXPECT_EQ(RealOf(global.oxygen), 100) << "98 + 3 is held at 100";
    EXPECT_TRUE(instance_exists(pocket));
    instance_destroy(pocket);
    global.oxygen = 30;
    const int32_t bubble = PutAt(airBubble, 4, 8);
    Step();
    EXPECT_EQ(RealOf(global.oxygen), 100);
    EXPECT_FALSE(instance_exists(bubble));
    ExpectNoError();
}

TEST_F(AirBubblesTest, ASmallBubbleRipensAfterTenStepsGivesTenAndPacesTheNextBreath)
{
    const int32_t player = Player(16 * 4 + 8, 16 * 8 + 8);
    of.breathTimer(player) = 60;
    // The breath alarm is the player's `breathTimer` of 60 divided by a figure that grows as air
    // runs low: 60 / 1 when starting from 35, 60 / 2 = 30 from 30 or 25, and 60 / 3 = 20 from 5.
    const struct {
        double before, after, breath;
    } cases[] = {{35, 45, 60}, {30, 40, 30}, {25, 35, 30}, {5, 15, 20}};
    bool first = true;
    for (const auto& c : cases) {
        global.oxygen = c.before;
        const int32_t bubble = RealOf(instance_create(16 * 4 + 8, 16 * 8 + 8, airBubbleS));
        // Only the first bubble goes through the real wait: nine steps here leave it whole, and
        // the step after this block is its tenth. The later ones have their alarm set by hand.
        if (first) {
            for (int32_t step = 1; step < 10; step++) {
                Hold(16 * 4 + 8, 16 * 8 + 8);
                Step();
                ASSERT_TRUE(instance_exists(bubble)) << "unripe at step " << step;
            }
            first = false;
        } else {
            of.alarm(bubble)[1] = 1;
        }
        // Emptied just before the pickup, so the counts of one below belong to this bubble alone.
        ClearCalls();
        Hold(16 * 4 + 8, 16 * 8 + 8);
        Step();
        EXPECT_FALSE(instance_exists(bubble)) << c.before;
        EXPECT_EQ(RealOf(global.oxygen), c.after);
        EXPECT_EQ(RealOf(of.alarm(player)[8]), c.breath) << c.before;
        ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
        EXPECT_EQ(g_soundPlayOLCalls[0][0], 308);
        ASSERT_EQ(g_emitMovingFxCalls.size(), 1u);
        EXPECT_EQ(g_emitMovingFxCalls[0][2], 548);
    }
    ExpectNoError();
}

TEST_F(AirBubblesTest, ThePickupCircleShrinksWithTheAirLeft)
{
    const double px = 16 * 2 + 8, py = 16 * 8 + 8;
    Player(px, py);
    // The player's mask reaches 4 pixels right of its origin.
    const struct {
        double oxygen, radius;
    } cases[] = {{100, 16}, {75, 12}, {30, 8}, {10, 8}};
    for (const auto& c : cases) {
        for (const double gap : {-2.0, 2.0}) {
            // Set again for each bubble, because one taken at the smaller gap has added air and
            // would widen the next circle.
            global.oxygen = c.oxygen;
            // Two pixels inside or outside the edge. With 75 air the edge is at 40 + 4 + 12 = 56,
            // so a bubble at 54 is taken and one at 58 stays.
            const int32_t bubble = RipeBubble(px + 4 + c.radius + gap, py);
            of.xsp(bubble) = 0;
            Hold(px, py);
            Step();
            EXPECT_EQ(!instance_exists(bubble), gap < 0) << c.oxygen << " at " << c.radius + gap;
            if (instance_exists(bubble)) {
                EXPECT_EQ(RealOf(of.oxygen100(bubble)), c.radius / 16);
                instance_destroy(bubble);
            }
        }
    }
    ExpectNoError();
}

TEST_F(AirBubblesTest, ASmallBubbleRisesSlowerInHardModeAndItsDriftDiesOut)
{
    // Hard mode cuts the rise to a third, 0.6 to 0.2. A sideways speed of 0.01 is first raised to
    // 0.05 and moves the bubble by that much, while 0.3 is used as it is.
    const struct {
        double hardMode, xsp, rise, drift;
    } cases[] = {{-1, 0.01, 0.6, 0.05}, {1, 0.01, 0.2, 0.05}, {-1, 0.3, 0.6, 0.3}};
    for (const auto& c : cases) {
        global.hardMode = c.hardMode;
        const int32_t bubble = RealOf(instance_create(16 * 5 + 8, 16 * 10 + 8, airBubbleS));
        of.ascendsp(bubble) = 0.6;
        of.xsp(bubble) = c.xsp;
        const double x0 = RealOf(of.xx(bubble)), y0 = RealOf(of.yy(bubble));
        Step();
        EXPECT_NEAR(RealOf(of.yy(bubble)), y0 - c.rise, 1e-9) << c.hardMode;
        EXPECT_NEAR(RealOf(of.xx(bubble)), x0 + c.drift, 1e-9) << c.xsp;
        if (c.xsp < 0.05) {
            EXPECT_EQ(RealOf(of.xsp(bubble)), 0) << "0.05 x 0.97 is below 0.05";
            // A second step proves that a speed of 0 stays 0 and is not raised to 0.05 again.
            Step();
            EXPECT_NEAR(RealOf(of.xx(bubble)), x0 + 0.05, 1e-9) << "no more drift";
        }
        instance_destroy(bubble);
    }
    ExpectNoError();
}

TEST_F(AirBubblesTest, ABubbleMadeInAWallFindsAWayOutOrIsGivenUp)
{
    WallAt(5, 10);
    const int32_t out = RealOf(instance_create(16 * 5 + 3, 16 * 10 + 5, airBubbleS));
    ASSERT_TRUE(instance_exists(out));
    // Starts as true so that the check fails if the block below runs for no instance.
    bool inWall = true;
    WITH(out) inWall = bool(place_meeting(x, y, parentWall));
    EXPECT_FALSE(inWall);
    // The start (83, 165) is snapped to the cell corner (80, 160), and the search is measured from
    // there.
    EXPECT_LE(std::abs(RealOf(of.x(out)) - 80), 36);
    EXPECT_LE(std::abs(RealOf(of.y(out)) - 160), 36);
    EXPECT_EQ(RealOf(of.xx(out)), RealOf(of.x(out)));

    // Walls all round: no free place within 36 pixels of the snapped position.
    for (int32_t column = 2; column <= 8; column++)
        for (int32_t row = 7; row <= 13; row++)
            if (column != 5 || row != 10) WallAt(column, row);
    const int32_t buried = RealOf(instance_create(16 * 5 + 3, 16 * 10 + 5, airBubbleS));
    EXPECT_FALSE(instance_exists(buried));
    ExpectNoError();
}

TEST_F(AirBubblesTest, CrowdedMicroBubblesThinOutByAThirdAStep)
{
    // With 48 bubbles none may go. With 60, a third is 20, so about 40 should remain, and the
    // bounds allow 12 more or fewer.
    const struct {
        int32_t count;
        double fewest, most;
    } cases[] = {{48, 48, 48}, {60, 28, 52}};
    for (const auto& c : cases) {
        for (int32_t n = 0; n < c.count; n++) {
            // Eight to a row, 16 pixels apart, with rows 4 pixels apart from y 144. Even the 60th,
            // at y 172, is inside the pool, and a zero `ysp` starts them all at rest.
            const int32_t bubble = RealOf(instance_create(24 + n % 8 * 16, 16 * 9 + n / 8 * 4, airBubbleMicro));
            of.ysp(bubble) = 0;
        }
        Step();
        EXPECT_GE(Number(airBubbleMicro), c.fewest) << c.count;
        EXPECT_LE(Number(airBubbleMicro), c.most) << c.count;
        WITH(airBubbleMicro) instance_destroy();
        Step();
    }
    ExpectNoError();
}

TEST_F(AirBubblesTest, ATankFlashesWhenHitAndBreaksIntoBubbles)
{
    for (const double hardMode : {-1.0, 1.0}) {
        global.hardMode = hardMode;
        const int32_t tank = PutAt(airTank, 4, 8);
        EXPECT_EQ(RealOf(of.wallHp(tank)), 1);
        of.hit(tank) = 1;
        Step();
        EXPECT_EQ(RealOf(of.image_index(tank)), 1);
        // The flash appeared in the step before, so these five bring the frame back to 0.
        Step(5);
        EXPECT_EQ(RealOf(of.image_index(tank)), 0) << "five steps of flash";
        ClearCalls();
        of.wallHp(tank) = 0;
        Step();
        EXPECT_FALSE(instance_exists(tank));
        EXPECT_EQ(CallsWith(g_soundPlayCalls, 171), 1u);
        EXPECT_EQ(Number(breakablesDebris), 2);
        // Hard mode doubles the bubbles; it counts as on only above zero, so -1 is the normal
        // game.
        EXPECT_EQ(Number(airBubbleS), hardMode > 0 ? 6 : 3);
        for (int32_t object : {breakablesDebris, airBubbleS}) WITH(object) instance_destroy();
        Step();
    }
    ExpectNoError();
}

} // namespace
