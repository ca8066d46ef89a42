// The legacy 3D primitive builder, shape and 3D model builtins. A vertex or shape given
// to a model takes its numbers in the order its command keeps them, so the immediate
// vertex builtins read the same command and run it at once.
#include "Files/Graphics/Function_3D.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Graphics/Graphics_3D.h"
#include "Files/Graphics/Graphics_3D_Model.h"

namespace {

// Gives the builtin's function the name F_ plus the script name, which the tables below refer to.
// The two instance parameters stay unnamed because no body here uses them.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

// The numbers of a command of that kind from the arguments from `first` on.
C3DModelCommand ReadCommand(int32_t kind, const ScriptValue* args, int32_t first)
{
    // Only the first `count` numbers are written below, so the field count of a kind decides how
    // many arguments a caller must have checked for before it calls this.
    C3DModelCommand c;
    c.kind = kind;
    const int32_t count = Model3D_FieldCount(kind);
    for (int32_t i = 0; i < count; i++) {
        const int32_t at = first + i;
        // The primitive type is read as an integer but kept as a float, unlike the other integer
        // fields. Whatever runs the command has to read it back through f.
        if (kind == MODEL_BEGIN) c.p[i].f = float(Arg_GetInt32(args, at));
        else if ((kind == MODEL_CYLINDER || kind == MODEL_CONE) && i == 8) c.p[i].i = Arg_GetBool(args, at) ? 1 : 0;
        else if (Model3D_IsIntegerField(kind, i)) c.p[i].i = Arg_GetInt32(args, at);
        else c.p[i].f = Arg_GetFloat(args, at);
    }
    return c;
}

// ---- the builder ----

BUILTIN(d3d_primitive_begin)
{
    // -1 stands for no texture, as it does for the single vertices below. A call with too few
    // arguments does nothing and reports nothing.
    if (argc >= 1) Graphics3D_PrimitiveBegin(Arg_GetInt32(args, 0), -1);
}

BUILTIN(d3d_primitive_begin_texture)
{
    if (argc >= 2) Graphics3D_PrimitiveBegin(Arg_GetInt32(args, 0), Arg_GetPtrOrInt(args, 1));
}

BUILTIN(d3d_primitive_end) { Graphics3D_PrimitiveEnd(); }

// The kind is a template parameter, so each table row gets a function of its own with the plain
// builtin signature. The arguments are already in field order and are read from 0 on; the command
// is run at once and not stored.
template <int32_t Kind> void F_Vertex(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc >= Model3D_FieldCount(Kind)) Model3D_RunCommand(ReadCommand(Kind, args, 0), -1);
}

// Corners, texture, hrepeat and vrepeat, then closed and steps (Kind 11 and 12) or
// steps (13).
template <int32_t Kind> void F_Shape(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // The result is 0 whether the shape is drawn or the call has too few arguments.
    SetReal(result, 0);
    // One more than the fields, because the texture is an argument but not part of the command. A
    // block has 9 arguments: six corner numbers, the texture and two repeats, of which 8 become
    // fields.
    const int32_t count = Model3D_FieldCount(Kind) + 1;
    if (argc < count) return;
    C3DModelCommand c;
    c.kind = Kind;
    for (int32_t i = 0; i < 6; i++) c.p[i].f = Arg_GetFloat(args, i);
    // Argument 6 is the texture, so from here on each field comes from the argument one place
    // further: 7 goes to field 6, and for a cylinder closed goes from 9 to 8 and steps from 10 to
    // 9.
    c.p[6].f = Arg_GetFloat(args, 7);
    c.p[7].f = Arg_GetFloat(args, 8);
    if (Kind == MODEL_CYLINDER || Kind == MODEL_CONE) {
        // Stored as exactly 0 or 1, as ReadCommand does for the same field, so a drawn cylinder
        // and one kept in a model carry the same command.
        c.p[8].i = Arg_GetBool(args, 9) ? 1 : 0;
        c.p[9].i = Arg_GetInt32(args, 10);
    } else if (Kind == MODEL_ELLIPSOID) {
        c.p[8].i = Arg_GetInt32(args, 9);
    }
    // The texture travels beside the command. Models work the same way: their commands hold none,
    // and d3d_model_draw supplies it.
    Model3D_RunCommand(c, Arg_GetPtrOrInt(args, 6));
}

