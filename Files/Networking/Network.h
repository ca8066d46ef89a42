// The socket table, which gives every socket and server of the network builtins an id;
// the per-frame network update; and the network events, raised at once (inside the
// update, or inside the builtin that waited) as the Async Networking event with
// `async_load` set to one map that all network events reuse.
#pragma once

#include <cstdint>

class zbServer;
class zbSocket;

constexpr int32_t NET_SOCKET_TABLE_SIZE = 1024;
// The most clients a server may take.
constexpr int32_t NET_MAX_SERVER_CLIENTS = 1014;

// Network event types ("type" in the map).
enum : int32_t {
    NET_EVENT_CONNECT = 1,
    NET_EVENT_DISCONNECT = 2,
    NET_EVENT_DATA = 3,
    NET_EVENT_NONBLOCKING_CONNECT = 4,
};

// An entry holds a socket (of the builtins, or a server's client) or a server, whose
// listening socket stands in for it where a builtin needs a socket.
struct SocketEntry {
    bool inUse = false;
    bool serverClient = false; // a server polls this socket; the table's update leaves it alone
    zbSocket* socket = nullptr;
    zbServer* server = nullptr;
};

// Null outside 0-1023 and for an entry not in use.
SocketEntry* Socket_Entry(int32_t id);
// The socket a builtin acts on: the entry's own, else its server's listening socket.
zbSocket* Socket_Of(int32_t id);
// The first free entry, marked in use and empty; -1 when all are taken.
int32_t Socket_AllocSlot();
// network_destroy: a server's clients become ordinary sockets of their own ids. An open
// WebSocket connection is closed with the code first (1000; 1001 as the game ends).
void Socket_DestroySlot(int32_t id, uint16_t webSocketCloseCode = 1000);
// Frees the entry that holds the socket, and the socket; the id it had, or -1.
int32_t Socket_FreeSlotOf(zbSocket* socket);

// Every socket and server polled, in id order.
void Network_Update();
// Every server polled (a blocking read waits on the program's own servers).
void Network_PollServers();
// Every entry destroyed; the table starts empty.
void Network_Shutdown();

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected);
void Network_PostDataEvent(int32_t socketId, int32_t bufferId, int32_t size);
void Network_PostNonBlockingConnectEvent(int32_t socketId, bool succeeded);

// Work that raises network events runs inside a scope. An event handler may destroy the
// very socket or server whose read raised it: what is destroyed inside a scope is
// closed and unlisted at once and freed when the outermost scope ends, so no caller up
// the stack is left holding freed memory.
class NetworkScope {
public:
    NetworkScope();
    ~NetworkScope();
    NetworkScope(const NetworkScope&) = delete;
    NetworkScope& operator=(const NetworkScope&) = delete;
};
// Frees now outside any scope, else when the outermost scope ends.
void Network_Free(zbSocket* socket);
void Network_Free(zbServer* server);

// The network builtins ("Networking.."); the table is cleared first.
void Function_RegisterNetworking();
