// Spike traps: one shot step by step, the trigger by the player's weight or by the
// hard-mode pulse, rust rolled at a row's left end and spread rightwards, jammed and dead
// traps.
#include "game/player/DrawTrace.h"
#include "game/terrain/HazardsFixture.h"

#include <utility>

namespace spike_trap_test {

using namespace game;

// Steps spike traps through their cycle and reads their state, frame and latch along with the
// logged sounds, effects and damage calls. The spikeOut state runs from 0 (ready) through 1, 2, 3
// and 4 back to 0, and a trap leaves 0 when the player's weight or the hard-mode pulse fires it.
// The activated latch keeps a request until the trap can take it. Tests set the latch by hand
// where the trigger itself is not the subject. Rust replaces the sprite and gives a trap a kind
// that limits how far it reacts.
constexpr double kRusty = 574;

class SpikeTrapTest : public HazardsFixture {
protected:
    void SetUp() override
    {
        HazardsFixture::SetUp();
        // Past the early levels a trap rolls no rust.
        global.level = 4;
    }
    static constexpr double kColumn = 5, kRow = 10;
    static int32_t Trap() { return PutAt(spikeTrap, kColumn, kRow); }
    // The player standing on the trap's top.
    void StandOnTrap()
    {
        // For column 5 and row 10 this is (88, 152), one cell above the trap's centre at (88,
        // 168).
        Player(16 * kColumn + 8, 16 * kRow + 8 - 16);
        of.grounded(player) = 1;
    }
};

TEST_F(SpikeTrapTest, OneShotWarnsExtendsStaysOutAndRetractsHurtingOnlyAboveFrameFive)
{
    // In hard mode the player's weight does not fire the trap, so the latch set below starts the
    // one shot.
    global.hardMode = 1;
    StandOnTrap();
    global.playerDamaged = 1;
    const int32_t trap = Trap();
    Step();
    of.activated(trap) = 1;
    // The state after each step, run-length coded, and whether that step hurt.
    std::vector<std::pair<double, int32_t>> runs;
    std::vector<double> retraction;
    int32_t hurts = 0;
    for (int32_t step = 0; step < 90; step++) {
        // Clearing before each step ties every logged call to that step alone.
        ClearCalls();
        // The player is put back on the trap each step, so whether it hurts depends on the frame
        // and not on lost contact.
        Hold(16 * kColumn + 8, 16 * kRow + 8 - 16);
        Step();
        const double state = RealOf(of.spikeOut(trap)), image = RealOf(of.spikeImage(trap));
        if (runs.empty() || runs.back().first != state) runs.emplace_back(state, 0);
        runs.back().second += 1;
        // Collects the six frames of state 4 and the first of the final state 0, because the last
        // half-frame down falls in the step that returns to ready.
        if (state == 4 || (state == 0 && !runs.empty() && runs.size() == 5 && runs.back().second == 1))
            retraction.push_back(image);
        const bool hurt = !g_scrTypicalDamageCalls.empty();
        // The small margin keeps a frame of 5 from counting as above 5 through rounding.
        EXPECT_EQ(hurt, image > 5 + 1e-5) << "step " << step << " frame " << image;
        hurts += hurt;
        if (hurt) {
            EXPECT_EQ(g_scrTypicalDamageCalls[0], (std::vector<double>{1, 3, 2}));
        }
        // Holds only in the very first step of the warning, so the click and the effect belong to
        // the start of the cycle.
        if (state == 1 && runs.size() == 1 && runs[0].second == 1) {
            EXPECT_EQ(CallsWith(g_soundPlayCalls, 190), 1u) << "the click";
            ASSERT_EQ(g_emitMovingFxCalls.size(), 1u);
            EXPECT_EQ(g_emitMovingFxCalls[0], (std::vector<double>{88, 16 * kRow + 8 - 6, 96, 0.7, 0, 0}));
        }
        if (state == 2 && runs.back().second == 6) {
            EXPECT_EQ(CallsWith(g_soundPlayCalls, 189), 1u) << "the spikes come out at the sixth step";
            EXPECT_EQ(g_bgmDuckCalls, (std::vector<std::vector<double>>{{50, 0.3}}));
        } else {
            EXPECT_EQ(CallsWith(g_soundPlayCalls, 189), 0u) << "step " << step;
        }
    }
    // The lengths add up to the 90 steps of the loop; the final 14 show that the trap does not
    // fire again by itself.
    const std::vector<std::pair<double, int32_t>> expected = {{1, 30}, {2, 10}, {3, 30}, {4, 6}, {0, 14}};
    EXPECT_EQ(runs, expected);
    const std::vector<double> down = {6.5, 6, 5.5, 5, 4.5, 4, 3.5};
    ASSERT_EQ(retraction.size(), down.size());
    for (size_t k = 0; k < down.size(); k++) EXPECT_NEAR(retraction[k], down[k], 1e-9) << k;
    // Three of these are the retraction's frames 6.5, 6 and 5.5; frame 5 and those after it no
    // longer hurt.
    EXPECT_EQ(hurts, 7 + 30 + 3);
    ExpectNoError();
}

TEST_F(SpikeTrapTest, StandingFiresItOutsideHardModeAndThePulseFiresItInHardMode)
{
    const int32_t trap = Trap();
    StandOnTrap();
    Step();
    EXPECT_EQ(RealOf(of.spikeOut(trap)), 1) << "the player's weight";
    EXPECT_EQ(CallsWith(g_soundPlayCalls, 190), 1u);

    // The first trap goes before the hard-mode one takes the same cell, which then starts ready
    // and unlatched.
    instance_destroy(trap);
    global.hardMode = 1;
    const int32_t hard = Trap();
    Step(5);
    EXPECT_EQ(RealOf(of.spikeOut(hard)), 0) << "standing does nothing in hard mode";
    // The pulse is up for one step only, so a single shot is asked for.
    global.hardSpikeActivate = 1;
    Step();
    global.hardSpikeActivate = 0;
    EXPECT_EQ(RealOf(of.spikeOut(hard)), 1) << "the pulse";
    // A pulse in mid-cycle waits in the latch until the trap is ready again.
    Step(40);
    // By now the trap is 41 steps into its cycle, past the 30 of warning and 10 of extending, with
    // its spikes out.
    global.hardSpikeActivate = 1;
    Step();
    global.hardSpikeActivate = 0;
    EXPECT_EQ(RealOf(of.activated(hard)), 1);
    int32_t steps = 0;
    // State 1 can only be reached again through ready, so this waits for the second shot. The
    // limit of 100 ends the loop if it never comes, as a whole cycle lasts 76 steps.
    while (RealOf(of.spikeOut(hard)) != 1 && steps < 100) {
        Step();
        steps++;
    }
    EXPECT_EQ(RealOf(of.spikeOut(hard)), 1) << "it fires once ready";
    // Firing uses the latch up, so one stored pulse gives one shot.
    EXPECT_EQ(RealOf(of.activated(hard)), 0);
    ExpectNoError();
}

TEST_F(SpikeTrapTest, RustStartsAtARowsLeftEndAndTakesTheWholeRow)
{
    // Each of the last three rows changes one condition of the first, the level, the mode or the
    // area, and each rules rust out.
    const struct {
        double level, hardMode, area;
        bool rustPossible;
    } cases[] = {{1, -1, 2, true}, {2, -1, 2, true}, {3, -1, 2, false}, {1, 1, 2, false}, {1, -1, 5, false}};
    for (const auto& c : cases) {
        global.level = c.level;
        global.hardMode = c.hardMode;
        global.area = c.area;
        int32_t rustyRows = 0;
        constexpr int32_t kRows = 30;
        for (int32_t n = 0; n < kRows; n++) {
            // Made right to left, so the rust has to travel one trap per step.
            const std::vector<int32_t> row = {PutAt(spikeTrap, 7, 4), PutAt(spikeTrap, 6, 4), PutAt(spikeTrap, 5, 4)};
            // Three steps let the rust reach the far end of a row of three.
            Step(3);
            // The frame tells the place in the row: row[2] was made last but stands leftmost, so
            // it has frame 0.
            EXPECT_EQ(RealOf(of.image_index(row[2])), 0);
            EXPECT_EQ(RealOf(of.image_index(row[1])), 1);
            EXPECT_EQ(RealOf(of.image_index(row[0])), 2);
            const bool rusty = RealOf(of.sprite_index(row[2])) == kRusty;
            for (int32_t trap : row) {
                EXPECT_EQ(RealOf(of.sprite_index(trap)) == kRusty, rusty) << "level " << c.level;
                // The sprite is shared by the row, while the kind may be 2 or 3 for each trap.
                const double kind = RealOf(of.rusty(trap));
                if (rusty) EXPECT_TRUE(kind == 2 || kind == 3) << kind;
                else EXPECT_EQ(kind, 0);
            }
            rustyRows += rusty;
            // The next row must start without neighbours, or it could take rust from this one.
            WITH(spikeTrap) instance_destroy();
        }
        // The accepted ranges are 12 to 28 rusty rows of 30 at level 1 and 1 to 11 at level 2.
        if (!c.rustPossible) EXPECT_EQ(rustyRows, 0) << "level " << c.level << " area " << c.area;
        else if (c.level == 1) EXPECT_NEAR(rustyRows, kRows * 2 / 3, 8);
        else EXPECT_NEAR(rustyRows, kRows / 5, 5);
    }
    ExpectNoError();
}

TEST_F(SpikeTrapTest, AJammedTrapClicksOnceWithoutSpikesAndADeadOneNeverReacts)
{
    StartDrawTrace();
    // Three cells apart, the two traps do not form a row.
    const int32_t jammed = Trap(), dead = PutAt(spikeTrap, 8, kRow);
    Step();
    // The kinds are written after a first step, because traps settle their own rust in their early
    // steps.
    of.rusty(jammed) = 3;
    of.rusty(dead) = 2;
    of.activated(jammed) = 1;
    of.activated(dead) = 1;
    ClearCalls();
    // A working trap would finish its 76-step cycle in this time, so a state still at 1 means the
    // trap is stuck there.
    Step(80);
    EXPECT_EQ(RealOf(of.spikeOut(jammed)), 1);
    EXPECT_EQ(RealOf(of.spikeOut(dead)), 0);
    EXPECT_EQ(RealOf(of.activated(dead)), 1) << "a dead trap stays latched";
    // One click for both traps together: the jammed one makes it and the dead one is silent.
    EXPECT_EQ(CallsWith(g_soundPlayCalls, 190), 1u);
    EXPECT_EQ(CallsWith(g_soundPlayCalls, 189), 0u);
    EXPECT_TRUE(Named(TracedBy(jammed), "draw_sprite").empty()) << "no spikes shown";
    ExpectNoError();
}

TEST_F(SpikeTrapTest, TheTimeStopHoldsTheTrapAndShotsNeverAddUp)
{
    const int32_t trap = Trap();
    Step();
    global.pTimeStop = 1;
    of.activated(trap) = 1;
    of.wallHp(trap) = 40;
    Step(5);
    EXPECT_EQ(RealOf(of.spikeOut(trap)), 0);
    // The damage of 60 is made good even while time is stopped.
    EXPECT_EQ(RealOf(of.wallHp(trap)), 100);
    global.pTimeStop = 0;
    Step();
    // The request made during the stop was kept and fires in the first step after it.
    EXPECT_EQ(RealOf(of.spikeOut(trap)), 1);
    ExpectNoError();
}

} // namespace
