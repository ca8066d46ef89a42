// Gesture recognition on injected mouse and finger sequences, stepped on the fake clock
// through the real mouse pass: taps, double taps, drags, flicks, pinches and rotations,
// with the instances that get them and the maps in `event_data`.
#include "Files/Base/Clock.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/Gesture.h"
#include "Files/IO/InputEvents.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Support/DataStructures.h"
#include "support/BuiltinFixture.h"
#include "support/FakeClock.h"
#include "support/InputFixture.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace gesture_test {

using datafile::Event;
using Host::FingerPhase;

// Times are microseconds of the fake clock. The times in the tests' tables are whole multiples of
// this, so comparisons such as `t == 100000` (the fifth step after 0) do hit a step.
constexpr int64_t kStep = 20000; // microseconds between steps

// An event seen by a compiled event: its subtype, the instance and the map's reals.
struct Seen {
    // The value of `g_EventNumber` during the call: 0 to 12 for a local gesture, 64 higher for its
    // global form.
    int32_t subtype;
    int32_t instance;
    std::map<std::string, double> data;
};

// Copies the reals out while the handler runs, because the map itself is gone after the next
// step's gesture work. An id without a map gives an empty result, so a later `at()` on it throws
// and the test fails.
std::map<std::string, double> MapReals(int32_t id)
{
    std::map<std::string, double> out;
    CDS_Map* map = DS_GetMap(id);
    if (!map) return out;
    map->ForEach([&out](const DSMapEntry* entry) {
        const char* key = ScriptValue_GetStringPtr(&entry->key);
        if (key) out[key] = entry->value.real;
        return true;
    });
    return out;
}

// Base of the gesture tests. Input is injected into the window, `StepAt` takes it at a chosen
// time, and each handler call is appended to `seen`, which the tests then compare.
class GestureTest : public InputTest {
protected:
    // objPad (sprite 0, 40 x 40) has every local gesture event, code = kind + 1; objWatcher
    // has the global tap (code 14), double tap (code 15) and pinch start (code 0).
    void SetUp() override
    {
        // The base fixture comes first, since the rest builds on its input state. `clockScope` is
        // a member, so it is already constructed when Clock_Init runs.
        InputTest::SetUp();
        Clock_Init();
        std::vector<Event> padEvents;
        // The code of an event is one more than its kind, so a tap (kind 0) runs code 1.
        // GlobalEventsReachEveryInstanceButThoseTheHandlersMade relies on this when it compares
        // with `TAP + 1`.
        for (int32_t kind = 0; kind <= 12; kind++) padEvents.push_back({13, kind, kind + 1});
        datafile::Object pad = ObjectWorld::Obj("objPad", -1, padEvents);
        // The sprite gives the pad its area: created at (100, 100), it is hit by a press at (110,
        // 110) and missed by one at (300, 200).
        pad.sprite = 0;
        datafile::Room room;
        room.width = 320;
        room.height = 240;
        // The order of the list gives the object indices that `world.Create` takes: 0 is objPad, 1
        // is objWatcher.
        ASSERT_TRUE(world.Load({pad, ObjectWorld::Obj("objWatcher", -1, {Event{13, 64, 14}, Event{13, 65, 15}, Event{13, 70, 0}})}, 17,
                               {room}));
        sprites.Add(0, 40, 40);
        // Without this flag no gesture event is raised. It is a global, so TearDown puts it back
        // to false for the tests that follow.
        g_Version2 = true;
        // The event number and the map id are globals that describe the running event, so they
        // have to be read inside the call and not after the step.
        world.onCall = [this](int, CInstance* self, CInstance*) {
            seen.push_back({g_EventNumber, self->m_id, MapReals(g_EventDataMapId)});
        };
    }
    void TearDown() override
    {
        // Gesture work is shut down while its maps still exist, and only then are all maps freed.
        // The base fixture goes last, mirroring SetUp.
        Gesture_Shutdown();
        DS_FreeAll();
        g_Version2 = false;
        InputTest::TearDown();
    }

