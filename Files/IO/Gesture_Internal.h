// The gesture classes and the lists that the one-finger recognisers and the touch
// trackers share.
#pragma once

#include "Files/IO/Gesture.h"

#include <cstdint>
#include <memory>
#include <vector>

enum : int32_t {
    GESTURE_KIND_UNKNOWN = 0,
    GESTURE_KIND_TAP = 1,
    GESTURE_KIND_DOUBLE_TAP = 2,
    GESTURE_KIND_DRAG = 3,
    GESTURE_KIND_PINCH = 4,
    GESTURE_KIND_ROTATE = 5,
};
enum : int32_t { GESTURE_MADE = -2, GESTURE_STARTED = 0, GESTURE_FINISHED = -1 };

class CGesture {
public:
    explicit CGesture(int32_t kind);
    virtual ~CGesture() = default;
    virtual void Process(int64_t now) = 0;
    virtual bool UsesDevice(int32_t device) const = 0;
    virtual bool HasTouch(int32_t touchId) const = 0;
    virtual int32_t GetFingerCount() const = 0;

    // Started now: state 0, start and last time now.
    void Start(int64_t now);
    void Finish() { m_state = GESTURE_FINISHED; }

    int32_t m_id;
    int32_t m_kind;
    std::vector<int32_t> m_instances;
    int32_t m_state = GESTURE_MADE;
    int64_t m_startTime = -1;
    int64_t m_lastTime = 0;
};

// A pending gesture event: its kind of event, its map and the instances it goes to.
struct GestureEventRecord {
    int32_t kind = -1;
    int32_t map = -1;
    std::vector<int32_t> instances;
};

// The active gestures, new ones at the end; the records of this step.
std::vector<std::unique_ptr<CGesture>>& Gesture_List();
void Gesture_Append(std::unique_ptr<CGesture> gesture);
void Gesture_Emit(int32_t kind, int32_t map, std::vector<int32_t> instances);

// Window pixels to room coordinates through `view` when it is not -1, else through the
// topmost view holding the point; and to GUI coordinates.
void Gesture_WindowPointToRoomAndGui(int32_t view, float x, float y, float* roomX, float* roomY, float* guiX,
                                     float* guiY);

// ---- touch trackers and the two-finger gestures ----

struct TouchSample {
    int64_t time;
    int32_t x, y;          // window pixels
    float xInch, yInch;
    float xSpeed, ySpeed; // inches per second
};

struct TouchTracker {
    static constexpr int32_t kRing = 64;
    int32_t device;
    int32_t id;
    TouchSample start;
    bool released = false;
    int64_t releaseTime = 0;
    TouchSample ring[kRing];
    int32_t head = 0; // the next slot to write
    int32_t tail = 0; // the oldest sample; empty when head == tail
};

void TouchTracker_UpdateAll(int64_t now);
void TouchTracker_AddSample(TouchTracker* tracker, int64_t now, int32_t x, int32_t y);
// The newest sample, or null; the one before a sample, or null at the oldest.
const TouchSample* TouchTracker_GetNewest(const TouchTracker* tracker);
const TouchSample* TouchTracker_GetPrevious(const TouchTracker* tracker, const TouchSample* sample);
TouchTracker* TouchTracker_Find(int32_t id);
void TouchTracker_FreeAll();
void Gesture_DetectPinch(int64_t now);
void Gesture_DetectRotate(int64_t now);
