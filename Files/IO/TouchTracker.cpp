// Touch trackers (the recent path of every pressed device) and the two-finger gestures
// found from them: pinches, where the fingers move towards or away from each other, and
// rotations, where the line between them turns.
#include "Files/IO/Gesture_Internal.h"

#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Object/Object.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {
constexpr float kDegreesToRadians = 0.0174532924f;
constexpr float kRadiansToDegrees = 57.2957763671875f;
constexpr float kPi = 3.14159265f;

std::vector<std::unique_ptr<TouchTracker>> g_trackers;
int32_t g_nextTrackerId = 0;

bool FingerDown(int32_t device) { return IO_MouseButtonDown(1, device); }

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

// The direction of the line from one sample to another in inches, 0 to 2 pi with 0 straight
// down; false when the samples coincide.
bool LineAngle(const TouchSample& from, const TouchSample& to, float* angle)
{
    const float vx = to.xInch - from.xInch, vy = to.yInch - from.yInch;
    const float length = Length(vx, vy);
    if (!(length > 0)) return false;
    *angle = std::acos(std::clamp(vy / length, -1.0f, 1.0f));
    if (vx / length < 0) *angle = 2 * kPi - *angle;
    return true;
}

// A turn between two angles taken the short way round.
float Turn(float from, float to)
{
    float d = to - from;
    if (d > kPi) d -= 2 * kPi;
    else if (d < -kPi) d += 2 * kPi;
    return d;
}

// The pairs of live trackers that a detector may look at: none already joined in a
// gesture of its kind, and none split across another two-finger gesture.
template <typename Visit>
void ForEachFreePair(int32_t kind, Visit visit)
{
    const auto& gestures = Gesture_List();
    for (size_t i = 0; i < g_trackers.size(); i++) {
        TouchTracker* t1 = g_trackers[i].get();
        if (t1->released) continue;
        for (size_t j = i + 1; j < g_trackers.size(); j++) {
            TouchTracker* t2 = g_trackers[j].get();
            if (t2->released) continue;
            const bool taken = std::any_of(gestures.begin(), gestures.end(), [&](const auto& g) {
                const bool has1 = g->HasTouch(t1->id), has2 = g->HasTouch(t2->id);
                return (g->m_kind == kind && has1 && has2) || (g->GetFingerCount() >= 2 && has1 != has2);
            });
            if (!taken) visit(t1, t2);
        }
    }
}

// What pinches and rotations share: their two trackers, the point between them where
// their instances were found, and the view under it.
class CTwoFingerGesture : public CGesture {
public:
    CTwoFingerGesture(int32_t kind, int32_t touch1, int32_t touch2, int64_t now)
        : CGesture(kind), m_touch1(touch1), m_touch2(touch2)
    {
        Start(now);
    }
    bool UsesDevice(int32_t device) const override
    {
        const TouchTracker* t1 = TouchTracker_Find(m_touch1);
        const TouchTracker* t2 = TouchTracker_Find(m_touch2);
        return (t1 && t1->device == device) || (t2 && t2->device == device);
    }
    bool HasTouch(int32_t id) const override { return id == m_touch1 || id == m_touch2; }
    int32_t GetFingerCount() const override { return 2; }

protected:
    // The newest samples of both trackers, false when the gesture has ended (a tracker
    // gone or released).
    bool Newest(const TouchSample** s1, const TouchSample** s2, bool* ended) const
    {
        const TouchTracker* t1 = TouchTracker_Find(m_touch1);
        const TouchTracker* t2 = TouchTracker_Find(m_touch2);
        *ended = !t1 || !t2 || t1->released || t2->released;
        *s1 = t1 ? TouchTracker_GetNewest(t1) : nullptr;
        *s2 = t2 ? TouchTracker_GetNewest(t2) : nullptr;
        return *s1 && *s2;
    }
    // Either finger moved since its previous sample.
    bool Moved() const
    {
        for (int32_t id : {m_touch1, m_touch2}) {
            const TouchTracker* t = TouchTracker_Find(id);
            const TouchSample* newest = t ? TouchTracker_GetNewest(t) : nullptr;
            const TouchSample* previous = newest ? TouchTracker_GetPrevious(t, newest) : nullptr;
            if (newest && previous && (newest->x != previous->x || newest->y != previous->y)) return true;
        }
        return false;
    }
    // Collects the instances at the centre, fresh for the first kind, kept for the others.
    void Begin(const TouchSample& s1, const TouchSample& s2, std::initializer_list<int32_t> kinds)
    {
        m_centreX = (float(s1.x) + float(s2.x)) * 0.5f;
        m_centreY = (float(s1.y) + float(s2.y)) * 0.5f;
        bool keep = false;
        for (int32_t kind : kinds) {
            Gesture_CollectInstancesAt(EVENT_GESTURE, kind, m_centreX, m_centreY, m_instances, keep);
            keep = true;
        }
        m_view = Window_GetViewAtPoint(int32_t(m_centreX), int32_t(m_centreY));
    }
    // The map with both touches and the centre under the names of this kind of gesture.
    void Emit(int32_t kind, const char* centre, const char* relativeKey, float relative, const char* absoluteKey,
              float absolute) const;

