// Layer builtins on whole layers and on instances: the registry after start-up, every
// builtin's count message and its answer to a missing layer or element, and what each
// does to the room's records.
#include "Files/Room/Function_Layer.h"

#include "Files/Runner/Runner.h"
#include "tests/Files/Room/LayerBuiltinFixture.h"

#include <sstream>

namespace function_layer_test {

// The layer family in registration order, "name:count".
const char* const kLayerNames = R"(
layer_create:2 layer_destroy:1 layer_exists:1 layer_get_id:1 layer_get_id_at_depth:1 layer_get_all:0
layer_get_name:1 layer_get_depth:1 layer_depth:2 layer_x:2 layer_y:2 layer_hspeed:2 layer_vspeed:2
layer_get_x:1 layer_get_y:1 layer_get_hspeed:1 layer_get_vspeed:1 layer_set_visible:2 layer_get_visible:1
layer_script_begin:2 layer_script_end:2 layer_get_script_begin:1 layer_get_script_end:1 layer_shader:2
layer_get_shader:1 layer_set_target_room:1 layer_get_target_room:0 layer_reset_target_room:0
layer_force_draw_depth:2 layer_is_draw_depth_forced:0 layer_get_forced_depth:0
layer_add_instance:2 layer_has_instance:2 layer_destroy_instances:1 instance_activate_layer:1
instance_deactivate_layer:1 layer_instance_get_instance:1 layer_get_all_elements:1 layer_get_element_layer:1
layer_get_element_type:1 layer_element_move:2
layer_background_create:2 layer_background_destroy:1 layer_background_exists:2 layer_background_get_id:1
layer_sprite_create:4 layer_sprite_destroy:1 layer_sprite_exists:2 layer_sprite_get_id:2 layer_tile_create:8
layer_tile_destroy:1 layer_tile_exists:2
layer_background_visible:2 layer_background_htiled:2 layer_background_vtiled:2 layer_background_stretch:2
layer_background_xscale:2 layer_background_yscale:2 layer_background_blend:2 layer_background_alpha:2
layer_background_index:2 layer_background_speed:2 layer_background_sprite:2 layer_background_change:2
layer_sprite_change:2 layer_sprite_index:2 layer_sprite_speed:2 layer_sprite_xscale:2 layer_sprite_yscale:2
layer_sprite_angle:2 layer_sprite_blend:2 layer_sprite_alpha:2 layer_sprite_x:2 layer_sprite_y:2
layer_tile_change:2 layer_tile_x:2 layer_tile_y:2 layer_tile_xscale:2 layer_tile_yscale:2 layer_tile_alpha:2
layer_tile_blend:2 layer_tile_visible:2 layer_tile_region:5
layer_background_get_visible:1 layer_background_get_htiled:1 layer_background_get_vtiled:1
layer_background_get_stretch:1 layer_background_get_xscale:1 layer_background_get_yscale:1
layer_background_get_blend:1 layer_background_get_alpha:1 layer_background_get_index:1
layer_background_get_speed:1 layer_background_get_sprite:1 layer_sprite_get_sprite:1 layer_sprite_get_index:1
layer_sprite_get_speed:1 layer_sprite_get_xscale:1 layer_sprite_get_yscale:1 layer_sprite_get_angle:1
layer_sprite_get_blend:1 layer_sprite_get_alpha:1 layer_sprite_get_x:1 layer_sprite_get_y:1
layer_tile_get_sprite:1 layer_tile_get_visible:1 layer_tile_get_x:1 layer_tile_get_y:1 layer_tile_get_xscale:1
layer_tile_get_yscale:1 layer_tile_get_blend:1 layer_tile_get_alpha:1 layer_tile_get_region:1
layer_tilemap_create:6 layer_tilemap_destroy:1 layer_tilemap_exists:2 layer_tilemap_get_id:1 draw_tile:5
draw_tilemap:3
tile_set_empty:1 tile_set_index:2 tile_set_mirror:2 tile_set_flip:2 tile_set_rotate:2 tile_get_empty:1
tile_get_index:1 tile_get_mirror:1 tile_get_flip:1 tile_get_rotate:1
tilemap_get:3 tilemap_set:4 tilemap_get_at_pixel:3 tilemap_set_at_pixel:4 tilemap_get_cell_x_at_pixel:3
tilemap_get_cell_y_at_pixel:3 tilemap_clear:2 tilemap_get_frame:1 tilemap_get_mask:1 tilemap_set_mask:2
tilemap_get_global_mask:0 tilemap_set_global_mask:1 tilemap_get_tileset:1 tilemap_tileset:2
tilemap_get_tile_width:1 tilemap_get_tile_height:1 tilemap_get_width:1 tilemap_get_height:1
tilemap_set_width:2 tilemap_set_height:2 tilemap_get_x:1 tilemap_get_y:1 tilemap_x:2 tilemap_y:2
tileset_get_name:1 tileset_get_texture:1 tileset_get_uvs:1
)";

