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
#include <bit>
#include <cmath>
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

// An instance to insert with the depth it is sorted by, as a key whose unsigned order is
// the depths' order, -0 tying with 0. The keys sit beside the pointers, so sorting them
// stays in one array instead of visiting every instance at each comparison.
struct DepthKey {
    uint32_t key;
    float depth;
    CInstance* instance;
};

// Kept from flush to flush: a big insertion would otherwise map fresh pages each time.
std::vector<DepthKey> g_depthKeys;
std::vector<DepthKey> g_depthScratch;
std::vector<CInstance*> g_addressScratch;
// Empty but between a gather and its insert.
std::vector<DepthKey> g_gathered;

// Every line from `first` to `last`: where a group of fields falls on a line boundary,
// asking for its first field alone would leave the rest to a miss. `far` asks for them
// into the second-level cache only (Instance_PrefetchFar). The prefetching helpers are
// always inlined: called, the compiler finds that they change nothing and drops the calls.
[[gnu::always_inline]] inline void PrefetchSpan(const void* first, const void* last, bool far = false)
{
    constexpr uintptr_t kLine = 64;
    const uintptr_t end = reinterpret_cast<uintptr_t>(last) & ~(kLine - 1);
    for (uintptr_t at = reinterpret_cast<uintptr_t>(first) & ~(kLine - 1); at <= end; at += kLine) {
        if (far) Instance_PrefetchFar(reinterpret_cast<const void*>(at));
        else __builtin_prefetch(reinterpret_cast<const void*>(at), 1);
    }
}

// The lines of its record that a flush reads of an instance: those of links, flags,
// pending positions, depths and id, and for the object lists those of the record's own
// nodes, its list and its id-map links. Removal reads no depth or id, but the base
// object's first line.
[[gnu::always_inline]] inline void PrefetchRecord(const CInstance* instance, InstanceFlush flush, bool far)
{
    if (flush == InstanceFlush::Remove) {
        PrefetchSpan(instance, instance, far);
        PrefetchSpan(&instance->m_sortedDepth, &instance->m_pendingAt[PENDING_DESTROYED], far);
    } else {
        PrefetchSpan(&instance->m_sortedDepth, &instance->m_id, far);
    }
    if (flush != InstanceFlush::Resort && flush != InstanceFlush::Key)
        PrefetchSpan(&instance->m_objectWithChildrenNode, &instance->m_tied, far);
}

// A neighbour's links lie past the base object, not on the line its address starts.
void PrefetchRoomLinks(const CInstance* neighbour)
{
    if (neighbour) __builtin_prefetch(&neighbour->m_roomNext, 1);
}

void PrefetchIdLinks(const CInstance* neighbour)
{
    if (neighbour) __builtin_prefetch(&neighbour->m_idNext, 1);
}

// Not for NaN, which no comparison orders.
uint32_t DepthOrder(float depth)
{
    const uint32_t bits = std::bit_cast<uint32_t>(depth + 0.0f);
    return bits & 0x80000000u ? ~bits : bits | 0x80000000u;
}

// Stable, and linear in the number of items: three passes over 11-bit digits of each
// item's 32-bit key, each skipped when every key has the same digit there. A few items
// are sorted in place, cheaper than clearing the digit counts. The passes go back and
// forth between the two buffers of `count` items: the one that holds the result.
template <typename Item, typename KeyOf>
Item* RadixSort(Item* items, Item* scratch, size_t count, KeyOf keyOf)
{
    constexpr size_t kFewItems = 256;
    if (count < kFewItems) {
        std::stable_sort(items, items + count, [&](const Item& a, const Item& b) { return keyOf(a) < keyOf(b); });
        return items;
    }
    constexpr int32_t kDigitBits = 11;
    constexpr uint32_t kDigits = 1u << kDigitBits;
    constexpr int32_t kPasses = 3;
    uint32_t counts[kPasses * kDigits] = {};
    for (size_t i = 0; i < count; i++)
        for (int32_t pass = 0; pass < kPasses; pass++)
            counts[pass * kDigits + ((keyOf(items[i]) >> (pass * kDigitBits)) & (kDigits - 1))]++;
    for (int32_t pass = 0; pass < kPasses; pass++) {
        uint32_t* digitCount = &counts[pass * kDigits];
        const uint32_t shift = uint32_t(pass * kDigitBits);
        if (digitCount[(keyOf(items[0]) >> shift) & (kDigits - 1)] == count) continue;
        uint32_t start = 0;
        for (uint32_t d = 0; d < kDigits; d++) {
            const uint32_t n = digitCount[d];
            digitCount[d] = start;
            start += n;
        }
        for (size_t i = 0; i < count; i++) scratch[digitCount[(keyOf(items[i]) >> shift) & (kDigits - 1)]++] = items[i];
        std::swap(items, scratch);
    }
    return items;
}

