// An upgrade request of fuzzed bytes, cut at fuzzed points, at a client of a WebSocket
// server (raw or handshaking, by the first byte's low bit), then the same bytes as the reply
// a client reads. Each chunk is a length byte and that many bytes (the rest when fewer
// remain), handed on as one read; the whole is an exact copy for the readers of a head.
#include "Files/Debug/Console.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/WebSocket.h"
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
    {
        NetworkScope scope;
        int32_t serverId = Socket_AllocSlot();
        auto* server = new zbServer((data[0] & 1) != 0);
        Socket_Entry(serverId)->server = server;
        server->m_kind = SOCKET_WEBSOCKET;
        server->m_main = new zbSocket(SOCKET_WEBSOCKET);
        server->SetId(serverId);
        server->m_clients.Add(server->m_main);

        auto* client = new zbSocket(Host::NET_NO_HANDLE, SOCKET_WEBSOCKET, true);
        client->m_id = Socket_AllocSlot();
        client->m_owner = server;
        client->m_serverSide = true;
        client->m_clientState = CLIENT_AWAITING_UPGRADE;
        Socket_Entry(client->m_id)->socket = client;
        Socket_Entry(client->m_id)->serverClient = true;
        server->m_clients.Add(client);
        server->m_clientCount++;

        size_t at = 1;
        while (at < size && server->m_clients.Contains(client)) {
            size_t length = data[at++];
            if (length > size - at) length = size - at;
            const std::vector<uint8_t> chunk(data + at, data + at + length);
            at += length;
            client->ReceiveBytes(server, chunk.data(), int32_t(chunk.size()));
            if (server->m_clients.Contains(client) && client->m_clientState == CLIENT_AWAITING_UPGRADE &&
                client->m_pendingFrame.size() > WS_MAX_HANDSHAKE + 255)
                std::abort();
        }
        Network_Shutdown();
    }
    const std::vector<uint8_t> whole(data + 1, data + size);
    const char* text = reinterpret_cast<const char*>(whole.data());
    WebSocket_CheckReply(text, whole.size(), "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
    UpgradeRequest request;
    if (!WebSocket_CheckRequest(text, whole.size(), &request) &&
        (request.key < text || request.key + request.keyLength > text + whole.size()))
        std::abort();
    return 0;
}
