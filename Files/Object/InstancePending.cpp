// The arrays of instances changed during a pass (object, depth, activation, destroyed)
// and the flushes of object and depth changes after the pass; the walks over the room,
// an object's instances and the pending instances.
#include "Files/Object/Instance.h"

#include "Files/Object/InstanceInternal.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

bool g_InstanceActiveListChanged = false;
bool g_InstanceDeactivatedListChanged = false;

namespace {
const char* const kSource = "Files\\Object\\Instance_Pending";

InstanceArray g_objectChanges{nullptr, 0, 0, PENDING_OBJECT_CHANGE};
InstanceArray g_depthChanges{nullptr, 0, 0, PENDING_DEPTH_CHANGE};
InstanceArray g_activations{nullptr, 0, 0, PENDING_ACTIVATION};
InstanceArray g_destroyed{nullptr, 0, 0, PENDING_DESTROYED};
int32_t g_destroyedCount = 0;

CInstanceList* ActiveList() { return Run_Room ? &Run_Room->m_active : nullptr; }

// A re-sorted instance with the depth it is sorted by: NaN goes last, where the walk
// from the tail leaves it. The keys sit beside the pointers, so sorting them stays in
// one array instead of visiting every instance at each comparison.
struct DepthKey {
    float key;
    CInstance* instance;
};

// Puts instances (sorted by depth, ties in their order) back into a list sorted by depth,
// each after the instances of equal depth: what inserting them one by one gives, in one walk.
void MergeByDepth(CInstanceList* list, const std::vector<DepthKey>& sorted)
{
    CInstance* after = nullptr;
    CInstance* next = list->head;
    for (const DepthKey& entry : sorted) {
        CInstance* instance = entry.instance;
        while (next && !(instance->m_depth < next->m_sortedDepth)) {
            after = next;
            next = next->m_roomNext;
        }
        instance->m_sortedDepth = instance->m_depth;
        instance->m_roomList = list;
        instance->m_roomPrev = after;
        instance->m_roomNext = next;
        if (after) after->m_roomNext = instance;
        else list->head = instance;
        if (next) next->m_roomPrev = instance;
        else list->tail = instance;
        list->count++;
        after = instance;
    }
}
} // namespace

// ---- the arrays ----

int32_t InstanceArray_AddUnique(InstanceArray* array, CInstance* instance)
{
    int32_t& at = instance->m_pendingAt[array->kind];
    if (at >= 0) return at;
    if (array->count >= array->capacity) {
        array->capacity = array->capacity ? array->capacity * 2 : 16;
        array->items = static_cast<CInstance**>(
            Memory_Realloc(array->items, uint32_t(array->capacity) * uint32_t(sizeof(CInstance*)), kSource, __LINE__));
    }
    at = array->count;
    array->items[array->count++] = instance;
    return at;
}

void InstanceArray_Prefetch(const InstanceArray* array, int32_t at, InstanceFlush flush)
{
    constexpr int32_t kRecordsAhead = 16;
    constexpr int32_t kLinksAhead = 8;
    constexpr int32_t kNodesAhead = 4;
    if (at + kRecordsAhead < array->count)
        if (const CInstance* ahead = array->items[at + kRecordsAhead]) {
            // The line of links and flags. Removal also reads the base object's two lines,
            // the id's, the two of what the destructor lets go of and the id map's links:
            // not the step's.
            __builtin_prefetch(&ahead->m_roomList, 1);
            if (flush == InstanceFlush::Remove) {
                __builtin_prefetch(&ahead->m_slots, 1);
                __builtin_prefetch(&ahead->m_tableIndex, 1);
                __builtin_prefetch(&ahead->m_id, 1);
                __builtin_prefetch(&ahead->m_physicsBody, 1);
                __builtin_prefetch(&ahead->m_layer, 1);
                __builtin_prefetch(&ahead->m_idNext, 1);
            }
        }
    if (flush == InstanceFlush::Check) return;
    // Its record is in by now: what it is linked to can be asked for.
    if (at + kLinksAhead < array->count)
        if (const CInstance* ahead = array->items[at + kLinksAhead]) {
            __builtin_prefetch(ahead->m_roomPrev, 1);
            __builtin_prefetch(ahead->m_roomNext, 1);
            if (flush != InstanceFlush::Resort) __builtin_prefetch(ahead->m_objectNodes, 1);
            if (flush == InstanceFlush::Remove) {
                Instance_PrefetchIdMapEntry(ahead->m_id);
                __builtin_prefetch(ahead->m_idPrev, 1);
                __builtin_prefetch(ahead->m_idNext, 1);
            }
        }
    // And its first object-list node: the rest of its nodes and their list neighbours.
    if (flush != InstanceFlush::Resort && at + kNodesAhead < array->count)
        if (const CInstance* ahead = array->items[at + kNodesAhead])
            if (const ObjectInstanceNode* node = ahead->m_objectNodes) {
                __builtin_prefetch(node->sibling, 1);
                __builtin_prefetch(node->prev, 1);
                __builtin_prefetch(node->next, 1);
            }
}

CInstance* InstanceArray_Take(InstanceArray* array, int32_t at)
{
    CInstance* instance = array->items[at];
    if (instance) {
        instance->m_pendingAt[array->kind] = -1;
        array->items[at] = nullptr;
    }
    return instance;
}

