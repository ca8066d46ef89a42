// The resource registrar's order, counts and version-2 gating, and the two asset
// lookups on a writer-made game.
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Value.h"
#include "tests/Files/Function/ResourceGame.h"

#include <gtest/gtest.h>

#include <sstream>

namespace function_resource_test {

// Every row the family registers today, in order, with its argument count; "+" marks a
// row of version-2 games only, "-" one of older games only.
const char* const kResourceRows = R"(
sprite_name:1 sprite_get_name:1 sprite_exists:1 sprite_get_number:1 sprite_get_width:1 sprite_get_height:1
sprite_get_transparent:1 sprite_get_smooth:1 sprite_get_preload:1 sprite_get_xoffset:1 sprite_get_yoffset:1
sprite_get_bbox_mode:1 sprite_get_bbox_left:1 sprite_get_bbox_right:1 sprite_get_bbox_top:1
sprite_get_bbox_bottom:1 sprite_get_precise:1 sprite_collision_mask:9 sprite_set_cache_size:2
sprite_set_cache_size_ext:3 font_set_cache_size:2 sprite_get_tpe:2
sprite_set_offset:3 sprite_set_bbox_mode:2 sprite_set_bbox:5 sprite_set_precise:2 sprite_set_alpha_from_sprite:2
sprite_add:6 sprite_create_from_screen:8 sprite_add_from_screen:7 sprite_create_from_surface:9
sprite_add_from_surface:8 sprite_replace:7 sprite_add_sprite:1 sprite_replace_sprite:2 sprite_save_strip:2
sprite_delete:1 sprite_duplicate:1 sprite_assign:2 sprite_merge:2 sprite_save:3
sprite_prefetch:1 sprite_prefetch_multi:1 sprite_flush:1 sprite_flush_multi:1
sprite_set_speed:3+ sprite_get_speed_type:1+ sprite_get_speed:1+
background_name:1 background_get_name:1 background_exists:1 background_get_width:1 background_get_height:1
background_get_transparent:1 background_get_smooth:1 background_get_preload:1
background_set_alpha_from_background:2
background_create_color:3 background_create_colour:3 background_replace:4 background_create_from_screen:6
background_create_from_surface:7 background_create_gradient:5 background_add:3 background_add_background:1
background_replace_background:2
background_delete:1 background_duplicate:1 background_assign:2 background_save:2 background_prefetch:1
background_prefetch_multi:1 background_flush:1 background_flush_multi:1
texture_is_ready:1+ texture_prefetch:1+ texture_flush:1+ texturegroup_get_textures:1+ texturegroup_get_sprites:1+
texturegroup_get_fonts:1+ texturegroup_get_tilesets:1+ texture_debug_messages:1+
sound_name:1 sound_get_name:1 sound_exists:1 sound_get_kind:1 sound_get_preload:1 sound_discard:1
sound_restore:1 sound_add:3 sound_replace:4 sound_delete:1 audio_delete:1
font_name:1 font_get_name:1 font_exists:1 font_get_fontname:1 font_get_size:1 font_get_bold:1 font_get_italic:1
font_get_first:1 font_get_last:1 font_add_enable_aa:1 font_add_get_enable_aa:0 font_add:6 font_add_sprite:4
font_add_sprite_ext:4 font_replace_sprite:5 font_replace_sprite_ext:5 font_delete:1
font_set_dynamic_texture_size:1 font_get_dynamic_texture_size:0
script_exists:1 script_get_name:1 script_get_text:1 script_execute:-1
path_name:1 path_get_name:1 path_exists:1 path_get_length:1 path_get_time:2 path_get_kind:1 path_get_closed:1
path_get_precision:1 path_get_number:1 path_get_point_x:2 path_get_point_y:2 path_get_point_speed:2
path_get_x:2 path_get_y:2 path_get_speed:2 path_set_kind:2 path_set_closed:2 path_set_precision:2 path_add:0
path_duplicate:1 path_assign:2 path_append:2 path_delete:1 path_add_point:4 path_insert_point:5
path_change_point:5 path_delete_point:2 path_clear_points:1 path_reverse:1 path_mirror:1 path_flip:1
path_rotate:2 path_rescale:3 path_shift:3
timeline_name:1 timeline_get_name:1 timeline_exists:1 timeline_add:0 timeline_delete:1 timeline_moment_clear:2
timeline_clear:1 timeline_moment_add:3 timeline_moment_add_script:3 timeline_size:1 timeline_max_moment:1
object_name:1 object_get_name:1 object_exists:1 object_get_sprite:1 object_get_solid:1 object_get_visible:1
object_get_depth:1- object_set_depth:2-
object_get_persistent:1 object_get_mask:1 object_get_parent:1 object_get_physics:1 object_is_ancestor:2
object_set_sprite:2 object_set_solid:2 object_set_visible:2 object_set_persistent:2 object_set_mask:2
object_set_parent:2 object_set_collisions:2 object_add:0 object_delete:1 object_event_clear:3 object_event_add:4
room_name:1 room_get_name:1 room_exists:1 room_set_width:2 room_set_height:2 room_set_caption:2
room_set_persistent:2 room_set_code:2 room_set_background_color:3 room_set_background_colour:3
room_set_background:12
room_set_view:16-
room_set_viewport:7+ room_get_viewport:2+
room_set_view_enabled:2 room_add:0 room_duplicate:1 room_assign:2 room_instance_add:4 room_instance_clear:1
room_tile_add:9 room_tile_add_ext:12 room_tile_clear:1
room_get_camera:2+ room_set_camera:3+
asset_get_index:1 asset_get_type:1
)";

