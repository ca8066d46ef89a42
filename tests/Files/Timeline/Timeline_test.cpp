// Timelines: moments added, found and cleared, the table, the TMLN chunk read from
// writer-made files, and the timeline pass on instances whose moments are compiled test
// functions and scripts.
#include "Files/Timeline/Timeline.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "support/CaptureConsole.h"
#include "support/ChunkFile.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Lists the times in stored order, so comparing with an ascending list also checks the sorting
// that the searches depend on.
std::vector<int32_t> Times(const CTimeLine& timeline)
{
    std::vector<int32_t> times;
    for (int32_t i = 0; i < timeline.GetMomentCount(); i++) times.push_back(timeline.GetMomentTime(i));
    return times;
}

TEST(TimeLine, MomentsAddedFoundAndCleared)
{
    CTimeLine timeline;
    timeline.ClearMomentAt(3); // empty: nothing
    timeline.AddMomentScript(10, 1);
    timeline.AddMomentScript(0, 2);
    timeline.AddMomentScript(5, 3);
    timeline.AddMomentScript(5, 4); // that time has a moment: unchanged
    EXPECT_EQ(Times(timeline), (std::vector<int32_t>{0, 5, 10}));
    EXPECT_EQ(timeline.GetMomentEvent(1), CTimeLine::ScriptWord(3));
    // SetMomentScript overwrites the script at a time that is taken, where AddMomentScript just
    // above left script 3 in place.
    timeline.SetMomentScript(5, 4);
    EXPECT_EQ(timeline.GetMomentEvent(1), CTimeLine::ScriptWord(4));
    // Index 3 is one past the end. Outside the range both getters answer 0, which for a time is
    // also a valid value, so a caller has to check the index against the count.
    EXPECT_EQ(timeline.GetMomentEvent(3), 0u);
    EXPECT_EQ(timeline.GetMomentTime(-1), 0);

    timeline.ClearMomentAt(7);
    EXPECT_EQ(Times(timeline), (std::vector<int32_t>{0, 5, 10}));
    timeline.ClearMomentAt(10);
    timeline.AddMomentScript(20, 5);
    timeline.AddMomentScript(10, 6);

    // Times 0, 5, 10, 20.
    struct Find {
        // FindMoment gives the first moment at or after the position, FindMomentBefore the last
        // one at or before it. For 10.5 these are index 3 (time 20) and index 2 (time 10). On a
        // moment's own time both give that moment. Past either end the answers are the count, as 4
        // for 25, and -1, as for position -1.
        double position;
        int32_t first, before;
    };
    for (const Find f : {Find{10.5, 3, 2}, Find{25, 4, 3}, Find{10, 2, 2}, Find{-1, 0, -1}, Find{0, 0, 0}})
        EXPECT_EQ(std::make_pair(timeline.FindMoment(f.position), timeline.FindMomentBefore(f.position)),
                  std::make_pair(f.first, f.before))
            << f.position;
    EXPECT_EQ(timeline.FindMomentExact(20), 3);
    EXPECT_EQ(timeline.FindMomentExact(21), -1);

    CTimeLine single;
    single.AddMomentScript(4, 1);
    single.ClearMomentAt(4);
    EXPECT_EQ(single.GetMomentCount(), 0);
    // With no moments left the same rule holds: 0 is the count, and -1 means nothing before.
    EXPECT_EQ(single.FindMoment(3), 0);
    EXPECT_EQ(single.FindMomentBefore(3), -1);
}

// Keeps the global timeline table empty between tests and catches the loader's messages, which the
// damage test reads from the console.
class TimelineTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        Timeline_FreeAll();
        saved = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown() override
    {
        Timeline_FreeAll();
        DebugConsole = saved;
    }
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

// An entry without a value becomes an empty slot in the chunk. STRG is written along with TMLN for
// the names.
datafile::DataFile WithTimelines(std::vector<std::optional<datafile::Timeline>> timelines)
{
    datafile::DataFile df;
    df.timelines = std::move(timelines);
    df.chunkOrder = {"TMLN", "STRG"};
    return df;
}

TEST_F(TimelineTable, AddDeleteAndNames)
{
    EXPECT_EQ(Timeline_Add(), 0);
    EXPECT_EQ(Timeline_Add(), 1);
    EXPECT_EQ(Timeline_Add(), 2);
    EXPECT_STREQ(Timeline_GetName(1), "__newtimeline1");
    EXPECT_TRUE(Timeline_Delete(1));
    EXPECT_FALSE(Timeline_Delete(1));
    // The later timeline keeps its index, so instances running it still do.
    EXPECT_EQ(Timeline_GetCount(), 3);
    // The count of 3 includes the emptied slot, while Timeline_CountLive at the end gives 2. Code
    // that walks the table by count has to check that each timeline exists.
    EXPECT_TRUE(Timeline_Exists(2));
    EXPECT_STREQ(Timeline_GetName(1), "<undefined>");
    EXPECT_STREQ(Timeline_GetName(-1), "<undefined>");
    EXPECT_EQ(Timeline_FindByName("__newtimeline2"), 2);
    // Only the case of one letter differs, so names are compared exactly.
    EXPECT_EQ(Timeline_FindByName("__newTimeline2"), -1);
    EXPECT_EQ(Timeline_CountLive(), 2);
}

