// The built-in variables: their registration order, and the conversions, slot clamps
// and side effects of their getters and setters, driven through variable access by id
// on an instance of a writer-made room.
#include "Files/Variable/Variable.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/IO.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run.h"
#include "Files/Code/VM.h"
#include "Files/Script/Script.h"
#include "support/CaptureConsole.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace variable_built_in_test {
// Error_SetRaiseHook takes a plain function, which cannot carry state, so the messages land in
// this namespace-level list. SetUp empties it, and a test therefore sees just the errors raised
// during its own run.
std::vector<std::string> g_errors;
void CaptureError(const char* message) { g_errors.push_back(message); }

ScriptValue Real(double number)
{
    ScriptValue value{};
    value.real = number;
    value.kind = VALUE_REAL;
    return value;
}

// Each test gets a fresh registry, a room with one object type and one instance of it in self.
// Tests reach a variable by name through Id, then read or write it by that id, which is the same
// path for instance and global variables.
class BuiltinVariableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_errors.clear();
        // The hook goes in before registration and room loading, so an error raised by either is
        // recorded too.
        Error_SetRaiseHook(CaptureError);
        Variable_RegisterBuiltIns();
        // The last number of each event entry is the code that OtherEvents looks for: 1 marks
        // Other 6, which the lives test expects, and 2 marks Other 9, which the health test
        // expects.
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objA", -1,
                                                 {{7, 6, 1}, {7, 9, 2}})})); // Other 6 and Other 9
        self = world.Create(0);
        // The console is swapped last, so output from loading the room does not end up in
        // console.text, which one test compares in full.
        saved = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown() override
    {
        // The capture console is a member of the fixture and dies with it, so the global pointer
        // has to go back to the earlier console first.
        DebugConsole = saved;
        // ArgumentsOfTheRunningScript points these globals at an array on its own stack. They are
        // cleared so that no later test reads through a dangling pointer.
        g_VMArguments = nullptr;
        g_VMArgumentCount = 0;
        // Undoes the registration of SetUp. RegistrationOrder compares the whole registry, so
        // entries left over from an earlier test would make it fail.
        Variable_BuiltIn_FreeAll();
        Error_SetRaiseHook(nullptr);
    }

    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns one. An unknown name is reported, and the test then goes on with the
    // negative id.
    static int32_t Id(const char* name)
    {
        int32_t id = Variable_BuiltIn_Find(name);
        EXPECT_GE(id, 0) << name;
        return id;
    }

    // The result starts as the real 0, so a getter that writes nothing reads as 0 here. A string
    // result belongs to the caller, who has to release it.
    ScriptValue Get(const char* name, int32_t index = ARRAY_NO_INDEX)
    {
        ScriptValue out = Real(0);
        Variable_GetByIndex(self, Id(name), index, &out);
        return out;
    }
    // Takes the real field without looking at the kind, so it suits numeric variables only. For a
    // result that may be undefined or a string, use Get.
    double Number(const char* name, int32_t index = ARRAY_NO_INDEX) { return Get(name, index).real; }
    // Passes on no result from the write. A test learns whether a write was refused or clamped by
    // reading the variable or the field afterwards.
    void Set(const char* name, double number, int32_t index = ARRAY_NO_INDEX)
    {
        ScriptValue value = Real(number);
        Variable_SetByIndex(self, Id(name), index, &value);
    }

    // Counts over all calls recorded in world since it was set up, so the result is a running
    // total and not the number since the last write. Each comparison adds 0 or 1.
    int OtherEvents(int code) const
    {
        int count = 0;
        for (const ObjectWorld::Call& c : world.calls) count += c.code == code;
        return count;
    }

    ObjectWorld world;
    CInstance* self = nullptr;
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

