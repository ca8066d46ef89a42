// Event dispatch from the passes, builtins and other events to the compiled event code.
#include "Files/Object/Event.h"

#include "Files/Code/Code.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Room/RoomTable.h"
#include "Files/Run/Run.h"
#include "Files/Script/Script.h"
#include "Files/Timeline/Timeline.h"

int32_t g_EventObject = 0;
int32_t g_EventType = -1;
int32_t g_EventNumber = 0;
int32_t g_EventRecursionDepth = 0;
int32_t g_ArgumentRelative = 0;

namespace {
int32_t RoomChangeCode() { return g_RoomChangeCode; }
CInstanceList* ActiveList() { return Run_Room ? &Run_Room->m_active : nullptr; }
bool RoomPersistent() { return Run_Room && Run_Room->m_persistent; }

// The events that still run while a room change is pending.
bool RunsDuringRoomChange(CInstance* self, int32_t type)
{
    bool kind = type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER ||
                type == EVENT_PRECREATE;
    return kind && ((self && (self->m_instanceFlags & INSTANCE_PERSISTENT)) || RoomPersistent());
}

// False when a pending room change or a pending error drops the event.
bool PassesGate(CInstance* self, int32_t type)
{
    if (type == EVENT_CLEANUP) return !g_ErrorPending;
    return RoomChangeCode() == -1 || RunsDuringRoomChange(self, type);
}

struct SavedEvent {
    int32_t object = g_EventObject;
    int32_t type = g_EventType;
    int32_t number = g_EventNumber;
    ~SavedEvent()
    {
        g_EventObject = object;
        g_EventType = type;
        g_EventNumber = number;
    }
};
} // namespace

void CEvent::Execute(CInstance* self, CInstance* other)
{
    if (!m_code) return;
    int32_t relative = g_ArgumentRelative;
    g_ArgumentRelative = 0;
    Code_RunForEffect(self, other, m_code);
    g_ArgumentRelative = relative;
}

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    if (CObjectLM* object = Object_Get(objectIndex)) PerformObjectEvent(self, other, object, type, subtype);
}

namespace {
__attribute__((noinline)) void RunFoundEvent(CInstance* self, CInstance* other, CEvent* event, int32_t type,
                                             int32_t subtype)
{
    if (++g_EventRecursionDepth > EVENT_RECURSION_LIMIT) {
        Error_ReportWithCallStack(
            "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting", true);
        g_EventRecursionDepth--;
        return;
    }
    SavedEvent saved;
    g_EventType = type;
    g_EventObject = event->m_owner;
    g_EventNumber = subtype;
    event->Execute(self, other);
    g_EventRecursionDepth--;
}

__attribute__((noinline)) void RunHashedEvent(CInstance* self, CInstance* other, const CObjectLM* object,
                                              int32_t type, int32_t subtype)
{
    if (CEvent* event = object->m_events.Find(Event_Key(type, subtype)))
        RunFoundEvent(self, other, event, type, subtype);
}

// Whether running `event` would run no code: it and each level that it hands over to
// only call event_inherited, up to an object without the event or an event without code.
// Every object's PreCreate is such a chain. The run's one trace, the cleared error flag,
// is left as the run leaves it. A chain that meets other code, code that does not run
// straight, or more levels than the nesting limit leaves room for runs as it is.
__attribute__((noinline)) bool ComesToNothing(CInstance* self, const CEvent* event, int32_t slot, int32_t type)
{
    for (int32_t depth = g_EventRecursionDepth + 1; depth <= EVENT_RECURSION_LIMIT; depth++) {
        if (!event->m_code) return true;
        if (!event->m_onlyInherits || !Code_PlainFunction(event->m_code)) return false;
        g_ErrorPending = false;
        if (!self) return true;
        const CObjectLM* owner = Object_Get(event->m_owner);
        CObjectLM* parent = owner ? Object_Get(owner->m_parentIndex) : nullptr;
        if (!parent || !PassesGate(self, type)) return true;
        event = parent->m_events.AtSlot(slot);
        if (!event) return true;
    }
    return false;
}
} // namespace

