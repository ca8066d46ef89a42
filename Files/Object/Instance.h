// Instances: one live copy of an object in the running room, with its built-in
// properties and flags, its links into the runtime's lists, the depth-ordered room
// list, ids, pass stamps, the pending lists settled after each pass, the saved-game
// record, creation and destruction, the iterator over a target's instances, and the
// hooks through which rooms, sprites, collision, physics and layers serve them.
#pragma once

#include "Files/Code/ScriptObject.h"

#include <cstdint>

class CCode;
class CObjectLM;
class IBuffer;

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

class CInstance;

// An intrusive link {next, previous, owning list}; self-linked and unowned when out of a list.
struct InstanceLink {
    InstanceLink* next;
    InstanceLink* prev;
    InstanceLink* owner;
    CInstance* instance;
};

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

class CInstance : public ZBObjectBase {
public:
    // A bare instance without an object: the global object, and test stand-ins.
    CInstance(uint32_t slotCount, int32_t id, int32_t objectIndex);
    // An instance of an object at (x, y), with the program's instance variables.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinLists);
    ~CInstance() override;

    bool IsActive() const { return (m_instanceFlags & (INSTANCE_DESTROYED | INSTANCE_DEACTIVATED)) == 0; }

    void SetObjectIndex(int32_t objectIndex, bool joinLists);
    void CopyState(const CInstance* source, bool joinLists);
    void SetDeactivated(bool on);
    void* GetSkeletonInstance();
    void SetSpriteIndex(int32_t sprite);
    void MarkCollisionDirty();
    void ComputeDirectionAndSpeed();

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
    void Relink();

    uint64_t m_creationStamp = 0;
    CObjectLM* m_object = nullptr;
    void* m_physicsBody = nullptr;
    void* m_skeleton = nullptr;
    uint32_t m_instanceFlags = 0;
    int32_t m_id;
    int32_t m_objectIndex;
    int32_t m_spriteIndex = -1;
    float m_imageIndex = 0;
    float m_imageSpeed = 1;
    float m_imageXScale = 1;
    float m_imageYScale = 1;
    float m_imageAngle = 0;
    float m_imageAlpha = 1;
    uint32_t m_imageBlend = 0xffffff;
    float m_x = 0, m_y = 0;
    float m_xstart = 0, m_ystart = 0;
    float m_xprevious = 0, m_yprevious = 0;
    float m_direction = 0;
    float m_speed = 0;
    float m_friction = 0;
    float m_gravityDirection = 270;
    float m_gravity = 0;
    float m_hspeed = 0, m_vspeed = 0;
    int32_t m_bboxLeft = 0, m_bboxTop = 0, m_bboxRight = 0, m_bboxBottom = 0;
    int32_t m_alarm[INSTANCE_ALARM_COUNT];
    InstancePathTimeline* m_pathTimeline = nullptr;
    CCode* m_creationCode = nullptr;
    CCode* m_preCreateCode = nullptr;
    CObjectLM* m_objectBeforeChange = nullptr;
    int32_t m_layer = -1;
    int32_t m_maskIndex = -1;
    int16_t m_mouseOver = 2;
    CInstance* m_roomNext = nullptr;
    CInstance* m_roomPrev = nullptr;
    InstanceLink m_collisionLink;
    InstanceLink m_movedLink;
    InstanceLink m_withLink;
    float m_depth = 0;
    float m_sortedDepth = 0;
    float m_skeletonFramesSeen = -1;
    int32_t m_collisionPass = -1;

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

