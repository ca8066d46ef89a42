// The game family: its registration, and the instance, collision, activation and
// geometry builtins on real instances of a writer-made room.
#include "Files/Function/Function_Game.h"

#include "Files/Code/Function.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Object/InstanceCommands.h"
#include "Files/Support/DataStructures.h"

#include "support/CollisionTreeMode.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace function_game_test {

// Takes a const reference so that the temporary a Call returns can be passed straight in;
// ScriptValue_Kind wants a pointer, and the address of a temporary cannot be taken directly.
uint32_t Kind(const TestValue& value) { return ScriptValue_Kind(&value); }
using datafile::Event;

// Code numbers that Objects() attaches to objA's two events. world.Codes() gives them back in the
// order the events ran, so a test can check both which events ran and in what sequence.
constexpr int kCleanUp = 1, kDestroy = 2;

// Name and argument count of each builtin, in registration order. The registration test compares
// this list with the registry index by index, so a row added, dropped or moved there must change
// here at the same place. A count of -1 goes with a varying number of arguments: instance_destroy
// is called below with none, one and two.
const std::vector<std::pair<std::string, int>> kGameRows = {
    {"move_random", 2}, {"place_free", 2}, {"place_empty", 2}, {"place_meeting", 3}, {"place_snapped", 2},
    {"move_snap", 2}, {"move_towards_point", 3}, {"move_contact", 1}, {"move_contact_solid", 2},
    {"move_contact_all", 2}, {"move_outside_solid", 2}, {"move_outside_all", 2}, {"move_bounce", 1},
    {"move_bounce_solid", 1}, {"move_bounce_all", 1}, {"move_wrap", 3}, {"motion_set", 2}, {"motion_add", 2},
    {"distance_to_point", 2}, {"distance_to_object", 1}, {"path_start", 4}, {"path_end", 0}, {"mp_linear_step", 4},
    {"mp_linear_path", 5}, {"mp_linear_step_object", 4}, {"mp_linear_path_object", 5}, {"mp_potential_settings", 4},
    {"mp_potential_step", 4}, {"mp_potential_path", 6}, {"mp_potential_step_object", 4},
    {"mp_potential_path_object", 6}, {"mp_grid_create", 6}, {"mp_grid_destroy", 1}, {"mp_grid_clear_all", 1},
    {"mp_grid_clear_cell", 3}, {"mp_grid_clear_rectangle", 5}, {"mp_grid_add_cell", 3}, {"mp_grid_get_cell", 3},
    {"mp_grid_add_rectangle", 5}, {"mp_grid_add_instances", 3}, {"mp_grid_path", 7}, {"mp_grid_draw", 1},
    {"mp_grid_to_ds_grid", 1}, {"collision_point", 5}, {"collision_point_list", 7}, {"collision_rectangle", 7},
    {"collision_rectangle_list", 9}, {"collision_circle", 6}, {"collision_circle_list", 8}, {"collision_ellipse", 7},
    {"collision_ellipse_list", 9}, {"collision_line", 7}, {"collision_line_list", 9}, {"instance_find", 2},
    {"instance_exists", 1}, {"instance_number", 1}, {"instance_position", 3}, {"instance_position_list", 5},
    {"instance_nearest", 3}, {"instance_furthest", 3}, {"instance_place", 3}, {"instance_place_list", 5},
    {"instance_create", 3}, {"instance_create_depth", 4}, {"instance_create_layer", 4}, {"instance_copy", 1},
    {"instance_change", 2}, {"instance_destroy", -1}, {"position_empty", 2}, {"position_meeting", 3},
    {"position_destroy", 2}, {"position_change", 4}, {"instance_id_get", 1}, {"instance_deactivate_all", 1},
    {"instance_deactivate_object", 1}, {"instance_deactivate_region", 6}, {"instance_activate_all", 0},
    {"instance_activate_object", 1}, {"instance_activate_region", 5}, {"instance_deactivate_region_special", 8},
    {"room_goto", 1}, {"room_goto_previous", 0}, {"room_goto_next", 0}, {"room_previous", 1}, {"room_next", 1},
    {"room_restart", 0}, {"game_end", -1}, {"game_restart", 0}, {"game_load", 1}, {"game_save", 1},
    {"game_save_buffer", 1}, {"game_load_buffer", 1}, {"transition_define", 2}, {"transition_exists", 1},
    {"sleep", 1}, {"point_in_rectangle", 6}, {"point_in_triangle", 8}, {"point_in_circle", 5},
    {"rectangle_in_rectangle", 8}, {"rectangle_in_triangle", 10}, {"rectangle_in_circle", 7},
};

