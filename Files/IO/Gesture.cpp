// The gesture step and the one-finger recognisers: a pressed finger starts unknown and
// becomes a tap (which may spawn a double tap) or a drag (which may end in a flick); their
// events are collected as records and raised in the same step.
#include "Files/IO/Gesture_Internal.h"

#include "Files/Base/Clock.h"
#include "Files/Graphics/Graphics_WindowMapping.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Runner/GameFile.h"
#include "Files/Support/DataStructures.h"

#include <algorithm>
#include <cmath>

// Times are held against microsecond clock readings, distances against inches and flickSpeed
// against inches per second.
GestureSettings g_GestureSettings;

namespace {
std::vector<std::unique_ptr<CGesture>> g_gestures;
// Each record owns its event map. The records stay after their events are raised, and
// ClearPendingEvents destroys the maps at the start of the next step or at shutdown.
std::vector<GestureEventRecord> g_records;
int32_t g_nextGestureId = 0;

bool FingerDown(int32_t device) { return IO_MouseButtonDown(1, device); }

void ClearPendingEvents()
{
    for (const GestureEventRecord& record : g_records)
        if (record.map >= 0) DS_DestroySlot(DS_TYPE_MAP, record.map);
    g_records.clear();
}

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Follows one device: UpdateMotion takes in the position each step, the derived Process decides
// what the press has become, and a change of kind ends one gesture and appends another that goes
// on with the same device.
class CSingleFingerGesture : public CGesture {
public:
    CSingleFingerGesture(int32_t kind, int32_t device, int64_t now, Point current, Point start)
        : CGesture(kind), m_device(device), m_current(current), m_start(start)
    {
        Start(now);
    }
    bool UsesDevice(int32_t device) const override { return device == m_device; }
    bool HasTouch(int32_t) const override { return false; }
    int32_t GetFingerCount() const override { return 1; }

    virtual void UpdateMotion(int64_t now);
    // The event map for point A, with B the point its differences are taken from.
    virtual int32_t FillEventMap(Point a, Point b) const;

protected:
    bool Down() const { return FingerDown(m_device); }
    // Both limits must hold. The distance is that of the last step's move, not the way from the
    // start, so a slowly creeping finger counts as still until dragTime has passed.
    bool HeldStill(int64_t now) const
    {
        return now - m_startTime <= g_GestureSettings.dragTime &&
               Gesture_InchLength(float(m_delta.x), float(m_delta.y)) <= g_GestureSettings.dragDistance;
    }
    // A record of `kind` at `at`, its map from `at` and the previous position, for the
    // instances under `at` that have the event.
    void EmitAt(int32_t kind, Point at, Point from, const char* extraKey = nullptr, double extra = 0) const
    {
        const int32_t map = FillEventMap(at, from);
        if (extraKey) DS_MapAddRealChecked(map, extraKey, extra);
        std::vector<int32_t> ids;
        Gesture_CollectInstancesAt(EVENT_GESTURE, kind, float(at.x), float(at.y), ids, false);
        Gesture_Emit(kind, map, std::move(ids));
    }
    void StartDrag(int64_t now) const;

