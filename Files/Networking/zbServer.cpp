// The socket server: opening, the per-frame poll of a stream or datagram server, the
// server's half of the handshake, and the client sets.
#include "Files/Networking/zbServer.h"

#include "Files/Base/Clock.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Networking/Handshake.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/WebSocket.h"
#include "Files/Networking/zbSocket.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace {
// The index counts words, so index 2 reads bytes 8 to 11; the caller has to check the length
// first.
uint32_t Word(const uint8_t* bytes, int32_t index) { return Net_ReadWord(bytes + 4 * index); }

bool Handshaking(const zbSocket* client)
{
    return client->m_clientState == CLIENT_AWAITING_ANSWER || client->m_clientState == CLIENT_AWAITING_UPGRADE;
}
} // namespace

// ---- the client set ----

int32_t ClientSet::Add(zbSocket* socket)
{
    // Takes the first free slot and notes it in the socket, which spares Remove and Contains a
    // search. A full set returns -1 and leaves the socket unchanged.
    for (int32_t slot = 0; slot < NET_CLIENT_SET_SIZE; slot++) {
        if (slots[slot]) continue;
        slots[slot] = socket;
        socket->m_setSlot = slot;
        count++;
        return 0;
    }
    return -1;
}

bool ClientSet::Remove(zbSocket* socket)
{
    if (!Contains(socket)) return false;
    slots[socket->m_setSlot] = nullptr;
    socket->m_setSlot = -1;
    count--;
    return true;
}

// The index alone is not enough: sets number their slots alike, so a socket in slot 3 of another
// server would seem to be in this one. Comparing the pointer settles it.
bool ClientSet::Contains(const zbSocket* socket) const
{
    return socket->m_setSlot >= 0 && socket->m_setSlot < NET_CLIENT_SET_SIZE && slots[socket->m_setSlot] == socket;
}

// Only forgets the sockets; none is closed or freed.
void ClientSet::Clear()
{
    for (zbSocket*& slot : slots) {
        if (slot) slot->m_setSlot = -1;
        slot = nullptr;
    }
    count = 0;
}

// ---- the server ----

zbServer::zbServer(bool raw) : m_raw(raw) {}

// Frees the debugger clients itself, because they have no entry in the socket table and this set
// is what holds them. Other clients were entered in that table by Accept and are only taken out of
// the set here. The main socket also sits in a slot, so it is passed over and deleted last.
zbServer::~zbServer()
{
    for (zbSocket*& socket : m_clients.slots) {
        if (!socket) continue;
        zbSocket* client = socket;
        client->m_setSlot = -1;
        socket = nullptr;
        if (client->m_debugger && client != m_main) Network_Free(client);
    }
    m_clients.count = 0;
    delete m_main;
}

// Returns 0 or a negative result. An unfit kind is turned down before anything changes; after that
// the old main socket is gone, and m_main stays null until every step has succeeded, so Poll does
// nothing after a failed opening.
int32_t zbServer::Open(int32_t kind, int32_t port, int32_t maxClients, bool debugger)
{
    if (kind < SOCKET_TCP || kind > SOCKET_WEBSOCKET || kind == SOCKET_BLUETOOTH) return -1;
    delete m_main;
    m_main = nullptr;
    m_kind = kind;
    m_maxClients = maxClients;

    auto* main = new zbSocket(kind);
    // Has to be set before OpenForServer, which chooses the linger setting by it.
    main->m_debugger = debugger;
    main->m_serverSide = true;
    if (main->OpenForServer() < 0 || main->m_handle == Host::NET_NO_HANDLE) {
        DebugConsole->Output("Error: Can't open main server socket\n");
        delete main;
        return -1;
    }
    int32_t result = main->Bind(port);
    if (result < 0) {
        DebugConsole->Output("cannot bind port ");
        delete main;
        return result;
    }
    if (kind == SOCKET_TCP || kind == SOCKET_WEBSOCKET) {
        result = main->Listen(Host::NET_MAX_BACKLOG);
        if (result < 0) {
            DebugConsole->Output("cannot listen on selected port");
            delete main;
            return result;
        }
    } else {
        // A datagram server receives on its main socket, which therefore needs buffers of its own.
        // On a stream server each client brings them.
        main->m_packetBuffer = new Buffer_Standard(NET_PACKET_BUFFER_SIZE, buffer_grow, 1);
        main->AllocReceiveBuffer(NET_SOCKET_RECEIVE_SIZE);
    }
    m_main = main;
    // Port 0 asks the system for one: the events report the one it gave.
    m_main->m_port = port ? port : m_main->LocalPort();
    m_clients.Clear();
    // The main socket shares the set so that one poll covers it and the clients. It does not count
    // in m_clientCount: with a maximum of 32 the set may hold 33 sockets.
    m_clients.Add(m_main);
    m_clientCount = 0;
    return 0;
}

