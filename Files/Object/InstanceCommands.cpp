// Instance commands: object change, the collision queries over the tree or a linear
// walk, place and position tests, nearest, furthest and counting, the motion commands,
// sprite set and screen save.
#include "Files/Object/InstanceCommands.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Random.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Image.h"
#include "Files/Graphics_API/WinMetro/D3DTexture.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Support/DataStructures.h"
#include "Files/Sprite/Sprite.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>


namespace {
constexpr double kDegrees = 3.1415927f / 180.0f;

// Messages are a fixed text with the number appended.
const char* Command_MessageWithNumber(const char* text, int32_t number)
{
    static char buffer[256];
    snprintf(buffer, sizeof buffer, "%s%d", text, number);
    return buffer;
}

enum QueryShape { SHAPE_ELLIPSE, SHAPE_LINE, SHAPE_POINT, SHAPE_RECTANGLE, SHAPE_INSTANCE };

struct Query {
    CInstance* self;
    int32_t target;
    bool notme;
    bool skipInactive;
    bool solidOnly;
    CDS_List* list;
    QueryShape shape;
    float x1, y1, x2, y2;
    bool precise;
    CInstance* found;
};

bool MatchesTarget(const CInstance* i, int32_t target)
{
    if (target == -3) return true;
    if (target >= OBJECT_INDEX_LIMIT) return i->m_id == target;
    return i->m_objectIndex == target || (i->m_object && i->m_object->HasAncestor(target));
}

// A point outside a box that is up to date misses whatever the mask: most instances of a
// walk, answered without the call.
bool PointMissesBox(const CInstance* i, float x, float y)
{
    return !i->m_skeleton && !(i->m_instanceFlags & INSTANCE_BBOX_DIRTY) &&
           (x < float(i->m_bboxLeft) || x >= float(i->m_bboxRight) + 1 || y < float(i->m_bboxTop) ||
            y >= float(i->m_bboxBottom) + 1);
}

bool Hits(CInstance* i, const Query& q)
{
    switch (q.shape) {
    case SHAPE_ELLIPSE: return i->CollisionEllipse(q.x1, q.y1, q.x2, q.y2, q.precise);
    case SHAPE_LINE: return i->CollisionLine(q.x1, q.y1, q.x2, q.y2, q.precise);
    case SHAPE_POINT: return i->CollisionPoint(q.x1, q.y1, q.precise);
    case SHAPE_RECTANGLE: return i->CollisionRectangle(q.x1, q.y1, q.x2, q.y2, q.precise);
    case SHAPE_INSTANCE: return q.self->CollisionInstance(i, true);
    }
    return false;
}

// A candidate from the tree or the walk; false stops the search.
bool Visit(CInstance* i, void* context)
{
    Query& q = *static_cast<Query*>(context);
    // Every test before the hit test is without effect, so this miss can come first.
    if (q.shape == SHAPE_POINT && PointMissesBox(i, q.x1, q.y1)) return true;
    if (q.skipInactive && !i->IsActive()) return true;
    if (i->m_kind != OBJECT_KIND_INSTANCE || !MatchesTarget(i, q.target) || (q.notme && i == q.self)) return true;
    if (q.solidOnly && !(i->m_instanceFlags & INSTANCE_SOLID)) return true;
    if (!Hits(i, q)) return true;
    if (!q.found) q.found = i;
    if (!q.list) return false;
    ScriptValue value{};
    value.ptr = i;
    value.kind = VALUE_PTR;
    q.list->Add(&value);
    return true;
}

// The instances a target names, in order: the room's active list, one instance, or an
// object's instances with its descendants'.
template <typename Each>
void ForEachTarget(int32_t target, Each each)
{
    if (target == -3) {
        for (CInstance* at = Run_Room ? Run_Room->m_active.head : nullptr; at;) {
            CInstance* next = at->m_roomNext;
            if (!each(at)) return;
            at = next;
        }
    } else if (target >= OBJECT_INDEX_LIMIT) {
        if (CInstance* one = Instance_FindById(target)) each(one);
    } else if (CObjectLM* object = target >= 0 ? Object_Get(target) : nullptr) {
        for (ObjectInstanceNode* n = object->m_instancesWithChildren.first; n;) {
            ObjectInstanceNode* next = n->next;
            if (!each(n->instance)) return;
            n = next;
        }
    }
}

void Walk(Query* q)
{
    ForEachTarget(q->target, [q](CInstance* i) { return Visit(i, q); });
}

// Only the test of a stale box recomputes it and so moves its tree entry: the tree's
// candidates are tested as the search meets them while each is up to date, and from the
// first stale one on they are gathered and tested after the search, in tree order. Every
// candidate reaches the list, so it is no function's static, which is guarded at each.
std::vector<CInstance*> g_candidates;

// Out of line, so that a candidate tested at once saves no registers for the growth.
__attribute__((noinline)) bool Gather(CInstance* i)
{
    g_candidates.push_back(i);
    return true;
}

bool VisitOrGather(CInstance* i, void* context)
{
    if (g_candidates.empty() && !(i->m_instanceFlags & INSTANCE_BBOX_DIRTY)) return Visit(i, context);
    return Gather(i);
}

void VisitCandidates(Query* q)
{
    for (CInstance* i : g_candidates)
        if (!Visit(i, q)) break;
    g_candidates.clear();
}

CInstance* Result(const Query& q) { return q.list ? nullptr : q.found; }

// A query box's edge, the single floored, or ceiled when up: held inside the 32-bit range,
// so that a box reaching past it still covers what lies within, and no number is the
// lowest edge. Inside the range the truncation moved by one where it went the wrong way
// is floor's or ceil's own, without their calls.
int32_t BoxEdge(float v, bool up)
{
    if (!(v > -2147483648.0f)) return INT32_MIN;
    if (v >= 2147483648.0f) return INT32_MAX;
    const int32_t t = int32_t(v);
    return up ? t + (float(t) < v) : t - (float(t) > v);
}

// fmin and fmax without their calls: a coordinate that is no number gives way to the other.
float Lesser(float a, float b) { return a != a || b < a ? b : a; }
float Greater(float a, float b) { return a != a || b > a ? b : a; }

// A shape query's search of the tree, once the moved list is refreshed.
void SearchShape(Query* q)
{
    if (q->shape == SHAPE_LINE) {
        Collision_SearchTreeLine(q->x1, q->y1, q->x2, q->y2, VisitOrGather, q);
    } else {
        const int32_t box[4] = {BoxEdge(Lesser(q->x1, q->x2), false), BoxEdge(Lesser(q->y1, q->y2), false),
                                BoxEdge(Greater(q->x1, q->x2), true), BoxEdge(Greater(q->y1, q->y2), true)};
        Collision_SearchTree(box, VisitOrGather, q);
    }
    VisitCandidates(q);
}

// A shape query by the way `mode` chose (as Collision_PrepareQuery answers).
CInstance* RunShapeQueryBy(int32_t mode, Query q)
{
    if (mode == -1) return nullptr;
    if (mode == 2) {
        Walk(&q);
        return Result(q);
    }
    Collision_RefreshMoved();
    SearchShape(&q);
    return Result(q);
}

// A shape query: the tree when the target allows it, else a walk of the target.
CInstance* RunShapeQuery(Query q, bool treeAllowed)
{
    CObjectLM* object;
    return RunShapeQueryBy(treeAllowed ? Collision_PrepareQuery(q.target, &object) : 2, q);
}

Query ShapeQuery(CInstance* self, QueryShape shape, float x1, float y1, float x2, float y2, int32_t target,
                 bool precise, bool notme, CDS_List* list)
{
    return Query{self, target, notme, true, false, list, shape, x1, y1, x2, y2, precise, nullptr};
}

// position_meeting's: precise, of no instance, for the first found.
Query PointQuery(float x, float y, int32_t target)
{
    return ShapeQuery(nullptr, SHAPE_POINT, x, y, x, y, target, true, false, nullptr);
}

// Held in the tree under the box it is put back to, it needs no refresh for the move
// there and back, only the tie and the collision-interest push the move makes.
bool Settled(const CInstance* instance)
{
    return (instance->m_instanceFlags & INSTANCE_IN_TREE) && !instance->m_skeleton && !instance->m_movedLink.owner;
}

void PutBack(CInstance* instance, const int32_t box[4])
{
    instance->m_bboxLeft = box[0];
    instance->m_bboxTop = box[1];
    instance->m_bboxRight = box[2];
    instance->m_bboxBottom = box[3];
}

// The instance moved to (x, y) against the target, then put back where it was, by the
// way `mode` chose (as Collision_PrepareQuery answers).
CInstance* PlaceQueryBy(int32_t mode, CInstance* instance, float x, float y, Query q)
{
    if (mode == -1) return nullptr;
    const float oldX = instance->m_x, oldY = instance->m_y;
    if (mode == 2) {
        instance->SetPosition(x, y);
        Walk(&q);
        instance->SetPosition(oldX, oldY);
        return Result(q);
    }
    Collision_RefreshMoved();
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    const int32_t oldBox[4] = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                               instance->m_bboxBottom};
    // A settled instance's real move is made in its record alone. One to where it stands
    // still goes through SetPosition, which may give it a skeleton.
    const bool settled = Settled(instance);
    const bool inRecord = settled && !(x == oldX && y == oldY);
    if (inRecord) {
        instance->m_x = x;
        instance->m_y = y;
        Collision_MarkProbe(instance);
    } else {
        instance->SetPosition(x, y);
    }
    instance->ComputeBoundingBox(false);
    const int32_t box[4] = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight, instance->m_bboxBottom};
    Collision_SearchTree(box, VisitOrGather, &q);
    VisitCandidates(&q);
    if (inRecord) {
        instance->m_x = oldX;
        instance->m_y = oldY;
    } else {
        instance->SetPosition(oldX, oldY);
    }
    PutBack(instance, oldBox);
    if (settled) {
        instance->m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
        if (!inRecord) InstanceLink_Leave(&instance->m_movedLink);
    }
    return Result(q);
}