// These names form a stretch of the registry apart from the layer family, so they are kept and
// compared as their own list. The order and the number after each colon both matter, because each
// entry is matched as one whole string.
const char* const kLegacyTileNames = R"(
tile_add:8 tile_delete:1 tile_exists:1 tile_get_count:0 tile_get_id:1 tile_get_ids:0 tile_get_ids_at_depth:1
tile_get_x:1 tile_get_y:1 tile_get_left:1 tile_get_top:1 tile_get_width:1 tile_get_height:1 tile_get_depth:1
tile_get_visible:1 tile_get_xscale:1 tile_get_yscale:1 tile_get_blend:1 tile_get_alpha:1 tile_get_background:1
tile_set_visible:2 tile_set_background:2 tile_set_region:5 tile_set_position:3 tile_set_depth:2
tile_set_scale:3 tile_set_blend:2 tile_set_alpha:2 tile_layer_delete:1 tile_layer_delete_at:3
tile_layer_find:3 tile_layer_shift:3 tile_layer_hide:1 tile_layer_show:1 tile_layer_depth:2
)";

// Splits on any run of whitespace, so the line breaks and row lengths in the raw-string lists are
// layout only and can change freely. The order of the words is kept, and an empty text gives an
// empty list.
std::vector<std::string> Words(const char* text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The registry's names from `first` on, `count` of them, as "name:count".
std::vector<std::string> RegisteredFrom(const std::string& first, size_t count)
{
    // Stays -1 if the lookup finds nothing. The loop's i >= 0 test then skips every step and the
    // caller gets an empty vector, which fails its comparison instead of reading a bad index.
    int32_t at = -1;
    EXPECT_TRUE(Function_Find(first.c_str(), &at)) << first;
    std::vector<std::string> out;
    // Also stops at the end of the registry, so a family cut short comes back with fewer entries
    // than asked for and shows up as a mismatch.
    for (int32_t i = at; i >= 0 && i < Function_Count() && out.size() < count; i++) {
        const char* name = nullptr;
        BuiltinFunction f = nullptr;
        int32_t argc = 0;
        Function_GetByIndex(i, &name, &f, &argc);
        // Joins name and count so that one vector comparison checks both along with the order:
        // layer_x registered with two arguments becomes "layer_x:2".
        out.push_back(std::string(name) + ":" + std::to_string(argc));
    }
    return out;
}

// Runs the real start-up registration and compares consecutive registry entries, so a builtin
// added, dropped or moved inside a family fails here even when its own behaviour is right.
TEST(LayerRegistry, StartUpRegistersTheLayerAndLegacyTileNamesInOrder)
{
    // The checks below depend on positions and on the total count, so registration has to start
    // from an emptied registry.
    Function_FreeAll();
    CapturedConsole startup(StartupConsole);
    InitLUMFunctions();

    const std::vector<std::string> layers = Words(kLayerNames);
    // RegisteredFrom fetches only as many entries as the list holds, so a name lost from the end
    // of the list would still compare equal. The fixed size catches that, and it has to change
    // together with the list.
    ASSERT_EQ(layers.size(), 156u);
    EXPECT_EQ(RegisteredFrom("layer_create", layers.size()), layers);
    // The last family ends with them.
    int32_t last = -1;
    // Uses the list's final name. If the lookup fails, last stays -1 and cannot equal the final
    // index of a filled registry.
    Function_Find("tileset_get_uvs", &last);
    EXPECT_EQ(last, Function_Count() - 1);

    const std::vector<std::string> tiles = Words(kLegacyTileNames);
    EXPECT_EQ(RegisteredFrom("tile_add", tiles.size()), tiles);
    // An index is a place in registration order, so comparing the three shows which family was
    // registered before which.
    int32_t tileAdd = -1, math = -1, file = -1;
    Function_Find("tile_add", &tileAdd);
    Function_Find("sqrt", &math);
    Function_Find("file_exists", &file);
    EXPECT_LT(math, tileAdd) << "in the graphics group, after the math family";
    EXPECT_LT(tileAdd, file) << "and before the file family";
    // Leaves the registry empty again, as this test filled it with the whole start-up set.
    Function_FreeAll();
}

// ---- every builtin's count message and missing-layer answer ----

struct MissingCase {
    // Name of the builtin to call, also used to label each failed check.
    const char* name;
    // The correct number of arguments. The test passes one more than this to provoke the count
    // message.
    int32_t count;
    // Answer to a wrong argument count. It need not be -1: layer_exists and layer_get_x give 0,
    // and layer_instance_get_instance gives -4.
    double wrongCountResult;
    const char* countMessage;
    // A call with the right count whose first value, 999, matches no layer or element. It is empty
    // for a builtin that takes no arguments.
    std::vector<double> missingArgs;
    // Answer to missingArgs, or -999 as a marker that the builtin has no missing-layer case and
    // the second call is skipped.
    double missingResult;
    // Compared exactly, including the closing newline that console text carries and error text
    // does not.
    const char* warning; // on the debug console, "" for silence
    const char* error;   // shown as a non-fatal error, "" for none
};

// The answers follow no single pattern, so each row spells out its own. layer_get_x gives 0 in
// silence, layer_get_visible gives 0 with a warning, layer_x gives -1 in silence, and
// layer_add_instance is the row that reports a missing layer as an error. Even the wording of the
// count messages differs.
const MissingCase kMissing[] = {
    {"layer_destroy", 1, -1, "layer_destroy() - wrong number of arguments", {999}, -1,
     "layer_destroy() - layer not found in current room\n", ""},
    {"layer_exists", 1, 0, "layer_exists() - wrong number of arguments", {999}, 0, "", ""},
    {"layer_get_name", 1, -1, "layer_get_name() - takes a layer name or ID", {999}, -1, "", ""},
    {"layer_get_depth", 1, -1, "layer_get_depth() - wrong number of arguments", {999}, -1,
     "layer_get_depth() - layer not found in current room\n", ""},
    {"layer_depth", 2, -1, "layer_depth() - wrong number of parameters", {999, 5}, -1,
     "layer_depth() - can't find specified layer\n", ""},
    {"layer_x", 2, -1, "layer_x() - wrong number of arguments", {999, 5}, -1, "", ""},
    {"layer_vspeed", 2, -1, "layer_vspeed() - wrong number of arguments", {999, 5}, -1, "", ""},
    {"layer_get_x", 1, 0, "layer_get_x() - wrong number of arguments", {999}, 0, "", ""},
    {"layer_get_vspeed", 1, 0, "layer_get_vspeed() - wrong number of arguments", {999}, 0, "", ""},
    {"layer_set_visible", 2, -1, "layer_set_visible() - wrong number of arguments", {999, 1}, -1,
     "layer_set_visible() - could not find specified layer in current room\n", ""},
    {"layer_get_visible", 1, 0, "layer_get_visible() - wrong number of arguments", {999}, 0,
     "layer_get_visible() - could not find specified layer in current room\n", ""},
    {"layer_script_begin", 2, -1, "layer_script_begin() - wrong number of arguments", {999, 3}, -1, "", ""},
    {"layer_get_script_end", 1, -1, "layer_get_script_end() - wrong number of arguments", {999}, -1, "", ""},
    {"layer_shader", 2, -1, "layer_shader() - wrong number of arguments", {999, 3}, -1, "", ""},
    {"layer_get_shader", 1, -1, "layer_get_shader() - wrong number of arguments", {999}, -1, "", ""},
    {"layer_get_all", 0, -1, "layer_get_all() - doesn't take any arguments", {}, -999, "", ""},
    {"layer_add_instance", 2, -1, "layer_add_instance() - wrong number of arguments", {999, 100001}, -1, "",
     "layer_add_instance() - could not find specified layer in current room"},
    {"layer_has_instance", 2, -1, "layer_has_instance() - wrong number of arguments", {999, 0}, -1,
     "layer_has_instance() - could not find specified layer in current room\n", ""},
    {"layer_destroy_instances", 1, -1, "layer_destroy_instances() - takes one argument", {999}, -1,
     "layer_destroy_instances() - can't find specified layer\n", ""},
    {"instance_activate_layer", 1, 0, "instance_activate_layer() - wrong number of arguments", {999}, 0, "", ""},
    {"instance_deactivate_layer", 1, 0, "instance_deactivate_layer() - wrong number of arguments", {999}, 0, "", ""},
    {"layer_instance_get_instance", 1, -4, "layer_instance_get_instance() - wrong number of arguments", {999}, -4,
     "", ""},
    {"layer_get_all_elements", 1, -1, "layer_get_all_elements() - takes one argument", {999}, -1,
     "layer_get_all_elements() - can't find specified layer\n", ""},
    {"layer_get_element_layer", 1, -1, "layer_get_element_layer() - takes a single parameter", {999}, -1,
     "layer_get_element_layer() - can't find specified element\n", ""},
    {"layer_get_element_type", 1, -1, "layer_get_element_type() - takes a single parameter", {999}, -1,
     "layer_get_element_type() - can't find specified element\n", ""},
    {"layer_element_move", 2, -1, "layer_element_move() - takes two parameters", {999, 0}, -1,
     "layer_element_move() - can't find specified element\n", ""},
};

// Calls each row twice, first with one argument too many and then with the right count but an
// unknown id. Result, error text and console text are checked after both calls, so a message sent
// to the wrong place fails as well.
TEST_F(LayerBuiltins, CountMessagesAndMissingLayersAsEachBuiltinReportsThem)
{
    for (const MissingCase& c : kMissing) {
        // One too many works for every row, including layer_get_all, whose count of 0 leaves no
        // way to pass too few.
        std::vector<TestValue> tooMany(size_t(c.count) + 1, Real(0));
        EXPECT_EQ(Num(c.name, tooMany), c.wrongCountResult) << c.name;
        // Reading the text has to use it up as well: further down the same pass expects an empty
        // error text for most rows, with no reset in between.
        EXPECT_EQ(Shown(), c.countMessage) << c.name;
        EXPECT_EQ(Warned(), "") << c.name;

        // layer_get_all takes no layer, so there is nothing to be missing.
        if (c.missingResult == -999) continue;
        std::vector<TestValue> args;
        for (double a : c.missingArgs) args.push_back(Real(a));
        EXPECT_EQ(Num(c.name, args), c.missingResult) << c.name;
        EXPECT_EQ(Warned(), c.warning) << c.name;
        EXPECT_EQ(Shown(), c.error) << c.name;
    }
}

TEST_F(LayerBuiltins, WithoutARoomNothingChangesAndTheDefaultStays)
{
    // Made while the room is still current, so there is a layer called Main that the calls below
    // would find if they fell back on some other room.
    NewLayer(0, "Main");
    Run_Room = nullptr;
    EXPECT_EQ(Num("layer_create", {Real(10)}), -1);
    EXPECT_EQ(Num("layer_get_id", {Str("Main")}), -1);
    // Two arguments are one too many for this builtin, yet the answer is {-1} and no count message
    // appears. That shows the room is checked first.
    EXPECT_EQ(Row("layer_get_id_at_depth", {Real(0), Real(1)}), std::vector<double>{-1}) << "room before count";
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Num("layer_get_element_type", {Real(0)}), -1);
    // A different text from the "can't find specified element" that the same builtin gives when
    // there is a room but no such element.
    EXPECT_EQ(Warned(), "layer_get_element_type() - room is invalid\n");
    Run_Room = &m_room;
    // Still just Main, so the layer_create call made without a room added nothing here.
    EXPECT_EQ(m_room.m_layerCount, 1);
}

