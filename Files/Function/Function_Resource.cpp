// The resource registrar: one table in registration order, some rows only for games of
// one generation.
#include "Files/Function/Function_Resource.h"

#include "Files/Background/Function_Background.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_ResourceBuiltins.h"
#include "Files/Runner/GameFile.h"

namespace {

// Decides which games see a row. Always is registered everywhere, Version2 only when g_Version2 is
// set and Legacy only when it is not. The last two exclude each other, so of room_set_view, which
// is Legacy, and room_set_viewport, which is Version2, a game gets exactly one. A new value here
// needs its own test in Function_RegisterResource, as a gate without one would be registered for
// every game.
enum class Gate : uint8_t { Always, Version2, Legacy };

// One builtin as scripts see it. The table fills rows by position, without naming the members, so
// changing the member order means changing each row as well. A new member is best added at the end
// with a default, which lets the existing rows stand as they are.
struct ResourceRow {
    // The name is independent of the function behind it, and several names may share one:
    // sprite_name and sprite_get_name both run F_sprite_get_name, and the color and colour
    // spellings of background_create run the same code. Renaming an implementation therefore
    // leaves scripts alone, while changing this string takes the name away from them. The table
    // uses string literals, which live as long as the program, so the pointer stays valid after
    // registration.
    const char* name;
    // A change to a shared function reaches every name that points to it: F_sound_delete serves
    // both sound_delete and audio_delete, and F_font_get_name serves font_name and font_get_name.
    // Look through the table for further rows before altering one.
    BuiltinFunction implementation;
    // Belongs to the name and not to the function: F_sprite_set_cache_size is listed with 2 for
    // sprite_set_cache_size and with 3 for sprite_set_cache_size_ext. Rows without arguments, such
    // as path_add, have 0. The type is signed because script_execute has -1; it takes a script and
    // whatever arguments that script is to receive, so no fixed number fits.
    int32_t argumentCount;
    // Rows that give only three values get this default and are registered for every game. A
    // builtin meant for one generation must name its gate, because leaving it out raises no error.
    Gate gate = Gate::Always;
};

// Short names that keep the table's rows narrow: {"texture_flush", F_texture_flush, 1, V2} instead
// of the full enumerator.
constexpr Gate V2 = Gate::Version2;
// The same word as the enumerator does not clash with it, because Gate is a scoped enum and its
// values are reachable only through Gate::.
constexpr Gate Legacy = Gate::Legacy;

// clang-format off
const ResourceRow kResourceRows[] = {
    // sprite queries
    {"sprite_name", F_sprite_get_name, 1},
    {"sprite_get_name", F_sprite_get_name, 1},
    {"sprite_exists", F_sprite_exists, 1},
    {"sprite_get_number", F_sprite_get_number, 1},
    {"sprite_get_width", F_sprite_get_width, 1},
    {"sprite_get_height", F_sprite_get_height, 1},
    {"sprite_get_transparent", F_sprite_get_transparent, 1},
    {"sprite_get_smooth", F_sprite_get_smooth, 1},
    {"sprite_get_preload", F_sprite_get_preload, 1},
    {"sprite_get_xoffset", F_sprite_get_xoffset, 1},
    {"sprite_get_yoffset", F_sprite_get_yoffset, 1},
    {"sprite_get_bbox_mode", F_sprite_get_bbox_mode, 1},
    {"sprite_get_bbox_left", F_sprite_get_bbox_left, 1},
    {"sprite_get_bbox_right", F_sprite_get_bbox_right, 1},
    {"sprite_get_bbox_top", F_sprite_get_bbox_top, 1},
    {"sprite_get_bbox_bottom", F_sprite_get_bbox_bottom, 1},
    {"sprite_get_precise", F_sprite_get_precise, 1},
    {"sprite_collision_mask", F_sprite_collision_mask, 9},
    {"sprite_set_cache_size", F_sprite_set_cache_size, 2},
    {"sprite_set_cache_size_ext", F_sprite_set_cache_size, 3},
    {"font_set_cache_size", F_font_set_cache_size, 2},
    {"sprite_get_tpe", F_sprite_get_tpe, 2},
    // sprite changes
    {"sprite_set_offset", F_sprite_set_offset, 3},
    {"sprite_set_bbox_mode", F_sprite_set_bbox_mode, 2},
    {"sprite_set_bbox", F_sprite_set_bbox, 5},
    {"sprite_set_precise", F_sprite_set_precise, 2},
    {"sprite_set_alpha_from_sprite", F_sprite_set_alpha_from_sprite, 2},
    // sprite creation
    {"sprite_add", F_sprite_add, 6},
    {"sprite_create_from_screen", F_sprite_create_from_screen, 8},
    {"sprite_add_from_screen", F_sprite_add_from_screen, 7},
    {"sprite_create_from_surface", F_sprite_create_from_surface, 9},
    {"sprite_add_from_surface", F_sprite_add_from_surface, 8},
    {"sprite_replace", F_sprite_replace, 7},
    {"sprite_add_sprite", F_sprite_add_sprite, 1},
    {"sprite_replace_sprite", F_sprite_add_sprite, 2},
    {"sprite_save_strip", F_sprite_save_strip, 2},
    // sprite management
    {"sprite_delete", F_sprite_delete, 1},
    {"sprite_duplicate", F_sprite_duplicate, 1},
    {"sprite_assign", F_sprite_assign, 2},
    {"sprite_merge", F_sprite_merge, 2},
    {"sprite_save", F_sprite_save, 3},
    {"sprite_prefetch", F_sprite_prefetch, 1},
    {"sprite_prefetch_multi", F_sprite_prefetch_multi, 1},
    {"sprite_flush", F_sprite_flush, 1},
    {"sprite_flush_multi", F_sprite_flush_multi, 1},
    // sprite speed
    {"sprite_set_speed", F_sprite_set_speed, 3, V2},
    {"sprite_get_speed_type", F_sprite_get_speed_type, 1, V2},
    {"sprite_get_speed", F_sprite_get_speed, 1, V2},
    // background queries
    {"background_name", F_background_get_name, 1},
    {"background_get_name", F_background_get_name, 1},
    {"background_exists", F_background_exists, 1},
    {"background_get_width", F_background_get_width, 1},
    {"background_get_height", F_background_get_height, 1},
    {"background_get_transparent", F_background_get_transparent, 1},
    {"background_get_smooth", F_background_get_smooth, 1},
    {"background_get_preload", F_background_get_preload, 1},
    {"background_set_alpha_from_background", F_background_set_alpha_from_background, 2},
    // background creation
    {"background_create_color", F_background_create_colour, 3},
    {"background_create_colour", F_background_create_colour, 3},
    {"background_replace", F_background_replace, 4},
    {"background_create_from_screen", F_background_create_from_screen, 6},
    {"background_create_from_surface", F_background_create_from_surface, 7},
    {"background_create_gradient", F_background_create_gradient, 5},
    {"background_add", F_background_add, 3},
    {"background_add_background", F_background_add_background, 1},
    {"background_replace_background", F_background_replace_background, 2},
    // background management
    {"background_delete", F_background_delete, 1},
    {"background_duplicate", F_background_duplicate, 1},
    {"background_assign", F_background_assign, 2},
    {"background_save", F_background_save, 2},
    {"background_prefetch", F_background_prefetch, 1},
    {"background_prefetch_multi", F_background_prefetch_multi, 1},
    {"background_flush", F_background_flush, 1},
    {"background_flush_multi", F_background_flush_multi, 1},
    // textures
    {"texture_is_ready", F_texture_is_ready, 1, V2},
    {"texture_prefetch", F_texture_prefetch, 1, V2},
    {"texture_flush", F_texture_flush, 1, V2},
    {"texturegroup_get_textures", F_texturegroup_get_textures, 1, V2},
    {"texturegroup_get_sprites", F_texturegroup_get_sprites, 1, V2},
    {"texturegroup_get_fonts", F_texturegroup_get_fonts, 1, V2},
    {"texturegroup_get_tilesets", F_texturegroup_get_tilesets, 1, V2},
    {"texture_debug_messages", F_texture_debug_messages, 1, V2},
    // legacy sounds
    {"sound_name", F_sound_get_name, 1},
    {"sound_get_name", F_sound_get_name, 1},
    {"sound_exists", F_sound_exists, 1},
    {"sound_get_kind", F_sound_get_kind, 1},
    {"sound_get_preload", F_sound_get_preload, 1},
    {"sound_discard", F_sound_discard, 1},
    {"sound_restore", F_sound_restore, 1},
    {"sound_add", F_sound_add, 3},
    {"sound_replace", F_sound_replace, 4},
    {"sound_delete", F_sound_delete, 1},
    {"audio_delete", F_sound_delete, 1},
    // fonts
    {"font_name", F_font_get_name, 1},
    {"font_get_name", F_font_get_name, 1},
    {"font_exists", F_font_exists, 1},
    {"font_get_fontname", F_font_get_fontname, 1},
    {"font_get_size", F_font_get_size, 1},
    {"font_get_bold", F_font_get_bold, 1},
    {"font_get_italic", F_font_get_italic, 1},
    {"font_get_first", F_font_get_first, 1},
    {"font_get_last", F_font_get_last, 1},
    {"font_add_enable_aa", F_font_add_enable_aa, 1},
    {"font_add_get_enable_aa", F_font_add_get_enable_aa, 0},
    {"font_add", F_font_add, 6},
    {"font_add_sprite", F_font_add_sprite, 4},
    {"font_add_sprite_ext", F_font_add_sprite_ext, 4},
    {"font_replace_sprite", F_font_replace_sprite, 5},
    {"font_replace_sprite_ext", F_font_replace_sprite_ext, 5},
    {"font_delete", F_font_delete, 1},
    {"font_set_dynamic_texture_size", F_font_set_dynamic_texture_size, 1},
    {"font_get_dynamic_texture_size", F_font_get_dynamic_texture_size, 0},
    // scripts
    {"script_exists", F_script_exists, 1},
    {"script_get_name", F_script_get_name, 1},
    {"script_get_text", F_script_get_text, 1},
    {"script_execute", F_script_execute, -1},
    // paths
    {"path_name", F_path_get_name, 1},
    {"path_get_name", F_path_get_name, 1},
    {"path_exists", F_path_exists, 1},
    {"path_get_length", F_path_get_length, 1},
    {"path_get_time", F_path_get_time, 2},
    {"path_get_kind", F_path_get_kind, 1},
    {"path_get_closed", F_path_get_closed, 1},
    {"path_get_precision", F_path_get_precision, 1},
    {"path_get_number", F_path_get_number, 1},
    {"path_get_point_x", F_path_get_point_x, 2},
    {"path_get_point_y", F_path_get_point_y, 2},
    {"path_get_point_speed", F_path_get_point_speed, 2},
    {"path_get_x", F_path_get_x, 2},
    {"path_get_y", F_path_get_y, 2},
    {"path_get_speed", F_path_get_speed, 2},
    {"path_set_kind", F_path_set_kind, 2},
    {"path_set_closed", F_path_set_closed, 2},
    {"path_set_precision", F_path_set_precision, 2},
    {"path_add", F_path_add, 0},
    {"path_duplicate", F_path_duplicate, 1},
    {"path_assign", F_path_assign, 2},
    {"path_append", F_path_append, 2},
    {"path_delete", F_path_delete, 1},
    {"path_add_point", F_path_add_point, 4},
    {"path_insert_point", F_path_insert_point, 5},
    {"path_change_point", F_path_change_point, 5},
    {"path_delete_point", F_path_delete_point, 2},
    {"path_clear_points", F_path_clear_points, 1},
    {"path_reverse", F_path_reverse, 1},
    {"path_mirror", F_path_mirror, 1},
    {"path_flip", F_path_flip, 1},
    {"path_rotate", F_path_rotate, 2},
    {"path_rescale", F_path_rescale, 3},
    {"path_shift", F_path_shift, 3},
    // timelines
    {"timeline_name", F_timeline_get_name, 1},
    {"timeline_get_name", F_timeline_get_name, 1},
    {"timeline_exists", F_timeline_exists, 1},
    {"timeline_add", F_timeline_add, 0},
    {"timeline_delete", F_timeline_delete, 1},
    {"timeline_moment_clear", F_timeline_moment_clear, 2},
    {"timeline_clear", F_timeline_clear, 1},
    {"timeline_moment_add", F_timeline_moment_add, 3},
    {"timeline_moment_add_script", F_timeline_moment_add_script, 3},
    {"timeline_size", F_timeline_size, 1},
    {"timeline_max_moment", F_timeline_max_moment, 1},
    // objects
    {"object_name", F_object_get_name, 1},
    {"object_get_name", F_object_get_name, 1},
    {"object_exists", F_object_exists, 1},
    {"object_get_sprite", F_object_get_sprite, 1},
    {"object_get_solid", F_object_get_solid, 1},
    {"object_get_visible", F_object_get_visible, 1},
    {"object_get_depth", F_object_get_depth, 1, Legacy},
    {"object_set_depth", F_object_set_depth, 2, Legacy},
    {"object_get_persistent", F_object_get_persistent, 1},
    {"object_get_mask", F_object_get_mask, 1},
    {"object_get_parent", F_object_get_parent, 1},
    {"object_get_physics", F_object_get_physics, 1},
    {"object_is_ancestor", F_object_is_ancestor, 2},
    {"object_set_sprite", F_object_set_sprite, 2},
    {"object_set_solid", F_object_set_solid, 2},
    {"object_set_visible", F_object_set_visible, 2},
    {"object_set_persistent", F_object_set_persistent, 2},
    {"object_set_mask", F_object_set_mask, 2},
    {"object_set_parent", F_object_set_parent, 2},
    {"object_set_collisions", F_object_set_collisions, 2},
    {"object_add", F_object_add, 0},
    {"object_delete", F_object_delete, 1},
    {"object_event_clear", F_object_event_clear, 3},
    {"object_event_add", F_object_event_add, 4},
    // rooms
    {"room_name", F_room_get_name, 1},
    {"room_get_name", F_room_get_name, 1},
    {"room_exists", F_room_exists, 1},
    {"room_set_width", F_room_set_width, 2},
    {"room_set_height", F_room_set_height, 2},
    {"room_set_caption", F_room_set_caption, 2},
    {"room_set_persistent", F_room_set_persistent, 2},
    {"room_set_code", F_room_set_code, 2},
    {"room_set_background_color", F_room_set_background_colour, 3},
    {"room_set_background_colour", F_room_set_background_colour, 3},
    {"room_set_background", F_room_set_background, 12},
    {"room_set_view", F_room_set_view, 16, Legacy},
    {"room_set_viewport", F_room_set_viewport, 7, V2},
    {"room_get_viewport", F_room_get_viewport, 2, V2},
    {"room_set_view_enabled", F_room_set_view_enabled, 2},
    {"room_add", F_room_add, 0},
    {"room_duplicate", F_room_duplicate, 1},
    {"room_assign", F_room_assign, 2},
    {"room_instance_add", F_room_instance_add, 4},
    {"room_instance_clear", F_room_instance_clear, 1},
    {"room_tile_add", F_room_tile_add, 9},
    {"room_tile_add_ext", F_room_tile_add_ext, 12},
    {"room_tile_clear", F_room_tile_clear, 1},
    {"room_get_camera", F_room_get_camera, 2, V2},
    {"room_set_camera", F_room_set_camera, 3, V2},
    // asset lookup
    {"asset_get_index", F_asset_get_index, 1},
    {"asset_get_type", F_asset_get_type, 1},
};
// clang-format on

} // namespace

// Goes through the table once and hands the rows that fit the running game to Function_Add. The
// gates are tested here and not when a builtin is called, so g_Version2 must already have its
// final value; changing it afterwards neither adds nor removes a name.
void Function_RegisterResource()
{
    // Rows are taken from top to bottom, so a row's place in the table is its place in the order
    // of registration. Moving rows changes that order, and a skipped row is simply passed over,
    // with the next fitting one added in its turn.
    for (const ResourceRow& row : kResourceRows) {
        // With g_Version2 unset, sprite_set_speed stops here and its name is not registered at
        // all, so the function behind it needs no version test of its own for this.
        if (row.gate == Gate::Version2 && !g_Version2) continue;
        // The opposite case: with g_Version2 set, object_get_depth, object_set_depth and
        // room_set_view are left out. A row marked Always passes both tests whatever the flag
        // says.
        if (row.gate == Gate::Legacy && g_Version2) continue;
        // Reached only by rows that passed both gates. The last argument is the same for all of
        // them; a builtin that needs another value there would need a further member in
        // ResourceRow.
        Function_Add(row.name, row.implementation, row.argumentCount, false);
    }
}
