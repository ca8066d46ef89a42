// The water test in the well room on writer-made water: the entry's cap, droplets, sound,
// breath and cue alarms; the way out; each transition's effects once, none while staying.
#include "game/levels/LevelsFixture.h"
#include "game/player/PlayerFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace game;

// Added to a droplet's speed in its own step. The tests take it off again to get back the speed
// the droplet was launched with.
constexpr double kDropletGravity = 0.02;

class WaterTestTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the water is put into the room it enters.
        PlayerFixture::SetUp();
        // A pool from y 200 down, two tiles wide and deep.
        for (double px : {224, 240})
            for (double py : {200, 216}) Put(TestObjects::Get().water, px, py);
    }

    // One step; the droplets it made.
    std::vector<int32_t> StepAndNewDroplets()
    {
        // Droplets of earlier crossings may still be falling, so new ones are told apart by id,
        // not by a count.
        const std::vector<int32_t> before = harness->Instances("fxSplash");
        Step();
        std::vector<int32_t> made;
        for (int32_t id : harness->Instances("fxSplash"))
            if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(id);
        return made;
    }
};

TEST_F(WaterTestTest, AFastFallIntoThePoolIsCappedAfterItsDropletsTookItsSpeed)
{
    PlacePlayer(240, 197, 0, 7);
    g_created.clear();
    // Creations are recorded because the bubble is already gone when the step ends and a count of
    // instances would miss it.
    g_watching = true;
    const std::vector<int32_t> droplets = StepAndNewDroplets();
    g_watching = false;
    EXPECT_EQ(RealOf(global.gInWater), 1);
    EXPECT_EQ(RealOf(self.inWater), 1);
    EXPECT_EQ(RealOf(self.ysp), 0.5);
    // The cap applies before the move: the player sinks by 0.5, not by 7. The speed is exactly
    // 0.5, so no gravity is added after the cap.
    EXPECT_EQ(RealOf(self.yy), 197.5);
    EXPECT_EQ(RealOf(self.sp), 5) << "the foot 4 pixels under the surface";
    EXPECT_EQ(RealOf(self.breath), -14) << "the breath alarm of 1 blew the first bubble in the step's alarm pass";
    EXPECT_EQ(RealOf(game::alarm[8]), 5);
    // The breath bubble is blown at the player, above the surface, where it pops at once.
    EXPECT_EQ(std::count_if(g_created.begin(), g_created.end(),
                            [](const Created& made) { return made.object == airBubbleMicro; }),
              1);
    EXPECT_EQ(RealOf(of.alarm(caller->m_id)[2]), 89) << "90, counted once";
    EXPECT_EQ(g_soundPlayOLCalls.size(), 1u);
    EXPECT_EQ(g_soundPlayOLCalls[0][0], 307);

    // Each droplet has made its own first step since, by its speed after its gravity.
    ASSERT_EQ(droplets.size(), 24u);
    double fastest = 0;
    for (int32_t drop : droplets) {
        // Taking the speed off the position undoes the droplet's one step and gives the place it
        // was made.
        EXPECT_NEAR(RealOf(of.y(drop)) - RealOf(of.ysp(drop)), 192, 1e-4) << "from the surface";
        EXPECT_LE(std::abs(RealOf(of.x(drop)) - RealOf(of.xsp(drop)) - 240), 2 + 1e-4);
        // Up is negative, so the fastest droplet is the smallest value.
        fastest = std::min(fastest, RealOf(of.ysp(drop)) - kDropletGravity);
    }
    // Had the droplets been made after the cap, none could be faster than 0.5 / 1.5 = 0.33. The
    // uncapped fall allows up to 7 / 1.5 = 4.67, so one droplet beyond 0.33 proves the order.
    EXPECT_LT(fastest, -0.5 / 1.5) << "a speed only the fall of 7 gives";
    EXPECT_GE(fastest, -7 / 1.5);
}

TEST_F(WaterTestTest, RisingIntoWaterKeepsItsSpeed)
{
    PlacePlayer(240, 220, 0, -3);
    Step();
    EXPECT_EQ(RealOf(global.gInWater), 1);
    // The full 0.2 is added to -3, not water's 0.2 / 1.4: the speed was worked out before the step
    // noticed the water. The cap leaves a rise alone.
    EXPECT_NEAR(RealOf(self.ysp), -2.8, 1e-9);
}

TEST_F(WaterTestTest, EachCrossingHasItsEffectsOnceAndStayingHasNone)
{
    // The order matters, since each row starts from the state the row before it left. The first
    // "out" is no crossing because the player begins dry.
    const struct {
        const char* what;
        double yy;
        double inWater;
        size_t droplets;
        double sound; // -1: none
    } steps[] = {
        {"out", 150, 0, 0, -1},   {"in", 210, 1, 24, 307},  {"staying in", 210, 1, 0, -1},
        {"out", 150, 0, 24, 1},   {"staying out", 150, 0, 0, -1}, {"in again", 210, 1, 24, 307},
        {"out again", 150, 0, 24, 1},
    };
    for (const auto& s : steps) {
        PlacePlayer(240, s.yy);
        // Set by hand before the step, so that its clearing on the way out can be seen.
        self.wet = 1;
        ClearCalls();
        const std::vector<int32_t> droplets = StepAndNewDroplets();
        EXPECT_EQ(RealOf(global.gInWater), s.inWater) << s.what;
        EXPECT_EQ(droplets.size(), s.droplets) << s.what;
        EXPECT_EQ(FirstArguments(g_soundPlayOLCalls), s.sound < 0 ? std::vector<double>{} : std::vector<double>{s.sound})
            << s.what;
        if (s.droplets && !s.inWater) {
            EXPECT_EQ(RealOf(self.wet), 0) << s.what;
            for (int32_t drop : droplets) {
                const double speed = RealOf(of.ysp(drop)) - kDropletGravity;
                EXPECT_NEAR(RealOf(of.y(drop)) - RealOf(of.ysp(drop)), 150, 1e-4) << "from the player";
                // On the way out the droplets start downwards at 0 to 3. The small margin allows
                // for rounding when the gravity is taken off.
                EXPECT_GE(speed, -1e-9);
                EXPECT_LT(speed, 3);
            }
        }
    }
}

TEST_F(WaterTestTest, LeavingAfterDeathIsSilent)
{
    PlacePlayer(240, 210);
    Step();
    // Set only after the step in the water, so that the next step is a real way out. Death
    // silences the sound but not the droplets, and both water flags still clear.
    global.death = 1;
    PlacePlayer(240, 150);
    ClearCalls();
    EXPECT_EQ(StepAndNewDroplets().size(), 24u);
    EXPECT_TRUE(g_soundPlayOLCalls.empty());
    EXPECT_EQ(RealOf(global.gInWater), 0);
    EXPECT_EQ(RealOf(self.inWater), 0);
}

TEST_F(WaterTestTest, WaterSlowsTheFallFromTheNextStep)
{
    PlacePlayer(240, 197, 0, 7);
    Step();
    ASSERT_EQ(RealOf(self.ysp), 0.5);
    Step();
    // The speed grows to about 0.643, past the 0.5 of the entry: the cap belongs to the crossing
    // and is not applied again while the player stays in.
    EXPECT_NEAR(RealOf(self.ysp), 0.5 + 0.2 / 1.4, 1e-9);
    global.area = 4;
    Step();
    EXPECT_NEAR(RealOf(self.ysp), 0.5 + 0.2 / 1.4 + 0.2, 1e-9) << "limbo falls as in the air";
}

} // namespace