    int32_t m_touch1, m_touch2;
    float m_centreX = 0, m_centreY = 0;
    int32_t m_view = -1;
};

class CGesturePinch final : public CTwoFingerGesture {
public:
    CGesturePinch(int32_t touch1, int32_t touch2, int64_t now)
        : CTwoFingerGesture(GESTURE_KIND_PINCH, touch1, touch2, now)
    {
    }
    void Process(int64_t now) override;

private:
    void EmitScales(int32_t kind, float relative, float absolute) const
    {
        Emit(kind, "midpoint", "relativescale", relative, "absolutescale", absolute);
    }
    float m_startSeparation = 0, m_lastSeparation = 0;
};

class CGestureRotate final : public CTwoFingerGesture {
public:
    CGestureRotate(int32_t touch1, int32_t touch2, int64_t now)
        : CTwoFingerGesture(GESTURE_KIND_ROTATE, touch1, touch2, now)
    {
    }
    void Process(int64_t now) override;

private:
    void EmitAngles(int32_t kind, float relative, float absolute) const
    {
        Emit(kind, "pivot", "relativeangle", relative, "absoluteangle", absolute);
    }
    float m_startAngle = 0, m_lastAngle = 0, m_totalAngle = 0;
};

void CTwoFingerGesture::Emit(int32_t kind, const char* centre, const char* relativeKey, float relative,
                             const char* absoluteKey, float absolute) const
{
    const int32_t id = DS_MapCreateWithEntries(0);
    CDS_Map* map = DS_GetMap(id);
    auto add = [map](const std::string& key, double value) { map->AddRealOrString(key.c_str(), value, nullptr); };
    add("gesture", m_id);
    const TouchTracker* trackers[2] = {TouchTracker_Find(m_touch1), TouchTracker_Find(m_touch2)};
    add("touch1", trackers[0] ? trackers[0]->device : -1);
    add("touch2", trackers[1] ? trackers[1]->device : -1);
    // Each point in room, window and GUI coordinates.
    auto addPoint = [&](const std::string& name, const std::string& suffix, float x, float y) {
        float roomX, roomY, guiX, guiY;
        Gesture_WindowPointToRoomAndGui(m_view, x, y, &roomX, &roomY, &guiX, &guiY);
        add(name + "X" + suffix, roomX);
        add(name + "Y" + suffix, roomY);
        add("raw" + name + "X" + suffix, x);
        add("raw" + name + "Y" + suffix, y);
        add("gui" + name + "X" + suffix, guiX);
        add("gui" + name + "Y" + suffix, guiY);
    };
    for (int32_t i = 0; i < 2; i++) {
        const TouchSample* s = trackers[i] ? TouchTracker_GetNewest(trackers[i]) : nullptr;
        addPoint("pos", i == 0 ? "1" : "2", s ? float(s->x) : 0, s ? float(s->y) : 0);
    }
    addPoint(centre, "", m_centreX, m_centreY);
    add(relativeKey, relative);
    add(absoluteKey, absolute);
    Gesture_Emit(kind, id, m_instances);
}

void CGesturePinch::Process(int64_t)
{
    const TouchSample *s1, *s2;
    bool ended;
    const bool both = Newest(&s1, &s2, &ended);
    if (m_state == 0) {
        if (!both) return Finish();
        Begin(*s1, *s2, {GESTURE_PINCH_IN, GESTURE_PINCH_OUT, GESTURE_PINCH_START, GESTURE_PINCH_END});
        m_startSeparation = m_lastSeparation = Gesture_InchLength(float(s2->x - s1->x), float(s2->y - s1->y));
        EmitScales(GESTURE_PINCH_START, 1, 1);
        m_state = 1;
        return;
    }
    if (ended) {
        EmitScales(GESTURE_PINCH_END, 1, 1);
        return Finish();
    }
    if (!Moved()) return;
    const float distance = Gesture_InchLength(float(s2->x - s1->x), float(s2->y - s1->y));
    const float absolute = m_startSeparation > 0 ? distance / m_startSeparation : 1;
    if (m_lastSeparation <= 0) return;
    const float relative = distance / m_lastSeparation;
    m_lastSeparation = distance;
    if (relative > 1) EmitScales(GESTURE_PINCH_OUT, relative, absolute);
    else if (relative < 1) EmitScales(GESTURE_PINCH_IN, relative, absolute);
}