// ---- models ----

// The model of argument 0, or null.
C3DModel* ModelArg(int32_t argc, const ScriptValue* args)
{
    // The count is tested first, since without arguments there is no args[0] to read. Callers must
    // test the pointer before they use it.
    return argc >= 1 ? Model3D_Get(Arg_GetInt32(args, 0)) : nullptr;
}

BUILTIN(d3d_model_create) { SetReal(result, Model3D_Create()); }

BUILTIN(d3d_model_destroy)
{
    if (argc >= 1) Model3D_Destroy(Arg_GetInt32(args, 0));
}

BUILTIN(d3d_model_clear)
{
    if (C3DModel* model = ModelArg(argc, args)) model->Clear();
}

// Appends to the model and draws nothing; the commands run in the order they were added once the
// model is drawn.
template <int32_t Kind> void F_ModelAdd(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    C3DModel* model = ModelArg(argc, args);
    // Argument 0 is the model, so the fields start at 1 and the call needs one argument more than
    // the kind has fields.
    if (model && argc >= 1 + Model3D_FieldCount(Kind)) model->m_commands.push_back(ReadCommand(Kind, args, 1));
}

BUILTIN(d3d_model_draw)
{
    C3DModel* model = ModelArg(argc, args);
    // Arguments 1 to 3 are passed on as floats in their order, and argument 4 is the texture for
    // the whole model.
    if (model && argc >= 5)
        model->Draw(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3), Arg_GetPtrOrInt(args, 4));
}

BUILTIN(d3d_model_save)
{
    if (const C3DModel* model = ModelArg(argc, args); model && argc >= 2) Model3D_SaveFile(*model, Arg_GetString(args, 1));
}

BUILTIN(d3d_model_load)
{
    SetReal(result, 0);
    C3DModel* model = ModelArg(argc, args);
    // 1 only after a successful load. An unknown model, a missing file name and a failed load all
    // leave the 0 set above.
    if (model && argc >= 2) SetReal(result, Model3D_LoadFile(model, Arg_GetString(args, 1)) ? 1 : 0);
}

BUILTIN(d3d_model_save_buffer)
{
    const C3DModel* model = ModelArg(argc, args);
    if (!model || argc < 2) return;
    if (IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 1))) Model3D_SaveBuffer(*model, buffer);
}

BUILTIN(d3d_model_load_buffer)
{
    // Printed before any check, so even a call that does nothing leaves this line in the console.
    DebugConsole->Output("Calling d3d_model_load_buffer\n");
    C3DModel* model = ModelArg(argc, args);
    if (!model || argc < 2) return;
    // An unknown buffer reads as no bytes.
    const IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 1));
    // A buffer without data takes the other branch and empties the model, whereas an unknown model
    // or a missing argument leaves everything as it was.
    if (buffer && buffer->m_data) Model3D_ReadText(model, buffer->m_data, size_t(buffer->m_size));
    else model->Clear();
}

