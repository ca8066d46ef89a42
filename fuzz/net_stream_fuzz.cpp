// A byte stream cut at fuzzed points through the stream splitter: into a socket of the
// builtins, a server's client awaiting the handshake answer or connected, and a
// debugger client. The first byte picks the socket; then each chunk is a length byte
// and that many bytes (the rest when fewer remain), handed on as one read.
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    if (size < 1) return 0;
    const int mode = data[0] % 4;

    {
        NetworkScope scope;
        int32_t serverId = Socket_AllocSlot();
        auto* server = new zbServer(false);
        Socket_Entry(serverId)->server = server;
        server->m_main = new zbSocket(SOCKET_TCP);
        server->m_main->m_debugger = mode == 3;
        server->SetId(serverId);
        server->m_clients.Add(server->m_main);

        auto* client = new zbSocket(Host::NET_NO_HANDLE, SOCKET_TCP, true);
        if (mode == 3) {
            client->m_debugger = true;
            client->m_packetBuffer = new Buffer_Standard(NET_PACKET_BUFFER_SIZE, buffer_grow, 1);
        } else {
            client->m_id = Socket_AllocSlot();
            Socket_Entry(client->m_id)->socket = client;
            Socket_Entry(client->m_id)->serverClient = mode != 0;
        }
        zbServer* owner = mode == 0 ? nullptr : server;
        if (owner) {
            client->m_owner = server;
            client->m_clientState = mode == 1 ? CLIENT_AWAITING_ANSWER : CLIENT_CONNECTED;
            server->m_clients.Add(client);
            server->m_clientCount++;
        }

        size_t at = 1;
        while (at < size) {
            size_t length = data[at++];
            if (length > size - at) length = size - at;
            // An exact copy: a read past the chunk reaches the sanitizer.
            std::vector<uint8_t> chunk(data + at, data + at + length);
            at += length;
            if (!owner || server->m_clients.Contains(client)) {
                bool kept = client->ReceiveBytes(owner, chunk.data(), int32_t(chunk.size()));
                if (client->m_pending.size() > NET_PACKET_HEADER_SIZE + size_t(NET_MAX_PACKET_PAYLOAD)) std::abort();
                if (!kept && !client->m_pending.empty()) std::abort();
            }
            client->AnswerGreeting(0, chunk.data(), int32_t(chunk.size()));
        }
        // The server frees its debugger client.
        Network_Shutdown();
    }
    return 0;
}