void CGestureRotate::Process(int64_t)
{
    const TouchSample *s1, *s2;
    bool ended;
    const bool both = Newest(&s1, &s2, &ended);
    if (m_state == 0) {
        if (!both) return Finish();
        Begin(*s1, *s2, {GESTURE_ROTATING, GESTURE_ROTATE_START, GESTURE_ROTATE_END});
        if (LineAngle(*s1, *s2, &m_startAngle)) m_lastAngle = m_startAngle;
        EmitAngles(GESTURE_ROTATE_START, 0, 0);
        m_state = 1;
        return;
    }
    if (ended) {
        EmitAngles(GESTURE_ROTATE_END, 0, m_totalAngle * kRadiansToDegrees);
        return Finish();
    }
    float angle;
    if (!LineAngle(*s1, *s2, &angle) || angle == m_lastAngle) return;
    const float d = Turn(m_lastAngle, angle);
    m_totalAngle += d;
    m_lastAngle = angle;
    EmitAngles(GESTURE_ROTATING, d * kRadiansToDegrees, m_totalAngle * kRadiansToDegrees);
}

// Whether the two movements d1 and d2 (inches) of fingers at p1 and p2 pinch.
bool IsPinch(float d1x, float d1y, float d2x, float d2y, const TouchSample& p1, const TouchSample& p2)
{
    const GestureSettings& s = g_GestureSettings;
    const float towards = std::cos(s.pinchAngleTowards * kDegreesToRadians);
    const float away = -std::cos(s.pinchAngleAway * kDegreesToRadians);
    const float opposite = -std::cos(s.oppositeMotionAngle * kDegreesToRadians);
    const float length1 = Length(d1x, d1y), length2 = Length(d2x, d2y);
    if (!(length1 * length1 > s.pinchDistance * s.pinchDistance) &&
        !(length2 * length2 > s.pinchDistance * s.pinchDistance))
        return false;
    const float u1x = length1 > 0 ? d1x / length1 : 0, u1y = length1 > 0 ? d1y / length1 : 0;
    const float u2x = length2 > 0 ? d2x / length2 : 0, u2y = length2 > 0 ? d2y / length2 : 0;
    float nx = p2.xInch - p1.xInch, ny = p2.yInch - p1.yInch;
    const float apart = Length(nx, ny);
    nx = apart > 0 ? nx / apart : 0;
    ny = apart > 0 ? ny / apart : 0;
    const float dot1 = u1x * nx + u1y * ny;    // finger 1 towards finger 2
    const float dot2 = -(u2x * nx + u2y * ny); // finger 2 towards finger 1
    auto pinching = [&](float dot) { return dot > towards || dot < away; };
    const bool still1 = length1 < 0.001f, still2 = length2 < 0.001f;
    if (still1) return !still2 ? pinching(dot2) : pinching(dot1);
    if (still2) return pinching(dot1);
    if (!(u1x * u2x + u1y * u2y < opposite)) return false;
    return pinching(dot1) || pinching(dot2);
}

// How far the line between the pair turned over the rotate time, walking their samples
// back; false when their history does not reach back that far or the turn changed side.
bool TurnedOverRotateTime(const TouchTracker* t1, const TouchTracker* t2, int64_t now, float* total)
{
    const int64_t limit = now - g_GestureSettings.rotateTime;
    const TouchSample* s1 = TouchTracker_GetNewest(t1);
    const TouchSample* s2 = TouchTracker_GetNewest(t2);
    int64_t pairTime = INT64_MAX;
    bool havePrevious = false;
    float previous = 0;
    *total = 0;
    // The pair that ends the walk by its age counts as looked at: the history reaches back
    // far enough when that pair lies at or before the limit.
    while (s1 && s2) {
        pairTime = std::min(s1->time, s2->time);
        if (s1->time < limit && s2->time < limit) break;
        float angle;
        if (LineAngle(*s1, *s2, &angle)) {
            if (havePrevious) {
                const float d = Turn(previous, angle);
                if ((*total + d) * *total < 0) break;
                *total += d;
            }
            previous = angle;
            havePrevious = true;
        }
        // Back in time: both samples when they were taken together, else the newer one.
        const bool same = s1->time == s2->time;
        const bool firstNewer = s1->time > s2->time;
        if (same || firstNewer) s1 = TouchTracker_GetPrevious(t1, s1);
        if (same || !firstNewer) s2 = TouchTracker_GetPrevious(t2, s2);
    }
    return pairTime <= limit;
}
} // namespace

