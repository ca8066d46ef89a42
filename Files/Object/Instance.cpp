// Instances: construction and destruction, object change, copying, deactivation, the
// depth-ordered room list, ids, pass stamps and the instance-by-id map.
#include "Files/Object/Instance.h"

#include "Files/Animation/Skeleton.h"
#include "Files/Code/GC.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/InstanceInternal.h"
#include "Files/Object/Object.h"
#include "Files/Physics/Physics.h"
#include "Files/Sprite/Sprite.h"
#include "Platform/RecordPool.h"

#include <cmath>

namespace {
// Builds, copies, re-targets and tears down instances, and keeps the structures through which the
// runtime finds them. Creation fills the defaults, then takes mask, depth, flags and sprite from
// the object; destruction undoes the memberships one by one. A change of object or activation
// takes effect on the instance at once and is queued, so that lists being walked are settled
// later. Room lists and the id map are linked through fields of the instances, so joining or
// leaving one allocates no node. The last id, the pass counter and the id map are shared by all
// instances.
int32_t g_lastId = 100000;
uint64_t g_passCounter = 0;
bool g_version2 = false;
// The instance-by-id map: buckets of instances chained through their own links, each
// new one at the end of its bucket. Ids are consecutive, so they spread evenly: with at
// least as many buckets as instances, a lookup or a removal meets an instance or two and
// removing one rarely touches another's record. The buckets double when the instances
// outnumber them. Null until the first instance is added.
struct IdBucket {
    CInstance* first;
    CInstance* last;
};
IdBucket* g_idMap = nullptr;
// Must be a power of two, because BucketOf masks the id instead of dividing.
constexpr uint32_t kIdMapFirstBuckets = 16384;
uint32_t g_idMapBuckets = kIdMapFirstBuckets; // a power of two
uint32_t g_idMapCount = 0;
CRecordPool<sizeof(CInstance), alignof(CInstance)> g_instancePool;

// The map must exist. The unsigned cast keeps negative ids in range; with 16384 buckets, id 100001
// falls in bucket 1697.
IdBucket& BucketOf(int32_t id) { return g_idMap[static_cast<uint32_t>(id) & (g_idMapBuckets - 1)]; }

// Links only: the caller sets the key and the in-map mark and keeps the count, which is what lets
// GrowIdMap reuse it for instances already counted.
void AppendToBucket(IdBucket& bucket, CInstance* instance)
{
    instance->m_idPrev = bucket.last;
    instance->m_idNext = nullptr;
    if (bucket.last) bucket.last->m_idNext = instance;
    else bucket.first = instance;
    bucket.last = instance;
}

// Twice the buckets, each instance moved to its new bucket. The instances of a new
// bucket all come from the same old one, so their order in it stays.
void GrowIdMap()
{
    IdBucket* old = g_idMap;
    const uint32_t oldCount = g_idMapBuckets;
    // The new size has to be in place before BucketOf is called below. Ids 100001 and 116385 share
    // bucket 1697 of 16384; with 32768 they part into 1697 and 18081.
    g_idMapBuckets = oldCount * 2;
    g_idMap = new IdBucket[g_idMapBuckets]();
    for (uint32_t b = 0; b < oldCount; b++) {
        for (CInstance* at = old[b].first; at;) {
            // Read before the append, which clears the link.
            CInstance* next = at->m_idNext;
            AppendToBucket(BucketOf(at->m_idKey), at);
            at = next;
        }
    }
    delete[] old;
}

void LeaveIdMap(CInstance* instance)
{
    // Looks up the key the instance was added under, not m_id, which CopyState may have changed
    // since. The instance must be in the map.
    IdBucket& bucket = BucketOf(instance->m_idKey);
    if (instance->m_idPrev) instance->m_idPrev->m_idNext = instance->m_idNext;
    else bucket.first = instance->m_idNext;
    if (instance->m_idNext) instance->m_idNext->m_idPrev = instance->m_idPrev;
    else bucket.last = instance->m_idPrev;
    instance->m_idNext = instance->m_idPrev = nullptr;
    instance->m_inIdMap = false;
    g_idMapCount--;
}

void InitLink(InstanceLink* link, CInstance* owner)
{
    // Linked to itself, the link has valid neighbours even outside a list.
    link->next = link->prev = link;
    link->owner = nullptr;
    link->instance = owner;
}

} // namespace

