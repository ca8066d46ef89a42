// The camera builtins (camera_) over the camera manager, and the view builtins (view_)
// over the current room's view variables.
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_Graphic.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Function_Camera.h"
#include "Files/Room/Room.h"
#include "Files/Variable/Variable.h"

#include <cstring>
#include <string>

namespace {

#define CAMERA_BUILTIN(name) \
    void name(ScriptValue* result, [[maybe_unused]] CInstance* self, CInstance*, int32_t argc, ScriptValue* args)

// The -1 result, then the count test with the builtin's name in the message.
bool Begin(ScriptValue* result, int32_t argc, int32_t wanted, const char* name)
{
    ScriptValue_SetReal(result, -1);
    if (argc == wanted) return true;
    Error_Show((std::string(name) + "() - wrong number of arguments").c_str(), false);
    return false;
}

CCamera* CameraArg(const ScriptValue* args) { return g_CameraManager.GetCamera(Arg_GetInt32(args, 0)); }

void ReturnMatrix(ScriptValue* result, const Matrix44& m)
{
    const float* e = m.m;
    Graphics_ReturnRealArray(result, {e[0], e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12],
                                      e[13], e[14], e[15]});
}

// The second argument as a matrix; false after the error for a missing or short array.
bool MatrixArg(const ScriptValue* args, const char* name, Matrix44* out)
{
    const ScriptValue* value = &args[1];
    if (ScriptValue_Kind(value) != VALUE_ARRAY || !value->arr || value->arr->rowCount < 1) {
        Error_ReportWithCallStack((std::string(name) + "() - array invalid (has it been created properly?)").c_str(),
                                  false);
        return false;
    }
    const ArrayRow& row = value->arr->rows[0];
    if (row.length != 16) {
        Error_ReportWithCallStack((std::string(name) + "() - must be 16 entries in array").c_str(), false);
        return false;
    }
    for (int32_t i = 0; i < 16; i++) out->m[i] = Arg_GetFloat(row.items, i);
    return true;
}

void BuildAtCentre(CCamera* c)
{
    const float cx = c->m_x + c->m_width * 0.5f, cy = c->m_y + c->m_height * 0.5f;
    if (c->IsPerspective()) c->BuildPerspective(cx, cy);
    else c->BuildOrthographic(cx, cy);
}

CAMERA_BUILTIN(F_CameraCreate)
{
    ScriptValue_SetReal(result, -1);
    if (argc != 0) {
        Error_Show("camera_create() - doesn't take any arguments", false);
        return;
    }
    ScriptValue_SetReal(result, g_CameraManager.AddCamera()->m_id);
}

CAMERA_BUILTIN(F_CameraCreateView)
{
    ScriptValue_SetReal(result, -1);
    if (argc < 4) {
        Error_Show("camera_create_view() - must have at least 4 arguments", false);
        return;
    }
    CCamera* c = g_CameraManager.AddCamera();
    ScriptValue_SetReal(result, c->m_id);
    c->m_x = Arg_GetFloat(args, 0);
    c->m_y = Arg_GetFloat(args, 1);
    c->m_width = Arg_GetFloat(args, 2);
    c->m_height = Arg_GetFloat(args, 3);
    c->m_angle = argc > 4 ? Arg_GetFloat(args, 4) : 0;
    c->m_target = argc > 5 ? Arg_GetInt32(args, 5) : -1;
    c->m_speedX = argc > 6 ? Arg_GetFloat(args, 6) : -1;
    c->m_speedY = argc > 7 ? Arg_GetFloat(args, 7) : -1;
    c->m_borderX = argc > 8 ? Arg_GetFloat(args, 8) : 0;
    c->m_borderY = argc > 9 ? Arg_GetFloat(args, 9) : 0;
    BuildAtCentre(c);
}

CAMERA_BUILTIN(F_CameraDestroy)
{
    if (!Begin(result, argc, 1, "camera_destroy")) return;
    const int32_t id = Arg_GetInt32(args, 0);
    CCamera* active = g_CameraManager.GetActiveCamera();
    if (active && active == g_CameraManager.GetCamera(id)) g_CameraManager.SetActiveCamera(-1);
    g_CameraManager.DestroyCamera(id);
}

CAMERA_BUILTIN(F_CameraApply)
{
    if (!Begin(result, argc, 1, "camera_apply")) return;
    if (CCamera* c = CameraArg(args)) c->Apply();
}

