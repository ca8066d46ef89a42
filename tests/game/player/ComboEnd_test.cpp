// The end of a combo, with its reward, hit-stop, achievements and records (the all-time
// one in save.ini, written only when beaten), and the level-begin cue with its title and
// the area's music, once per level.
#include "game/player/PlayerFixture.h"

#include "Files/IO/Win32/SaveArea.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace combo_end_test {

using namespace game;
using Calls = std::vector<std::vector<double>>;

// Base for both groups of tests: each starts from a run's best of 0, an all-time record of 50, 60
// steps a second and no save.ini, so whatever a test finds changed was done by its own calls.
class ComboEndTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        self.xx = 230;
        global.highCombo = 0;
        global.recordMaxCombo = 50;
        room_speed = 60;
        // A file left by an earlier test would make the checks on its existence meaningless.
        std::filesystem::remove(SaveFile());
        ClearCalls();
    }

    static std::filesystem::path SaveFile() { return std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini"; }
    // The whole file as text; a file that does not exist gives an empty string, so a search in it
    // finds nothing and the check fails instead of crashing.
    static std::string Saved()
    {
        std::ifstream in(SaveFile(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ComboEndTest, ACombosRewardHitStopAndAchievementsGrowWithItsLength)
{
    const double viewTop = RealOf(__view_get(1, 0));
    // The lengths sit on both sides of the limits: 4 gives nothing and 5 the reward, 99 still asks
    // for two achievements and 100 for a third. The achievements add up, so a combo of 100 asks
    // for 4, 5 and 14, in that order, one call each.
    const struct {
        double combo;
        bool reward;
        Calls achievements;
    } cases[] = {
        {0, false, {}},         {4, false, {}},         {5, true, {}},
        {10, true, {{4}}},      {30, true, {{4}, {5}}}, {99, true, {{4}, {5}}},
        {100, true, {{4}, {5}, {14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        // The reward of the previous case would otherwise be counted again: the combo of 10 would
        // find two.
        WITH(comboRewardText) instance_destroy();
        // A rewarded case leaves 30 behind, so each one starts again from 60.
        room_speed = 60;
        global.comboCount = c.combo;
        ClearCalls();
        // Called directly with no step run afterwards, so the checks see the state exactly as the
        // call leaves it.
        comboDone();
        const std::vector<int32_t> rewards = harness->Instances("comboRewardText");
        ASSERT_EQ(rewards.size(), c.reward ? 1u : 0u);
        if (c.reward) {
            EXPECT_EQ(harness->InstanceVariable(rewards[0], "x").real, 230);
            EXPECT_EQ(harness->InstanceVariable(rewards[0], "y").real, viewTop + 128);
        }
        EXPECT_EQ(RealOf(room_speed), c.reward ? 30 : 60) << "the hit-stop";
        EXPECT_EQ(g_steamAchGetCalls, c.achievements);
        EXPECT_EQ(RealOf(global.comboCount), 0);
    }
    ExpectNoError();
}

// The best and the record carry over from one call to the next, so the order of the combos
// matters: 4, 50, 51, then 20. The count is set anew each time because comboDone puts it back to
// 0.
TEST_F(ComboEndTest, TheRunsBestAndTheRecordWhichSaveIniFollowsOnlyWhenBeaten)
{
    global.comboCount = 4;
    comboDone();
    EXPECT_EQ(RealOf(global.highCombo), 4) << "a short combo counts too";
    EXPECT_EQ(RealOf(global.recordMaxCombo), 50);
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));

    global.comboCount = 50;
    comboDone();
    EXPECT_EQ(RealOf(global.highCombo), 50);
    EXPECT_FALSE(std::filesystem::exists(SaveFile())) << "equalling the record writes nothing";

    global.comboCount = 51;
    comboDone();
    EXPECT_EQ(RealOf(global.recordMaxCombo), 51);
    EXPECT_NE(Saved().find("[stats]"), std::string::npos) << Saved();
    // The number is stored as quoted text with six decimals.
    EXPECT_NE(Saved().find("recordMaxCombo=\"51.000000\""), std::string::npos) << Saved();

    // With the file of the 51 gone, its presence after the combo of 20 could only mean a new
    // write.
    std::filesystem::remove(SaveFile());
    global.comboCount = 20;
    comboDone();
    EXPECT_EQ(RealOf(global.highCombo), 51) << "the run's best only grows";
    EXPECT_FALSE(std::filesystem::exists(SaveFile()));
    ExpectNoError();
}

// Adds a level whose cue has not been given yet, with time running and a current track, 193, that
// is not the area's, so the cue has to change the music.
class LevelBeginCueTest : public ComboEndTest {
protected:
    void SetUp() override
    {
        ComboEndTest::SetUp();
        audio_stop_all();
        global.firstLand = 0;
        global.pTimeStop = 0;
        // Sounds outside the audio groups, which the tests' data file leaves unloaded.
        global.areaBgm[1] = kAreaMusic;
        global.areaBgm[5] = kBossMusic;
        global.area = 1;
        global.bgm = 193;
        x = 230;
        y = 140;
    }
    static bool Playing(double sound) { return bool(audio_is_playing(sound)); }
    static constexpr double kAreaMusic = 150, kBossMusic = 151, kBossAreaMusicBefore = 152;
};

TEST_F(LevelBeginCueTest, TheFirstCueOfALevelShowsTheTitleAndStartsTheAreasMusic)
{
    // Looped, so it cannot stop by simply running out.
    audio_play_sound(186, 100, true);
    levelBeginCue();
    const std::vector<int32_t> titles = harness->Instances("levelNumber");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(harness->InstanceVariable(titles[0], "x").real, 230);
    EXPECT_EQ(harness->InstanceVariable(titles[0], "y").real, 140);
    EXPECT_EQ(RealOf(global.firstLand), 1);
    EXPECT_FALSE(Playing(186)) << "the surface's music stops";
    EXPECT_EQ(RealOf(global.bgm), kAreaMusic);
    EXPECT_TRUE(Playing(kAreaMusic));
    ASSERT_EQ(g_soundPlayOLCalls.size(), 1u);
    // Only the first four arguments are compared, beginning with the track 150 and 100.
    EXPECT_EQ((std::vector<double>(g_soundPlayOLCalls[0].begin(), g_soundPlayOLCalls[0].begin() + 4)),
              (std::vector<double>{kAreaMusic, 100, 1, 1}));
    EXPECT_EQ(TextOf(self.OLnum), "music");

    // Once per level: a second trigger does nothing.
    ClearCalls();
    levelBeginCue();
    EXPECT_EQ(Count(levelNumber), 1);
    EXPECT_TRUE(g_soundPlayOLCalls.empty());
    ExpectNoError();
}

TEST_F(LevelBeginCueTest, MusicCarriedOverGoesOnAndTimeStoppedPostponesTheCue)
{
    // The postponed cue leaves firstLand at 0, which is why the second call below can still give
    // it.
    global.pTimeStop = 1;
    levelBeginCue();
    EXPECT_EQ(RealOf(global.firstLand), 0);
    EXPECT_EQ(Count(levelNumber), 0);

    global.pTimeStop = 0;
    // The track must be both the selected one and already playing for this case.
    global.bgm = kAreaMusic;
    audio_play_sound(kAreaMusic, 100, true);
    levelBeginCue();
    EXPECT_EQ(Count(levelNumber), 1);
    EXPECT_TRUE(g_soundPlayOLCalls.empty()) << "no restart";
    EXPECT_TRUE(Playing(kAreaMusic));
    ExpectNoError();
}

TEST_F(LevelBeginCueTest, TheBossAreaSilencesTheMusicAndSelectsItsTrackWithoutStartingIt)
{
    global.area = 5;
    // A track other than the boss area's 151, so that stopping the old one and selecting the new
    // one can be told apart.
    global.bgm = kBossAreaMusicBefore;
    audio_play_sound(kBossAreaMusicBefore, 100, true);
    audio_play_sound(186, 100, true);
    levelBeginCue();
    EXPECT_EQ(RealOf(global.firstLand), 1);
    EXPECT_EQ(Count(levelNumber), 0) << "no title";
    EXPECT_FALSE(Playing(kBossAreaMusicBefore));
    EXPECT_FALSE(Playing(186));
    EXPECT_EQ(RealOf(global.bgm), kBossMusic);
    EXPECT_FALSE(Playing(kBossMusic));
    EXPECT_TRUE(g_soundPlayOLCalls.empty());
    ExpectNoError();
}

} // namespace