// objA (0) with Clean Up and Destroy events, objB (1) a child of objA, objC (2) apart;
// every object has a 16 x 16 sprite with its origin at its top left.
std::vector<std::optional<datafile::Object>> Objects()
{
    // The position in the returned vector is the object index that tests pass to world.Create and
    // to the builtins, so the order a, b, c must stay. Event type 12 carries the Clean Up code and
    // type 1 the Destroy code.
    datafile::Object a = ObjectWorld::Obj("objA", -1, {Event{12, 0, kCleanUp}, Event{1, 0, kDestroy}});
    datafile::Object b = ObjectWorld::Obj("objB", 0);
    datafile::Object c = ObjectWorld::Obj("objC");
    // Sprite 1 is the one SetUp adds at 16 x 16. An instance at x = 8 therefore covers 8 to 23,
    // and the expected overlaps below rest on that size.
    a.sprite = b.sprite = c.sprite = 1;
    return {a, b, c};
}

// Gives each test a freshly loaded world of the three objects and a registry holding just the game
// family. Tests go through Call or Number, which look the builtin up by name as a script would,
// and then read the instances directly to see what changed.
class GameBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT here leaves SetUp at once, and GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(world.Load(Objects()));
        sprites.Add(1, 16, 16);
        // The registry is global, so rows left by another test are dropped before registering;
        // otherwise a lookup could find them.
        Function_FreeAll();
        Function_RegisterGame();
    }
    void TearDown() override
    {
        Function_FreeAll();
        // Lists are global too, and a test that makes one with DS_CreateList leaves it to this
        // call.
        DS_FreeAll();
    }

    // Runs a builtin by name with self as given and other as null. The arguments are taken by
    // value, so the call works on this function's own copies and they live until it returns.
    TestValue Call(const char* name, CInstance* self, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // The pointers go into the elements of args, which is already complete; adding to args
        // after this loop could move its elements and leave the pointers dangling.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    // Also checks that the result is a real. A builtin that answers with another kind, such as
    // position_meeting with its bool, has to go through Call instead.
    double Number(const char* name, CInstance* self, std::vector<TestValue> args = {})
    {
        TestValue result = Call(name, self, std::move(args));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL) << name;
        return result.real;
    }

    ObjectWorld world;
    SpriteStandIn sprites;
};

bool Deactivated(const CInstance* i) { return (i->m_instanceFlags & INSTANCE_DEACTIVATED) != 0; }

// Uses no fixture, as registration needs no world. Each pass registers afresh under one value of
// g_Version2 and compares the whole registry with kGameRows.
TEST(GameRegistration, RegistersTheRowsInOrderWithInstanceCreateOnlyBeforeVersion2)
{
    for (bool version2 : {false, true}) {
        SCOPED_TRACE(version2);
        // Must be set before Function_RegisterGame, which decides by it whether instance_create
        // gets a row.
        g_Version2 = version2;
        Function_FreeAll();
        Function_RegisterGame();
        std::vector<std::pair<std::string, int>> expected = kGameRows;
        if (version2) std::erase(expected, std::pair<std::string, int>{"instance_create", 3});
        // ASSERT, not EXPECT: the loop below indexes expected by registry position and would run
        // past its end if the registry held more rows.
        ASSERT_EQ(Function_Count(), int32_t(expected.size()));
        for (int32_t i = 0; i < Function_Count(); i++) {
            const char* name = nullptr;
            BuiltinFunction implementation = nullptr;
            int32_t count = 0;
            Function_GetByIndex(i, &name, &implementation, &count);
            // The right side is a std::string, so this compares the text and not the two
            // addresses.
            EXPECT_EQ(name, expected[size_t(i)].first);
            EXPECT_EQ(count, expected[size_t(i)].second) << name;
        }
        int32_t bounce, bounceSolid;
        ASSERT_TRUE(Function_Find("move_bounce", &bounce) && Function_Find("move_bounce_solid", &bounceSolid));
        BuiltinFunction a = nullptr, b = nullptr;
        const char* name;
        int32_t count;
        Function_GetByIndex(bounce, &name, &a, &count);
        Function_GetByIndex(bounceSolid, &name, &b, &count);
        EXPECT_EQ(a, b) << "one implementation";
    }
    // The flag is global and would otherwise stay true for the tests that run after this one.
    g_Version2 = false;
    Function_FreeAll();
}