// Turns the table into the rows one kind of game should have, dropping the marks so that the words
// compare directly with those from Registered. With version2 true, "sprite_set_speed:3+" becomes
// "sprite_set_speed:3" and "object_get_depth:1-" is left out; with false it is the other way
// round. Unmarked words are kept for both.
std::vector<std::string> ExpectedRows(bool version2)
{
    std::vector<std::string> rows;
    std::istringstream words(kResourceRows);
    for (std::string word; words >> word;) {
        // Just the last character counts as a mark, so the minus in "script_execute:-1" stays part
        // of its count. Extraction never yields an empty word, so back() is valid.
        const char mark = word.back();
        if (mark == '+' || mark == '-') {
            word.pop_back();
            // A plus row is kept when version2 is true and a minus row when it is false; any other
            // pairing skips the word.
            if ((mark == '+') != version2) continue;
        }
        rows.push_back(word);
    }
    return rows;
}

// "name:count" of the registered builtins from `first` on, as many as expected.
std::vector<std::string> Registered(const char* first, size_t count)
{
    std::vector<std::string> rows;
    int32_t index = -1;
    // An unknown first name gives an empty list, which then fails the caller's comparison instead
    // of reading from index -1.
    if (!Function_Find(first, &index)) return rows;
    // Stops at the end of the registry or at the requested length, whichever comes first. The
    // family need not start at index 0 or end the registry, but its rows must be contiguous: a
    // foreign row in between would shift all that follow.
    for (int32_t i = index; i < Function_Count() && rows.size() < count; i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t argc = 0;
        Function_GetByIndex(i, &name, &implementation, &argc);
        rows.push_back(std::string(name) + ":" + std::to_string(argc));
    }
    return rows;
}

// Looks up the function behind a name, or null if the name is not registered. Two unknown names
// therefore compare equal, so a caller comparing functions must also rule out null.
BuiltinFunction Implementation(const char* name)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) return nullptr;
    const char* found = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t argc = 0;
    Function_GetByIndex(index, &found, &implementation, &argc);
    return implementation;
}

// Adds nothing to ResourceGame; its own name gives these tests a suite separate from the asset
// lookups.
class ResourceRegistry : public ResourceGame {};

TEST_F(ResourceRegistry, TheWholeTableInOrderWithAndWithoutTheVersion2Flag)
{
    for (uint32_t major : {1u, 2u}) {
        datafile::DataFile df = Game();
        // Has to be set before Load, because the set of registered rows follows from the version
        // of the loaded game.
        df.header.majorVersion = major;
        ASSERT_TRUE(Load(df));
        const std::vector<std::string> expected = ExpectedRows(major >= 2);
        // Comparing whole lists checks names, counts and order together. The version in the
        // message tells which of the two passes failed.
        EXPECT_EQ(Registered("sprite_name", expected.size()), expected) << "major version " << major;
        int32_t index = -1;
        // Searches the entire registry, so a version-2 name would be noticed in an older game even
        // if it sat outside the rows compared above.
        EXPECT_EQ(Function_Find("texture_prefetch", &index), major >= 2);
        // Frees the code entries of this pass before the next one loads its game.
        Code_FreeEntries();
    }
}

TEST_F(ResourceRegistry, NamesJoinedBySlashShareOneImplementation)
{
    ASSERT_TRUE(Load(Game()));
    // Each pair holds two names that must lead to the same function, so that either spelling gives
    // a script the same behaviour.
    const char* const pairs[][2] = {
        {"sprite_name", "sprite_get_name"},         {"background_name", "background_get_name"},
        {"background_create_color", "background_create_colour"}, {"font_name", "font_get_name"},
        {"path_name", "path_get_name"},             {"timeline_name", "timeline_get_name"},
        {"object_name", "object_get_name"},         {"room_name", "room_get_name"},
        {"room_set_background_color", "room_set_background_colour"}, {"sound_name", "sound_get_name"},
        {"sound_delete", "audio_delete"},
    };
    for (const auto& pair : pairs) {
        // Needed beside the equality check, which two missing names would satisfy with null on
        // both sides.
        EXPECT_NE(Implementation(pair[0]), nullptr) << pair[0];
        EXPECT_EQ(Implementation(pair[0]), Implementation(pair[1])) << pair[0];
    }
}

// ---- asset lookup ----

