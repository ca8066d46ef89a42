// The physics registrar: its 98 names with their argument counts, in their order, and
// calls short of arguments refused before any is read.
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Physics.h"
#include "Files/Physics/Physics.h"

#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Holds the expected registration as text, one name:count word per builtin, against which the
// registrar is checked. The first test splits the table into words and compares them with the
// registry's rows from index 0 on. The second walks the same registry and calls its builtins with
// too few arguments, looking for the error each one raises. Registry and error state are global,
// so both tests empty the registry before registering and again at the end.
const char* const kPhysicsRows = R"(
physics_world_create:1 physics_world_gravity:2 physics_world_update_speed:1 physics_world_update_iterations:1
physics_world_draw_debug:1 physics_pause_enable:1
physics_fixture_create:0 physics_fixture_set_kinematic:1 physics_fixture_set_awake:2 physics_fixture_set_density:2
physics_fixture_set_restitution:2 physics_fixture_set_friction:2 physics_fixture_set_collision_group:2
physics_fixture_set_sensor:2 physics_fixture_set_linear_damping:2 physics_fixture_set_angular_damping:2
physics_fixture_set_circle_shape:2 physics_fixture_set_box_shape:3 physics_fixture_set_edge_shape:5
physics_fixture_set_polygon_shape:1 physics_fixture_set_chain_shape:2 physics_fixture_add_point:3
physics_fixture_bind:2 physics_fixture_bind_ext:4 physics_fixture_delete:1
physics_apply_force:4 physics_apply_impulse:4 physics_apply_angular_impulse:1 physics_apply_local_force:4
physics_apply_local_impulse:4 physics_apply_torque:1 physics_mass_properties:4 physics_draw_debug:0
physics_test_overlap:4 physics_remove_fixture:2 physics_get_friction:1 physics_get_density:1
physics_get_restitution:1 physics_set_friction:2 physics_set_density:2 physics_set_restitution:2
physics_joint_distance_create:7 physics_joint_rope_create:8 physics_joint_revolute_create:11
physics_joint_prismatic_create:13 physics_joint_pulley_create:12 physics_joint_wheel_create:12
physics_joint_gear_create:5 physics_joint_weld_create:8 physics_joint_friction_create:7
physics_joint_enable_motor:2 physics_joint_get_value:2 physics_joint_set_value:3 physics_joint_delete:1
physics_particle_create:8 physics_particle_delete:1 physics_particle_delete_region_circle:3
physics_particle_delete_region_box:4 physics_particle_delete_region_poly:1 physics_particle_set_flags:2
physics_particle_set_category_flags:2 physics_particle_draw:4 physics_particle_draw_ext:9 physics_particle_count:0
physics_particle_get_data:2 physics_particle_get_data_particle:2 physics_particle_group_begin:12
physics_particle_group_circle:2 physics_particle_group_box:3 physics_particle_group_polygon:1
physics_particle_group_add_point:3 physics_particle_group_end:0 physics_particle_group_join:2
physics_particle_group_delete:1 physics_particle_group_count:1 physics_particle_group_get_data:3
physics_particle_group_get_mass:1 physics_particle_group_get_inertia:1 physics_particle_group_get_centre_x:1
physics_particle_group_get_centre_y:1 physics_particle_group_get_vel_x:1 physics_particle_group_get_vel_y:1
physics_particle_group_get_ang_vel:1 physics_particle_group_get_x:1 physics_particle_group_get_y:1
physics_particle_group_get_angle:1 physics_particle_set_group_flags:2 physics_particle_get_group_flags:1
physics_particle_get_max_count:0 physics_particle_get_radius:0 physics_particle_get_density:0
physics_particle_get_damping:0 physics_particle_get_gravity_scale:0 physics_particle_set_max_count:1
physics_particle_set_radius:1 physics_particle_set_density:1 physics_particle_set_damping:1
physics_particle_set_gravity_scale:1
)";

TEST(FunctionPhysics, RegistersItsNinetyEightNamesInOrder)
{
    // Rows left by an earlier test in the same process would shift the indexes and add to the
    // count, and the comparison from index 0 would fail.
    Function_FreeAll();
    Function_RegisterPhysics();
    std::vector<std::string> expected, registered;
    std::istringstream words(kPhysicsRows);
    // Extraction skips spaces and newlines alike, so the table's line breaks carry no meaning, but
    // the order of its words does.
    for (std::string word; words >> word;) expected.push_back(word);
    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        Function_GetByIndex(i, &name, &implementation, &count);
        // Checked here because the rows compared below carry just the name and the count, and
        // would still match if a function were null.
        EXPECT_NE(implementation, nullptr) << name;
        registered.push_back(std::string(name) + ":" + std::to_string(count));
    }
    // The number is written out rather than taken from the table, so a name dropped from both the
    // table and the registrar still fails here.
    EXPECT_EQ(registered.size(), 98u);
    EXPECT_EQ(registered, expected);
    Function_FreeAll();
}

TEST(FunctionPhysics, CallsWithoutTheirArgumentsAreRefusedBeforeAnyIsRead)
{
    Function_FreeAll();
    Function_RegisterPhysics();
    Error_ResetState();
    // Set after the reset, here and at the end of each pass, so that the setting holds even if the
    // reset clears it.
    Error_SetHeadless(true);
    for (int32_t i = 0; i < Function_Count(); i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        Function_GetByIndex(i, &name, &implementation, &count);
        // Registered with one argument, it reads none.
        if (count == 0 || std::string(name) == "physics_particle_group_polygon") continue;
        TestValue result;
        // The count is 0 and the argument array is null, so a builtin that read its first argument
        // before checking the count would go through a null pointer.
        Function_CallByIndex(nullptr, nullptr, &result, 0, i, nullptr);
        const CountedString* last = Error_GetLast();
        // The && chain tests the pointer and its text before a std::string is built from them. The
        // message is searched rather than compared whole, and must carry the builtin's own name,
        // as in "physics_world_create() - wrong number of arguments".
        EXPECT_TRUE(Error_GetOccurred() && last && last->text &&
                    std::string(last->text).find(std::string(name) + "() - wrong number of arguments") !=
                        std::string::npos)
            << name;
        // A refused call must not leave an answer behind.
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED) << name;
        // Clears this builtin's error, so the next pass cannot succeed on a leftover one.
        Error_ResetState();
        Error_SetHeadless(true);
    }
    // One short of the two it reads.
    int32_t box = -1;
    // Stops the test if the name is missing, since the call below would otherwise use index -1.
    ASSERT_TRUE(Function_Find("physics_particle_group_box", &box));
    TestValue width = Real(4), result;
    // Arguments are handed over as an array of pointers to values, not as an array of values.
    ScriptValue* one[] = {&width};
    // With one argument a check for an empty call would let this through, so the refusal has to
    // come from comparing the count with two. The registered count is 3, which is not what the
    // builtin checks against.
    Function_CallByIndex(nullptr, nullptr, &result, 1, box, one);
    EXPECT_TRUE(Error_GetOccurred());
    Error_ResetState();
    // Releases the physics state as well as the registry, so that neither carries over into a
    // later test.
    Physics_FreeAll();
    Function_FreeAll();
}

} // namespace
