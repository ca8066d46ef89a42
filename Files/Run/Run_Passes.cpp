// The per-step event passes over the per-event object lists, the motion pass, and the
// outside-room, boundary and view passes.
#include "Files/Run/Run_Passes.h"

#include "Files/Debug/Profiler.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/InstanceWalk.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Physics/PhysicsWorld_Class.h"
#include "Files/Room/Camera.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Sprite/Sprite.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <vector>

namespace {
enum : int32_t {
    OTHER_OUTSIDE_ROOM = 0,
    OTHER_INTERSECT_BOUNDARY = 1,
    OTHER_ANIMATION_END = 7,
    OTHER_END_OF_PATH = 8,
    OTHER_OUTSIDE_VIEW = 40,
    OTHER_BOUNDARY_VIEW = 50,
};

bool Skipped(const CInstance* instance, uint64_t stamp)
{
    return !instance->IsActive() || instance->m_creationStamp > stamp;
}

// The order each object's own list had at its last listed pass, by object index, each in
// a record of its own: adding an object's order during a pass moves none that a walk is
// using.
std::vector<std::unique_ptr<InstanceWalkOrder>> g_ListedOrders;

InstanceWalkOrder& ListedOrder(int32_t objectIndex)
{
    const size_t at = size_t(objectIndex);
    if (at >= g_ListedOrders.size()) g_ListedOrders.resize(at + 1);
    if (!g_ListedOrders[at]) g_ListedOrders[at] = std::make_unique<InstanceWalkOrder>();
    return *g_ListedOrders[at];
}

// What a listed pass reads of an instance before its event: its node in its object's own
// list (held in the record), its flags and its creation stamp; and the line naming its
// variable map, which the event reads next.
void PrefetchListed(CInstance* instance)
{
    __builtin_prefetch(&instance->m_objectNode);
    __builtin_prefetch(&instance->m_instanceFlags);
    __builtin_prefetch(&instance->m_creationStamp);
    __builtin_prefetch(&instance->m_slotMap);
}

// Calls `visit` for every instance that the pass may reach, with its object, object by
// object. The lists are the ones the pass began with, whatever its events rebuild; an
// object that an event deletes is left at once, with its instances.
template <typename Visit>
void ForEachListed(int32_t type, int32_t subtype, uint64_t stamp, Visit visit)
{
    int32_t count = 0;
    const int32_t* objects = Object_GetEventList(type, subtype, &count);
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* object = Object_Get(objects[i]);
        if (!object) continue;
        uint32_t deletions = Object_DeletionCount();
        CInstanceWalkForward walk(ListedOrder(objects[i]), &object->m_instances);
        for (ObjectInstanceNode* node = object->m_instances.first; node;) {
            ObjectInstanceNode* next = node->next;
            walk.Reached(node->instance, PrefetchListed);
            // Events read their instance's variables first of all: its map two instances
            // ahead, its table one ahead.
            if (next) {
                next->instance->PrefetchSlotTable();
                if (next->next) next->next->instance->PrefetchSlotMap();
            }
            if (!Skipped(node->instance, stamp)) visit(node->instance, object);
            if (Object_DeletionCount() != deletions) {
                if (Object_Get(objects[i]) != object) break;
                deletions = Object_DeletionCount();
            }
            node = next;
        }
    }
}

// The two lines of an instance that the pre-pass and motion read and write: its room
// links and flags, and its position, speeds and image. The collision lists' links that a
// move joins are asked for only when its speeds, fetched further ahead, say that it
// moves: most instances of a big room stand still.
void Prefetch(CInstance* instance)
{
    if (!instance) return;
    __builtin_prefetch(&instance->m_roomNext, 1);
    __builtin_prefetch(&instance->m_x, 1);
}

// Written only when its bits change: the line of an instance standing still stays clean.
void StoreIfChanged(float& to, float from)
{
    if (std::bit_cast<uint32_t>(to) != std::bit_cast<uint32_t>(from)) to = from;
}

void PrefetchMoveLinks(CInstance* instance)
{
    if (!instance || (instance->m_hspeed == 0 && instance->m_vspeed == 0 && instance->m_gravity == 0)) return;
    __builtin_prefetch(&instance->m_collisionLink, 1);
    __builtin_prefetch(&instance->m_movedLink, 1);
}

} // namespace

