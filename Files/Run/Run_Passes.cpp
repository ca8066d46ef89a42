// The per-step event passes over the per-event object lists.
#include "Files/Run/Run_Passes.h"

#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"

namespace {
enum : int32_t {
    OTHER_ANIMATION_END = 7,
    DRAW_NORMAL = 0,
    DRAW_GUI = 64,
    DRAW_BEGIN = 72,
    DRAW_END = 73,
    DRAW_GUI_BEGIN = 74,
    DRAW_GUI_END = 75,
    DRAW_PRE = 76,
    DRAW_POST = 77,
};

bool Skipped(const CInstance* instance, uint64_t stamp)
{
    return !instance->IsActive() || instance->m_creationStamp > stamp;
}

// Calls `visit` for every instance that the pass may reach, with its object, object by
// object.
template <typename Visit>
void ForEachListed(int32_t type, int32_t subtype, uint64_t stamp, Visit visit)
{
    int32_t count = 0;
    const int32_t* objects = Object_GetEventList(type, subtype, &count);
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* object = Object_Get(objects[i]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->m_instances.first; node;) {
            ObjectInstanceNode* next = node->next;
            if (!Skipped(node->instance, stamp)) visit(node->instance, object);
            node = next;
        }
    }
}

// The fields of an instance that the pre-pass reads and writes.
void Prefetch(CInstance* instance)
{
    if (!instance) return;
    __builtin_prefetch(&instance->m_roomNext, 1);
    __builtin_prefetch(&instance->m_imageSpeed, 1);
    __builtin_prefetch(&instance->m_yprevious, 1);
}

// Whether any instance is of an object that has the event.
bool AnyListedInstance(int32_t type, int32_t subtype)
{
    int32_t count = 0;
    const int32_t* objects = Object_GetEventList(type, subtype, &count);
    for (int32_t i = 0; i < count; i++) {
        CObjectLM* object = Object_Get(objects[i]);
        if (object && object->m_instances.count > 0) return true;
    }
    return false;
}
} // namespace

void Run_RemoveDestroyed()
{
    if (Run_Room) Run_Room->RemoveDestroyedInstances();
    else InstanceArray_Empty(&Instance_Destroyed());
}

CInstanceList* Run_ActiveList() { return Run_Room ? &Run_Room->m_active : nullptr; }

void Run_PerformListedEvent(int32_t type, int32_t subtype, bool (*accept)(CInstance*))
{
    uint64_t stamp = Instance_BeginPass();
    ForEachListed(type, subtype, stamp, [=](CInstance* instance, CObjectLM* object) {
        if (!accept || accept(instance)) Instance_PerformObjectEvent(instance, instance, object, type, subtype);
    });
}

void Instance_StepEvents(int32_t subtype) { Run_PerformListedEvent(EVENT_STEP, subtype); }

void Run_AlarmPass()
{
    uint64_t stamp = Instance_BeginPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; alarm++) {
        ForEachListed(EVENT_ALARM, alarm, stamp, [alarm](CInstance* instance, CObjectLM* object) {
            if (instance->m_alarm[alarm] < 0) return;
            if (--instance->m_alarm[alarm] == 0)
                Instance_PerformObjectEvent(instance, instance, object, EVENT_ALARM, alarm);
        });
    }
}

void Run_InstancePrePass(bool* anyTimeline)
{
    *anyTimeline = false;
    CInstanceList* list = Run_ActiveList();
    if (!list) return;
    for (CInstance* at = list->head; at;) {
        CInstance* next = at->m_roomNext;
        // A big room outgrows the caches, and its list is known one link at a time: the
        // next instance is fetched while this one is worked on.
        Prefetch(next);
        if (at->IsActive()) {
            at->m_xprevious = at->m_x;
            at->m_yprevious = at->m_y;
            if (at->HasPathTimeline()) at->SetPathPositionPrevious(at->PathTimeline().pathPosition);
            if (at->m_instanceFlags & INSTANCE_TIMELINE_RUNNING) *anyTimeline = true;

            at->m_imageIndex += at->m_imageSpeed;
            // An instance without frames has no animation to end.
            float frames = at->GetImageNumber();
            bool ended = false;
            if (frames > 0 && at->m_imageIndex >= frames) {
                at->m_imageIndex -= frames;
                ended = true;
            } else if (frames > 0 && at->m_imageIndex < 0) {
                at->m_imageIndex += frames;
                ended = true;
            }
            if (ended) Instance_PerformEvent(at, at, at->m_objectIndex, EVENT_OTHER, OTHER_ANIMATION_END);
        }
        at = next;
    }
}

void Run_DrawEvents()
{
    static const int32_t kPasses[] = {DRAW_PRE, DRAW_BEGIN, DRAW_NORMAL, DRAW_END,
                                      DRAW_POST, DRAW_GUI_BEGIN, DRAW_GUI, DRAW_GUI_END};
    for (int32_t subtype : kPasses) {
        CInstanceList* list = Run_ActiveList();
        if (!list) return;
        uint64_t stamp = Instance_BeginPass();
        // Nothing is drawn here but events: without an instance of an object that has
        // this one, the pass has nobody to visit.
        if (!AnyListedInstance(EVENT_DRAW, subtype)) continue;
        int32_t slot = Event_Slot(EVENT_DRAW, subtype);
        // Deepest first, as layers are drawn.
        for (CInstance* at = list->tail; at;) {
            CInstance* previous = at->m_roomPrev;
            CObjectLM* object = at->m_object;
            if (object && object->m_events.AtSlot(slot) && (at->m_instanceFlags & INSTANCE_VISIBLE) &&
                !Skipped(at, stamp))
                Instance_PerformObjectEvent(at, at, object, EVENT_DRAW, subtype);
            at = previous;
        }
    }
}
