// The matrix builtins (script arrays of 16 numbers, the transform set, a matrix stack and
// the view frustum), the legacy projection and world-transform builtins with their own
// stack, and the registrar of the whole 3D, matrix and GPU-state family.
#include "Files/Graphics/Function_3D.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics/Texture.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"

#include <cmath>
#include <cstdio>

namespace {

// Gives each builtin the one signature the registration tables expect. The two instance pointers
// are left unnamed because no builtin here uses them.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

// Sets the kind and the payload together. Many builtins call this first, so that an early return
// on bad arguments still leaves a defined 0.
void SetReal(ScriptValue* result, double value)
{
    result->kind = VALUE_REAL;
    result->real = value;
}

// Callers return straight after this, or call it as their last statement, so no work is done on
// bad input even if the report comes back.
void Fatal(const char* message) { Error_ReportWithCallStack(message, true); }

// The highest usable index, not a count, hence the + 1 in both arrays. The matrix stack starts at
// depth 0 with its base slot in use and takes 50 pushes; the transform stack starts at -1 and
// takes 51.
constexpr int32_t kStackTop = 50;
// The debugger's category of texture and surface messages.
constexpr int32_t kTextureMessages = 4;
constexpr float kPi = 3.1415927f;

// Slot 0 is a base matrix that is there even when the stack counts as empty. Pushing, popping and
// setting here change only this array; a script has to hand the top to matrix_set for it to affect
// drawing.
Matrix44 g_matrixStack[kStackTop + 1];
// Index of the current top rather than a number of entries, so 0 means that only the base is left.
int32_t g_matrixDepth = 0;
// Saved copies of the world matrix. The current world matrix is not in here; it is read and
// written through Graphics_GetMatrix and SetMatrix.
Matrix44 g_transformStack[kStackTop + 1];
// Index of the last saved matrix, or -1 when there is none, so it must be tested before it is used
// as an index.
int32_t g_transformTop = -1;

// Hands the elements over in storage order as one flat array, the same layout ReadMatrix takes
// back. A translation sits in elements 12 to 14.
void ReturnMatrix(ScriptValue* result, const Matrix44& m)
{
    const float* e = m.m;
    Graphics_ReturnRealArray(result, {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12],
                                      e[13], e[14], e[15]});
}

// The pointer test matters as much as the kind test, because FirstRow dereferences arr as soon as
// this returns true.
bool IsArray(const ScriptValue* value) { return ScriptValue_Kind(value) == VALUE_ARRAY && value->arr; }

// The first row of an array, or null when it has none.
const ArrayRow* FirstRow(const ScriptValue* value)
{
    if (!IsArray(value) || value->arr->rowCount < 1) return nullptr;
    return &value->arr->rows[0];
}

// True (and out filled) when the value is an array whose first row holds 16 elements.
bool ReadMatrix(const ScriptValue* value, Matrix44* out)
{
    const ArrayRow* row = FirstRow(value);
    // The length must be exactly 16, so 15 or 17 elements are refused. The test comes before any
    // write, so a refused value leaves out untouched; matrix_stack_set depends on that when it
    // reads straight into the live top.
    if (!row || row->length != 16) return false;
    for (int32_t i = 0; i < 16; i++) out->m[i] = float(ScriptValue_ToReal(&row->items[i]));
    return true;
}

// Treats the point as a row vector with w = 1. The fourth column (elements 3, 7, 11 and 15) is
// left out, so there is no perspective divide. With a translation of (5, 0, 0), the point (1, 2,
// 3) gives x = 1 + 5 = 6 and comes back as (6, 2, 3).
void ReturnTransformed(ScriptValue* result, const float m[16], float x, float y, float z)
{
    Graphics_ReturnRealArray(result, {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                                      x * m[2] + y * m[6] + z * m[10] + m[14]});
}

void ResetMatrixStack()
{
    g_matrixDepth = 0;
    Matrix_SetIdentity(&g_matrixStack[0]);
}

