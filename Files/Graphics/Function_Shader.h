// The "Shaders.." builtin family: selecting shaders, uniforms and samplers, texture
// stages and texel sizes, with the typed direct entries of compiled code.
#pragma once

#include <cstdint>

struct ScriptValue;

void Function_RegisterShaders();

void Direct_shader_set(int32_t index);
void Direct_shader_reset();
// Up to four reals after the handle.
void Direct_shader_set_uniform_f(int32_t argc, const ScriptValue* args);
