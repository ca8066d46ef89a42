// The legacy action builtins on real instances of a writer-made 640 x 480 room: the
// registrar, the relative flag around events, motion, creation, questions, the counters,
// time lines, the action particle system, the resource checks and the web page.
#include "Files/Function/Function_Action.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Function.h"
#include "Files/Function/Random.h"
#include "Files/IO/IO.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Particle/Particle.h"
#include "Files/Run/Run.h"
#include "Files/Variable/Variable.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Room/Room.h"
#include "Files/Run/GameSave.h"
#include "Files/Script/Script.h"
#include "Host/Dialog/Dialog.h"
#include "Host/System/System.h"

#include "support/BuiltinCalls.h"
#include "support/BuiltinFixture.h"
#include "support/FakeClock.h"
#include "support/FontFile.h"
#include "support/InputFixture.h"
#include "support/ObjectWorld.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace function_action_test {

// Checks the legacy actions by calling them by name as an instance, then reading what they
// changed: instance fields, globals, error reports, recorded draws or window state. The Actions
// fixture loads a small object world whose events and script are known by these code numbers; the
// world records the codes that run and hands them to a callback, so a test can count an event or
// give it behaviour. ActionDrawing compares recorded vertices with those of direct drawing calls,
// and ActionWindow works on simulated input. The relative flag and the counters are globals that
// outlive a call, so the fixtures put them back.
enum Code : int { kStep = 1, kNested = 2, kMadeCreate = 3, kNoMoreLives = 4, kScript = 5 };

// objMover (0, a 16 x 16 sprite) with a Step, a Begin Step run from inside it and a
// no-more-lives event; objMade (1) with a Create; objWall (2), solid with the same sprite;
// the script action_kill_object.
class Actions : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        world.emplace();
        // Each triple is event type, event number and code: type 3 is the step family, with 0 for
        // Step and 1 for Begin Step, and 7, 6 is no more lives.
        datafile::Object mover =
            ObjectWorld::Obj("objMover", -1, {{3, 0, kStep}, {3, 1, kNested}, {7, 6, kNoMoreLives}});
        mover.sprite = 0;
        datafile::Object made = ObjectWorld::Obj("objMade", -1, {{0, 0, kMadeCreate}});
        datafile::Object wall = ObjectWorld::Obj("objWall");
        wall.sprite = 0;
        wall.solid = true;
        sprites.emplace();
        // The 16-pixel width is what the collision and wrap tests count with.
        sprites->Add(0, 16, 16);
        g_Version2 = false;
        ASSERT_TRUE(world->Load({mover, made, wall}, 17, {datafile::Room{}},
                                {datafile::Script{"action_kill_object", kScript, std::nullopt}}));
        // The table is emptied first so that the count and the positions checked later are those
        // of this registrar alone.
        Function_FreeAll();
        Function_RegisterAction();
        Particle_Init();
        // Relative positions in the tests are counted from this (100, 100).
        self = world->Create(0, 100, 100);
    }
    void TearDown() override
    {
        Particle_Init();
        // These globals would otherwise carry over: a flag left on would turn the next test's
        // absolute values into offsets.
        g_ArgumentRelative = 0;
        g_Lives = -1;
        g_Score = 0;
        g_Health = 100;
        // Released in the reverse of the order SetUp made them, the sprites before the world.
        sprites.reset();
        world.reset();
        Script_FreeAll();
        BuiltinFixture::TearDown();
    }

    TestValue Act(const char* name, std::vector<TestValue> args = {})
    {
        // The builtin runs with self as the calling instance, which is how motion and position
        // actions know whom to change.
        return CallBuiltinAs(self, name, std::move(args));
    }
    double Truth(const char* name, std::vector<TestValue> args = {}) { return Act(name, std::move(args)).real; }
    // The count runs on through a test, so an unchanged number shows that an event or script did
    // not run again.
    int CallsOf(int code) const
    {
        int n = 0;
        for (const ObjectWorld::Call& c : world->calls) n += c.code == code;
        return n;
    }

    // Optionals, so that SetUp and TearDown decide when the world and the sprites are made and
    // released.
    std::optional<ObjectWorld> world;
    std::optional<SpriteStandIn> sprites;
    CInstance* self = nullptr;
};

TEST_F(Actions, RegisteredInOrderWithSharedBodies)
{
    ASSERT_EQ(Function_Count(), 136);
    auto row = [](int32_t i) {
        const char* name = nullptr;
        BuiltinFunction body = nullptr;
        // None of the rows expects -2, so a count that was left unfilled fails its comparison.
        int32_t count = -2;
        Function_GetByIndex(i, &name, &body, &count);
        return std::tuple(std::string(name ? name : ""), body, count);
    };
    // Position, name and argument count. With the first and the last entry pinned, an entry added
    // or dropped between them shifts a later row, and the rows in the middle help to place the
    // change.
    const std::tuple<int32_t, const char*, int32_t> rows[] = {{0, "action_path_old", 3},
                                                              {9, "action_set_relative", 1},
                                                              {42, "action_sound", 2},
                                                              {79, "action_execute_script", 6},
                                                              {86, "action_highscore_show", 11},
                                                              {135, "action_effect", 6}};
    for (auto [index, name, count] : rows) {
        EXPECT_EQ(std::get<0>(row(index)), name) << index;
        EXPECT_EQ(std::get<2>(row(index)), count) << name;
    }

    // Finds an action by name and gives its function pointer, so that two names can be compared
    // for sharing one body.
    auto body = [&](const char* name) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        return std::get<1>(row(index));
    };
    for (auto [a, b] : {std::pair{"action_sprite_color", "action_sprite_colour"},
                        {"action_parttype_color", "action_parttype_colour"}, {"action_color", "action_colour"}})
        EXPECT_EQ(body(a), body(b)) << a;
    // The body of action_path_old serves as the measure for doing nothing: seven more names must
    // share it, while action_set_sprite must have a body of its own.
    const BuiltinFunction nothing = body("action_path_old");
    for (const char* name : {"action_draw_font", "action_draw_font_old", "action_fill_color", "action_fill_colour",
                             "action_line_color", "action_line_colour", "action_highscore"})
        EXPECT_EQ(body(name), nothing) << name;
    EXPECT_NE(body("action_set_sprite"), nothing);

    // The game's compatibility script of the same name is found first.
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("action_kill_object", &index));
    // The script is the first one loaded, index 0, so its function index is the script base plus
    // 0.
    EXPECT_EQ(index, FUNCTION_SCRIPT_BASE + 0);
}