void zbServer::SetId(int32_t id)
{
    m_id = id;
    if (m_main) m_main->m_id = id;
}

// The count drops only when the socket was really in the set, so removing it twice does no harm.
bool zbServer::RemoveClient(zbSocket* socket)
{
    if (!m_clients.Remove(socket)) return false;
    m_clientCount--;
    return true;
}

void zbServer::Poll()
{
    if (!m_main || m_polling || m_closing) return;
    // Guards against re-entry: a blocking handshake started while this poll runs polls the servers
    // again, and the inner call has to return at once.
    m_polling = true;
    if (SocketKind_IsStream(m_kind)) PollStream();
    else m_main->ReceiveDatagrams(this);
    m_polling = false;
}

// Works from lists taken beforehand, because ending or reading a client can change the set.
// `working` and `items` are filled in step, so one index serves both.
void zbServer::PollStream()
{
    std::vector<zbSocket*> working, ending;
    std::vector<Host::NetPollItem> items;
    const int64_t now = Clock_GetMicroseconds();
    for (zbSocket* socket : m_clients.slots) {
        if (!socket) continue;
        // A client without a handle may have been closed by SendWhole for not reading; its end is
        // noticed here. The main socket is exempt from the time limits.
        if (socket != m_main && (socket->m_handle == Host::NET_NO_HANDLE || OutOfTime(socket, now))) {
            ending.push_back(socket);
            continue;
        }
        if (socket->m_handle == Host::NET_NO_HANDLE) continue;
        // The poll below asks only about reading, so queued bytes for a silent client get their
        // chance here.
        socket->Flush();
        working.push_back(socket);
        Host::NetPollItem item;
        item.handle = socket->m_handle;
        item.wantRead = true;
        items.push_back(item);
    }
    for (zbSocket* client : ending) {
        if (m_closing) return;
        // Ending an earlier client may already have removed this one.
        if (m_clients.Contains(client)) EndClient(client, now);
    }
    int32_t reported = Net_Poll(items.data(), int32_t(items.size()), 0);
    if (reported == 0) return;
    if (reported < 0) Net_LogWinsockError(Net_LastError());

    for (size_t i = 0; i < working.size() && !m_closing; i++) {
        zbSocket* socket = working[i];
        // An event of an earlier client may have dropped this one.
        if (!items[i].readable || !m_clients.Contains(socket)) continue;
        if (socket == m_main) {
            // The limit keeps a rush of connections from holding up the frame; the rest wait in
            // the backlog for the next poll.
            for (int32_t n = 0; n < NET_ACCEPTS_PER_POLL && !m_closing && Accept(); n++) {
            }
        } else if (!socket->ReceiveStream(this) && m_clients.Contains(socket)) {
            // The connection is over. The set is asked again first, because a client dropped
            // during its own read must not be ended twice.
            ClientLeft(socket);
        }
    }
}

// During the handshake only the time since it was accepted counts; afterwards only an unfinished
// packet, with zero meaning none. At a limit of 5000 ms, a packet begun at 1,000,000 is late once
// the clock passes 6,000,000.
bool zbServer::OutOfTime(const zbSocket* client, int64_t now) const
{
    if (Handshaking(client)) return now - client->m_handshakeStart > int64_t(g_NetHandshakeTimeoutMs) * 1000;
    return client->m_partialSince != 0 && now - client->m_partialSince > int64_t(g_NetPacketTimeoutMs) * 1000;
}

