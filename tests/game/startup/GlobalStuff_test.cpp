// Start values of the run and record globals on the desktop runtime, also after a run
// changed them.
#include "game/GameFixture.h"

namespace {

using namespace game;

class GlobalStuffTest : public GameFixture {};

TEST_F(GlobalStuffTest, DesktopStartValuesAndReset)
{
    // A run in progress: the reset puts its counters, flags and records back.
    global.gameTime = 999;
    global.killCount = 12;
    global.achNoShot = 0;
    global.bossDead = 1;
    global.recordFastestGame = 4000;
    global.comboMilestone = 3;
    EXPECT_EQ(RealOf(scrGlobalStuff()), 0);
    EXPECT_EQ(RealOf(scrPlayerRecord()), 0);

    EXPECT_EQ(RealOf(global.touchButtonShow), -1);
    EXPECT_EQ(TextOf(global.newline), "\r");
    const Value milestones = global.comboMilestone;
    EXPECT_EQ(RealOf(array_length_1d(milestones)), 3);
    EXPECT_EQ(ElementOf(milestones, 0), 8);
    EXPECT_EQ(ElementOf(milestones, 1), 15);
    EXPECT_EQ(ElementOf(milestones, 2), 25);

    const struct {
        const kit::GlobalScope::Member& global;
        double value;
    } starts[] = {{global.masterGain, 0.5},     {global.gameTime, 0},   {global.killCount, 0},
                  {global.achNoShot, 1},        {global.bossDead, 0},   {global.hardMode, -1},
                  {global.surfaceShade, -1},    {global.glitchMode, -1}, {global.recordFurthestReached, 0},
                  {global.recordFastestGame, -1}, {global.recordFastestGameHard, -1}};
    for (const auto& s : starts) EXPECT_EQ(RealOf(s.global), s.value);
}

} // namespace
