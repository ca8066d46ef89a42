// The network_* builtins: sockets and servers by their table ids, connects, sends, name
// look-ups, time-outs and the network settings.
#include "Files/Networking/Network.h"

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Networking/Rely.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"

#include <algorithm>

namespace {
// Turns script calls into operations on sockets and servers, which scripts know by the number of
// their table slot. Each builtin reads its arguments, looks up the socket or buffer, checks the
// port where there is one, and hands the work to zbSocket, zbServer or Rely_Send. Stream sends,
// datagram sends and the two kinds of server share one helper each, with a flag for framed or raw.
// The results of creating, connecting and sending start from or fall back to -1, and the table at
// the end ties script names to functions.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)

// Reports a bad port on the console without raising an error, so the caller has to stop and return
// its own failure result.
bool PortInRange(int32_t port)
{
    if (port >= 0 && port <= 65535) return true;
    DebugConsole->Output("Error: port %d is outside 0-65535\n", port);
    return false;
}

// The socket of a connect: a socket of its own in an entry in use, else the error.
zbSocket* ConnectingSocket(const ScriptValue* args)
{
    SocketEntry* entry = Socket_Entry(Arg_GetInt32(args, 0));
    if (entry && entry->socket) return entry->socket;
    Error_Raise("Illegal socket index");
    return nullptr;
}

// The buffer's first `size` bytes, never more than it holds.
int32_t SizeWithin(const IBuffer* buffer, int32_t size) { return std::clamp(size, 0, buffer->m_size); }

// Returns the slot number, or -1 with no slot kept. The port is used just when bound is true;
// network_create_socket passes 0 for it.
int32_t CreateSocket(int32_t kind, bool bound, int32_t port)
{
    if (kind == SOCKET_BLUETOOTH) {
        Error_Raise("Error: Bluetooth not yet implemented");
        return -1;
    }
    int32_t id = Socket_AllocSlot();
    if (id < 0) {
        Error_Raise("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new zbSocket(kind);
    socket->m_id = id;
    socket->AllocReceiveBuffer(NET_SOCKET_RECEIVE_SIZE);
    // The socket goes into its entry before the bind, so that a failed bind can be undone through
    // Socket_DestroySlot alone.
    Socket_Entry(id)->socket = socket;
    // Datagram and bound sockets need a handle at once; an unbound stream socket leaves here
    // without one.
    if (bound || SocketKind_IsDatagram(kind)) socket->CreateHandle();
    // A SOCKET_TCP_OTHER socket gets its handle but is not bound here, whatever port was asked
    // for.
    if (bound && kind != SOCKET_TCP_OTHER && socket->Bind(port) < 0) {
        Socket_DestroySlot(id);
        return -1;
    }
    return id;
}

// The arguments are all checked before a slot is taken, so those early returns have nothing to
// give back.
int32_t CreateServer(const ScriptValue* args, bool raw)
{
    int32_t kind = Arg_GetInt32(args, 0);
    int32_t port = Arg_GetInt32(args, 1);
    int32_t maxClients = Arg_GetInt32(args, 2);
    if (maxClients > NET_MAX_SERVER_CLIENTS) {
        Error_Raise("Maximum number of clients for server must be less than %d on this platform",
                    NET_MAX_SERVER_CLIENTS);
        return -1;
    }
    if (maxClients < 1) {
        Error_Raise("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (kind == SOCKET_BLUETOOTH) {
        Error_Raise("Error: Bluetooth not yet implemented");
        return -1;
    }
    if (!PortInRange(port)) return -1;
    int32_t id = Socket_AllocSlot();
    if (id < 0) {
        Error_Raise("Cannot allocate anymore sockets");
        return -1;
    }
    auto* server = new zbServer(raw);
    Socket_Entry(id)->server = server;
    // Open reports success as 0. On failure the slot is released with the server already in it,
    // and the server learns its number only once it is open.
    if (server->Open(kind, port, maxClients, false) != 0) {
        Socket_DestroySlot(id);
        return -1;
    }
    server->SetId(id);
    return id;
}

BUILTIN(network_create_socket)
{
    ScriptValue_SetReal(result, CreateSocket(Arg_GetInt32(args, 0), false, 0));
}

BUILTIN(network_create_socket_ext)
{
    int32_t port = Arg_GetInt32(args, 1);
    // The port is checked before CreateSocket runs, so a bad one takes no slot.
    ScriptValue_SetReal(result, PortInRange(port) ? CreateSocket(Arg_GetInt32(args, 0), true, port) : -1);
}

BUILTIN(network_create_server)
{
    ScriptValue_SetReal(result, CreateServer(args, false));
}

BUILTIN(network_create_server_raw)
{
    ScriptValue_SetReal(result, CreateServer(args, true));
}

void F_network_connect(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // Set first, so that each early return below already reports failure.
    ScriptValue_SetReal(result, -1);
    // This builtin is registered with an argument count of -1 and so counts its arguments itself,
    // before reading them.
    if (argc != 3) {
        Error_Raise("Illegal argument count");
        return;
    }
    zbSocket* socket = ConnectingSocket(args);
    int32_t port = Arg_GetInt32(args, 2);
    if (!socket || !PortInRange(port)) return;
    NetworkScope scope;
    ScriptValue_SetReal(result, socket->ConnectWithHandshake(Arg_GetString(args, 1), port, true));
}

BUILTIN(network_connect_raw)
{
    ScriptValue_SetReal(result, -1);
    zbSocket* socket = ConnectingSocket(args);
    int32_t port = Arg_GetInt32(args, 2);
    if (!socket || !PortInRange(port)) return;
    NetworkScope scope;
    const char* host = Arg_GetString(args, 1);
    // A WebSocket goes through ConnectWithHandshake even for a raw connect, with false as the last
    // argument where network_connect passes true. Other kinds connect directly.
    int32_t connected = socket->m_kind == SOCKET_WEBSOCKET ? socket->ConnectWithHandshake(host, port, false)
                                                           : socket->Connect(host, port);
    ScriptValue_SetReal(result, connected);
}

// network_send_packet and network_send_raw.
void SendStream(ScriptValue* result, const ScriptValue* args, bool framed)
{
    // A missing socket, a missing buffer and an overlong packet all leave this -1, without raising
    // an error.
    ScriptValue_SetReal(result, -1);
    zbSocket* socket = Socket_Of(Arg_GetInt32(args, 0));
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 1));
    if (!socket || !buffer) return;
    // Asking for 500 bytes of a 64-byte buffer sends 64, and a negative size becomes 0.
    int32_t size = SizeWithin(buffer, Arg_GetInt32(args, 2));
    // Every receiver drops the sender of a longer packet.
    if (framed && size > int32_t(NET_MAX_PACKET_PAYLOAD)) {
        DebugConsole->Output("network_send_packet: a packet of %d bytes is longer than the %u a peer takes, not sent\n",
                             size, NET_MAX_PACKET_PAYLOAD);
        return;
    }
    int32_t sent;
    // The WebSocket test has to come first, since such a socket uses its own frames for both
    // packet and raw sends; framed is passed on to tell them apart.
    if (socket->m_kind == SOCKET_WEBSOCKET) sent = socket->SendWebSocketFrame(buffer->m_data, size, framed);
    else if (framed) sent = socket->SendPacket(buffer->m_data, size);
    else sent = socket->SendRaw(buffer->m_data, size);
    ScriptValue_SetReal(result, sent);
}

BUILTIN(network_send_packet)
{
    SendStream(result, args, true);
}

BUILTIN(network_send_raw)
{
    SendStream(result, args, false);
}

BUILTIN(network_send_broadcast)
{
    ScriptValue_SetReal(result, -1);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 2));
    // A bad buffer raises an error here, unlike in the other sends; a bad socket or port just
    // gives -1.
    if (!buffer) {
        Error_Raise("Illegal Buffer ID");
        return;
    }
    zbSocket* socket = Socket_Of(Arg_GetInt32(args, 0));
    int32_t port = Arg_GetInt32(args, 1);
    if (!socket || !PortInRange(port)) return;
    int32_t size = SizeWithin(buffer, Arg_GetInt32(args, 3));
    int32_t sent = socket->SendBroadcast(port, buffer->m_data, size);
    // A send that did not fail reports the clamped size, not the count SendBroadcast returned.
    ScriptValue_SetReal(result, sent < 0 ? sent : size);
}