void zbServer::EndClient(zbSocket* client, int64_t now)
{
    // Separates a client that ran out of time from one whose handle is already closed, using the
    // same `now` that put it on the list.
    if (client->m_handle != Host::NET_NO_HANDLE && OutOfTime(client, now)) {
        DebugConsole->Output("Client(%d) %s did not %s in time, dropped.\n", client->m_id, client->m_address,
                             Handshaking(client) ? "finish its handshake" : "complete its packet");
        // A client that never finished its handshake was never connected: it leaves no event.
        if (Handshaking(client)) {
            DropClient(client);
            return;
        }
    }
    ClientLeft(client);
}

// True means that a connection was taken from the queue, even one that was refused, so the
// caller's loop goes on to the next.
bool zbServer::Accept()
{
    Host::NetAddress peer;
    Host::NetHandle handle = m_main->Accept(&peer);
    if (handle == Host::NET_NO_HANDLE) return false;
    auto* client = new zbSocket(handle, m_kind, true);
    client->m_owner = this;
    client->m_serverSide = true;
    client->m_debugger = m_main->m_debugger;

    int32_t slot = -1;
    // Two limits apply: the server's own maximum and the free slots of the socket table. The slot
    // is asked for only when the first allows it, so a refusal has none to give back. A debugger
    // client takes no slot and keeps the id -1.
    bool kept = m_clientCount < m_maxClients;
    if (kept && !client->m_debugger) {
        slot = Socket_AllocSlot();
        kept = slot >= 0;
    }
    if (!kept) {
        client->ReadPeerName();
        DebugConsole->Output("Client Refused: %s\n", client->m_address);
        // A WebSocket client waits for an HTTP answer.
        const std::string_view refusal = m_kind == SOCKET_WEBSOCKET ? std::string_view(WS_FULL_REPLY)
                                                                    : std::string_view(NET_REFUSAL, NET_REFUSAL_SIZE);
        if (client->Write(refusal.data(), int32_t(refusal.size())) != int32_t(refusal.size()))
            DebugConsole->Output("send error");
        // The client owns the accepted handle, so deleting it closes the connection.
        delete client;
        return true;
    }
    if (!client->m_debugger) {
        SocketEntry* entry = Socket_Entry(slot);
        entry->serverClient = true;
        entry->socket = client;
    }
    m_clientCount++;
    m_clients.Add(client);
    client->ReadPeerName();
    DebugConsole->Output("Client(%d) Connected: %s\n", slot, client->m_address);
    client->m_port = m_main->m_port;
    client->m_id = slot;
    // OutOfTime measures from here; without it the next poll could find the new client late
    // already.
    client->m_handshakeStart = Clock_GetMicroseconds();
    if (client->m_debugger) client->m_packetBuffer = new Buffer_Standard(NET_PACKET_BUFFER_SIZE, buffer_grow, 1);

    // Who speaks first depends on the kind: a WebSocket client sends its upgrade request, a plain
    // client waits for the greeting, and a raw one is connected at once and reported right away.
    if (m_kind == SOCKET_WEBSOCKET) {
        client->m_clientState = CLIENT_AWAITING_UPGRADE;
    } else if (!m_raw) {
        client->m_clientState = CLIENT_AWAITING_ANSWER;
        if (client->Write(NET_GREETING, NET_GREETING_SIZE) != NET_GREETING_SIZE) {
            DebugConsole->Output("send error");
            DropClient(client);
        }
    } else {
        client->m_clientState = CLIENT_CONNECTED;
        Network_PostConnectEvent(m_id, slot, m_main->m_port, client->m_otherPort, client->m_address, true);
    }
    return true;
}

