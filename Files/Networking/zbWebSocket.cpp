// WebSocket on kind 6 sockets: the upgrade from both ends and the frames. Not built yet:
// a kind 6 connect fails, and a kind 6 server drops each client at its upgrade request.
#include "Files/Debug/Console.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"

void zbSocket::SendWebSocketUpgrade() {}

int32_t zbSocket::ReadWebSocketResponse(int32_t, bool)
{
    DebugConsole->Output("Socket(%d): WebSocket is not available.\n", m_id);
    Close();
    return 0;
}

int32_t zbSocket::SendWebSocketFrame(const void*, int32_t, bool) { return -1; }

bool zbSocket::NextWebSocketMessage(const uint8_t**, const uint8_t*, const uint8_t**, int32_t*) { return false; }

void zbServer::UpgradeWebSocket(zbSocket* client, const uint8_t*, int32_t)
{
    DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->m_id, "WebSocket is not available");
    DropClient(client);
}