// Pins the position of every built-in name. A name inserted in the middle shifts all those after
// it, so a new variable has to be added here at the matching place. The instance variables form an
// unbroken block at the front, and its length must equal Variable_BuiltIn_InstanceCount.
TEST_F(BuiltinVariableTest, RegistrationOrder)
{
    const std::vector<std::string> instanceGroup = {
        "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
        "friction", "gravity", "gravity_direction", "in_collision_tree", "object_index", "id", "alarm", "solid",
        "visible", "persistent", "depth", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "sprite_index",
        "image_index", "image_single", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
        "sprite_yoffset", "image_xscale", "image_yscale", "image_angle", "image_alpha", "image_blend", "image_speed",
        "mask_index", "path_index", "path_position", "path_positionprevious", "path_speed", "path_scale",
        "path_orientation", "path_endaction", "timeline_index", "timeline_position", "timeline_speed",
        "timeline_running", "timeline_loop", "async_load", "event_data", "phy_rotation", "phy_position_x",
        "phy_position_y", "phy_angular_velocity", "phy_linear_velocity_x", "phy_linear_velocity_y", "phy_speed_x",
        "phy_speed_y", "phy_angular_damping", "phy_linear_damping", "phy_bullet", "phy_fixed_rotation", "phy_active",
        "phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_speed", "phy_dynamic", "phy_kinematic",
        "phy_sleeping", "phy_position_xprevious", "phy_position_yprevious", "phy_collision_points",
        "phy_collision_x", "phy_collision_y", "phy_col_normal_x", "phy_col_normal_y", "display_aa", "delta_time",
        "webgl_enabled", "layer"};
    // Alternative spellings such as background_color and background_colour are separate entries,
    // each with a position of its own.
    const std::vector<std::string> globalGroup = {
        "argument_relative", "argument", "argument0", "argument1", "argument2", "argument3", "argument4",
        "argument5", "argument6", "argument7", "argument8", "argument9", "argument10", "argument11", "argument12",
        "argument13", "argument14", "argument15", "argument_count", "debug_mode", "pointer_invalid", "pointer_null",
        "undefined", "NaN", "infinity", "room", "room_first", "room_last", "transition_kind", "transition_steps",
        "score", "lives", "health", "game_id", "game_guid", "game_display_name", "game_project_name",
        "game_save_id", "working_directory", "temp_directory", "program_directory", "instance_count",
        "instance_id", "room_width", "room_height", "room_caption", "room_speed", "room_persistent",
        "background_color", "background_showcolor", "background_colour", "background_showcolour",
        "background_visible", "background_foreground", "background_index", "background_x", "background_y",
        "background_width", "background_height", "background_htiled", "background_vtiled", "background_xscale",
        "background_yscale", "background_hspeed", "background_vspeed", "background_blend", "background_alpha",
        "view_enabled", "view_current", "view_visible", "view_xview", "view_yview", "view_wview", "view_hview",
        "view_xport", "view_yport", "view_wport", "view_hport", "view_angle", "view_hborder", "view_vborder",
        "view_hspeed", "view_vspeed", "view_object", "view_surface_id", "view_camera", "mouse_x", "mouse_y",
        "mouse_button", "mouse_lastbutton", "keyboard_key", "keyboard_lastkey", "keyboard_lastchar",
        "keyboard_string", "cursor_sprite", "show_score", "show_lives", "show_health", "caption_score",
        "caption_lives", "caption_health", "fps", "fps_real", "current_time", "current_year", "current_month",
        "current_day", "current_weekday", "current_hour", "current_minute", "current_second", "event_type",
        "event_number", "event_object", "event_action", "secure_mode", "error_occurred", "error_last",
        "application_surface", "font_texture_page_size", "os_type", "os_device", "os_version", "os_browser",
        "browser_width", "browser_height"};

    std::vector<std::string> registered;
    for (int32_t i = 0; i < Variable_BuiltIn_Count(); i++) registered.push_back(Variable_BuiltIn_GetName(i));
    std::vector<std::string> expected = instanceGroup;
    expected.insert(expected.end(), globalGroup.begin(), globalGroup.end());
    // A mismatch does not stop the test. The loop further down still indexes registered safely,
    // because that list was filled with exactly Variable_BuiltIn_Count names.
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(Variable_BuiltIn_InstanceCount(), int32_t(instanceGroup.size()));

    // Works in both directions: a name listed here must have settable false, and a name left out
    // must have it true. So background_width has to refuse writes while background_x has to accept
    // them.
    const std::set<std::string> readOnly = {
        "in_collision_tree", "object_index", "id", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom",
        "image_number", "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "path_index",
        "async_load", "event_data", "phy_mass", "phy_inertia", "phy_com_x", "phy_com_y", "phy_speed", "phy_dynamic",
        "phy_kinematic", "phy_sleeping", "phy_position_xprevious", "phy_position_yprevious", "phy_collision_points",
        "phy_collision_x", "phy_collision_y", "phy_col_normal_x", "phy_col_normal_y", "display_aa", "delta_time",
        "webgl_enabled", "argument_relative", "argument_count", "debug_mode", "pointer_invalid", "pointer_null",
        "undefined", "NaN", "infinity", "room_first", "room_last", "game_id", "game_guid", "game_display_name",
        "game_project_name", "game_save_id", "working_directory", "temp_directory", "program_directory",
        "instance_count", "instance_id", "background_width", "background_height", "view_current", "mouse_x",
        "mouse_y", "fps", "fps_real", "current_time", "current_year", "current_month", "current_day",
        "current_weekday", "current_hour", "current_minute", "current_second", "event_type", "event_number",
        "event_object", "event_action", "secure_mode", "application_surface", "os_type", "os_device", "os_version",
        "os_browser", "browser_width", "browser_height"};
    for (int32_t i = 0; i < Variable_BuiltIn_Count(); i++)
        EXPECT_EQ(Variable_BuiltIn_Get(i)->settable, readOnly.count(registered[size_t(i)]) == 0) << registered[size_t(i)];
}