    // After every instance of equal depth, so ties keep their creation order.
    static void InsertByDepth(CInstanceList* list, CInstance* instance);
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

void Instance_AddToIdMap(CInstance* instance);
void Instance_RemoveFromIdMap(CInstance* instance);
CInstance* Instance_FindById(int32_t id);
// Forgets every entry; mode 1 also deletes the instances.
void Instance_ClearIdMap(int mode);

// ---- pending lists, settled after each pass ----

void Instance_ChangeObject(CInstance* instance, int32_t objectIndex);
void Instance_QueueDepthChange(CInstance* instance);
// Queues an activation or deactivation; the flag changes now, the lists after the pass.
void Instance_QueueActivation(CInstance* instance, bool activate);
void Instance_RemoveFromPendingLists(CInstance* instance);
void Instance_ClearPendingLists();
// Re-links changed objects, re-sorts changed depths, moves (de)activated instances
// between the room's lists, and lets the room remove its destroyed instances.
void Instance_FlushPending();
// Unlinks, forgets and deletes every destroyed instance of the list (for the room's
// removal sweep); the number removed.
int32_t Instance_FreeDestroyedIn(CInstanceList* list);
// Instances destroyed since the last removal sweep, and the room-list marks.
int32_t Instance_DestroyedCount();
void Instance_ResetDestroyedCount();
extern bool g_InstanceActiveListChanged;
extern bool g_InstanceDeactivatedListChanged;

// ---- creation, destruction, targets ----

CInstance* Instance_CreateAt(float x, float y, int32_t objectIndex);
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

// ---- what instances need of the room and of later subsystems ----

// The current room; each hook may be null, and then the room is absent or the service
// does nothing.
struct InstanceRoomHooks {
    CInstanceList* (*activeList)() = nullptr;      // null: no current room
    CInstanceList* (*deactivatedList)() = nullptr;
    bool (*persistent)() = nullptr;
    int32_t (*roomChangeCode)() = nullptr;         // -1: no change pending
    // Makes an instance in the room: a new id, the constructor with lists joined, the
    // physics body, the depth-ordered list, the id map, the layer, the collision tree.
    // `depth` null: the object's depth; `layer` -1: no layer asked for.
    CInstance* (*createInstance)(float x, float y, int32_t objectIndex, const float* depth, int32_t layer) = nullptr;
    bool (*layerExists)(int32_t layerId) = nullptr;
    int32_t (*findLayerByName)(const char* name) = nullptr; // -1 when none
    // Removes every destroyed instance from the room's lists and frees it.
    void (*removeDestroyed)() = nullptr;
    // Version-2 deactivation through the layers; null: move between the room's lists.
    void (*applyActivation)(CInstance* instance, bool activate) = nullptr;
};
extern InstanceRoomHooks g_InstanceRoomHooks;

struct InstanceSpriteBox {
    int32_t left, top, right, bottom;
    int32_t xOrigin, yOrigin;
};

struct InstanceServiceHooks {
    bool (*spriteExists)(int32_t sprite) = nullptr;
    int32_t (*spriteFrameCount)(int32_t sprite) = nullptr;
    int32_t (*spriteKind)(int32_t sprite) = nullptr; // 2: skeletal
    bool (*spriteBox)(int32_t sprite, InstanceSpriteBox* box) = nullptr;
    void* (*createSkeleton)(int32_t sprite) = nullptr;
    void* (*copySkeleton)(void* skeleton) = nullptr;
    void (*destroySkeleton)(void* skeleton) = nullptr;
    float (*skeletonFrameCount)(void* skeleton) = nullptr;
    void (*skeletonScaleFrame)(void* skeleton, float ratio) = nullptr;
    void (*markCollisionDirty)(CInstance* instance) = nullptr;
    void (*removeFromCollisionTree)(CInstance* instance) = nullptr;
    bool (*allObjectsInTree)() = nullptr;
    void (*computeBoundingBox)(CInstance* instance) = nullptr;
    bool (*pointHitsPrecise)(CInstance* instance, float x, float y) = nullptr;
    bool (*createPhysicsBody)(CInstance* instance) = nullptr;
    void (*destroyPhysicsBody)(CInstance* instance) = nullptr;
    // One accessor property per instance built-in variable, while the collector is on.
    void (*addAccessors)(CInstance* instance) = nullptr;
};
extern InstanceServiceHooks g_InstanceServices;

// The second format generation (instances on layers): an object change keeps depth.
void Instance_SetVersion2(bool version2);

// ---- the walks that variable access and with-iteration use ----

// Each walk calls `visit` for every instance in list order until it answers false.
using InstanceVisitor = bool (*)(CInstance* instance, void* context);
struct InstanceWorld {
    // The current room's active list, in room-list order.
    void (*forEachRoomInstance)(InstanceVisitor visit, void* context);
    // The object's inclusive instance list (its own and its descendants' instances).
    void (*forEachObjectInstance)(int32_t objectIndex, InstanceVisitor visit, void* context);
    // The pending lists: instances waiting to be re-linked, then instances whose
    // activation changes at the end of the pass.
    void (*forEachPendingInstance)(InstanceVisitor visit, void* context);
    // The instance with the id (from the id map), or null.
    CInstance* (*findById)(int32_t id);
    bool (*objectExists)(int32_t objectIndex);
    // The object's name, or null when the object does not exist.
    const char* (*objectGetName)(int32_t objectIndex);
    // Whether the object is the ancestor or one of its descendants.
    bool (*objectIsA)(int32_t objectIndex, int32_t ancestor);
};

// By default the walks see the real room, objects and pending lists; tests may put a
// world of their own in place (null restores the real one).
void Instance_SetWorld(const InstanceWorld* world);
const InstanceWorld& Instance_World();

// The collision code's point-in-ellipse test over a box {left, top, right, bottom}.
bool Collision_PointInEllipse(const int32_t box[4], int32_t x, int32_t y);