void Run_RemoveDestroyed()
{
    if (Run_Room) Run_Room->RemoveDestroyedInstances();
    else InstanceArray_Empty(&Instance_Destroyed());
}

CInstanceList* Run_ActiveList() { return Run_Room ? &Run_Room->m_active : nullptr; }

void Run_PerformListedEvent(int32_t type, int32_t subtype, bool (*accept)(CInstance*))
{
    uint64_t stamp = Instance_BeginPass();
    ForEachListed(type, subtype, stamp, [=](CInstance* instance, CObjectLM* object) {
        if (!accept || accept(instance)) Instance_PerformObjectEvent(instance, instance, object, type, subtype);
    });
}

void Run_PerformListedEventSince(uint64_t stamp, int32_t type, int32_t subtype)
{
    ForEachListed(type, subtype, stamp, [=](CInstance* instance, CObjectLM* object) {
        Instance_PerformObjectEvent(instance, instance, object, type, subtype);
    });
}

void Instance_StepEvents(int32_t subtype)
{
    ProfileScope marker(PROFILE_PASS, PROFILE_HANDLE_STEP);
    Run_PerformListedEvent(EVENT_STEP, subtype);
}

void Run_AlarmPass()
{
    ProfileScope marker(PROFILE_PASS, PROFILE_HANDLE_ALARM);
    uint64_t stamp = Instance_BeginPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; alarm++) {
        ForEachListed(EVENT_ALARM, alarm, stamp, [alarm](CInstance* instance, CObjectLM* object) {
            if (instance->m_alarm[alarm] < 0) return;
            if (--instance->m_alarm[alarm] == 0)
                Instance_PerformObjectEvent(instance, instance, object, EVENT_ALARM, alarm);
        });
    }
}

void Run_InstancePrePass(bool* anyTimeline, bool* anyPath)
{
    *anyTimeline = false;
    if (anyPath) *anyPath = false;
    CInstanceList* list = Run_ActiveList();
    if (!list) return;
    CInstanceWalkForward walk(list);
    for (CInstance* at = list->head; at;) {
        CInstance* next = at->m_roomNext;
        // A big room outgrows the caches: the next instance is fetched while this one is
        // worked on, and those further on as the last walk's order gives them.
        Prefetch(next);
        walk.Reached(at, Prefetch);
        if (at->IsActive()) {
            StoreIfChanged(at->m_xprevious, at->m_x);
            StoreIfChanged(at->m_yprevious, at->m_y);
            if (at->HasPathTimeline()) {
                at->SetPathPositionPrevious(at->PathTimeline().pathPosition);
                if (anyPath && at->PathTimeline().pathIndex >= 0) *anyPath = true;
            }
            if (at->m_instanceFlags & INSTANCE_TIMELINE_RUNNING) *anyTimeline = true;

            at->m_imageIndex += at->m_imageSpeed;
            // An instance without frames has no animation to end.
            float frames = at->GetImageNumber();
            bool ended = false;
            if (frames > 0 && at->m_imageIndex >= frames) {
                at->m_imageIndex -= frames;
                ended = true;
            } else if (frames > 0 && at->m_imageIndex < 0) {
                at->m_imageIndex += frames;
                ended = true;
            }
            if (ended) Instance_PerformEvent(at, at, at->m_objectIndex, EVENT_OTHER, OTHER_ANIMATION_END);
        }
        at = next;
    }
}

// ---- motion ----