// Writes go through the setters and are compared with what the getters return, which shows the
// conversion each setter applies on the way in.
TEST_F(BuiltinVariableTest, InstanceSettersThroughInstanceOperations)
{
    struct Case {
        const char* name;
        double written;
        double read;
    };
    // Direction wraps by whole turns and keeps its sign: 370 - 360 = 10, -450 + 360 = -90, and -90
    // is left alone instead of becoming 270. A blend of -1 wraps to the largest unsigned 32-bit
    // number. The x position is stored as a float, so 0.1 comes back as the nearest float widened
    // to double, and mask_index drops the fraction of 2.5.
    for (const Case& c : {Case{"direction", 370, 10}, Case{"direction", -90, -90}, Case{"direction", -450, -90},
                          Case{"image_blend", -1, 4294967295.0}, Case{"x", 0.1, double(0.1f)},
                          Case{"mask_index", 2.5, 2}}) {
        Set(c.name, c.written);
        EXPECT_EQ(Number(c.name), c.read) << c.name << " := " << c.written;
    }
    EXPECT_EQ(self->m_imageBlend, 0xFFFFFFFFu);
    // After the writes above, among them a new blend and mask, the instance must no longer carry
    // the plain-draw flag.
    EXPECT_FALSE(self->m_instanceFlags & INSTANCE_PLAIN_DRAW);

    // The first write gives hspeed the value 3. The direction is then changed behind the setter's
    // back, so the second write of the same 3 shows that an unchanged hspeed does not recompute
    // the direction: a recompute would overwrite the 45.
    Set("hspeed", 3);
    self->m_direction = 45;
    Set("hspeed", 3);
    EXPECT_EQ(self->m_direction, 45.0f);
}

// The steps share one instance and build on each other, so their order matters, above all for the
// path and timeline part.
TEST_F(BuiltinVariableTest, InstanceEdgeCases)
{
    // An index outside the alarm slots falls back to slot 0, both above the range (15) and below
    // it (-1). It is neither ignored nor an error.
    Set("alarm", 3, 15);
    EXPECT_EQ(self->m_alarm[0], 3);
    EXPECT_EQ(Number("alarm", -1), 3);
    // Alarm values round down, not toward zero: 2.7 becomes 2, and -0.5 becomes -1 where a plain
    // integer cast would give 0.
    Set("alarm", 2.7, 4);
    EXPECT_EQ(self->m_alarm[4], 2);
    Set("alarm", -0.5, 4);
    EXPECT_EQ(self->m_alarm[4], -1);

    struct FlagCase {
        const char* name;
        double value;
        uint32_t flag;
        bool set;
    };
    // Exactly 0.5 counts as false and 0.6 as true. For solid, -1 is true as well, so its test is
    // not simply "greater than 0.5". The solid rows alternate between set and clear, so a setter
    // that did nothing could not pass all three.
    for (const FlagCase& c : {FlagCase{"solid", 0.6, INSTANCE_SOLID, true}, FlagCase{"solid", 0.5, INSTANCE_SOLID, false},
                              FlagCase{"solid", -1, INSTANCE_SOLID, true},
                              FlagCase{"timeline_running", 0.6, INSTANCE_TIMELINE_RUNNING, true},
                              FlagCase{"timeline_running", 0.5, INSTANCE_TIMELINE_RUNNING, false},
                              FlagCase{"visible", 0.5, INSTANCE_VISIBLE, false}}) {
        Set(c.name, c.value);
        EXPECT_EQ((self->m_instanceFlags & c.flag) != 0, c.set) << c.name << " " << c.value;
    }

    // A negative image_single means no fixed image: the animation speed goes to 1, and the getter
    // reports -1 again.
    Set("image_single", -1);
    EXPECT_EQ(self->m_imageSpeed, 1.0f);
    EXPECT_EQ(Number("image_single"), -1);

    // The instance has no path and timeline data yet, even though timeline_running was written
    // above, because that one lives in the instance flags. Without the data, timeline_speed reads
    // as -1. After the two position writes it reads as 1. The path position is also clamped, from
    // 1.5 to 1.
    ASSERT_FALSE(self->HasPathTimeline());
    EXPECT_EQ(Number("timeline_speed"), -1);
    Set("path_position", 1.5);
    EXPECT_EQ(Number("path_position"), 1);
    Set("timeline_position", 0);
    EXPECT_EQ(Number("timeline_speed"), 1);

    // Read-only variables ignore writes.
    int32_t id = self->m_id;
    Set("id", 5);
    Set("image_number", 9);
    EXPECT_EQ(self->m_id, id);
    EXPECT_EQ(Number("id"), id);

    // Two depth writes to one instance leave a single entry in the list of depth changes, while
    // the field already holds the latest value, 20.
    Set("depth", 10);
    Set("depth", 20);
    EXPECT_EQ(Instance_DepthChanges().count, 1);
    EXPECT_EQ(self->m_depth, 20.0f);
}

