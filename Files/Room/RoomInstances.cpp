// A room's live instances: creating and placing them, removing them, the destroyed
// sweep, activation between the active and deactivated lists, building a running room's
// instances from its room data, and the room-data edits of room_instance_add.
#include "Files/Room/Room.h"

#include "Files/Code/Code.h"
#include "Files/Code/Conversion.h"
#include "Files/Object/Collision/Collision.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kTreeRebuildThreshold = 250;
constexpr int32_t kCleanUpEvent = 12;

// An object whose instances are not held in the collision tree gets them held there
// when an ancestor's are.
void InheritCollisionFlags(CObjectLM* object)
{
    constexpr uint32_t kTreeFlags = OBJECTLM_COLLISION_PAIRED | OBJECTLM_IN_COLLISION_TREE;
    if (!object || (object->m_flags & kTreeFlags))
        return;
    for (CObjectLM* up = object->m_parent; up; up = up->m_parent) {
        if (up->m_flags & kTreeFlags) {
            Object_MarkInCollisionTree(object);
            return;
        }
    }
}

void MakeBody(CRoom* room, CInstance* instance)
{
    if (room->m_physicsWorld) instance->CreatePhysicsBody(room);
}

void AddToTree(CInstance* instance)
{
    InheritCollisionFlags(instance->m_object);
    instance->AddToCollisionTree();
}

// All that AddToTree leaves but the tree's entry: the tree that a room's start builds
// again over every instance would drop the entry unread.
void MeasureForTree(CInstance* instance)
{
    InheritCollisionFlags(instance->m_object);
    if (!Collision_TreeInUse()) return;
    instance->ComputeBoundingBox(false);
    instance->AddToCollisionInterest();
}

// Kept between sweeps, so a big activation maps no fresh pages.
std::vector<CInstance*> g_waiting;
std::vector<CInstance*> g_removed;
std::vector<std::pair<CInstance*, CObjectLM*>> g_unlisted;

void DeleteList(CInstanceList* list)
{
    std::vector<CInstance*> instances;
    instances.reserve(size_t(std::max(list->count, 0)));
    for (CInstance* at = list->head; at; at = at->m_roomNext) instances.push_back(at);
    // The instances' variables have mostly left the cache: each step of bringing them
    // back is asked for a few instances ahead, so that the waits overlap.
    const size_t count = instances.size();
    for (size_t i = 0; i < count; i++) {
        if (i + 3 < count) instances[i + 3]->PrefetchOwnLine();
        if (i + 2 < count) instances[i + 2]->PrefetchSlotMap();
        if (i + 1 < count) instances[i + 1]->PrefetchSlotTable();
        delete instances[i]; // which takes it out of its object lists, the id map and the pending arrays
    }
    *list = CInstanceList{};
}

} // namespace

// ---- creation and placement ----

CInstance* CRoom::CreateInstance(float x, float y, int32_t objectIndex)
{
    CInstance* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    MakeBody(this, instance);
    PlaceInstance(instance, nullptr);
    return instance;
}

CInstance* CRoom::CreateInstanceAtDepth(float x, float y, float depth, int32_t objectIndex)
{
    CInstance* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    instance->m_depth = depth;
    MakeBody(this, instance);
    PlaceInstance(instance, nullptr);
    return instance;
}

CInstance* CRoom::CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex)
{
    if (!layer)
        return nullptr;
    CInstance* instance = new CInstance(x, y, Instance_NextId(), objectIndex, true);
    instance->m_depth = float(layer->m_depth);
    MakeBody(this, instance);
    PlaceInstance(instance, layer);
    return instance;
}

void CRoom::AddInstance(CInstance* instance) { PlaceInstance(instance, nullptr); }

void CRoom::PlaceInstance(CInstance* instance, CLayer* layer)
{
    CInstanceList::InsertByDepth(&m_active, instance);
    Instance_AddToIdMap(instance);
    if (layer)
        Layer_AddInstanceToLayer(this, layer, instance);
    else
        Layer_AddInstance(this, instance);
    AddToTree(instance);
}

// ---- removal ----

