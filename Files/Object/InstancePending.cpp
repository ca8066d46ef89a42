// The lists of instances changed during a pass (object, depth, activation) and their
// settling after the pass; the destroyed count; the real walks behind InstanceWorld.
#include "Files/Object/Instance.h"

#include "Files/Object/InstanceInternal.h"
#include "Files/Object/Object.h"
#include "Platform/MemoryManager.h"

#include <initializer_list>

bool g_InstanceActiveListChanged = false;
bool g_InstanceDeactivatedListChanged = false;

namespace {
const char* const kSource = "Files\\Object\\Instance_Pending";

InstanceArray g_objectChanges;
InstanceArray g_depthChanges;
InstanceArray g_activations;
InstanceArray g_deactivations;
int32_t g_destroyedCount = 0;

bool Contains(const InstanceArray& a, const CInstance* instance)
{
    for (int32_t i = 0; i < a.count; i++)
        if (a.items[i] == instance) return true;
    return false;
}

void Push(InstanceArray& a, CInstance* instance)
{
    if (a.count >= a.capacity) {
        a.capacity = a.capacity ? a.capacity * 2 : 16;
        a.items = static_cast<CInstance**>(
            Memory_Realloc(a.items, uint32_t(a.capacity) * uint32_t(sizeof(CInstance*)), kSource, __LINE__));
    }
    a.items[a.count++] = instance;
}

void PushOnce(InstanceArray& a, CInstance* instance)
{
    if (!Contains(a, instance)) Push(a, instance);
}

void Erase(InstanceArray& a, const CInstance* instance)
{
    int32_t kept = 0;
    for (int32_t i = 0; i < a.count; i++)
        if (a.items[i] != instance) a.items[kept++] = a.items[i];
    a.count = kept;
}

void Free(InstanceArray& a)
{
    Memory_Free(a.items);
    a = InstanceArray{};
}

CInstanceList* ActiveList() { return g_InstanceRoomHooks.activeList ? g_InstanceRoomHooks.activeList() : nullptr; }
CInstanceList* DeactivatedList()
{
    return g_InstanceRoomHooks.deactivatedList ? g_InstanceRoomHooks.deactivatedList() : nullptr;
}

bool InList(const CInstanceList* list, const CInstance* instance)
{
    for (const CInstance* at = list ? list->head : nullptr; at; at = at->m_roomNext)
        if (at == instance) return true;
    return false;
}

// Moves the instance to the list its flag now asks for.
void ApplyActivation(CInstance* instance, bool activate)
{
    if (g_InstanceRoomHooks.applyActivation) {
        g_InstanceRoomHooks.applyActivation(instance, activate);
        return;
    }
    CInstanceList* from = activate ? DeactivatedList() : ActiveList();
    CInstanceList* to = activate ? ActiveList() : DeactivatedList();
    if (!from || !to || !InList(from, instance)) return;
    CInstanceList::Remove(from, instance);
    CInstanceList::InsertByDepth(to, instance);
}
} // namespace

const InstanceArray& Instance_ObjectChangeArray() { return g_objectChanges; }
const InstanceArray& Instance_ActivationArray() { return g_activations; }
const InstanceArray& Instance_DeactivationArray() { return g_deactivations; }

void Instance_QueueObjectChange(CInstance* instance) { PushOnce(g_objectChanges, instance); }
void Instance_QueueDepthChange(CInstance* instance) { PushOnce(g_depthChanges, instance); }

void Instance_QueueActivation(CInstance* instance, bool activate)
{
    instance->SetDeactivated(!activate);
    // The opposite request of the same pass is dropped: the last one wins.
    Erase(activate ? g_deactivations : g_activations, instance);
    PushOnce(activate ? g_activations : g_deactivations, instance);
}

void Instance_RemoveFromPendingLists(CInstance* instance)
{
    Erase(g_objectChanges, instance);
    Erase(g_depthChanges, instance);
    Erase(g_activations, instance);
    Erase(g_deactivations, instance);
}

void Instance_ClearPendingLists()
{
    Free(g_objectChanges);
    Free(g_depthChanges);
    Free(g_activations);
    Free(g_deactivations);
}