CInstance* PlaceQuery(CInstance* instance, float x, float y, Query q, bool prepare)
{
    CObjectLM* object;
    // A preparation answers 2 itself when the tree is not in use.
    const int32_t mode = prepare ? Collision_PrepareQuery(q.target, &object) : Collision_TreeInUse() ? 1 : 2;
    return PlaceQueryBy(mode, instance, x, y, q);
}

// The first of a run of place queries that the tree answers for a settled instance with
// an unturned mask, made as one: bit k of `met` answers place k, and the count made is
// returned; the rest are left to ordinary queries. Between two of them nothing runs: the
// candidates' tests bring stale boxes up to date and move their tree entries, and nothing
// else. So the moved list, emptied by the first refresh, stays empty; the instance stays
// clean and settled, and is tied and at the head of the interest list from the first
// move on; its mask gives the same extent; only the tree's height can change the way a
// preparation would choose. Each query sees the instance where the ordinary one would.
int32_t PlaceQueriesInRecord(CInstance* instance, const float x[], const float y[], int32_t count,
                             const CObjectLM* object, Query q, uint32_t* met)
{
    Collision_RefreshMoved();
    if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
    InstanceMaskExtent extent;
    if (!Settled(instance) || !instance->UnturnedMaskExtent(&extent)) return 0;
    const float oldX = instance->m_x, oldY = instance->m_y;
    const int32_t oldBox[4] = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                               instance->m_bboxBottom};
    int32_t k = 0;
    for (; k < count; k++) {
        if ((x[k] == oldX && y[k] == oldY) || (k > 0 && Collision_PrepareQueryAgain(object) != 1)) break;
        instance->m_x = x[k];
        instance->m_y = y[k];
        if (k == 0) Collision_MarkProbe(instance);
        instance->ComputeBoundingBox(extent);
        const int32_t box[4] = {instance->m_bboxLeft, instance->m_bboxTop, instance->m_bboxRight,
                                instance->m_bboxBottom};
        q.found = nullptr;
        Collision_SearchTree(box, VisitOrGather, &q);
        VisitCandidates(&q);
        if (q.found) *met |= 1u << k;
    }
    if (k == 0) return 0;
    instance->m_x = oldX;
    instance->m_y = oldY;
    PutBack(instance, oldBox);
    instance->m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    return k;
}