void SortByKey(std::vector<DepthKey>& keys)
{
    std::vector<DepthKey>& scratch = g_depthScratch;
    scratch.resize(keys.size());
    if (RadixSort(keys.data(), scratch.data(), keys.size(), [](const DepthKey& k) { return k.key; }) != keys.data())
        keys.swap(scratch);
}

// Links instances sorted by depth (ties in their order) into the list, each after the
// instances of equal depth, walking from the tail as InsertByDepth does: the largest
// goes in first, and each smaller one in front of those already placed.
void MergeFromTail(CInstanceList* list, const std::vector<DepthKey>& sorted)
{
    list->ForgetInserted();
    CInstance* after = list->tail;
    CInstance* before = nullptr;
    constexpr size_t kAhead = 8;
    for (size_t i = sorted.size(); i-- > 0;) {
        // In depth order the instances lie anywhere: ask for them before linking them.
        if (i >= size_t(kInstanceFlushFarAhead)) {
            const CInstance* far = sorted[i - kInstanceFlushFarAhead].instance;
            PrefetchSpan(&far->m_sortedDepth, &far->m_roomPrev, true);
        }
        if (i >= kAhead) {
            const CInstance* ahead = sorted[i - kAhead].instance;
            PrefetchSpan(&ahead->m_sortedDepth, &ahead->m_roomPrev);
        }
        CInstance* instance = sorted[i].instance;
        const float depth = sorted[i].depth;
        while (after && depth < after->m_sortedDepth) {
            before = after;
            after = after->m_roomPrev;
        }
        instance->m_sortedDepth = depth;
        instance->m_roomList = list;
        instance->m_roomPrev = after;
        instance->m_roomNext = before;
        if (after) after->m_roomNext = instance;
        else list->head = instance;
        if (before) before->m_roomPrev = instance;
        else list->tail = instance;
        list->count++;
        before = instance;
    }
}

DepthKey KeyOf(CInstance* instance) { return {DepthOrder(instance->m_depth), instance->m_depth, instance}; }

// The keys' instances out of the list, whose records the keys were just read from.
void RemoveEach(CInstanceList* list, const std::vector<DepthKey>& keys)
{
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < keys.size(); i++) {
        if (i + kAhead < keys.size()) {
            const CInstance* ahead = keys[i + kAhead].instance;
            PrefetchRoomLinks(ahead->m_roomPrev);
            PrefetchRoomLinks(ahead->m_roomNext);
        }
        CInstanceList::Remove(list, keys[i].instance);
    }
}

// The same as InsertByDepth on each key's instance in turn. A NaN depth stops every later
// walk from the tail, so the instances after it go in behind it: each run between NaNs
// is one sort and one merge.
void InsertKeysByDepth(CInstanceList* list, std::vector<DepthKey>& keys)
{
    if (std::none_of(keys.begin(), keys.end(), [](const DepthKey& k) { return std::isnan(k.depth); })) {
        if (keys.empty()) return;
        SortByKey(keys);
        MergeFromTail(list, keys);
        return;
    }
    std::vector<DepthKey> run;
    for (size_t i = 0; i < keys.size();) {
        run.clear();
        for (; i < keys.size() && !std::isnan(keys[i].depth); i++) run.push_back(keys[i]);
        if (!run.empty()) {
            SortByKey(run);
            MergeFromTail(list, run);
        }
        if (i < keys.size()) CInstanceList::InsertByDepth(list, keys[i++].instance);
    }
}
} // namespace

// ---- the arrays ----