TEST_F(Actions, ExecuteScriptCallsTheScriptOfTheIndex)
{
    // With the script index in front these make the six arguments the action is registered with.
    const std::vector<TestValue> five = {Real(1), Real(2), Real(3), Real(4), Real(5)};
    auto execute = [&](double index) {
        std::vector<TestValue> args = {Real(index)};
        args.insert(args.end(), five.begin(), five.end());
        return Act("action_execute_script", args);
    };
    execute(0);
    EXPECT_EQ(CallsOf(kScript), 1);
    EXPECT_TRUE(NoReport());
    // Just past the one loaded script, below the table, and far beyond it.
    for (double missing : {1.0, -1.0, 1e9}) {
        execute(missing);
        EXPECT_TRUE(NoReport()) << "an index past the table runs nothing and says nothing: " << missing;
    }
    EXPECT_EQ(CallsOf(kScript), 1);
    // An error the script left pending is reported.
    world->onCall = [](int code, CInstance*, CInstance*) {
        if (code != kScript) return;
        // The script leaves a message and raises the pending flag without reporting anything
        // itself; the action has to look at the flag once the script returns.
        Error_SetLast("the script failed");
        g_ErrorPending = true;
    };
    execute(0);
    // Lowered by hand, since it is a global that the next test would find still raised.
    g_ErrorPending = false;
    EXPECT_TRUE(TakeReport("the script failed"));
}

TEST_F(Actions, RelativeLastsToTheEndOfTheEventThatSetIt)
{
    // Collects the flag at three moments: in the Step after setting it (1), inside the nested
    // Begin Step (0), and back in the Step (1). The last one shows that the nested event restores
    // the flag and does not merely clear it.
    std::vector<int32_t> seen;
    world->onCall = [&](int code, CInstance* at, CInstance*) {
        if (code == kStep) {
            Act("action_set_relative", {Real(1)});
            Act("action_move_to", {Real(5), Real(0)});
            seen.push_back(g_ArgumentRelative);
            Instance_PerformEvent(at, at, 0, EVENT_STEP, 1);
            seen.push_back(g_ArgumentRelative);
        } else if (code == kNested) {
            seen.push_back(g_ArgumentRelative);
        }
    };
    Instance_PerformEvent(self, self, 0, EVENT_STEP, 0);
    // Relative to (100, 100), the move by (5, 0) ends at (105, 100); an absolute move would have
    // ended at (5, 0).
    EXPECT_EQ(self->m_x, 105.0f);
    EXPECT_EQ(self->m_y, 100.0f);
    EXPECT_EQ(seen, (std::vector<int32_t>{1, 0, 1})) << "a nested event starts with the flag off";
    // The outer event, too, gives back the value from before it.
    EXPECT_EQ(g_ArgumentRelative, 0);

    // Set outside an event, so no event end takes it back before the variable is read.
    Act("action_set_relative", {Real(1)});
    Variable_RegisterBuiltIns();
    const BuiltinVariableRecord* variable = Variable_BuiltIn_Get(Variable_BuiltIn_Find("argument_relative"));
    ASSERT_NE(variable, nullptr);
    TestValue read;
    variable->getter(self, 0, &read);
    EXPECT_EQ(read.real, 1);
    EXPECT_FALSE(variable->settable);
}

TEST_F(Actions, RelativeValuesAddToWhatTheySet)
{
    // The start values differ from zero so that adding can be told from setting: 2 + 3 = 5 for the
    // speed, 0.5 + 0.25 = 0.75 for the gravity, 5 + 10 = 15 for alarm 1.
    self->SetHSpeed(2);
    self->m_gravity = 0.5f;
    // Off is -1; plain addition would make 9 of it, where 10 is expected.
    self->m_alarm[0] = -1;
    self->m_alarm[1] = 5;
    Act("action_set_relative", {Real(1)});
    Act("action_set_hspeed", {Real(3)});
    // The direction argument 0 must leave the gravity direction at 270 while the flag is on.
    Act("action_set_gravity", {Real(0), Real(0.25)});
    Act("action_set_alarm", {Real(10), Real(0)});
    Act("action_set_alarm", {Real(10), Real(1)});
    // From -1 the step of 3 leads to position 2.
    Act("action_set_timeline_position", {Real(3)});
    // The offset (-100, 20) from self at (100, 100) puts the new instance at (0, 120).
    Act("action_create_object", {Real(1), Real(-100), Real(20)});
    EXPECT_EQ(self->m_hspeed, 5.0f);
    EXPECT_EQ(self->m_gravity, 0.75f);
    EXPECT_EQ(self->m_gravityDirection, 270.0f);
    EXPECT_EQ(self->m_alarm[0], 10) << "an alarm that is off starts from nothing";
    EXPECT_EQ(self->m_alarm[1], 15);
    EXPECT_EQ(self->PathTimeline().timelinePosition, 2.0f) << "no time line counts as position -1";
    ASSERT_EQ(world->RoomOrder().size(), 2u);
    // The new instance comes last in the room order, after self.
    const CInstance* made = world->RoomOrder().back();
    EXPECT_EQ(made->m_objectIndex, 1);
    EXPECT_EQ(made->m_x, 0.0f);
    EXPECT_EQ(made->m_y, 120.0f);
}