// ---- layers ----

TEST_F(LayerBuiltins, CreateNamesAndFindsLayers)
{
    const double named = Num("layer_create", {Real(100), Str("Background")});
    // The fraction is cut toward zero, so -26.7 is stored as -26, not -27.
    const double unnamed = Num("layer_create", {Real(-26.7)});
    // Has to stop the test on failure: -1 printed with %x would build the misleading name
    // _layer_ffffffff.
    ASSERT_GE(unnamed, 0);
    char expected[32];
    // A layer created without a name is named after its id in lowercase hex, so id 26 would give
    // _layer_1a. The longest result is 7 characters plus 8 digits and the terminator, well within
    // the buffer.
    std::snprintf(expected, sizeof expected, "_layer_%x", int(unnamed));
    TestValue name = Call("layer_get_name", {Real(unnamed)});
    EXPECT_STREQ(ScriptValue_GetStringText(&name), expected);
    EXPECT_EQ(Num("layer_get_depth", {Real(unnamed)}), -26);

    EXPECT_EQ(Num("layer_exists", {Str("background")}), 1) << "names compare without case";
    EXPECT_EQ(Num("layer_get_id", {Str("BACKGROUND")}), named);
    // A number is the text of that number, never an id.
    NewLayer(0, "12");
    // Looks for the name "12", which the layer just made carries. layer_get_name above treats its
    // number as an id instead, so the two builtins read the same kind of argument differently.
    const double twelve = Num("layer_get_id", {Real(12)});
    // Background exists under this id, but no layer has those digits as its name, so the answer is
    // -1.
    EXPECT_EQ(Num("layer_get_id", {Real(named)}), -1);
    EXPECT_EQ(twelve, Room_FindLayerByName(&m_room, "12")->m_id);

    EXPECT_EQ(Num("layer_create", {}), -1);
    EXPECT_EQ(Shown(), "layer_create() - must have at least 1 argument");
}

