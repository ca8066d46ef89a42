// The legacy 3D switches (3D mode, hidden surfaces, perspective, the 2D depth, shading,
// culling, depth writes, fog) and the light builtins under their d3d_ and draw_ names.
#include "Files/Graphics/Function_3D.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Lights.h"

namespace {

// The script name becomes F_ plus that name, as used in the tables at the end. The light functions
// carry their draw_ names even where a d3d_ name runs them.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

// The light index of argument 0; false, after the error, outside 0-7.
bool LightIndex(const ScriptValue* args, int32_t* index)
{
    *index = Arg_GetInt32(args, 0);
    // Callers must have checked that argument 0 exists before they call this, which is why the
    // count test stands first in each of their conditions. The index is written even when it is
    // refused, and then must not be used.
    if (*index >= 0 && *index < LIGHT_COUNT) return true;
    Error_ReportWithCallStack("Light index out of range - must be between 0 and 7 (inclusive)", false);
    return false;
}

// ---- mode and states ----

BUILTIN(d3d_start)
{
    Graphics_Set3DMode(true);
    // Starting and ending 3D mode answer 1; the switches below answer 0.
    SetReal(result, 1);
}

BUILTIN(d3d_end)
{
    Graphics_Set3DMode(false);
    SetReal(result, 1);
}

// One body for all the on/off states: the setter is a template argument, so
// F_SetSwitch<Graphics_SetHidden> is a separate function that can stand in a table. A new switch
// needs only a setter taking a bool and a row.
template <void (*Set)(bool)> void F_SetSwitch(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, 0);
    // Without an argument the state stays as it is, and the result is 0 all the same.
    if (argc >= 1) Set(Arg_GetBool(args, 0));
}

BUILTIN(d3d_set_depth)
{
    SetReal(result, 0);
    if (argc >= 1) Graphics_SetDepth(Arg_GetFloat(args, 0));
}

