// The room builtins, called through the registry as compiled code calls them.
#include "Files/Function/Function_Resource.h"

#include "Files/Background/Background.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "Files/Room/Camera.h"
#include "support/ScriptValues.h"
#include "tests/Files/Room/RoomFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace function_room_test {

// Calls room builtins by name and checks what they return against the room table, the camera
// manager and the last error. Call registers the builtins on the first miss, hands over pointers
// to its arguments and returns the result. The first two tests load their own rooms. The RoomEdits
// tests choose a major version through Open, which has to come before any builtin call because it
// loads the rooms and fills the registry for that version.
TestValue Call(const char* name, std::vector<TestValue> args)
{
    int32_t index = -1;
    if (!Function_Find(name, &index))
        Function_RegisterResource();
    EXPECT_TRUE(Function_Find(name, &index)) << name;
    // The pointers aim into args, which must not grow or shrink between here and the call.
    std::vector<ScriptValue*> pointers;
    for (TestValue& arg : args)
        pointers.push_back(&arg);
    TestValue result;
    Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
    return result;
}

TEST(RoomBuiltins, ExistNameAddDuplicateAssign)
{
    datafile::Room a;
    a.name = "rmStart";
    a.width = 123;
    RoomFile file(GameWithRooms({a, std::nullopt}));
    ASSERT_TRUE(file.LoadRooms());

    EXPECT_EQ(Call("room_exists", {Real(0)}).real, 1.0);
    EXPECT_EQ(Call("room_exists", {Real(1)}).real, 0.0);
    TestValue name = Call("room_get_name", {Real(0)});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "rmStart");
    // An index past the table yields this placeholder text, so the caller still gets a string.
    name = Call("room_name", {Real(5)});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&name), "<undefined>");

    // Slots 0 and 1 are counted although 1 is empty: the new room goes to the end instead of
    // filling the gap.
    EXPECT_EQ(Call("room_add", {}).real, 2.0);
    // Duplicating the empty slot fails without using up an index, so the next successful duplicate
    // is 3.
    EXPECT_EQ(Call("room_duplicate", {Real(1)}).real, -1.0);
    EXPECT_EQ(Call("room_duplicate", {Real(0)}).real, 3.0);
    EXPECT_EQ(Room_Get(3)->m_width, 123);

    // Clears the last error so that the text found below can only come from this room_assign.
    Error_SetLast(nullptr);
    TestValue r = Call("room_assign", {Real(2), Real(1)});
    EXPECT_EQ(r.kind, uint32_t(VALUE_UNDEFINED));
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("Error assigning a room."), std::string::npos);
    // The destination comes first and the source second: room 2 takes the width 123 of room 0.
    Call("room_assign", {Real(2), Real(0)});
    EXPECT_EQ(Room_Get(2)->m_width, 123);
}

TEST(RoomBuiltins, ADuplicatesViewCamerasOutliveTheEndOfARoom)
{
    // The camera manager is global, so the test shuts it down at both ends to keep its cameras
    // apart from those of other tests.
    Camera_Shutdown();
    datafile::Room a;
    a.name = "rmA";
    a.views.resize(2);
    datafile::DataFile df = GameWithRooms({a});
    df.header.majorVersion = 2;
    RoomFile file(df);
    ASSERT_TRUE(file.LoadRooms());
    const CRoom* source = Room_Get(0);
    // A running copy's clones, as a room start makes them, are swept at its end.
    const int32_t running = g_CameraManager.CloneCamera(source->m_views[0].cameraId)->m_id;

    const int32_t index = int32_t(Call("room_duplicate", {Real(0)}).real);
    const CRoom* copy = Room_Get(index);
    ASSERT_NE(copy, nullptr);
    // The running clone is the control case. It vanishes here, which shows that the sweep did run
    // and that the duplicate's cameras survived it.
    g_CameraManager.EndRoom();
    EXPECT_EQ(g_CameraManager.GetCamera(running), nullptr);
    for (int view : {0, 1}) {
        const int32_t id = copy->m_views[view].cameraId;
        // The duplicate needs cameras of its own; with shared ids, a change to one room's view
        // would show in the other.
        EXPECT_NE(id, source->m_views[view].cameraId) << view;
        const CCamera* camera = g_CameraManager.GetCamera(id);
        ASSERT_NE(camera, nullptr) << view;
        // The cameras are temporary like the running clone, so m_keep is the mark that sets them
        // apart.
        EXPECT_TRUE(camera->m_temporary && camera->m_keep) << view;
    }
    // The data has two views only, so the third has no camera to clone.
    EXPECT_EQ(copy->m_views[2].cameraId, -1);
    Camera_Shutdown();
}