void TouchTracker_AddSample(TouchTracker* tracker, int64_t now, int32_t x, int32_t y)
{
    TouchSample sample{now, x, y, float(x) / float(Platform_GetDpiX()), float(y) / float(Platform_GetDpiY()), 0, 0};
    if (const TouchSample* previous = TouchTracker_GetNewest(tracker); previous && previous->time != now) {
        const float seconds = float(now - previous->time) / 1000000.0f;
        sample.xSpeed = (sample.xInch - previous->xInch) / seconds;
        sample.ySpeed = (sample.yInch - previous->yInch) / seconds;
    }
    tracker->ring[tracker->head] = sample;
    tracker->head = (tracker->head + 1) % TouchTracker::kRing;
    if (tracker->head == tracker->tail) tracker->tail = (tracker->tail + 1) % TouchTracker::kRing;
}

const TouchSample* TouchTracker_GetNewest(const TouchTracker* tracker)
{
    if (tracker->head == tracker->tail) return nullptr;
    return &tracker->ring[(tracker->head + TouchTracker::kRing - 1) % TouchTracker::kRing];
}

const TouchSample* TouchTracker_GetPrevious(const TouchTracker* tracker, const TouchSample* sample)
{
    const int32_t at = int32_t(sample - tracker->ring);
    if (at == tracker->tail) return nullptr;
    return &tracker->ring[(at + TouchTracker::kRing - 1) % TouchTracker::kRing];
}

TouchTracker* TouchTracker_Find(int32_t id)
{
    for (const auto& tracker : g_trackers)
        if (tracker->id == id) return tracker.get();
    return nullptr;
}

void TouchTracker_UpdateAll(int64_t now)
{
    // A released tracker lives one more step, so that the gestures it ends still see it.
    std::erase_if(g_trackers, [](const auto& t) { return t->released; });
    for (const auto& tracker : g_trackers) {
        if (FingerDown(tracker->device)) {
            TouchTracker_AddSample(tracker.get(), now, Input_GetDeviceRawX(tracker->device),
                                   Input_GetDeviceRawY(tracker->device));
        } else {
            tracker->releaseTime = now;
            tracker->released = true;
        }
    }
    for (int32_t device = 0; device < IO_MOUSE_DEVICES; device++) {
        if (!FingerDown(device)) continue;
        if (std::any_of(g_trackers.begin(), g_trackers.end(), [device](const auto& t) { return t->device == device; }))
            continue;
        auto tracker = std::make_unique<TouchTracker>();
        tracker->device = device;
        tracker->id = g_nextTrackerId++;
        TouchTracker_AddSample(tracker.get(), now, Input_GetDeviceRawX(device), Input_GetDeviceRawY(device));
        tracker->start = *TouchTracker_GetNewest(tracker.get());
        g_trackers.push_back(std::move(tracker));
    }
}

void TouchTracker_FreeAll() { g_trackers.clear(); }

void Gesture_DetectPinch(int64_t now)
{
    ForEachFreePair(GESTURE_KIND_PINCH, [now](TouchTracker* t1, TouchTracker* t2) {
        const TouchSample* n1 = TouchTracker_GetNewest(t1);
        const TouchSample* n2 = TouchTracker_GetNewest(t2);
        if (!n1 || !n2) return;
        if (IsPinch(n1->xInch - t1->start.xInch, n1->yInch - t1->start.yInch, n2->xInch - t2->start.xInch,
                    n2->yInch - t2->start.yInch, *n1, *n2))
            Gesture_Append(std::make_unique<CGesturePinch>(t1->id, t2->id, now));
    });
}

void Gesture_DetectRotate(int64_t now)
{
    ForEachFreePair(GESTURE_KIND_ROTATE, [now](TouchTracker* t1, TouchTracker* t2) {
        float total = 0;
        if (TurnedOverRotateTime(t1, t2, now, &total) &&
            std::fabs(total) > g_GestureSettings.rotateAngle * kDegreesToRadians)
            Gesture_Append(std::make_unique<CGestureRotate>(t1->id, t2->id, now));
    });
}
