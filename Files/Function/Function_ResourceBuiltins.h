// The implementations that the resource registrar lists. Each family defines its own
// beside the subsystem it drives.
#pragma once

#include <cstdint>

// Gives the script-callable resource functions one common prototype, so that the registrar can
// take their addresses without including a subsystem header. A macro turns a script name into a
// declaration, and the rest is a list of its uses grouped by the folder that holds the
// definitions. Control enters such a function with a result slot, two instances and a counted
// argument array, and any answer goes back through the slot because the return type is void.
// ScriptValue and CInstance appear here as pointers alone, so forward declarations are enough.
struct ScriptValue;
class CInstance;

// Pastes F_ in front of the script name: RESOURCE_BUILTIN(path_add) declares void F_path_add with
// these five parameters. The semicolon comes from the use, so the same macro can also head a
// definition. Definitions must sit at global scope with exactly this parameter list. One inside an
// unnamed namespace, or with another list, would be a different function, and the name declared
// here would stay unresolved at link time. The macro is not undefined at the end, so it reaches
// whoever includes this header.
#define RESOURCE_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)

// Sprites (Files/Sprite).
RESOURCE_BUILTIN(sprite_get_name);
RESOURCE_BUILTIN(sprite_exists);
RESOURCE_BUILTIN(sprite_get_number);
RESOURCE_BUILTIN(sprite_get_width);
RESOURCE_BUILTIN(sprite_get_height);
RESOURCE_BUILTIN(sprite_get_transparent);
RESOURCE_BUILTIN(sprite_get_smooth);
RESOURCE_BUILTIN(sprite_get_preload);
RESOURCE_BUILTIN(sprite_get_xoffset);
RESOURCE_BUILTIN(sprite_get_yoffset);
RESOURCE_BUILTIN(sprite_get_bbox_mode);
RESOURCE_BUILTIN(sprite_get_bbox_left);
RESOURCE_BUILTIN(sprite_get_bbox_right);
RESOURCE_BUILTIN(sprite_get_bbox_top);
RESOURCE_BUILTIN(sprite_get_bbox_bottom);
RESOURCE_BUILTIN(sprite_get_precise);
RESOURCE_BUILTIN(sprite_collision_mask);
RESOURCE_BUILTIN(sprite_set_cache_size);
RESOURCE_BUILTIN(sprite_get_tpe);
RESOURCE_BUILTIN(sprite_set_offset);
RESOURCE_BUILTIN(sprite_set_bbox_mode);
RESOURCE_BUILTIN(sprite_set_bbox);
RESOURCE_BUILTIN(sprite_set_precise);
RESOURCE_BUILTIN(sprite_set_alpha_from_sprite);
RESOURCE_BUILTIN(sprite_add);
RESOURCE_BUILTIN(sprite_create_from_screen);
// The create and add spellings are separate symbols, not aliases, so both need a definition of
// their own; the same holds for the surface pair below.
RESOURCE_BUILTIN(sprite_add_from_screen);
RESOURCE_BUILTIN(sprite_create_from_surface);
RESOURCE_BUILTIN(sprite_add_from_surface);
RESOURCE_BUILTIN(sprite_replace);
RESOURCE_BUILTIN(sprite_add_sprite);
RESOURCE_BUILTIN(sprite_save_strip);
RESOURCE_BUILTIN(sprite_delete);
RESOURCE_BUILTIN(sprite_duplicate);
RESOURCE_BUILTIN(sprite_assign);
RESOURCE_BUILTIN(sprite_merge);
RESOURCE_BUILTIN(sprite_save);
RESOURCE_BUILTIN(sprite_set_speed);
RESOURCE_BUILTIN(sprite_get_speed_type);
RESOURCE_BUILTIN(sprite_get_speed);