// The last column is the argument count given at registration. It has to agree with the count the
// function itself asks for, as the functions quietly do nothing when they get fewer. Both
// spellings of colour share one function.
const Function3DRow kPrimitives[] = {
    {"d3d_primitive_begin", F_d3d_primitive_begin, 1},
    {"d3d_primitive_begin_texture", F_d3d_primitive_begin_texture, 2},
    {"d3d_primitive_end", F_d3d_primitive_end, 0},
    {"d3d_vertex", F_Vertex<2>, 3},
    {"d3d_vertex_color", F_Vertex<3>, 5},
    {"d3d_vertex_colour", F_Vertex<3>, 5},
    {"d3d_vertex_texture", F_Vertex<4>, 5},
    {"d3d_vertex_texture_color", F_Vertex<5>, 7},
    {"d3d_vertex_texture_colour", F_Vertex<5>, 7},
    {"d3d_vertex_normal", F_Vertex<6>, 6},
    {"d3d_vertex_normal_color", F_Vertex<7>, 8},
    {"d3d_vertex_normal_colour", F_Vertex<7>, 8},
    {"d3d_vertex_normal_texture", F_Vertex<8>, 8},
    {"d3d_vertex_normal_texture_color", F_Vertex<9>, 10},
    {"d3d_vertex_normal_texture_colour", F_Vertex<9>, 10},
    {"d3d_draw_block", F_Shape<MODEL_BLOCK>, 9},
    {"d3d_draw_cylinder", F_Shape<MODEL_CYLINDER>, 11},
    {"d3d_draw_cone", F_Shape<MODEL_CONE>, 11},
    {"d3d_draw_ellipsoid", F_Shape<MODEL_ELLIPSOID>, 10},
    {"d3d_draw_wall", F_Shape<MODEL_WALL>, 9},
    {"d3d_draw_floor", F_Shape<MODEL_FLOOR>, 9},
};

// A vertex row counts one argument more than its d3d_vertex twin, for the model: 4 against 3. The
// shape rows have the same counts as the d3d_draw_ ones, because the model takes the place of the
// texture: 9 for a block either way.
const Function3DRow kModels[] = {
    {"d3d_model_create", F_d3d_model_create, 0},
    {"d3d_model_destroy", F_d3d_model_destroy, 1},
    {"d3d_model_clear", F_d3d_model_clear, 1},
    {"d3d_model_primitive_begin", F_ModelAdd<MODEL_BEGIN>, 2},
    {"d3d_model_primitive_end", F_ModelAdd<MODEL_END>, 1},
    {"d3d_model_vertex", F_ModelAdd<2>, 4},
    {"d3d_model_vertex_color", F_ModelAdd<3>, 6},
    {"d3d_model_vertex_colour", F_ModelAdd<3>, 6},
    {"d3d_model_vertex_texture", F_ModelAdd<4>, 6},
    {"d3d_model_vertex_texture_color", F_ModelAdd<5>, 8},
    {"d3d_model_vertex_texture_colour", F_ModelAdd<5>, 8},
    {"d3d_model_vertex_normal", F_ModelAdd<6>, 7},
    {"d3d_model_vertex_normal_color", F_ModelAdd<7>, 9},
    {"d3d_model_vertex_normal_colour", F_ModelAdd<7>, 9},
    {"d3d_model_vertex_normal_texture", F_ModelAdd<8>, 9},
    {"d3d_model_vertex_normal_texture_color", F_ModelAdd<9>, 11},
    {"d3d_model_vertex_normal_texture_colour", F_ModelAdd<9>, 11},
    {"d3d_model_block", F_ModelAdd<MODEL_BLOCK>, 9},
    {"d3d_model_cylinder", F_ModelAdd<MODEL_CYLINDER>, 11},
    {"d3d_model_cone", F_ModelAdd<MODEL_CONE>, 11},
    {"d3d_model_ellipsoid", F_ModelAdd<MODEL_ELLIPSOID>, 10},
    {"d3d_model_wall", F_ModelAdd<MODEL_WALL>, 9},
    {"d3d_model_floor", F_ModelAdd<MODEL_FLOOR>, 9},
    {"d3d_model_draw", F_d3d_model_draw, 5},
    {"d3d_model_save", F_d3d_model_save, 2},
    {"d3d_model_load", F_d3d_model_load, 2},
    {"d3d_model_save_buffer", F_d3d_model_save_buffer, 2},
    {"d3d_model_load_buffer", F_d3d_model_load_buffer, 2},
};

} // namespace

// The two tables are registered by separate calls so that the caller can place each group in the
// registration order.
void Function_Register3DPrimitives() { Function3D_AddRows(kPrimitives); }
void Function_Register3DModels() { Function3D_AddRows(kModels); }
