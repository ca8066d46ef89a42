// A listening stream server or a datagram server: network_create_server and
// network_create_server_raw, and the debugger link's server. Each frame's poll accepts
// new clients (or refuses them when full), reads every client, runs the server's half of
// the connection handshake and raises the connect, disconnect and data events. A
// stream server's clients take socket-table slots of their own, so scripts name each
// client by its own id; a debugger server's clients take none.
//
// The debugger link's side: a server opened with the debugger flag makes debugger
// clients. Their debugger packets ({0xBE11C0DE, 44, length}, cut by the stream
// splitter), their completed handshake and their going away go to the link
// (DebugLink.h); their other packets are posted as data events.
#pragma once

#include <cstdint>

class IBuffer;
class zbSocket;

constexpr int32_t NET_CLIENT_SET_SIZE = 1024;
constexpr int32_t NET_PACKET_BUFFER_SIZE = 131072;

// The sockets a server polls, the listening socket among them: 1024 slots, each socket
// knowing its own slot.
struct ClientSet {
    zbSocket* slots[NET_CLIENT_SET_SIZE] = {};
    int32_t count = 0;

    // The first free slot; -1 when none is.
    int32_t Add(zbSocket* socket);
    // False when the socket is not in the set.
    bool Remove(zbSocket* socket);
    bool Contains(const zbSocket* socket) const;
    void Clear();
};

class zbServer {
public:
    explicit zbServer(bool raw);
    // Frees the listening socket and the debugger clients; the table's clients stay.
    ~zbServer();
    zbServer(const zbServer&) = delete;
    zbServer& operator=(const zbServer&) = delete;

    // 0, or -1 (or the failing bind or listen result) with nothing left open.
    int32_t Open(int32_t kind, int32_t port, int32_t maxClients, bool debugger);
    void SetId(int32_t id);
    void Poll();
    // One packet of a client, by the client's state.
    void HandleClientData(zbSocket* client, const uint8_t* bytes, int32_t count);
    // Takes the socket out of the polled set; the count goes down when it was there.
    bool RemoveClient(zbSocket* socket);
    // A WebSocket client's upgrade request (zbWebSocket.cpp).
    void UpgradeWebSocket(zbSocket* client, const uint8_t* bytes, int32_t count);

    zbSocket* m_main = nullptr;
    ClientSet m_clients;
    int32_t m_id = -1;
    bool m_raw;
    int32_t m_kind = 0;
    int32_t m_maxClients = 1014;
    int32_t m_clientCount = 0;
    bool m_closing = false; // destroyed while it was polled: the poll stops

private:
    void PollStream();
    // One waiting connection kept or refused; false when none waits.
    bool Accept();
    // A client past its handshake's or its packet's time.
    bool OutOfTime(const zbSocket* client, int64_t now) const;
    // A client out of time, or whose handle a send closed: dropped, or gone with its event.
    void EndClient(zbSocket* client, int64_t now);
    // A client that went away: the log, the debugger's notice, the disconnect event.
    void ClientLeft(zbSocket* client);
    // A client that failed the handshake: gone without an event.
    void DropClient(zbSocket* client);
    void CheckAnswer(zbSocket* client, const uint8_t* bytes, int32_t count);

    bool m_polling = false; // a wait inside the poll's events polls servers again
};
