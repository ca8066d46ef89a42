// Event dispatch: the gates by pending room change and pending error, the lookup in an
// object's event map with its nesting limit, the current-event state, event_inherited
// and the timeline moment runner.
#pragma once

#include <cstdint>

class CInstance;
class CObjectLM;
struct ErrorLocation;

// The current-event state; event_type is -1 outside any event.
extern int32_t g_EventObject;
extern int32_t g_EventType;
extern int32_t g_EventNumber;
// PerformEvent calls in progress.
extern int32_t g_EventRecursionDepth;
constexpr int32_t EVENT_RECURSION_LIMIT = 32;

// The built-in variable argument_relative, cleared while an event runs.
extern int32_t g_ArgumentRelative;

void Instance_PerformEventAll(int32_t type, int32_t subtype);
void Instance_PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
void Instance_PerformOwnEvent(CInstance* self, CInstance* other, int32_t type, int32_t subtype);
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t subtype);
// The same two for a caller that holds the object record already (the passes walk the
// objects' own instance lists), without looking the index up.
void Instance_PerformObjectEvent(CInstance* self, CInstance* other, CObjectLM* object, int32_t type, int32_t subtype);
void PerformObjectEvent(CInstance* self, CInstance* other, CObjectLM* object, int32_t type, int32_t subtype);
// The core of event_inherited: the running event of the owner's parent, on self.
void Event_PerformInherited(CInstance* self, CInstance* other);
void Timeline_PerformMoment(CInstance* self, CInstance* other, int32_t timelineIndex, int32_t moment);

// The event part of an error's location (type, number, and the object, time line or
// room whose code runs).
void Event_DescribeLocation(ErrorLocation* location);
// Resets the current-event state.
void Event_Init();
