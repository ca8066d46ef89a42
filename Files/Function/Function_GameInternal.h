// Shared between the game family's sources only: the builtin signature and the rows that
// Function_GameMotion.cpp implements for the registrar.
#pragma once

#include "Files/Code/Function.h"

class CInstance;

// Whether the instance's sprite or mask exists: only then does it have a box to test.
bool Game_HasSpriteOrMask(const CInstance* instance);

#define GAME_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)

// Motion, planning and paths.
GAME_BUILTIN(move_random);
GAME_BUILTIN(place_snapped);
GAME_BUILTIN(move_snap);
GAME_BUILTIN(move_towards_point);
GAME_BUILTIN(move_contact);
GAME_BUILTIN(move_contact_solid);
GAME_BUILTIN(move_contact_all);
GAME_BUILTIN(move_outside_solid);
GAME_BUILTIN(move_outside_all);
GAME_BUILTIN(move_bounce);
GAME_BUILTIN(move_bounce_all);
GAME_BUILTIN(move_wrap);
GAME_BUILTIN(motion_set);
GAME_BUILTIN(motion_add);
GAME_BUILTIN(distance_to_point);
GAME_BUILTIN(distance_to_object);
GAME_BUILTIN(path_start);
GAME_BUILTIN(path_end);
GAME_BUILTIN(mp_linear_step);
GAME_BUILTIN(mp_linear_path);
GAME_BUILTIN(mp_linear_step_object);
GAME_BUILTIN(mp_linear_path_object);
GAME_BUILTIN(mp_potential_settings);
GAME_BUILTIN(mp_potential_step);
GAME_BUILTIN(mp_potential_path);
GAME_BUILTIN(mp_potential_step_object);
GAME_BUILTIN(mp_potential_path_object);
GAME_BUILTIN(mp_grid_create);
GAME_BUILTIN(mp_grid_destroy);
GAME_BUILTIN(mp_grid_clear_all);
GAME_BUILTIN(mp_grid_clear_cell);
GAME_BUILTIN(mp_grid_clear_rectangle);
GAME_BUILTIN(mp_grid_add_cell);
GAME_BUILTIN(mp_grid_get_cell);
GAME_BUILTIN(mp_grid_add_rectangle);
GAME_BUILTIN(mp_grid_add_instances);
GAME_BUILTIN(mp_grid_path);
GAME_BUILTIN(mp_grid_draw);
GAME_BUILTIN(mp_grid_to_ds_grid);

// Rooms and game control.
GAME_BUILTIN(room_goto);
GAME_BUILTIN(room_goto_previous);
GAME_BUILTIN(room_goto_next);
GAME_BUILTIN(room_previous);
GAME_BUILTIN(room_next);
GAME_BUILTIN(room_restart);
GAME_BUILTIN(game_end);
GAME_BUILTIN(game_restart);
GAME_BUILTIN(game_save);
GAME_BUILTIN(game_save_buffer);
GAME_BUILTIN(game_load);
GAME_BUILTIN(game_load_buffer);
GAME_BUILTIN(transition_define);
GAME_BUILTIN(sleep);
