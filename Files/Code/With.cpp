// With-iteration over the instances a target names, and the with-list.
#include "Files/Code/With.h"

#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

namespace {
// Collects the instances a with target names and steps a block through them. WithIterator_Begin
// saves self and other, makes the last collected instance self and keeps the rest in an array
// behind a null sentinel. WithIterator_Next walks that array backwards, and WithIterator_End frees
// it and restores both pointers. Object targets pass through the one global with-list, which is
// drained before Begin returns, so each iterator runs on its own array.
const char* const kSource = "Files\\Code\\VM_Exec";

// The list is a ring through this head: empty means the head links to itself, and linking needs no
// null checks.
InstanceLink g_withList = {&g_withList, &g_withList, nullptr, nullptr};
int32_t g_withCount = 0;

void Unlink(InstanceLink* link)
{
    link->prev->next = link->next;
    link->next->prev = link->prev;
    link->next = link->prev = link;
    // WithList_AppendReport tells membership by the owner. Were it left set, the next append would
    // unlink again and the count would end one too low.
    link->owner = nullptr;
    g_withCount--;
}

void EmptyWithList()
{
    while (g_withList.next != &g_withList) Unlink(g_withList.next);
}

CInstance** NewList(int32_t entries)
{
    return static_cast<CInstance**>(
        Memory_Alloc(uint32_t(entries) * uint32_t(sizeof(CInstance*)), kSource, __LINE__, true));
}

struct RoomCollect {
    CInstance** list;
    int32_t count;
    int32_t filled;
    CInstance* last;
};

bool CountActive(CInstance* instance, void* context)
{
    if (instance->IsActive()) static_cast<RoomCollect*>(context)->count++;
    return true;
}

bool CollectActive(CInstance* instance, void* context)
{
    auto* c = static_cast<RoomCollect*>(context);
    if (!instance->IsActive()) return true;
    c->last = instance;
    // The count was lowered by one beforehand, so the final instance does not fit the array and is
    // kept only in `last`.
    if (c->filled < c->count) c->list[c->filled++] = instance;
    return true;
}

bool AppendActive(CInstance* instance, void* context)
{
    (void)context;
    if (instance->IsActive()) WithList_Append(instance);
    return true;
}

bool AppendPendingOfObject(CInstance* instance, void* context)
{
    // The pending walk is not limited to one object, so the instance's own index is compared here.
    if (instance->IsActive() && instance->m_objectIndex == *static_cast<int32_t*>(context)) WithList_Append(instance);
    return true;
}
} // namespace

// ---- with-list ----

bool WithList_AppendReport(CInstance* instance)
{
    InstanceLink* link = &instance->m_withLink;
    bool wasIn = link->owner == &g_withList;
    // An instance already listed moves to the end and is counted once, even if both walks in
    // WithIterator_Begin reach it.
    if (wasIn) Unlink(link);
    link->prev = g_withList.prev;
    link->next = &g_withList;
    g_withList.prev->next = link;
    g_withList.prev = link;
    link->owner = &g_withList;
    instance->m_tied = true;
    g_withCount++;
    return wasIn;
}

void WithList_Append(CInstance* instance) { WithList_AppendReport(instance); }

int32_t WithList_Count() { return g_withCount; }

CInstance** WithList_Drain(CInstance** array, CInstance** self)
{
    CInstance** end = array;
    *end++ = nullptr;
    while (g_withList.next != &g_withList) {
        InstanceLink* link = g_withList.next;
        Unlink(link);
        // Tested after the unlink, so an empty ring means this was the last one: A, B, C fills
        // null, A, B and sets self to C.
        if (g_withList.next == &g_withList) *self = link->instance;
        else *end++ = link->instance;
    }
    return end;
}

// ---- iterator ----

int32_t WithIterator_Begin(WithIterator* it, CInstance** self, CInstance** other, int32_t target)
{
    it->savedSelf = *self;
    it->savedOther = *other;
    it->list = nullptr;
    it->cursor = nullptr;
    int32_t result = 0;

    if (target == TARGET_SELF || target == TARGET_LOOKUP) {
        // The single entry is the sentinel, so the block runs once and the first WithIterator_Next
        // answers false.
        it->list = NewList(1);
        *other = it->savedSelf;
        result = 1;
    } else if (target == TARGET_OTHER) {
        it->list = NewList(1);
        *self = it->savedOther;
        *other = it->savedSelf;
        result = 1;
    } else if (target == TARGET_ALL) {
        RoomCollect c{nullptr, 0, 0, nullptr};
        Instance_ForEachInRoom(CountActive, &c);
        // Results of 0 and -1 leave self, other and the null list alone, so WithIterator_End still
        // works after them.
        if (c.count == 0) return 0;
        it->list = NewList(c.count);
        // Entry 0 stays the sentinel; entries 1 .. n - 1 take the first n - 1 instances.
        c.list = it->list + 1;
        c.count -= 1;
        Instance_ForEachInRoom(CollectActive, &c);
        result = c.count + 1;
        *self = c.last;
        *other = it->savedSelf;
    } else if (target == TARGET_LOCAL || target == TARGET_GLOBAL || target == TARGET_NOONE) {
        return -1;
    } else if (target < 0) {
        return 0;
    } else if (target < VARIABLE_SLOT_BASE) {
        if (!Object_Exists(target)) return 0;
        EmptyWithList();
        Instance_ForEachOfObject(target, AppendActive, nullptr);
        Instance_ForEachPending(AppendPendingOfObject, &target);
        // Read before the drain, which brings the count back to 0.
        int32_t n = g_withCount;
        if (n == 0) return 0;
        it->list = NewList(n);
        CInstance* last = nullptr;
        WithList_Drain(it->list, &last);
        *self = last;
        *other = it->savedSelf;
        result = n;
    } else {
        CInstance* instance = Instance_FindById(target);
        if (!instance || !instance->IsActive()) return 0;
        it->list = NewList(1);
        *self = instance;
        *other = it->savedSelf;
        result = 1;
    }
    // With three instances the array is null, A, B and self is C; the cursor starts at entry 3, so
    // the next calls give B, then A, then stop.
    it->cursor = it->list + result;
    return result;
}

bool WithIterator_Next(WithIterator* it, CInstance** self)
{
    if (!it->list) return false;
    it->cursor--;
    if (!*it->cursor) {
        // Stay on the sentinel: a further call answers false again.
        it->cursor++;
        return false;
    }
    *self = *it->cursor;
    return true;
}

void WithIterator_End(WithIterator* it, CInstance** self, CInstance** other)
{
    if (it->list) {
        Memory_Free(it->list);
        it->list = nullptr;
    }
    *self = it->savedSelf;
    *other = it->savedOther;
}