    // One step at time t: the messages, the input step, the mouse pass with its gestures.
    void StepAt(int64_t t)
    {
        // The time is set before either call, so the input step and the gesture pass see the same
        // moment. Gesture_Update follows Step because it works on the button and position states
        // that Step has just taken.
        clock.now = t;
        Step();
        Gesture_Update();
    }
    void Press(int x, int y)
    {
        // The move goes in before the button, so the press is taken with the pointer already at
        // its place.
        window->InjectMouseMove(x, y);
        window->InjectMouseButton(1, true, x, y);
    }
    // Sends no move of its own. A test that wants the release elsewhere injects the move first, as
    // the drag tests do.
    void Release(int x, int y) { window->InjectMouseButton(1, false, x, y); }
    void Finger(int64_t finger, FingerPhase phase, int x, int y) { window->InjectFinger(finger, phase, x, y); }

    // The subtypes seen, in order, leaving out those not asked for.
    std::vector<int32_t> Subtypes(std::initializer_list<int32_t> only = {}) const
    {
        std::vector<int32_t> out;
        // An empty `only` lets everything through. Repeats are kept, so comparing the result
        // checks how often an event came as well as the order.
        for (const Seen& s : seen)
            if (only.size() == 0 || std::find(only.begin(), only.end(), s.subtype) != only.end())
                out.push_back(s.subtype);
        return out;
    }
    // Points into `seen`, so the result is good only until that vector is next added to or
    // cleared. It is null when the subtype did not occur.
    const Seen* First(int32_t subtype) const
    {
        for (const Seen& s : seen)
            if (s.subtype == subtype) return &s;
        return nullptr;
    }

    // Declared before `clockScope`, which holds on to it: members are built in this order and
    // destroyed in the reverse one, so the clock outlives its scope.
    FakeClock clock{0};
    FakeClockScope clockScope{clock};
    ObjectWorld world;
    SpriteStandIn sprites;
    std::vector<Seen> seen;
};

// The local values count up from 0 to 12 and must stay in this order, since they match the kinds
// registered in SetUp. A global value is the local one plus 64: a pinch start is 6, its global
// form 70.
enum : int32_t {
    TAP = 0, DOUBLE_TAP, DRAG_START, DRAGGING, DRAG_END, FLICK,
    PINCH_START, PINCH_IN, PINCH_OUT, PINCH_END, ROTATE_START, ROTATING, ROTATE_END,
    GLOBAL_TAP = 64, GLOBAL_DOUBLE_TAP = 65, GLOBAL_PINCH_START = 70,
};

