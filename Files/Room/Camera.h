// Cameras: a room rectangle turned into view and projection matrices, following an
// object or instance inside the room; the one manager that keeps them by id, the
// per-room copies of the views' cameras, and their record in saved games.
#pragma once

#include "Files/Graphics/Matrix.h"

#include <cstdint>

class CInstance;
class IBuffer;
struct SaveStep;
struct RoomView;

class CCamera {
public:
    CCamera();

    void SetProjMat(const Matrix44& matrix);
    void SetViewMat(const Matrix44& matrix);
    void BuildOrthographic(float centreX, float centreY);
    void BuildPerspective(float centreX, float centreY);
    void BuildMatrices();
    void Update();
    void Apply();
    void RunScript(int32_t script);
    void RunBeginScript() { RunScript(m_beginScript); }
    void RunEndScript() { RunScript(m_endScript); }
    void CopyFrom(const CCamera& source);
    void WriteToBuffer(IBuffer* buffer) const;
    // False when the record runs past the buffer's end.
    bool ReadFromBuffer(IBuffer* buffer);

    bool IsPerspective() const { return m_proj.at(2, 3) != 0; }
    bool IsSimple2D() const { return m_simple2D; }
    bool IsViewDirty() const { return m_rebuild; }
    // The projection as the graphics state receives it (y flipped unless the vertical
    // orientation is -1).
    void GetAppliedProjMat(Matrix44* out) const;
    // The view area's corners in room coordinates: top-left, top-right, bottom-right,
    // bottom-left.
    void GetViewCorners(double corners[8]) const;

    Matrix44 m_proj, m_view, m_viewProj, m_invProj, m_invView, m_invViewProj;
    float m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    float m_speedX = 0, m_speedY = 0;
    float m_borderX = 0, m_borderY = 0;
    float m_angle = 0;
    int32_t m_target = -1;
    int32_t m_id = -1;
    int32_t m_beginScript = -1, m_endScript = -1, m_updateScript = -1;
    bool m_simple2D = true;
    bool m_rebuild = false;
    bool m_temporary = false;
    bool m_keep = false;

private:
    void Recompute();
    // The room area the matrices show, for the graphics state's view area.
    void ComputeArea(float area[5]) const;
};

class CCameraManager {
public:
    CCamera* AddCamera();
    // Index -1: as AddCamera with the given camera; else the slot of that index.
    void AddCameraAt(CCamera* camera, int32_t index);
    int32_t FindIndex(int32_t id);
    CCamera* GetCamera(int32_t id);
    CCamera* SetActiveCamera(int32_t id);
    CCamera* GetActiveCamera() const { return m_active; }
    void DestroyCamera(int32_t id);
    CCamera* CreateForView(const RoomView& view);
    CCamera* CloneCamera(int32_t id);
    // Whether the camera of this id (none for -1 or an unknown id) outlives the end of
    // a room, which otherwise sweeps temporary cameras.
    void KeepCamera(int32_t id, bool keep);
    void StartRoom();
    void UpdateViewSlots();
    void EndRoom();
    void Clear();
    void WriteToBuffer(IBuffer* buffer) const;
    // Reads the record and returns the step that puts its cameras in place of every
    // camera there is; nothing changes before the step runs. A record whose count exceeds
    // what the bytes left could hold, or whose ids leave the slots it declares, gives an
    // empty step.
    SaveStep ReadFromBuffer(IBuffer* buffer);

    // The slot from which new cameras and the room-end sweep start: the cameras made
    // while the data file was read are never reused or swept.
    void ProtectLoaded() { m_protectedStart = m_lastFound < 0 ? 0 : m_lastFound; }
    int32_t Capacity() const { return m_capacity; }
    CInstance* ScriptInstance() const { return m_scriptInstance; }

private:
    void Grow(int32_t capacity);
    void FreeAll();

    CCamera* m_active = nullptr;
    CInstance* m_scriptInstance = nullptr;
    CCamera** m_slots = nullptr;
    CCamera* m_viewSlots[9] = {};
    int32_t m_capacity = 0;
    int32_t m_protectedStart = 0;
    int32_t m_lastFound = -1;
};

extern CCameraManager g_CameraManager;
// The default camera's id, -1 before one is made.
extern int32_t g_DefaultCameraId;

// ---- following ----

// The followed instance: an object's first live instance (below 100000) or a live
// instance by id; null for none.
CInstance* Camera_FindTarget(int32_t target);
// One axis of the follow rule: the border (centred when the borders meet), the room
// clamp, then the speed limit (below 0 none).
float Camera_FollowAxis(float at, float size, float border, float speed, float target, int32_t roomSize);

// ---- what the drawing and the surface stack use ----

// The area last given to a rotated or perspective camera: x, y, width, height, angle.
extern float g_LastNonSimpleViewArea[5];

// Finished camera snapshots by area (within the comparison epsilon), stamped with the
// step counter; a full cache replaces the least recently used.
CCamera* CameraCache_Find(float x, float y, float width, float height, float angle);
void CameraCache_Store(const CCamera& camera);
void CameraCache_Clear();

// Gives a camera a room area and applies it; nothing for a null camera.
void Camera_SetViewArea(float x, float y, float width, float height, float angle, CCamera* camera);
void Camera_SetDefaultViewArea(float x, float y, float width, float height, float angle);
void Camera_CreateDefault();
// True when no camera is active or the active one is plain 2D.
bool Camera_ActiveIsSimple2D();

// At data-file load with version-2 data: the cameras cleared, the default one made.
void Camera_InitForLoad();
// Shutdown and tests.
void Camera_Shutdown();

void Function_RegisterCameras();