TEST_F(LayerBuiltins, IdListsLeaveManagedLayersOut)
{
    CLayer* a = NewLayer(50, "a");
    CInstance* instance = m_room.CreateInstanceAtDepth(0, 0, 50, m_object); // a managed layer at 50
    // Layer a already sits at depth 50 but is not reused: the instance gets a managed layer of its
    // own. The lists below prove nothing unless this holds.
    ASSERT_TRUE(Room_FindLayerById(&m_room, instance->m_layer)->m_managed);
    CLayer* b = NewLayer(50, "b");
    NewLayer(60, "c");

    // Layers sharing a depth are listed in creation order, with the managed layer created between
    // them left out.
    EXPECT_EQ(Row("layer_get_id_at_depth", {Real(50)}), (std::vector<double>{double(a->m_id), double(b->m_id)}));
    EXPECT_EQ(Row("layer_get_id_at_depth", {Real(49)}), std::vector<double>{-1});
    Layer_Destroy(&m_room, a->m_id);
    Layer_Destroy(&m_room, b->m_id);
    EXPECT_EQ(Row("layer_get_id_at_depth", {Real(50)}), std::vector<double>{-1}) << "only the managed layer is left";
    // Only c remains to be listed, as a and b are destroyed and the managed layer does not count.
    EXPECT_EQ(Row("layer_get_all").size(), 1u);

    CRoom empty;
    Run_Room = &empty;
    Layer_CreateManaged(&empty, 0);
    // With no layer to list the two builtins differ: layer_get_id_at_depth answers with an array
    // holding -1, this one with an array of no entries.
    EXPECT_EQ(Row("layer_get_all"), std::vector<double>{}) << "an empty array, not -1";
    empty.Clear();
    // The local room dies at the end of this test, so the global pointer must not be left on it.
    Run_Room = &m_room;
}