int32_t InstanceArray_AddUnique(InstanceArray* array, CInstance* instance)
{
    int32_t& at = instance->PendingAt(array->kind);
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

void Instance_PrefetchForFlush(CInstance* const* items, int32_t count, int32_t at, InstanceFlush flush)
{
    constexpr int32_t kRecordsAhead = 16;
    constexpr int32_t kLinksAhead = 8;
    constexpr int32_t kNodesAhead = 4;
    if (at + kInstanceFlushFarAhead < count)
        if (const CInstance* far = items[at + kInstanceFlushFarAhead]) PrefetchRecord(far, flush, true);
    if (at + kRecordsAhead < count)
        if (const CInstance* ahead = items[at + kRecordsAhead]) PrefetchRecord(ahead, flush, false);
    if (flush == InstanceFlush::Key) return;
    // Its record is in by now: what it is linked to can be asked for.
    if (at + kLinksAhead < count)
        if (const CInstance* ahead = items[at + kLinksAhead]) {
            if (flush != InstanceFlush::Relist || ahead->m_pendingAt[PENDING_DEPTH_CHANGE] < 0) {
                PrefetchRoomLinks(ahead->m_roomPrev);
                PrefetchRoomLinks(ahead->m_roomNext);
            }
            if (flush != InstanceFlush::Resort) {
                // Out of the lists, the nodes it keeps for its ancestors' lists hang there.
                __builtin_prefetch(ahead->m_objectWithChildrenNode.sibling, 1);
                if (ahead->m_listedIn) {
                    const ObjectInstanceNode& own = ahead->m_objectNode;
                    const ObjectInstanceNode& withChildren = ahead->m_objectWithChildrenNode;
                    __builtin_prefetch(own.prev, 1);
                    __builtin_prefetch(own.next, 1);
                    __builtin_prefetch(withChildren.prev, 1);
                    __builtin_prefetch(withChildren.next, 1);
                }
            }
            if (flush == InstanceFlush::Remove) {
                // The lines of what the destructor lets go of, and of its layer and tree
                // leaf, only where it has them.
                if (ahead->m_tied) {
                    PrefetchSpan(&ahead->m_skeleton, &ahead->m_pathTimeline);
                    PrefetchSpan(&ahead->m_physicsObject, &ahead->m_withLink);
                }
                if (ahead->m_instanceFlags & (INSTANCE_ON_LAYER | INSTANCE_IN_TREE))
                    PrefetchSpan(&ahead->m_layer, &ahead->m_treeSlot);
                Instance_PrefetchIdMapEntry(ahead->m_idKey);
                PrefetchIdLinks(ahead->m_idPrev);
                PrefetchIdLinks(ahead->m_idNext);
                // Letting go of a slot array reads its size on the base object's second line.
                if (ahead->m_slots) {
                    __builtin_prefetch(ahead->m_slots, 1);
                    __builtin_prefetch(&ahead->m_capacity);
                }
                ObjectTable_Prefetch(ahead->m_tableIndex);
            }
        }
    // And the node in its parent's list, with its neighbours there.
    if (flush != InstanceFlush::Resort && at + kNodesAhead < count)
        if (const CInstance* ahead = items[at + kNodesAhead]; ahead && ahead->m_listedIn)
            if (const ObjectInstanceNode* node = ahead->m_objectWithChildrenNode.sibling) {
                __builtin_prefetch(node->prev, 1);
                __builtin_prefetch(node->next, 1);
            }
}

int32_t InstanceArray_InMemoryOrder(const InstanceArray* array, CInstance** ordered)
{
    size_t count = 0;
    for (int32_t i = 0; i < array->count; i++)
        if (CInstance* instance = array->items[i]) ordered[count++] = instance;
    // Keyed by cache line: records lie at least a line apart, and a key that wraps
    // between far-apart blocks costs only locality. The pointers alone are sorted, half
    // the memory of keys beside them.
    std::vector<CInstance*>& scratch = g_addressScratch;
    scratch.resize(count);
    CInstance** sorted = RadixSort(ordered, scratch.data(), count, [](const CInstance* instance) {
        return uint32_t(reinterpret_cast<uintptr_t>(instance) >> 6);
    });
    if (sorted != ordered) std::copy(sorted, sorted + count, ordered);
    return int32_t(count);
}

CInstance* InstanceArray_Take(InstanceArray* array, int32_t at)
{
    CInstance* instance = array->items[at];
    if (instance) {
        instance->PendingAt(array->kind) = -1;
        array->items[at] = nullptr;
    }
    return instance;
}

void InstanceArray_Remove(InstanceArray* array, CInstance* instance)
{
    int32_t& at = instance->PendingAt(array->kind);
    if (at < 0) return;
    array->items[at] = nullptr;
    at = -1;
}

void InstanceArray_Empty(InstanceArray* array)
{
    for (int32_t i = 0; i < array->count; i++)
        if (array->items[i]) array->items[i]->PendingAt(array->kind) = -1;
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

void CInstanceList::GatherForInsert(CInstance* instance) { g_gathered.push_back(KeyOf(instance)); }

void CInstanceList::InsertGatheredByDepth(CInstanceList* list)
{
    InsertKeysByDepth(list, g_gathered);
    g_gathered.clear();
}

void Instance_FlushObjectChanges()
{
    CInstanceList* active = ActiveList();
    // Taking every changed instance out before putting any back gives the order of
    // re-inserting each in turn, unless one of them sits at a NaN depth, where the walks
    // of the others would stop: then they go one at a time. Only a list that has held a
    // NaN depth can hold one.
    const bool ordered = active && !active->hadNaN;
    bool oneAtATime = false;
    constexpr int32_t kAhead = 16;
    for (int32_t i = 0; i < g_objectChanges.count && active && !ordered && !oneAtATime; i++) {
        if (i + kAhead < g_objectChanges.count)
            if (const CInstance* ahead = g_objectChanges.items[i + kAhead])
                PrefetchSpan(&ahead->m_sortedDepth, &ahead->m_roomList);
        if (const CInstance* instance = g_objectChanges.items[i])
            oneAtATime = instance->m_roomList == active && std::isnan(instance->m_sortedDepth);
    }
    // One whose depth change is pending is taken out and put back by that flush, just
    // after this one, where in a list in depth order it lands as if it had been put back
    // here first: unless its new depth is NaN, it is left for that flush.
    const bool depthFlushMoves = ordered && !Instance_IsVersion2();
    std::vector<DepthKey>& relinked = g_depthKeys;
    relinked.clear();
    for (int32_t i = 0; i < g_objectChanges.count; i++) {
        InstanceArray_Prefetch(&g_objectChanges, i, depthFlushMoves ? InstanceFlush::Relist : InstanceFlush::Relink);
        CInstance* instance = InstanceArray_Take(&g_objectChanges, i);
        if (!instance) continue;
        instance->m_objectBeforeChange = nullptr;
        instance->LeaveObjectLists();
        // A deactivated instance belongs to no object's lists until it is activated.
        if (instance->m_instanceFlags & INSTANCE_DEACTIVATED) continue;
        if (instance->m_object) instance->m_object->AddInstance(instance);
        if (depthFlushMoves && instance->m_pendingAt[PENDING_DEPTH_CHANGE] >= 0 && !std::isnan(instance->m_depth))
            continue;
        if (!active || !CInstanceList::Remove(active, instance)) continue;
        if (oneAtATime) CInstanceList::InsertByDepth(active, instance);
        else relinked.push_back(KeyOf(instance));
    }
    InstanceArray_Empty(&g_objectChanges);
    InsertKeysByDepth(active, relinked);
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
    std::vector<DepthKey>& moved = g_depthKeys;
    moved.clear();
    // When they may be the whole list, the keys come first: if they are, the list is
    // emptied at once, and no neighbour of theirs is touched.
    const bool maybeAll = active && g_depthChanges.count >= active->count;
    for (int32_t i = 0; i < g_depthChanges.count; i++) {
        InstanceArray_Prefetch(&g_depthChanges, i, maybeAll ? InstanceFlush::Key : InstanceFlush::Resort);
        CInstance* instance = InstanceArray_Take(&g_depthChanges, i);
        if (!instance || (instance->m_instanceFlags & INSTANCE_DEACTIVATED) || !active) continue;
        if (maybeAll ? instance->m_roomList == active : CInstanceList::Remove(active, instance))
            moved.push_back(KeyOf(instance));
    }
    InstanceArray_Empty(&g_depthChanges);
    if (maybeAll && int32_t(moved.size()) == active->count) *active = CInstanceList{};
    else if (maybeAll) RemoveEach(active, moved);
    InsertKeysByDepth(active, moved);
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