// Texture prefetch, flush and groups (Files/Graphics).
RESOURCE_BUILTIN(sprite_prefetch);
// The single and multi forms share one prototype. Nothing in a declaration says how many arguments
// a builtin takes or of what kind, so a definition has to go by argc and its own conversions.
RESOURCE_BUILTIN(sprite_prefetch_multi);
RESOURCE_BUILTIN(sprite_flush);
RESOURCE_BUILTIN(sprite_flush_multi);
RESOURCE_BUILTIN(texture_is_ready);
RESOURCE_BUILTIN(texture_prefetch);
RESOURCE_BUILTIN(texture_flush);
RESOURCE_BUILTIN(texturegroup_get_textures);
RESOURCE_BUILTIN(texturegroup_get_sprites);
RESOURCE_BUILTIN(texturegroup_get_fonts);
RESOURCE_BUILTIN(texturegroup_get_tilesets);
RESOURCE_BUILTIN(texture_debug_messages);

// Fonts (Files/Font).
RESOURCE_BUILTIN(font_set_cache_size);
RESOURCE_BUILTIN(font_get_name);
RESOURCE_BUILTIN(font_exists);
RESOURCE_BUILTIN(font_get_fontname);
RESOURCE_BUILTIN(font_get_size);
RESOURCE_BUILTIN(font_get_bold);
RESOURCE_BUILTIN(font_get_italic);
RESOURCE_BUILTIN(font_get_first);
RESOURCE_BUILTIN(font_get_last);
RESOURCE_BUILTIN(font_add_enable_aa);
RESOURCE_BUILTIN(font_add_get_enable_aa);
RESOURCE_BUILTIN(font_add);
RESOURCE_BUILTIN(font_add_sprite);
RESOURCE_BUILTIN(font_add_sprite_ext);
RESOURCE_BUILTIN(font_replace_sprite);
RESOURCE_BUILTIN(font_replace_sprite_ext);
RESOURCE_BUILTIN(font_delete);
RESOURCE_BUILTIN(font_set_dynamic_texture_size);
RESOURCE_BUILTIN(font_get_dynamic_texture_size);

// Scripts (Files/Script).
RESOURCE_BUILTIN(script_exists);
RESOURCE_BUILTIN(script_get_name);
RESOURCE_BUILTIN(script_get_text);
// A builtin that takes a varying number of arguments needs no special declaration, since argc
// travels with every call; args holds that many values and has no end marker to look for.
RESOURCE_BUILTIN(script_execute);

// Paths (Files/Path).
RESOURCE_BUILTIN(path_get_name);
RESOURCE_BUILTIN(path_exists);
RESOURCE_BUILTIN(path_get_length);
RESOURCE_BUILTIN(path_get_time);
RESOURCE_BUILTIN(path_get_kind);
RESOURCE_BUILTIN(path_get_closed);
RESOURCE_BUILTIN(path_get_precision);
RESOURCE_BUILTIN(path_get_number);
RESOURCE_BUILTIN(path_get_point_x);
RESOURCE_BUILTIN(path_get_point_y);
RESOURCE_BUILTIN(path_get_point_speed);
RESOURCE_BUILTIN(path_get_x);
RESOURCE_BUILTIN(path_get_y);
RESOURCE_BUILTIN(path_get_speed);
RESOURCE_BUILTIN(path_set_kind);
RESOURCE_BUILTIN(path_set_closed);
RESOURCE_BUILTIN(path_set_precision);
RESOURCE_BUILTIN(path_add);
RESOURCE_BUILTIN(path_duplicate);
RESOURCE_BUILTIN(path_assign);
RESOURCE_BUILTIN(path_append);
RESOURCE_BUILTIN(path_delete);
RESOURCE_BUILTIN(path_add_point);
RESOURCE_BUILTIN(path_insert_point);
RESOURCE_BUILTIN(path_change_point);
RESOURCE_BUILTIN(path_delete_point);
RESOURCE_BUILTIN(path_clear_points);
RESOURCE_BUILTIN(path_reverse);
RESOURCE_BUILTIN(path_mirror);
RESOURCE_BUILTIN(path_flip);
RESOURCE_BUILTIN(path_rotate);
RESOURCE_BUILTIN(path_rescale);
RESOURCE_BUILTIN(path_shift);

