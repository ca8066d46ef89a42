// Creating instances by code, destroying them, and iterating over a target's instances.
#include "Files/Object/Instance.h"

#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Event.h"
#include "Files/Object/InstanceInternal.h"
#include "Files/Object/Object.h"
#include "Files/Room/Layer.h"
#include "Files/Room/Room.h"

#include <cstdio>

namespace {
// The stages CInstanceIterator goes through, kept in m_source. An object target starts at
// SOURCE_OBJECT_LIST and passes through the changes, the activations and, when asked for, the
// deactivated list, in that order, before it ends at SOURCE_NONE.
enum : int32_t {
    SOURCE_NONE,
    SOURCE_SINGLE,
    SOURCE_ROOM,
    SOURCE_OBJECT_LIST,
    SOURCE_OBJECT_CHANGES,
    SOURCE_ACTIVATIONS,
    SOURCE_DEACTIVATED_LIST,
};

// The room makes the instance: a new id, the constructor with lists joined, the physics
// body, the depth-ordered list, the id map, the layer, the collision tree. `depth` null:
// the object's depth; `layer` -1: no layer asked for.
CInstance* MakeInRoom(float x, float y, int32_t objectIndex, const float* depth, int32_t layerId)
{
    // This check comes first, so a bad object index is reported even without a room; a missing
    // room alone gives null with no message.
    if (!Object_Exists(objectIndex)) {
        char message[96];
        snprintf(message, sizeof message, "Creating instance for non-existing object: %d", objectIndex);
        Error_ReportWithCallStack(message, false);
        return nullptr;
    }
    if (!Run_Room) return nullptr;
    // A layer id of 0 or more wins over a depth. The lookup's result is passed straight on, so the
    // layer callers check beforehand that the layer exists.
    if (layerId >= 0) return Run_Room->CreateInstanceOnLayer(x, y, Room_FindLayerById(Run_Room, layerId), objectIndex);
    if (depth) return Run_Room->CreateInstanceAtDepth(x, y, *depth, objectIndex);
    return Run_Room->CreateInstance(x, y, objectIndex);
}

// Both events run with the instance in both roles. INSTANCE_CREATED is set here only after them.
// The object index is read again for the second event, so a change of object made in the first
// decides whose create event runs.
CInstance* RunCreation(CInstance* instance)
{
    if (!instance) return nullptr;
    Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_PRECREATE, 0);
    Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_CREATE, 0);
    instance->m_instanceFlags |= INSTANCE_CREATED;
    return instance;
}

CInstanceList* RoomList(bool deactivated)
{
    if (!Run_Room) return nullptr;
    return deactivated ? &Run_Room->m_deactivated : &Run_Room->m_active;
}
} // namespace

CInstance* Instance_CreateAt(float x, float y, int32_t objectIndex)
{
    return RunCreation(MakeInRoom(x, y, objectIndex, nullptr, -1));
}

CInstance* Instance_CreateMoving(float x, float y, int32_t objectIndex, float speed, float direction)
{
    CInstance* made = MakeInRoom(x, y, objectIndex, nullptr, -1);
    // Speed and direction go in before RunCreation, so the events see the motion and whatever they
    // set themselves is kept.
    if (made) {
        made->SetSpeed(speed);
        made->SetDirection(direction);
    }
    return RunCreation(made);
}

CInstance* Instance_Create(float x, float y, float depth, int32_t objectIndex)
{
    return RunCreation(MakeInRoom(x, y, objectIndex, &depth, -1));
}

CInstance* Instance_CreateOnLayer(float x, float y, int32_t layerId, int32_t objectIndex)
{
    // An unknown object skips this message and goes on to MakeInRoom, which reports the object
    // instead.
    if (Object_Exists(objectIndex) && !(Run_Room && Room_FindLayerById(Run_Room, layerId))) {
        DebugConsole->Output("Specified layer does not exist\n");
        return nullptr;
    }
    return RunCreation(MakeInRoom(x, y, objectIndex, nullptr, layerId));
}

CInstance* Instance_CreateOnNamedLayer(float x, float y, const char* layerName, int32_t objectIndex)
{
    CLayer* found = Run_Room ? Room_FindLayerByName(Run_Room, layerName) : nullptr;
    int32_t layer = found ? found->m_id : -1;
    if (Object_Exists(objectIndex) && layer < 0) {
        Error_Raise("instance_create_layer :: specified layer \"%s\" does not exist", layerName ? layerName : "");
        return nullptr;
    }
    return RunCreation(MakeInRoom(x, y, objectIndex, nullptr, layer));
}

void Instance_Destroy(CInstance* instance)
{
    // The flag is set before the events run, so a destroy event that destroys its own instance
    // again returns here instead of recursing.
    if (!instance || (instance->m_instanceFlags & INSTANCE_DESTROYING)) return;
    instance->m_instanceFlags |= INSTANCE_DESTROYING;
    Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_DESTROY, 0);
    Instance_PerformEvent(instance, instance, instance->m_objectIndex, EVENT_CLEANUP, 0);
    Instance_MarkDestroyed(instance);
    // The list is chosen after the events, so an activation or deactivation they did is taken into
    // account.
    if (instance->m_instanceFlags & INSTANCE_DEACTIVATED) g_InstanceDeactivatedListChanged = true;
    else g_InstanceActiveListChanged = true;
}