// ---- matrices ----

BUILTIN(matrix_get)
{
    SetReal(result, 0);
    if (argc != 1) return;
    const int32_t kind = Arg_GetInt32(args, 0);
    // A range test, so it relies on MATRIX_VIEW being the lowest kind and MATRIX_WORLD the
    // highest, with nothing else in between.
    if (kind < MATRIX_VIEW || kind > MATRIX_WORLD) {
        Fatal("Illegal matrix type");
        return;
    }
    Matrix44 m;
    Graphics_GetMatrix(kind, &m);
    ReturnMatrix(result, m);
}

BUILTIN(matrix_set)
{
    SetReal(result, 0);
    if (argc != 2) return;
    const int32_t kind = Arg_GetInt32(args, 0);
    if (kind < MATRIX_VIEW || kind > MATRIX_WORLD) {
        Fatal("Illegal matrix type");
        return;
    }
    Matrix44 m;
    // The array is checked in full before anything is set, so an illegal matrix leaves the current
    // one in force.
    if (!ReadMatrix(&args[1], &m)) {
        Fatal("Illegal matrix");
        return;
    }
    // Only a new world matrix drops the cull rectangle here, whereas the legacy SetMatrix helper
    // drops it for whichever kind it sets.
    if (kind == MATRIX_WORLD) Graphics_InvalidateCullRect();
    Graphics_SetMatrix(kind, m);
}

BUILTIN(matrix_build_identity)
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    ReturnMatrix(result, m);
}

BUILTIN(matrix_build)
{
    SetReal(result, 0);
    if (argc != 9) {
        Fatal("Illegal argument count or type");
        return;
    }
    float v[9];
    for (int32_t i = 0; i < 9; i++) v[i] = Arg_GetFloat(args, i);
    Matrix44 m;
    // Arguments 3 to 5 are angles in degrees, negated and turned into radians, so 90 is passed as
    // about -1.571. The other six go through unchanged.
    Matrix_BuildTransform(&m, v[0], v[1], v[2], -v[3] * MATRIX_DEG_TO_RAD, -v[4] * MATRIX_DEG_TO_RAD,
                          -v[5] * MATRIX_DEG_TO_RAD, v[6], v[7], v[8]);
    ReturnMatrix(result, m);
}

// Reads nine arguments as eye, target and up without checking the count, so the caller must have
// done so. The 13-argument projection builtin also uses it for its first nine.
Matrix44 LookAt(const ScriptValue* args)
{
    const float eye[3] = {Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2)};
    const float target[3] = {Arg_GetFloat(args, 3), Arg_GetFloat(args, 4), Arg_GetFloat(args, 5)};
    const float up[3] = {Arg_GetFloat(args, 6), Arg_GetFloat(args, 7), Arg_GetFloat(args, 8)};
    Matrix44 m;
    Matrix_BuildLookAt(&m, eye, target, up);
    return m;
}

BUILTIN(matrix_build_lookat)
{
    SetReal(result, 0);
    if (argc == 9) ReturnMatrix(result, LookAt(args));
}