CAMERA_BUILTIN(F_CameraGetActive)
{
    const CCamera* c = g_CameraManager.GetActiveCamera();
    ScriptValue_SetReal(result, c ? c->m_id : -1);
}

CAMERA_BUILTIN(F_CameraGetDefault)
{
    const CCamera* c = g_CameraManager.GetCamera(g_DefaultCameraId);
    ScriptValue_SetReal(result, c ? c->m_id : -1);
}

CAMERA_BUILTIN(F_CameraSetDefault)
{
    if (argc < 1) return;
    const int32_t id = Arg_GetInt32(args, 0);
    if (g_CameraManager.GetCamera(id)) g_DefaultCameraId = id;
}

template <void (CCamera::*Set)(const Matrix44&)>
void SetMatrix(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name)
{
    if (!Begin(result, argc, 2, name)) return;
    CCamera* c = CameraArg(args);
    if (!c) return;
    Matrix44 m;
    if (!MatrixArg(args, name, &m)) return;
    if (c->IsViewDirty()) c->BuildMatrices();
    (c->*Set)(m);
}

CAMERA_BUILTIN(F_CameraSetViewMat) { SetMatrix<&CCamera::SetViewMat>(result, argc, args, "camera_set_view_mat"); }
CAMERA_BUILTIN(F_CameraSetProjMat) { SetMatrix<&CCamera::SetProjMat>(result, argc, args, "camera_set_proj_mat"); }

CAMERA_BUILTIN(F_CameraGetViewMat)
{
    if (!Begin(result, argc, 1, "camera_get_view_mat")) return;
    CCamera* c = CameraArg(args);
    if (!c) return;
    if (c->IsViewDirty()) c->BuildMatrices();
    ReturnMatrix(result, c->m_view);
}

CAMERA_BUILTIN(F_CameraGetProjMat)
{
    if (!Begin(result, argc, 1, "camera_get_proj_mat")) return;
    CCamera* c = CameraArg(args);
    if (!c) return;
    if (c->IsViewDirty()) c->BuildMatrices();
    Matrix44 m;
    c->GetAppliedProjMat(&m);
    ReturnMatrix(result, m);
}

// Setters of one or two camera fields; Rebuild marks the matrices for rebuilding.
template <typename T, T CCamera::*Field, bool Rebuild>
void SetOne(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name)
{
    if (!Begin(result, argc, 2, name)) return;
    CCamera* c = CameraArg(args);
    if (!c) return;
    if constexpr (std::is_same_v<T, float>) c->*Field = Arg_GetFloat(args, 1);
    else c->*Field = Arg_GetInt32(args, 1);
    if (Rebuild) c->m_rebuild = true;
}

template <float CCamera::*First, float CCamera::*Second, bool Rebuild>
void SetTwo(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name)
{
    if (!Begin(result, argc, 3, name)) return;
    CCamera* c = CameraArg(args);
    if (!c) return;
    c->*First = Arg_GetFloat(args, 1);
    c->*Second = Arg_GetFloat(args, 2);
    if (Rebuild) c->m_rebuild = true;
}

template <typename T, T CCamera::*Field> double CameraField(int32_t camera)
{
    const CCamera* c = g_CameraManager.GetCamera(camera);
    return c ? double(c->*Field) : -1;
}

template <typename T, T CCamera::*Field>
void GetOne(ScriptValue* result, int32_t argc, ScriptValue* args, const char* name)
{
    if (Begin(result, argc, 1, name)) ScriptValue_SetReal(result, CameraField<T, Field>(Arg_GetInt32(args, 0)));
}

#define CAMERA_SETTER(fn, T, field, rebuild, name) \
    CAMERA_BUILTIN(fn) { SetOne<T, &CCamera::field, rebuild>(result, argc, args, name); }
#define CAMERA_SETTER2(fn, first, second, rebuild, name) \
    CAMERA_BUILTIN(fn) { SetTwo<&CCamera::first, &CCamera::second, rebuild>(result, argc, args, name); }
#define CAMERA_GETTER(fn, T, field, name) \
    CAMERA_BUILTIN(fn) { GetOne<T, &CCamera::field>(result, argc, args, name); }

