// The legacy joystick probe and events over the host's multimedia joystick calls.
#include "Files/IO/Joystick.h"

#include "Files/IO/InputEvents.h"
#include "Files/Object/Object.h"
#include "Files/Runner/CommandLine.h"
#include "Host/Gamepad/Gamepad.h"

namespace {
// Polls two joysticks through the host and raises mouse-type events for their directions and
// buttons. Joystick_DispatchEvents first settles whether any object lists such an event, then runs
// a pending probe, then polls the joysticks whose presence bit is set. That order matters, because
// the probe returns at once until the events are known to be in use. Joystick_ResetState brings
// back both the pending probe and the open decision.
enum : uint32_t { JOYSTICK1_PRESENT = 0x1, JOYSTICK2_PRESENT = 0x2, PROBE_PENDING = 0x10000 };

// The mouse-event subtypes of each joystick: left, right, up, down, then buttons 1-8.
constexpr int32_t kFirstDirection[2] = {16, 31};
constexpr int32_t kFirstButton[2] = {21, 36};
// Readings from 20000 to 44000, both included, count as centred on an axis.
constexpr uint32_t kLow = 20000;
constexpr uint32_t kHigh = 44000;

uint32_t g_presence = PROBE_PENDING;
bool g_useDecided = false;
bool g_eventsInUse = false;

// Counts the listed objects once and keeps the answer until Joystick_ResetState, so events added
// later in the run are not noticed.
bool EventsInUse()
{
    if (g_useDecided) return g_eventsInUse;
    g_useDecided = true;
    int32_t total = 0;
    for (int32_t joystick = 0; joystick < 2; joystick++) {
        for (int32_t i = 0; i < 4; i++) {
            int32_t count = 0;
            Object_GetEventList(EVENT_MOUSE, kFirstDirection[joystick] + i, &count);
            total += count;
        }
        for (int32_t i = 0; i < 8; i++) {
            int32_t count = 0;
            Object_GetEventList(EVENT_MOUSE, kFirstButton[joystick] + i, &count);
            total += count;
        }
    }
    g_eventsInUse = total > 0;
    return g_eventsInUse;
}

void RaiseEvents(uint32_t joystick)
{
    Host::JoyInfoEx info;
    info.flags = Host::JOY_RETURNALL;
    if (Host::Gamepad_Host()->JoyGetPosEx(joystick, &info) != Host::JOYERR_NOERROR) return;
    int32_t direction = kFirstDirection[joystick];
    // The axes are tested separately, so a diagonal raises two direction events.
    if (info.x < kLow) Input_PerformEventForAll(EVENT_MOUSE, direction);
    if (info.x > kHigh) Input_PerformEventForAll(EVENT_MOUSE, direction + 1);
    if (info.y < kLow) Input_PerformEventForAll(EVENT_MOUSE, direction + 2);
    if (info.y > kHigh) Input_PerformEventForAll(EVENT_MOUSE, direction + 3);
    for (int32_t button = 0; button < 8; button++)
        if (info.buttons & (1u << button)) Input_PerformEventForAll(EVENT_MOUSE, kFirstButton[joystick] + button);
}
} // namespace

uint32_t Joystick_SystemId(int32_t id) { return id == 2 ? 1 : 0; }

int32_t Joystick_GetDirection(int32_t id)
{
    Host::JoyInfo info;
    if (Host::Gamepad_Host()->JoyGetPos(Joystick_SystemId(id), &info) != Host::JOYERR_NOERROR) return 101;
    // A low y is up and takes the top keypad row. With x 10000 and y 50000 the result is 0 + 97,
    // down-left; centred it is 3 + 98 = 101.
    int32_t row = info.y < kLow ? 6 : info.y <= kHigh ? 3 : 0;
    int32_t column = info.x < kLow ? 97 : info.x <= kHigh ? 98 : 99;
    return row + column;
}

void Joystick_Probe()
{
    if (!g_eventsInUse) return;
    Host::IGamepadHost* host = Host::Gamepad_Host();
    Host::JoyInfo info;
    for (uint32_t joystick = 0; joystick < 2; joystick++) {
        uint32_t bit = joystick == 0 ? JOYSTICK1_PRESENT : JOYSTICK2_PRESENT;
        if (host->JoyGetPos(joystick, &info) == Host::JOYERR_NOERROR) g_presence |= bit;
        else g_presence &= ~bit;
    }
}

void Joystick_DispatchEvents()
{
    if (g_NoDirectInput || !EventsInUse()) return;
    if (g_presence & PROBE_PENDING) {
        Joystick_Probe();
        // Joystick_Probe leaves the pending bit alone, so it is cleared here; otherwise each step
        // would probe again.
        g_presence &= ~PROBE_PENDING;
    }
    if (g_presence & JOYSTICK1_PRESENT) RaiseEvents(0);
    if (g_presence & JOYSTICK2_PRESENT) RaiseEvents(1);
}

void Joystick_ResetState()
{
    g_presence = PROBE_PENDING;
    g_useDecided = false;
    g_eventsInUse = false;
}
