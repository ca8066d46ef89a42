// The choice of Steam back end: the Dynamic one, unless a test installs another.
#include "Host/Steam/Steam.h"

#include "Host/Steam/Dynamic/DynamicSteam.h"

namespace Host {

namespace {
ISteamHost* g_installed = nullptr;
} // namespace

ISteamHost* Steam_Host()
{
    if (g_installed) return g_installed;
    return DynamicSteam_Get();
}

void Steam_SetHost(ISteamHost* host) { g_installed = host; }

} // namespace Host
