// The timeline pass: each active instance that runs a timeline advances its position by
// its speed and runs the moments it passes, forwards or backwards, looping when asked.
#include "Files/Timeline/Timeline.h"

#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"

namespace {
// Moments first..end-1, ascending, or first down to end+1 when running backwards. The
// timeline is looked up by index for every moment, since a moment may change or delete it.
void RunMoments(CInstance* instance, int32_t timeline, int32_t first, int32_t end, bool backwards)
{
    if (!backwards)
        for (int32_t i = first; i < end; i++) Timeline_PerformMoment(instance, instance, timeline, i);
    else
        for (int32_t i = first; i > end; i--) Timeline_PerformMoment(instance, instance, timeline, i);
}

void Advance(CInstance* instance)
{
    InstancePathTimeline* state = instance->m_pathTimeline;
    if (!state) return;
    const int32_t index = state->timelineIndex;
    const CTimeLine* timeline = Timeline_Get(index);
    if (!timeline || timeline->GetMomentCount() == 0) return;

    const float p = state->timelinePosition;
    const float s = state->timelineSpeed;
    // Speed 0 catches up with a position the game moved since the last pass.
    const double from = s == 0 ? double(state->timelinePositionPrevious) : double(p);
    const double to = s == 0 ? double(p) : double(p) + s;
    // Backwards the moments run are those after p + s up to p, mirroring the forward
    // run's p up to before p + s.
    if (s >= 0) RunMoments(instance, index, timeline->FindMoment(from), timeline->FindMoment(to), false);
    else RunMoments(instance, index, timeline->FindMomentBefore(from), timeline->FindMomentBefore(to), true);

    state = instance->m_pathTimeline;
    if (state->timelinePosition == p) state->timelinePosition = p + s;
    state->timelinePositionPrevious = p;
    if (!(instance->m_instanceFlags & INSTANCE_TIMELINE_LOOP)) return;
    timeline = Timeline_Get(index);
    const int32_t moments = timeline ? timeline->GetMomentCount() : 0;
    if (moments == 0) return;
    const int32_t lastTime = timeline->GetMomentTime(moments - 1);
    if (s >= 0 && state->timelinePosition > float(lastTime)) state->timelinePosition = 0;
    else if (s < 0 && state->timelinePosition < 0) state->timelinePosition = float(lastTime);
}
} // namespace

void Run_TimelinePass()
{
    if (!Run_Room) return;
    const uint64_t stamp = Instance_BeginPass();
    Timeline_RetireEvents(true);
    for (CInstance* at = Run_Room->m_active.head; at;) {
        CInstance* next = at->m_roomNext;
        if (at->IsActive() && at->m_creationStamp <= stamp && (at->m_instanceFlags & INSTANCE_TIMELINE_RUNNING))
            Advance(at);
        at = next;
    }
    Timeline_RetireEvents(false);
}
