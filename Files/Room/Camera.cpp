// Cameras and their manager: building and applying the matrices, following a target,
// the slots by id, the per-room copies, and the saved-game record.
#include "Files/Room/Camera.h"

#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/SavedRecord.h"
#include "Files/Code/GC.h"
#include "Files/Code/Operators.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

// Turns a camera's position, size and angle, or matrices set directly, into view and projection
// matrices and passes them to the graphics state. The manager owns the cameras in a growing table
// where a camera's id is its slot, and keeps unowned pointers to the active camera and to those of
// the default and room views, which must be cleared when a camera is deleted. Update follows a
// target or runs a script, and Apply puts the resulting matrices to use. Camera_SetViewArea sets
// an area directly, reusing recent results from a small cache. Camera_InitForLoad empties
// everything before it makes the default camera.
CCameraManager g_CameraManager;
int32_t g_DefaultCameraId = -1;
// Holds x, y, width, height and angle, in that order, from the last Camera_SetViewArea call on a
// camera that was not simple 2D.
float g_LastNonSimpleViewArea[5] = {};

namespace {

Matrix44 Zero()
{
    Matrix44 m;
    std::memset(m.m, 0, sizeof m.m);
    return m;
}

Matrix44 Identity()
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    return m;
}

// Row vector (u, v, 0, 1) times m, without the division.
void Project(const Matrix44& m, float u, float v, float out[3])
{
    // Row 2 drops out because z is 0, and row 3 is added whole because w is 1.
    for (int c = 0; c < 3; c++) out[c] = u * m.at(0, c) + v * m.at(1, c) + m.at(3, c);
}

float Length(const float a[3], const float b[3])
{
    const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    const float squared = dx * dx + dy * dy + dz * dz;
    // A NaN fails the comparison too, so a broken matrix gives a length of 0.
    return squared > 0 ? std::sqrt(squared) : 0;
}

} // namespace

// Numbers from 100000 up are looked up as instance ids and lower ones as object indices. For an
// object, the first instance in its list, children included, that is neither destroyed nor
// deactivated is taken.
CInstance* Camera_FindTarget(int32_t target)
{
    const uint32_t gone = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED;
    if (target >= 100000) {
        CInstance* instance = Instance_FindById(target);
        return instance && !(instance->m_instanceFlags & gone) ? instance : nullptr;
    }
    CObjectLM* object = Object_Get(target);
    if (!object) return nullptr;
    for (ObjectInstanceNode* n = object->m_instancesWithChildren.first; n; n = n->next)
        if (!(n->instance->m_instanceFlags & gone)) return n->instance;
    return nullptr;
}

// Moves one axis just far enough to keep the target inside the border. With at 0, size 320, border
// 100, target 300 and room size 1000, the target's border reaches 400, so n is 80; a speed of 5
// then limits the result to 5.
float Camera_FollowAxis(float at, float size, float border, float speed, float target, int32_t roomSize)
{
    float n;
    // Borders that meet or overlap leave no free zone between them, so the target is centred.
    if (2 * border >= size) n = target - size * 0.5f;
    else if (at > target - border) n = target - border;
    else if (target + border > at + size) n = target + border - size;
    else n = at;
    // The far edge is tested last and wins: a view of 320 in a room of 200 ends at -120.
    n = std::max(0.0f, n);
    if (n + size > float(roomSize)) n = float(roomSize) - size;
    // A negative speed means no limit, and 0 holds the camera still. The limit comes after the
    // room clamp, so a camera outside the room returns in steps.
    if (speed >= 0) {
        if (at > n && at - n > speed) n = at - speed;
        else if (n > at && n - at > speed) n = at + speed;
    }
    return n;
}

// ---- CCamera ----

CCamera::CCamera()
    : m_proj(Identity()), m_view(Identity()), m_viewProj(Zero()), m_invProj(Identity()), m_invView(Identity()),
      m_invViewProj(Zero())
{
}

void CCamera::Recompute()
{
    // Vectors are rows, so the view comes first in the product. ComputeArea and GetViewCorners
    // depend on the inverse made here, so each matrix change has to pass through this method.
    Matrix_Multiply(&m_viewProj, m_view, m_proj);
    m_invViewProj = m_viewProj;
    Matrix_Invert(&m_invViewProj);
    const Matrix44& p = m_proj;
    // Simple 2D means no division by depth, no mixing of the axes in the projection, and a depth
    // that does not depend on x or y. A view turned about z still qualifies.
    m_simple2D = p.at(0, 1) == 0 && p.at(0, 2) == 0 && p.at(1, 0) == 0 && p.at(1, 2) == 0 && p.at(2, 0) == 0 &&
                 p.at(2, 1) == 0 && p.at(2, 3) == 0 && m_view.at(0, 2) == 0 && m_view.at(1, 2) == 0;
}

