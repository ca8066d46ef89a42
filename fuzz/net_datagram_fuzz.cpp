// A datagram of fuzzed bytes posted as a data event: by a socket of the builtins and by a
// datagram server, whatever its header claims. The datagram is an exact copy, so a read
// past its end reaches the sanitizer.
#include "Files/Debug/Console.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    const std::vector<uint8_t> datagram(data, data + size);
    {
        NetworkScope scope;
        int32_t socketId = Socket_AllocSlot();
        auto* socket = new zbSocket(SOCKET_UDP);
        socket->m_id = socketId;
        Socket_Entry(socketId)->socket = socket;
        socket->PostData(int32_t(datagram.size()), datagram.data());

        int32_t serverId = Socket_AllocSlot();
        auto* server = new zbServer(false);
        Socket_Entry(serverId)->server = server;
        server->m_kind = SOCKET_UDP;
        server->m_main = new zbSocket(SOCKET_UDP);
        server->SetId(serverId);
        server->HandleClientData(server->m_main, datagram.data(), int32_t(datagram.size()));
        Network_Shutdown();
    }
    return 0;
}
