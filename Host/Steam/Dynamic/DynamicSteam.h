// Dynamic Steam back end: the Steam client library, "libsteam_api.so" in the executable's
// folder (never another folder, the save folder least of all), loaded only when it is
// there and its entry points looked up by name. The library's calling conventions and
// interface layouts are not part of what this build declares, so it is never called:
// WhyNotDrivable says so, and the link stays off with that reason.
#pragma once

#include "Host/Steam/Steam.h"

namespace Host {

// One back end serves the whole process.
ISteamHost* DynamicSteam_Get();

} // namespace Host
