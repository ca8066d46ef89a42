// Null gamepad back end: neither XInput nor DirectInput is present and no joystick
// answers, as on a machine without the libraries.
#pragma once

#include "Host/Gamepad/Gamepad.h"

namespace Host {

// Always starts; one back end serves the whole process.
IGamepadHost* NullGamepad_Start(std::string* whyNot);

} // namespace Host