// A matrix set here lasts until the next BuildMatrices, which makes both matrices anew from
// position, size and angle; Update and Apply do that while m_rebuild is set.
void CCamera::SetProjMat(const Matrix44& matrix)
{
    m_proj = matrix;
    m_invProj = matrix;
    Matrix_Invert(&m_invProj);
    Recompute();
}

void CCamera::SetViewMat(const Matrix44& matrix)
{
    m_view = matrix;
    m_invView = matrix;
    Matrix_Invert(&m_invView);
    Recompute();
}

void CCamera::BuildOrthographic(float centreX, float centreY)
{
    // Converts degrees to radians with the sign turned: angle 0 gives the up vector (0, 1, 0), and
    // angle 90 gives (-1, 0, 0).
    const double a = double(m_angle) * -0.017453292;
    // With the eye 16000 in front and a depth range of 32000, the plane z = 0 lies in the middle
    // and there is equal room on both sides of it.
    const float eye[3] = {centreX, centreY, -16000.0f};
    const float target[3] = {centreX, centreY, 0};
    const float up[3] = {float(std::sin(a)), float(std::cos(a)), 0};
    Matrix44 view, projection;
    Matrix_BuildLookAt(&view, eye, target, up);
    Matrix_BuildOrthographic(&projection, m_width, m_height, 0, 32000);
    SetViewMat(view);
    SetProjMat(projection);
    m_rebuild = false;
}

void CCamera::BuildPerspective(float centreX, float centreY)
{
    const double a = double(m_angle) * -0.017453292;
    // The eye stands one camera width away from z = 0. A view that is 1 wide at distance 1 is
    // m_width wide there, so things on that plane keep their 2D size.
    const float eye[3] = {centreX, centreY, -m_width};
    const float target[3] = {centreX, centreY, 0};
    const float up[3] = {float(std::sin(a)), float(std::cos(a)), 0};
    Matrix44 view, projection;
    Matrix_BuildLookAt(&view, eye, target, up);
    Matrix_BuildPerspective(&projection, 1, -(m_height / m_width), 1, 32000);
    SetViewMat(view);
    SetProjMat(projection);
    m_rebuild = false;
}

void CCamera::BuildMatrices()
{
    const float cx = m_x + m_width * 0.5f, cy = m_y + m_height * 0.5f;
    if (IsPerspective()) BuildPerspective(cx, cy);
    else BuildOrthographic(cx, cy);
}

// An update script takes the place of target following; a camera with both runs only the script.
void CCamera::Update()
{
    if (m_updateScript != -1) {
        RunScript(m_updateScript);
    } else if (m_target >= 0) {
        // When no live target is found the camera stays where it is.
        if (CInstance* instance = Camera_FindTarget(m_target)) {
            if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
            // Whole coordinates keep a target's fractional position from shifting the view by part
            // of a pixel.
            const float ix = std::floor(instance->m_x), iy = std::floor(instance->m_y);
            const int32_t roomWidth = Run_Room ? Run_Room->m_width : 0;
            const int32_t roomHeight = Run_Room ? Run_Room->m_height : 0;
            m_x = Camera_FollowAxis(m_x, m_width, m_borderX, m_speedX, ix, roomWidth);
            m_y = Camera_FollowAxis(m_y, m_height, m_borderY, m_speedY, iy, roomHeight);
            BuildMatrices();
        }
    }
    // Serves changes that only set the mark, including any made by the script; after a follow step
    // the mark is already clear.
    if (m_rebuild) BuildMatrices();
}