CAMERA_SETTER(F_CameraSetUpdateScript, int32_t, m_updateScript, false, "camera_set_update_script")
CAMERA_SETTER(F_CameraSetBeginScript, int32_t, m_beginScript, false, "camera_set_begin_script")
CAMERA_SETTER(F_CameraSetEndScript, int32_t, m_endScript, false, "camera_set_end_script")
CAMERA_SETTER2(F_CameraSetViewPos, m_x, m_y, true, "camera_set_view_pos")
CAMERA_SETTER2(F_CameraSetViewSize, m_width, m_height, true, "camera_set_view_size")
CAMERA_SETTER2(F_CameraSetViewSpeed, m_speedX, m_speedY, false, "camera_set_view_speed")
CAMERA_SETTER2(F_CameraSetViewBorder, m_borderX, m_borderY, false, "camera_set_view_border")
CAMERA_SETTER(F_CameraSetViewAngle, float, m_angle, true, "camera_set_view_angle")
CAMERA_SETTER(F_CameraSetViewTarget, int32_t, m_target, false, "camera_set_view_target")
CAMERA_GETTER(F_CameraGetUpdateScript, int32_t, m_updateScript, "camera_get_update_script")
CAMERA_GETTER(F_CameraGetBeginScript, int32_t, m_beginScript, "camera_get_begin_script")
CAMERA_GETTER(F_CameraGetEndScript, int32_t, m_endScript, "camera_get_end_script")
CAMERA_GETTER(F_CameraGetViewX, float, m_x, "camera_get_view_x")
CAMERA_GETTER(F_CameraGetViewY, float, m_y, "camera_get_view_y")
CAMERA_GETTER(F_CameraGetViewWidth, float, m_width, "camera_get_view_width")
CAMERA_GETTER(F_CameraGetViewHeight, float, m_height, "camera_get_view_height")
CAMERA_GETTER(F_CameraGetViewSpeedX, float, m_speedX, "camera_get_view_speed_x")
CAMERA_GETTER(F_CameraGetViewSpeedY, float, m_speedY, "camera_get_view_speed_y")
CAMERA_GETTER(F_CameraGetViewBorderX, float, m_borderX, "camera_get_view_border_x")
CAMERA_GETTER(F_CameraGetViewBorderY, float, m_borderY, "camera_get_view_border_y")
CAMERA_GETTER(F_CameraGetViewAngle, float, m_angle, "camera_get_view_angle")
CAMERA_GETTER(F_CameraGetViewTarget, int32_t, m_target, "camera_get_view_target")

// ---- views: through the built-in view variables ----

// The view accessors run many times a frame: the variable's id is kept, and found by name
// again only when the registry no longer holds that name there.
const BuiltinVariableRecord* ViewVariable(const char* name, int32_t* id)
{
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(*id);
    if (record && record->name && std::strcmp(record->name, name) == 0) return record;
    *id = Variable_BuiltIn_Find(name);
    return Variable_BuiltIn_Get(*id);
}

void GetView(const char* variable, int32_t* id, ScriptValue* result, CInstance* self, int32_t argc,
             ScriptValue* args)
{
    const BuiltinVariableRecord* record = ViewVariable(variable, id);
    if (record && record->getter && argc > 0) record->getter(self, Arg_GetInt32(args, 0), result);
}

void SetView(const char* variable, int32_t* id, CInstance* self, int32_t argc, ScriptValue* args)
{
    const BuiltinVariableRecord* record = ViewVariable(variable, id);
    if (!record || !record->setter || argc < 2) return;
    ScriptValue value{};
    ScriptValue_SetReal(&value, Arg_GetReal(args, 1));
    record->setter(self, Arg_GetInt32(args, 0), &value);
}