TEST_F(Actions, MoveTakesNineDirections)
{
    self->SetDirection(90);
    self->SetSpeed(3);
    // The place of the 1 among the nine digits picks the direction, and the fifth place means
    // stop. Stopping clears the direction too, from 90 to 0.
    Act("action_move", {Str("000010000"), Real(4)});
    EXPECT_EQ(self->m_direction, 0.0f);
    EXPECT_EQ(self->m_speed, 0.0f) << "the middle one stops";

    self->SetDirection(90);
    self->SetSpeed(3);
    // Eight digits instead of nine. This call and the one with a number in place of the text are
    // refused before the motion changes, as the checks for 90 and 3 further down show.
    Act("action_move", {Str("00000000"), Real(4)});
    EXPECT_TRUE(TakeReport("Wrong argument to action_move()."));
    Act("action_move", {Real(7), Real(4)});
    EXPECT_TRUE(TakeReport("Wrong argument to action_move()."));
    // Nine digits with none set are valid: no report, and the motion stays as it was.
    Act("action_move", {Str("000000000"), Real(4)});
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(self->m_direction, 90.0f);
    EXPECT_EQ(self->m_speed, 3.0f);

    Random_SetSeed(7);
    // With two digits set, one is drawn at random: the first place is 225 degrees, the ninth 45.
    // Either is accepted, so the test does not hang on the generator's sequence.
    Act("action_move", {Str("100000001"), Real(2)});
    EXPECT_TRUE(self->m_direction == 225.0f || self->m_direction == 45.0f) << self->m_direction;
    EXPECT_EQ(self->m_speed, 2.0f);
}

TEST_F(Actions, CountersRaiseTheirEventsOnFallingToZero)
{
    g_Lives = 1;
    // The fall from 1 to 0 raises the event; the next call goes from 0 to -1 and must not raise it
    // a second time.
    Act("action_set_life", {Real(0)});
    EXPECT_EQ(CallsOf(kNoMoreLives), 1);
    Act("action_set_life", {Real(-1)});
    EXPECT_EQ(CallsOf(kNoMoreLives), 1) << "from 0 no more";
    // No event is running, so the flag stays on for the rest of the test: lives go from -1 to 2,
    // the score from 120 to 125, health from 100 to 0.
    Act("action_set_relative", {Real(1)});
    Act("action_set_life", {Real(3)});
    EXPECT_EQ(g_Lives, 2);
    Act("action_set_score", {Real(120)});
    Act("action_set_score", {Real(5)});
    EXPECT_EQ(g_Score, 125);
    g_Score = INT32_MAX;
    Act("action_set_score", {Real(1)});
    // The sum wraps round from the largest value to the smallest instead of stopping at the top.
    EXPECT_EQ(g_Score, INT32_MIN) << "32-bit arithmetic";
    Act("action_set_health", {Real(-100)});
    EXPECT_EQ(g_Health, 0);

    const struct {
        const char* action;
        // Code 1 asks for less than and code 2 for greater than, with the counter on the left:
        // lives of 2 are less than 3 but not greater than 2. Code 0 asks for equality, and a 7 is
        // answered the same way. The score is still at its wrapped minimum here, hence less than
        // 0.
        double value, code, truth;
    } questions[] = {{"action_if_life", 3, 1, 1},  {"action_if_life", 2, 0, 1},   {"action_if_life", 2, 2, 0},
                     {"action_if_health", 0, 7, 1}, {"action_if_score", 0, 1, 1}};
    for (const auto& q : questions)
        EXPECT_EQ(Truth(q.action, {Real(q.value), Real(q.code)}), q.truth) << q.action << " " << q.value << " "
                                                                             << q.code;
}