// The event is found apart from its run: one with a slot, as nearly all are, goes to its
// run without this function saving self and other across the hash lookup of the rest.
void PerformObjectEvent(CInstance* self, CInstance* other, CObjectLM* object, int32_t type, int32_t subtype)
{
    const int32_t slot = Event_Slot(type, subtype);
    if (slot < 0) return RunHashedEvent(self, other, object, type, subtype);
    CEvent* event = object->m_events.AtSlot(slot);
    if (!event || (event->m_onlyInherits && ComesToNothing(self, event, slot, type))) return;
    RunFoundEvent(self, other, event, type, subtype);
}

void Instance_PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype)
{
    if (PassesGate(self, type)) PerformEvent(self, other, objectIndex, type, subtype);
}

void Instance_PerformObjectEvent(CInstance* self, CInstance* other, CObjectLM* object, int32_t type, int32_t subtype)
{
    if (PassesGate(self, type)) PerformObjectEvent(self, other, object, type, subtype);
}

void Instance_PerformOwnEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype)
{
    if (self) Instance_PerformEvent(self, other, self->m_objectIndex, type, subtype);
}

void Instance_PerformEventAll(int32_t type, int32_t subtype)
{
    CInstanceList* list = ActiveList();
    if (RoomChangeCode() != -1 || !list) return;
    bool changing = false;
    for (CInstance* at = list->head; at;) {
        CInstance* next = at->m_roomNext;
        if (at->IsActive()) {
            bool run = type == EVENT_CLEANUP ? !g_ErrorPending : !changing || RunsDuringRoomChange(at, type);
            if (run) PerformEvent(at, at, at->m_objectIndex, type, subtype);
            changing = RoomChangeCode() != -1;
            // The room itself may have gone during the event.
            if (!ActiveList()) return;
        }
        at = next;
    }
}

namespace {
__attribute__((noinline)) void PerformInheritedLookingUp(CInstance* self, CInstance* other)
{
    CObjectLM* object = Object_Get(g_EventObject);
    CObjectLM* parent = object ? Object_Get(object->m_parentIndex) : nullptr;
    if (parent) Instance_PerformObjectEvent(self, other, parent, g_EventType, g_EventNumber);
}
} // namespace

void Event_PerformInherited(CInstance* self, CInstance* other)
{
    // Below the top of a chain the owner and its parent are both in the list by index:
    // such a level goes on to the parent's event without a frame here, which the table's
    // lookups would need.
    const CObjectLM* object = Object_InList(g_EventObject) ? g_ObjectByIndex[uint32_t(g_EventObject)] : nullptr;
    if (!object || !Object_InList(object->m_parentIndex)) return PerformInheritedLookingUp(self, other);
    if (CObjectLM* parent = g_ObjectByIndex[uint32_t(object->m_parentIndex)])
        Instance_PerformObjectEvent(self, other, parent, g_EventType, g_EventNumber);
}

void Timeline_PerformMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment)
{
    if (RoomChangeCode() != -1) return;
    const CTimeLine* timeline = Timeline_Get(timelineIndex);
    const uintptr_t word = timeline ? timeline->GetMomentEvent(moment) : 0;
    if (!word) return;
    const int32_t time = timeline->GetMomentTime(moment);
    SavedEvent saved;
    g_EventObject = timelineIndex;
    g_EventType = EVENT_TIMELINE;
    g_EventNumber = time;
    if (word & 1) {
        ScriptValue result{};
        Script_CallByIndex(int32_t(word >> 1), self, other, 0, &result, nullptr);
        ScriptValue_Release(&result);
    } else {
        reinterpret_cast<CEvent*>(word)->Execute(self, other);
    }
}

void Event_DescribeLocation(ErrorLocation* location)
{
    location->eventType = g_EventType;
    location->eventSubtype = g_EventNumber;
    if (g_EventType == EVENT_TIMELINE) location->timelineName = Timeline_GetName(g_EventObject);
    else if (g_EventType == EVENT_ROOM_CREATION) location->roomName = Room_GetName(g_CurrentRoomIndex);
    else location->objectName = Object_GetName(g_EventObject);
}

void Event_Init()
{
    g_EventObject = 0;
    g_EventType = -1;
    g_EventNumber = 0;
    g_EventRecursionDepth = 0;
}