void CRoom::RemoveInstance(CInstance* instance)
{
    // Off every layer, with no instance element in the room, it has nothing to leave there;
    // its layer fields go with it.
    if ((instance->m_instanceFlags & INSTANCE_ON_LAYER) || m_instanceElementMap.Count() > 0)
        Layer_DetachInstance(this, instance);
    // The destructor takes it out of the id map.
    UnlinkInstance(instance);
    delete instance;
}

void CRoom::UnlinkInstance(CInstance* instance)
{
    // The flag says where it should be; the list it is in decides, as the two can differ
    // until the activation sweep.
    if (!CInstanceList::Remove(&m_deactivated, instance))
        CInstanceList::Remove(&m_active, instance);
}

void CRoom::RemoveDestroyedInstances()
{
    const int32_t destroyed = Instance_DestroyedCount();
    bool treeDeleted = false;
    if (destroyed > kTreeRebuildThreshold && Collision_TreeInUse()) {
        Collision_DeleteTree();
        treeDeleted = true;
    }
    // The destroyed array names exactly the instances to look at, so the sweep costs what
    // was destroyed, not the size of the room. A destroyed instance that is deactivated
    // stays where it is until it is activated again. Removals from the room's lists, the
    // object lists and the id map leave the same lists in any order, so they go in the
    // order of memory; a tree that stays, or a physics world, is left as removing in the
    // order of destruction leaves it.
    InstanceArray& queue = Instance_Destroyed();
    std::vector<CInstance*>& order = g_removed;
    int32_t count = queue.count;
    CInstance* const* items = queue.items;
    if (!m_physicsWorld && (treeDeleted || !Collision_TreeInUse())) {
        order.resize(size_t(queue.count));
        count = InstanceArray_InMemoryOrder(&queue, order.data());
        items = order.data();
    }
    for (int32_t i = 0; i < count; i++) {
        Instance_PrefetchForFlush(items, count, i, InstanceFlush::Remove);
        CInstance* instance = items[i];
        if (!instance) continue;
        // Out of the queue while its record is at hand, so that the queue's entries, in
        // another order, are never written.
        instance->m_pendingAt[PENDING_DESTROYED] = -1;
        if ((instance->m_instanceFlags & INSTANCE_DESTROYED) && instance->m_roomList == &m_active)
            RemoveInstance(instance);
    }
    queue.count = 0;
    if (treeDeleted) Instance_RebuildCollisionTree(false);
    Instance_ResetDestroyedCount();
}

// ---- activation ----

// Into the active list it goes with the others of the sweep (ApplyActivations).
void CRoom::Activate(CInstance* instance)
{
    CInstanceList::Remove(&m_deactivated, instance);
    if (instance->m_object)
        instance->m_object->AddInstance(instance);
    Layer_RepositionInstanceElement(this, instance);
    // Destroyed while it was deactivated: the next sweep removes it.
    if (instance->m_instanceFlags & INSTANCE_DESTROYED)
        Instance_MarkDestroyed(instance);
}

void CRoom::Deactivate(CInstance* instance)
{
    CInstanceList::Remove(&m_active, instance);
    CInstanceList::Append(&m_deactivated, instance);
    instance->LeaveObjectLists();
    Layer_RepositionInstanceElement(this, instance);
}

// Every active instance leaves and none comes in. Reads the line of each queued record
// with its room links and flags.
bool CRoom::QueueDeactivatesAll(const InstanceArray& queue) const
{
    constexpr int32_t kAhead = 16;
    int32_t leaving = 0;
    for (int32_t i = 0; i < queue.count; i++) {
        if (i + kInstanceFlushFarAhead < queue.count)
            if (const CInstance* far = queue.items[i + kInstanceFlushFarAhead]) Instance_PrefetchFar(&far->m_roomList);
        if (i + kAhead < queue.count)
            if (const CInstance* ahead = queue.items[i + kAhead]) __builtin_prefetch(&ahead->m_roomList);
        const CInstance* instance = queue.items[i];
        if (!instance) continue;
        if (!(instance->m_instanceFlags & INSTANCE_DEACTIVATED)) {
            if (instance->m_roomList == &m_deactivated) return false;
        } else if (instance->m_roomList == &m_active) {
            leaving++;
        }
    }
    return leaving == m_active.count;
}