TEST_F(GestureTest, TapsWithAndWithoutTapCounting)
{
    const int32_t pad = world.Create(0, 100, 100)->m_id;
    struct Case {
        bool tapCount;
        bool secondPress;
        // Only steps that raised something are listed; a step missing here must have been silent.
        std::vector<std::pair<int64_t, std::vector<int32_t>>> expected; // time of the step: subtypes seen there
    } cases[] = {
        // One press held still for 0.1 s: counting, the tap comes with the release; else
        // once the double-tap time has passed.
        {true, false, {{100000, {TAP}}}},
        {false, false, {{220000, {TAP}}}},
        // Presses 0.08 s apart: counting, a tap, then a second tap with a double tap.
        {true, true, {{20000, {TAP}}, {100000, {TAP, DOUBLE_TAP}}}},
        {false, true, {{100000, {DOUBLE_TAP}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "counting " << c.tapCount << ", second press " << c.secondPress);
        g_GestureSettings.tapCount = c.tapCount;
        std::map<int64_t, std::vector<int32_t>> got;
        Press(110, 110);
        // Each case gets its own second: the first runs from 1000000 to 1400000 and the next
        // starts at 2000000. The gap of 0.6 s keeps a tap of one case from pairing with a press of
        // the next.
        const int64_t base = 1000000 * int64_t(&c - cases + 1);
        // Runs well past the latest expected event at 220000, so that a stray late tap would be
        // caught too.
        for (int64_t t = 0; t <= 400000; t += kStep) {
            // The release is injected ahead of the step at the same `t`, so that step takes it.
            // With counting off the tap is expected at 220000, six steps later.
            if (!c.secondPress && t == 100000) Release(110, 110);
            if (c.secondPress && t == 20000) Release(110, 110);
            // Two pixels right and one down of the first press, which must still count as the same
            // place for a double tap.
            if (c.secondPress && t == 80000) Press(112, 111);
            if (c.secondPress && t == 100000) Release(112, 111);
            // Cleared before each step, so whatever is in `seen` afterwards belongs to time `t`.
            seen.clear();
            StepAt(base + t);
            for (const Seen& s : seen) {
                if (s.subtype == TAP || s.subtype == DOUBLE_TAP) {
                EXPECT_EQ(s.instance, pad);
            }
                // `got[t]` makes its entry only when an event arrives, so quiet steps leave no key
                // and the map comparison below also proves that nothing came at other times.
                if (s.subtype < 64) got[t].push_back(s.subtype);
            }
        }
        EXPECT_EQ(got, (std::map<int64_t, std::vector<int32_t>>(c.expected.begin(), c.expected.end())));
    }
}

TEST_F(GestureTest, TapCountsAndPositionsAreInTheMap)
{
    world.Create(0, 100, 100);
    Press(110, 120);
    StepAt(0);
    Release(110, 120);
    StepAt(kStep);
    Press(111, 120);
    StepAt(2 * kStep);
    Release(111, 120);
    StepAt(3 * kStep);
    // An ASSERT, because the lines below index `seen` directly and would read past its end if an
    // event were missing.
    ASSERT_EQ(Subtypes({TAP, DOUBLE_TAP}), (std::vector<int32_t>{TAP, TAP, DOUBLE_TAP}));
    EXPECT_EQ(seen[0].data.at("tapcount"), 1);
    // The count runs on through the quick second tap, while the double tap's own map carries no
    // count at all.
    EXPECT_EQ(seen[1].data.at("tapcount"), 2);
    EXPECT_EQ(seen[2].data.count("tapcount"), 0u);
    const std::map<std::string, double>& tap = seen[0].data;
    EXPECT_EQ(tap.at("touch"), 0);
    EXPECT_EQ(tap.at("rawposX"), 110);
    EXPECT_EQ(tap.at("rawposY"), 120);
    EXPECT_EQ(tap.at("posX"), 110); // the room fills the window
    EXPECT_EQ(tap.at("guiposY"), 120);
    EXPECT_EQ(tap.at("rawstartposX"), 110);
    // Pins the whole set of keys, `tapcount` included. A key added to or dropped from the tap's
    // map has to be followed here.
    EXPECT_EQ(tap.size(), 21u);
    // The maps live until the next step's gesture work.
    EXPECT_EQ(DS_CountMaps(), 2);
    StepAt(4 * kStep);
    // Two maps existed after the last release, one for the second tap and one for the double tap;
    // the first tap's map had already gone. A step without events frees them and makes none.
    EXPECT_EQ(DS_CountMaps(), 0);
}

TEST_F(GestureTest, DragFollowsItsStartAndEndsInAFlickOnlyWhenFast)
{
    const int32_t pad = world.Create(0, 100, 100)->m_id;
    // The pointer ends at x = 110 + 5 * 20 = 210, which lies on this instance and outside the
    // first one.
    const int32_t landing = world.Create(0, 200, 90)->m_id; // under the release
    for (bool fast : {true, false}) {
        SCOPED_TRACE(fast ? "released moving" : "released after stopping");
        seen.clear();
        const int64_t base = fast ? 0 : 1000000;
        Press(110, 110);
        StepAt(base);
        // 20 pixels in one step (0.21 inch at 96 dots per inch), then on out of the pad.
        int x = 110;
        // Five moves: the first is enough to start the drag, and the other four give one DRAGGING
        // each.
        for (int64_t t = kStep; t <= 5 * kStep; t += kStep) {
            x += 20;
            window->InjectMouseMove(x, 110);
            StepAt(base + t);
        }
        // The pointer does not move in this step. The expected list is the same for both rounds,
        // so a still step raises no DRAGGING, and it brings the speed down so that no flick
        // follows.
        if (!fast) StepAt(base + 6 * kStep); // held still for a step
        Release(x, 110);
        StepAt(base + 7 * kStep);
        std::vector<int32_t> expected = {DRAG_START, DRAGGING, DRAGGING, DRAGGING, DRAGGING, DRAG_END};
        if (fast) expected.push_back(FLICK);
        EXPECT_EQ(Subtypes(), expected);
        // The drag stays with the instance it began on even after the pointer has left it. The
        // flick goes to the instance under the release.
        for (const Seen& s : seen) EXPECT_EQ(s.instance, s.subtype == FLICK ? landing : pad) << s.subtype;
        const Seen* start = First(DRAG_START);
        ASSERT_NE(start, nullptr);
        // The start is reported at the place of the press with no difference, although the pointer
        // is already at 130 when it is raised.
        EXPECT_EQ(start->data.at("rawposX"), 110);
        EXPECT_EQ(start->data.at("rawdiffX"), 0);
        // The difference is taken from the step before and not from the start: the first DRAGGING
        // comes at x = 150, after 130.
        EXPECT_EQ(First(DRAGGING)->data.at("rawdiffX"), 20);
        // 20 pixels in 0.02 s is 10.4 inches per second, well above the flick speed.
        EXPECT_EQ(First(DRAG_END)->data.at("isflick"), fast ? 1 : 0);
        EXPECT_EQ(First(DRAG_END)->data.at("rawstartposX"), 110);
    }
}

TEST_F(GestureTest, DragThresholdsComeFromTheSettings)
{
    world.Create(0, 100, 100);
    // A move of `move` pixels in the first step, the release at `releaseAt`.
    struct Case {
        float distance;
        int64_t time;
        int move;
        // In the first three cases the release at 0.1 s comes before the drag time of 0.16 s, so
        // distance alone decides. In the last two nothing moves, and the release at 0.2 s lies
        // past 0.16 s but short of 0.4 s.
        int64_t releaseAt;
        bool drags;
    } cases[] = {
        {0.1f, 160000, 9, 5 * kStep, false},  // 0.094 inch: still a tap
        {0.1f, 160000, 11, 5 * kStep, true},  // 0.115 inch
        {0.2f, 160000, 11, 5 * kStep, false}, // below a wider distance
        {0.1f, 160000, 0, 10 * kStep, true},  // held past the drag time
        {0.1f, 400000, 0, 10 * kStep, false},
    };
    int64_t base = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " inch, " << c.time << " us, " << c.move << " px");
        g_GestureSettings.dragDistance = c.distance;
        g_GestureSettings.dragTime = c.time;
        seen.clear();
        Press(110, 110);
        StepAt(base);
        // Goes on for 0.4 s, past the release in every case, so events that come after it are seen
        // as well.
        for (int64_t t = kStep; t <= 20 * kStep; t += kStep) {
            if (t == kStep) window->InjectMouseMove(110 + c.move, 110);
            if (t == c.releaseAt) Release(110 + c.move, 110);
            StepAt(base + t);
        }
        EXPECT_EQ(First(DRAG_START) != nullptr, c.drags);
        // A touch is one or the other: whatever did not become a drag has to end as a tap.
        EXPECT_EQ(First(TAP) != nullptr, !c.drags);
        base += 1000000;
    }
}

