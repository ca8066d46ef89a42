// The game family's motion, path, planning and room builtins on real instances of a
// writer-made 640 x 480 room.
#include "Files/Function/Function_Game.h"

#include "Files/Code/Function.h"
#include "Files/Motion/Motion.h"
#include "Files/Path/Path.h"
#include "Files/Function/Random.h"

#include "support/FakeClock.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"
#include "support/SpriteStandIn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace function_game_motion_test {

// objMover (0) and objWall (1, solid), both with a 16 x 16 sprite at their top left.
std::vector<std::optional<datafile::Object>> Objects()
{
    // The position in the returned list is the object index that the tests pass to world.Create
    // and to the builtins.
    datafile::Object mover = ObjectWorld::Obj("objMover");
    datafile::Object wall = ObjectWorld::Obj("objWall");
    wall.solid = true;
    // Index 1 has to match the 16 x 16 sprite added in SetUp, or the instances would have no box
    // to collide with.
    mover.sprite = wall.sprite = 1;
    return {mover, wall};
}

// Runs the builtins on behalf of one mover instance in a world of two rooms. Registry, grids,
// motion settings, error state and room change code are global, so a test that changes them has to
// consider the next one.
class GameMotion : public ::testing::Test {
protected:
    void SetUp() override
    {
        datafile::Room second;
        second.name = "room1";
        ASSERT_TRUE(world.Load(Objects(), 17, {datafile::Room{}, second}));
        // The room order is read from the GEN8 chunk, so a data file with little more than a
        // header is written and the body of that chunk is handed to the loader.
        datafile::DataFile order;
        order.header.formatVersion = 17;
        order.header.roomOrder = {0, 1};
        const datafile::Written header = order.Write();
        const datafile::ChunkPlace* gen8 = header.layout.Find("GEN8");
        ASSERT_TRUE(Room_LoadRoomOrder(header.bytes.data() + gen8->bodyOffset, uint32_t(gen8->size), 17));
        sprites.Add(1, 16, 16);
        // Empties the registry of what an earlier test may have left before registering the game
        // builtins.
        Function_FreeAll();
        Function_RegisterGame();
        // With its top left at 100, the mover's box covers pixels 100 to 115 in both directions.
        // The distances below build on that.
        mover = world.Create(0, 100, 100);
    }
    void TearDown() override
    {
        Function_FreeAll();
        // The planning test does not destroy its grid, so it is freed here.
        Grid_FreeAll();
    }