Query InstanceQuery(CInstance* instance, int32_t target, CDS_List* list)
{
    return Query{instance, target, true, true, false, list, SHAPE_INSTANCE, 0, 0, 0, 0, true, nullptr};
}

bool Free(CInstance* instance, double x, double y, bool againstAll)
{
    return againstAll ? Instance_PlaceEmpty(instance, float(x), float(y), -3)
                      : Instance_PlaceFree(instance, float(x), float(y));
}

CInstance* Extreme(float x, float y, int32_t target, bool nearest)
{
    if (target >= OBJECT_INDEX_LIMIT || (target < 0 && target != -3)) return nullptr;
    CInstance* best = nullptr;
    double bestDistance = 0;
    ForEachTarget(target, [&](CInstance* i) {
        if (!i->IsActive()) return true;
        double dx = double(i->m_x) - x, dy = double(i->m_y) - y;
        double d = dx * dx + dy * dy;
        if (!best || (nearest ? d < bestDistance : d > bestDistance)) {
            best = i;
            bestDistance = d;
        }
        return true;
    });
    return best;
}
} // namespace

// ---- object change ----

void Instance_Change(CInstance* instance, int32_t objectIndex, bool performEvents)
{
    if (!Object_Exists(objectIndex)) {
        Error_ReportWithCallStack(Command_MessageWithNumber("Asking to change into non-existing object: ", objectIndex),
                                  false);
        return;
    }
    if (objectIndex == instance->m_objectIndex) return;
    if (performEvents && !(instance->m_instanceFlags & INSTANCE_DESTROYING)) {
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_DESTROY, 0);
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_CLEANUP, 0);
    }
    Instance_ChangeObject(instance, objectIndex);
    if (performEvents) {
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_PRECREATE, 0);
        Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_CREATE, 0);
    }
}