// Ends a client and tells the program. What the event needs is copied before the socket is
// released, since the client may not be used after that.
void zbServer::ClientLeft(zbSocket* client)
{
    DebugConsole->Output("Client(%d) Disconnected: %s\n", client->m_id, client->m_address);
    if (client->m_debugger) Debug_ConnectionClosed();
    RemoveClient(client);
    // Read before the state becomes CLIENT_CLOSED, as it decides on the event below.
    const int32_t state = client->m_clientState;
    const int32_t id = client->m_id, port = client->m_port, otherPort = client->m_otherPort;
    char address[sizeof client->m_address];
    std::memcpy(address, client->m_address, sizeof address);
    client->Close();
    client->m_clientState = CLIENT_CLOSED;
    const bool debugger = client->m_debugger;
    if (debugger) Network_Free(client);
    else Socket_FreeSlotOf(client);
    // A client still at CLIENT_AWAITING_ANSWER was never reported as connected, so its end is not
    // reported either.
    if (!debugger && state != CLIENT_NONE && state != CLIENT_AWAITING_ANSWER)
        Network_PostConnectEvent(m_id, id, port, otherPort, address, false);
}

// The silent counterpart of ClientLeft, for a client that fails before it is announced. The client
// may be gone on return, so callers must not touch it again.
void zbServer::DropClient(zbSocket* client)
{
    RemoveClient(client);
    client->Close();
    client->m_clientState = CLIENT_CLOSED;
    if (client->m_debugger) Network_Free(client);
    else Socket_FreeSlotOf(client);
}

// The client's state decides what the bytes mean: an upgrade request, the answer to the greeting,
// or data. Datagram servers have no handshake and treat everything as data; on a stream, bytes in
// any other state are ignored.
void zbServer::HandleClientData(zbSocket* client, const uint8_t* bytes, int32_t count)
{
    const bool datagrams = SocketKind_IsDatagram(m_kind);
    if (!datagrams && client->m_clientState == CLIENT_AWAITING_UPGRADE) {
        UpgradeWebSocket(client, bytes, count);
    } else if (!datagrams && client->m_clientState == CLIENT_AWAITING_ANSWER) {
        CheckAnswer(client, bytes, count);
    } else if (datagrams || client->m_clientState == CLIENT_CONNECTED) {
        // The length is tested before the words are read; anything shorter goes on as ordinary
        // data.
        if (client->m_debugger && count >= NET_PACKET_HEADER_SIZE && Word(bytes, 0) == NET_DEBUG_PACKET_TAG &&
            Word(bytes, 1) == NET_DEBUG_HEADER_WORD) {
            client->m_packetBuffer->Seek(buffer_seek_start, 0);
            ProcessDebugPacket(client, client->m_packetBuffer, bytes, count);
        } else {
            client->PostData(count, bytes);
        }
    }
}

// The counterpart of the client's AnswerGreeting. A match is confirmed and announced; anything
// else drops the client.
void zbServer::CheckAnswer(zbSocket* client, const uint8_t* bytes, int32_t count)
{
    if (count >= NET_ANSWER_SIZE && Word(bytes, 0) == NET_CLIENT_MAGIC_1 && Word(bytes, 1) == NET_CLIENT_MAGIC_2 &&
        Word(bytes, 2) == uint32_t(NET_ANSWER_SIZE)) {
        uint8_t confirmation[NET_CONFIRMATION_SIZE];
        Net_WriteWord(confirmation, NET_SERVER_MAGIC_1);
        Net_WriteWord(confirmation + 4, NET_SERVER_MAGIC_2);
        Net_WriteWord(confirmation + 8, uint32_t(NET_CONFIRMATION_SIZE));
        if (m_kind == SOCKET_WEBSOCKET) client->SendWebSocketFrame(confirmation, NET_CONFIRMATION_SIZE, false);
        else client->Write(confirmation, NET_CONFIRMATION_SIZE);
        // The confirmation goes out and the state changes before the event is posted, so nothing
        // sent in answer to the event can reach the client ahead of its confirmation.
        client->m_clientState = CLIENT_CONNECTED;
        if (client->m_debugger) {
            DebuggerDestroyIPSocket();
            Debug_SetConnected(true);
        }
        else Network_PostConnectEvent(m_id, client->m_id, m_main->m_port, client->m_otherPort, client->m_address, true);
        return;
    }
    DebugConsole->Output("ERROR: login failed\n");
    // Not ClientLeft: no connect event was posted, so there must be no disconnect event.
    DropClient(client);
}