// What deactivating each in turn leaves: the deactivated list's tail in the queue's order,
// the layer elements moved in that order, the active list empty. When they are every
// instance the object lists hold, those lists just empty too; otherwise each leaves its
// own.
void CRoom::DeactivateAll(InstanceArray& queue)
{
    std::vector<std::pair<CInstance*, CObjectLM*>>& unlisted = g_unlisted;
    unlisted.clear();
    m_active = CInstanceList{};
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < queue.count; i++) {
        if (i + kInstanceFlushFarAhead < queue.count)
            if (const CInstance* far = queue.items[i + kInstanceFlushFarAhead]) {
                Instance_PrefetchFar(&far->m_roomList);
                Instance_PrefetchFar(&far->m_listedIn);
            }
        if (i + kAhead < queue.count)
            if (const CInstance* ahead = queue.items[i + kAhead]) {
                __builtin_prefetch(&ahead->m_roomList, 1);
                __builtin_prefetch(&ahead->m_listedIn, 1);
            }
        CInstance* instance = InstanceArray_Take(&queue, i);
        if (!instance || !(instance->m_instanceFlags & INSTANCE_DEACTIVATED) || instance->m_roomList != &m_active)
            continue;
        CInstanceList::Append(&m_deactivated, instance);
        if (instance->m_listedIn) {
            unlisted.push_back({instance, instance->m_listedIn});
            instance->m_listedIn = nullptr;
        }
        Layer_RepositionInstanceElement(this, instance);
    }
    InstanceArray_Empty(&queue);
    if (int32_t(unlisted.size()) == Object_ListedInstanceCount()) {
        Object_EmptyAllInstanceLists();
        return;
    }
    for (auto [instance, object] : unlisted) {
        instance->m_listedIn = object;
        object->RemoveInstance(instance);
    }
}

void CRoom::ApplyActivations()
{
    InstanceArray& queue = Instance_Activations();
    // Emptying the object lists visits every object: worth it only in a room that holds
    // at least as many instances.
    if (m_active.count > 0 && m_active.count >= Object_Count() && queue.count >= m_active.count &&
        QueueDeactivatesAll(queue)) {
        DeactivateAll(queue);
        return;
    }
    // Only the instances whose flag changed during the pass are looked at, once each: the
    // activated go into the active list together after the sweep, and in a list in depth
    // order the deactivated can leave it as they come, which gives the order of settling
    // every activation before any deactivation. A list that has held a NaN depth may be
    // out of order, and there the deactivations wait for the activations.
    const bool inTurn = !m_active.hadNaN;
    std::vector<CInstance*>& waiting = g_waiting;
    waiting.clear();
    for (int32_t i = 0; i < queue.count; i++) {
        InstanceArray_Prefetch(&queue, i, InstanceFlush::Relink);
        CInstance* instance = InstanceArray_Take(&queue, i);
        if (!instance) continue;
        if (!(instance->m_instanceFlags & INSTANCE_DEACTIVATED)) {
            if (instance->m_roomList != &m_deactivated) continue;
            Activate(instance);
            CInstanceList::GatherForInsert(instance);
        } else if (instance->m_roomList == &m_active) {
            if (inTurn) Deactivate(instance);
            else waiting.push_back(instance);
        }
    }
    InstanceArray_Empty(&queue);
    CInstanceList::InsertGatheredByDepth(&m_active);
    for (CInstance* instance : waiting) Deactivate(instance);
}

void CRoom::CleanUpPersistentInstances()
{
    for (CInstance* at = m_active.head; at;) {
        CInstance* next = at->m_roomNext;
        if (at->m_instanceFlags & INSTANCE_PERSISTENT)
            Instance_PerformEvent(at, at, at->m_objectIndex, kCleanUpEvent, 0);
        at = next;
    }
}