void InstanceLink_Leave(InstanceLink* link)
{
    // The owner is the membership test, so leaving twice does nothing.
    if (!link->owner) return;
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = link->prev = link;
    link->owner = nullptr;
}

void Instance_SetVersion2(bool version2) { g_version2 = version2; }
bool Instance_IsVersion2() { return g_version2; }

// ---- construction ----

void* CInstance::operator new(size_t size)
{
    (void)size; // nothing derives from CInstance
    // The pool's records have exactly the size of CInstance; a larger derived class would not fit.
    return g_instancePool.Take();
}

void CInstance::operator delete(void* instance) { g_instancePool.Give(instance); }

void Instance_ReservePool() { g_instancePool.Reserve(); }

void CInstance::InitDefaults()
{
    // The kind is what lets Instance_ForgetObject cast an entry of the object table to CInstance.
    // The alarms and links have no initial values in the class, so both constructors must come
    // through here.
    m_kind = OBJECT_KIND_INSTANCE;
    for (int32_t& alarm : m_alarm) alarm = -1;
    InitLink(&m_collisionLink, this);
    InitLink(&m_movedLink, this);
    InitLink(&m_withLink, this);
}

CInstance::CInstance(uint32_t slotCount, int32_t id, int32_t objectIndex)
    : ZBObjectBase(slotCount, VALUE_UNSET), m_id(id), m_objectIndex(objectIndex)
{
    InitDefaults();
    ObjectTable_Add(this);
}

// The object's settings are applied after the defaults and the position. The stamp is the current
// pass counter, by which a pass already running can tell that this instance is newer than itself.
CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool joinLists)
    : ZBObjectBase(g_InstanceVariableCount, VALUE_UNSET), m_id(id), m_objectIndex(objectIndex)
{
    InitDefaults();
    m_x = m_xstart = m_xprevious = x;
    m_y = m_ystart = m_yprevious = y;
    m_creationStamp = g_passCounter;
    SetObjectIndex(objectIndex, joinLists);
    ObjectTable_Add(this);
    if (g_GCEnabled) JS_AddInstanceAccessors(this);
}

CInstance::~CInstance()
{
    // Code that gives the instance a body, skeleton, path record or one of these links must set
    // m_tied, or the destructor skips its release.
    if (m_tied) {
        Physics_ReleaseBody(this);
        delete m_pathTimeline;
    }
    RemoveFromCollisionTree();
    LeaveObjectLists();
    // The chained nodes go back to the pool after the instance has left the object lists, as a
    // list still holding them would point into reused nodes.
    CObjectLM::ReleaseNodes(m_objectWithChildrenNode.sibling);
    if (m_tied) Skeleton_Release(m_skeleton);
    Instance_RemoveFromPendingLists(this);
    // Unlinking uses the map's own key, so this works even when the id was changed after the
    // instance was added.
    if (m_inIdMap) LeaveIdMap(this);
    if (m_tied) {
        InstanceLink_Leave(&m_collisionLink);
        InstanceLink_Leave(&m_movedLink);
        InstanceLink_Leave(&m_withLink);
    }
    GC_ForgetObject(this);
    ObjectTable_Remove(m_tableIndex);
}

void CInstance::LeaveObjectLists()
{
    // Goes by the object that actually holds the instance: after Instance_ChangeObject, m_object
    // already names the new one while the old lists still contain it.
    if (m_listedIn) m_listedIn->RemoveInstance(this);
}