TEST_F(Actions, Questions)
{
    Random_SetSeed(3);
    for (int i = 0; i < 50; i++) {
        // A die of one side or less says yes each time, so fifty throws must not contain a single
        // no.
        EXPECT_EQ(Truth("action_if_dice", {Real(1)}), 1);
        EXPECT_EQ(Truth("action_if_dice", {Real(0.5)}), 1);
    }
    int heads = 0;
    for (int i = 0; i < 200; i++) heads += int(Truth("action_if_dice", {Real(2)}));
    // Two sides should give about 100 of 200; the bounds are wide enough for the spread of chance.
    EXPECT_GT(heads, 60);
    EXPECT_LT(heads, 140);

    const struct {
        float x;
        // An offset of 0.0005 counts as aligned and one of 0.002 does not. A snap of 0 leaves its
        // axis out, so x = 33 passes; in the last row x fits, but y = 100 is not a multiple of 3.
        double hsnap, vsnap, truth;
    } aligned[] = {{32.0005f, 16, 0, 1}, {32.002f, 16, 0, 0}, {33, 0, 0, 1}, {32, 16, 3, 0}};
    for (const auto& a : aligned) {
        self->SetPosition(a.x, 100);
        EXPECT_EQ(Truth("action_if_aligned", {Real(a.hsnap), Real(a.vsnap)}), a.truth) << a.x << " " << a.hsnap;
    }

    const struct {
        TestValue a, b;
        // Equality forgives a difference of 0.000001. Codes 3 and 4 both hold for equal values,
        // and text compared with a number is simply unequal, without a conversion.
        double code, truth;
    } variables[] = {{Real(1), Real(1.000001), 0, 1}, {Real(1), Real(2), 1, 1},   {Real(1), Real(2), 2, 0},
                     {Real(2), Real(2), 3, 1},        {Real(2), Real(2), 4, 1},   {Str("a"), Str("a"), 0, 1},
                     {Str("a"), Real(1), 0, 0}};
    for (const auto& v : variables) EXPECT_EQ(Truth("action_if_variable", {v.a, v.b, Real(v.code)}), v.truth) << v.code;

    // action_if hands back its argument unchanged, so a text comes out as that text and not as a
    // truth value.
    TestValue copy = Act("action_if", {Str("kept")});
    EXPECT_EQ(std::string(ScriptValue_GetStringText(&copy)), "kept");

    // One objMover is alive: the count equals 1, and with code 1 it is less than 2.
    EXPECT_EQ(Truth("action_if_number", {Real(0), Real(1), Real(0)}), 1);
    EXPECT_EQ(Truth("action_if_number", {Real(0), Real(2), Real(1)}), 1);
    world->Create(2, 140, 100);
    const struct {
        // Self does not stand in its own way, so x = 100 is empty. At 130 the 16-wide sprites, 10
        // apart, overlap the wall at 140. At 300 nothing is near, even when instances that are not
        // solid are counted too.
        double x, all, empty;
    } places[] = {{100, 0, 1}, {130, 0, 0}, {130, 1, 0}, {300, 1, 1}};
    for (const auto& p : places) {
        EXPECT_EQ(Truth("action_if_empty", {Real(p.x), Real(100), Real(p.all)}), p.empty) << p.x;
        // The collision question is the exact opposite of the empty one at the same place.
        EXPECT_EQ(Truth("action_if_collision", {Real(p.x), Real(100), Real(p.all)}), 1 - p.empty) << p.x;
    }
    // Self placed at (130, 100) would meet the wall, object 2; object 1 has no instance to meet.
    EXPECT_EQ(Truth("action_if_object", {Real(2), Real(130), Real(100)}), 1);
    EXPECT_EQ(Truth("action_if_object", {Real(1), Real(130), Real(100)}), 0);
}

TEST_F(Actions, CreatingInMotionAndAtRandom)
{
    std::vector<float> seenAtCreate;
    world->onCall = [&](int code, CInstance* at, CInstance*) {
        // Copied inside the Create event, since values read after the action would not tell
        // whether the motion was set before or after it.
        if (code == kMadeCreate) seenAtCreate = {at->m_speed, at->m_direction};
    };
    Act("action_create_object_motion", {Real(1), Real(10), Real(20), Real(3), Real(90)});
    EXPECT_EQ(seenAtCreate, (std::vector<float>{3, 90})) << "moving before its Create runs";

    const size_t before = world->RoomOrder().size();
    // The first four arguments are the candidate objects, and the world has only 0 to 2, so 7, 8,
    // -1 and 9 are passed over without a report.
    Act("action_create_object_random", {Real(7), Real(8), Real(-1), Real(9), Real(0), Real(0)});
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(world->RoomOrder().size(), before) << "none of the four exists";
    // Object 1 is the one candidate that exists, so the draw has to fall on it and must not land
    // on a missing one.
    Act("action_create_object_random", {Real(7), Real(1), Real(-1), Real(9), Real(0), Real(0)});
    EXPECT_EQ(world->RoomOrder().size(), before + 1);

    // Unlike the random form, a direct creation reports a missing object.
    Act("action_create_object", {Real(5), Real(0), Real(0)});
    EXPECT_TRUE(TakeReport("Creating instance for non-existing object: 5"));
}