class AssetLookup : public ResourceGame {
protected:
    void TearDown() override
    {
        // The constants are set up by this class and not by ResourceGame, so they are freed here,
        // before the base tears down the rest.
        Code_Constant_FreeAll();
        ResourceGame::TearDown();
    }
    void SetUp() override
    {
        ResourceGame::SetUp();
        Code_Constant_InitTable();
        // The names passed are the chunks wanted beyond the minimal game. ROOM is not among them
        // and is put into the order further down.
        datafile::DataFile df = Game({"SPRT", "PATH", "TMLN", "SHDR", "SOND"});
        df.options.flags |= 1u << 2; // the new audio system, which reads the sound assets
        datafile::Sprite sprite;
        sprite.name = "sprHero";
        datafile::Sprite shared = sprite;
        shared.name = "shared";
        // Position in the list is the asset's index, so sprHero is 0 and shared is 1. An object
        // below is also called shared, which makes the name ambiguous on purpose for the lookup
        // test.
        df.sprites = {sprite, shared};
        datafile::Object object;
        object.name = "shared";
        df.objects.push_back(object); // index 1, beside the minimal game's objMain
        datafile::Path path;
        path.name = "pthLoop";
        // The empty first slot keeps its number, so pthLoop is index 1. A lookup has to step over
        // the gap without closing it up.
        df.paths = {std::nullopt, path};
        datafile::Timeline timeline;
        timeline.name = "tlIntro";
        df.timelines = {timeline};
        df.shaders = {datafile::PassThroughShader("shPlain"), datafile::PassThroughShader("shGlow")};
        datafile::Sound sound;
        sound.name = "sndJump";
        sound.kind = 100;
        sound.type = ".ogg";
        sound.fileName = "sndJump.ogg";
        df.sounds = {sound};
        datafile::Room room;
        room.name = "rmStart";
        // A room whose name is a digit but whose index is 1, so that looking up the number 3 gives
        // 1 and cannot be confused with returning the number itself.
        datafile::Room numbered;
        numbered.name = "3";
        df.rooms = {room, numbered};
        // Inserts ROOM just before the last chunk, which therefore stays last.
        df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
        // Comes after all the assets are in place, as the game is built from df at this point. A
        // failed assertion in SetUp makes GoogleTest skip the test body.
        ASSERT_TRUE(Load(df));
    }

    // Returns the whole value rather than a real, because a name that matches a text constant
    // gives back a string.
    TestValue Index(TestValue name) { return Call("asset_get_index", {std::move(name)}); }
    double Type(TestValue name) { return CallReal("asset_get_type", {std::move(name)}); }
};

// Runs each name through both lookups, since index and kind are found by separate searches. For
// shared the kind is 0, as for objMain, and not 1, as for sprHero, so the kind search prefers the
// object to the sprite.
TEST_F(AssetLookup, EachOrderFindsTheFirstKindThatKnowsTheName)
{
    struct Case {
        const char* name;
        double index;
        double type;
    };
    // objMain and scrHello come from the minimal game, the other found names from SetUp. The rows
    // with index 1 show that the position within a kind is returned and not merely that the name
    // was found.
    const Case cases[] = {
        {"sprHero", 0, 1},   {"shared", 1, 0},  // the sprite's index, but an object's kind
        {"objMain", 0, 0},   {"pthLoop", 1, 5}, {"tlIntro", 0, 8}, {"scrHello", 0, 6},
        {"rmStart", 0, 3},   {"shGlow", 1, 10}, {"sndJump", 0, 2}, {"", -1, -1},
        {"nothing", -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CallReal("asset_get_index", {Str(c.name)}), c.index) << c.name;
        EXPECT_EQ(Type(Str(c.name)), c.type) << c.name;
    }
    // A number is looked up as its text.
    EXPECT_EQ(CallReal("asset_get_index", {Real(3)}), 1.0);
    // Covers all the calls above, so a name that is not found answers -1 without raising a report.
    EXPECT_TRUE(NoReport());
}

// For a constant, asset_get_index gives the constant's value instead of an index, while
// asset_get_type gives -1, the same as for an unknown name. A script therefore cannot tell the two
// apart by type.
TEST_F(AssetLookup, ConstantsComeLastWithTheirValueAndKind)
{
    EXPECT_EQ(CallReal("asset_get_index", {Str("c_red")}), 255.0);
    EXPECT_EQ(Type(Str("c_red")), -1.0);
    EXPECT_EQ(CallReal("asset_get_index", {Str("C_RED")}), -1.0); // names compare byte for byte

    // A text constant is shared with the table, not copied.
    TestValue text;
    ScriptValue_InitString(&text, "hello");
    Code_Constant_Add("greeting", &text);
    TestValue found = Index(Str("greeting"));
    // Asserted before str is read, since that member is meaningful just for a string value.
    ASSERT_EQ(ScriptValue_Kind(&found), VALUE_STRING);
    // Compares with the entry the table holds now, so the lookup must hand out the same string
    // object and not an equal one.
    EXPECT_EQ(found.str, Code_Constant_Find("greeting")->str);
    // A resource of the same name wins over the constant.
    Code_Constant_AddReal("rmStart", 99);
    // The room has index 0 and the constant the value 99, so the answer shows which of them was
    // found first.
    EXPECT_EQ(CallReal("asset_get_index", {Str("rmStart")}), 0.0);
}

} // namespace