TEST_F(LayerBuiltins, FieldSettersAndGettersWriteTheLayer)
{
    const double id = NewLayer(0, "Main")->m_id;
    // Each row writes through a setter and reads back through its getter. The fractional values
    // show the conversions: visibility 0.4 reads as 0 and 0.6 as 1, while shader 7.9 is cut to 7.
    struct Case {
        const char* setter;
        double value;
        const char* getter;
        double expected;
    } cases[] = {
        {"layer_x", 12.5, "layer_get_x", 12.5},
        {"layer_y", -3, "layer_get_y", -3},
        {"layer_hspeed", 0.25, "layer_get_hspeed", 0.25},
        {"layer_vspeed", 2, "layer_get_vspeed", 2},
        {"layer_set_visible", 0.4, "layer_get_visible", 0},
        {"layer_set_visible", 0.6, "layer_get_visible", 1},
        {"layer_shader", 7.9, "layer_get_shader", 7},
        {"layer_script_end", 4, "layer_get_script_end", 4},
    };
    for (const Case& c : cases) {
        // The setters answer -1 on success too, the same value as for a missing layer, so only the
        // getter shows whether the write took place.
        EXPECT_EQ(Num(c.setter, {Real(id), Real(c.value)}), -1) << c.setter;
        EXPECT_EQ(Num(c.getter, {Real(id)}), c.expected) << c.setter;
    }
    EXPECT_EQ(Warned(), "");

    EXPECT_NE(Layer_ScriptInstance, nullptr) << "a script makes the layer-script instance";
    // The layer_script_end row above left an instance behind, so the pools are reset before
    // checking what a script of -1 does.
    Layer_InitPools();
    Num("layer_script_begin", {Str("Main"), Real(-1)});
    EXPECT_EQ(Layer_ScriptInstance, nullptr) << "-1 is no script";
    EXPECT_EQ(Num("layer_get_script_begin", {Str("Main")}), -1);
}