TEST_F(Actions, MotionAndPlacement)
{
    // Left of the room and moving left, so a wrap that covers the horizontal direction has to act.
    self->SetPosition(-5, 100);
    self->SetHSpeed(-2);
    Act("action_wrap", {Real(3)});
    EXPECT_EQ(self->m_x, -5.0f) << "3 wraps in neither direction";
    Act("action_wrap", {Real(2)});
    // The wrap shifts by the room width plus the sprite width: -5 + 640 + 16 = 651.
    EXPECT_EQ(self->m_x, 651.0f);

    Act("action_set_motion", {Real(90), Real(4)});
    // Direction 90 points up and y grows downward, so the vertical speed is negative.
    EXPECT_EQ(self->m_vspeed, -4.0f);
    Act("action_set_relative", {Real(1)});
    // Adds (3, 0) to the present (0, -4), which keeps both parts.
    Act("action_set_motion", {Real(0), Real(3)});
    EXPECT_EQ(self->m_hspeed, 3.0f);
    EXPECT_EQ(self->m_vspeed, -4.0f) << "relative adds the motion";
    // With the flag on, (10, 0) is an offset from self and not a place in the room. It also leaves
    // a speed of 2 to the right, which the reversal further down turns into -2.
    Act("action_move_point", {Real(10), Real(0), Real(2)});
    EXPECT_EQ(self->m_direction, 0.0f) << "toward a point right of self";
    // Switched off so that the actions below set their values instead of adding to them.
    Act("action_set_relative", {Real(0)});

    // A box one pixel wider than the room has no room to move in: the low end is taken.
    sprites->Add(1, 641, 16);
    self->SetSpriteIndex(1);
    self->SetPosition(0, 100);
    Random_SetSeed(11);
    Act("action_move_random", {Real(0), Real(16)});
    EXPECT_EQ(self->m_x, 0.0f);
    // The second snap value is 16, so y lands on a multiple of it; the 0 for x asks for no grid.
    EXPECT_EQ(int32_t(self->m_y) % 16, 0);

    Act("action_reverse_xdir");
    EXPECT_EQ(self->m_hspeed, -2.0f);
    // The last argument mirrors: 3 flips both axes, so the scales 2 and 1 become -2 and -1.
    Act("action_sprite_transform", {Real(2), Real(1), Real(0), Real(3)});
    EXPECT_EQ(self->m_imageXScale, -2.0f);
    EXPECT_EQ(self->m_imageYScale, -1.0f);
    // The scales go back to 1 without mirroring first; the plain-draw flag would otherwise be
    // ruled out whatever the colour.
    Act("action_sprite_transform", {Real(1), Real(1), Real(0), Real(0)});
    Act("action_sprite_color", {Real(0xFFFFFF), Real(1)});
    EXPECT_TRUE(self->m_instanceFlags & INSTANCE_PLAIN_DRAW);
    // A blend other than white is enough to take the flag away again.
    Act("action_sprite_colour", {Real(255), Real(1)});
    EXPECT_FALSE(self->m_instanceFlags & INSTANCE_PLAIN_DRAW);
    Act("action_sprite_set", {Real(42), Real(1), Real(0.5)});
    EXPECT_TRUE(TakeReport("Setting instance to non-existing sprite: 42"));
}

TEST_F(Actions, TimeLineStates)
{
    Act("action_set_timeline_speed", {Real(1)});
    EXPECT_EQ(self->PathTimeline().timelineSpeed, 1.0f) << "not relative: set";
    // The arguments are time line, position, start paused and loop.
    Act("action_timeline_set", {Real(2), Real(5), Real(1), Real(1)});
    EXPECT_EQ(self->PathTimeline().timelineIndex, 2);
    EXPECT_EQ(self->PathTimeline().timelinePosition, 5.0f);
    EXPECT_FALSE(self->m_instanceFlags & INSTANCE_TIMELINE_RUNNING) << "started paused";
    EXPECT_TRUE(self->m_instanceFlags & INSTANCE_TIMELINE_LOOP);
    Act("action_timeline_start");
    EXPECT_TRUE(self->m_instanceFlags & INSTANCE_TIMELINE_RUNNING);
    Act("action_timeline_set", {Real(2), Real(5), Real(0), Real(0.9)});
    EXPECT_FALSE(self->m_instanceFlags & INSTANCE_TIMELINE_LOOP) << "only exactly 1 loops";
    Act("action_timeline_stop");
    // Stopping also rewinds, from 5 to 0.
    EXPECT_EQ(self->PathTimeline().timelinePosition, 0.0f);
    EXPECT_FALSE(self->m_instanceFlags & INSTANCE_TIMELINE_RUNNING);
}

TEST_F(Actions, ParticleSlotsBeforeAndAfterTheSystemIsMade)
{
    // Until action_partsyst_create every slot holds 0, which names type and emitter 0.
    Act("action_partemit_burst", {Real(4), Real(9), Real(5)});
    EXPECT_TRUE(NoReport());
    ASSERT_TRUE(Particle_SystemExists(0)) << "made on first need";
    // Made by hand with number 0, so that the untouched slots now name something real.
    ASSERT_EQ(Particle_CreateEmitter(0), 0);
    ASSERT_EQ(Particle_CreateType(), 0);
    Particle_EmitterRegion(0, 0, 10, 10, 10, 10, 0, 0);
    // Slots 9 and 4 were not filled by an action; both still hold 0 and so lead to the type and
    // emitter just made.
    Act("action_partemit_burst", {Real(4), Real(9), Real(5)});
    EXPECT_EQ(Particle_CountParticles(0), 5);

    // Empties the system and marks the slots as unused, so that slot 0 now reports where it was
    // accepted before.
    Act("action_partsyst_create", {Real(0)});
    EXPECT_EQ(Particle_CountParticles(0), 0);
    Act("action_partemit_burst", {Real(0), Real(0), Real(5)});
    EXPECT_TRUE(TakeReport("The particle emitter must first be created."));
    Act("action_partemit_stream", {Real(20), Real(0), Real(5)});
    EXPECT_TRUE(TakeReport("The particle emitter must first be created.")) << "a slot past the table";

    // Giving type slot 3 a life is enough to put a type in it; no separate creation call is
    // needed. The life is fixed at 2 to 2 steps.
    Act("action_parttype_life", {Real(3), Real(2), Real(2)});
    Act("action_partemit_create", {Real(1), Real(0), Real(50), Real(60), Real(50), Real(60)});
    Act("action_partemit_burst", {Real(1), Real(3), Real(4)});
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(Particle_CountParticles(0), 4);
    // Three updates, one more than the life of two steps, so the test does not depend on which
    // update removes a particle.
    for (int step = 0; step < 3; step++) Particle_UpdateSystem(0);
    EXPECT_EQ(Particle_CountParticles(0), 0) << "the slot's type lives two steps";

    Act("action_partsyst_destroy");
    EXPECT_FALSE(Particle_SystemExists(0));
    Act("action_partsyst_clear");
    EXPECT_FALSE(Particle_SystemExists(0)) << "clearing makes no system";
}