TEST_F(TimelineTable, ChunkLoadsNamesEmptySlotsAndMoments)
{
    ChunkFile file(WithTimelines({std::nullopt, datafile::Timeline{"tlIntro", {{0, 1}, {10, 2}, {30, 3}}}}));
    ASSERT_TRUE(file.Read("TMLN", Timeline_Load));
    EXPECT_EQ(Timeline_GetCount(), 2);
    // The empty slot keeps index 0, so "tlIntro" is found at 1, its place in the file.
    EXPECT_FALSE(Timeline_Exists(0));
    EXPECT_EQ(Timeline_FindByName("tlIntro"), 1);
    EXPECT_EQ(Times(*Timeline_Get(1)), (std::vector<int32_t>{0, 10, 30}));
    EXPECT_NE(Timeline_Get(1)->GetMomentEvent(2), 0u);
    EXPECT_TRUE(TimeLine_Prepare());
}

TEST_F(TimelineTable, DamagedChunksFailWithAMessageAndLeaveNoTimeline)
{
    // Body: count, one entry offset, then the entry: name, moment count, {time, event}.
    struct Case {
        uint32_t offset, value;
        const char* message;
    };
    // With one timeline the offsets are: 0 the count, 4 the entry's offset, 8 the name, 12 the
    // moment count, 16 the moment's time and 20 its event. The value at 12 asks for 268435456
    // moments of 8 bytes each, far more than the file holds.
    const Case cases[] = {
        {0, 1000, "timeline count too large"},
        {4, 0x7FFFFFF0u, "timeline entry outside the file"},
        {12, 0x10000000u, "timeline entry outside the file"},
        {20, 0x7FFFFFF0u, "timeline entry outside the file"},
        {8, 0xFFFFFFF0u, "timeline name outside the file"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df = WithTimelines({datafile::Timeline{"tlIntro", {{0, 1}}}});
        df.damage.patches.push_back({"TMLN", c.offset, c.value});
        ChunkFile file(df);
        // Several rows expect the same message, so text left from the row before could let a row
        // pass that printed nothing.
        console.text.clear();
        EXPECT_FALSE(file.Read("TMLN", Timeline_Load)) << c.offset;
        EXPECT_NE(console.text.find(std::string("TMLN chunk is damaged: ") + c.message), std::string::npos)
            << c.offset << ": " << console.text;
        EXPECT_EQ(Timeline_GetCount(), 0);
    }
}

// ---- the pass ----

// A room with one instance running timeline 0, whose moment at time t runs compiled
// function t % 16 (moments loaded from TMLN, or scripts given by index).
struct TimelineWorld {
    explicit TimelineWorld(std::vector<int32_t> times)
    {
        EXPECT_TRUE(world.Load({ObjectWorld::Obj("objRunner")}, 17, {datafile::Room{}},
                               {datafile::Script{"scrMoment", 9, std::nullopt}}));
        datafile::Timeline timeline{"tl", {}};
        // Codes wrap at 16, so a moment at 19 shows up as code 3 in the lists the tests compare.
        // Moments below 16 show up as their own time.
        for (int32_t t : times) timeline.moments.push_back({t, t % ObjectWorld::kCodeCount});
        datafile::DataFile df;
        df.timelines = {timeline};
        df.chunkOrder = {"TMLN", "STRG"};
        ChunkFile file(df);
        EXPECT_TRUE(file.Read("TMLN", Timeline_Load));
        runner = world.Create(0);
        // The pass needs both: the flag that says the timeline runs, and the index of the timeline
        // to run. Position and speed are left to Set.
        runner->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING;
        runner->PathTimelineForWrite()->timelineIndex = 0;
    }
    // Passing false for loop leaves the flag as it is, so an instance that was set to loop keeps
    // looping.
    void Set(float position, float speed, bool loop)
    {
        InstancePathTimeline* state = runner->PathTimelineForWrite();
        state->timelinePosition = position;
        state->timelineSpeed = speed;
        if (loop) runner->m_instanceFlags |= INSTANCE_TIMELINE_LOOP;
    }
    // Clears the recorded calls first, so the result holds the codes of this one pass in the order
    // they ran.
    std::vector<int> Pass()
    {
        world.calls.clear();
        Run_TimelinePass();
        return world.Codes();
    }
    float Position() const { return runner->PathTimeline().timelinePosition; }

    ObjectWorld world;
    CInstance* runner = nullptr;
};

TEST(TimelinePass, SpeedZeroCatchesUpWithAMovedPosition)
{
    TimelineWorld w({0, 10, 15, 19, 20});
    w.Set(10, 0, false);
    EXPECT_EQ(w.Pass(), (std::vector<int>{0})); // from the previous position, 0
    EXPECT_EQ(w.Pass(), (std::vector<int>{}));
    w.Set(20, 0, false);
    // The step covers the old position but not the new one: from 10 to 20 it runs 10, 15 and 19
    // (code 3). The moment at 20 waits until the position moves on.
    EXPECT_EQ(w.Pass(), (std::vector<int>{10, 15, 3}));
    EXPECT_EQ(w.Pass(), (std::vector<int>{}));
    EXPECT_EQ(w.Position(), 20.0f);
}

TEST(TimelinePass, MomentsRunAsTimelineEventsOnTheInstance)
{
    TimelineWorld w({0, 2});
    // Position 0 with speed 2 covers times 0 up to but not including 2. So the first pass runs
    // only moment 0, and moment 2 comes in the next pass.
    w.Set(0, 2, false);
    w.world.onCall = [](int code, CInstance*, CInstance*) {
        if (code == 0) Error_ReportWithCallStack("moment failed", false);
    };
    w.Pass();
    // An error inside a moment names the timeline.
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("at time step0\nof time line tl:"), std::string::npos)
        << Error_GetLast()->text;
    // Taken off before the later passes so that no further error is raised. The calls checked
    // below are still those of the first pass.
    w.world.onCall = nullptr;
    ASSERT_EQ(w.world.calls.size(), 1u);
    EXPECT_EQ(w.world.calls[0].self, w.runner);
    EXPECT_EQ(w.world.calls[0].eventType, EVENT_TIMELINE);
    EXPECT_EQ(w.world.calls[0].eventNumber, 0);
    EXPECT_EQ(w.Pass(), (std::vector<int>{2}));
    // A script moment replaces the event at its time.
    Timeline_Get(0)->SetMomentScript(2, 0);
    // Two passes have moved the position to 4, so it is put back on the changed moment. The script
    // runs code 9, and two steps of 1 then bring the position from 2 to 4.
    w.Set(2, 1, false);
    EXPECT_EQ(w.Pass(), (std::vector<int>{9}));
    // Past the last moment without looping the position just goes on.
    EXPECT_EQ(w.Pass(), (std::vector<int>{}));
    EXPECT_EQ(w.Position(), 4.0f);
}