// Works back from the matrices instead of reading m_x and the other fields, so it also holds for
// matrices set directly. The middles of opposite edges are taken back into the room, and their
// distances are the width and height.
void CCamera::ComputeArea(float area[5]) const
{
    float left[3], right[3], top[3], bottom[3];
    Project(m_invViewProj, -1, 0, left);
    Project(m_invViewProj, 1, 0, right);
    Project(m_invViewProj, 0, -1, top);
    Project(m_invViewProj, 0, 1, bottom);
    const float width = Length(right, left), height = Length(bottom, top);
    // The last row of the inverse view is the eye's position, which is the centre of the area.
    const float cx = m_invView.at(3, 0), cy = m_invView.at(3, 1);
    float angle = 0;
    if (height > 0) {
        const float ux = (bottom[0] - top[0]) / height;
        // Rounding can push the ratio slightly past 1, for which acos would give NaN.
        const float uy = std::clamp((bottom[1] - top[1]) / height, -1.0f, 1.0f);
        double radians = std::acos(double(uy));
        // acos covers only 0 to 180 degrees, so the sign of ux picks the half: ux -1 with uy 0
        // gives 90 and becomes 270.
        if (ux < 0) radians = 2 * M_PI - radians;
        angle = float(radians * 360.0 / (2 * M_PI));
    }
    area[0] = cx - width * 0.5f;
    area[1] = cy - height * 0.5f;
    area[2] = width;
    area[3] = height;
    area[4] = angle;
}

void CCamera::GetAppliedProjMat(Matrix44* out) const
{
    if (g_GraphicsState.yDirection == -1) {
        *out = m_proj;
        return;
    }
    // The flip goes only into the matrix handed out. m_proj and its inverse stay unflipped, so the
    // area and corner calculations need not know the y direction.
    Matrix44 flip = Identity();
    flip.at(1, 1) = -1;
    Matrix_Multiply(out, m_proj, flip);
}

void CCamera::Apply()
{
    if (m_rebuild) BuildMatrices();
    // Stands for a perspective camera outside a room. Inside one, the whole room at angle 0 is
    // used, because a perspective view has no single rectangle.
    float area[5] = {0, 0, 1, 1, 0};
    if (!IsPerspective()) {
        ComputeArea(area);
    } else if (Run_Room) {
        area[2] = float(Run_Room->m_width);
        area[3] = float(Run_Room->m_height);
    }
    GraphicsState& g = g_GraphicsState;
    g.viewX = area[0];
    g.viewY = area[1];
    g.viewWidth = area[2];
    g.viewHeight = area[3];
    g.viewAngle = area[4];
    g.orthographic = !IsPerspective();
    Graphics_SetCullBounds(area[0], area[1], area[2], area[3], area[4]);
    Matrix44 projection;
    GetAppliedProjMat(&projection);
    Graphics_SetMatrices(nullptr, &m_view, &projection);
}