bool Run_Motion(bool anyPath)
{
    ProfileScope marker(PROFILE_PASS, PROFILE_INSTANCE_MOVEMENT);
    if (CPhysicsWorld* world = Physics_CurrentWorld()) {
        ProfileScope physics(PROFILE_PASS, PROFILE_PHYSICS_WORLD_UPDATE);
        world->Update(Physics_FrameRate(), anyPath);
        return true;
    }
    CInstanceList* list = Run_ActiveList();
    if (!list) return false;
    uint64_t stamp = Instance_BeginPass();
    CInstanceWalkForward walk(list);
    for (CInstance* at = list->head; at;) {
        CInstance* next = at->m_roomNext;
        Prefetch(next);
        PrefetchMoveLinks(next);
        walk.Reached(at, Prefetch);
        if (at->IsActive()) {
            at->ApplyFrictionAndGravity();
            if (at->AdvanceOnPath() && at->m_creationStamp <= stamp)
                Instance_PerformEvent(at, at, at->m_objectIndex, EVENT_OTHER, OTHER_END_OF_PATH);
            at->SetPosition(at->m_x + at->m_hspeed, at->m_y + at->m_vspeed);
        }
        at = next;
    }
    return false;
}

// ---- outside the room, boundaries and views ----

namespace {
// A view's area: its bounds and, when it is turned, its four corners in order.
struct ViewArea {
    double left, top, right, bottom;
    bool rotated;
    CollisionVector corner[4];
};

bool HasExtent(const CInstance* instance)
{
    return Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex);
}

bool UpToDateExtent(CInstance* instance)
{
    if (!HasExtent(instance)) return false;
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    return true;
}

void SetBounds(ViewArea* area)
{
    area->left = area->right = area->corner[0].x;
    area->top = area->bottom = area->corner[0].y;
    for (const CollisionVector& c : area->corner) {
        area->left = std::min(area->left, c.x);
        area->right = std::max(area->right, c.x);
        area->top = std::min(area->top, c.y);
        area->bottom = std::max(area->bottom, c.y);
    }
}

ViewArea AreaOfView(const RoomView& view)
{
    ViewArea area{};
    if (g_Version2) {
        CCamera* camera = g_CameraManager.GetCamera(view.cameraId);
        if (!camera) return area;
        if (camera->IsViewDirty()) camera->Update();
        double corners[8];
        camera->GetViewCorners(corners);
        for (int i = 0; i < 4; i++) area.corner[i] = CollisionVector{corners[i * 2], corners[i * 2 + 1]};
        SetBounds(&area);
        area.rotated = true;
        return area;
    }
    if (std::fabs(view.angle) <= 0.0001f) {
        area.left = std::nearbyint(view.xview);
        area.top = std::nearbyint(view.yview);
        area.right = std::nearbyint(view.xview + view.wview);
        area.bottom = std::nearbyint(view.yview + view.hview);
        return area;
    }
    double a = view.angle * -0.017453292;
    double c = std::cos(a), s = std::sin(a);
    double cx = view.xview + view.wview / 2.0, cy = view.yview + view.hview / 2.0;
    const double u[4] = {-view.wview / 2.0, view.wview / 2.0, view.wview / 2.0, -view.wview / 2.0};
    const double v[4] = {-view.hview / 2.0, -view.hview / 2.0, view.hview / 2.0, view.hview / 2.0};
    for (int i = 0; i < 4; i++) area.corner[i] = CollisionVector{cx + c * u[i] - s * v[i], cy + s * u[i] + c * v[i]};
    SetBounds(&area);
    area.left = std::trunc(area.left);
    area.top = std::trunc(area.top);
    area.right = std::trunc(area.right);
    area.bottom = std::trunc(area.bottom);
    area.rotated = true;
    return area;
}