TEST(TimelinePass, LoopingForwardRestartsAtZero)
{
    TimelineWorld w({0, 5});
    w.Set(5, 1, true);
    EXPECT_EQ(w.Pass(), (std::vector<int>{5}));
    // The step to 6 goes past the last moment at 5, so the position becomes 0, not the 1 left
    // over. Moment 0 then runs in the next pass.
    EXPECT_EQ(w.Position(), 0.0f);
    EXPECT_EQ(w.Pass(), (std::vector<int>{0}));
    EXPECT_EQ(w.Position(), 1.0f);
}

TEST(TimelinePass, RunningBackwardsRunsEachMomentAndLoopsToTheLast)
{
    TimelineWorld w({0, 5, 10});
    w.Set(10, -5, true);
    EXPECT_EQ(w.Pass(), (std::vector<int>{10}));
    // Backwards too, the start of a step counts and its end does not: from 10 to 5 ran only 10,
    // and this pass runs 5. It ends on 0, which is not yet below 0, so moment 0 still gets its
    // turn before the loop.
    EXPECT_EQ(w.Pass(), (std::vector<int>{5}));
    EXPECT_EQ(w.Pass(), (std::vector<int>{0}));
    EXPECT_EQ(w.Position(), 10.0f); // below 0: the last moment's time
    // Two moments in one step run in descending order.
    w.Set(12, -13, false);
    EXPECT_EQ(w.Pass(), (std::vector<int>{10, 5, 0}));
}

TEST(TimelinePass, SkipsStoppedInstancesAndSurvivesAMomentThatDeletesItsTimeline)
{
    TimelineWorld w({0, 1, 2});
    w.Set(0, 3, false);
    w.runner->m_instanceFlags &= ~INSTANCE_TIMELINE_RUNNING;
    EXPECT_EQ(w.Pass(), (std::vector<int>{}));
    w.runner->m_instanceFlags |= INSTANCE_TIMELINE_RUNNING;
    // The step from 0 to 3 would run 0, 1 and 2. Moment 1 deletes the timeline during the pass, so
    // moment 2 must not run.
    w.world.onCall = [](int code, CInstance*, CInstance*) {
        if (code == 1) Timeline_Delete(0);
    };
    EXPECT_EQ(w.Pass(), (std::vector<int>{0, 1}));
    EXPECT_FALSE(Timeline_Exists(0));
    // The instance is still marked as running and still names timeline 0, so a pass has to cope
    // with an index whose timeline is gone.
    EXPECT_EQ(w.Pass(), (std::vector<int>{}));
}

} // namespace
