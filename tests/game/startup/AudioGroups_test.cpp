// The area audio groups: which groups loadForArea and loadCheck unload and request, seen
// through a stand-in for the group builtins (the runtime's groups do not load yet), and
// the scripts on the runtime's own builtins, whose loads are refused.
#include "game/GameFixture.h"

#include <set>

namespace {

using namespace game;

// Loaded groups and the calls made, as "unload 4" and "load 5"; group 0 always counts.
std::set<int32_t> g_loaded;
std::vector<std::string> g_calls;

int32_t GroupArg(ScriptValue* args) { return int32_t(args[0].real); }

void FakeIsLoaded(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    ScriptValue_SetReal(result, GroupArg(args) == 0 || g_loaded.count(GroupArg(args)) ? 1 : 0);
}
void FakeUnload(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    g_calls.push_back("unload " + std::to_string(GroupArg(args)));
    ScriptValue_SetReal(result, g_loaded.erase(GroupArg(args)) ? 1 : 0);
}
// A load is started, never finished: the group stays unloaded.
void FakeLoad(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    g_calls.push_back("load " + std::to_string(GroupArg(args)));
    ScriptValue_SetReal(result, 1);
}

class AudioGroupsTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        for (Replaced& r : replaced_) {
            int32_t index = -1;
            ASSERT_TRUE(Function_Find(r.name, &index));
            const char* name = nullptr;
            int32_t count = 0;
            Function_GetByIndex(index, &name, &r.original, &count);
            Function_ReplaceImpl(r.name, r.fake);
        }
        g_loaded = {1, 2};
        g_calls.clear();
    }
    void TearDown() override
    {
        for (const Replaced& r : replaced_) Function_ReplaceImpl(r.name, r.original);
        GameFixture::TearDown();
    }

    struct Replaced {
        const char* name;
        BuiltinFunction fake;
        BuiltinFunction original = nullptr;
    };
    Replaced replaced_[3] = {
        {"audio_group_is_loaded", FakeIsLoaded}, {"audio_group_unload", FakeUnload}, {"audio_group_load", FakeLoad}};
};

TEST_F(AudioGroupsTest, LoadForAreaUnloadsTheAreaGroupsAndRequestsOne)
{
    struct Case {
        std::set<int32_t> loaded;
        double area;
        double group;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {{1, 2, 4, 6}, 3, 4, {"unload 4", "unload 6", "load 4"}},
        {{1, 2, 3}, 2, 3, {"unload 3", "load 3"}}, // the area's own group is loaded afresh
        {{1, 2, 5}, 1, 2, {"unload 5", "load 2"}},
        {{1, 2}, 5, 6, {"load 6"}},
        {{1, 2, 3}, 7, 6, {"unload 3", "load 6"}}, // no such area: loadingGroup keeps its value
    };
    for (const Case& c : cases) {
        g_loaded = c.loaded;
        g_calls.clear();
        EXPECT_EQ(RealOf(loadForArea(c.area)), c.group) << "area " << c.area;
        EXPECT_EQ(g_calls, c.calls) << "area " << c.area;
        EXPECT_EQ(RealOf(self.loadFor), c.area);
        EXPECT_EQ(RealOf(self.loadingGroup), c.group);
        EXPECT_TRUE(g_loaded.count(1) && g_loaded.count(2)) << "groups 1 and 2 stay";
    }
}

TEST_F(AudioGroupsTest, LoadCheckRequestsOnlyAMissingGroup)
{
    global.area = 2;
    g_loaded = {1, 2, 3};
    EXPECT_EQ(RealOf(loadCheck()), 0);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(RealOf(self.loadFor), 2);
    EXPECT_EQ(RealOf(self.loadingGroup), 3);

    global.area = 4;
    loadCheck();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"unload 3", "load 5"}));
    EXPECT_EQ(RealOf(self.loadingGroup), 5);

    // The load has not finished: the next check asks again, with nothing left to unload.
    g_calls.clear();
    loadCheck();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load 5"}));
}

// The runtime's own group builtins refuse every load for now: the scripts still answer
// with the group, and the grouped music gives no voice, without an error.
class AudioGroupsRefusedTest : public GameFixture {};

TEST_F(AudioGroupsRefusedTest, ScriptsSurviveGroupsThatDoNotLoad)
{
    EXPECT_FALSE(bool(audio_group_load(1)));
    EXPECT_EQ(RealOf(loadForArea(3)), 4);
    EXPECT_FALSE(bool(audio_group_is_loaded(4)));
    global.area = 3;
    EXPECT_EQ(RealOf(loadCheck()), 0);

    global.gameVolume = 1;
    global.gInWater = -1;
    global.noBgm = -1;
    soundInitialize();
    EXPECT_EQ(RealOf(soundPlayOL(193, 100, 1, 1, "music")), -1);
    EXPECT_EQ(RealOf(self.sndsnd), -1);
    EXPECT_EQ(RealOf(self.sndgain), 0);
    EXPECT_EQ(RealOf(global.OLchannel[5]), 193);
    EXPECT_EQ(RealOf(soundPlay(194, 100, 0, 1)), -1);
    EXPECT_GT(RealOf(soundPlay(20, 50, 0, 0)), 400000) << "the default group plays";
}

} // namespace