int32_t Instance_DestroyedCount() { return g_destroyedCount; }
void Instance_ResetDestroyedCount() { g_destroyedCount = 0; }
void Instance_CountDestroyed() { g_destroyedCount++; }

void CInstance::Relink()
{
    if (m_objectBeforeChange) {
        m_objectBeforeChange->RemoveInstance(this);
        m_objectBeforeChange = nullptr;
    }
    if (m_object) m_object->AddInstance(this);
    CInstanceList* active = ActiveList();
    if (!(m_instanceFlags & INSTANCE_DEACTIVATED) && active && InList(active, this)) {
        CInstanceList::Remove(active, this);
        CInstanceList::InsertByDepth(active, this);
    }
}

int32_t Instance_FreeDestroyedIn(CInstanceList* list)
{
    int32_t removed = 0;
    for (CInstance* at = list->head; at;) {
        CInstance* next = at->m_roomNext;
        if (at->m_instanceFlags & INSTANCE_DESTROYED) {
            CInstanceList::Remove(list, at);
            Instance_RemoveFromIdMap(at);
            delete at;
            removed++;
        }
        at = next;
    }
    return removed;
}

void Instance_FlushPending()
{
    // Object changes first, so a changed depth is sorted once with the new object.
    while (g_objectChanges.count) {
        CInstance* instance = g_objectChanges.items[--g_objectChanges.count];
        Erase(g_depthChanges, instance);
        instance->Relink();
    }
    CInstanceList* active = ActiveList();
    while (g_depthChanges.count) {
        CInstance* instance = g_depthChanges.items[--g_depthChanges.count];
        if (active && !(instance->m_instanceFlags & INSTANCE_DEACTIVATED) && InList(active, instance)) {
            CInstanceList::Remove(active, instance);
            CInstanceList::InsertByDepth(active, instance);
        }
    }
    if (g_destroyedCount && g_InstanceRoomHooks.removeDestroyed) {
        g_InstanceRoomHooks.removeDestroyed();
        g_destroyedCount = 0;
    }
    while (g_activations.count) {
        CInstance* instance = g_activations.items[0];
        Erase(g_activations, instance);
        ApplyActivation(instance, true);
    }
    while (g_deactivations.count) {
        CInstance* instance = g_deactivations.items[0];
        Erase(g_deactivations, instance);
        ApplyActivation(instance, false);
    }
}

// ---- the real world behind variable access and with-iteration ----

namespace {
void WalkRoom(InstanceVisitor visit, void* context)
{
    CInstanceList* list = ActiveList();
    for (CInstance* at = list ? list->head : nullptr; at;) {
        CInstance* next = at->m_roomNext;
        if (!visit(at, context)) return;
        at = next;
    }
}

void WalkObject(int32_t objectIndex, InstanceVisitor visit, void* context)
{
    CObjectLM* object = Object_Get(objectIndex);
    for (ObjectInstanceNode* n = object ? object->m_instancesWithChildren.first : nullptr; n;) {
        ObjectInstanceNode* next = n->next;
        if (!visit(n->instance, context)) return;
        n = next;
    }
}

void WalkPending(InstanceVisitor visit, void* context)
{
    for (const InstanceArray* a : {&g_objectChanges, &g_activations, &g_deactivations})
        for (int32_t i = 0; i < a->count; i++)
            if (!visit(a->items[i], context)) return;
}

bool ObjectExists(int32_t index) { return Object_Exists(index); }
const char* ObjectName(int32_t index) { return Object_Exists(index) ? Object_GetName(index) : nullptr; }
bool ObjectIsA(int32_t index, int32_t ancestor)
{
    if (index == ancestor) return true;
    CObjectLM* object = Object_Get(index);
    return object && object->HasAncestor(ancestor);
}

const InstanceWorld kRealWorld = {WalkRoom, WalkObject, WalkPending, Instance_FindById, ObjectExists, ObjectName, ObjectIsA};
InstanceWorld g_world = kRealWorld;
} // namespace

void Instance_SetWorld(const InstanceWorld* world) { g_world = world ? *world : kRealWorld; }
const InstanceWorld& Instance_World() { return g_world; }