TEST_F(Actions, ResourcesAreCheckedBeforeTheirFiles)
{
    // The files named below cannot be used, so the message tells which check came first: index 99
    // stops at the resource, while sprite 0 exists and gets as far as the file.
    const struct {
        const char* action;
        double index;
        const char* message;
    } cases[] = {
        {"action_replace_sound", 99, "Trying to replace non-existing resource."},
        {"action_replace_background", 99, "Trying to replace non-existing resource."},
        {"action_replace_sprite", 99, "Trying to replace non-existing resource."},
        {"action_replace_sprite", 0, "File does not exist."},
    };
    std::filesystem::create_directories(root / "data" / "Game");
    // From data/Game the path ../../escape.png leads to this real file, so the answer that it does
    // not exist means that a path out of the directory is not followed.
    std::ofstream(root / "escape.png") << "x";
    for (const auto& c : cases)
        for (const char* file : {"missing.png", "../../escape.png"}) {
            Act(c.action, {Real(c.index), Str(file), Real(1)});
            EXPECT_TRUE(TakeReport(c.message)) << c.action << " " << c.index << " " << file;
        }
}

TEST_F(Actions, SavedGamesStayInTheSaveArea)
{
    const std::filesystem::path saves = Platform_GetSaveDirectory();
    Act("action_save_game", {Str("slot.sav")});
    EXPECT_TRUE(std::filesystem::exists(saves / "slot.sav"));
    Act("action_save_game", {Str("../../escaped.sav")});
    // The name climbs two directories up, and no file may turn up there.
    EXPECT_FALSE(std::filesystem::exists(root / "escaped.sav"));

    // A copy of a good save, so that the failed load is due to where the file lies and not to its
    // contents.
    std::filesystem::copy_file(saves / "slot.sav", root / "outside.sav");
    // Emptied so that the message looked for comes from this load.
    console.text.clear();
    Act("action_load_game", {Str("../../outside.sav")});
    EXPECT_NE(console.text.find("Game load failed"), std::string::npos) << console.text;
    // Drops a load that may still be waiting, so that it is not carried past this test.
    Game_ForgetPendingLoad();
}

TEST_F(Actions, WebPagesOnlyThroughTheOpener)
{
    // Taking the list empties it, so addresses opened by an earlier test are not counted here.
    Host::System_TakeOpenedUrls();
    // A local file, a bare program name and a script scheme: none is a web page, and none may
    // reach the opener.
    for (const char* refused : {"file:///etc/passwd", "xterm", "javascript:alert(1)"}) {
        Act("action_webpage", {Str(refused)});
        EXPECT_TRUE(TakeReport("Failed to open the webpage.")) << refused;
    }
    Act("action_webpage", {Real(3)});
    EXPECT_TRUE(TakeReport("Failed to open the webpage.")) << "no text";
    EXPECT_TRUE(Host::System_TakeOpenedUrls().empty());

    // The space and the semicolon must arrive unchanged: the address is handed over as one piece
    // and is not split like a command line.
    Act("action_webpage", {Str("https://example.org/a b;c")});
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(Host::System_TakeOpenedUrls(), std::vector<std::string>{"https://example.org/a b;c"});
}

TEST_F(Actions, SleepWaitsOnTheClockAtMostThreeSeconds)
{
    // Time moves on this clock, so the test does not really wait for three seconds.
    FakeClock clock;
    FakeClockScope scope(clock);
    const int64_t before = Clock_GetMicroseconds();
    // Asks for 20000 milliseconds; the wait is cut to 3000.
    Act("action_sleep", {Real(20000), Real(0)});
    const int64_t slept = Clock_GetMicroseconds() - before;
    EXPECT_GE(slept, 3000000);
    EXPECT_LT(slept, 3100000);
    // One coarse sleep of 2990 milliseconds; the last 10 are waited out in some other way than by
    // a recorded sleep.
    EXPECT_EQ(clock.sleeps, std::vector<uint32_t>{2990}) << "the coarse wait leaves the sleep margin";
}

TEST_F(Actions, MessagesAndQuestionsKeepTheOldLineBreaks)
{
    // With scripted answers no real dialog opens and the test cannot block.
    Host::Dialog_UseScripted({});
    for (bool version2 : {false, true}) {
        g_Version2 = version2;
        // A bare '#' becomes a line break, and a '#' after a backslash stays as a character and
        // loses the backslash. The result has to be the same for both values of g_Version2.
        Act("action_message", {Str("one#two\\#three")});
        EXPECT_STREQ(Host::Dialog_LastText(), "one\ntwo#three") << version2;
        // One answer is queued for two questions. The first takes the No; the second finds the
        // queue empty and is answered with yes.
        Host::Dialog_QueueAnswer(Host::IDNO);
        EXPECT_EQ(Truth("action_if_question", {Str("Quit?#Really")}), 0);
        EXPECT_STREQ(Host::Dialog_LastText(), "Quit?\nReally");
        EXPECT_EQ(Truth("action_if_question", {Str("Again?")}), 1);
    }
    g_Version2 = false;
}

// ---- drawing, through the draw-call recorder ----