void CCamera::GetViewCorners(double corners[8]) const
{
    // The projection keeps y down the screen: -1 is the top.
    const float at[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // The corners go round from top left to top right, bottom right and bottom left, each as x
    // then y.
    for (int i = 0; i < 4; i++) {
        float p[3];
        Project(m_invViewProj, at[i][0], at[i][1], p);
        corners[i * 2] = p[0];
        corners[i * 2 + 1] = p[1];
    }
}

void CCamera::RunScript(int32_t script)
{
    if (script == -1) return;
    CInstance* self = g_GCEnabled && g_pGlobal ? g_pGlobal : g_CameraManager.ScriptInstance();
    if (!self) return;
    // The script finds the camera's id in g_EventObject. The earlier value is put back so that an
    // event running around this call sees its own object again.
    const int32_t savedOwner = g_EventObject;
    g_EventObject = m_id;
    ScriptValue result{};
    Script_CallByIndex(script, self, self, 0, &result, nullptr);
    ScriptValue_Release(&result);
    g_EventObject = savedOwner;
}

// Copies the matrices and area but not the id, target, speeds, borders, scripts or flags. The view
// cache copies in both directions, and a copied id would no longer match the camera's slot.
void CCamera::CopyFrom(const CCamera& source)
{
    m_proj = source.m_proj;
    m_view = source.m_view;
    m_viewProj = source.m_viewProj;
    m_invProj = source.m_invProj;
    m_invView = source.m_invView;
    m_invViewProj = source.m_invViewProj;
    m_x = source.m_x;
    m_y = source.m_y;
    m_width = source.m_width;
    m_height = source.m_height;
    m_angle = source.m_angle;
}

namespace {

void PutNumber(IBuffer* buffer, int type, double value)
{
    ScriptValue_SetReal(&buffer->m_scratch, value);
    buffer->Write(type, &buffer->m_scratch);
}

// Writer and reader share this order; changing it would make existing saved records load into the
// wrong matrices.
const Matrix44* MatrixOrder(const CCamera& c, int i)
{
    const Matrix44* order[6] = {&c.m_proj, &c.m_view, &c.m_viewProj, &c.m_invProj, &c.m_invView, &c.m_invViewProj};
    return order[i];
}

} // namespace

// Writes 16 single words and 96 matrix floats, 448 bytes in all. A new field needs the same place
// in ReadFromBuffer and a larger kCameraBytes in the manager. m_temporary and m_keep are not
// saved.
void CCamera::WriteToBuffer(IBuffer* buffer) const
{
    PutNumber(buffer, buffer_s32, m_id);
    for (int i = 0; i < 6; i++)
        for (float value : MatrixOrder(*this, i)->m) PutNumber(buffer, buffer_f32, value);
    for (float value : {m_x, m_y, m_width, m_height, m_speedX, m_speedY, m_borderX, m_borderY, m_angle})
        PutNumber(buffer, buffer_f32, value);
    for (int32_t value : {m_target, m_beginScript, m_endScript, m_updateScript}) PutNumber(buffer, buffer_s32, value);
    PutNumber(buffer, buffer_s32, m_simple2D ? 1 : 0);
    PutNumber(buffer, buffer_s32, m_rebuild ? 1 : 0);
}

bool CCamera::ReadFromBuffer(IBuffer* buffer)
{
    SavedRecordReader r{buffer};
    m_id = r.S32();
    for (int i = 0; i < 6; i++)
        for (float& value : const_cast<Matrix44*>(MatrixOrder(*this, i))->m) value = r.F32();
    for (float* value : {&m_x, &m_y, &m_width, &m_height, &m_speedX, &m_speedY, &m_borderX, &m_borderY, &m_angle})
        *value = r.F32();
    for (int32_t* value : {&m_target, &m_beginScript, &m_endScript, &m_updateScript}) *value = r.S32();
    m_simple2D = r.Bool();
    m_rebuild = r.Bool();
    // Fields are overwritten even when a read fails, so a camera that returns false has to be
    // thrown away.
    return r.good;
}

// ---- CCameraManager ----

void CCameraManager::Grow(int32_t capacity)
{
    // The trailing parentheses set the new slots to null, which is what marks them free. The
    // capacity must not be below the current one, since all old slots are copied.
    CCamera** slots = new CCamera*[size_t(capacity)]();
    if (m_slots) std::memcpy(slots, m_slots, sizeof(CCamera*) * size_t(m_capacity));
    delete[] m_slots;
    m_slots = slots;
    m_capacity = capacity;
}

CCamera* CCameraManager::AddCamera()
{
    CCamera* camera = new CCamera();
    AddCameraAt(camera, -1);
    return camera;
}

// Takes ownership of the camera. Index -1 means the first free slot from m_protectedStart on; a
// full table of 4 doubles to 8 and the camera gets slot 4.
void CCameraManager::AddCameraAt(CCamera* camera, int32_t index)
{
    // Doubling an empty table would leave it empty, so it starts with one slot.
    if (m_capacity == 0) Grow(1);
    if (index == -1) {
        int32_t slot = -1;
        for (int32_t i = std::max(m_protectedStart, 0); i < m_capacity; i++)
            if (!m_slots[i]) {
                slot = i;
                break;
            }
        if (slot < 0) {
            slot = m_capacity;
            Grow(m_capacity * 2);
        }
        camera->m_id = slot;
        m_slots[slot] = camera;
        m_lastFound = slot;
        return;
    }
    // With a capacity of 4, index 5 doubles the table to 8, while index 20 lies past that and
    // grows it to 36.
    if (index >= m_capacity) Grow(index < m_capacity * 2 ? m_capacity * 2 : index + 16);
    // The index serves as an id here, which works because each stored camera's id equals its slot.
    if (m_slots[index]) DestroyCamera(index);
    camera->m_id = index;
    m_slots[index] = camera;
}

// Tries the last hit first, as the same camera is often asked for repeatedly; a scan that succeeds
// updates it.
int32_t CCameraManager::FindIndex(int32_t id)
{
    if (id == -1) return -1;
    if (m_lastFound >= 0 && m_lastFound < m_capacity && m_slots[m_lastFound] && m_slots[m_lastFound]->m_id == id)
        return m_lastFound;
    for (int32_t i = 0; i < m_capacity; i++)
        if (m_slots[i] && m_slots[i]->m_id == id) return m_lastFound = i;
    return -1;
}

CCamera* CCameraManager::GetCamera(int32_t id)
{
    if (m_lastFound >= 0 && m_lastFound < m_capacity && m_slots[m_lastFound] && m_slots[m_lastFound]->m_id == id)
        return m_slots[m_lastFound];
    // These pointers are read without checking the table, so any code that deletes a camera must
    // also clear it from m_viewSlots.
    for (CCamera* camera : m_viewSlots)
        if (camera && camera->m_id == id) return camera;
    if (id == -1) return nullptr;
    for (int32_t i = 0; i < m_capacity; i++)
        if (m_slots[i] && m_slots[i]->m_id == id) return m_slots[i];
    return nullptr;
}

// An id without a camera leaves no camera active.
CCamera* CCameraManager::SetActiveCamera(int32_t id) { return m_active = GetCamera(id); }

void CCameraManager::DestroyCamera(int32_t id)
{
    const int32_t slot = FindIndex(id);
    if (slot < 0) return;
    CCamera* camera = m_slots[slot];
    // The active and view pointers are dropped before the delete, while they can still be compared
    // with a live camera.
    if (m_active == camera) m_active = nullptr;
    for (CCamera*& view : m_viewSlots)
        if (view == camera) view = nullptr;
    delete camera;
    m_slots[slot] = nullptr;
    if (m_lastFound == slot) m_lastFound = -1;
}

CCamera* CCameraManager::CreateForView(const RoomView& view)
{
    CCamera* camera = AddCamera();
    camera->m_x = view.xview;
    camera->m_y = view.yview;
    camera->m_width = view.wview;
    camera->m_height = view.hview;
    camera->m_speedX = float(view.hspeed);
    camera->m_speedY = float(view.vspeed);
    camera->m_borderX = float(view.hborder);
    camera->m_borderY = float(view.vborder);
    camera->m_angle = 0;
    camera->m_target = view.object;
    // The matrices are built at once, so the camera can be applied before its first Update.
    camera->BuildOrthographic(camera->m_x + camera->m_width * 0.5f, camera->m_y + camera->m_height * 0.5f);
    return camera;
}

CCamera* CCameraManager::CloneCamera(int32_t id)
{
    const CCamera* source = GetCamera(id);
    if (!source) return nullptr;
    // The table may be reallocated here, but source points to the camera itself and not to its
    // slot, so it stays valid.
    CCamera* copy = AddCamera();
    copy->m_x = source->m_x;
    copy->m_y = source->m_y;
    copy->m_width = source->m_width;
    copy->m_height = source->m_height;
    copy->m_speedX = source->m_speedX;
    copy->m_speedY = source->m_speedY;
    copy->m_borderX = source->m_borderX;
    copy->m_borderY = source->m_borderY;
    copy->m_angle = source->m_angle;
    copy->m_target = source->m_target;
    copy->m_beginScript = source->m_beginScript;
    copy->m_endScript = source->m_endScript;
    copy->m_updateScript = source->m_updateScript;
    // The source's matrices are passed on as they are, which keeps ones that were set directly;
    // the setters work out the inverses and the simple 2D flag again.
    copy->SetViewMat(source->m_view);
    copy->SetProjMat(source->m_proj);
    // EndRoom deletes the copy unless KeepCamera has marked it or its source was already marked.
    copy->m_temporary = true;
    copy->m_keep = source->m_keep;
    return copy;
}

void CCameraManager::KeepCamera(int32_t id, bool keep)
{
    if (id == -1) return;
    if (CCamera* camera = GetCamera(id)) camera->m_keep = keep;
}

void CCameraManager::StartRoom()
{
    // The instance serves as self for camera scripts when RunScript does not use the global one.
    // It is made once and kept until EndRoom or Clear.
    if (!m_scriptInstance) {
        m_scriptInstance = new CInstance(0, 0, 0, -1, false);
        m_scriptInstance->m_instanceFlags = 0;
        g_GCCameraObject = m_scriptInstance;
    }
    UpdateViewSlots();
}

// Entry 0 is the default camera and entries 1 to 8 are room views 0 to 7. The pointers are a
// snapshot, so they need refreshing when a view gets another camera id.
void CCameraManager::UpdateViewSlots()
{
    m_viewSlots[0] = GetCamera(g_DefaultCameraId);
    for (int i = 0; i < 8; i++) {
        const int32_t id = Run_Room ? Run_Room->m_views[i].cameraId : -1;
        m_viewSlots[i + 1] = id == -1 ? nullptr : GetCamera(id);
    }
}

void CCameraManager::EndRoom()
{
    delete m_scriptInstance;
    m_scriptInstance = nullptr;
    g_GCCameraObject = nullptr;
    // Slots below m_protectedStart are passed over, so cameras there outlive the room even when
    // temporary.
    for (int32_t i = std::max(m_protectedStart, 0); i < m_capacity; i++) {
        CCamera* camera = m_slots[i];
        if (!camera || !camera->m_temporary || camera->m_keep) continue;
        if (m_active == camera) m_active = nullptr;
        delete camera;
        m_slots[i] = nullptr;
        if (m_lastFound == i) m_lastFound = -1;
    }
    // Some entries may point to cameras just deleted, and GetCamera would read through them.
    for (CCamera*& view : m_viewSlots) view = nullptr;
}

// The table keeps its capacity, so cameras can be added again without growing it; Clear also gives
// up the table.
void CCameraManager::FreeAll()
{
    for (int32_t i = 0; i < m_capacity; i++) {
        delete m_slots[i];
        m_slots[i] = nullptr;
    }
    m_active = nullptr;
    for (CCamera*& view : m_viewSlots) view = nullptr;
    m_lastFound = -1;
}

void CCameraManager::Clear()
{
    FreeAll();
    delete[] m_slots;
    m_slots = nullptr;
    m_capacity = 0;
    m_protectedStart = 0;
    delete m_scriptInstance;
    m_scriptInstance = nullptr;
    g_GCCameraObject = nullptr;
}

void CCameraManager::WriteToBuffer(IBuffer* buffer) const
{
    PutNumber(buffer, buffer_s32, m_capacity);
    for (int32_t i = 0; i < m_capacity; i++) {
        // Empty slots are written as a lone 0, so the reader can walk the table slot by slot.
        PutNumber(buffer, buffer_s32, m_slots[i] ? 1 : 0);
        if (m_slots[i]) m_slots[i]->WriteToBuffer(buffer);
    }
}

// Reads everything into separate cameras first and returns a step that installs them. A bad record
// returns an empty step and leaves the present cameras untouched.
SaveStep CCameraManager::ReadFromBuffer(IBuffer* buffer)
{
    // A camera record is 16 words and 6 matrices of 16 floats; a slot takes at least a
    // presence word.
    constexpr int32_t kCameraBytes = (16 + 96) * 4;
    SavedRecordReader r{buffer};
    const int32_t capacity = r.Count(4);
    // Shared ownership keeps the cameras alive until the step runs and frees them if it never
    // does.
    auto read = std::make_shared<std::vector<std::unique_ptr<CCamera>>>();
    for (int32_t i = 0; r.good && i < capacity; i++) {
        if (!r.S32()) continue;
        if (r.BytesLeft() < kCameraBytes) return {};
        read->push_back(std::make_unique<CCamera>());
        CCamera* camera = read->back().get();
        // The id becomes a slot index later; a negative one would fall outside the table or, at
        // -1, mean any free slot.
        if (!camera->ReadFromBuffer(buffer) || camera->m_id < 0 || camera->m_id >= capacity) return {};
    }
    if (!r.good) return {};
    return [this, read] {
        FreeAll();
        for (std::unique_ptr<CCamera>& camera : *read) {
            const int32_t id = camera->m_id;
            // Ownership moves to the table here, which empties the list, so the step can run only
            // once.
            AddCameraAt(camera.release(), id);
        }
        UpdateViewSlots();
    };
}

// ---- view areas, the default camera ----

namespace {

// A stamp of -1 marks an unused entry; otherwise it is the step in which the entry was last stored
// or found.
struct Snapshot {
    CCamera camera;
    int32_t stamp = -1;
};
Snapshot g_snapshots[16];

bool Near(float a, float b) { return std::fabs(double(a) - double(b)) <= g_MathEpsilon; }

} // namespace

CCamera* CameraCache_Find(float x, float y, float width, float height, float angle)
{
    for (Snapshot& s : g_snapshots) {
        const CCamera& c = s.camera;
        if (s.stamp < 0 || !Near(c.m_x, x) || !Near(c.m_y, y) || !Near(c.m_width, width) ||
            !Near(c.m_height, height) || !Near(c.m_angle, angle))
            continue;
        // Renewing the stamp on a hit makes CameraCache_Store give up the entry that has gone
        // unused longest.
        s.stamp = g_StepCounter;
        return &s.camera;
    }
    return nullptr;
}

// Does not look for an entry with the same area, so call it only after CameraCache_Find has
// missed. A free entry is used first, then the lowest stamp, with ties going to the earlier entry.
void CameraCache_Store(const CCamera& camera)
{
    Snapshot* chosen = nullptr;
    for (Snapshot& s : g_snapshots)
        if (s.stamp < 0) {
            chosen = &s;
            break;
        }
    if (!chosen) {
        chosen = &g_snapshots[0];
        for (Snapshot& s : g_snapshots)
            if (s.stamp < chosen->stamp) chosen = &s;
    }
    chosen->stamp = g_StepCounter;
    chosen->camera.CopyFrom(camera);
}

void CameraCache_Clear()
{
    for (Snapshot& s : g_snapshots) s.stamp = -1;
}

void Camera_SetViewArea(float x, float y, float width, float height, float angle, CCamera* camera)
{
    if (!camera) return;
    if (camera->IsSimple2D()) {
        if (const CCamera* snapshot = CameraCache_Find(x, y, width, height, angle)) {
            // A hit saves building and inverting the matrices; the camera keeps its own id, target
            // and scripts.
            camera->CopyFrom(*snapshot);
            camera->Apply();
            return;
        }
        camera->m_x = x;
        camera->m_y = y;
        camera->m_width = width;
        camera->m_height = height;
        camera->m_angle = angle;
        camera->BuildOrthographic(x + width * 0.5f, y + height * 0.5f);
        camera->Apply();
        CameraCache_Store(*camera);
        return;
    }
    // From here on the camera's own position, size and angle stay unchanged; only its matrices
    // follow the requested area.
    const double a = double(angle) * M_PI / 180.0;
    const float eye[3] = {x + width * 0.5f, y + height * 0.5f, -width};
    const float target[3] = {eye[0], eye[1], 0};
    const float up[3] = {float(std::sin(-a)), float(std::cos(-a)), 0};
    Matrix44 view, projection;
    Matrix_BuildLookAt(&view, eye, target, up);
    Matrix_BuildPerspective(&projection, 1, -height / width, 1, 32000);
    camera->SetViewMat(view);
    camera->SetProjMat(projection);
    camera->Apply();
    g_LastNonSimpleViewArea[0] = x;
    g_LastNonSimpleViewArea[1] = y;
    g_LastNonSimpleViewArea[2] = width;
    g_LastNonSimpleViewArea[3] = height;
    g_LastNonSimpleViewArea[4] = angle;
    // Has to come after Apply, which sets cull bounds of its own that would otherwise replace the
    // requested area.
    Graphics_SetCullBounds(x, y, width, height, angle);
}

void Camera_SetDefaultViewArea(float x, float y, float width, float height, float angle)
{
    CCamera* camera = g_CameraManager.GetCamera(g_DefaultCameraId);
    // Without a default camera (none made at load) the graphics state takes the area.
    if (!camera) Graphics_SetViewArea(x, y, width, height, angle);
    // Without a camera this returns at once, and the next call then leaves no camera active.
    Camera_SetViewArea(x, y, width, height, angle, camera);
    g_CameraManager.SetActiveCamera(g_DefaultCameraId);
}

void Camera_CreateDefault() { g_DefaultCameraId = g_CameraManager.AddCamera()->m_id; }

bool Camera_ActiveIsSimple2D()
{
    const CCamera* camera = g_CameraManager.GetActiveCamera();
    // No active camera counts as simple 2D.
    return !camera || camera->IsSimple2D();
}

void Camera_InitForLoad()
{
    g_CameraManager.Clear();
    CameraCache_Clear();
    // Must follow Clear, which would delete the new camera. The table is empty at this point, so
    // the default camera gets id 0.
    Camera_CreateDefault();
}

void Camera_Shutdown()
{
    g_CameraManager.Clear();
    CameraCache_Clear();
    // Slot numbers start again after Clear, so an old id would come to name whichever camera is
    // made next in that slot.
    g_DefaultCameraId = -1;
}
