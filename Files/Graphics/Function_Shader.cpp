// The shader builtins: selecting and resetting the shader, uniform and sampler lookups,
// uniform writes, names and compile state, texture stages and texel sizes.
#include "Files/Graphics/Function_Shader.h"

#include "Files/Graphics/Function_Vertex.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"

#include <algorithm>
#include <vector>

namespace {

// Binds script calls to the shader and texture layer: the F_ functions unpack script arguments,
// check handles and arrays, and pass the work to the Shader_, Graphics_ and D3DTexture_ calls.
// Selection works on a pending index, where -1 means no shader, which is applied once a change is
// waiting. Uniform writers go through PrepareWrite before they touch a value, so that queued
// vertices are drawn first and the write reaches the requested shader. The Direct_ functions hold
// the logic for three builtins, and their F_ versions merely forward to them.
// Function_RegisterShaders publishes the table of names.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

// The shader argument, or null after raising "Illegal shader handle".
const CShader* ShaderArgument(const ScriptValue* args)
{
    const CShader* shader = Shader_Get(Arg_GetInt32(args, 0));
    if (!shader) Error_Raise("Illegal shader handle");
    return shader;
}

// Uniform writes see the batch drawn and the shader that is asked for.
void PrepareWrite()
{
    // Queued vertices have not been drawn yet, so a uniform changed before this flush would alter
    // them too. The pending shader is applied after it, so the old vertices still draw with the
    // shader they were queued under.
    Graphics_FlushBatch();
    if (Shader_ChangePending()) Shader_ApplyPending();
}

// Up to four values after the handle; those not given count as 0.
int32_t TakeValues(int32_t argc, const ScriptValue* args, double values[4])
{
    // argc includes the handle: argc 3 gives count 2 and fills values[2] and values[3] with 0,
    // while argc 7 is cut to 4. The count tells the uniform call how many were really given.
    const int32_t count = std::min(std::max(argc - 1, 0), 4);
    for (int32_t i = 0; i < 4; i++) values[i] = i < count ? Arg_GetReal(args, i + 1) : 0.0;
    return count;
}

// The first row of an array argument; null after raising when there is none to take.
const ArrayRow* FirstRow(const ScriptValue* value)
{
    if (ScriptValue_Kind(value) != VALUE_ARRAY || !value->arr) {
        Error_Raise("Illegal argument type");
        return nullptr;
    }
    const CountedArray* array = value->arr;
    // The row count is tested first because rows[0] may be read only when a row exists. Further
    // rows of the array are ignored.
    if (array->rowCount < 1 || array->rows[0].length < 1) {
        Error_Raise("Illegal array count");
        return nullptr;
    }
    return &array->rows[0];
}

// Narrows a row of script values to a contiguous float block. Callers get the row from FirstRow,
// so its length is at least 1.
std::vector<float> RowFloats(const ArrayRow& row)
{
    std::vector<float> out(size_t(row.length));
    for (int32_t i = 0; i < row.length; i++) out[size_t(i)] = float(ScriptValue_ToReal(&row.items[i]));
    return out;
}

// The device texture a texture argument names: a texture id in use, or a page entry
// whose texture is in use.
CD3DTexture* TextureArgument(const ScriptValue* args, int32_t i)
{
    const TextureRef ref = Texture_ResolveArgument(Arg_GetPtrOrInt(args, i));
    // The id is tested for being negative before Texture_Exists sees it; a null result means that
    // there is no texture to use, and callers must handle it.
    return ref.id >= 0 && Texture_Exists(ref.id) ? Texture_GetNative(ref.id) : nullptr;
}

BUILTIN(shader_set)
{
    (void)result, (void)argc;
    Direct_shader_set(Arg_GetInt32(args, 0));
}

BUILTIN(shader_reset)
{
    (void)result, (void)argc, (void)args;
    Direct_shader_reset();
}

BUILTIN(shader_current)
{
    (void)argc, (void)args;
    // Reports the requested shader rather than the applied one, so -1 stands for no shader.
    SetReal(result, Shader_GetPending());
}

BUILTIN(shader_get_name)
{
    (void)argc;
    // Looks the shader up itself instead of using ShaderArgument, because its message carries the
    // index. On failure the result is left as it came in.
    const CShader* shader = Shader_Get(Arg_GetInt32(args, 0));
    if (!shader) {
        Error_Raise("Illegal shader index %d", Arg_GetInt32(args, 0));
        return;
    }
    ScriptValue_AssignString(result, shader->name.c_str());
}

BUILTIN(shader_get_uniform)
{
    (void)argc;
    const CShader* shader = ShaderArgument(args);
    // -1 is also the answer for an illegal handle, after the error has been raised.
    SetReal(result, shader ? Shader_GetUniformIndex(shader, Arg_GetString(args, 1)) : -1);
}

BUILTIN(shader_get_sampler_index)
{
    (void)argc;
    const CShader* shader = ShaderArgument(args);
    SetReal(result, shader ? Shader_GetSamplerIndex(shader, Arg_GetString(args, 1)) : -1);
}

BUILTIN(shader_is_compiled)
{
    (void)argc;
    const CShader* shader = ShaderArgument(args);
    // A shader counts as compiled when it exists and carries no error text; an illegal handle
    // raises and answers 0.
    SetReal(result, shader && !shader->errorText ? 1 : 0);
}

BUILTIN(shader_set_uniform_f)
{
    (void)result;
    Direct_shader_set_uniform_f(argc, args);
}

BUILTIN(shader_set_uniform_i)
{
    (void)result;
    // Registered with -1 for its argument count, so the body has to check that the handle is there
    // before reading it.
    if (argc < 1) return;
    PrepareWrite();
    double values[4];
    const int32_t count = TakeValues(argc, args, values);
    Shader_SetUniformInts(Arg_GetInt32(args, 0), count, values);
}

BUILTIN(shader_set_uniform_f_array)
{
    (void)result, (void)argc;
    // The array is checked before PrepareWrite, so a bad argument returns without flushing the
    // batch or applying a shader.
    const ArrayRow* row = FirstRow(&args[1]);
    if (!row) return;
    PrepareWrite();
    const std::vector<float> values = RowFloats(*row);
    Shader_SetUniformData(Arg_GetInt32(args, 0), row->length, values.data());
}

BUILTIN(shader_set_uniform_i_array)
{
    (void)result, (void)argc;
    const ArrayRow* row = FirstRow(&args[1]);
    if (!row) return;
    PrepareWrite();
    std::vector<int32_t> values(size_t(row->length));
    // Converts straight to integers instead of going through RowFloats, since a float cannot hold
    // every 32-bit integer exactly.
    for (int32_t i = 0; i < row->length; i++) values[size_t(i)] = ScriptValue_ToInt32(&row->items[i]);
    Shader_SetUniformIntData(Arg_GetInt32(args, 0), row->length, values.data());
}

BUILTIN(shader_set_uniform_matrix)
{
    (void)result, (void)argc;
    PrepareWrite();
    Matrix44 world;
    // The value written is the world matrix at the time of the call; a later change to that matrix
    // needs another call.
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    Shader_SetUniformMatrices(Arg_GetInt32(args, 0), 1, world.m);
}

BUILTIN(shader_set_uniform_matrix_array)
{
    (void)result, (void)argc;
    const ArrayRow* row = FirstRow(&args[1]);
    if (!row) return;
    if (row->length < 16) {
        Error_Raise("Illegal array count");
        return;
    }
    PrepareWrite();
    const std::vector<float> values = RowFloats(*row);
    // Integer division drops an incomplete matrix at the end: 40 values send 2 matrices and leave
    // the last 8 unused. The check above ensures at least one.
    Shader_SetUniformMatrices(Arg_GetInt32(args, 0), row->length / 16, values.data());
}

BUILTIN(shaders_are_supported)
{
    (void)argc, (void)args;
    SetReal(result, 1);
}

BUILTIN(texture_set_stage)
{
    (void)result, (void)argc;
    // Queued vertices must be drawn before the stage changes, or they would be drawn with the new
    // texture.
    Graphics_FlushBatch();
    const int32_t stage = Arg_GetInt32(args, 0);
    CD3DTexture* texture = TextureArgument(args, 1);
    // Stages 0 to 7 are accepted. A stage outside them, or an argument that names no texture in
    // use, leaves the stages as they were without an error.
    if (texture && stage >= 0 && stage < 8) D3DTexture_SetStage(stage, texture);
}

BUILTIN(texture_get_texel_width)
{
    (void)argc;
    const CD3DTexture* texture = TextureArgument(args, 0);
    // One texel as a fraction of the width: 256 pixels give 0.00390625. With no texture or a zero
    // width the answer is 1, which also avoids dividing by zero.
    SetReal(result, texture && texture->width > 0 ? 1.0 / texture->width : 1.0);
}

BUILTIN(texture_get_texel_height)
{
    (void)argc;
    const CD3DTexture* texture = TextureArgument(args, 0);
    SetReal(result, texture && texture->height > 0 ? 1.0 / texture->height : 1.0);
}

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // An argument count of -1 marks the builtins that take a varying number and check argc in
    // their own bodies.
    int32_t argumentCount;
};

