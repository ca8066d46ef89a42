// The legacy joysticks: the multimedia joystick queries of joysticks 1 and 2, their
// presence probe and the legacy joystick events (mouse-event subtypes) of each step.
#pragma once

#include <cstdint>

// The system joystick of a script's id: 2 is the second, anything else the first.
uint32_t Joystick_SystemId(int32_t id);
// A numeric-keypad key code for the stick's direction: 97-105 (1-9), 101 when centred or
// when the joystick does not answer.
int32_t Joystick_GetDirection(int32_t id);
// On every device change, and whenever a probe is pending: which joysticks answer, once
// the game is known to have joystick events.
void Joystick_Probe();
// Once per step after the keyboard events: left, right, up, down and buttons 1-8 of each
// joystick that answered, for the objects that have those mouse events.
void Joystick_DispatchEvents();
// Back to the start of a run: a probe pending, the events' use not yet decided.
void Joystick_ResetState();
