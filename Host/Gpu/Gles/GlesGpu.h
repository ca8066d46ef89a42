// The OpenGL ES 3 graphics back end (through EGL: an SDL2 window's context, or Mesa's
// surfaceless platform when there is no window). GlesGpu_Open is defined in GlesDevice.cpp.
#pragma once

#include <string>

namespace Host {

class IGpu;
class IWindow;

// Null with the reason when EGL or a GL ES 3 context with clip control cannot start.
IGpu* GlesGpu_Open(IWindow* window, std::string* whyNot);

} // namespace Host
