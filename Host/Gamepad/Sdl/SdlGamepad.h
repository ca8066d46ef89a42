// SDL gamepad back end: SDL's game controllers are the XInput pads, each taking the lowest
// free user index as it connects; every other SDL joystick is a DirectInput device; the
// first two SDL joysticks answer the multimedia joystick calls.
#pragma once

#include "Host/Gamepad/Gamepad.h"

namespace Host {

// Starts SDL's game-controller subsystem; null with the reason when it cannot. The
// runtime's back end lives as long as the process; a test may delete the one it started,
// once every device made by it is deleted.
IGamepadHost* SdlGamepad_Start(std::string* whyNot);

} // namespace Host