// Timelines (Files/Timeline).
RESOURCE_BUILTIN(timeline_get_name);
RESOURCE_BUILTIN(timeline_exists);
RESOURCE_BUILTIN(timeline_add);
RESOURCE_BUILTIN(timeline_delete);
RESOURCE_BUILTIN(timeline_moment_clear);
RESOURCE_BUILTIN(timeline_clear);
RESOURCE_BUILTIN(timeline_moment_add);
RESOURCE_BUILTIN(timeline_moment_add_script);
RESOURCE_BUILTIN(timeline_size);
RESOURCE_BUILTIN(timeline_max_moment);

// Objects (Files/Object).
RESOURCE_BUILTIN(object_get_name);
RESOURCE_BUILTIN(object_exists);
RESOURCE_BUILTIN(object_get_sprite);
RESOURCE_BUILTIN(object_get_solid);
RESOURCE_BUILTIN(object_get_visible);
RESOURCE_BUILTIN(object_get_depth);
RESOURCE_BUILTIN(object_set_depth);
RESOURCE_BUILTIN(object_get_persistent);
RESOURCE_BUILTIN(object_get_mask);
RESOURCE_BUILTIN(object_get_parent);
RESOURCE_BUILTIN(object_get_physics);
RESOURCE_BUILTIN(object_is_ancestor);
RESOURCE_BUILTIN(object_set_sprite);
RESOURCE_BUILTIN(object_set_solid);
RESOURCE_BUILTIN(object_set_visible);
RESOURCE_BUILTIN(object_set_persistent);
RESOURCE_BUILTIN(object_set_mask);
RESOURCE_BUILTIN(object_set_parent);
RESOURCE_BUILTIN(object_set_collisions);
RESOURCE_BUILTIN(object_add);
RESOURCE_BUILTIN(object_delete);
RESOURCE_BUILTIN(object_event_clear);
RESOURCE_BUILTIN(object_event_add);

// Rooms (Files/Room).
RESOURCE_BUILTIN(room_get_name);
RESOURCE_BUILTIN(room_exists);
RESOURCE_BUILTIN(room_set_width);
RESOURCE_BUILTIN(room_set_height);
RESOURCE_BUILTIN(room_set_caption);
RESOURCE_BUILTIN(room_set_persistent);
RESOURCE_BUILTIN(room_set_code);
// Declared in the colour spelling alone. A second script spelling can share this function through
// another table entry, without a second symbol here.
RESOURCE_BUILTIN(room_set_background_colour);
RESOURCE_BUILTIN(room_set_background);
RESOURCE_BUILTIN(room_set_view);
RESOURCE_BUILTIN(room_set_viewport);
RESOURCE_BUILTIN(room_get_viewport);
RESOURCE_BUILTIN(room_set_view_enabled);
RESOURCE_BUILTIN(room_add);
RESOURCE_BUILTIN(room_duplicate);
RESOURCE_BUILTIN(room_assign);
RESOURCE_BUILTIN(room_instance_add);
RESOURCE_BUILTIN(room_instance_clear);
RESOURCE_BUILTIN(room_tile_add);
RESOURCE_BUILTIN(room_tile_add_ext);
RESOURCE_BUILTIN(room_tile_clear);
RESOURCE_BUILTIN(room_get_camera);
RESOURCE_BUILTIN(room_set_camera);

// Legacy sounds (Files/Sound).
RESOURCE_BUILTIN(sound_get_name);
RESOURCE_BUILTIN(sound_exists);
RESOURCE_BUILTIN(sound_get_kind);
RESOURCE_BUILTIN(sound_get_preload);
RESOURCE_BUILTIN(sound_discard);
RESOURCE_BUILTIN(sound_restore);
RESOURCE_BUILTIN(sound_add);
RESOURCE_BUILTIN(sound_replace);
RESOURCE_BUILTIN(sound_delete);

// Asset lookup (Files/Function).
RESOURCE_BUILTIN(asset_get_index);
// Adding a builtin takes a line here as well as its definition and its place in the registrar. A
// declaration that nobody uses links without complaint, so a forgotten definition shows up once
// the function's address is taken.
RESOURCE_BUILTIN(asset_get_type);
