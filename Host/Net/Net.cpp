// The choice of sockets back end: the Posix one, unless a test installs another.
#include "Host/Net/Net.h"

#include "Host/Net/Posix/PosixNet.h"

namespace Host {

namespace {
ISocketApi* g_installed = nullptr;
} // namespace

ISocketApi* Net_Get() { return g_installed ? g_installed : PosixNet_Get(); }

void Net_SetBackEnd(ISocketApi* api) { g_installed = api; }

} // namespace Host
