// Posix sockets back end: the host's BSD sockets, descriptors as handles.
#pragma once

#include "Host/Net/Net.h"

namespace Host {
// The one Posix back end; its first use raises the process's open-file limit toward its
// ceiling, so that a server's thousand clients fit.
ISocketApi* PosixNet_Get();
} // namespace Host
