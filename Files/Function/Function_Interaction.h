// The "Interaction.." builtin family: keyboard, mouse and general input builtins, with
// the typed entry that compiled game code calls every step.
#pragma once

#include <cstdint>

struct ScriptValue;

// The key-set rule on the step's down flags: 0 no key, 1 any key, 2-255 that key.
bool Direct_keyboard_check(int32_t key);

// The button-set rule (-1 any of 1-3, 0 none, 1-3 that button) on one mouse device;
// the result becomes a real 1 or 0.
void Mouse_CheckButtonOnDevice(ScriptValue* result, int32_t button, int32_t device);
void Mouse_CheckButtonPressedOnDevice(ScriptValue* result, int32_t button, int32_t device);
void Mouse_CheckButtonReleasedOnDevice(ScriptValue* result, int32_t button, int32_t device);

void Function_RegisterInteraction();
