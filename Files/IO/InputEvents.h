// The keyboard and mouse event passes of the step: which keyboard, key-press,
// key-release and mouse events are raised, on which instances and in which order.
#pragma once

#include <cstdint>

// The keyboard pass: every key code 8-255 held, pressed or released this step, then
// the summary events (subtype 1 some key, 0 no key) of the three types.
void Input_KeyboardEvents();
// The mouse pass: the gesture step, then held, press and release events, enter and
// leave, and the wheel.
void Gesture_Update();
// (type, subtype) on every instance of the objects listed for it.
void Input_PerformEventForAll(int32_t type, int32_t subtype);
// A mouse event on the instances that contain the mouse's room position.
void Input_MouseEventAtCursor(int32_t subtype);
void Input_MouseEnterLeave();