// With the objA instance asleep, the objB instance is the one left to answer queries for object 0,
// as objB is a child of objA. That is why second is found and counted under its parent's index.
TEST_F(GameBuiltins, FindingAndCountingSeeOnlyActiveInstances)
{
    CInstance* first = world.Create(0, 0, 0);
    CInstance* second = world.Create(1, 100, 0);
    Call("instance_deactivate_object", nullptr, {Real(first->m_id)});
    EXPECT_TRUE(Deactivated(first));

    EXPECT_EQ(Number("instance_find", nullptr, {Real(0), Real(0)}), second->m_id);
    // One active instance matches, so position 1 is already past the end. -4 is the answer for no
    // instance, and a negative position gets it too.
    EXPECT_EQ(Number("instance_find", nullptr, {Real(0), Real(1)}), -4);
    EXPECT_EQ(Number("instance_find", nullptr, {Real(0), Real(-1)}), -4);
    EXPECT_EQ(Number("instance_exists", nullptr, {Real(first->m_id)}), 0);
    EXPECT_EQ(Number("instance_number", nullptr, {Real(0)}), 1);
    // Target -1 stands for self, which counts as one instance.
    EXPECT_EQ(Number("instance_number", second, {Real(-1)}), 1);
    // An instance id is no target for instance_nearest: the answer is -4 although second is
    // active. The next line finds the same instance through its object index.
    EXPECT_EQ(Number("instance_nearest", nullptr, {Real(0), Real(0), Real(second->m_id)}), -4);
    EXPECT_EQ(Number("instance_nearest", nullptr, {Real(0), Real(0), Real(0)}), second->m_id);
}

// With GAME_INFO_OBJECT_RUNTIME set, builtins that return an instance give an object reference,
// and null where they would otherwise give -4.
TEST_F(GameBuiltins, ObjectReferenceModeReturnsReferencesAndNull)
{
    g_GameHeader.infoFlags |= GAME_INFO_OBJECT_RUNTIME;
    TestValue made = Call("instance_create_depth", nullptr, {Real(0), Real(0), Real(5), Real(2)});
    ASSERT_EQ(ScriptValue_Kind(&made), VALUE_OBJECT);
    CInstance* instance = static_cast<CInstance*>(made.obj);
    EXPECT_EQ(instance->m_objectIndex, 2);
    EXPECT_EQ(instance->m_depth, 5.0f);
    EXPECT_EQ(Kind(Call("instance_find", nullptr, {Real(0), Real(0)})), VALUE_NULL);
    // No object 77 is loaded. Creation then fails with the real -1, even in this mode, and not
    // with null.
    TestValue missing = Call("instance_create_depth", nullptr, {Real(0), Real(0), Real(0), Real(77)});
    EXPECT_EQ(ScriptValue_Kind(&missing), VALUE_REAL);
    EXPECT_EQ(missing.real, -1);
    // The header is global, so the bit is taken out again for the tests that follow.
    g_GameHeader.infoFlags &= ~GAME_INFO_OBJECT_RUNTIME;
}

TEST_F(GameBuiltins, DestroyRunsDestroyAndCleanUpOrOnlyCleanUp)
{
    CInstance* quiet = world.Create(0, 0, 0);
    CInstance* self = world.Create(0, 50, 0);

    // The second argument 0 leaves the Destroy event out, while Clean Up still runs.
    Call("instance_destroy", self, {Real(quiet->m_id), Real(0)});
    EXPECT_EQ(world.Codes(), std::vector<int>{kCleanUp});
    EXPECT_TRUE(quiet->m_instanceFlags & INSTANCE_DESTROYED);

    // Emptied before each step so that Codes() shows the events of that step alone.
    world.calls.clear();
    // Without arguments the builtin destroys self. The expected order is part of the check:
    // Destroy runs before Clean Up.
    Call("instance_destroy", self);
    EXPECT_EQ(world.Codes(), (std::vector<int>{kDestroy, kCleanUp}));
    EXPECT_TRUE(self->m_instanceFlags & INSTANCE_DESTROYED);

    world.calls.clear();
    Call("instance_destroy", self, {Real(quiet->m_id)});
    EXPECT_TRUE(world.calls.empty()) << "destroyed instances are not active";
}