BUILTIN(d3d_set_fog)
{
    SetReal(result, 0);
    if (argc < 4) return;
    // The start and end distances are read as integers here, while gpu_set_fog takes them as
    // floats. The colour goes through int32 and back to unsigned with its bits unchanged.
    Graphics_SetFog(Arg_GetBool(args, 0), uint32_t(Arg_GetInt32(args, 1)), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

BUILTIN(draw_enable_alphablend)
{
    SetReal(result, 0);
    // The integer is stored as it comes and not reduced to 0 or 1, so whoever reads this state
    // should test for nonzero.
    if (argc >= 1) g_GPUState.SetRenderState(RS_ALPHABLENDENABLE, uint32_t(Arg_GetInt32(args, 0)));
}

// ---- lights ----

BUILTIN(draw_set_lighting)
{
    SetReal(result, 0);
    if (argc >= 1) Lights_SetLighting(Arg_GetBool(args, 0));
}

BUILTIN(draw_get_lighting) { SetReal(result, g_Lights.lighting ? 1 : 0); }

BUILTIN(draw_light_define_ambient)
{
    SetReal(result, 0);
    if (argc >= 1) Lights_DefineAmbient(uint32_t(Arg_GetInt32(args, 0)));
}

BUILTIN(draw_light_get_ambient) { SetReal(result, g_Lights.ambient); }

BUILTIN(draw_light_define_direction)
{
    SetReal(result, 0);
    int32_t index;
    // The count is tested before LightIndex reads argument 0. A short call is ignored in silence,
    // but a bad index raises the error; both leave the result at 0.
    if (argc < 5 || !LightIndex(args, &index)) return;
    Lights_DefineDirection(index, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3),
                           uint32_t(Arg_GetInt32(args, 4)));
}

BUILTIN(draw_light_define_point)
{
    SetReal(result, 0);
    int32_t index;
    if (argc < 6 || !LightIndex(args, &index)) return;
    // Arguments 1 to 3 are the position, 4 is the range and 5 the colour, one argument more than a
    // directional light has.
    Lights_DefinePoint(index, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                       uint32_t(Arg_GetInt32(args, 5)));
}

BUILTIN(draw_light_enable)
{
    SetReal(result, 0);
    int32_t index;
    if (argc >= 2 && LightIndex(args, &index)) Lights_Enable(index, Arg_GetBool(args, 1));
}

// [enabled, kind, the direction or the position and range, colour].
BUILTIN(draw_light_get)
{
    SetReal(result, 0);
    // Exactly one argument is wanted here, whereas the light setters let extra arguments pass.
    if (argc != 1) {
        Error_ReportWithCallStack("draw_light_get() - wrong number of arguments - should take light index", false);
        return;
    }
    // The range is tested here and not through LightIndex, so the error can name this builtin.
    const int32_t index = Arg_GetInt32(args, 0);
    if (index < 0 || index >= LIGHT_COUNT) {
        Error_ReportWithCallStack("draw_light_get() - light index out of range", false);
        return;
    }
    const LightFront& light = g_Lights.front[index];
    // A light answers with the four floats that belong to its kind: position and range for a point
    // light, the direction record for any other. Elements 2 to 5 therefore mean different things
    // depending on element 1.
    const float* record = light.kind == LIGHT_POINT ? light.posRange : light.direction;
    uint32_t colour = 0;
    // Turns the float channels back into a colour word, channel 0 in the low byte and channel 3 in
    // the top one. The product is truncated, not rounded: 0.5 gives 127.5 and so 127. The mask
    // keeps a channel outside 0 to 1 from spilling into its neighbours.
    for (int32_t c = 0; c < 4; c++) colour |= (uint32_t(int32_t(light.colour[c] * 255.0f)) & 0xFF) << (8 * c);
    Graphics_ReturnRealArray(result, {light.enabled, double(light.kind), record[0], record[1], record[2], record[3],
                                      double(colour)});
}

// The rows that share F_SetSwitch differ only in the setter they name, so a switch is changed by
// editing its setter.
const Function3DRow kLegacyState[] = {
    {"d3d_start", F_d3d_start, 0},
    {"d3d_end", F_d3d_end, 0},
    {"d3d_set_perspective", F_SetSwitch<Graphics_SetPerspective>, 1},
    {"d3d_set_hidden", F_SetSwitch<Graphics_SetHidden>, 1},
    {"d3d_set_depth", F_d3d_set_depth, 1},
    {"d3d_set_shading", F_SetSwitch<Graphics_SetShading>, 1},
    {"d3d_set_fog", F_d3d_set_fog, 4},
    {"d3d_set_culling", F_SetSwitch<Graphics_SetCulling>, 1},
    {"d3d_set_zwriteenable", F_SetSwitch<Graphics_SetZWriteEnable>, 1},
};

// The older names run the same functions as the draw_ ones, so a change to a light function
// reaches both sets. The getters have no row here.
const Function3DRow kLegacyLights[] = {
    {"d3d_light_define_ambient", F_draw_light_define_ambient, 1},
    {"d3d_light_define_direction", F_draw_light_define_direction, 5},
    {"d3d_light_define_point", F_draw_light_define_point, 6},
    {"d3d_light_enable", F_draw_light_enable, 2},
    {"d3d_set_lighting", F_draw_set_lighting, 1},
    {"Zobo_EnableAlphaBlend", F_draw_enable_alphablend, 1},
    {"draw_enable_alphablend", F_draw_enable_alphablend, 1},
};

// The only table with the light getters. It has no row for the alpha-blend switch, which version-2
// data reaches through gpu_set_blendenable.
const Function3DRow kLights[] = {
    {"draw_light_define_ambient", F_draw_light_define_ambient, 1},
    {"draw_light_define_direction", F_draw_light_define_direction, 5},
    {"draw_light_define_point", F_draw_light_define_point, 6},
    {"draw_light_enable", F_draw_light_enable, 2},
    {"draw_set_lighting", F_draw_set_lighting, 1},
    {"draw_light_get_ambient", F_draw_light_get_ambient, 0},
    {"draw_light_get", F_draw_light_get, 1},
    {"draw_get_lighting", F_draw_get_lighting, 0},
};

} // namespace

void Function_Register3DState() { Function3D_AddRows(kLegacyState); }

void Function_Register3DLights(bool version2)
{
    // One table or the other, never both, so a name found in only one of them exists only for that
    // kind of data.
    if (version2) Function3D_AddRows(kLights);
    else Function3D_AddRows(kLegacyLights);
}