// The side of edge i a point lies on, against the side the area's centre lies on.
bool OutsideEdge(const ViewArea& area, int edge, double x, double y)
{
    const CollisionVector& a = area.corner[edge];
    const CollisionVector& b = area.corner[(edge + 1) % 4];
    double cx = (area.corner[0].x + area.corner[2].x) / 2, cy = (area.corner[0].y + area.corner[2].y) / 2;
    double inner = (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
    double side = (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
    return inner > 0 ? side < 0 : side > 0;
}

// Edges with every corner of the box outside them, and corners outside any edge.
void CountOutside(const ViewArea& area, const CInstance* i, int* fullEdges, int* cornersOut)
{
    const double xs[4] = {double(i->m_bboxLeft), double(i->m_bboxRight), double(i->m_bboxRight), double(i->m_bboxLeft)};
    const double ys[4] = {double(i->m_bboxTop), double(i->m_bboxTop), double(i->m_bboxBottom), double(i->m_bboxBottom)};
    *fullEdges = *cornersOut = 0;
    bool out[4] = {false, false, false, false};
    for (int edge = 0; edge < 4; edge++) {
        int n = 0;
        for (int k = 0; k < 4; k++)
            if (OutsideEdge(area, edge, xs[k], ys[k])) {
                n++;
                out[k] = true;
            }
        if (n == 4) ++*fullEdges;
    }
    for (bool o : out) *cornersOut += o;
}

bool BoxMissesBounds(const CInstance* i, const ViewArea& area)
{
    return i->m_bboxRight < area.left || i->m_bboxLeft > area.right || i->m_bboxBottom < area.top ||
           i->m_bboxTop > area.bottom;
}

bool OutsideView(CInstance* i, const ViewArea& area)
{
    if (UpToDateExtent(i)) {
        if (BoxMissesBounds(i, area)) return true;
        if (!area.rotated) return false;
        int fullEdges, cornersOut;
        CountOutside(area, i, &fullEdges, &cornersOut);
        return fullEdges > 0;
    }
    if (i->m_x < area.left || i->m_x > area.right || i->m_y < area.top || i->m_y > area.bottom) return true;
    if (!area.rotated) return false;
    for (int edge = 0; edge < 4; edge++)
        if (OutsideEdge(area, edge, i->m_x, i->m_y)) return true;
    return false;
}

bool OnViewBoundary(CInstance* i, const ViewArea& area)
{
    if (!UpToDateExtent(i) || BoxMissesBounds(i, area)) return false;
    if (!area.rotated)
        return i->m_bboxRight >= area.right || i->m_bboxLeft <= area.left || i->m_bboxBottom >= area.bottom ||
               i->m_bboxTop <= area.top;
    int fullEdges, cornersOut;
    CountOutside(area, i, &fullEdges, &cornersOut);
    return fullEdges == 0 && cornersOut > 0;
}

template <typename Fires>
void BoundaryEvent(int32_t subtype, Fires fires)
{
    uint64_t stamp = Instance_BeginPass();
    ForEachListed(EVENT_OTHER, subtype, stamp, [&](CInstance* instance, CObjectLM* object) {
        if (fires(instance)) Instance_PerformObjectEvent(instance, instance, object, EVENT_OTHER, subtype);
    });
}
} // namespace

void Run_BoundaryPass()
{
    ProfileScope marker(PROFILE_PASS, PROFILE_HANDLE_OTHER);
    CRoom* room = Run_Room;
    if (!room) return;
    const float width = float(room->m_width), height = float(room->m_height);
    BoundaryEvent(OTHER_OUTSIDE_ROOM, [&](CInstance* i) {
        bool inside = UpToDateExtent(i) ? i->m_bboxRight >= 0 && i->m_bboxLeft <= width && i->m_bboxBottom >= 0 &&
                                              i->m_bboxTop <= height
                                        : i->m_x >= 0 && i->m_x <= width && i->m_y >= 0 && i->m_y <= height;
        bool fires = !inside && !(i->m_instanceFlags & INSTANCE_OUTSIDE);
        i->m_instanceFlags = inside ? i->m_instanceFlags & ~INSTANCE_OUTSIDE : i->m_instanceFlags | INSTANCE_OUTSIDE;
        return fires;
    });
    BoundaryEvent(OTHER_INTERSECT_BOUNDARY, [&](CInstance* i) {
        if (UpToDateExtent(i))
            return i->m_bboxLeft < 0 || i->m_bboxRight > width || i->m_bboxTop < 0 || i->m_bboxBottom > height;
        return i->m_x < 0 || i->m_x > width || i->m_y < 0 || i->m_y > height;
    });
    if (!room->m_viewsEnabled) return;
    for (int32_t n = 0; n < kRoomViewCount; n++) {
        if (!room->m_views[n].visible) continue;
        const ViewArea area = AreaOfView(room->m_views[n]);
        BoundaryEvent(OTHER_OUTSIDE_VIEW + n, [&](CInstance* i) { return OutsideView(i, area); });
        BoundaryEvent(OTHER_BOUNDARY_VIEW + n, [&](CInstance* i) { return OnViewBoundary(i, area); });
    }
}