// network_send_udp and network_send_udp_raw; a reliable socket's own sends go sequenced.
void SendDatagram(ScriptValue* result, const ScriptValue* args, bool framed)
{
    ScriptValue_SetReal(result, -1);
    const int32_t id = Arg_GetInt32(args, 0);
    zbSocket* socket = Socket_Of(id);
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 3));
    int32_t port = Arg_GetInt32(args, 2);
    if (!socket || !buffer || !PortInRange(port)) return;
    int32_t size = SizeWithin(buffer, Arg_GetInt32(args, 4));
    const char* host = Arg_GetString(args, 1);
    // Socket_Of may give a socket other than the entry's own, and such a socket does not take the
    // reliable path. Raw sends skip it as well, even on a socket with m_reliable set.
    if (framed && socket == Socket_Entry(id)->socket && socket->m_reliable)
        ScriptValue_SetReal(result, Rely_Send(id, host, port, buffer->m_data, size));
    else
        ScriptValue_SetReal(result, socket->SendDatagram(host, port, buffer->m_data, size, framed));
}

BUILTIN(network_send_udp)
{
    SendDatagram(result, args, true);
}

BUILTIN(network_send_udp_raw)
{
    SendDatagram(result, args, false);
}

BUILTIN(network_resolve)
{
    char text[16];
    Net_ResolveToText(Arg_GetString(args, 0), text);
    ScriptValue_AssignString(result, text);
}