void CInstance::ApplyObjectFlags(CObjectLM* object)
{
    if (object->IsSolid()) {
        m_instanceFlags |= INSTANCE_SOLID | INSTANCE_BBOX_DIRTY;
        MarkCollisionDirty();
    } else {
        m_instanceFlags &= ~INSTANCE_SOLID;
        // An instance that is not solid may leave the tree only if nothing else wants it there:
        // neither the global setting nor the object's pairing or tree flags.
        if (!Collision_AllObjectsInTree() &&
            !(object->m_flags & (OBJECTLM_COLLISION_PAIRED | OBJECTLM_IN_COLLISION_TREE)))
            RemoveFromCollisionTree();
    }
    m_instanceFlags = object->IsVisible() ? m_instanceFlags | INSTANCE_VISIBLE : m_instanceFlags & ~INSTANCE_VISIBLE;
    m_instanceFlags =
        object->IsPersistent() ? m_instanceFlags | INSTANCE_PERSISTENT : m_instanceFlags & ~INSTANCE_PERSISTENT;
}

void CInstance::SetObjectIndex(int32_t objectIndex, bool joinLists)
{
    // An index of -1 is stored as 0, but the lookup below takes the argument as it was given.
    m_objectIndex = objectIndex == -1 ? 0 : objectIndex;
    LeaveObjectLists();
    m_object = nullptr;
    CObjectLM* object = Object_Get(objectIndex);
    // With no such object the instance ends up in no object list and keeps the mask, depth and
    // sprite it had.
    if (!object) return;
    m_object = object;
    if (joinLists) object->AddInstance(this);
    m_maskIndex = object->m_maskIndex;
    m_depth = float(object->m_depth);
    ApplyObjectFlags(object);
    SetSpriteIndex(object->m_spriteIndex);
    m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    MarkCollisionDirty();
}

// Switches the instance to another object in the middle of a pass. Its properties change now, but
// its place in the object lists is left alone and the instance is queued, so a walk over those
// lists is not disturbed.
void Instance_ChangeObject(CInstance* instance, int32_t objectIndex)
{
    InstanceArray_AddUnique(&Instance_ObjectChanges(), instance);
    // Keeps the first object of a series: after changes from A to B to C, this still names A.
    if (!instance->m_objectBeforeChange) instance->m_objectBeforeChange = instance->m_object;
    instance->m_objectIndex = objectIndex;
    CObjectLM* object = Object_Get(objectIndex);
    instance->m_object = object;
    // The change stays queued even when the new object does not exist; the instance then has no
    // object and keeps its other properties.
    if (!object) return;
    instance->m_maskIndex = object->m_maskIndex;
    // In version 2 the instance keeps its own depth, so there is no re-sort to queue below either.
    if (!g_version2) instance->m_depth = float(object->m_depth);
    instance->ApplyObjectFlags(object);
    instance->SetSpriteIndex(object->m_spriteIndex);
    if (!g_version2) Instance_QueueDepthChange(instance);
    instance->RecreatePhysicsBody();
    instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
    instance->MarkCollisionDirty();
}

void Instance_ForgetObject(const CObjectLM* object)
{
    // Only the object table reaches instances that are in no room's lists: parked,
    // carried and temporary ones.
    for (int32_t position = 0, end = ObjectTable_Capacity(); position < end; position++) {
        ZBObjectBase* at = ObjectTable_Get(position);
        // The table holds other kinds of objects too, so the kind is checked before the cast.
        if (!at || at->m_kind != OBJECT_KIND_INSTANCE) continue;
        auto* instance = static_cast<CInstance*>(at);
        if (instance->m_object == object) instance->m_object = nullptr;
        if (instance->m_objectBeforeChange == object) instance->m_objectBeforeChange = nullptr;
    }
}