void Instance_ChangeAtPoint(float x, float y, int32_t objectIndex, bool performEvents)
{
    if (!Object_Exists(objectIndex)) {
        Error_ReportWithCallStack(Command_MessageWithNumber("Asking to change into non-existing object: ", objectIndex),
                                  false);
        return;
    }
    ForEachTarget(-3, [&](CInstance* i) {
        if (i->IsActive() && i->CollisionPoint(x, y, true)) Instance_Change(i, objectIndex, performEvents);
        return true;
    });
}

// ---- collision queries ----

CInstance* Instance_CollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                     bool precise, bool notme, CDS_List* list)
{
    return RunShapeQuery(ShapeQuery(self, SHAPE_ELLIPSE, x1, y1, x2, y2, target, precise, notme, list), false);
}

CInstance* Instance_CollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                  bool precise, bool notme, CDS_List* list)
{
    return RunShapeQuery(ShapeQuery(self, SHAPE_LINE, x1, y1, x2, y2, target, precise, notme, list), true);
}

CInstance* Instance_CollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                       bool precise, bool notme, CDS_List* list)
{
    return RunShapeQuery(ShapeQuery(self, SHAPE_RECTANGLE, x1, y1, x2, y2, target, precise, notme, list), true);
}

CInstance* Instance_CollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise, bool notme,
                                   CDS_List* list)
{
    return RunShapeQuery(ShapeQuery(self, SHAPE_POINT, x, y, x, y, target, precise, notme, list), false);
}

CInstance* Instance_Position(float x, float y, int32_t target, CDS_List* list)
{
    return RunShapeQuery(ShapeQuery(nullptr, SHAPE_POINT, x, y, x, y, target, true, false, list), false);
}

