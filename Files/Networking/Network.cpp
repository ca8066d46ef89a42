// The socket table, the frame's network update, the network events and the freeing of
// what their handlers destroy.
#include "Files/Networking/Network.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Networking/Rely.h"
#include "Files/Networking/WebSocket.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"
#include "Files/Object/Object.h"
#include "Files/Run/Run_Passes.h"
#include "Files/Support/DataStructures.h"

#include <vector>

namespace {
// The index is the id scripts hold. Resetting an entry frees its id at once, even when the object
// behind it is deleted later.
SocketEntry g_table[NET_SOCKET_TABLE_SIZE];
// The map every network event fills; -1 until the first event.
int32_t g_eventMap = -1;

// Number of NetworkScope objects alive, nested ones included. Above zero, Network_Free parks
// objects in the two lists below instead of deleting them.
int32_t g_scopeDepth = 0;
std::vector<zbSocket*> g_freedSockets;
std::vector<zbServer*> g_freedServers;

// A cleared map: the last event's, unless a script destroyed it.
int32_t PrepareEventMap()
{
    if (g_eventMap < 0 || !DS_GetMap(g_eventMap)) g_eventMap = int32_t(DS_CreateMap());
    else DS_MapClearByIndex(g_eventMap);
    return g_eventMap;
}

// The address text and port of the socket a builtin would act on for the id.
void AddAddress(int32_t map, int32_t socketId)
{
    // For a server's id this is its listening socket, so the event reports that socket's address
    // and port.
    zbSocket* socket = Socket_Of(socketId);
    DS_MapAddString(map, "ip", socket ? socket->m_address : "");
    DS_MapAddReal(map, "port", socket ? socket->m_port : 0);
}

void Raise()
{
    // The map id is published only while the handlers run; afterwards `async_load` reads -1 again.
    g_AsyncLoadMapId = g_eventMap;
    Run_PerformListedEvent(EVENT_OTHER, ASYNC_EVENT_NETWORKING);
    g_AsyncLoadMapId = -1;
}

void FreeNow(SocketEntry* entry, uint16_t webSocketCloseCode)
{
    // Both pointers are copied out because the entry is wiped before anything is closed. From then
    // on a lookup of this id finds nothing, so it cannot be destroyed a second time.
    zbSocket* socket = entry->socket;
    zbServer* server = entry->server;
    *entry = SocketEntry();
    if (server) {
        // Its clients stay, as sockets of their own ids that the table polls.
        for (SocketEntry& other : g_table) {
            if (!other.inUse || !other.serverClient || !other.socket || other.socket->m_owner != server) continue;
            // Clearing the flag hands the client to Network_Update, which neither flushes nor
            // reads entries marked as server clients. The owner pointer is cleared as well, or
            // destroying the client later would call into a deleted server.
            if (server->RemoveClient(other.socket)) other.serverClient = false;
            other.socket->m_owner = nullptr;
        }
        // Marked before it is handed over, since inside a scope the object outlives this call.
        server->m_closing = true;
        Network_Free(server);
    }
    if (socket) {
        // Must happen before the id is given out again: peers and resends are keyed by socket id
        // and would otherwise attach to the next socket that gets it.
        Rely_ForgetSocket(socket->m_id);
        if (socket->m_owner) socket->m_owner->RemoveClient(socket);
        // The WebSocket close comes before Close because the code has to travel over the still
        // open connection.
        socket->CloseWebSocket(webSocketCloseCode);
        socket->Close();
        socket->m_clientState = CLIENT_CLOSED;
        Network_Free(socket);
    }
}
} // namespace

// ---- the table ----

SocketEntry* Socket_Entry(int32_t id)
{
    // The range test stands first so that a bad id from a script never indexes the table.
    if (id < 0 || id >= NET_SOCKET_TABLE_SIZE || !g_table[id].inUse) return nullptr;
    return &g_table[id];
}

zbSocket* Socket_Of(int32_t id)
{
    SocketEntry* entry = Socket_Entry(id);
    if (!entry) return nullptr;
    if (entry->socket) return entry->socket;
    return entry->server ? entry->server->m_main : nullptr;
}

int32_t Socket_AllocSlot()
{
    // The lowest free id wins, so ids are reused quickly: with 0, 1 and 2 taken and 1 destroyed,
    // the next call returns 1.
    for (int32_t id = 0; id < NET_SOCKET_TABLE_SIZE; id++) {
        if (g_table[id].inUse) continue;
        g_table[id] = SocketEntry();
        g_table[id].inUse = true;
        return id;
    }
    return -1;
}

void Socket_DestroySlot(int32_t id, uint16_t webSocketCloseCode)
{
    // An id not in use is ignored, which lets Network_Shutdown call this for the whole table.
    if (SocketEntry* entry = Socket_Entry(id)) FreeNow(entry, webSocketCloseCode);
}

int32_t Socket_FreeSlotOf(zbSocket* socket)
{
    SocketEntry* entry = Socket_Entry(socket->m_id);
    // The pointer is compared as well as the id, because the id may by now belong to another
    // socket, whose entry must stay.
    if (!entry || entry->socket != socket) return -1;
    // Read before Network_Free, which outside a scope deletes the socket on the spot.
    const int32_t id = socket->m_id;
    zbServer* server = entry->server;
    *entry = SocketEntry();
    Rely_ForgetSocket(id);
    Network_Free(socket);
    if (server) Network_Free(server);
    return id;
}