void CRoom::CleanUpLiveInstances()
{
    constexpr uint32_t kSkip = INSTANCE_DESTROYED | INSTANCE_DEACTIVATED | INSTANCE_PERSISTENT;
    for (CInstance* at = m_active.head; at;) {
        CInstance* next = at->m_roomNext;
        if (!(at->m_instanceFlags & kSkip))
            Instance_PerformEvent(at, at, at->m_objectIndex, kCleanUpEvent, 0);
        at = next;
    }
}

// ---- room data ----

int32_t CRoom::AddInstanceRecord(float x, float y, int32_t objectIndex)
{
    // A new block, so the rooms that share the old data keep it as it was.
    auto data = m_data ? std::make_shared<RoomData>(*m_data) : std::make_shared<RoomData>();
    RoomInstanceRecord rec{};
    rec.x = Real_TruncInt32(x);
    rec.y = Real_TruncInt32(y);
    rec.objectIndex = objectIndex;
    rec.id = Instance_NextId();
    rec.creationCode = -1;
    rec.preCreateCode = -1;
    rec.xscale = 1;
    rec.yscale = 1;
    rec.imageSpeed = 1;
    rec.imageIndex = 0;
    rec.colour = 0xFFFFFFFF;
    rec.angle = 0;
    data->instances.push_back(rec);
    m_data = std::move(data);
    return rec.id;
}

void CRoom::ClearInstanceRecords() {}

// ---- the room's lists as Reset, CopyFrom and Clear need them ----

void CRoom::DeleteAllInstances()
{
    DeleteList(&m_active);
    DeleteList(&m_deactivated);
}

void CRoom::BuildInstances()
{
    for (const RoomInstanceRecord& rec : m_data->instances) {
        if (rec.objectIndex < 0)
            continue;
        CInstance* instance = new CInstance(float(rec.x), float(rec.y), rec.id, rec.objectIndex, true);
        instance->m_creationCode = Code_GetByIndex(rec.creationCode);
        instance->m_preCreateCode = Code_GetByIndex(rec.preCreateCode);
        instance->m_imageXScale = rec.xscale;
        instance->m_imageYScale = rec.yscale;
        instance->m_imageSpeed = rec.imageSpeed;
        instance->m_imageIndex = float(rec.imageIndex);
        instance->m_imageBlend = rec.colour & 0xFFFFFF;
        instance->m_imageAngle = rec.angle;
        const float alpha = float(rec.colour >> 24) / 255.0f;
        const bool plain = rec.xscale == 1 && rec.yscale == 1 && rec.angle == 0 &&
                           instance->m_imageBlend == 0xFFFFFF && alpha == 1;
        if (plain)
            instance->m_instanceFlags |= INSTANCE_PLAIN_DRAW;
        else
            instance->m_instanceFlags &= ~INSTANCE_PLAIN_DRAW;
        instance->m_instanceFlags |= INSTANCE_BBOX_DIRTY;
        MakeBody(this, instance);
        if (CLayer* layer = Room_FindLayerById(this, Layer_GetInstanceLayerId(this, rec.id)))
            Layer_AddInstanceToLayer(this, layer, instance);
        CInstanceList::InsertByDepth(&m_active, instance);
        Instance_AddToIdMap(instance);
        MeasureForTree(instance);
        m_createdIds.push_back(rec.id);
    }
}

void CRoom::CopyInstances(const CRoom* source)
{
    for (CInstance* at = source->m_active.head; at; at = at->m_roomNext) {
        CInstance* copy = new CInstance(0, 0, 0, 0, false);
        copy->CopyState(at, true);
        CInstanceList::InsertByDepth(&m_active, copy);
        Instance_AddToIdMap(copy);
    }
    for (CInstance* at = source->m_deactivated.head; at; at = at->m_roomNext) {
        CInstance* copy = new CInstance(0, 0, 0, 0, false);
        copy->CopyState(at, false);
        CInstanceList::Append(&m_deactivated, copy);
        Instance_AddToIdMap(copy);
    }
}

void CRoom::RebuildCollisionTree()
{
    Collision_ForgetQueries();
    Instance_RebuildCollisionTree(true);
}