// The point (10, 5) lies in both boxes, so both instances are hits and only the ordering tells
// them apart. The order follows the distance to the instance's position: from (8, 0) it is the
// root of 29, from (0, 0) the root of 125. Measured to the centres of the boxes, far would come
// first.
TEST_F(GameBuiltins, OrderedListsAppendNearestFirstAfterEarlierItems)
{
    CInstance* far = world.Create(0, 0, 0);  // box 0..15
    CInstance* near = world.Create(2, 8, 0); // box 8..23
    const int32_t id = DS_CreateList();
    CDS_List* list = DS_GetList(id);
    TestValue earlier = Str("earlier");
    // An item already in the list shows that results are appended: it must still be at index 0
    // afterwards.
    list->Add(&earlier);

    // Target -3 matches any object, and the last argument asks for the ordering. The result counts
    // the instances added, 2, and not the length of the list, which becomes 3.
    EXPECT_EQ(Number("collision_point_list", nullptr, {Real(10), Real(5), Real(-3), Real(0), Real(0), Real(id), Real(1)}),
              2);
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(ScriptValue_Kind(list->GetItem(0)), VALUE_STRING);
    EXPECT_EQ(list->GetItem(1)->real, near->m_id);
    EXPECT_EQ(list->GetItem(2)->real, far->m_id);

    // A list that does not exist: reported, the result stays undefined.
    Error_ResetState();
    TestValue missing =
        Call("collision_point_list", nullptr, {Real(10), Real(5), Real(-3), Real(0), Real(0), Real(id + 5), Real(1)});
    EXPECT_EQ(ScriptValue_Kind(&missing), VALUE_UNDEFINED);
    EXPECT_TRUE(Error_GetOccurred());
    // The error state is global, so the error raised on purpose is cleared before the next test.
    Error_ResetState();
}

// Covers -1 for self and -3 for all beside an object index and an instance id. The two boxes, 0 to
// 15 and 8 to 23, overlap, so a miss comes from the rule for the target and not from the
// positions.
TEST_F(GameBuiltins, KeywordTargetsOfQueries)
{
    CInstance* self = world.Create(0, 0, 0);
    CInstance* other = world.Create(2, 8, 0);
    // The circle covers self and the argument that excludes the caller is 0, yet target -1 finds
    // nothing here.
    EXPECT_EQ(Number("collision_circle", self, {Real(4), Real(4), Real(20), Real(-1), Real(0), Real(0)}), -4);
    EXPECT_EQ(Number("place_meeting", self, {Real(0), Real(0), Real(-1)}), 0) << "never itself";
    EXPECT_EQ(Number("place_meeting", self, {Real(0), Real(0), Real(2)}), 1);
    // Target -3 includes self, but the caller is skipped, so the other instance is returned.
    EXPECT_EQ(Number("instance_place", self, {Real(0), Real(0), Real(-3)}), other->m_id);

    // The answer is a bool, which Number would reject, so the test uses Call and checks the kind
    // itself.
    TestValue meeting = Call("position_meeting", self, {Real(10), Real(5), Real(other->m_id)});
    EXPECT_EQ(ScriptValue_Kind(&meeting), VALUE_BOOL);
    EXPECT_EQ(meeting.real, 1);
    EXPECT_EQ(Number("position_empty", nullptr, {Real(100), Real(100)}), 1);
}