void InstanceArray_Remove(InstanceArray* array, CInstance* instance)
{
    int32_t& at = instance->m_pendingAt[array->kind];
    if (at < 0) return;
    array->items[at] = nullptr;
    at = -1;
}

void InstanceArray_Empty(InstanceArray* array)
{
    for (int32_t i = 0; i < array->count; i++)
        if (array->items[i]) array->items[i]->m_pendingAt[array->kind] = -1;
    array->count = 0;
}

InstanceArray& Instance_ObjectChanges() { return g_objectChanges; }
InstanceArray& Instance_DepthChanges() { return g_depthChanges; }
InstanceArray& Instance_Activations() { return g_activations; }
InstanceArray& Instance_Destroyed() { return g_destroyed; }

void Instance_QueueDepthChange(CInstance* instance) { InstanceArray_AddUnique(&g_depthChanges, instance); }

void Instance_QueueActivation(CInstance* instance, bool activate)
{
    instance->SetDeactivated(!activate);
    // The flag decides at the sweep: of two opposite requests in one pass the last wins.
    InstanceArray_AddUnique(&g_activations, instance);
}

void Instance_MarkDestroyed(CInstance* instance)
{
    instance->m_instanceFlags |= INSTANCE_DESTROYED;
    if (instance->m_pendingAt[PENDING_DESTROYED] < 0) g_destroyedCount++;
    InstanceArray_AddUnique(&g_destroyed, instance);
}

void Instance_RemoveFromPendingLists(CInstance* instance)
{
    for (InstanceArray* array : {&g_objectChanges, &g_depthChanges, &g_activations, &g_destroyed})
        InstanceArray_Remove(array, instance);
}

void Run_ClearPendingLists()
{
    for (InstanceArray* array : {&g_objectChanges, &g_depthChanges, &g_activations, &g_destroyed}) {
        InstanceArray_Empty(array);
        Memory_Free(array->items);
        array->items = nullptr;
        array->capacity = 0;
    }
    g_destroyedCount = 0;
}

int32_t Instance_DestroyedCount() { return g_destroyedCount; }
void Instance_ResetDestroyedCount() { g_destroyedCount = 0; }

// ---- the flushes ----

void Instance_FlushObjectChanges()
{
    CInstanceList* active = ActiveList();
    for (int32_t i = 0; i < g_objectChanges.count; i++) {
        CInstance* instance = InstanceArray_Take(&g_objectChanges, i);
        if (!instance) continue;
        instance->m_objectBeforeChange = nullptr;
        instance->LeaveObjectLists();
        // A deactivated instance belongs to no object's lists until it is activated.
        if (instance->m_instanceFlags & INSTANCE_DEACTIVATED) continue;
        if (instance->m_object) instance->m_object->AddInstance(instance);
        if (active && CInstanceList::Remove(active, instance)) CInstanceList::InsertByDepth(active, instance);
    }
    InstanceArray_Empty(&g_objectChanges);
}

void Instance_FlushDepthChanges()
{
    if (Instance_IsVersion2()) {
        for (int32_t i = 0; i < g_depthChanges.count; i++)
            if (CInstance* instance = g_depthChanges.items[i]; instance && Run_Room)
                Layer_UpdateInstanceDepth(Run_Room, instance);
        InstanceArray_Empty(&g_depthChanges);
        return;
    }
    CInstanceList* active = ActiveList();
    std::vector<DepthKey> moved;
    moved.reserve(size_t(g_depthChanges.count));
    for (int32_t i = 0; i < g_depthChanges.count; i++) {
        InstanceArray_Prefetch(&g_depthChanges, i, InstanceFlush::Resort);
        CInstance* instance = InstanceArray_Take(&g_depthChanges, i);
        if (instance && !(instance->m_instanceFlags & INSTANCE_DEACTIVATED) && active &&
            CInstanceList::Remove(active, instance)) {
            float depth = instance->m_depth;
            moved.push_back({std::isnan(depth) ? std::numeric_limits<float>::infinity() : depth, instance});
        }
    }
    InstanceArray_Empty(&g_depthChanges);
    if (moved.empty()) return;
    std::stable_sort(moved.begin(), moved.end(), [](const DepthKey& a, const DepthKey& b) { return a.key < b.key; });
    MergeByDepth(active, moved);
}

// ---- the walks behind variable access and with-iteration ----

void Instance_ForEachInRoom(InstanceVisitor visit, void* context)
{
    CInstanceList* list = ActiveList();
    for (CInstance* at = list ? list->head : nullptr; at;) {
        CInstance* next = at->m_roomNext;
        if (!visit(at, context)) return;
        at = next;
    }
}

void Instance_ForEachOfObject(int32_t objectIndex, InstanceVisitor visit, void* context)
{
    CObjectLM* object = Object_Get(objectIndex);
    for (ObjectInstanceNode* n = object ? object->m_instancesWithChildren.first : nullptr; n;) {
        ObjectInstanceNode* next = n->next;
        if (!visit(n->instance, context)) return;
        n = next;
    }
}

void Instance_ForEachPending(InstanceVisitor visit, void* context)
{
    for (const InstanceArray* array : {&g_objectChanges, &g_activations})
        for (int32_t i = 0; i < array->count; i++)
            if (array->items[i] && !visit(array->items[i], context)) return;
}