    int32_t m_device;
    // -1 until UpdateMotion finds a view under the finger; from then on it is kept, so a drag that
    // crosses into another view is still converted through the first.
    int32_t m_view = -1;
    Point m_current, m_previous, m_start, m_delta;
    float m_speed = 0;
};

class CGestureUnknown final : public CSingleFingerGesture {
public:
    CGestureUnknown(int32_t device, int64_t now, Point at)
        : CSingleFingerGesture(GESTURE_KIND_UNKNOWN, device, now, at, at)
    {
    }
    void Process(int64_t now) override;
};

class CGestureTap : public CSingleFingerGesture {
public:
    CGestureTap(int32_t device, int64_t now, Point current, Point start, int32_t kind = GESTURE_KIND_TAP)
        : CSingleFingerGesture(kind, device, now, current, start)
    {
    }
    void Process(int64_t now) override;

protected:
    void EmitTap(Point at, Point from) const { EmitAt(GESTURE_TAP, at, from, "tapcount", m_tapCount); }
    int32_t m_tapCount = 0;

private:
    void CountingTaps(int64_t now);
    void SingleTaps(int64_t now);
    bool WithinDoubleTap() const
    {
        return Gesture_InchLength(float(m_current.x - m_start.x), float(m_current.y - m_start.y)) <
               g_GestureSettings.doubleTapDistance;
    }
    void StartDoubleTap(int64_t now) const;
};

class CGestureDoubleTap final : public CGestureTap {
public:
    CGestureDoubleTap(int32_t device, int64_t now, Point at)
        : CGestureTap(device, now, at, at, GESTURE_KIND_DOUBLE_TAP)
    {
    }
    void Process(int64_t now) override;
};

class CGestureDrag final : public CSingleFingerGesture {
public:
    CGestureDrag(int32_t device, int64_t now, Point start)
        : CSingleFingerGesture(GESTURE_KIND_DRAG, device, now, start, start)
    {
    }
    void Process(int64_t now) override;

private:
    void EmitToList(int32_t kind, int32_t map) { Gesture_Emit(kind, map, m_instances); }
};

void CSingleFingerGesture::UpdateMotion(int64_t now)
{
    // With the finger up, the positions and the move stay those of the last pressed step, which
    // CGestureDrag relies on for the drag's end and the flick speed.
    if (!Down()) return;
    m_previous = m_current;
    m_current = {Input_GetDeviceRawX(m_device), Input_GetDeviceRawY(m_device)};
    m_delta = {m_current.x - m_previous.x, m_current.y - m_previous.y};
    // A gesture appended during the walk is processed with no time elapsed; the speed is then
    // kept, as there is nothing to divide by. Otherwise 0.1 inch in 20000 microseconds gives 5
    // inches per second.
    if (now > m_lastTime)
        m_speed = Gesture_InchLength(float(m_delta.x), float(m_delta.y)) / (float(now - m_lastTime) / 1000000.0f);
    if (m_view == -1) m_view = Window_GetViewAtPoint(m_current.x, m_current.y);
}

// Creates a new map and returns its id; the caller passes it to Gesture_Emit, whose record then
// owns it.
int32_t CSingleFingerGesture::FillEventMap(Point a, Point b) const
{
    float roomA[2], guiA[2], roomB[2], guiB[2], roomStart[2], guiStart[2];
    Gesture_WindowPointToRoomAndGui(m_view, float(a.x), float(a.y), &roomA[0], &roomA[1], &guiA[0], &guiA[1]);
    Gesture_WindowPointToRoomAndGui(m_view, float(b.x), float(b.y), &roomB[0], &roomB[1], &guiB[0], &guiB[1]);
    Gesture_WindowPointToRoomAndGui(m_view, float(m_start.x), float(m_start.y), &roomStart[0], &roomStart[1],
                                    &guiStart[0], &guiStart[1]);
    const int32_t id = DS_MapCreateWithEntries(0);
    CDS_Map* map = DS_GetMap(id);
    auto add = [map](const char* key, double value) { map->AddRealOrString(key, value, nullptr); };
    add("gesture", m_id);
    add("touch", m_device);
    add("posX", roomA[0]);
    add("posY", roomA[1]);
    add("rawposX", a.x);
    add("rawposY", a.y);
    add("guiposX", guiA[0]);
    add("guiposY", guiA[1]);
    // Each point is converted before the subtraction: in a view shown at twice its size a move of
    // 30 window pixels gives rawdiffX 30 and diffX 15.
    add("diffX", roomA[0] - roomB[0]);
    add("diffY", roomA[1] - roomB[1]);
    add("rawdiffX", a.x - b.x);
    add("rawdiffY", a.y - b.y);
    add("guidiffX", guiA[0] - guiB[0]);
    add("guidiffY", guiA[1] - guiB[1]);
    add("rawstartposX", m_start.x);
    add("rawstartposY", m_start.y);
    add("guistartposX", guiStart[0]);
    add("guistartposY", guiStart[1]);
    add("viewstartposX", roomStart[0]);
    add("viewstartposY", roomStart[1]);
    return id;
}

void CSingleFingerGesture::StartDrag(int64_t now) const
{
    Gesture_Append(std::make_unique<CGestureDrag>(m_device, now, m_start));
}

// Waits while the finger is held still, then hands the device over: a release makes it a tap, a
// longer press or a faster move a drag. The successor is processed in the same step.
void CGestureUnknown::Process(int64_t now)
{
    UpdateMotion(now);
    if (Down()) {
        if (HeldStill(now)) return;
        StartDrag(now);
    } else {
        Gesture_Append(std::make_unique<CGestureTap>(m_device, now, m_current, m_start));
    }
    Finish();
}

void CGestureTap::StartDoubleTap(int64_t now) const
{
    Gesture_Append(std::make_unique<CGestureDoubleTap>(m_device, now, m_current));
}

void CGestureTap::Process(int64_t now)
{
    UpdateMotion(now);
    if (g_GestureSettings.tapCount) CountingTaps(now);
    else SingleTaps(now);
}

// Every tap is raised as it happens, with the count of quick taps so far.
void CGestureTap::CountingTaps(int64_t now)
{
    // State 0 raises the first tap, state 1 waits for the next press, state 2 watches that press.
    // Each change restarts m_startTime, so the double tap time runs from the last release and the
    // drag time from the last press.
    switch (m_state) {
    case 0:
        m_tapCount = 1;
        EmitTap(m_current, m_previous);
        m_startTime = now;
        m_state = 1;
        break;
    case 1:
        if (now - m_startTime > g_GestureSettings.doubleTapTime) Finish();
        else if (!Down()) break;
        else if (WithinDoubleTap()) {
            m_startTime = now;
            m_state = 2;
            // One double tap for each series: the second press starts it, a third or later one
            // does not. Both gestures then follow the device, so a quick release raises a tap with
            // tapcount 2 and a double tap.
            if (m_tapCount == 1) StartDoubleTap(now);
        } else {
            // A press too far away is no repeat. This gesture ends, and as nothing follows the
            // device any more, StartNewTouches starts an unknown gesture for the press in the same
            // step.
            Finish();
        }
        break;
    case 2:
        if (Down()) {
            if (HeldStill(now)) break;
            StartDrag(now);
            Finish();
        } else {
            m_tapCount++;
            EmitTap(m_current, m_previous);
            m_startTime = now;
            m_state = 1;
        }
        break;
    }
}

// A tap is raised only once no second press can make it a double tap.
void CGestureTap::SingleTaps(int64_t now)
{
    if (m_state == 0) {
        m_tapCount = 1;
        m_startTime = now;
        m_state = 1;
        return;
    }
    // With no press in time the tap is raised. A press nearby raises nothing here, as the double
    // tap gesture takes over; one farther off raises the tap and is left to a new gesture.
    if (now - m_startTime > g_GestureSettings.doubleTapTime) {
        EmitTap(m_current, m_previous);
        Finish();
    } else if (Down()) {
        if (WithinDoubleTap()) StartDoubleTap(now);
        else EmitTap(m_current, m_previous);
        Finish();
    }
}

void CGestureDoubleTap::Process(int64_t now)
{
    UpdateMotion(now);
    if (Down()) {
        if (HeldStill(now)) return;
        // Counting taps, the tap gesture goes on with the drag; else the first tap was one.
        if (!g_GestureSettings.tapCount) {
            StartDrag(now);
            // SingleTaps ended without raising the first tap when it started this gesture, so it
            // is raised here or it would be lost.
            m_tapCount = 1;
            EmitTap(m_start, m_previous);
        }
    } else {
        EmitAt(GESTURE_DOUBLE_TAP, m_current, m_previous);
    }
    Finish();
}

void CGestureDrag::Process(int64_t now)
{
    UpdateMotion(now);
    if (m_state == 0) {
        // Every instance under the start that has any drag event follows the whole drag.
        const float x = float(m_start.x), y = float(m_start.y);
        Gesture_CollectInstancesAt(EVENT_GESTURE, GESTURE_DRAG_START, x, y, m_instances, false);
        // Keeping what is already collected adds an instance once even if it has several of the
        // drag events; the dispatch later checks which of them it has.
        for (int32_t kind : {GESTURE_DRAGGING, GESTURE_DRAG_END, GESTURE_FLICK})
            Gesture_CollectInstancesAt(EVENT_GESTURE, kind, x, y, m_instances, true);
        EmitToList(GESTURE_DRAG_START, FillEventMap(m_start, m_start));
        m_state = 1;
        return;
    }
    if (Down()) {
        if (m_current == m_previous) return;
        EmitToList(GESTURE_DRAGGING, FillEventMap(m_current, m_previous));
        return;
    }
    // The speed comes from the last pressed step's move and the time since the previous step: 30
    // pixels in 0.02 seconds is 1500 pixels per second, or 15 inches per second at 100 DPI.
    const double seconds = double(now - m_lastTime) / 1000000.0;
    int32_t vx = 0, vy = 0;
    if (seconds != 0) {
        vx = int32_t(double(m_current.x - m_previous.x) / seconds);
        vy = int32_t(double(m_current.y - m_previous.y) / seconds);
    }
    const bool flick = Gesture_InchLength(float(vx), float(vy)) > g_GestureSettings.flickSpeed;
    const int32_t map = FillEventMap(m_current, m_previous);
    DS_MapAddRealChecked(map, "isflick", flick ? 1 : 0);
    EmitToList(GESTURE_DRAG_END, map);
    if (flick) {
        std::vector<int32_t> ids;
        Gesture_CollectInstancesAt(EVENT_GESTURE, GESTURE_FLICK, float(m_current.x), float(m_current.y), ids, true);
        // The flick goes to the instances under the release point, not to the drag's list, and
        // gets a map of its own because each record's map is destroyed separately.
        Gesture_Emit(GESTURE_FLICK, FillEventMap(m_current, m_previous), std::move(ids));
    }
    Finish();
}

// A finger newly down on a device that no gesture follows starts an unknown gesture.
void StartNewTouches(int64_t now)
{
    for (int32_t device = 0; device < IO_MOUSE_DEVICES; device++) {
        if (!FingerDown(device)) continue;
        const bool followed = std::any_of(g_gestures.begin(), g_gestures.end(),
                                          [device](const auto& g) { return g->UsesDevice(device); });
        if (followed) continue;
        const Point at{Input_GetDeviceRawX(device), Input_GetDeviceRawY(device)};
        Gesture_Append(std::make_unique<CGestureUnknown>(device, now, at));
    }
}

// The instance behind an id if an event of the record stamped `stamp` may reach it.
CInstance* Reachable(int32_t id, uint64_t stamp)
{
    // An earlier event may have destroyed or deactivated the instance since its id was collected,
    // so it is looked up and checked again.
    CInstance* instance = Instance_FindById(id);
    return instance && instance->IsActive() && instance->m_creationStamp <= stamp ? instance : nullptr;
}
} // namespace