TEST_F(GestureTest, GlobalEventsReachEveryInstanceButThoseTheHandlersMade)
{
    world.Create(0, 100, 100);
    const int32_t watcher = world.Create(1)->m_id;
    // Replaces the recorder from SetUp, so the recording is repeated here before the extra work.
    world.onCall = [this](int code, CInstance* self, CInstance*) {
        seen.push_back({g_EventNumber, self->m_id, MapReals(g_EventDataMapId)});
        // Only the pad's local tap has code 1; the watchers' global tap runs code 14 and creates
        // nothing. The new watcher therefore appears between the local and the global form of the
        // same tap.
        if (code == TAP + 1) world.Create(1);
    };
    Press(110, 110);
    StepAt(0);
    Release(110, 110);
    StepAt(kStep);
    // The local form runs first. A single GLOBAL_TAP shows that the watcher made by that local
    // handler was left out of the same tap.
    ASSERT_EQ(Subtypes(), (std::vector<int32_t>{TAP, GLOBAL_TAP}));
    EXPECT_EQ(seen[1].instance, watcher);
    EXPECT_EQ(seen[1].data.at("tapcount"), 1);
    // Outside the pad only the global form is raised, now on both watchers.
    seen.clear();
    // An idle step before the next press. That press comes 0.2 s after the last release and far
    // from it, so no double tap is expected.
    StepAt(10 * kStep);
    Press(300, 200);
    StepAt(11 * kStep);
    Release(300, 200);
    StepAt(12 * kStep);
    EXPECT_EQ(Subtypes(), (std::vector<int32_t>{GLOBAL_TAP, GLOBAL_TAP}));
}

