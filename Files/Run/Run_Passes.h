// The per-step event passes: step events, alarms, the instance pre-pass with image
// animation, and the stand-in draw pass used until the renderer draws the screen.
#pragma once

#include <cstdint>

enum : int32_t {
    STEP_NORMAL = 0,
    STEP_BEGIN = 1,
    STEP_END = 2,
};

class CInstance;

// Performs (type, subtype) on every instance of the objects listed for it, object by
// object in list order; an instance created during the pass, destroyed or deactivated
// is skipped, and with `accept` so is every instance it refuses.
void Run_PerformListedEvent(int32_t type, int32_t subtype, bool (*accept)(CInstance*) = nullptr);
// The same for a pass whose stamp was drawn earlier: instances made since are skipped.
void Run_PerformListedEventSince(uint64_t stamp, int32_t type, int32_t subtype);
// Run_PerformListedEvent of Step event `subtype`.
void Instance_StepEvents(int32_t subtype);
// Counts alarms down and raises those that reach 0.
void Run_AlarmPass();
// Friction, gravity, paths and speeds of every active instance, with End of Path events;
// or, when the room has a physics world, the world's frame step. True in the second case:
// the world raised the frame's collision events.
bool Run_Motion(bool anyPath = false);
// Outside Room, Intersect Boundary, and Outside and Boundary of each visible view.
void Run_BoundaryPass();
// Previous positions and image animation; tells whether any instance runs a timeline and
// whether any has a path.
void Run_InstancePrePass(bool* anyTimeline, bool* anyPath = nullptr);
// The room removes its destroyed instances.
void Run_RemoveDestroyed();
// The room's active list, or null between rooms.
struct CInstanceList* Run_ActiveList();
