// Instances: one live copy of an object in the running room, with its built-in
// properties and flags, its links into the runtime's lists, the depth-ordered room
// list, ids, pass stamps, the pending lists settled after each pass, the saved-game
// record, creation and destruction, the iterator over a target's instances, setters and
// motion, geometry and the collision tree's upkeep, and the hook through which the object
// runtime serves them.
#pragma once

#include "Files/Code/ScriptObject.h"
#include "Files/Object/Collision/RTreeSlot.h"
#include "Files/Object/ObjectInstanceList.h"

#include <cstddef>
#include <cstdint>

class CCode;
class CObjectLM;
class CPhysicsObject;
class CRoom;
class CSkeletonInstance;
class IBuffer;
struct CInstanceList;

enum : uint32_t {
    INSTANCE_DESTROYED = 0x1,
    INSTANCE_DEACTIVATED = 0x2,
    INSTANCE_CREATED = 0x4, // the Create event has run
    INSTANCE_BBOX_DIRTY = 0x8,
    INSTANCE_VISIBLE = 0x10,
    INSTANCE_SOLID = 0x20,
    INSTANCE_PERSISTENT = 0x40,
    INSTANCE_DESTROYING = 0x80, // Destroy and Clean Up run at most once
    INSTANCE_SKIP_CREATE = 0x100,
    INSTANCE_PRECISE = 0x200,
    INSTANCE_ON_LAYER = 0x400,
    INSTANCE_TIMELINE_RUNNING = 0x800,
    INSTANCE_TIMELINE_LOOP = 0x1000,
    INSTANCE_OUTSIDE = 0x2000,
    INSTANCE_PLAIN_DRAW = 0x4000,
    INSTANCE_IN_TREE = 0x8000,
};

constexpr int32_t INSTANCE_ALARM_COUNT = 12;

// The pending arrays an instance can be in; it keeps its position in each.
enum InstancePendingKind : int32_t {
    PENDING_OBJECT_CHANGE,
    PENDING_DEPTH_CHANGE,
    PENDING_DESTROYED,
    PENDING_ACTIVATION, // activated or deactivated during the pass; its position is kept apart
    PENDING_KIND_COUNT,
};

class CInstance;

// An intrusive link {next, previous, owning list}; self-linked and unowned when out of a list.
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* prev;
    InstanceLink* owner;
    CInstance* instance;
};

// Out of its list, self-linked; nothing when it is in none.
void InstanceLink_Leave(InstanceLink* link);

// Path and timeline state, made with these defaults on first write.
struct InstancePathTimeline {
    int32_t pathIndex = -1;
    float pathPosition = 0;
    float pathPositionPrevious = 0;
    float pathSpeed = 0;
    float pathScale = 0;
    float pathOrientation = 0;
    int32_t pathEndAction = 0;
    float pathXOrigin = 0;
    float pathYOrigin = 0;
    int32_t timelineIndex = -1;
    float timelinePosition = 0;
    float timelinePositionPrevious = 0;
    float timelineSpeed = 1;
};

// What an unturned mask's box takes from the mask and not from the place: the near sides'
// scaled offsets from the place, the scaled spans, the rounding mode, precision.
struct InstanceMaskExtent {
    float left, width, top, height;
    bool truncate;
    bool precise;
};

// Records start on a cache line, so that each group of fields below falls on the same
// lines in every instance.
class alignas(64) CInstance : public ZBObjectBase {
public:
    // A bare instance without an object: the global object, and test stand-ins.
    CInstance(uint32_t slotCount, int32_t id, int32_t objectIndex);
    // An instance of an object at (x, y), with the program's instance variables.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinLists);
    ~CInstance() override;
    // Instances come from a pool of their own: rooms make and drop thousands at a time.
    static void* operator new(size_t size);
    static void operator delete(void* instance);

