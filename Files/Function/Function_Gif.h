// The GIF builtins: record surfaces into an animated GIF, saved to a file or a buffer.
// The misc family's registrar registers them with version-2 data.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;

void F_gif_open(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_gif_add_surface(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_gif_save(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_gif_save_buffer(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);

// Drops every open GIF with its buffer.
void Gif_CloseAll();