// The getters read the running script's arguments through g_VMArguments and g_VMArgumentCount, so
// a local array can stand for the call.
TEST_F(BuiltinVariableTest, ArgumentsOfTheRunningScript)
{
    ScriptValue arguments[2] = {Real(4), Real(5)};
    g_VMArguments = arguments;
    g_VMArgumentCount = 2;
    EXPECT_EQ(Number("argument1"), 5);
    // With two arguments, argument2 is one past the end. By name it reads as undefined without
    // raising an error, while the indexed form argument[2] below also gives undefined but does
    // raise one.
    ScriptValue missing = Get("argument2");
    EXPECT_EQ(ScriptValue_Kind(&missing), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Number("argument_count"), 2);
    // Has to come before the indexed read, which adds a message to the list.
    EXPECT_TRUE(g_errors.empty());
    ScriptValue read = Get("argument", 2);
    EXPECT_EQ(ScriptValue_Kind(&read), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(g_errors, std::vector<std::string>{"illegal access of argument, argument is not provided to script"});
    // The setter writes into the caller's array itself, so the new 8 shows up in arguments[1].
    Set("argument", 8, 1);
    Set("argument", 9, 2); // beyond the list: nothing is written
    EXPECT_EQ(arguments[1].real, 8);
}

TEST_F(BuiltinVariableTest, GlobalEdgeCases)
{
    // View indices outside the range, 9 and -1, both end up at view 0. The two writes use
    // different numbers, so the second check cannot pass on the value left by the first.
    Set("view_xview", 33, 9);
    EXPECT_EQ(Run_Room->m_views[0].xview, 33.0f);
    Set("view_xview", 44, -1);
    EXPECT_EQ(Number("view_xview", 0), 44);

    // The event fires when the value crosses from above zero to zero or below, not on each write
    // at or below zero. Lives going 1 to 0 triggers it and 0 to -1 does not; health does the same
    // with 100 to 0 and then -5.
    g_Lives = 1;
    Set("lives", 0);
    Set("lives", -1);
    EXPECT_EQ(OtherEvents(1), 1);
    g_Health = 100;
    Set("health", 0);
    Set("health", -5);
    EXPECT_EQ(OtherEvents(2), 1);

    // The flag is global and would leak into other tests, so it is saved and put back. The checks
    // in between are EXPECTs, which do not return early, so the restore is always reached.
    bool version2 = g_Version2;
    g_Version2 = false;
    Run_Room->m_speed = 30;
    // With the flag off, 0.4 is refused and the speed stays 30, while 0.6 is accepted and then
    // stored as the whole number 0. The limit is therefore tested on the value before its fraction
    // is dropped.
    Set("room_speed", 0.4);
    EXPECT_EQ(Run_Room->m_speed, 30);
    Set("room_speed", 0.6);
    EXPECT_EQ(Run_Room->m_speed, 0);
    g_Version2 = version2;

    // Written twice to show that the message is printed on each write and not just once. The full
    // comparison below also proves that nothing earlier in this test wrote to the console.
    for (int i = 0; i < 2; i++) Set("transition_kind", 5);
    EXPECT_EQ(Number("transition_kind"), 0);
    const std::string line = "BUG: Room transitions don't function well - setting to 0 - look at Variable_BuiltIn "
                             "SV_TransitionKind() .\n";
    EXPECT_EQ(console.text, line + line);

    // Out-of-range input codes are dropped, not clamped: key 300 leaves 65 in place, and button 4
    // leaves the 2 written just before.
    IO_SetCurrentKey(65);
    Set("keyboard_key", 300);
    EXPECT_EQ(IO_GetCurrentKey(), 65);
    Set("mouse_button", 2);
    Set("mouse_button", 4);
    EXPECT_EQ(Number("mouse_button"), 2);

    // The count itself is the first index past the end and gives TARGET_NOONE; valid indices run
    // from 0 to count - 1. The fixture created just one instance, so index 0 has to be self.
    EXPECT_EQ(Number("instance_id", int32_t(Number("instance_count"))), TARGET_NOONE);
    EXPECT_EQ(Number("instance_id", 0), self->m_id);
    ScriptValue caption = Get("caption_score");
    EXPECT_STREQ(ScriptValue_GetStringPtr(&caption), "Score: '");
    // The text belongs to this value, so the release comes after the comparison that reads it.
    ScriptValue_Release(&caption);
}
} // namespace