TEST_F(GestureTest, NothingWithoutTheVersion2Flag)
{
    world.Create(0, 100, 100);
    g_Version2 = false;
    Press(110, 110);
    StepAt(0);
    Release(110, 110);
    for (int64_t t = kStep; t <= 10 * kStep; t += kStep) StepAt(t);
    EXPECT_TRUE(seen.empty());
}

// Two fingers on devices 0 and 1, each moved by (dx, dy) pixels per step.
class TwoFingers : public GestureTest {
protected:
    void SetUp() override
    {
        GestureTest::SetUp();
        pad = world.Create(0, 130, 100)->m_id; // covers the midpoint (150, 120)
    }
    // Puts both fingers down in the same step, at `now`, without moving the time on. Finger ids 1
    // and 2 become devices 0 and 1 because they go down in this order.
    void Down(int x1, int y1, int x2, int y2)
    {
        a[0] = x1, a[1] = y1;
        b[0] = x2, b[1] = y2;
        Finger(1, FingerPhase::Down, a[0], a[1]);
        Finger(2, FingerPhase::Down, b[0], b[1]);
        StepAt(now);
    }
    void Move(int dx1, int dy1, int dx2, int dy2, int steps = 1)
    {
        // Both fingers move before the step is taken, so no step sees one finger moved and the
        // other not yet.
        for (int i = 0; i < steps; i++) {
            a[0] += dx1, a[1] += dy1, b[0] += dx2, b[1] += dy2;
            Finger(1, FingerPhase::Move, a[0], a[1]);
            Finger(2, FingerPhase::Move, b[0], b[1]);
            now += kStep;
            StepAt(now);
        }
    }
    // A step without new movement; it also takes whatever was injected just before, such as a
    // finger lifting.
    void Next()
    {
        now += kStep;
        StepAt(now);
    }
    std::vector<int32_t> TwoFingerEvents() const
    {
        return Subtypes({PINCH_START, PINCH_IN, PINCH_OUT, PINCH_END, ROTATE_START, ROTATING, ROTATE_END});
    }

    int32_t pad = -1;
    // The last places of the two fingers, kept so that a test can lift each one where it is.
    int a[2] = {}, b[2] = {};
    int64_t now = 0;
};

TEST_F(TwoFingers, FingersClosingInPinchUntilOneLifts)
{
    Down(100, 120, 200, 120);
    Move(10, 0, -10, 0, 2); // 0.21 inch each, towards each other
    Move(10, 0, -10, 0);
    Finger(2, FingerPhase::Up, b[0], b[1]);
    Next();
    Next();
    // Two moves bring the fingers to 120 and 180, where the pinch starts; the third is the
    // PINCH_IN. The steps after the lift give one end and nothing more.
    EXPECT_EQ(TwoFingerEvents(), (std::vector<int32_t>{PINCH_START, PINCH_IN, PINCH_END}));
    const Seen* start = First(PINCH_START);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->instance, pad);
    EXPECT_EQ(start->data.at("relativescale"), 1);
    EXPECT_EQ(start->data.at("absolutescale"), 1);
    EXPECT_EQ(start->data.at("touch1"), 0);
    EXPECT_EQ(start->data.at("touch2"), 1);
    EXPECT_EQ(start->data.at("rawmidpointX"), 150);
    EXPECT_EQ(start->data.at("rawposX2"), 180);
    // 60 pixels apart at the start, 40 after the next move.
    EXPECT_FLOAT_EQ(float(First(PINCH_IN)->data.at("relativescale")), 40.0f / 60.0f);
    EXPECT_FLOAT_EQ(float(First(PINCH_IN)->data.at("absolutescale")), 40.0f / 60.0f);
    // The relative scale compares with the step before, and lifting changes no distance, so the
    // end reports 1.
    EXPECT_EQ(First(PINCH_END)->data.at("relativescale"), 1);
    EXPECT_EQ(First(PINCH_END)->data.at("touch2"), 1); // the released tracker is still there
}