BUILTIN(matrix_build_projection_ortho)
{
    SetReal(result, 0);
    if (argc != 4) return;
    Matrix44 m;
    Matrix_BuildOrthographic(&m, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    ReturnMatrix(result, m);
}

BUILTIN(matrix_build_projection_perspective)
{
    SetReal(result, 0);
    if (argc != 4) return;
    const float width = Arg_GetFloat(args, 0), height = Arg_GetFloat(args, 1);
    // Only an exact zero is refused; negative sizes go through.
    if (width == 0 || height == 0) {
        Fatal("matrix_build_projection_perspective() - can't have width or height of zero");
        return;
    }
    Matrix44 m;
    Matrix_BuildPerspective(&m, width, height, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    ReturnMatrix(result, m);
}

BUILTIN(matrix_build_projection_perspective_fov)
{
    SetReal(result, 0);
    if (argc != 4) return;
    const float fov = Arg_GetFloat(args, 0), aspect = Arg_GetFloat(args, 1);
    if (fov == 0 || aspect == 0) {
        Fatal("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero");
        return;
    }
    Matrix44 m;
    // The field of view is given in degrees and keeps its sign, unlike the angles of matrix_build:
    // 60 becomes about 1.047.
    Matrix_BuildPerspectiveFov(&m, fov * MATRIX_DEG_TO_RAD, aspect, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
    ReturnMatrix(result, m);
}

BUILTIN(matrix_multiply)
{
    SetReal(result, 0);
    if (argc != 2) {
        // The text takes 38 characters and an int32_t at most 11, so 64 leaves room for the
        // terminator.
        char message[64];
        std::snprintf(message, sizeof message, "Illegal argument count expected 2 got %d", argc);
        Fatal(message);
        return;
    }
    if (!IsArray(&args[0]) || !IsArray(&args[1])) {
        Fatal("Illegal argument type expected array");
        return;
    }
    Matrix44 a, b;
    // Both values are known to be arrays by now, so this catches wrong lengths and arrays without
    // a row, which get their own message.
    if (!ReadMatrix(&args[0], &a) || !ReadMatrix(&args[1], &b)) {
        Fatal("Illegal matrix expected array with 16 elements");
        return;
    }
    Matrix44 product;
    Matrix_Multiply(&product, a, b);
    ReturnMatrix(result, product);
}

// Elements missing from a short first row count as 0.
BUILTIN(matrix_transform_vertex)
{
    SetReal(result, 0);
    if (argc != 4) return;
    if (!IsArray(&args[0])) {
        Fatal("Illegal argument type");
        return;
    }
    // Looser than ReadMatrix: elements past the sixteenth are ignored, and an array with no row
    // leaves the matrix all zero, so the result is (0, 0, 0).
    float m[16] = {};
    if (const ArrayRow* row = FirstRow(&args[0]))
        for (int32_t i = 0; i < row->length && i < 16; i++) m[i] = float(ScriptValue_ToReal(&row->items[i]));
    ReturnTransformed(result, m, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

BUILTIN(frustum_build)
{
    // The world matrix is left out, so spheres are tested in world space. The planes are a
    // snapshot: after changing the view or projection, a script must call this again before
    // testing.
    Matrix44 view, projection, m;
    Graphics_GetMatrix(MATRIX_VIEW, &view);
    Graphics_GetMatrix(MATRIX_PROJECTION, &projection);
    Matrix_Multiply(&m, view, projection);
    Matrix_ExtractFrustum(m);
    SetReal(result, 0);
}

BUILTIN(frustum_test_sphere)
{
    SetReal(result, 0);
    if (argc != 4) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), z = Arg_GetFloat(args, 2);
    const float radius = Arg_GetFloat(args, 3);
    // The sphere is rejected once it lies wholly behind one plane. For the plane (1, 0, 0, 0) and
    // radius 2, a centre at x = -3 gives -3 + 2 = -1 and fails, while x = -2 gives 0 and still
    // counts as visible.
    for (const float* p : g_FrustumPlanes)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] + radius < 0) return;
    SetReal(result, 1);
}

// ---- the matrix stack ----

BUILTIN(matrix_stack_push)
{
    SetReal(result, 0);
    if (g_matrixDepth >= kStackTop) {
        Fatal("matrix_stack_push() - stack is full");
        return;
    }
    // The post-increment makes previous the old top and the next line's top the slot above it.
    // They are different slots, so the multiply below never writes over its own input.
    const Matrix44& previous = g_matrixStack[g_matrixDepth++];
    Matrix44& top = g_matrixStack[g_matrixDepth];
    // Without an argument the push duplicates the current top, ready to be changed and later
    // popped.
    if (argc < 1) {
        top = previous;
        return;
    }
    if (!IsArray(&args[0])) {
        Error_ReportWithCallStack("matrix_stack_push() - argument must be matrix", false);
        return;
    }
    Matrix44 m;
    if (!ReadMatrix(&args[0], &m)) {
        Fatal("matrix_stack_multiply() - matrix not valid");
        return;
    }
    // The new matrix is the first operand, so it applies before what is already stacked, as a
    // child placed within its parent's space. The old top stays intact below, and a pop brings it
    // back.
    Matrix_Multiply(&top, m, previous);
}

BUILTIN(matrix_stack_pop)
{
    SetReal(result, 0);
    // Popping at depth 0 does not fail. It goes to -1 and is reset at once, which also replaces a
    // base set by matrix_stack_set with the identity.
    if (--g_matrixDepth < 0) ResetMatrixStack();
}

BUILTIN(matrix_stack_set)
{
    SetReal(result, 0);
    if (argc != 1 || !IsArray(&args[0])) {
        Error_ReportWithCallStack("matrix_stack_set() - expects matrix", false);
        return;
    }
    // Replaces the top in place: nothing is multiplied in and the depth stays as it was.
    if (!ReadMatrix(&args[0], &g_matrixStack[g_matrixDepth])) Fatal("matrix_stack_set() - Illegal matrix");
}

BUILTIN(matrix_stack_clear)
{
    SetReal(result, 0);
    ResetMatrixStack();
}

BUILTIN(matrix_stack_top) { ReturnMatrix(result, g_matrixStack[g_matrixDepth]); }

// Looks at the depth alone, so the stack still counts as empty after matrix_stack_set has replaced
// the base.
BUILTIN(matrix_stack_is_empty) { SetReal(result, g_matrixDepth == 0 ? 1 : 0); }

// ---- legacy projections ----

void SetMatrix(int32_t kind, const Matrix44& m)
{
    Graphics_SetMatrix(kind, m);
    Graphics_InvalidateCullRect();
}

// Keeps the recorded planes and projection type in step with the matrix just set. Culling in 2D is
// switched on for orthographic projections only.
void SetProjectionRecord(bool orthographic, float nearPlane, float farPlane)
{
    g_GraphicsState.orthographic = orthographic;
    g_GraphicsState.nearPlane = nearPlane;
    g_GraphicsState.farPlane = farPlane;
    g_GraphicsState.cull2D = orthographic;
}

// The view of the legacy ortho and perspective rules: looking along z at the area's
// centre from `distance` in front, turned by the angle.
void SetAreaView(float x, float y, float w, float h, float radians, float distance)
{
    // For the area (0, 0, 640, 480) at distance 16000 the eye is at (320, 240, -16000) and the
    // target at (320, 240, 0).
    const float eye[3] = {x + w / 2, y + h / 2, -distance};
    const float target[3] = {x + w / 2, y + h / 2, 0};
    // Angle 0 gives an up vector of (0, 1, 0). Both callers negate the script's angle first, so 90
    // degrees arrives as -pi/2 and gives (-1, 0, 0).
    const float up[3] = {std::sin(radians), std::cos(radians), 0};
    Matrix44 view;
    Matrix_BuildLookAt(&view, eye, target, up);
    SetMatrix(MATRIX_VIEW, view);
}

// Despite its name this sets only the view; the projection matrix and its record stay as they
// were.
BUILTIN(d3d_set_projection)
{
    SetReal(result, 0);
    if (argc == 9) SetMatrix(MATRIX_VIEW, LookAt(args));
}

BUILTIN(d3d_set_projection_ext)
{
    SetReal(result, 0);
    if (argc != 13) return;
    SetMatrix(MATRIX_VIEW, LookAt(args));
    // Arguments 0 to 8 have gone to LookAt; 9 is the field of view in degrees, 10 the aspect, and
    // 11 and 12 the near and far planes.
    const float znear = Arg_GetFloat(args, 11), zfar = Arg_GetFloat(args, 12);
    Matrix44 projection;
    Matrix_BuildPerspectiveFov(&projection, Arg_GetFloat(args, 9) * MATRIX_DEG_TO_RAD, Arg_GetFloat(args, 10), znear, zfar);
    SetMatrix(MATRIX_PROJECTION, projection);
    SetProjectionRecord(false, znear, zfar);
}

BUILTIN(d3d_set_projection_ortho)
{
    SetReal(result, 0);
    if (argc != 5) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), w = Arg_GetFloat(args, 2), h = Arg_GetFloat(args, 3);
    // An eye 16000 in front with planes at 1 and 32000 puts z = 0 in the middle of the range, so
    // depths from -15999 to 16000 are visible.
    SetAreaView(x, y, w, h, -Arg_GetFloat(args, 4) * kPi / 180, 16000);
    Matrix44 projection;
    // The negated height flips the vertical axis, so y grows down the screen although the up
    // vector points along +y.
    Matrix_BuildOrthographic(&projection, w, -h, 1, 32000);
    SetMatrix(MATRIX_PROJECTION, projection);
    SetProjectionRecord(true, 1, 32000);
}

BUILTIN(d3d_set_projection_perspective)
{
    SetReal(result, 0);
    if (argc != 5) return;
    const float x = Arg_GetFloat(args, 0), y = Arg_GetFloat(args, 1), w = Arg_GetFloat(args, 2), h = Arg_GetFloat(args, 3);
    SetAreaView(x, y, w, h, -Arg_GetFloat(args, 4) * MATRIX_DEG_TO_RAD, w);
    Matrix44 projection;
    // The size is that of the near plane at 1, and the eye stands w away, so the area fills the
    // view exactly at z = 0. For 640 by 480 the near plane is 1 by 0.75, which at distance 640
    // spans 640 by 480.
    Matrix_BuildPerspective(&projection, w / w, h / w, 1, 32000);
    SetMatrix(MATRIX_PROJECTION, projection);
    SetProjectionRecord(false, 1, 32000);
}

// ---- legacy world transforms ----

Matrix44 Translation(float x, float y, float z)
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    // Elements 12 to 14 are the ones ReturnTransformed adds on, which is the row-vector layout.
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

Matrix44 Scaling(float x, float y, float z)
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    return m;
}