// position_meeting searches the tree where the query's preparation chooses it. Over random
// rooms of boxes and of precise discs, turned and scaled, some asleep and some moving, it
// answers every point and target as the walk of the lists does.
TEST_F(GameBuiltins, PositionMeetingAnswersFromTheTreeAsFromTheLists)
{
    // Sprite 2 has its origin in the middle and precise collision, so instances using it need more
    // than the box test of sprite 1.
    sprites.Add(2, 24, 24, 12, 12, INSTANCE_COLLISION_PRECISE);
    constexpr int kRooms = 12, kInstances = 40, kQueries = 300;
    CollisionTreeMode mode(true);
    // A fixed seed makes each run with the same library draw the same rooms, so a reported failure
    // can be repeated.
    std::mt19937 random(98);
    const auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    int met = 0;
    for (int room = 0; room < kRooms; room++) {
        std::vector<CInstance*> made;
        for (int n = 0; n < kInstances; n++) {
            CInstance* i = world.Create(int32_t(random() % 3), uniform(0, 120), uniform(0, 120));
            // About half of the instances become turned and scaled discs; the others keep the
            // plain box of sprite 1.
            if (random() % 2) {
                i->SetSpriteIndex(2);
                i->SetImageAngle(uniform(0, 360));
                i->SetImageXScale(uniform(0.5f, 2));
            }
            // About one in five is put to sleep, and both ways of searching must then pass over
            // it.
            if (random() % 5 == 0) Call("instance_deactivate_object", nullptr, {Real(i->m_id)});
            made.push_back(i);
        }
        Run_FlushInstances();
        for (int q = 0; q < kQueries; q++) {
            // Moved between queries: the tree is brought up to date before it is searched.
            if (q % 10 == 0) made[random() % made.size()]->SetPosition(uniform(0, 120), uniform(0, 120));
            CInstance* self = made[random() % made.size()];
            CInstance* other = made[random() % made.size()];
            // All, each of the three objects, an object index that is not loaded (7), self, other
            // and one instance id. Object 0 also brings in its child objB.
            const int32_t targets[] = {-3, 0, 1, 2, 7, -1, -2, made[random() % made.size()]->m_id};
            const int32_t target = targets[random() % std::size(targets)];
            // Positions run from 0 to 120, so the points reach a little past them on each side and
            // include places near the rim of the room.
            const float x = uniform(-10, 130), y = uniform(-10, 130);
            const bool tree = Direct_position_meeting(self, other, x, y, target);
            // The list walk takes neither self nor other, so -1 and -2 are turned into ids here
            // before it is called.
            const bool lists =
                Instance_PositionMeeting(x, y, target == -1 ? self->m_id : target == -2 ? other->m_id : target);
            met += tree;
            EXPECT_EQ(tree, lists) << "room " << room << ", target " << target << " at " << x << ", " << y;
            // place_meeting's direct entry answers as the builtin does.
            EXPECT_EQ(Direct_place_meeting(self, nullptr, x, y, target),
                      Number("place_meeting", self, {Real(x), Real(y), Real(target)}) == 1)
                << "room " << room << ", target " << target << " at " << x << ", " << y;
        }
        // Guards the comparison itself: if the tree had not been used, both answers would have
        // come from the lists and would agree without proving anything.
        EXPECT_TRUE(Object_Get(1)->m_flags & OBJECTLM_IN_COLLISION_TREE) << "the tree was searched";
        // Sleeping instances are woken and flushed before the room is taken down, and the second
        // flush comes before the next room is made.
        Call("instance_activate_all", nullptr);
        Run_FlushInstances();
        for (CInstance* i : made) Instance_Destroy(i);
        Run_FlushInstances();
    }
    // Of the 12 x 300 = 3600 queries, more than 360 and fewer than 3240 must meet something.
    // Agreement would mean little if nearly every answer were the same.
    EXPECT_GT(met, kRooms * kQueries / 10);
    EXPECT_LT(met, kRooms * kQueries * 9 / 10);
}

// The instances are placed so that each falls under a different rule: self, inside and kept lie in
// the region from 0 to 100, outside and forced beyond it.
TEST_F(GameBuiltins, RegionDeactivationKeepsSelfWithNotme)
{
    CInstance* self = world.Create(0, 10, 10);
    CInstance* inside = world.Create(2, 50, 50);
    CInstance* outside = world.Create(2, 200, 200);
    CInstance* forced = world.Create(1, 300, 300);
    CInstance* kept = world.Create(1, 60, 60);

    // The region is left, top, width and height; then come the flag for acting on instances inside
    // it and the notme flag. self at (10, 10) lies inside and stays awake by notme alone.
    Call("instance_deactivate_region", self, {Real(0), Real(0), Real(100), Real(100), Real(1), Real(1)});
    EXPECT_FALSE(Deactivated(self));
    EXPECT_TRUE(Deactivated(inside));
    EXPECT_FALSE(Deactivated(outside));

    Call("instance_activate_all", nullptr);
    EXPECT_FALSE(Deactivated(inside));
    // Force (tested first) and keep override the region rule; keep names objB by object.
    Call("instance_deactivate_region_special", self,
         {Real(0), Real(0), Real(100), Real(100), Real(1), Real(0), RowOf({1}), RowOf({double(forced->m_id)})});
    // At (300, 300) it lies outside the region, and as an objB it is also on the keep list. Being
    // named by id in the force list wins over both.
    EXPECT_TRUE(Deactivated(forced));
    EXPECT_FALSE(Deactivated(kept));
    EXPECT_TRUE(Deactivated(self)) << "notme is off";

    // Left 250 with width 100 reaches 350, so forced at (300, 300) wakes while inside at (50, 50)
    // stays asleep.
    Call("instance_activate_region", nullptr, {Real(250), Real(250), Real(100), Real(100), Real(1)});
    EXPECT_FALSE(Deactivated(forced));
    EXPECT_TRUE(Deactivated(inside));
}