// Makes this instance take over the source's state, id included, while its room links and its
// entry in the id map stay its own. With joinLists false it ends up in no object's lists.
void CInstance::CopyState(const CInstance* source, bool joinLists)
{
    // Must come before the object is replaced, so that the old lists do not keep this instance.
    LeaveObjectLists();
    m_object = nullptr;
    m_skeletonFramesSeen = -1;
    // The id map still files this instance under its former id until Instance_AddToIdMap is called
    // again.
    m_id = source->m_id;
    m_spriteIndex = source->m_spriteIndex;
    m_imageIndex = source->m_imageIndex;
    m_imageSpeed = source->m_imageSpeed;
    m_imageXScale = source->m_imageXScale;
    m_imageYScale = source->m_imageYScale;
    m_imageAngle = source->m_imageAngle;
    m_imageAlpha = source->m_imageAlpha;
    m_imageBlend = source->m_imageBlend;
    m_maskIndex = source->m_maskIndex;
    m_depth = source->m_depth;
    m_x = source->m_x;
    m_y = source->m_y;
    m_xstart = source->m_xstart;
    m_ystart = source->m_ystart;
    m_xprevious = source->m_xprevious;
    m_yprevious = source->m_yprevious;
    m_direction = source->m_direction;
    m_speed = source->m_speed;
    m_friction = source->m_friction;
    m_gravityDirection = source->m_gravityDirection;
    m_gravity = source->m_gravity;
    m_hspeed = source->m_hspeed;
    m_vspeed = source->m_vspeed;
    if (source->m_instanceFlags & INSTANCE_BBOX_DIRTY) {
        m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        MarkCollisionDirty();
    } else {
        m_instanceFlags &= ~INSTANCE_BBOX_DIRTY;
    }
    m_bboxLeft = source->m_bboxLeft;
    m_bboxTop = source->m_bboxTop;
    m_bboxRight = source->m_bboxRight;
    m_bboxBottom = source->m_bboxBottom;
    m_objectIndex = source->m_objectIndex;
    m_object = source->m_object;
    if (m_object && joinLists) m_object->AddInstance(this);
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; i++) m_alarm[i] = source->m_alarm[i];
    CopyVariables(source);
    // Replaces the whole flag word, including what was set or cleared above.
    m_instanceFlags = source->m_instanceFlags;
    if (source->m_pathTimeline) {
        const InstancePathTimeline& from = *source->m_pathTimeline;
        InstancePathTimeline* to = PathTimelineForWrite();
        to->pathIndex = from.pathIndex;
        // Goes through the setter, which keeps the position within 0 to 1.
        SetPathPosition(from.pathPosition);
        to->pathSpeed = from.pathSpeed;
        to->pathScale = from.pathScale;
        to->pathOrientation = from.pathOrientation;
        to->pathEndAction = from.pathEndAction;
        SetPathPositionPrevious(from.pathPositionPrevious);
        to->timelineIndex = from.timelineIndex;
        to->timelinePosition = from.timelinePosition;
        to->timelinePositionPrevious = from.timelinePositionPrevious;
        to->timelineSpeed = from.timelineSpeed;
    }
    m_creationCode = source->m_creationCode;
    m_preCreateCode = source->m_preCreateCode;
    if (source->m_skeleton) {
        // The old skeleton is released before the pointer is overwritten, and the copy gets an
        // instance of its own, so the two are not released twice.
        Skeleton_Release(m_skeleton);
        m_skeleton = new CSkeletonInstance(nullptr);
        m_tied = true;
        m_skeleton->CopyFrom(*source->m_skeleton);
    }
    m_layer = source->m_layer;
}

void CInstance::SetDeactivated(bool on)
{
    // Has to read the flag before it changes: only a real reactivation, with the tree option on,
    // marks the instance for the collision tree.
    if (!on && (m_instanceFlags & INSTANCE_DEACTIVATED) && Object_CollisionTreeOption()) MarkCollisionDirty();
    uint32_t before = m_instanceFlags;
    m_instanceFlags = on ? m_instanceFlags | INSTANCE_DEACTIVATED : m_instanceFlags & ~INSTANCE_DEACTIVATED;
    // Setting the state it already has raises no list marks and queues nothing.
    if (before != m_instanceFlags) {
        g_InstanceActiveListChanged = true;
        g_InstanceDeactivatedListChanged = true;
        // The room's activation sweep looks only at the instances queued here.
        InstanceArray_AddUnique(&Instance_Activations(), this);
    }
}