// ---- the frame ----

void Network_Update()
{
    // Handlers run inside this loop and may destroy sockets; the scope keeps the local pointers
    // below valid until the function returns.
    NetworkScope scope;
    for (int32_t id = 0; id < NET_SOCKET_TABLE_SIZE; id++) {
        SocketEntry& entry = g_table[id];
        if (!entry.inUse) continue;
        if (entry.socket) entry.socket->PollConnect();
        // An event of the connect may have destroyed the entry.
        if (!entry.inUse) continue;
        if (entry.server) {
            entry.server->Poll();
            continue;
        }
        // Read only after PollConnect, whose event may have changed the entry.
        zbSocket* socket = entry.socket;
        // A server's own poll sends what waits for its clients.
        if (socket && !entry.serverClient) socket->Flush();
        if (!socket || socket->m_receive.empty() || entry.serverClient || socket->m_connecting ||
            socket->m_handshakeActive)
            continue;
        if (SocketKind_IsStream(socket->m_kind)) socket->ReceiveStream(nullptr);
        else if (SocketKind_IsDatagram(socket->m_kind)) socket->ReceiveDatagrams(nullptr);
    }
    // Runs after the loop so that acknowledgements read in this frame take their datagrams off the
    // resend list before the resend timer looks at it.
    Rely_Update();
}

void Network_PollServers()
{
    // Opens no scope itself: what a handler destroys here is kept alive only if the caller holds
    // one.
    for (SocketEntry& entry : g_table) {
        if (entry.inUse && entry.server) entry.server->Poll();
    }
}

void Network_Shutdown()
{
    NetworkScope scope;
    // A server destroyed early leaves its clients in the table as plain sockets. Those with higher
    // ids are destroyed later in this loop; those with lower ids are gone already.
    for (int32_t id = 0; id < NET_SOCKET_TABLE_SIZE; id++) Socket_DestroySlot(id, WS_GOING_AWAY);
    Rely_Reset();
    if (g_eventMap >= 0 && DS_GetMap(g_eventMap)) DS_MapDestroyByIndex(g_eventMap);
    g_eventMap = -1;
}

// ---- the events ----

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort, const char* ip,
                              bool connected)
{
    int32_t map = PrepareEventMap();
    // The lock covers only the filling of the map and is released before Raise, so handlers run
    // without it.
    DS_Lock();
    DS_MapAddReal(map, "type", connected ? NET_EVENT_CONNECT : NET_EVENT_DISCONNECT);
    DS_MapAddReal(map, "id", serverId);
    DS_MapAddReal(map, "socket", clientId);
    DS_MapAddReal(map, "port", port);
    DS_MapAddReal(map, "other_port", otherPort);
    DS_MapAddString(map, "ip", ip);
    DS_Unlock();
    Raise();
}

void Network_PostDataEvent(int32_t socketId, int32_t bufferId, int32_t size)
{
    int32_t map = PrepareEventMap();
    DS_Lock();
    DS_MapAddReal(map, "type", NET_EVENT_DATA);
    DS_MapAddReal(map, "id", socketId);
    DS_MapAddReal(map, "buffer", bufferId);
    DS_MapAddReal(map, "size", size);
    AddAddress(map, socketId);
    DS_Unlock();
    Raise();
}

void Network_PostNonBlockingConnectEvent(int32_t socketId, bool succeeded)
{
    int32_t map = PrepareEventMap();
    DS_Lock();
    DS_MapAddReal(map, "type", NET_EVENT_NONBLOCKING_CONNECT);
    // The one id is stored under both "socket" and "id".
    DS_MapAddReal(map, "socket", socketId);
    DS_MapAddReal(map, "id", socketId);
    DS_MapAddReal(map, "succeeded", succeeded ? 1 : 0);
    AddAddress(map, socketId);
    DS_Unlock();
    Raise();
}

// ---- freeing ----

NetworkScope::NetworkScope() { g_scopeDepth++; }

NetworkScope::~NetworkScope()
{
    // Only the outermost scope frees: leaving a nested one takes the depth from 2 to 1 and returns
    // here.
    if (--g_scopeDepth > 0) return;
    // A server's destructor may free its debugger clients: they join the list.
    g_scopeDepth++;
    // Each round swaps the lists out first, because a destructor may append to them while they are
    // walked. Servers go before sockets so that clients they free are deleted in the same round.
    // The raised depth sends such frees to the lists, and the loop ends once both stay empty.
    while (!g_freedSockets.empty() || !g_freedServers.empty()) {
        std::vector<zbServer*> servers;
        servers.swap(g_freedServers);
        for (zbServer* server : servers) delete server;
        std::vector<zbSocket*> sockets;
        sockets.swap(g_freedSockets);
        for (zbSocket* socket : sockets) delete socket;
    }
    g_scopeDepth--;
}

void Network_Free(zbSocket* socket)
{
    // An object may be handed over once only, as a second listing would delete it twice. The table
    // functions wipe the entry first to keep to this.
    if (g_scopeDepth > 0) g_freedSockets.push_back(socket);
    else delete socket;
}

void Network_Free(zbServer* server)
{
    if (g_scopeDepth > 0) g_freedServers.push_back(server);
    else delete server;
}
