// The background builtins: the "Resource.." rows, and the texture and name queries that
// the graphics and layer registrars enter under their own names.
#pragma once

#include <cstdint>

// Declares the background functions that scripts call, all with the one signature the macro spells
// out. Values come in through args, counted by argc, and the answer goes out through result, so a
// new function needs a line here and a definition with the same name. The two types are only
// declared, because pointers to them need no more.
class CInstance;
struct ScriptValue;

// Must match the signature in the BUILTIN macro that defines these functions; a difference would
// declare an overload that has no definition.
#define BACKGROUND_BUILTIN(name) \
    void F_##name(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)

BACKGROUND_BUILTIN(background_add);
BACKGROUND_BUILTIN(background_add_background);
BACKGROUND_BUILTIN(background_replace_background);
BACKGROUND_BUILTIN(background_replace);
BACKGROUND_BUILTIN(background_create_colour);
BACKGROUND_BUILTIN(background_create_gradient);
BACKGROUND_BUILTIN(background_create_from_screen);
BACKGROUND_BUILTIN(background_create_from_surface);
BACKGROUND_BUILTIN(background_delete);
BACKGROUND_BUILTIN(background_duplicate);
BACKGROUND_BUILTIN(background_assign);
BACKGROUND_BUILTIN(background_exists);
BACKGROUND_BUILTIN(background_get_name);
BACKGROUND_BUILTIN(background_get_width);
BACKGROUND_BUILTIN(background_get_height);
BACKGROUND_BUILTIN(background_get_transparent);
BACKGROUND_BUILTIN(background_get_smooth);
BACKGROUND_BUILTIN(background_get_preload);
BACKGROUND_BUILTIN(background_set_alpha_from_background);
BACKGROUND_BUILTIN(background_save);
BACKGROUND_BUILTIN(background_flush);
BACKGROUND_BUILTIN(background_prefetch);
BACKGROUND_BUILTIN(background_flush_multi);
BACKGROUND_BUILTIN(background_prefetch_multi);
// Also tileset_get_texture and tileset_get_uvs.
BACKGROUND_BUILTIN(background_get_texture);
BACKGROUND_BUILTIN(background_get_uvs);

#undef BACKGROUND_BUILTIN