// The matrix of a set or add form: kind 0 translation, 1 scaling, 2-4 rotation about x,
// y or z, 5 rotation about an axis. False for too few arguments.
bool BuildTransform(int32_t kind, int32_t argc, const ScriptValue* args, Matrix44* out)
{
    // Indexed by kind, so it must keep the order of the switch below and of the template arguments
    // in kLegacy. The count must match exactly; extra arguments are refused as well.
    static const int32_t kCounts[] = {3, 3, 1, 1, 1, 4};
    if (argc != kCounts[kind]) return false;
    switch (kind) {
    case 0: *out = Translation(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2)); break;
    case 1: *out = Scaling(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2)); break;
    // The x, y and z forms pass the angle on as given, while the axis form below passes it
    // negated.
    case 2: Matrix_BuildRotationX(out, Arg_GetFloat(args, 0)); break;
    case 3: Matrix_BuildRotationY(out, Arg_GetFloat(args, 0)); break;
    case 4: Matrix_BuildRotationZ(out, Arg_GetFloat(args, 0)); break;
    default: {
        float axis[3] = {Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2)};
        Matrix_BuildRotationAxis(out, axis, -Arg_GetFloat(args, 3));
    }
    }
    return true;
}

// Replaces the world matrix outright. A wrong argument count leaves it alone, and the script gets
// 0 either way.
template <int32_t Kind> void F_TransformSet(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, 0);
    Matrix44 m;
    if (BuildTransform(Kind, argc, args, &m)) SetMatrix(MATRIX_WORLD, m);
}

