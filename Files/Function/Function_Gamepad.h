// The "Gamepad.." builtin family: the gamepad slots, their values, settings and mappings.
#pragma once

// Registers the builtins, then loads the controller-mapping database and XInput.
void Function_RegisterGamepad();