const Registration kShaderBuiltins[] = {
    {"shader_set", F_shader_set, 1},
    {"shader_get_name", F_shader_get_name, 1},
    {"shader_reset", F_shader_reset, 1},
    {"shader_current", F_shader_current, 0},
    {"shader_get_uniform", F_shader_get_uniform, 2},
    {"shader_get_sampler_index", F_shader_get_sampler_index, 2},
    {"shader_is_compiled", F_shader_is_compiled, 1},
    {"shader_set_uniform_f", F_shader_set_uniform_f, -1},
    {"shader_set_uniform_i", F_shader_set_uniform_i, -1},
    {"shader_set_uniform_f_array", F_shader_set_uniform_f_array, 2},
    {"shader_set_uniform_i_array", F_shader_set_uniform_i_array, 2},
    {"shader_set_uniform_matrix", F_shader_set_uniform_matrix, 1},
    {"shader_set_uniform_matrix_array", F_shader_set_uniform_matrix_array, 2},
    {"shaders_are_supported", F_shaders_are_supported, 0},
    {"texture_set_stage", F_texture_set_stage, 2},
    {"texture_get_texel_width", F_texture_get_texel_width, 1},
    {"texture_get_texel_height", F_texture_get_texel_height, 1},
};

} // namespace

void Direct_shader_set(int32_t index)
{
    // -1 is let through as the request for no shader. A refused index returns before the pending
    // shader is touched, so the earlier selection stays.
    if (index != -1 && !Shader_Exists(index)) {
        Error_Raise("Illegal shader handle");
        return;
    }
    Shader_SetPending(index);
    if (Shader_ChangePending()) Shader_ApplyPending();
}

void Direct_shader_reset()
{
    // The flush comes before the early return, so a reset draws the queued vertices even when no
    // shader was selected.
    Graphics_FlushBatch();
    if (Shader_GetPending() == -1) return;
    Shader_SetPending(-1);
    if (Shader_ChangePending()) Shader_ApplyPending();
}

void Direct_shader_set_uniform_f(int32_t argc, const ScriptValue* args)
{
    // Compiled code can call this without going through the builtin table, so the argument check
    // belongs here and not in the F_ wrapper.
    if (argc < 1) return;
    PrepareWrite();
    double values[4];
    const int32_t count = TakeValues(argc, args, values);
    Shader_SetUniformFloats(Arg_GetInt32(args, 0), count, values);
}

void Function_RegisterShaders()
{
    for (const Registration& r : kShaderBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    Function_RegisterVertexFormats();
}