TEST_F(TwoFingers, WhichMotionsPinch)
{
    struct Case {
        const char* name;
        // Pixels moved in a single step. At 96 dots per inch 10 pixels are about 0.104 inch and 4
        // about 0.042, which is too short to pinch.
        int dx1, dy1, dx2, dy2;
        bool pinches;
    } cases[] = {
        {"apart", -10, 0, 10, 0, true},
        {"one resting, one towards it", 0, 0, -20, 0, true},
        {"parallel", 10, 0, 10, 0, false},
        {"both across the line between them", 0, 10, 0, -10, false},
        {"too little", 4, 0, -4, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        Down(100, 120, 200, 120);
        Move(c.dx1, c.dy1, c.dx2, c.dy2);
        Next();
        EXPECT_EQ(First(PINCH_START) != nullptr, c.pinches);
        Finger(1, FingerPhase::Up, a[0], a[1]);
        Finger(2, FingerPhase::Up, b[0], b[1]);
        // Two steps with both fingers up let this case's gestures end before the next one reuses
        // the same fingers; the added second separates them in time.
        Next();
        Next();
        now += 1000000;
    }
}

TEST_F(TwoFingers, AThirdFingerDoesNotSplitAPinch)
{
    world.Create(1); // counts every pinch, wherever it is
    Down(100, 120, 200, 120);
    Move(10, 0, -10, 0, 2);
    // A third finger moving hard towards the first.
    int c[2] = {20, 120};
    // Its Down and its first Move are taken in the same step, by the first Next of the loop.
    Finger(3, FingerPhase::Down, c[0], c[1]);
    for (int i = 0; i < 4; i++) {
        c[0] += 20;
        Finger(3, FingerPhase::Move, c[0], c[1]);
        Next();
    }
    // The third finger moves from 20 to 100 while the first rests at 120. The middle of those two
    // is off the pad, so a second pinch would show only in the global event.
    EXPECT_EQ(Subtypes({GLOBAL_PINCH_START}).size(), 1u);
}

TEST_F(TwoFingers, TurningTheLineBetweenTheFingersRotates)
{
    // Fingers on a circle of 50 pixels round (150, 120), turned by `step` degrees each step
    // from `from` degrees (0: finger 2 straight below finger 1).
    auto turn = [this](double from, double step, int steps) {
        auto place = [](double degrees, int* first, int* second) {
            const double r = degrees * 3.14159265358979 / 180;
            // Whole pixels make the real angle waver around the nominal one, which is why the
            // checks below use bounds instead of exact angles.
            const int dx = int(std::lround(50 * std::sin(r))), dy = int(std::lround(50 * std::cos(r)));
            // The fingers stay opposite each other, so the midpoint is (150, 120) throughout and
            // the distance stays near 100, giving a rotation with no pinch. At -90 degrees finger
            // 1 is at (200, 120) and finger 2 at (100, 120).
            first[0] = 150 - dx, first[1] = 120 - dy, second[0] = 150 + dx, second[1] = 120 + dy;
        };
        seen.clear();
        place(from, a, b);
        Finger(1, FingerPhase::Down, a[0], a[1]);
        Finger(2, FingerPhase::Down, b[0], b[1]);
        StepAt(now);
        for (int i = 1; i <= steps; i++) {
            // Worked out from the starting angle each time, so the rounding does not add up over
            // the steps.
            place(from + step * i, a, b);
            Finger(1, FingerPhase::Move, a[0], a[1]);
            Finger(2, FingerPhase::Move, b[0], b[1]);
            Next();
        }
        Finger(1, FingerPhase::Up, a[0], a[1]);
        Finger(2, FingerPhase::Up, b[0], b[1]);
        Next();
        Next();
        now += 1000000;
    };
    // 10 degrees within the rotate time (8 steps of 0.02 s), then on: a rotation.
    turn(-90, 1.25, 12);
    std::vector<int32_t> events = TwoFingerEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), ROTATE_START);
    EXPECT_EQ(events.back(), ROTATE_END);
    EXPECT_EQ(First(ROTATE_START)->instance, pad);
    EXPECT_EQ(First(ROTATE_START)->data.at("rawpivotX"), 150);
    // The fingers turn 12 * 1.25 = 15 degrees in all, but the total counts only what follows the
    // start of the rotation, hence the upper bound of 6.
    const double total = seen.back().data.at("absoluteangle");
    EXPECT_GT(total, 1);
    EXPECT_LT(total, 6);
    EXPECT_EQ(Subtypes({PINCH_START}).size(), 0u);

    // 3 degrees: nothing.
    turn(-90, 3.0 / 8, 12);
    // At 0.375 degrees a step the fingers turn 3 degrees in 8 steps and 4.5 over all 12.
    EXPECT_TRUE(TwoFingerEvents().empty());

    // Through "straight below": every step stays small.
    turn(-20, 1.5, 20);
    // Turned from -20 to 10 degrees, crossing 0 between step 13 (-0.5) and step 14 (1). An angle
    // that wrapped there would show up as a relative angle near 360 instead of 1.5.
    events = TwoFingerEvents();
    ASSERT_FALSE(events.empty());
    for (const Seen& s : seen) {
        if (s.subtype == ROTATING) {
            EXPECT_LT(std::fabs(s.data.at("relativeangle")), 5) << s.data.at("relativeangle");
        }
    }
    EXPECT_LT(std::fabs(seen.back().data.at("absoluteangle")), 20);
}

class GestureSettingsTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Function_RegisterGestures();
    }
    void TearDown() override
    {
        // The settings are a global that outlives the test. Assigning a fresh object brings the
        // defaults back, which the first checks of the next test read.
        g_GestureSettings = GestureSettings();
        BuiltinFixture::TearDown();
    }
};

TEST_F(GestureSettingsTest, SettersStoreTheirUnitsAndGettersGiveThemBack)
{
    EXPECT_EQ(CallReal("gesture_get_tap_count"), 1);
    EXPECT_EQ(CallReal("gesture_get_drag_time"), 0.16);
    struct Case {
        const char* setter;
        const char* getter;
        double value;
        // Differs from `value` where storing loses something: half a microsecond becomes 0, and
        // 0.3 comes back as the nearest float.
        double expected;
    } cases[] = {
        {"gesture_double_tap_time", "gesture_get_double_tap_time", 0.25, 0.25},
        {"gesture_drag_time", "gesture_get_drag_time", 0.0000005, 0},
        {"gesture_rotate_time", "gesture_get_rotate_time", -1.5, -1.5},
        // Far-out times are held at a million seconds, NaN at the lower end.
        {"gesture_rotate_time", "gesture_get_rotate_time", HUGE_VAL, 1000000},
        {"gesture_rotate_time", "gesture_get_rotate_time", 1e30, 1000000},
        {"gesture_drag_time", "gesture_get_drag_time", std::nan(""), -1000000},
        {"gesture_drag_distance", "gesture_get_drag_distance", 0.3, 0.30000001192092896},
        {"gesture_flick_speed", "gesture_get_flick_speed", 4, 4},
        {"gesture_double_tap_distance", "gesture_get_double_tap_distance", 0.5, 0.5},
        {"gesture_pinch_distance", "gesture_get_pinch_distance", 0.25, 0.25},
        {"gesture_pinch_angle_towards", "gesture_get_pinch_angle_towards", 30, 30},
        {"gesture_pinch_angle_away", "gesture_get_pinch_angle_away", 60, 60},
        {"gesture_rotate_angle", "gesture_get_rotate_angle", 7.5, 7.5},
        {"gesture_tap_count", "gesture_get_tap_count", 0, 0},
    };
    for (const Case& c : cases) {
        const TestValue set = Call(c.setter, {Real(c.value)});
        EXPECT_EQ(ScriptValue_Kind(&set), VALUE_UNDEFINED) << c.setter;
        EXPECT_EQ(CallReal(c.getter), c.expected) << c.getter;
    }
    // Times are kept in microseconds: 0.25 s is 250000. This is the value set by the first case,
    // so none of the later setters touched it.
    EXPECT_EQ(g_GestureSettings.doubleTapTime, 250000);
}

TEST_F(GestureSettingsTest, OnlyVersion2GamesHaveThemAtTheEndOfTheInteractionFamily)
{
    for (bool version2 : {false, true}) {
        // The flag is consulted while registering, so the table is emptied and built anew for each
        // value.
        Function_FreeAll();
        g_Version2 = version2;
        Function_RegisterInteraction();
        int32_t first = -1, last = -1;
        EXPECT_EQ(Function_Find("gesture_drag_time", &first), version2);
        EXPECT_EQ(Function_Find("gesture_get_tap_count", &last), version2);
        if (version2) {
            // Eleven setters and eleven getters make 22 functions in a row, so the last index is
            // 21 above the first.
            EXPECT_EQ(last - first, 21);
            EXPECT_EQ(last, Function_Count() - 1);
        }
    }
    g_Version2 = false;
}

} // namespace