CInstance* Instance_Place(CInstance* instance, float x, float y, int32_t target, CDS_List* list)
{
    return PlaceQuery(instance, x, y, InstanceQuery(instance, target, list), true);
}

bool Instance_PlaceEmpty(CInstance* instance, float x, float y, int32_t target)
{
    Query q = InstanceQuery(instance, target, nullptr);
    q.skipInactive = Collision_TreeInUse();
    return PlaceQuery(instance, x, y, q, true) == nullptr;
}

bool Instance_PlaceFree(CInstance* instance, float x, float y)
{
    Query q = InstanceQuery(instance, -3, nullptr);
    q.solidOnly = true;
    return PlaceQuery(instance, x, y, q, false) == nullptr;
}

bool Instance_PlaceMeeting(CInstance* instance, float x, float y, int32_t target)
{
    return Instance_Place(instance, x, y, target, nullptr) != nullptr;
}

uint32_t Instance_PlaceMeetings(CInstance* instance, const float x[], const float y[], int32_t count, int32_t target)
{
    uint32_t met = 0;
    count = std::min(count, kInstanceMostPlaces);
    if (count <= 0) return met;
    const Query q = InstanceQuery(instance, target, nullptr);
    CObjectLM* object;
    const int32_t mode = Collision_PrepareQuery(target, &object);
    int32_t k = mode == 1 ? PlaceQueriesInRecord(instance, x, y, count, object, q, &met) : 0;
    if (k == 0) {
        if (PlaceQueryBy(mode, instance, x[0], y[0], q)) met = 1;
        k = 1;
    }
    for (; k < count; k++)
        if (Instance_PlaceMeeting(instance, x[k], y[k], target)) met |= 1u << k;
    return met;
}

bool Instance_PositionMeeting(float x, float y, int32_t target)
{
    return Instance_Position(x, y, target, nullptr) != nullptr;
}

bool Instance_PositionMeetingInTree(float x, float y, int32_t target)
{
    return RunShapeQuery(PointQuery(x, y, target), true) != nullptr;
}

uint32_t Instance_PositionMeetingsInTree(const float x[], const float y[], int32_t count, int32_t target)
{
    uint32_t met = 0;
    count = std::min(count, kInstanceMostPlaces);
    if (count <= 0) return met;
    CObjectLM* object;
    const int32_t mode = Collision_PrepareQuery(target, &object);
    int32_t k = 0;
    if (mode == 1) {
        // The candidates' tests add nothing to the moved list: one refresh serves all.
        Collision_RefreshMoved();
        for (; k < count && (k == 0 || Collision_PrepareQueryAgain(object) == 1); k++) {
            Query q = PointQuery(x[k], y[k], target);
            SearchShape(&q);
            if (q.found) met |= 1u << k;
        }
    } else {
        if (RunShapeQueryBy(mode, PointQuery(x[0], y[0], target))) met = 1;
        k = 1;
    }
    for (; k < count; k++)
        if (Instance_PositionMeetingInTree(x[k], y[k], target)) met |= 1u << k;
    return met;
}

// ---- nearest, furthest, counting ----

CInstance* Instance_Nearest(float x, float y, int32_t target) { return Extreme(x, y, target, true); }
CInstance* Instance_Furthest(float x, float y, int32_t target) { return Extreme(x, y, target, false); }

int32_t Instance_CountActive(int32_t target)
{
    if (target >= OBJECT_INDEX_LIMIT) {
        CInstance* one = Instance_FindById(target);
        return one && one->IsActive() ? 1 : 0;
    }
    if (target != -3 && !Object_Exists(target)) return 0;
    int32_t count = 0;
    ForEachTarget(target, [&](CInstance* i) {
        count += i->IsActive();
        return true;
    });
    if (target == -3) return count;
    // Changed or activated in this step, and not yet in the object's lists.
    for (InstanceArray* array : {&Instance_ObjectChanges(), &Instance_Activations()}) {
        for (int32_t k = 0; k < array->count; k++) {
            CInstance* i = array->items[k];
            if (!i || !i->IsActive() || i->m_objectIndex != target) continue;
            if (i->m_listedIn && Object_IsA(i->m_listedIn->m_index, target)) continue;
            count++;
        }
    }
    return count;
}

