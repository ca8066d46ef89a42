// Asynchronous buffer saves and loads, alone or in named groups; their outcome reaches
// the scripts as the save/load asynchronous event.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;

void F_buffer_save_async(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_buffer_load_async(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_buffer_async_group_begin(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                                ScriptValue* args);
void F_buffer_async_group_end(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                              ScriptValue* args);
void F_buffer_async_group_option(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                                 ScriptValue* args);

// No group open, nothing queued, the options at their defaults.
void BufferAsync_Reset();