    // Looks the builtin up by name and calls it by index with the mover as self and no other
    // instance. The arguments are taken by value, so the pointers to them stay valid for the call.
    TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(mover, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

    ObjectWorld world;
    SpriteStandIn sprites;
    CInstance* mover = nullptr;
};

TEST_F(GameMotion, MotionSetsExactSpeeds)
{
    // Direction 90 is up and y grows downwards, hence -4. The horizontal speed has to be exactly
    // 0, although a cosine of 90 degrees in floating point is not.
    Call("motion_set", {Real(90), Real(4)});
    EXPECT_EQ(mover->m_hspeed, 0.0f);
    EXPECT_EQ(mover->m_vspeed, -4.0f);
    Call("move_towards_point", {Real(300), Real(200), Real(0)});
    EXPECT_EQ(mover->m_hspeed, 0.0f);
    EXPECT_EQ(mover->m_vspeed, 0.0f);
    EXPECT_EQ(mover->m_speed, 0.0f);
}

TEST_F(GameMotion, WrapAndSnapChecks)
{
    // Past the right edge of the 640 wide room: 650 - 640 = 10. On the left, -5 + 640 = 635.
    mover->SetPosition(650, 100);
    Call("move_wrap", {Real(1), Real(0), Real(0)});
    EXPECT_EQ(mover->m_x, 10.0f);
    mover->SetPosition(-5, 100);
    Call("move_wrap", {Real(1), Real(0), Real(0)});
    EXPECT_EQ(mover->m_x, 635.0f);
    // With a margin of 20 the lower limit is 480 + 20 = 500, which y reaches but does not pass.
    mover->SetPosition(-5, 500);
    Call("move_wrap", {Real(0), Real(1), Real(20)});
    EXPECT_EQ(mover->m_x, -5.0f) << "only the vertical wraps";
    EXPECT_EQ(mover->m_y, 500.0f) << "inside the margin";

    // An offset of 0.0005 still counts as snapped; the full pixel at 33 does not.
    mover->SetPosition(32.0005f, 48);
    EXPECT_EQ(Number("place_snapped", {Real(16), Real(16)}), 1);
    mover->SetPosition(33, 48);
    EXPECT_EQ(Number("place_snapped", {Real(16), Real(16)}), 0);
    EXPECT_EQ(Number("place_snapped", {Real(0), Real(16)}), 1) << "a snap of 0 is not checked";
}

TEST_F(GameMotion, DistancesToPointsAndObjects)
{
    EXPECT_EQ(Number("distance_to_point", {Real(105), Real(110)}), 0) << "inside the box";
    // The box ends at 115, so the gaps are 3 and 4 and the distance is 5.
    EXPECT_EQ(Number("distance_to_point", {Real(118), Real(119)}), 5);
    // 1000000 is the answer when there is no instance to measure to.
    EXPECT_EQ(Number("distance_to_object", {Real(1)}), 1000000);
    EXPECT_EQ(Number("distance_to_object", {Real(0)}), 1000000) << "never itself";
    // The wall starts 3 pixels right of and 4 below the mover's last pixel, which gives 5 again.
    world.Create(1, 100 + 15 + 3, 100 + 15 + 4);
    EXPECT_EQ(Number("distance_to_object", {Real(1)}), 5);
    // A gap of nearly 2^31 pixels each way is measured, not overflowed.
    world.Create(1, 2147483000.0f, -2147483000.0f);
    EXPECT_EQ(Number("distance_to_object", {Real(1)}), 5);
}

TEST_F(GameMotion, ContactOutsideAndBounce)
{
    // A maximum of 0 falls back to the limit of 1000 steps: 100 + 1000 = 1100.
    Call("move_contact_solid", {Real(0), Real(0)});
    EXPECT_EQ(mover->m_x, 1100.0f) << "no solid: 1000 steps at most";

    mover->SetPosition(100, 100);
    world.Create(1, 120, 100);
    // The wall starts at 120. At 104 the mover's last pixel is 104 + 15 = 119, and one more step
    // would overlap.
    Call("move_contact_solid", {Real(0), Real(0)});
    EXPECT_EQ(mover->m_x, 104.0f);

    mover->SetPosition(125, 100); // inside the wall
    Call("move_contact_solid", {Real(0), Real(0)});
    EXPECT_EQ(mover->m_x, 125.0f);
    // Clearing the wall would take 16 steps up, so the limit of 10 stops the mover at 90 while it
    // still overlaps.
    Call("move_outside_all", {Real(90), Real(10)});
    EXPECT_EQ(mover->m_y, 90.0f) << "at most 10 up";

    // One step of 2 to the right puts the last pixel at 105 + 15 = 120, inside the wall. A
    // vertical step alone stays free, so only the horizontal speed is turned round.
    mover->SetPosition(103, 100);
    mover->SetHSpeed(2);
    mover->SetVSpeed(1);
    Call("move_bounce_solid", {Real(0)});
    EXPECT_EQ(mover->m_hspeed, -2.0f);
    EXPECT_EQ(mover->m_vspeed, 1.0f);
}

TEST_F(GameMotion, RandomPlacementKeepsTheBoxInTheRoomOnTheSnap)
{
    // A fixed seed makes the twenty placements the same on every run.
    Random_SetSeed(42);
    for (int i = 0; i < 20; i++) {
        Call("move_random", {Real(16), Real(8)});
        EXPECT_EQ(std::fmod(mover->m_x, 16.0f), 0.0f);
        EXPECT_EQ(std::fmod(mover->m_y, 8.0f), 0.0f);
        EXPECT_TRUE(mover->m_x >= 0 && mover->m_x + 16 <= 640 && mover->m_y >= 0 && mover->m_y + 16 <= 480);
    }
}

TEST_F(GameMotion, PathsStartAndEnd)
{
    const int32_t empty = Path_Add();
    Call("path_start", {Real(empty), Real(2), Real(0), Real(1)});
    EXPECT_EQ(mover->PathTimeline().pathIndex, -1) << "a path of length 0";

    const int32_t line = Path_Add();
    Path_Get(line)->AddPoint(0, 0, 100);
    Path_Get(line)->AddPoint(50, 0, 100);
    // On a closed path position 1 is back at the first point. Left open, the path ends at x = 50,
    // which the checks below rely on.
    Path_Get(line)->SetClosed(false);
    // A negative speed runs the path backwards, so it starts at position 1, the end.
    Call("path_start", {Real(line), Real(-2), Real(0), Real(1)});
    EXPECT_EQ(mover->PathTimeline().pathIndex, line);
    EXPECT_EQ(mover->PathTimeline().pathPosition, 1.0f);
    EXPECT_EQ(mover->m_x, 50.0f) << "an absolute start moves to the start position";
    Call("path_end");
    EXPECT_EQ(mover->PathTimeline().pathIndex, -1);
}

TEST_F(GameMotion, PlanningSettingsGridsAndMissingPaths)
{
    // Zeros are raised to 1 for the three numbers, while the last one is a flag and stays false.
    Call("mp_potential_settings", {Real(0), Real(0), Real(0), Real(0)});
    EXPECT_EQ(g_MotionSettings.maxRotation, 1.0f);
    EXPECT_EQ(g_MotionSettings.rotationStep, 1.0f);
    EXPECT_EQ(g_MotionSettings.lookAhead, 1.0f);
    EXPECT_FALSE(g_MotionSettings.rotateOnSpot);
    // These settings are global, so the defaults are put back for other tests.
    g_MotionSettings = MotionPotentialSettings();

    const double grid = Number("mp_grid_create", {Real(0), Real(0), Real(10), Real(10), Real(16), Real(16)});
    Call("mp_grid_add_cell", {Real(grid), Real(2), Real(3)});
    // An occupied cell reads as -1, and so do a cell outside the grid and a grid that does not
    // exist. A free cell reads as 0.
    EXPECT_EQ(Number("mp_grid_get_cell", {Real(grid), Real(2), Real(3)}), -1);
    EXPECT_EQ(Number("mp_grid_get_cell", {Real(grid), Real(3), Real(3)}), 0);
    EXPECT_EQ(Number("mp_grid_get_cell", {Real(grid), Real(10), Real(0)}), -1) << "outside the grid";
    EXPECT_EQ(Number("mp_grid_get_cell", {Real(grid + 1), Real(0), Real(0)}), -1) << "no such grid";

    const int32_t path = Path_Add();
    // With cells of 16 pixels, the way runs from cell 0 to cell 9 of the top row (150 / 16 is
    // 9.4), clear of the occupied cell, so a path is found.
    EXPECT_EQ(Number("mp_grid_path", {Real(grid), Real(path), Real(8), Real(8), Real(150), Real(8), Real(0)}), 1);
    EXPECT_GE(Path_Get(path)->GetNumber(), 2);

    // The missing path stops the call with an error and no result, not with a 0 that would read as
    // "goal not reached".
    TestValue missing = Call("mp_linear_path", {Real(path + 7), Real(0), Real(0), Real(4), Real(0)});
    EXPECT_EQ(ScriptValue_Kind(&missing), VALUE_UNDEFINED);
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("Trying to assign to a non-existing path."), std::string::npos);
    // The error state outlives the call and would show up in later checks.
    Error_ResetState();
}