// Two rooms and one background, with the registry of a game of that major version.
class RoomEdits : public ::testing::Test {
protected:
    // Loads the rooms first, then empties and refills the registry, because the set of builtins
    // depends on the major version of the loaded game. A registry left from another test could
    // hold the wrong set.
    void Open(uint32_t major)
    {
        datafile::Room a;
        a.name = "rmA";
        datafile::DataFile df = GameWithRooms({a, std::nullopt});
        df.header.majorVersion = major;
        file = std::make_unique<RoomFile>(df);
        ASSERT_TRUE(file->LoadRooms());
        Background_Set(0, std::make_unique<CBackground>());
        Function_FreeAll();
        Function_RegisterResource();
        Error_ResetState();
        Error_SetHeadless(true);
    }
    void TearDown() override
    {
        Background_Shutdown();
        Function_FreeAll();
        Error_ResetState();
        file.reset();
    }
    static bool Reported(const char* message)
    {
        // There may be no last error, hence the null test. Reading also resets the state, so a
        // second check for the same message gives false.
        const CountedString* last = Error_GetLast();
        bool found = Error_GetOccurred() && last && std::string(last->text).find(message) != std::string::npos;
        Error_ResetState();
        Error_SetHeadless(true);
        return found;
    }

    std::unique_ptr<RoomFile> file;
};

TEST_F(RoomEdits, ViewPortsAndCamerasOfVersion2Games)
{
    Open(2);
    // Room 1 is an empty slot.
    EXPECT_EQ(ArrayReals(Call("room_get_viewport", {Real(1), Real(0)})), std::vector<double>(5, 0.0));
    // Views run from 0 to 7. View 8 answers with the same five zeros as an empty room slot.
    EXPECT_EQ(ArrayReals(Call("room_get_viewport", {Real(0), Real(8)})), std::vector<double>(5, 0.0));
    // After the room and view come visible, x, y, width and height, and the getter returns them in
    // that order.
    Call("room_set_viewport", {Real(0), Real(2), Real(1), Real(10), Real(20), Real(300), Real(200)});
    EXPECT_EQ(ArrayReals(Call("room_get_viewport", {Real(0), Real(2)})), (std::vector<double>{1, 10, 20, 300, 200}));
    EXPECT_EQ(Call("room_get_camera", {Real(0), Real(8)}).real, -1.0);
    // The camera id is stored as given; this test creates no camera 12.
    Call("room_set_camera", {Real(0), Real(3), Real(12)});
    EXPECT_EQ(Call("room_get_camera", {Real(0), Real(3)}).real, 12.0);
    int32_t index = -1;
    // Asks the registry directly, because Call would register the builtins again and fail the test
    // on a missing name.
    EXPECT_FALSE(Function_Find("room_set_view", &index));
}