template <int32_t Kind> void F_TransformAdd(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetReal(result, 0);
    Matrix44 m, world, product;
    if (!BuildTransform(Kind, argc, args, &m)) return;
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    // The current world matrix comes first, so the added transform acts after it. A scaling by 2
    // followed by an added translation of 5 takes x = 1 to 2 and then to 7.
    Matrix_Multiply(&product, world, m);
    SetMatrix(MATRIX_WORLD, product);
}

BUILTIN(d3d_transform_set_identity)
{
    SetReal(result, 0);
    Matrix44 m;
    Matrix_SetIdentity(&m);
    SetMatrix(MATRIX_WORLD, m);
}

// Only the index is reset; the current world matrix stays in force.
BUILTIN(d3d_transform_stack_clear) { g_transformTop = -1; }

BUILTIN(d3d_transform_stack_empty) { SetReal(result, g_transformTop == -1 ? 1 : 0); }

BUILTIN(d3d_transform_stack_push)
{
    SetReal(result, 0);
    // A full stack is reported through the return value 0 rather than as an error, unlike
    // matrix_stack_push.
    if (g_transformTop >= kStackTop) return;
    Graphics_GetMatrix(MATRIX_WORLD, &g_transformStack[++g_transformTop]);
    SetReal(result, 1);
}

