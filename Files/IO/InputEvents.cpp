// The keyboard and mouse event passes over the per-event object lists.
#include "Files/IO/InputEvents.h"

#include "Files/IO/Gesture.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Object/Event.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Runner/GameFile.h"

namespace {
// Turns the step's key and button state into events on the objects that list them. Both passes
// raise their events through Run_PerformListedEvent, and events at the cursor add ContainsMouse as
// a filter. Gesture_Update runs the gesture step and then stores the room mouse position before
// raising anything, because that filter reads the stored position for the rest of the pass. Enter
// and leave are worked out in one sweep over the instances and raised afterwards from the bits it
// stored.
enum : int32_t {
    MOUSE_NO_BUTTON = 3,
    MOUSE_ENTER = 10,
    MOUSE_LEAVE = 11,
    MOUSE_GLOBAL_PRESS = 12,
    MOUSE_GLOBAL_RELEASE = 13,
    MOUSE_WHEEL_UP = 60,
    MOUSE_WHEEL_DOWN = 61,
};
// The hover word keeps the current side in bits 0-1 and the bits that changed in bits 2-3.
enum : int32_t { HOVER_INSIDE = 1, HOVER_OUTSIDE = 2 };

// Refreshed at the start of each mouse pass; the tests at the cursor use it.
int32_t g_mouseRoomX = 0;
int32_t g_mouseRoomY = 0;

// Uses the position from the last Gesture_Update, not the mouse's position at the time of the
// call.
bool ContainsMouse(CInstance* instance)
{
    return instance->CollisionPoint(float(g_mouseRoomX), float(g_mouseRoomY), true);
}

// Buttons 1-3 raise subtypes 0-2 at the cursor and 50-52 for all. The no-button event comes only
// when none of the three is down or pressed.
void HeldEvents()
{
    bool any = false;
    for (int32_t b = 1; b <= 3; b++) {
        if (!IO_MouseButtonDown(b, 0) && !IO_MouseButtonPressed(b, 0)) continue;
        any = true;
        Input_MouseEventAtCursor(b - 1);
        Input_PerformEventForAll(EVENT_MOUSE, 49 + b);
    }
    if (!any) Input_MouseEventAtCursor(MOUSE_NO_BUTTON);
}

// The hover word's bits that the last refresh set: a change to inside or to outside.
bool Entered(CInstance* instance) { return (instance->m_mouseOver & (0x4 | HOVER_INSIDE)) == (0x4 | HOVER_INSIDE); }
bool Left(CInstance* instance) { return (instance->m_mouseOver & (0x8 | HOVER_OUTSIDE)) == (0x8 | HOVER_OUTSIDE); }
} // namespace

void Input_PerformEventForAll(int32_t type, int32_t subtype) { Run_PerformListedEvent(type, subtype); }

void Input_MouseEventAtCursor(int32_t subtype) { Run_PerformListedEvent(EVENT_MOUSE, subtype, ContainsMouse); }

void Input_KeyboardEvents()
{
    bool anyHeld = false, anyPressed = false, anyReleased = false;
    for (int32_t key = 8; key < 256; key++) {
        // A press also counts as held, since a key can have its pressed flag set without its down
        // flag, as virtual keys do on their first step.
        bool pressed = IO_KeyPressed(key);
        if (IO_KeyDown(key) || pressed) {
            anyHeld = true;
            Input_PerformEventForAll(EVENT_KEYBOARD, key);
        }
        if (pressed) {
            anyPressed = true;
            Input_PerformEventForAll(EVENT_KEYPRESS, key);
        }
        if (IO_KeyReleased(key)) {
            anyReleased = true;
            Input_PerformEventForAll(EVENT_KEYRELEASE, key);
        }
    }
    Input_PerformEventForAll(EVENT_KEYBOARD, anyHeld ? 1 : 0);
    Input_PerformEventForAll(EVENT_KEYPRESS, anyPressed ? 1 : 0);
    Input_PerformEventForAll(EVENT_KEYRELEASE, anyReleased ? 1 : 0);
}

void Gesture_Update()
{
    Gesture_Step();
    Input_GetRoomMouse(0, &g_mouseRoomX, &g_mouseRoomY);

    // Version-2 games see a press before the held event of its step; older ones after.
    if (!g_Version2) HeldEvents();
    for (int32_t b = 1; b <= 3; b++) {
        if (!IO_MouseButtonPressed(b, 0)) continue;
        // Buttons 1-3 raise 4-6 at the cursor, then the global press, then 53-55 for all. Two
        // buttons pressed in one step raise the global press twice.
        Input_MouseEventAtCursor(b + 3);
        Input_PerformEventForAll(EVENT_MOUSE, MOUSE_GLOBAL_PRESS);
        Input_PerformEventForAll(EVENT_MOUSE, 52 + b);
    }
    if (g_Version2) HeldEvents();
    for (int32_t b = 1; b <= 3; b++) {
        if (!IO_MouseButtonReleased(b, 0)) continue;
        Input_MouseEventAtCursor(b + 6);
        Input_PerformEventForAll(EVENT_MOUSE, MOUSE_GLOBAL_RELEASE);
        Input_PerformEventForAll(EVENT_MOUSE, 55 + b);
    }
    Input_MouseEnterLeave();
    if (IO_MouseWheelUp(0)) Input_PerformEventForAll(EVENT_MOUSE, MOUSE_WHEEL_UP);
    if (IO_MouseWheelDown(0)) Input_PerformEventForAll(EVENT_MOUSE, MOUSE_WHEEL_DOWN);
}

void Input_MouseEnterLeave()
{
    // The stamp marks an instance done, so one whose object has both events is updated once.
    uint64_t stamp = Instance_BeginPass();
    for (int32_t subtype : {MOUSE_ENTER, MOUSE_LEAVE}) {
        int32_t count = 0;
        const int32_t* objects = Object_GetEventList(EVENT_MOUSE, subtype, &count);
        for (int32_t i = 0; i < count; i++) {
            CObjectLM* object = Object_Get(objects[i]);
            if (!object) continue;
            for (ObjectInstanceNode* node = object->m_instances.first; node; node = node->next) {
                CInstance* instance = node->instance;
                if (!instance->IsActive() || instance->m_creationStamp >= stamp) continue;
                instance->m_creationStamp = stamp;
                int16_t now = ContainsMouse(instance) ? HOVER_INSIDE : HOVER_OUTSIDE;
                // From outside (2) to inside (1): 2 ^ 1 is 3, shifted 12, plus 1 makes 13, which
                // passes Entered but not Left. Staying inside gives 1 and passes neither. A word
                // still at 0 counts as a change, giving 5 or 10.
                instance->m_mouseOver = int16_t((((instance->m_mouseOver & 3) ^ now) << 2) | now);
            }
        }
    }
    // Raised only after the sweep: the filters read stored bits, so a handler that moves an
    // instance does not alter who has entered or left.
    Run_PerformListedEvent(EVENT_MOUSE, MOUSE_ENTER, Entered);
    Run_PerformListedEvent(EVENT_MOUSE, MOUSE_LEAVE, Left);
}