// Every printable character a 4 x 10 glyph 6 apart, and a 16-wide sprite; the room is
// 640 x 480 and self stands at (100, 50).
class ActionDrawing : public FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        std::vector<datafile::FontGlyph> glyphs;
        // Runs from the space, 32, to the tilde, 126. Glyphs of one size and offset give the
        // characters of a line the same top edge, which Lines relies on.
        for (uint16_t c = 32; c < 127; c++) glyphs.push_back(Glyph(c, 0, 0, 4, 10, 6));
        datafile::DataFile df = FontFile::Make({FontOf(glyphs, "fntMono")});
        datafile::Sprite life;
        life.name = "sprLife";
        life.width = life.height = 16;
        // The right and bottom edges are inclusive, so a width of 16 ends at 15.
        life.right = life.bottom = 15;
        life.frames = {0};
        df.sprites = {life};
        // The sprite list is added by hand to a file made for fonts, so its chunk is put into the
        // order by hand as well.
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
        ASSERT_TRUE(Load(df));
        Font_SetCurrent(0);
        room.m_width = 640;
        room.m_height = 480;
        // Only a pointer to the fixture's own room is set; TearDown takes it back before the room
        // is destroyed.
        Run_SetCurrentRoom(&room);
        self.m_x = 100;
        self.m_y = 50;
        // Draws made during set-up must not count in a test's first reading.
        Recording_Clear();
    }
    void TearDown() override
    {
        Run_SetCurrentRoom(nullptr);
        Graphics_ResetTextState();
        g_ArgumentRelative = 0;
        g_Lives = -1;
        g_Score = 0;
        g_Health = 100;
        FontTest::TearDown();
    }

    void Act(const char* name, std::vector<TestValue> args) { CallBuiltinAs(&self, name, std::move(args)); }
    // The vertex bytes drawn since the last call.
    static std::vector<uint8_t> Bytes()
    {
        // Vertices still waiting in the batch are not in the recording yet, so they are flushed
        // before it is read.
        Graphics_FlushBatch();
        std::vector<uint8_t> all;
        for (const RecordedDraw& draw : Recording().draws)
            all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
        // Clearing here lets a test draw with the action, take the bytes, draw the expected
        // picture directly and compare the two.
        Recording_Clear();
        return all;
    }
    // The left and top edges of each glyph or image quad (six vertices each).
    static std::vector<std::pair<float, float>> Corners(const std::vector<DrawnVertex>& v)
    {
        std::vector<std::pair<float, float>> corners;
        for (size_t i = 0; i + 6 <= v.size(); i += 6) {
            float x = v[i].x, y = v[i].y;
            // The smallest x and y of the six vertices are taken, so the order of the corners
            // within a quad does not matter.
            for (size_t k = i; k < i + 6; k++) x = std::min(x, v[k].x), y = std::min(y, v[k].y);
            corners.emplace_back(x, y);
        }
        return corners;
    }
    static size_t Lines(const std::vector<DrawnVertex>& v)
    {
        // Quads on one line share a top edge and count once in the set, so its size is the number
        // of lines.
        std::set<float> tops;
        for (auto [x, y] : Corners(v)) tops.insert(y);
        return tops.size();
    }

    CRoom room;
    CInstance self{0, 100001, 0};
};

TEST_F(ActionDrawing, TextBreaksAtHashOnceInEitherVersion)
{
    // The escaped row guards against treating the text twice: a second pass would find the bare
    // '#' left by the first and break the line there.
    const struct {
        const char* action;
        const char* text;
        size_t lines;
    } cases[] = {
        {"action_draw_text", "A#B", 2}, {"action_draw_text", "A\\#B", 1}, {"action_draw_variable", "A\\#B", 1}};
    for (bool version2 : {false, true})
        for (const auto& c : cases) {
            g_Version2 = version2;
            Act(c.action, {Str(c.text), Real(10), Real(20)});
            EXPECT_EQ(Lines(Drawn()), c.lines) << c.action << " " << c.text << " version 2: " << version2;
        }
    g_Version2 = true;
    Act("action_draw_variable", {Str("A#B"), Real(10), Real(20)});
    EXPECT_EQ(Lines(Drawn()), 1u) << "a variable's text keeps its '#'";
}

TEST_F(ActionDrawing, CountersFollowTheirCaptions)
{
    g_Score = 120;
    Act("action_draw_score", {Real(10), Real(20), Str("Score: ")});
    const std::vector<uint8_t> drawn = Bytes();
    // The expected picture, drawn directly at the same place. Comparing raw vertex bytes covers
    // position, colour and texture coordinates at once.
    Graphics_DrawText(10, 20, "Score: 120", -1, -1);
    EXPECT_EQ(drawn, Bytes());

    g_Lives = 3;
    Act("action_set_relative", {Real(1)});
    Act("action_draw_life", {Real(10), Real(20), Str("Lives: ")});
    const std::vector<uint8_t> relative = Bytes();
    // The offset (10, 20) from self at (100, 50) is (110, 70).
    Graphics_DrawText(110, 70, "Lives: 3", -1, -1);
    EXPECT_EQ(relative, Bytes()) << "offsets from self";
    Act("action_set_relative", {Real(0)});

    Act("action_draw_life_images", {Real(10), Real(20), Real(0)});
    const std::vector<std::pair<float, float>> images = Corners(Drawn());
    ASSERT_EQ(images.size(), 3u);
    // One image for each life, a sprite width apart: 10, 26 and 42.
    for (size_t i = 0; i < 3; i++) EXPECT_EQ(images[i].first, 10.0f + 16 * float(i)) << i;
    // Sprite 5 does not exist. This call and the one with no lives are judged together by the
    // single empty reading below.
    Act("action_draw_life_images", {Real(10), Real(20), Real(5)});
    g_Lives = 0;
    Act("action_draw_life_images", {Real(10), Real(20), Real(0)});
    EXPECT_TRUE(Bytes().empty()) << "a missing sprite, or no lives, draws nothing";
}