#define VIEW_ACCESSORS(getter, setter, variable)                                          \
    int32_t getter##_id = -1;                                                             \
    CAMERA_BUILTIN(getter) { GetView(variable, &getter##_id, result, self, argc, args); } \
    CAMERA_BUILTIN(setter)                                                                \
    {                                                                                     \
        (void)result;                                                                     \
        SetView(variable, &getter##_id, self, argc, args);                                \
    }

VIEW_ACCESSORS(F_ViewGetCamera, F_ViewSetCamera, "view_camera")
VIEW_ACCESSORS(F_ViewGetVisible, F_ViewSetVisible, "view_visible")
VIEW_ACCESSORS(F_ViewGetXport, F_ViewSetXport, "view_xport")
VIEW_ACCESSORS(F_ViewGetYport, F_ViewSetYport, "view_yport")
VIEW_ACCESSORS(F_ViewGetWport, F_ViewSetWport, "view_wport")
VIEW_ACCESSORS(F_ViewGetHport, F_ViewSetHport, "view_hport")
VIEW_ACCESSORS(F_ViewGetSurfaceId, F_ViewSetSurfaceId, "view_surface_id")

struct Row {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

const Row kCameraBuiltins[] = {
    {"camera_create", F_CameraCreate, 0},
    {"camera_create_view", F_CameraCreateView, 4},
    {"camera_destroy", F_CameraDestroy, 1},
    {"camera_apply", F_CameraApply, 1},
    {"camera_get_active", F_CameraGetActive, 0},
    {"camera_get_default", F_CameraGetDefault, 0},
    {"camera_set_default", F_CameraSetDefault, 1},
    {"camera_set_view_mat", F_CameraSetViewMat, 2},
    {"camera_set_proj_mat", F_CameraSetProjMat, 2},
    {"camera_set_update_script", F_CameraSetUpdateScript, 2},
    {"camera_set_begin_script", F_CameraSetBeginScript, 2},
    {"camera_set_end_script", F_CameraSetEndScript, 2},
    {"camera_set_view_pos", F_CameraSetViewPos, 3},
    {"camera_set_view_size", F_CameraSetViewSize, 3},
    {"camera_set_view_speed", F_CameraSetViewSpeed, 3},
    {"camera_set_view_border", F_CameraSetViewBorder, 3},
    {"camera_set_view_angle", F_CameraSetViewAngle, 2},
    {"camera_set_view_target", F_CameraSetViewTarget, 2},
    {"camera_get_view_mat", F_CameraGetViewMat, 1},
    {"camera_get_proj_mat", F_CameraGetProjMat, 1},
    {"camera_get_update_script", F_CameraGetUpdateScript, 1},
    {"camera_get_begin_script", F_CameraGetBeginScript, 1},
    {"camera_get_end_script", F_CameraGetEndScript, 1},
    {"camera_get_view_x", F_CameraGetViewX, 1},
    {"camera_get_view_y", F_CameraGetViewY, 1},
    {"camera_get_view_width", F_CameraGetViewWidth, 1},
    {"camera_get_view_height", F_CameraGetViewHeight, 1},
    {"camera_get_view_speed_x", F_CameraGetViewSpeedX, 1},
    {"camera_get_view_speed_y", F_CameraGetViewSpeedY, 1},
    {"camera_get_view_border_x", F_CameraGetViewBorderX, 1},
    {"camera_get_view_border_y", F_CameraGetViewBorderY, 1},
    {"camera_get_view_angle", F_CameraGetViewAngle, 1},
    {"camera_get_view_target", F_CameraGetViewTarget, 1},
    {"view_get_camera", F_ViewGetCamera, 1},
    {"view_get_visible", F_ViewGetVisible, 1},
    {"view_get_xport", F_ViewGetXport, 1},
    {"view_get_yport", F_ViewGetYport, 1},
    {"view_get_wport", F_ViewGetWport, 1},
    {"view_get_hport", F_ViewGetHport, 1},
    {"view_get_surface_id", F_ViewGetSurfaceId, 1},
    {"view_set_camera", F_ViewSetCamera, 2},
    {"view_set_visible", F_ViewSetVisible, 2},
    {"view_set_xport", F_ViewSetXport, 2},
    {"view_set_yport", F_ViewSetYport, 2},
    {"view_set_wport", F_ViewSetWport, 2},
    {"view_set_hport", F_ViewSetHport, 2},
    {"view_set_surface_id", F_ViewSetSurfaceId, 2},
};

} // namespace

double Direct_camera_get_view_x(int32_t camera) { return CameraField<float, &CCamera::m_x>(camera); }
double Direct_camera_get_view_y(int32_t camera) { return CameraField<float, &CCamera::m_y>(camera); }
double Direct_camera_get_view_width(int32_t camera) { return CameraField<float, &CCamera::m_width>(camera); }
double Direct_camera_get_view_height(int32_t camera) { return CameraField<float, &CCamera::m_height>(camera); }

// As the view_camera variable reads it.
double Direct_view_get_camera(int32_t view)
{
    if (!Run_Room) return 0;
    return Run_Room->m_views[view < 0 || view >= kRoomViewCount ? 0 : view].cameraId;
}

void Function_RegisterCameras()
{
    for (const Row& row : kCameraBuiltins) Function_Add(row.name, row.implementation, row.argumentCount, false);
}
