// The gamepad back ends: XInput pads in slots 0-3, DirectInput devices bound to the pads
// of slots 4-11, their start-up with the window, the per-step poll, the rescans on device
// changes, and the translation of the script's gamepad constants into input indexes.
#pragma once

#include <cstdint>

// At builtin registration: whether the host has XInput.
void Gamepad_LoadXInput();
bool Gamepad_IsXInputLoaded();
// Once per run, when XInput is missing, a console line.
void Gamepad_WarnNoXInput();

// Window creation: the eight DirectInput pads first, then the devices and the slots once
// the window exists. The number of DirectInput devices kept, or -1 (with "-nodirectinput",
// or when the devices cannot be listed, which leaves no slots at all).
void Gamepad_CreateDirectInputPool();
int32_t Gamepad_InitDirectInput();
// Slots 0-3 for XInput and n DirectInput slots after them; connected XInput pads are
// discovered.
void Gamepad_CreateSlots(int32_t directInputSlots);

// Once per step: DirectInput devices, then XInput pads while the window is active.
void Gamepad_PollXInput();
// On every device change.
void Gamepad_RescanXInput();
void Gamepad_RescanDirectInput();
// Deletes the pads and releases the devices and the mapping database.
void Gamepad_End();

// A script value (gp_face1 ...) or raw index into the slot's input index.
int32_t Gamepad_TranslateButton(int32_t slot, int32_t value);
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t value);