TEST_F(ActionDrawing, HealthBarsByTheirColourCodes)
{
    g_Health = 50;
    // Keeps the byte count for each background code, so that the two bars can be compared in size
    // after the loop.
    size_t sizes[2] = {};
    for (int32_t back : {0, 1}) {
        Act("action_draw_health", {Real(10), Real(20), Real(110), Real(30), Real(back), Real(0)});
        const std::vector<uint8_t> drawn = Bytes();
        sizes[back] = drawn.size();
        // Bar code 0 gives a bar with three different colours, and the background code decides
        // only whether the back is shown.
        Graphics_DrawHealthbar(10, 20, 110, 30, 50, 0, 255, 65535, 65280, 0, back != 0, true);
        EXPECT_EQ(drawn, Bytes()) << back;
    }
    EXPECT_GT(sizes[1], sizes[0]) << "code 1 shows a black background, 0 none";

    // Background code 16 and bar code 17 come out as the same colour, here for the back and the
    // whole bar alike.
    Act("action_draw_health", {Real(10), Real(20), Real(110), Real(30), Real(16), Real(17)});
    const std::vector<uint8_t> aqua = Bytes();
    Graphics_DrawHealthbar(10, 20, 110, 30, 50, 16776960, 16776960, 16776960, 16776960, 0, true, true);
    EXPECT_EQ(aqua, Bytes());
}

TEST_F(ActionDrawing, HighScoresInTheMiddleOfTheRoom)
{
    // The action is registered with eleven arguments; these sevens must have no effect on the
    // picture.
    std::vector<TestValue> ignored(11, Real(7));
    Act("action_highscore_show", ignored);
    const std::vector<uint8_t> drawn = Bytes();
    ASSERT_FALSE(drawn.empty());
    // The middle of the 640 x 480 room is (320, 240), and the table reaches 100 to each side: 220
    // to 420 across and 140 to 340 down.
    Act("draw_highscore", {Real(220), Real(140), Real(420), Real(340)});
    EXPECT_EQ(drawn, Bytes());
}

TEST_F(ActionDrawing, SpritesAndMissingResources)
{
    self.m_imageIndex = 0;
    // The -1 stands for self's current image, which was set to 0 just before.
    Act("action_draw_sprite", {Real(0), Real(30), Real(40), Real(-1)});
    const std::vector<std::pair<float, float>> sprite = Corners(Drawn());
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0], std::pair(30.0f, 40.0f));
    Act("action_draw_sprite", {Real(3), Real(30), Real(40), Real(-1)});
    EXPECT_TRUE(TakeReport("Trying to draw a non-existing sprite."));
    Act("action_draw_background", {Real(3), Real(30), Real(40), Real(1)});
    EXPECT_TRUE(TakeReport("Trying to draw a non-existing background."));
    // Both refused calls must also leave the recording empty, not merely report.
    EXPECT_TRUE(Bytes().empty());
}

// ---- the window ----

class ActionWindow : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Function_FreeAll();
        Function_RegisterAction();
    }
    void TearDown() override
    {
        // The actions are taken out of the table before the base fixture closes down.
        Function_FreeAll();
        InputTest::TearDown();
    }
    double Act(const char* name, std::vector<TestValue> args) { return CallBuiltin(name, std::move(args)).real; }
};

TEST_F(ActionWindow, FullScreenCursorAndMouse)
{
    // The starting state is not assumed; the toggle is measured against it.
    const bool start = Window_GetFullscreen();
    Act("action_fullscreen", {Real(0)});
    EXPECT_NE(Window_GetFullscreen(), start) << "0 toggles";
    // Called twice to tell setting from toggling: a toggle would be back in the window after the
    // second call.
    Act("action_fullscreen", {Real(2)});
    Act("action_fullscreen", {Real(2)});
    EXPECT_TRUE(Window_GetFullscreen()) << "2 twice stays in full screen";
    Act("action_fullscreen", {Real(1)});
    EXPECT_FALSE(Window_GetFullscreen());

    // The second argument shows or hides the window cursor, separately from the sprite: 0 gives
    // -1, hidden, and 1 gives 0, the default shape.
    Act("action_set_cursor", {Real(3), Real(0)});
    EXPECT_EQ(g_CursorSprite, 3);
    EXPECT_EQ(Window_GetCursor(), -1);
    Act("action_set_cursor", {Real(-1), Real(1)});
    EXPECT_EQ(Window_GetCursor(), 0);

    EXPECT_EQ(Act("action_if_mouse", {Real(4)}), 1) << "no button is held";
    IO_OnMouseDown(1, 5, 5);
    // The press has to pass through a step before the question can see the button as held.
    Step();
    EXPECT_EQ(Act("action_if_mouse", {Real(1)}), 1);
    EXPECT_EQ(Act("action_if_mouse", {Real(2)}), 0);
    EXPECT_EQ(Act("action_if_mouse", {Real(0)}), 0) << "a button is held";
    // Released so that the button does not stay held after the test.
    IO_OnMouseUp(1, 5, 5);
}

} // namespace function_action_test
