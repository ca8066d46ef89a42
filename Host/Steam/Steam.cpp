// The choice of Steam back end: the Dynamic one, unless a test installs another.
#include "Host/Steam/Steam.h"

#include "Host/Steam/Dynamic/DynamicSteam.h"

namespace Host {

namespace steam_host {
ISteamHost* g_installed = nullptr;
} // namespace steam_host

ISteamHost* Steam_Host()
{
    if (steam_host::g_installed) return steam_host::g_installed;
    return DynamicSteam_Get();
}

void Steam_SetBackEnd(ISteamHost* host) { steam_host::g_installed = host; }

} // namespace Host
