// The area audio groups over the stand-in's own group files: which groups loadForArea
// and loadCheck unload and load, seen in the groups' log lines (a refused request logs
// nothing), and the grouped music, which plays once its group has loaded.
#include "Files/Base/Thread.h"
#include "Files/Sound/Audio_Group.h"
#include "game/GameFixture.h"
#include "support/CapturedConsole.h"

#include <set>
#include <sstream>

namespace {

using namespace game;

class AudioGroupsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The surface groups, as the initialisation loads them.
        audio_group_load(1);
        audio_group_load(2);
        Settle();
    }

    // Every load finished and every unload done: the loaders are waited for, and frames
    // pass in which the audio tick notices them and the soft stops end.
    void Settle()
    {
        for (int32_t group = 1; group <= 6; group++)
            if (CAudioGroup* record = g_AudioGroups.GetGroup(group); record && record->loader)
                record->loader->WaitForExit();
        ASSERT_TRUE(harness->Step(4));
    }

    // Exactly these area groups loaded, besides groups 1 and 2.
    void LoadOnly(const std::set<int32_t>& groups)
    {
        for (int32_t group = 3; group <= 6; group++) {
            if (groups.count(group)) audio_group_load(group);
            else audio_group_unload(group);
        }
        Settle();
        ASSERT_EQ(Loaded(), groups);
    }

    std::set<int32_t> Loaded()
    {
        std::set<int32_t> loaded;
        for (int32_t group = 3; group <= 6; group++)
            if (audio_group_is_loaded(group)) loaded.insert(group);
        return loaded;
    }

    // The groups' own lines among what the console got.
    static std::vector<std::string> GroupLines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("Audio group ", 0) == 0) lines.push_back(line.substr(12));
        return lines;
    }
};

TEST_F(AudioGroupsTest, LoadForAreaUnloadsTheAreaGroupsAndRequestsOne)
{
    struct Case {
        std::set<int32_t> loaded;
        double area;
        double group;
        std::vector<std::string> lines;
        std::set<int32_t> after;
    };
    const Case cases[] = {
        // The area's own group goes too, and its load is refused while it unloads.
        {{4, 6}, 3, 4, {"4 -> Unloading...", "6 -> Unloading..."}, {}},
        {{3}, 2, 3, {"3 -> Unloading..."}, {}},
        {{5}, 1, 2, {"5 -> Unloading..."}, {}},
        {{}, 5, 6, {"6 -> Loading..."}, {6}},
        {{3}, 7, 6, {"3 -> Unloading...", "6 -> Loading..."}, {6}}, // no such area: loadingGroup keeps its value
    };
    for (const Case& c : cases) {
        LoadOnly(c.loaded);
        CapturedConsole log(DebugConsole);
        EXPECT_EQ(RealOf(loadForArea(c.area)), c.group) << "area " << c.area;
        EXPECT_EQ(GroupLines(log.text), c.lines) << "area " << c.area;
        EXPECT_EQ(RealOf(self.loadFor), c.area);
        EXPECT_EQ(RealOf(self.loadingGroup), c.group);
        Settle();
        EXPECT_EQ(Loaded(), c.after) << "area " << c.area;
        EXPECT_TRUE(audio_group_is_loaded(1) && audio_group_is_loaded(2)) << "groups 1 and 2 stay";
    }
}

TEST_F(AudioGroupsTest, LoadCheckRequestsOnlyAMissingGroup)
{
    LoadOnly({3});
    global.area = 2;
    CapturedConsole log(DebugConsole);
    EXPECT_EQ(RealOf(loadCheck()), 0);
    EXPECT_TRUE(GroupLines(log.text).empty());
    EXPECT_EQ(RealOf(self.loadFor), 2);
    EXPECT_EQ(RealOf(self.loadingGroup), 3);

    global.area = 4;
    loadCheck();
    EXPECT_EQ(GroupLines(log.text), (std::vector<std::string>{"3 -> Unloading...", "5 -> Loading..."}));
    EXPECT_EQ(RealOf(self.loadingGroup), 5);

    // The load has not finished: the next check asks again and is refused.
    log.text.clear();
    loadCheck();
    EXPECT_TRUE(GroupLines(log.text).empty());
    Settle();
    EXPECT_EQ(Loaded(), (std::set<int32_t>{5}));
    log.text.clear();
    loadCheck();
    EXPECT_TRUE(GroupLines(log.text).empty());
}

TEST_F(AudioGroupsTest, GroupedMusicPlaysOnceItsGroupHasLoaded)
{
    global.gameVolume = 1;
    global.gInWater = -1;
    global.noBgm = -1;
    soundInitialize();
    EXPECT_GT(RealOf(soundPlayOL(193, 100, 1, 1, "music")), 400000) << "group 1 is loaded";
    EXPECT_GT(RealOf(self.sndsnd), 400000);
    EXPECT_EQ(RealOf(global.OLchannel[5]), 193);
    EXPECT_EQ(RealOf(soundPlay(195, 100, 0, 1)), -1) << "group 3 is not loaded";
    EXPECT_GT(RealOf(soundPlay(20, 50, 0, 0)), 400000) << "the default group plays";

    EXPECT_EQ(RealOf(loadForArea(2)), 3);
    Settle();
    EXPECT_GT(RealOf(soundPlay(195, 100, 0, 1)), 400000);
}

} // namespace
