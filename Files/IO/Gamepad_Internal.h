// What the XInput and DirectInput halves of the gamepad back ends share.
#pragma once

#include <cstdint>

void Gamepad_PollDirectInput();
// Binds up to n listed devices to pool pads and puts the pool's first n pads in slots 4 on.
void Gamepad_FillDirectInputSlots(int32_t n);
void Gamepad_EndDirectInput();