CSkeletonInstance* CInstance::GetSkeletonInstance()
{
    // A skeleton once made is returned without looking at the sprite again. Otherwise the answer
    // is null for a missing sprite or one that is not skeletal.
    if (m_skeleton) return m_skeleton;
    const CSprite* sprite = Sprite_Get(m_spriteIndex);
    if (sprite && sprite->m_kind == SPRITE_SKELETAL) {
        m_skeleton = new CSkeletonInstance(sprite->m_skeleton.get());
        m_tied = true;
    }
    return m_skeleton;
}

// ---- path and timeline record ----

const InstancePathTimeline& CInstance::PathTimeline() const
{
    // One shared read-only record stands in for absent ones, so reading allocates nothing; a path
    // index of -1 from it means no path.
    static const InstancePathTimeline kDefaults;
    return m_pathTimeline ? *m_pathTimeline : kDefaults;
}

// The instance owns the record and its destructor deletes it, so callers must not keep the pointer
// beyond the instance's life.
InstancePathTimeline* CInstance::PathTimelineForWrite()
{
    if (!m_pathTimeline) {
        m_pathTimeline = new InstancePathTimeline();
        m_tied = true;
    }
    return m_pathTimeline;
}

void CInstance::SetPathPosition(float position)
{
    // Clamps to the path's ends: 1.25 becomes 1 and -0.5 becomes 0. A NaN fails both comparisons
    // and is stored as it is.
    PathTimelineForWrite()->pathPosition = position < 0 ? 0 : position > 1 ? 1 : position;
}

void CInstance::SetPathPositionPrevious(float position)
{
    PathTimelineForWrite()->pathPositionPrevious = position < 0 ? 0 : position > 1 ? 1 : position;
}

// ---- the room list ----

void CInstanceList::InsertByDepth(CInstanceList* list, CInstance* instance)
{
    list->count++;
    instance->m_roomList = list;
    // The list is ordered by this copy, since m_depth can change while the instance waits to be
    // re-sorted; comparing live depths would make the walk stop in the wrong place.
    instance->m_sortedDepth = instance->m_depth;
    if (std::isnan(instance->m_depth)) list->hadNaN = true;
    CInstance* after = list->lastInserted;
    list->lastInserted = instance;
    if (!list->head) {
        list->head = list->tail = instance;
        instance->m_roomNext = instance->m_roomPrev = nullptr;
        return;
    }
    if (!after || after->m_sortedDepth != instance->m_depth) {
        after = list->tail;
        while (after && instance->m_depth < after->m_sortedDepth) after = after->m_roomPrev;
    }
    // The walk passed every instance, so this one is the smallest and becomes the head.
    if (!after) {
        instance->m_roomPrev = nullptr;
        instance->m_roomNext = list->head;
        list->head->m_roomPrev = instance;
        list->head = instance;
        return;
    }
    // Goes in right behind the instance found. In a list of 0, 10, 10, 20, a new 10 lands between
    // the second 10 and the 20.
    instance->m_roomPrev = after;
    instance->m_roomNext = after->m_roomNext;
    if (after->m_roomNext) after->m_roomNext->m_roomPrev = instance;
    else list->tail = instance;
    after->m_roomNext = instance;
}

void CInstanceList::Append(CInstanceList* list, CInstance* instance)
{
    list->lastInserted = nullptr;
    instance->m_roomList = list;
    instance->m_roomNext = nullptr;
    instance->m_roomPrev = list->tail;
    if (list->tail) list->tail->m_roomNext = instance;
    else list->head = instance;
    list->tail = instance;
    list->count++;
}