TEST_F(RoomEdits, LegacyViewsOutsideZeroToSevenChangeNothing)
{
    Open(1);
    // Room, view and visible = 1, followed by the numbers 3 to 15, make sixteen arguments. Since
    // visible is 1, a write to a wrong view would show in the loop below.
    std::vector<TestValue> args = {Real(0), Real(0), Real(1)};
    for (int32_t i = 3; i < 16; i++) args.push_back(Real(i));
    for (double number : {8.0, -1.0}) {
        args[1] = Real(number);
        Call("room_set_view", args);
    }
    CRoom* room = Room_Get(0);
    for (const RoomView& v : room->m_views) EXPECT_FALSE(v.visible);
    args[1] = Real(7);
    Call("room_set_view", args);
    EXPECT_TRUE(room->m_views[7].visible);
    // The first number after visible is the view's x and the last is its object, so 3 and 15 check
    // both ends of the argument list.
    EXPECT_EQ(room->m_views[7].xview, 3.0f);
    EXPECT_EQ(room->m_views[7].object, 15);
    EXPECT_EQ(room->m_views[7].cameraId, -1);
    TestValue none = Call("room_set_width", {Real(0), Real(999)});
    EXPECT_EQ(ScriptValue_Kind(&none), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(room->m_width, 999);
}

TEST_F(RoomEdits, TilesTakeTheirAlphaByteAndTheBackgroundIsCheckedFirst)
{
    Open(1);
    struct Case {
        double alpha;
        uint32_t colour;
    };
    // Alpha is clamped to 0..1, scaled to 255 and cut to a whole number in the top byte: 0.5 gives
    // 127.5, so 0x7F, while 2 gives 0xFF and -1 gives 0x00. The low three bytes stay white.
    for (const Case& c : {Case{0.5, 0x7FFFFFFF}, Case{2, 0xFFFFFFFF}, Case{-1, 0x00FFFFFF}}) {
        const double id = Call("room_tile_add_ext", {Real(0), Real(0), Real(1), Real(2), Real(3), Real(4), Real(5),
                                                     Real(6), Real(7), Real(2), Real(3), Real(c.alpha)})
                              .real;
        const RoomTileRecord& tile = Room_Get(0)->m_data->tiles.back();
        EXPECT_EQ(tile.id, int32_t(id));
        EXPECT_EQ(tile.colour, c.colour) << c.alpha;
        EXPECT_EQ(tile.xscale, 2.0f);
    }
    const std::vector<TestValue> plain = {Real(0), Real(0), Real(0), Real(0), Real(8), Real(8), Real(0), Real(0), Real(0)};
    Call("room_tile_add", plain);
    EXPECT_EQ(Room_Get(0)->m_data->tiles.back().colour, 0xFFFFFFFFu);

    // A missing background is reported even for a missing room; a missing room alone is not.
    EXPECT_EQ(Call("room_tile_add", {Real(1), Real(5), Real(0), Real(0), Real(8), Real(8), Real(0), Real(0), Real(0)})
                  .real,
              -1.0);
    EXPECT_TRUE(Reported("Background does not exist."));
    // Reported has just cleared the state, so the check for no error below speaks for this call
    // alone.
    EXPECT_EQ(Call("room_tile_add", {Real(1), Real(0), Real(0), Real(0), Real(8), Real(8), Real(0), Real(0), Real(0)})
                  .real,
              -1.0);
    EXPECT_FALSE(Error_GetOccurred());
    Call("room_tile_clear", {Real(0)});
    EXPECT_TRUE(Room_Get(0)->m_data->tiles.empty());
}

TEST_F(RoomEdits, InstanceRecordsTakeConsecutiveIdsAndClearKeepsThem)
{
    Open(1);
    // Positions lose their fraction in the record: 10.7 is read back as 10 below.
    const double first = Call("room_instance_add", {Real(0), Real(10.7), Real(20.2), Real(0)}).real;
    const double second = Call("room_instance_add", {Real(0), Real(1), Real(2), Real(0)}).real;
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Call("room_instance_add", {Real(1), Real(1), Real(2), Real(0)}).real, -1.0);
    Call("room_instance_clear", {Real(0)});
    const std::vector<RoomInstanceRecord>& records = Room_Get(0)->m_data->instances;
    // The next line indexes size() - 2, which would wrap around with fewer than two records, so
    // this has to be a fatal check.
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[records.size() - 2].x, 10);
    EXPECT_EQ(records.back().id, int32_t(second));
    EXPECT_EQ(records.back().colour, 0xFFFFFFFFu);
}

} // namespace