BUILTIN(d3d_transform_stack_pop)
{
    SetReal(result, 0);
    if (g_transformTop < 0) return;
    // Makes the saved matrix current and then lowers the index. On an empty stack the return above
    // leaves the world matrix unchanged.
    SetMatrix(MATRIX_WORLD, g_transformStack[g_transformTop--]);
    SetReal(result, 1);
}

// Applies the saved matrix to the world again without removing it, and returns success rather than
// the matrix.
BUILTIN(d3d_transform_stack_top)
{
    SetReal(result, 0);
    if (g_transformTop < 0) return;
    SetMatrix(MATRIX_WORLD, g_transformStack[g_transformTop]);
    SetReal(result, 1);
}

// Drops the last saved matrix without applying it, so the world matrix does not change.
BUILTIN(d3d_transform_stack_discard)
{
    SetReal(result, 0);
    if (g_transformTop < 0) return;
    g_transformTop--;
    SetReal(result, 1);
}

// Uses the world matrix alone; view and projection play no part in the result.
BUILTIN(d3d_transform_vertex)
{
    SetReal(result, 0);
    if (argc != 3) return;
    Matrix44 world;
    Graphics_GetMatrix(MATRIX_WORLD, &world);
    ReturnTransformed(result, world.m, Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

// ---- flushing ----

BUILTIN(draw_flush)
{
    Graphics_FlushBatch();
    SetReal(result, 0);
}

BUILTIN(draw_texture_flush)
{
    // Batched drawing goes out first, while the textures it was queued with are still in place.
    Graphics_FlushBatch();
    Texture_FlushAll(false);
    if (g_Version2 && !Debug_Quiet) Debug_AddMessage(kTextureMessages, "Flushed all textures");
    SetReal(result, 0);
}

// ---- registration ----

const Function3DRow kLegacy[] = {
    {"d3d_set_projection", F_d3d_set_projection, 9},
    {"d3d_set_projection_ext", F_d3d_set_projection_ext, 13},
    {"d3d_set_projection_ortho", F_d3d_set_projection_ortho, 5},
    {"d3d_set_projection_perspective", F_d3d_set_projection_perspective, 5},
    {"d3d_transform_set_identity", F_d3d_transform_set_identity, 0},
    {"d3d_transform_set_translation", F_TransformSet<0>, 3},
    {"d3d_transform_set_scaling", F_TransformSet<1>, 3},
    {"d3d_transform_set_rotation_x", F_TransformSet<2>, 1},
    {"d3d_transform_set_rotation_y", F_TransformSet<3>, 1},
    {"d3d_transform_set_rotation_z", F_TransformSet<4>, 1},
    {"d3d_transform_set_rotation_axis", F_TransformSet<5>, 4},
    {"d3d_transform_add_translation", F_TransformAdd<0>, 3},
    {"d3d_transform_add_scaling", F_TransformAdd<1>, 3},
    {"d3d_transform_add_rotation_x", F_TransformAdd<2>, 1},
    {"d3d_transform_add_rotation_y", F_TransformAdd<3>, 1},
    {"d3d_transform_add_rotation_z", F_TransformAdd<4>, 1},
    {"d3d_transform_add_rotation_axis", F_TransformAdd<5>, 4},
    {"d3d_transform_stack_clear", F_d3d_transform_stack_clear, 0},
    {"d3d_transform_stack_empty", F_d3d_transform_stack_empty, 0},
    {"d3d_transform_stack_push", F_d3d_transform_stack_push, 0},
    {"d3d_transform_stack_pop", F_d3d_transform_stack_pop, 0},
    {"d3d_transform_stack_top", F_d3d_transform_stack_top, 0},
    {"d3d_transform_stack_discard", F_d3d_transform_stack_discard, 0},
    {"d3d_transform_vertex", F_d3d_transform_vertex, 3},
};

const Function3DRow kAlways[] = {
    {"matrix_get", F_matrix_get, 1},
    {"matrix_set", F_matrix_set, 2},
    {"matrix_build_identity", F_matrix_build_identity, 0},
    {"matrix_build", F_matrix_build, 9},
    {"matrix_build_lookat", F_matrix_build_lookat, 9},
    {"matrix_build_projection_ortho", F_matrix_build_projection_ortho, 4},
    {"matrix_build_projection_perspective", F_matrix_build_projection_perspective, 4},
    {"matrix_build_projection_perspective_fov", F_matrix_build_projection_perspective_fov, 4},
    {"matrix_multiply", F_matrix_multiply, 2},
    {"matrix_transform_vertex", F_matrix_transform_vertex, 4},
    {"frustum_build", F_frustum_build, 0},
    {"frustum_test_sphere", F_frustum_test_sphere, 4},
    {"draw_texture_flush", F_draw_texture_flush, 0},
    {"draw_flush", F_draw_flush, 0},
};

// Added only when g_Version2 is set; the registrar then also resets the stack, so these always
// find a matrix in slot 0.
const Function3DRow kMatrixStack[] = {
    {"matrix_stack_push", F_matrix_stack_push, 0},
    {"matrix_stack_pop", F_matrix_stack_pop, 0},
    {"matrix_stack_set", F_matrix_stack_set, 1},
    {"matrix_stack_clear", F_matrix_stack_clear, 0},
    {"matrix_stack_top", F_matrix_stack_top, 0},
    {"matrix_stack_is_empty", F_matrix_stack_is_empty, 0},
};

} // namespace

// g_Version2 must be settled before this runs, since it decides which builtins exist: the legacy
// projections, transforms and models, or the matrix stack and GPU state. Lights are registered
// either way, with the flag telling them which set to use.
void Function_Register3D()
{
    // A run starts with no frustum built and an empty world-transform stack.
    for (float* plane : g_FrustumPlanes) {
        plane[0] = plane[1] = plane[2] = -99999.0f;
        plane[3] = 0;
    }
    g_transformTop = -1;

    if (!g_Version2) {
        Function_Register3DState();
        Function_Register3DPrimitives();
        Function3D_AddRows(kLegacy);
        Function_Register3DModels();
        Function_Register3DLights(false);
    }
    Function3D_AddRows(kAlways);
    if (g_Version2) {
        // All bits set, which the cast turns into -1 in the signed colour.
        g_DrawColour = int32_t(0xFFFFFFFF);
        Function3D_AddRows(kMatrixStack);
        Function_RegisterGPUState();
        Function_Register3DLights(true);
        // The base must be the identity before the first push, because a pushed matrix is
        // multiplied with it.
        ResetMatrixStack();
    }
}
