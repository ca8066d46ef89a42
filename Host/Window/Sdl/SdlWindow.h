// SDL window back end: starts SDL's video when a display can be opened.
#pragma once

#include <string>

namespace Host {
class IWindow;
IWindow* SdlWindow_Start(std::string* whyNot);
} // namespace Host