// ---- motion ----

void Instance_Bounce(CInstance* instance, bool advanced, bool againstAll)
{
    CInstance* i = instance;
    if (!Free(i, i->m_x, i->m_y, againstAll)) i->SetPosition(i->m_xprevious, i->m_yprevious);
    if (advanced) {
        double d = std::nearbyint(i->m_direction / 10.0) * 10.0;
        auto probeFree = [&](double angle) {
            double r = angle * kDegrees;
            return Free(i, i->m_x + std::cos(r) * i->m_speed, i->m_y - std::sin(r) * i->m_speed, againstAll);
        };
        bool hit = false;
        double e = d, f = d;
        for (int k = 1; k <= 35; k++) {
            e = d - 10.0 * k;
            if (probeFree(e)) break;
            hit = true;
        }
        bool firstCounterFree = false;
        for (int k = 1; k <= 35; k++) {
            f = d + 10.0 * k;
            bool free = probeFree(f);
            if (k == 1) firstCounterFree = free;
            if (free) break;
            hit = true;
        }
        if (firstCounterFree && !hit) return;
        i->SetDirection(float(e + f - d + 180.0));
        return;
    }
    bool h = Free(i, i->m_x + i->m_hspeed, i->m_y, againstAll);
    bool v = Free(i, i->m_x, i->m_y + i->m_vspeed, againstAll);
    bool hv = Free(i, i->m_x + i->m_hspeed, i->m_y + i->m_vspeed, againstAll);
    if ((!h && !v) || (h && v && !hv)) {
        i->SetHSpeed(-i->m_hspeed);
        i->SetVSpeed(-i->m_vspeed);
    } else if (!h) {
        i->SetHSpeed(-i->m_hspeed);
    } else if (!v) {
        i->SetVSpeed(-i->m_vspeed);
    }
}

namespace {
int32_t Steps(float maxDistance)
{
    if (maxDistance <= 0) return 1000;
    return maxDistance < float(kInstanceMaxMoveSteps) ? Real_TruncInt32(std::nearbyint(maxDistance))
                                                      : kInstanceMaxMoveSteps;
}
} // namespace

void Instance_MoveContact(CInstance* instance, float direction, float maxDistance, bool againstAll)
{
    int32_t n = Steps(maxDistance);
    if (!Free(instance, instance->m_x, instance->m_y, againstAll)) return;
    double r = direction * kDegrees;
    double dx = std::cos(r), dy = -std::sin(r);
    for (int32_t k = 0; k < n; k++) {
        double x = instance->m_x + dx, y = instance->m_y + dy;
        if (!Free(instance, x, y, againstAll)) break;
        instance->SetPosition(float(x), float(y));
    }
}

void Instance_MoveOutside(CInstance* instance, float direction, float maxDistance, bool againstAll)
{
    int32_t n = Steps(maxDistance);
    double r = direction * kDegrees;
    double dx = std::cos(r), dy = -std::sin(r);
    for (int32_t k = 0; k < n && !Free(instance, instance->m_x, instance->m_y, againstAll); k++)
        instance->SetPosition(float(instance->m_x + dx), float(instance->m_y + dy));
}

void Instance_MoveTowardsPoint(CInstance* instance, float x, float y, float speed)
{
    instance->SetHSpeed(x - instance->m_x);
    instance->SetVSpeed(y - instance->m_y);
    instance->SetSpeed(speed);
}

void Instance_Snap(CInstance* instance, float hsnap, float vsnap)
{
    float x = hsnap > 0 ? std::nearbyint(instance->m_x / hsnap) * hsnap : instance->m_x;
    float y = vsnap > 0 ? std::nearbyint(instance->m_y / vsnap) * vsnap : instance->m_y;
    instance->SetPosition(x, y);
}