CGesture::CGesture(int32_t kind) : m_id(g_nextGestureId++), m_kind(kind) {}

void CGesture::Start(int64_t now)
{
    m_state = GESTURE_STARTED;
    m_startTime = m_lastTime = now;
}

std::vector<std::unique_ptr<CGesture>>& Gesture_List() { return g_gestures; }

// Appending can move the vector's storage but not the gestures themselves, so a gesture may call
// this from its own Process.
void Gesture_Append(std::unique_ptr<CGesture> gesture) { g_gestures.push_back(std::move(gesture)); }

void Gesture_Emit(int32_t kind, int32_t map, std::vector<int32_t> instances)
{
    g_records.push_back({kind, map, std::move(instances)});
}

float Gesture_InchLength(float dx, float dy)
{
    const float x = dx / float(Platform_GetDpiX()), y = dy / float(Platform_GetDpiY());
    return std::sqrt(x * x + y * y);
}

int32_t Gesture_EventSubtype(int32_t kind, bool global)
{
    if (kind < GESTURE_TAP || kind > GESTURE_ROTATE_END) return -1;
    return global ? 64 + kind : kind;
}

void Gesture_WindowPointToRoomAndGui(int32_t view, float x, float y, float* roomX, float* roomY, float* guiX,
                                     float* guiY)
{
    int32_t rx = 0, ry = 0;
    if (view != -1) View_WindowToRoom(view, int32_t(x), int32_t(y), &rx, &ry);
    else Window_ToRoom(int32_t(x), int32_t(y), &rx, &ry);
    *roomX = float(rx);
    *roomY = float(ry);
    Window_ToGuiCoords(x, y, guiX, guiY);
}