bool CInstanceList::Remove(CInstanceList* list, CInstance* instance)
{
    // The instance knows its list, so membership costs one comparison and no search.
    if (instance->m_roomList != list) return false;
    list->lastInserted = nullptr;
    // A missing neighbour means the instance was at that end, so the head or tail moves instead.
    if (instance->m_roomPrev) instance->m_roomPrev->m_roomNext = instance->m_roomNext;
    else list->head = instance->m_roomNext;
    if (instance->m_roomNext) instance->m_roomNext->m_roomPrev = instance->m_roomPrev;
    else list->tail = instance->m_roomPrev;
    instance->m_roomNext = instance->m_roomPrev = nullptr;
    instance->m_roomList = nullptr;
    // An empty list has no order left to be broken, so the NaN mark can be dropped.
    if (--list->count == 0) list->hadNaN = false;
    return true;
}

// ---- ids, stamps, the id map ----

void Instance_SetLastId(int32_t id) { g_lastId = id; }
int32_t Instance_GetLastId() { return g_lastId; }
// Increments first: from the initial 100000, the first id given out is 100001.
int32_t Instance_NextId() { return ++g_lastId; }

// Returns the value before the increment. If the counter is 7, the pass keeps 7 and instances made
// during it are stamped 8, hence skipped; the next pass keeps 8 and sees them.
uint64_t Instance_BeginPass() { return g_passCounter++; }
uint64_t Instance_PassCounter() { return g_passCounter; }

// Files the instance under its current id. It is also how a changed id gets into the map: the
// entry under the old key is dropped first.
void Instance_AddToIdMap(CInstance* instance)
{
    if (!g_idMap) g_idMap = new IdBucket[g_idMapBuckets]();
    const int32_t id = instance->m_id;
    if (instance->m_inIdMap) {
        // Already filed under this id, so it keeps its place in the bucket.
        if (instance->m_idKey == id) return;
        LeaveIdMap(instance);
    }
    // The id names this instance alone from now on.
    IdBucket& bucket = BucketOf(id);
    for (CInstance* at = bucket.first; at;) {
        // Saved first because LeaveIdMap clears the links of the instance it removes.
        CInstance* next = at->m_idNext;
        if (at->m_idKey == id) LeaveIdMap(at);
        at = next;
    }
    instance->m_idKey = id;
    instance->m_inIdMap = true;
    AppendToBucket(bucket, instance);
    // Growing comes last because it replaces the array that `bucket` refers into. The 16385th
    // instance is the first to cause it.
    if (++g_idMapCount > g_idMapBuckets) GrowIdMap();
}

void Instance_RemoveFromIdMap(CInstance* instance)
{
    // An instance whose id has changed since it was added is left in place here; adding it again
    // or destroying it takes it out.
    if (instance->m_inIdMap && instance->m_idKey == instance->m_id) LeaveIdMap(instance);
}

CInstance* Instance_FindById(int32_t id)
{
    // Destroyed and deactivated instances are found too, as long as they are in the map; a caller
    // that minds must test the flags.
    if (!g_idMap) return nullptr;
    for (CInstance* at = BucketOf(id).first; at; at = at->m_idNext)
        if (at->m_idKey == id) return at;
    return nullptr;
}

void Instance_PrefetchIdMapEntry(int32_t id)
{
    // A hint to the processor that the bucket is about to be written; nothing in the map changes.
    if (g_idMap) __builtin_prefetch(&BucketOf(id), 1);
}

void Instance_ClearIdMap(int mode)
{
    if (!g_idMap) return;
    // The map is detached first, and each instance leaves it before it is deleted, so a
    // destructor finds nothing to remove.
    IdBucket* buckets = g_idMap;
    const uint32_t bucketCount = g_idMapBuckets;
    g_idMap = nullptr;
    g_idMapCount = 0;
    // Back to the first size, so the next add allocates a small map again.
    g_idMapBuckets = kIdMapFirstBuckets;
    for (uint32_t b = bucketCount; b-- > 0;) {
        for (CInstance* at = buckets[b].first; at;) {
            // Read before the links are cleared and, in mode 1, before the instance is deleted.
            CInstance* next = at->m_idNext;
            at->m_idNext = at->m_idPrev = nullptr;
            at->m_inIdMap = false;
            if (mode == 1) delete at;
            at = next;
        }
    }
    delete[] buckets;
}