TEST_F(GameMotion, RoomOrderAndControl)
{
    EXPECT_EQ(Number("room_next", {Real(0)}), 1);
    EXPECT_EQ(Number("room_next", {Real(1)}), -1) << "the last room";
    EXPECT_EQ(Number("room_next", {Real(9)}), -1) << "no such room";
    EXPECT_EQ(Number("room_previous", {Real(1)}), 0);
    EXPECT_EQ(Number("room_previous", {Real(0)}), -1);
    EXPECT_EQ(Number("transition_exists", {Real(1)}), -1);

    // The builtin only records the request: the code holds the room's index until a later request,
    // here the restart, replaces it.
    Call("room_goto", {Real(1)});
    EXPECT_EQ(g_RoomChangeCode, 1);
    Call("game_restart");
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_RESTART) << "the last request wins";

    FakeClock clock;
    FakeClockScope scope(clock);
    // Each pair is milliseconds asked for and microseconds waited. 5000 ms is cut to 3 seconds, 20
    // ms gives 20000, and zero or a negative time does not wait.
    for (auto [ms, waited] : {std::pair{5000, 3000000}, {0, 0}, {-10, 0}, {20, 20000}}) {
        const int64_t before = clock.now;
        Call("sleep", {Real(ms)});
        EXPECT_GE(clock.now - before, waited) << ms;
        // Overshooting by less than one millisecond is accepted.
        EXPECT_LT(clock.now - before, waited + 1000) << ms;
    }
}

}  // namespace function_game_motion_test
