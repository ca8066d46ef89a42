// The timeline builtins through the registry: timelines added and deleted, script
// moments added in order or replaced, moments cleared, and the deprecated builtin.
#include "Files/Function/Function_Resource.h"

#include "Files/Timeline/Timeline.h"
#include "support/BuiltinFixture.h"

#include <gtest/gtest.h>

namespace {

// The timeline table and DebugConsole are global. Each test starts with an empty table, so the
// first timeline_add answers 0, and with a console whose text it can read.
class TimelineBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Timeline_FreeAll();
        Function_RegisterResource();
        saved = DebugConsole;
        DebugConsole = &debug;
    }
    void TearDown() override
    {
        // The old console goes back before the fixture's own one is destroyed, or the global would
        // be left pointing at a dead object.
        DebugConsole = saved;
        Timeline_FreeAll();
        BuiltinFixture::TearDown();
    }
    CaptureConsole debug;
    tagIConsole* saved = nullptr;
};

TEST_F(TimelineBuiltins, AddQueryAndDelete)
{
    EXPECT_EQ(CallReal("timeline_add"), 0.0);
    EXPECT_EQ(CallReal("timeline_add"), 1.0);
    EXPECT_EQ(CallText("timeline_get_name", {Real(1)}), "__newtimeline1");
    EXPECT_EQ(CallText("timeline_name", {Real(2)}), "<undefined>");
    EXPECT_EQ(CallReal("timeline_max_moment", {Real(0)}), 0.0);
    // -1 stands for no such timeline, while 0 above is the answer for one without moments. These
    // queries report nothing; of the calls here only the repeated delete does.
    EXPECT_EQ(CallReal("timeline_max_moment", {Real(2)}), -1.0);
    EXPECT_EQ(CallReal("timeline_size", {Real(2)}), -1.0);
    EXPECT_EQ(CallReal("timeline_delete", {Real(0)}), 1.0);
    EXPECT_EQ(CallReal("timeline_exists", {Real(0)}), 0.0);
    // Deleting 0 does not move timeline 1 down: ids stay valid when an earlier timeline goes.
    EXPECT_EQ(CallReal("timeline_exists", {Real(1)}), 1.0);
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(CallReal("timeline_delete", {Real(0)}), 0.0);
    EXPECT_TRUE(TakeReport("Trying to delete non-existing timeline."));
}

TEST_F(TimelineBuiltins, ScriptMomentsStaySortedAndReplaceAtTheirTime)
{
    const double t = CallReal("timeline_add");
    // Added out of order, with script 3 at time 30, 1 at 10 and 2 at 20. The times must come out
    // as 10, 20, 30.
    for (double time : {30, 10, 20}) Call("timeline_moment_add_script", {Real(t), Real(time), Real(time / 10)});
    EXPECT_EQ(CallReal("timeline_size", {Real(t)}), 3.0);
    EXPECT_EQ(CallReal("timeline_max_moment", {Real(t)}), 30.0);
    const CTimeLine* timeline = Timeline_Get(int32_t(t));
    EXPECT_EQ(timeline->GetMomentTime(0), 10);
    EXPECT_EQ(timeline->GetMomentTime(2), 30);

    // Time 20 is taken, so its script changes from 2 to 7 at index 1 and the size stays 3.
    Call("timeline_moment_add_script", {Real(t), Real(20), Real(7)});
    EXPECT_EQ(CallReal("timeline_size", {Real(t)}), 3.0);
    EXPECT_EQ(timeline->GetMomentEvent(1), CTimeLine::ScriptWord(7));

    // No moment lies exactly at 15, so nothing is cleared, not even a near one. Clearing 30 then
    // makes 20 the last time.
    Call("timeline_moment_clear", {Real(t), Real(15)});
    EXPECT_EQ(CallReal("timeline_size", {Real(t)}), 3.0);
    Call("timeline_moment_clear", {Real(t), Real(30)});
    EXPECT_EQ(CallReal("timeline_max_moment", {Real(t)}), 20.0);
    Call("timeline_moment_add_script", {Real(5), Real(1), Real(1)}); // missing: nothing
    Call("timeline_clear", {Real(t)});
    EXPECT_EQ(CallReal("timeline_size", {Real(t)}), 0.0);
    EXPECT_TRUE(NoReport());
}

TEST_F(TimelineBuiltins, DeprecatedMomentAddOnlySaysSo)
{
    const double t = CallReal("timeline_add");
    // Called twice to show that the message is written every time, not just at first use.
    for (int i = 0; i < 2; i++) {
        TestValue result = Call("timeline_moment_add", {Real(t), Real(1), Str("x")});
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
    }
    EXPECT_EQ(debug.text, "timeline_moment_add :: deprecated function\ntimeline_moment_add :: deprecated function\n");
    EXPECT_EQ(CallReal("timeline_size", {Real(t)}), 0.0);
}

} // namespace