void F_network_destroy(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    Socket_DestroySlot(Arg_GetInt32(args, 0));
}

BUILTIN(network_set_timeout)
{
    // Zero is also the answer when there is no such socket.
    ScriptValue_SetReal(result, 0);
    zbSocket* socket = Socket_Of(Arg_GetInt32(args, 0));
    if (socket) ScriptValue_SetReal(result, socket->SetTimeouts(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

// The meaning of the second argument depends on the first: a value for the global settings 0 and
// 1, a socket number for 2 to 4. An unknown parameter raises an error and gives -1.
BUILTIN(network_set_config)
{
    ScriptValue_SetReal(result, 0);
    int32_t parameter = Arg_GetInt32(args, 0);
    if (parameter == 0) {
        g_NetConnectTimeoutMs = Arg_GetInt32(args, 1);
        return;
    }
    if (parameter == 1) {
        g_NetNonBlockingConnect = Arg_GetBool(args, 1);
        return;
    }
    if (parameter < 2 || parameter > 4) {
        Error_Raise("network_set_config : unknown parameter");
        ScriptValue_SetReal(result, -1);
        return;
    }
    SocketEntry* entry = Socket_Entry(Arg_GetInt32(args, 1));
    // A number without a socket of its own, such as a server's, changes nothing and leaves the
    // result at 0.
    if (!entry || !entry->socket) return;
    if (parameter == 4) ScriptValue_SetReal(result, entry->socket->SetNoTimeWait());
    else entry->socket->m_reliable = parameter == 2;
}

#undef BUILTIN

// One row of the table: the script name, its function, and the argument count, where -1 leaves the
// counting to the function.
struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// A new builtin needs a row here as well as its function. The count must cover the highest
// argument index the function reads, for example 5 for SendDatagram, which reads 0 to 4.
const Registration kBuiltins[] = {
    {"network_create_socket", F_network_create_socket, 1},
    {"network_create_socket_ext", F_network_create_socket_ext, 2},
    {"network_create_server", F_network_create_server, 3},
    {"network_create_server_raw", F_network_create_server_raw, 3},
    {"network_connect", F_network_connect, -1},
    {"network_connect_raw", F_network_connect_raw, 3},
    {"network_send_packet", F_network_send_packet, 3},
    {"network_send_raw", F_network_send_raw, 3},
    {"network_send_broadcast", F_network_send_broadcast, 4},
    {"network_send_udp", F_network_send_udp, 5},
    {"network_send_udp_raw", F_network_send_udp_raw, 5},
    {"network_resolve", F_network_resolve, 1},
    {"network_destroy", F_network_destroy, 1},
    {"network_set_timeout", F_network_set_timeout, 3},
    {"network_set_config", F_network_set_config, 2},
};
} // namespace

void Function_RegisterNetworking()
{
    // The shutdown comes before the registration, so calling this again also goes through it.
    Network_Shutdown();
    for (const Registration& r : kBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