void Instance_Wrap(CInstance* instance, bool horizontal, bool vertical)
{
    if (!Run_Room) return;
    const CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    const int32_t width = sprite ? sprite->m_width : 0, height = sprite ? sprite->m_height : 0;
    float w = float(width) * instance->m_imageXScale, h = float(height) * instance->m_imageYScale;
    float x = instance->m_x, y = instance->m_y;
    const float roomW = float(Run_Room->m_width), roomH = float(Run_Room->m_height);
    if (horizontal) {
        if (instance->m_hspeed < 0 && x < 0) x = roomW + x + w;
        else if (instance->m_hspeed > 0 && x >= roomW) x = x - roomW - w;
    }
    if (vertical) {
        if (instance->m_vspeed < 0 && y < 0) y = roomH + y + h;
        else if (instance->m_vspeed > 0 && y >= roomH) y = y - roomH - h;
    }
    instance->SetPosition(x, y);
}

namespace {
int32_t RandomIn(int32_t low, int32_t high, double snap)
{
    // The span's absolute value; a span of 0 gives the low end. Edges from far-out
    // positions may lie further apart than 32 bits count.
    const int64_t span = std::clamp<int64_t>(int64_t(high) - low, -INT32_MAX, INT32_MAX);
    int32_t n = int32_t(std::clamp<int64_t>(low + int64_t(Random_IntBelow(int32_t(span))), INT32_MIN, INT32_MAX));
    if (snap > 0) n = Real_TruncInt32(snap * std::floor(double(n) / snap)); // an infinite snap gives NaN
    return n;
}
} // namespace

void Instance_MoveRandom(CInstance* instance, double hsnap, double vsnap, int32_t attempts)
{
    const float width = Run_Room ? float(Run_Room->m_width) : 0;
    const float height = Run_Room ? float(Run_Room->m_height) : 0;
    int32_t left = 0, right = int32_t(width), top = 0, bottom = int32_t(height);
    if (Sprite_Exists(instance->m_spriteIndex) || Sprite_Exists(instance->m_maskIndex)) {
        // The whole box stays inside the room.
        if (instance->m_instanceFlags & INSTANCE_BBOX_DIRTY) instance->ComputeBoundingBox(true);
        left = int32_t(std::lrint(instance->m_x - float(instance->m_bboxLeft)));
        right = int32_t(std::lrint(width + instance->m_x - float(instance->m_bboxRight)));
        top = int32_t(std::lrint(instance->m_y - float(instance->m_bboxTop)));
        bottom = int32_t(std::lrint(height + instance->m_y - float(instance->m_bboxBottom)));
    }
    for (int32_t attempt = 0; attempt < attempts; attempt++) {
        const int32_t x = RandomIn(left, right, hsnap);
        const int32_t y = RandomIn(top, bottom, vsnap);
        if (Instance_PlaceFree(instance, float(x), float(y))) {
            instance->SetPosition(float(x), float(y));
            return;
        }
    }
}

bool Instance_IsSnapped(const CInstance* instance, double hsnap, double vsnap)
{
    auto off = [](double coordinate, double snap) {
        return snap > 0 && std::fabs(coordinate - std::nearbyint(coordinate / snap) * snap) > 0.001;
    };
    return !off(instance->m_x, hsnap) && !off(instance->m_y, vsnap);
}

// ---- other ----

void Instance_SetSprite(CInstance* instance, int32_t sprite)
{
    if (!Sprite_Exists(sprite)) {
        Error_ReportWithCallStack(Command_MessageWithNumber("Setting instance to non-existing sprite: ", sprite), false);
        return;
    }
    instance->SetSpriteIndex(sprite);
}

void Instance_ScreenSave(const char* fileName)
{
    if (!fileName || !*fileName) {
        Error_ReportWithCallStack("Trying to save screen to empty image file name.", false);
        return;
    }
    int32_t width = 0, height = 0;
    Graphics_GetDrawingSize(&width, &height);
    // The read-back is already in the PNG's channel order.
    uint8_t* pixels = Graphics_ReadScreenPixels(0, 0, width, height);
    if (!pixels) return;
    write_png_file(fileName, pixels, width, height);
    Memory_Free(pixels);
}