    bool IsActive() const { return (m_instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0; }
    // Its position in a pending array, -1 when it is not there.
    int32_t& PendingAt(InstancePendingKind kind)
    {
        return kind == PENDING_ACTIVATION ? m_activationAt : m_pendingAt[kind];
    }

    void SetObjectIndex(int32_t objectIndex, bool joinLists);
    void CopyState(const CInstance* source, bool joinLists);
    void SetDeactivated(bool on);
    // Made from the sprite's skeleton on first need while the sprite is skeletal.
    CSkeletonInstance* GetSkeletonInstance();

    // ---- setters and motion (InstanceMotion.cpp) ----
    // A setter given the current value does nothing; the others mark the box out of date
    // and the instance moved, and never recompute geometry themselves.
    void SetPosition(float x, float y);
    void SetHSpeed(float hspeed);
    void SetVSpeed(float vspeed);
    void SetSpeed(float speed);
    void SetDirection(float direction);
    void SetImageXScale(float scale);
    void SetImageYScale(float scale);
    void SetImageAngle(float angle);
    void SetSpriteIndex(int32_t sprite);
    void SetMaskIndex(int32_t mask);
    // Indexes outside 0..11 are ignored.
    void SetAlarm(int32_t index, int32_t value);
    // The path record's fields; each makes the record when absent. No marking.
    void SetPathIndex(int32_t path);
    void SetPathSpeed(float speed);
    void SetPathScale(float scale);
    void SetPathOrientation(float orientation);
    void SetPathEndAction(int32_t action);
    void SetPathXOrigin(float x);
    void SetPathYOrigin(float y);
    void ComputeDirectionAndSpeed();
    void ComputeSpeeds();
    void ApplyFrictionAndGravity();
    void StartPath(int32_t path, float speed, float scale, float orientation, bool relative, int32_t endAction);
    // One step along the path; true when an end was reached while the path speed is not 0.
    bool AdvanceOnPath();
    // Flag 14: drawn without scale, rotation, blend or alpha.
    void UpdatePlainDrawing();

    // ---- geometry and precise collision (InstanceGeometry.cpp) ----
    void ComputeBoundingBox(bool updateTree);
    // What an unturned mask's box takes from the mask, for boxes at many places; false
    // when the instance has no mask or a turned one.
    bool UnturnedMaskExtent(InstanceMaskExtent* extent) const;
    // ComputeBoundingBox(false) where the instance stands, from the extent its mask gave:
    // the same box and flags while the mask, scales and rounding mode are as they were.
    void ComputeBoundingBox(const InstanceMaskExtent& extent);
    bool CollisionPoint(float x, float y, bool precise);
    bool CollisionRectangle(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionLine(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionEllipse(float x1, float y1, float x2, float y2, bool precise);
    bool CollisionInstance(CInstance* other, bool precise);
    bool CollisionSkeleton(CInstance* other, bool precise);
    // The skeleton's box written into the instance's box, which is then up to date and
    // precise; false when the skeleton has none.
    bool ComputeSkeletonBox();
    // The instance's oriented box against another's, or against a shape (INSTANCE_SHAPE_*).
    bool OrientedBoxTest(CInstance* other);
    bool OrientedBoxTest(int32_t shape, float x1, float y1, float x2, float y2);
    // The object's physics shape as a body in the room's world; false when none was made.
    bool CreatePhysicsBody(CRoom* room);

    // ---- the collision tree (Files/Object/Collision) ----
    void AddToCollisionTree();
    void UpdateInCollisionTree(const int32_t oldBox[4]);
    void RemoveFromCollisionTree();
    void MarkCollisionDirty();
    void AddToCollisionInterest();

    // The path and timeline record: reads see the defaults while it is absent.
    const InstancePathTimeline& PathTimeline() const;
    InstancePathTimeline* PathTimelineForWrite();
    bool HasPathTimeline() const { return m_pathTimeline != nullptr; }
    void SetPathPosition(float position);
    void SetPathPositionPrevious(float position);

    // The saved-game record. Loading refuses a damaged record and leaves the
    // instance's variables as they were.
    void SaveState(IBuffer* buffer);
    bool LoadState(IBuffer* buffer, bool joinLists);

    // Accessors kept with the object code.
    float GetImageIndex();
    float GetImageNumber();
    int32_t GetAlarm(int32_t index) const;
    void AddMotion(float direction, float speed);
    void GetRotatedBBoxCorners(double corners[8]);
    void RecreatePhysicsBody();
    // Leaves the lists of the object that holds it (possibly its object before a change).
    void LeaveObjectLists();

    // The fields that every step reads of every instance (room links, flags, object,
    // position, image) sit close together, so that walking a big room touches few cache
    // lines. Where the instance is linked comes first: the room list holding it, the flags,
    // and its position in each pending array (-1 when not in it). Membership is read, never
    // searched for. These follow the base object's fields with the depths and the id, over
    // two cache lines, so that re-sorting thousands of instances reads and writes those two
    // lines of each (fetched together ahead of a flush), and activating or deactivating
    // them those lines and their node lines. The depth the room list is sorted by fills
    // the base object's tail, on the line of the room links, so that a sorted insert and
    // its walk from the tail read one line of each instance. The object and the position
    // in the activations share that line: each step's drawing reads it and the line of
    // the sprite below, and deactivating a whole room reads it and the node lines.
    float m_sortedDepth = 0;
    CInstanceList* m_roomList = nullptr;
    CInstance* m_roomNext = nullptr;
    CInstance* m_roomPrev = nullptr;
    uint32_t m_instanceFlags = 0;
    int32_t m_activationAt = -1;
    CObjectLM* m_object = nullptr;
    int32_t m_pendingAt[PENDING_ACTIVATION] = {-1, -1, -1};
    float m_depth = 0;
    int32_t m_id;
    uint64_t m_creationStamp = 0;
    int32_t m_objectIndex;
    float m_imageXScale = 1;
    float m_imageYScale = 1;
    float m_imageAngle = 0;
    float m_imageAlpha = 1;
    uint32_t m_imageBlend = 0xffffff;
    float m_direction = 0;
    float m_gravityDirection = 270;
    // What the pre-pass and motion read of an instance that stands still fills one line,
    // the one after the depths: with the room links they take two lines of each instance.
    // The skeleton and path record are nearly always null.
    CSkeletonInstance* m_skeleton = nullptr;
    InstancePathTimeline* m_pathTimeline = nullptr;
    float m_x = 0, m_y = 0;
    float m_xprevious = 0, m_yprevious = 0;
    float m_hspeed = 0, m_vspeed = 0;
    float m_friction = 0;
    float m_gravity = 0;
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0;
    float m_imageSpeed = 1;
    float m_speed = 0;
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    float m_xstart = 0, m_ystart = 0;
    int32_t m_alarm[INSTANCE_ALARM_COUNT];
    CCode* m_creationCode = nullptr;
    CCode* m_preCreateCode = nullptr;
    // The rest of what the destructor lets go of fills the lines after: removing an
    // instance reads those, the lines above and the object-list and id-map lines below.
    CPhysicsObject* m_physicsObject = nullptr;
    InstanceLink m_collisionLink;
    InstanceLink m_movedLink;
    InstanceLink m_withLink;
    int32_t m_collisionPass = -1;
    int32_t m_layer = -1;
    float m_skeletonFramesSeen = -1;
    int32_t m_maskIndex = -1;
    int16_t m_mouseOver = 2;
    // The collision tree's leaf that holds the instance.
    RTreeLeafSlot m_treeSlot;
    // Its nodes in its object's list with descendants and in its own list (the nodes in
    // ancestors' lists come from a pool, chained after these), and the object whose lists
    // hold it: an object change, a deactivation or a removal reads them with the record,
    // not from all over the pool. Both nodes' links share a line, so that a neighbour
    // leaving or joining the lists touches one line of this record.
    alignas(64) ObjectInstanceNode m_objectWithChildrenNode{};
    ObjectInstanceNode m_objectNode{};
    CObjectLM* m_listedIn = nullptr;
    // The instance-by-id map chains its instances through the links beside the nodes:
    // adding or removing one takes no memory of its own. `m_idKey` is the id it was added
    // under.
    CInstance* m_idNext = nullptr;
    CInstance* m_idPrev = nullptr;
    int32_t m_idKey = 0;
    bool m_inIdMap = false;
    // Set once the instance holds a body, a skeleton, path or timeline state, or a place in
    // a collision or with list, and never cleared: a teardown that finds it clear reads
    // none of their lines. Here, a removal reads none of the depths' line either.
    bool m_tied = false;
    // On the line of the object-list links, which the object-change flush touches anyway.
    CObjectLM* m_objectBeforeChange = nullptr;

    // Solid, visible and persistent from the object, with the collision-tree upkeep.
    void ApplyObjectFlags(CObjectLM* object);

private:
    void InitDefaults();
};

// A room's depth-ordered list {head, tail, count}, linked through the instances' room
// links, smallest depth at the head.
struct CInstanceList {
    CInstance* head = nullptr;
    CInstance* tail = nullptr;
    int32_t count = 0;
    // A NaN depth was sorted in since the list was last empty. Inserting walks from the
    // tail while the depth is below the ones it meets, so a NaN stops every later walk,
    // and once it leaves, the instances on either side of it need not be in order.
    bool hadNaN = false;
    // Append put an instance at the tail, whatever its depth, since the list was last empty.
    bool appended = false;
    // The instances InsertByDepth placed last at a few depths, the latest first, with
    // their depths, while nothing but such insertions has changed the list since: every
    // instance behind one lies deeper, so the walk from the tail for another of its depth
    // would stop at it. A level's walls, floors and decorations come in turns.
    static constexpr int32_t kRecentDepths = 8;
    CInstance* lastInserted[kRecentDepths] = {};
    float lastDepth[kRecentDepths] = {};

    void ForgetInserted()
    {
        for (CInstance*& at : lastInserted) at = nullptr;
    }

    // After every instance of equal depth, so ties keep their creation order.
    static void InsertByDepth(CInstanceList* list, CInstance* instance);
    // The same as InsertByDepth on each gathered instance in the order gathered, with one
    // sort and one walk from the tail instead of a walk for each. Each depth is read as
    // its instance is gathered, while the caller is at its record.
    static void GatherForInsert(CInstance* instance);
    static void InsertGatheredByDepth(CInstanceList* list);
    static void Append(CInstanceList* list, CInstance* instance);
    // False, and nothing changes, when the instance is not in this list.
    static bool Remove(CInstanceList* list, CInstance* instance);
};

// ---- ids and pass stamps ----

// The last used instance id (from the header); new instances take the next.
void Instance_SetLastId(int32_t id);
int32_t Instance_GetLastId();
int32_t Instance_NextId();

// The 64-bit pass counter: a pass that must not see instances created while it runs
// keeps the value returned and skips instances whose stamp is greater.
uint64_t Instance_BeginPass();
uint64_t Instance_PassCounter();

// ---- the instance-by-id map ----

// An id names one instance: adding replaces whatever the id named before.
void Instance_AddToIdMap(CInstance* instance);
void Instance_RemoveFromIdMap(CInstance* instance);
CInstance* Instance_FindById(int32_t id);
// Forgets every entry; mode 1 also deletes the instances.
void Instance_ClearIdMap(int mode);

// ---- pending arrays, settled after each pass ----

// A removed entry leaves a null behind until the array is emptied, so positions and
// order stay; walkers skip nulls.
struct InstanceArray {
    CInstance** items = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
    InstancePendingKind kind;
};
// Appends the instance unless it is there already; its position.
int32_t InstanceArray_AddUnique(InstanceArray* array, CInstance* instance);
// Called by a flush before it settles entry `at`: a room's worth of instances changed in
// one pass is mostly out of the cache by the flush, and fetching the entries a few
// places ahead (the records, then what they link to) overlaps those misses instead of
// taking them one after another. What is fetched follows what the flush touches.
// `Key` fetches only the record's lines with its room links and depths. `Relist` is
// `Relink` for an instance whose room move is left to the depth flush when its depth
// change is pending: its room neighbours are not fetched then.
enum class InstanceFlush { Key, Resort, Relink, Relist, Remove };
// The first level holds few misses in flight and the second many: the records' lines are
// asked for into the second level this many entries ahead too, so that a flush of a room
// past the caches overlaps many more of its trips to memory.
constexpr int32_t kInstanceFlushFarAhead = 48;
inline void Instance_PrefetchFar(const void* line) { __builtin_prefetch(line, 0, 1); }
// That fetch ahead of entry `at` of any `count` instances, and of an InstanceArray's.
QV_FETCH_AHEAD void Instance_PrefetchForFlush(CInstance* const* items, int32_t count, int32_t at, InstanceFlush flush);
inline void InstanceArray_Prefetch(const InstanceArray* array, int32_t at, InstanceFlush flush)
{
    Instance_PrefetchForFlush(array->items, array->count, at, flush);
}
// The array's instances (nulls left out) into `ordered`, which has room for all of them,
// in the order of their addresses: a flush whose result does not hang on the order it
// visits them in then reads memory front to back. How many there are.
int32_t InstanceArray_InMemoryOrder(const InstanceArray* array, CInstance** ordered);
// Entry `at`, taken out of the array (null when it was removed): a flush settles each
// entry in the one visit, and emptying the array afterwards touches no instance.
CInstance* InstanceArray_Take(InstanceArray* array, int32_t at);
void InstanceArray_Remove(InstanceArray* array, CInstance* instance);
void InstanceArray_Empty(InstanceArray* array);

InstanceArray& Instance_ObjectChanges();
InstanceArray& Instance_DepthChanges();
InstanceArray& Instance_Activations();
InstanceArray& Instance_Destroyed();

void Instance_ChangeObject(CInstance* instance, int32_t objectIndex);
// Every instance that points at the object, in any room, list or pending change, is
// left without one; the object is being deleted.
void Instance_ForgetObject(const CObjectLM* object);
void Instance_QueueDepthChange(CInstance* instance);
// Queues an activation or deactivation; the flag changes now, the lists after the pass.
void Instance_QueueActivation(CInstance* instance, bool activate);
// Marks the instance destroyed and queues it for the room's removal sweep.
void Instance_MarkDestroyed(CInstance* instance);
void Instance_RemoveFromPendingLists(CInstance* instance);
void Run_ClearPendingLists();
// After the room's activation sweep: changed objects re-linked, changed depths re-sorted.
void Instance_FlushObjectChanges();
void Instance_FlushDepthChanges();
// Instances destroyed since the last removal sweep, and the room-list marks.
int32_t Instance_DestroyedCount();
void Instance_ResetDestroyedCount();
extern bool g_InstanceActiveListChanged;
extern bool g_InstanceDeactivatedListChanged;

// ---- creation, destruction, targets ----

CInstance* Instance_CreateAt(float x, float y, int32_t objectIndex);
// In motion before its creation events run.
CInstance* Instance_CreateMoving(float x, float y, int32_t objectIndex, float speed, float direction);
CInstance* Instance_Create(float x, float y, float depth, int32_t objectIndex);
CInstance* Instance_CreateOnLayer(float x, float y, int32_t layerId, int32_t objectIndex);
CInstance* Instance_CreateOnNamedLayer(float x, float y, const char* layerName, int32_t objectIndex);
void Instance_Destroy(CInstance* instance);
void Instance_DestroyAtPoint(float x, float y);

class CInstanceIterator {
public:
    void Begin(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated);
    CInstance* Current() const { return m_current; }
    void Advance();

private:
    void Settle();
    int32_t m_target = 0;
    int32_t m_source = 0;
    bool m_includeDeactivated = false;
    CInstance* m_current = nullptr;
    CInstance* m_roomAt = nullptr;
    const void* m_nodeAt = nullptr;
    int32_t m_arrayAt = 0;
};

// ---- what instances need of later subsystems ----

struct InstanceSpriteBox {
    int32_t left, top, right, bottom;
    int32_t xOrigin, yOrigin;
};

enum : int32_t {
    INSTANCE_COLLISION_BOX = 0,
    INSTANCE_COLLISION_PRECISE = 1, // per-pixel masks
    INSTANCE_COLLISION_ROTATED = 2, // an oriented box
};

enum : int32_t {
    INSTANCE_SHAPE_POINT,
    INSTANCE_SHAPE_RECTANGLE,
    INSTANCE_SHAPE_LINE,
    INSTANCE_SHAPE_ELLIPSE,
};

// A mask where an instance puts it: sprite, frame, bounding box, position, scale, angle.
struct InstanceMaskPlacement {
    int32_t sprite;
    int32_t frame;
    int32_t box[4];
    float x, y;
    float xscale, yscale;
    float angle;
};

// The second format generation (instances on layers): an object change keeps depth.
void Instance_SetVersion2(bool version2);
// The instances' first slab taken ahead of the first room.
void Instance_ReservePool();

// ---- the walks that variable access and with-iteration use ----

// Each walk calls `visit` for every instance in order until it answers false.
using InstanceVisitor = bool (*)(CInstance* instance, void* context);
// The current room's active list, in room-list order.
void Instance_ForEachInRoom(InstanceVisitor visit, void* context);
// The object's inclusive instance list (its own and its descendants' instances).
void Instance_ForEachOfObject(int32_t objectIndex, InstanceVisitor visit, void* context);
// The pending instances: those waiting to be re-linked, then those whose activation
// changes at the end of the pass.
void Instance_ForEachPending(InstanceVisitor visit, void* context);

// The collision code's point-in-ellipse test over a box {left, top, right, bottom}.
bool Collision_PointInEllipse(const int32_t box[4], int32_t x, int32_t y);
