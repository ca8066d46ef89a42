// The gem stones: a chip per full step of damage, one per flash, then the crack-open
// sequence once, with the gems and their values; the chunk's sparkle and glint.
#include "game/ScriptWatch.h"
#include "game/terrain/WellThingsFixture.h"

#include <cmath>

namespace gem_stones_test {

using namespace game;

// Most tests take hit points off a stone in one blow and let WearDown follow how the stone works
// through the loss over the next steps. WearDown watches prvWallHp, the mark that drops with each
// chip, and `opened`, and sorts the gems created in each step by whether the stone opened in that
// step. The sparkle test sets alarms by hand instead, so that it need not wait for them.
class GemStonesTest : public WellThingsFixture {
protected:
    // What a stone gave while it was watched. openedAt is the step of opening, counted from 1, or
    // -1 if it stayed shut. chipGems and openGems are summed values, while bigGems counts the gems
    // of size 1 from both phases.
    struct Payout {
        int32_t chips = 0;
        int32_t openedAt = -1;
        double chipGems = 0, openGems = 0;
        int32_t bigGems = 0;
    };
    // The stone worn down by `damage` at once, stepped `frames` times.
    Payout WearDown(int32_t stone, double damage, int32_t frames)
    {
        of.wallHp(stone) -= damage;
        Payout payout;
        // Taken after the damage but before the first step, so a chip in step 1 is counted too.
        double lastMark = RealOf(of.prvWallHp(stone));
        for (int32_t step = 1; step <= frames; step++) {
            const std::vector<Created> made = Of(WatchedStep(), objCurrency);
            const double mark = RealOf(of.prvWallHp(stone));
            if (mark < lastMark) payout.chips++;
            lastMark = mark;
            // True in one step at most, since openedAt is set right after. Gems made in that step
            // go to openGems, those of any earlier or later step to chipGems.
            const bool opening = payout.openedAt < 0 && RealOf(of.opened(stone)) == 1;
            if (opening) payout.openedAt = step;
            for (const Created& gem : made) {
                EXPECT_EQ(RealOf(of.alarm(gem.id)[0]), 20);
                EXPECT_EQ(RealOf(of.alarm(gem.id)[3]), 60);
                EXPECT_EQ(RealOf(of.ugrav(gem.id)), 0.045);
                const double value = RealOf(of.getAmount(gem.id));
                if (RealOf(of.size(gem.id)) == 1) payout.bigGems++;
                (opening ? payout.openGems : payout.chipGems) += value;
            }
        }
        return payout;
    }
};

TEST_F(GemStonesTest, ASphereChipsThreeTimesAndOpensForAHundredAndTen)
{
    const int32_t sphere = PutAt(objGemSphere, 4, 4);
    // A sphere chips once per 10 points, so 30 points give three chips. These bring no gems; the
    // whole 110 comes from the opening.
    const Payout payout = WearDown(sphere, 30, 20);
    EXPECT_EQ(payout.chips, 3);
    EXPECT_EQ(payout.chipGems, 0);
    EXPECT_EQ(payout.openGems, 110);
    EXPECT_EQ(payout.bigGems, 9);
    EXPECT_EQ(RealOf(of.image_index(sphere)), 2);
    EXPECT_EQ(RealOf(of.mask_index(sphere)), 582);
    EXPECT_TRUE(instance_exists(sphere)) << "the open shell stays";
    ExpectNoError();
}

TEST_F(GemStonesTest, AChunkEmptiedAtOnceChipsEveryFourStepsTenTimesThenOpens)
{
    // With lowSpec on, the opening makes half as many big gems, yet the total value must stay at
    // 100.
    const struct {
        double lowSpec, openGems;
        int32_t bigGems;
    } cases[] = {{0, 100, 10}, {1, 100, 5}};
    for (const auto& c : cases) {
        global.lowSpec = c.lowSpec;
        const int32_t chunk = PutAt(gemChunk, 4, 4);
        // A chunk chips once per 3 points, so 30 points give ten chips, worth 20 together. The
        // opening falls in step 38, within the 45 steps watched.
        const Payout payout = WearDown(chunk, 30, 45);
        EXPECT_EQ(payout.chips, 10);
        EXPECT_EQ(payout.chipGems, 20);
        EXPECT_EQ(payout.openGems, c.openGems);
        EXPECT_EQ(payout.bigGems, c.bigGems);
        // Chip, alarm 4 steps on, the next chip in that step's step: one every 4 steps.
        EXPECT_EQ(payout.openedAt, 1 + 9 * 4 + 1) << "the step after the tenth chip";
        EXPECT_EQ(RealOf(of.sprite_index(chunk)), 570);
        EXPECT_EQ(RealOf(of.image_index(chunk)), 1);
        instance_destroy(chunk);
    }
    ExpectNoError();
}

TEST_F(GemStonesTest, ChipsComeOnlyForAFullStepOfDamage)
{
    // Each stone is tried around its own threshold, 10 for the sphere and 3 for the chunk. A
    // remainder brings no chip: 7 points on a chunk make two chips and leave 1 over.
    const struct {
        int32_t object;
        double damage;
        int32_t chips;
    } cases[] = {{objGemSphere, 9, 0}, {objGemSphere, 10, 1}, {gemChunk, 2, 0}, {gemChunk, 3, 1}, {gemChunk, 7, 2}};
    for (const auto& c : cases) {
        const int32_t stone = PutAt(c.object, 4, 4);
        EXPECT_EQ(WearDown(stone, c.damage, 12).chips, c.chips) << c.object << " hit for " << c.damage;
        instance_destroy(stone);
    }
}

TEST_F(GemStonesTest, AChunkSparklesBesideItselfUntilItIsUsedUp)
{
    const int32_t chunk = PutAt(gemChunk, 4, 4);
    const double x0 = RealOf(of.x(chunk)), y0 = RealOf(of.y(chunk));
    // An alarm of 1 runs out in the next step, which spares the test the usual wait.
    of.alarm(chunk)[1] = 1;
    of.alarm(chunk)[2] = 1;
    Step(2);
    ASSERT_EQ(g_emitMovingFxCalls.size(), 1u);
    const std::vector<double>& sparkle = g_emitMovingFxCalls[0];
    EXPECT_GE(std::abs(sparkle[0] - x0), 14);
    EXPECT_LE(std::abs(sparkle[0] - x0), 16);
    EXPECT_GE(sparkle[1], y0 - 16);
    EXPECT_LE(sparkle[1], y0);
    EXPECT_TRUE(sparkle[2] == 571 || sparkle[2] == 572);
    EXPECT_NEAR(RealOf(of.image_speed(chunk)), 0.3, 1e-6) << "a glint";
    // The alarm has been set again, with at least 29 steps left, so sparkles keep coming while the
    // chunk is whole.
    EXPECT_GE(RealOf(of.alarm(chunk)[1]), 29);

    // Used up with a sparkle pending: that one still comes, then no more, and no glint.
    of.destroyed(chunk) = 1;
    of.alarm(chunk)[1] = 1;
    of.alarm(chunk)[2] = 1;
    // Drops the first sparkle from the record, which would otherwise make the count below 3.
    g_emitMovingFxCalls.clear();
    Step(3);
    EXPECT_EQ(g_emitMovingFxCalls.size(), 2u) << "the crack-open flash and the last sparkle";
    // Both alarms are off at -1, so neither was set again after the chunk was used up.
    EXPECT_EQ(RealOf(of.alarm(chunk)[1]), -1);
    EXPECT_EQ(RealOf(of.alarm(chunk)[2]), -1);
    ExpectNoError();
}

} // namespace