TEST_F(GameBuiltins, CopyMakesANewInstanceOfSelf)
{
    CInstance* self = world.Create(2, 30, 40);
    self->m_hspeed = 3;
    const double id = Number("instance_copy", self, {Real(1)});
    // The copy can be found by its id straight after the call, with no Run_FlushInstances in
    // between.
    CInstance* copy = Instance_FindById(int32_t(id));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, self);
    // Built-in variables come from self as they are at the time of the call: hspeed was changed
    // after creation, and the copy has the new value.
    EXPECT_EQ(copy->m_x, 30.0f);
    EXPECT_EQ(copy->m_hspeed, 3.0f);
    EXPECT_TRUE(copy->m_instanceFlags & INSTANCE_CREATED);
    EXPECT_EQ(Number("instance_number", nullptr, {Real(2)}), 2);
}

// These builtins work on numbers alone, so self and other are null and no world is loaded. The
// point tests answer 0 or 1. The rectangle tests answer 0 for apart, 1 when the first shape lies
// wholly within the second and 2 for a partial overlap.
TEST(GameGeometry, TestsAnswerAsTheirTablesSay)
{
    Function_FreeAll();
    Function_RegisterGame();
    struct Case {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    // Edge cases make up much of the table. For the circle, 3² + 4² = 25 equals 5², so the rim
    // counts as inside, while 4.1 gives 25.81 and falls out. Swapped corners are accepted by
    // rectangle_in_rectangle but not by point_in_rectangle.
    const Case cases[] = {
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {5, 5, 10, 0, 0, 10}, 0}, // corners are not reordered
        {"point_in_rectangle", {10, 10, 0, 0, 10, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0}, // on the edge from the second to the third corner
        {"point_in_triangle", {5, 0, 0, 0, 10, 0, 0, 10}, 1}, // on the first edge
        {"point_in_triangle", {1, 1, 0, 0, 5, 5, 10, 10}, 0}, // degenerate
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.1, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {2, 2, 8, 8, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {8, 8, 2, 2, 10, 10, 0, 0}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2}, // a shared edge
        {"rectangle_in_rectangle", {0, 0, 10, 10, 11, 0, 20, 10}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 0, 0, 5}, 2},
        {"rectangle_in_circle", {10, 10, 20, 20, 0, 0, 5}, 0},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 6, 6, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {-5, -5, 20, 20, 0, 0, 10, 0, 0, 10}, 2}, // holds the triangle
        {"rectangle_in_triangle", {6, 6, 8, 8, 0, 0, 10, 0, 0, 10}, 0},     // beyond the long edge
        {"rectangle_in_triangle", {10, 0, 12, 2, 0, 0, 10, 0, 0, 10}, 0},   // touching counts as apart
    };
    for (const Case& c : cases) {
        std::vector<TestValue> args;
        for (double a : c.args) args.push_back(Real(a));
        int32_t index;
        ASSERT_TRUE(Function_Find(c.name, &index));
        std::vector<ScriptValue*> pointers;
        for (TestValue& a : args) pointers.push_back(&a);
        TestValue result;
        Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
        // The rows have no names of their own, so the message gives the row's index, which is its
        // address less that of the array's start.
        EXPECT_EQ(result.real, c.expected) << c.name << " case " << (&c - cases);
    }
    Function_FreeAll();
}

}  // namespace function_game_test