void Instance_DestroyAtPoint(float x, float y)
{
    CInstanceList* list = RoomList(false);
    if (!list) return;
    for (CInstance* at = list->head; at;) {
        // The next link is read before the destruction, whose events can run other code on the
        // instance.
        CInstance* next = at->m_roomNext;
        if (at->CollisionPoint(x, y, true)) Instance_Destroy(at);
        at = next;
    }
}

// ---- the iterator ----

void CInstanceIterator::Begin(int32_t target, CInstance* self, CInstance* other, bool includeDeactivated)
{
    m_target = target;
    m_includeDeactivated = includeDeactivated;
    m_current = nullptr;
    m_source = SOURCE_NONE;
    // A null self or other gives an empty iteration, as do negative targets below -3, which match
    // no branch.
    if (target == -1 || target == -2) {
        m_source = SOURCE_SINGLE;
        m_current = target == -1 ? self : other;
    } else if (target == -3) {
        m_source = SOURCE_ROOM;
        CInstanceList* list = RoomList(false);
        m_current = list ? list->head : nullptr;
    } else if (target >= OBJECT_INDEX_LIMIT) {
        m_source = SOURCE_SINGLE;
        m_current = Instance_FindById(target);
    } else if (target >= 0) {
        m_source = SOURCE_OBJECT_LIST;
        CObjectLM* object = Object_Get(target);
        m_nodeAt = object ? object->m_instancesWithChildren.first : nullptr;
        Settle();
    }
}

// Finds the next instance of an object target from the current position onwards.
void CInstanceIterator::Settle()
{
    for (;;) {
        switch (m_source) {
        case SOURCE_OBJECT_LIST:
            if (m_nodeAt) {
                m_current = static_cast<const ObjectInstanceNode*>(m_nodeAt)->instance;
                return;
            }
            m_source = SOURCE_OBJECT_CHANGES;
            m_arrayAt = 0;
            break;
        case SOURCE_OBJECT_CHANGES:
        case SOURCE_ACTIVATIONS: {
            const InstanceArray& a =
                m_source == SOURCE_OBJECT_CHANGES ? Instance_ObjectChanges() : Instance_Activations();
            // Null slots are stepped over. The index has to equal the target itself here, while
            // the deactivated list further down takes descendants too. The count is read afresh at
            // each call, so entries added during a loop can still be reached.
            while (m_arrayAt < a.count && (!a.items[m_arrayAt] || a.items[m_arrayAt]->m_objectIndex != m_target))
                m_arrayAt++;
            if (m_arrayAt < a.count) {
                m_current = a.items[m_arrayAt];
                return;
            }
            m_arrayAt = 0;
            if (m_source == SOURCE_OBJECT_CHANGES) {
                m_source = SOURCE_ACTIVATIONS;
            } else if (m_includeDeactivated) {
                m_source = SOURCE_DEACTIVATED_LIST;
                CInstanceList* list = RoomList(true);
                m_roomAt = list ? list->head : nullptr;
            } else {
                m_source = SOURCE_NONE;
            }
            break;
        }
        case SOURCE_DEACTIVATED_LIST:
            while (m_roomAt) {
                CObjectLM* object = Object_Get(m_roomAt->m_objectIndex);
                // This break leaves the while with m_roomAt on the match; without a match m_roomAt
                // ends as null, which closes the iteration below.
                if (m_roomAt->m_objectIndex == m_target || (object && object->HasAncestor(m_target))) break;
                m_roomAt = m_roomAt->m_roomNext;
            }
            m_current = m_roomAt;
            if (!m_current) m_source = SOURCE_NONE;
            return;
        default: m_current = nullptr; return;
        }
    }
}

void CInstanceIterator::Advance()
{
    switch (m_source) {
    case SOURCE_SINGLE: m_current = nullptr; m_source = SOURCE_NONE; return;
    case SOURCE_ROOM: m_current = m_current ? m_current->m_roomNext : nullptr; return;
    // The link is read only now, so the node has to outlive the loop body that handled its
    // instance.
    case SOURCE_OBJECT_LIST: m_nodeAt = static_cast<const ObjectInstanceNode*>(m_nodeAt)->next; break;
    case SOURCE_OBJECT_CHANGES:
    case SOURCE_ACTIVATIONS: m_arrayAt++; break;
    case SOURCE_DEACTIVATED_LIST: m_roomAt = m_roomAt ? m_roomAt->m_roomNext : nullptr; break;
    default: m_current = nullptr; return;
    }
    // The object stages move their cursor by one; Settle then skips to the next match or the next
    // stage.
    Settle();
}