// Calls the builtin with an unchanged depth first and with new depths afterwards, watching both
// the instance's own depth and the queue of pending depth changes.
TEST_F(LayerBuiltins, LayerDepthMovesTheLayerAndQueuesItsInstancesOnlyOnAChange)
{
    CLayer* layer = NewLayer(10, "Main");
    NewLayer(20, "Deeper");
    CInstance* instance = NewInstanceOn(layer);
    // The checks below use absolute queue counts, so anything queued during the setup has to go
    // first.
    Run_ClearPendingLists();

    Num("layer_depth", {Real(layer->m_id), Real(10)});
    EXPECT_EQ(Instance_DepthChanges().count, 0);
    // Set apart from the layer's 10 on purpose. A builtin that rewrote depths without a change
    // would bring it back to 10.
    instance->m_depth = 11; // a depth the builtin must leave alone
    Num("layer_depth", {Real(layer->m_id), Real(10)});
    EXPECT_EQ(instance->m_depth, 11);

    Num("layer_depth", {Str("main"), Real(30)});
    // The room keeps its layers in rising depth, so going from 10 to 30 takes Main past Deeper at
    // 20 and makes it the tail.
    EXPECT_EQ(m_room.m_layersTail, layer);
    // The instance's depth changes at once, before the queue is flushed.
    EXPECT_EQ(instance->m_depth, 30);
    EXPECT_EQ(Instance_DepthChanges().count, 1);
    Num("layer_depth", {Str("main"), Real(40)});
    EXPECT_EQ(Instance_DepthChanges().count, 1) << "queued once";
    Instance_FlushDepthChanges();
    EXPECT_EQ(instance->m_layer, layer->m_id) << "it stays on its layer";
}

TEST_F(LayerBuiltins, TargetRoomAndForcedDepth)
{
    const int32_t index = Room_Add();
    CRoom* target = Room_Get(index);
    ASSERT_NE(target, nullptr);

    Call("layer_set_target_room", {Real(index)});
    const double id = Num("layer_create", {Real(5), Str("There")});
    // Looking the id up in both rooms shows that the layer went to the target and not to the
    // current room as well.
    EXPECT_NE(Room_FindLayerById(target, int32_t(id)), nullptr);
    EXPECT_EQ(Room_FindLayerById(&m_room, int32_t(id)), nullptr);
    EXPECT_EQ(Num("layer_get_target_room"), index);

    Call("layer_set_target_room", {Real(9999)});
    EXPECT_EQ(Num("layer_get_target_room"), 9999) << "kept though no room has it";
    const double here = Num("layer_create", {Real(5), Str("Here")});
    ASSERT_NE(Room_FindLayerByName(&m_room, "Here"), nullptr) << "the current room serves";
    EXPECT_EQ(here, Room_FindLayerByName(&m_room, "Here")->m_id);
    TestValue nothing = Call("layer_reset_target_room");
    EXPECT_EQ(ScriptValue_Kind(&nothing), VALUE_UNDEFINED);
    EXPECT_EQ(Num("layer_get_target_room"), -1);
    // Frees the room behind target, so that pointer must not be used from here on. The target
    // index was reset just before.
    Room_FreeAll();

    // Depths are limited to the range -16000 to 16000 and lose their fraction, so 20000 is stored
    // as 16000 and 123.9 as 123.
    struct Case {
        double depth, stored;
    } cases[] = {{20000, 16000}, {-20000, -16000}, {123.9, 123}};
    for (const Case& c : cases) {
        Call("layer_force_draw_depth", {Real(1), Real(c.depth)});
        EXPECT_EQ(Num("layer_get_forced_depth"), c.stored);
    }
    EXPECT_EQ(Num("layer_is_draw_depth_forced"), 1);
    Call("layer_force_draw_depth", {Real(1)});
    EXPECT_EQ(Shown(), "layer_force_draw_depth() - takes two parameters");
    // The call with one argument is turned away before it stores anything, so the 123 from the
    // last case is still there.
    EXPECT_EQ(Num("layer_get_forced_depth"), 123);
}

TEST_F(LayerBuiltins, DestroyRemovesEveryElementAndItsInstances)
{
    CLayer* layer = NewLayer(0, "Main");
    CInstance* instance = NewInstanceOn(layer);
    Layer_AddElementToLayer(&m_room, layer, Layer_NewSpriteElement(), true);
    Num("layer_destroy", {Str("Main")});
    EXPECT_EQ(Num("layer_exists", {Str("Main")}), 0);
    // Destroying the layer marks the instance but does not free it at once, which is why its flags
    // can still be read here.
    EXPECT_NE(instance->m_instanceFlags & INSTANCE_DESTROYED, 0u);
}

