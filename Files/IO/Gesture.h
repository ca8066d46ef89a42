// Gesture recognition over the mouse devices' button 1 and positions: taps, double taps,
// drags and flicks of one finger, pinches and rotations of two, raised as gesture events
// on the instances under them with a map of details in `event_data`.
#pragma once

#include <cstdint>
#include <vector>

// The longest time a setting holds, in seconds either way.
constexpr int32_t kGestureLongestTime = 1000000;

// The recognisers' settings; times in microseconds, distances in inches, angles in degrees.
struct GestureSettings {
    int64_t dragTime = 160000;
    float dragDistance = 0.1f;
    float flickSpeed = 2.0f; // inches per second
    int64_t doubleTapTime = 100000;
    float doubleTapDistance = 0.1f;
    float pinchDistance = 0.1f;
    float pinchAngleTowards = 45.0f;
    float pinchAngleAway = 45.0f;
    float oppositeMotionAngle = 45.0f;
    float rotateAngle = 5.0f;
    int64_t rotateTime = 160000;
    bool tapCount = true;
};
extern GestureSettings g_GestureSettings;

// The gesture kinds of events (subtypes of event type 13); the global forms are 64 above.
enum : int32_t {
    GESTURE_TAP = 0,
    GESTURE_DOUBLE_TAP = 1,
    GESTURE_DRAG_START = 2,
    GESTURE_DRAGGING = 3,
    GESTURE_DRAG_END = 4,
    GESTURE_FLICK = 5,
    GESTURE_PINCH_START = 6,
    GESTURE_PINCH_IN = 7,
    GESTURE_PINCH_OUT = 8,
    GESTURE_PINCH_END = 9,
    GESTURE_ROTATE_START = 10,
    GESTURE_ROTATING = 11,
    GESTURE_ROTATE_END = 12,
};

// One step of gesture work, at the start of the mouse pass: earlier records dropped,
// trackers and gestures advanced, their events raised, new touches and two-finger
// gestures found. Nothing happens in games without the version-2 flag.
void Gesture_Step();
// Every gesture, tracker and pending record destroyed, with their maps.
void Gesture_Shutdown();
// Appends the instances whose objects have (type, subtype) and that contain the window
// point (through the topmost view), skipping those made after the call began. With
// `keep` the array is extended without repeating an id it held already; else emptied first.
void Gesture_CollectInstancesAt(int32_t type, int32_t subtype, float windowX, float windowY,
                                std::vector<int32_t>& ids, bool keep);
// Raises every pending record: its own instances first, then the global form on all.
void Gesture_DispatchEvents();
// The subtype of a kind, its global form when asked; -1 for no kind.
int32_t Gesture_EventSubtype(int32_t kind, bool global);
// The length in inches of a pixel offset, at the screen's pixels per inch.
float Gesture_InchLength(float dx, float dy);

// The settings builtins, registered by the interaction family in version-2 games.
void Function_RegisterGestures();