void Gesture_CollectInstancesAt(int32_t type, int32_t subtype, float windowX, float windowY,
                                std::vector<int32_t>& ids, bool keep)
{
    if (!keep) ids.clear();
    const size_t held = ids.size();
    int32_t roomX = 0, roomY = 0;
    Window_ToRoom(int32_t(windowX), int32_t(windowY), &roomX, &roomY);
    const uint64_t stamp = Instance_BeginPass();
    int32_t count = 0;
    const int32_t* objects = Object_GetEventList(type, subtype, &count);
    for (int32_t i = 0; i < count; i++) {
        const CObjectLM* object = Object_Get(objects[i]);
        if (!object) continue;
        for (ObjectInstanceNode* node = object->m_instances.first; node; node = node->next) {
            CInstance* instance = node->instance;
            if (!instance->IsActive() || instance->m_creationStamp > stamp) continue;
            if (!instance->CollisionPoint(float(roomX), float(roomY), true)) continue;
            if (keep && std::find(ids.begin(), ids.begin() + ptrdiff_t(held), instance->m_id) != ids.begin() + ptrdiff_t(held))
                continue;
            ids.push_back(instance->m_id);
        }
    }
}

void Gesture_DispatchEvents()
{
    for (size_t r = 0; r < g_records.size(); r++) {
        const uint64_t stamp = Instance_BeginPass();
        const GestureEventRecord& record = g_records[r];
        g_EventDataMapId = record.map;
        for (int32_t id : record.instances) {
            CInstance* instance = Reachable(id, stamp);
            // The event is checked here because a drag's list holds instances with any one of the
            // four drag events: one with just the end event is passed over for dragging.
            if (instance && instance->m_object && instance->m_object->HasEvent(EVENT_GESTURE, record.kind))
                Instance_PerformOwnEvent(instance, instance, EVENT_GESTURE, record.kind);
        }
        Run_PerformListedEventSince(stamp, EVENT_GESTURE, Gesture_EventSubtype(record.kind, true));
        g_EventDataMapId = -1;
    }
}

void Gesture_Step()
{
    if (!g_Version2) return;
    ClearPendingEvents();
    const int64_t now = Clock_GetMicroseconds();
    TouchTracker_UpdateAll(now);
    // Gestures appended by the walk are processed in it too.
    for (size_t i = 0; i < g_gestures.size(); i++) {
        CGesture* gesture = g_gestures[i].get();
        gesture->Process(now);
        // Set after Process, which needs the previous step's time to work out speeds.
        gesture->m_lastTime = now;
    }
    Gesture_DispatchEvents();
    // Finished gestures go before StartNewTouches, or a device whose gesture just ended would
    // still count as followed and its press would wait a step. A gesture started there is first
    // processed in the next step.
    std::erase_if(g_gestures, [](const auto& g) { return g->m_state == GESTURE_FINISHED; });
    StartNewTouches(now);
    Gesture_DetectPinch(now);
    Gesture_DetectRotate(now);
}

// Ends the gestures without raising anything, and destroys the maps left from the last step, which
// no further Gesture_Step would clear.
void Gesture_Shutdown()
{
    g_gestures.clear();
    ClearPendingEvents();
    TouchTracker_FreeAll();
}