// ---- instances ----

TEST_F(LayerBuiltins, HasInstanceByObjectAncestryOrById)
{
    // The child's parent is the fixture's object, while the stranger has no link to either.
    // Together they tell a match through ancestry from a plain match on the object index.
    const int32_t child = Object_Add();
    Object_Get(child)->m_parentIndex = m_object;
    const int32_t stranger = Object_Add();
    CLayer* layer = NewLayer(0, "Main");
    CLayer* other = NewLayer(0, "Other");
    CInstance* kid = NewInstanceOn(layer, child);
    CInstance* elsewhere = NewInstanceOn(other, stranger);

    // The second argument may be an object index or an instance id. An object or instance that
    // exists but is not on the layer gives -1 in silence, and only an id with no instance behind
    // it, such as 150000, also warns.
    struct Case {
        double value;
        double expected;
        const char* warning;
    } cases[] = {
        {double(m_object), 1, ""}, // a child's instance counts for its parent
        {double(child), 1, ""},
        {double(stranger), -1, ""}, // -1, not 0
        {double(kid->m_id), 1, ""},
        {double(elsewhere->m_id), -1, ""}, // on another layer: no warning
        {150000, -1, "layer_has_instance() - could not find specified instance\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Num("layer_has_instance", {Str("Main"), Real(c.value)}), c.expected) << c.value;
        EXPECT_EQ(Warned(), c.warning) << c.value;
    }
}

TEST_F(LayerBuiltins, AddInstanceMovesItAndReportsMissingOnesAsErrors)
{
    CLayer* from = NewLayer(0, "From");
    CLayer* to = NewLayer(40, "To");
    CInstance* instance = NewInstanceOn(from);
    Num("layer_add_instance", {Str("To"), Real(instance->m_id)});
    EXPECT_EQ(instance->m_layer, to->m_id);
    // The instance takes on the depth of its new layer, going from 0 to 40.
    EXPECT_EQ(instance->m_depth, 40);
    // Its element leaves the old layer, so the instance is never counted on two layers.
    EXPECT_EQ(from->m_count, 0);
    EXPECT_EQ(Num("layer_has_instance", {Str("To"), Real(instance->m_id)}), 1);

    Num("layer_add_instance", {Str("To"), Real(199999)});
    // Shown as an error, where layer_has_instance only warns on the console about a missing
    // instance.
    EXPECT_EQ(Shown(), "layer_add_instance() - could not find specified instance");
}

TEST_F(LayerBuiltins, AddInstanceInAnotherRoomKeepsOneElementPerId)
{
    const int32_t index = Room_Add();
    CRoom* target = Room_Get(index);
    CLayer* a = Layer_Create(target, 0, "A");
    CLayer* b = Layer_Create(target, 0, "B");
    // Points the builtins at a room that is not the current one. There the id 100500 is accepted
    // with no instance behind it, whereas the current room reports a missing instance.
    Layer_TargetRoom = index;
    Num("layer_add_instance", {Str("A"), Real(100500)});
    Num("layer_add_instance", {Str("B"), Real(100500)});
    // The second call took the element off A instead of adding another one to B.
    EXPECT_EQ(a->m_count, 0);
    ASSERT_EQ(b->m_count, 1);
    EXPECT_EQ(b->m_head->m_instanceId, 100500);
    EXPECT_EQ(b->m_head->m_instance, nullptr) << "no instance behind it until the room runs";
    EXPECT_EQ(Layer_GetInstanceLayerId(target, 100500), b->m_id);
    // Put back before the rooms are freed, so the target index does not outlive its room.
    Layer_TargetRoom = -1;
    Room_FreeAll();
}

TEST_F(LayerBuiltins, ActivationWalksStopAtTheFirstInstanceAlreadyThere)
{
    CLayer* layer = NewLayer(0, "Main");
    CInstance* one = NewInstanceOn(layer);
    CInstance* two = NewInstanceOn(layer);
    // A sprite element sits among the instances, so the walks also have to get past an element
    // that has no instance.
    Layer_AddElementToLayer(&m_room, layer, Layer_NewSpriteElement(), true);
    auto deactivated = [](CInstance* i) { return (i->m_instanceFlags & INSTANCE_DEACTIVATED) != 0; };

    EXPECT_EQ(Num("instance_deactivate_layer", {Str("Main")}), 0);
    EXPECT_TRUE(deactivated(one) && deactivated(two));
    // One entry per instance, with none for the sprite. The flags checked above have changed
    // already, before the queue is applied.
    EXPECT_EQ(Instance_Activations().count, 2);
    // Applying the queue brings the element order in line with the flags, and clearing the lists
    // afterwards lets the next count start from zero.
    m_room.ApplyActivations();
    Run_ClearPendingLists();
    Num("instance_deactivate_layer", {Str("Main")});
    EXPECT_EQ(Instance_Activations().count, 0) << "a second call changes nothing";

    Num("instance_activate_layer", {Str("Main")});
    EXPECT_FALSE(deactivated(one) || deactivated(two));
    m_room.ApplyActivations();
    Run_ClearPendingLists();

    // The walk trusts the list order: flags changed since the last sweep can stop it early.
    Instance_QueueActivation(two, false);
    m_room.ApplyActivations();
    Run_ClearPendingLists();
    // The sweep moves a deactivated instance to the tail, behind even the sprite that was added
    // last. Activation relies on this when it walks from the tail.
    ASSERT_EQ(layer->m_tail->m_instance, two);
    // Sets the flags by hand with no sweep after it. The tail now holds an active instance while a
    // deactivated one stands further forward, the reverse of the order the walk expects.
    two->SetDeactivated(false);
    one->SetDeactivated(true);
    Run_ClearPendingLists();
    Num("instance_activate_layer", {Str("Main")});
    EXPECT_TRUE(deactivated(one)) << "the walk from the tail stopped at the active instance";
}

TEST_F(LayerBuiltins, DestroyInstancesKeepsTheOtherElements)
{
    CLayer* layer = NewLayer(0, "Main");
    CInstance* a = NewInstanceOn(layer);
    CInstance* b = NewInstanceOn(layer);
    Layer_AddElementToLayer(&m_room, layer, Layer_NewSpriteElement(), true);
    Num("layer_destroy_instances", {Str("Main")});
    EXPECT_NE(a->m_instanceFlags & INSTANCE_DESTROYED, 0u);
    EXPECT_NE(b->m_instanceFlags & INSTANCE_DESTROYED, 0u);
    // Has to stop the test on failure, as the next line reads through the head, which would be
    // missing on an empty layer.
    ASSERT_EQ(layer->m_count, 1);
    EXPECT_EQ(layer->m_head->m_kind, LAYER_ELEMENT_SPRITE);
}

TEST_F(LayerBuiltins, ElementQueriesAndMoves)
{
    CLayer* layer = NewLayer(0, "Main");
    CLayer* target = NewLayer(10, "Target");
    CInstance* instance = NewInstanceOn(layer);
    CLayerElement* sprite = Layer_NewSpriteElement();
    const double spriteId = Layer_AddElementToLayer(&m_room, layer, sprite, true);
    // An element has an id of its own, separate from the instance's id. The instance was added
    // first, so its element is the head.
    const double instanceElement = layer->m_head->m_id;

    EXPECT_EQ(Row("layer_get_all_elements", {Str("Main")}), (std::vector<double>{instanceElement, spriteId}));
    // An existing layer without elements gives an empty array, while a missing layer gives -1 and
    // a warning.
    EXPECT_EQ(Row("layer_get_all_elements", {Str("Target")}), std::vector<double>{});
    EXPECT_EQ(Num("layer_instance_get_instance", {Real(instanceElement)}), instance->m_id);
    // A sprite element has no instance, and the answer is the same -4 as for an element that does
    // not exist.
    EXPECT_EQ(Num("layer_instance_get_instance", {Real(spriteId)}), -4);
    EXPECT_EQ(Num("layer_get_element_type", {Real(spriteId)}), LAYER_ELEMENT_SPRITE);
    EXPECT_EQ(Num("layer_get_element_layer", {Real(spriteId)}), layer->m_id);

    // The target is an id only: the text of a name is never looked up.
    Num("layer_element_move", {Real(spriteId), Real(999)});
    EXPECT_EQ(Warned(), "layer_element_move() - can't find target layer\n");
    Num("layer_element_move", {Real(spriteId), Real(target->m_id)});
    // The sprite reaches the new layer under its old element id, so ids held by a script stay
    // valid across a move.
    EXPECT_EQ(Num("layer_get_element_layer", {Real(spriteId)}), target->m_id);
    EXPECT_EQ(Warned(), "");
}

} // namespace
