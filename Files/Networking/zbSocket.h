// One socket of the network builtins, of a server (its listening socket and each accepted
// client) or of the debugger link: its buffers, the 12-byte packet header it adds to and
// strips from framed packets, the stream splitter that cuts a byte stream into packets,
// the client's half of the connection handshake, and the data events it raises. On kind 6
// sockets the stream is WebSocket frames (zbWebSocket.cpp), and each whole message is cut
// into packets as a plain read is; a reliable socket's datagrams pass the reliable layer
// (Rely.h) first.
//
// The stream splitter (`Net_CutPacket`) serves every stream reader: sockets of the
// builtins, a server's clients and the debugger's packets. A stream is cut into:
//   - framed packets: {u32 0xDEADC0DE, u32 12, u32 payload length} and the payload;
//   - debugger packets: {u32 0xBE11C0DE, u32 44, u32 whole packet's length}, header included;
//   - anything else: the rest of what was read, as one packet.
// A packet that has not wholly arrived waits for the next read, its header too. A peer
// whose framed packet claims more than NET_MAX_PACKET_PAYLOAD bytes, or is shorter than
// its own header, broke the framing and is dropped.
//
// Sending never waits on the peer: connected handles stay non-blocking. A framed packet
// or a WebSocket frame goes whole: what the peer cannot take at once waits and goes first
// on later frames, at most NET_MAX_OUTGOING bytes, past which the connection is dropped.
// Raw bytes go as far as they fit.
//
// Lifetime: sockets belong to the socket table (Network.h) or to their server; work that
// raises events runs inside a NetworkScope, so a socket that an event handler destroys
// stays allocated until the outermost scope ends.
#pragma once

#include "Host/Net/Net.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class IBuffer;
class zbServer;
struct tagIConsole;

// The number the builtins pass for a socket's kind.
enum SocketKind : int32_t {
    SOCKET_TCP = 0,
    SOCKET_UDP = 1,
    SOCKET_BLUETOOTH = 2, // refused
    SOCKET_TCP_OTHER = 3, // a stream socket that cannot serve
    SOCKET_UDP_TCP_4 = 4, // "datagram" kinds with a stream handle, that cannot serve
    SOCKET_UDP_TCP_5 = 5,
    SOCKET_WEBSOCKET = 6,
};

inline bool SocketKind_IsStream(int32_t kind)
{
    return kind == SOCKET_TCP || kind == SOCKET_TCP_OTHER || kind == SOCKET_WEBSOCKET;
}
inline bool SocketKind_IsDatagram(int32_t kind)
{
    return kind == SOCKET_UDP || kind == SOCKET_UDP_TCP_4 || kind == SOCKET_UDP_TCP_5;
}

// The state of a server's client (0 for every other socket).
enum ClientState : int32_t {
    CLIENT_NONE = 0,
    CLIENT_AWAITING_ANSWER = 1,
    CLIENT_CONNECTED = 2,
    CLIENT_CLOSED = 3,
    CLIENT_AWAITING_UPGRADE = 4,
};

// The client's handshake step; step 2 is never stored (the step that ends it reports done).
enum HandshakeStep : int32_t {
    HANDSHAKE_START = 0,
    HANDSHAKE_AWAITING_GREETING = 1,
    HANDSHAKE_AWAITING_CONFIRMATION = 3,
    HANDSHAKE_AWAITING_WEBSOCKET_REPLY = 4,
};

// What one step of the client's handshake came to.
enum : int32_t { HANDSHAKE_FAILED = 0, HANDSHAKE_WAITING = 1, HANDSHAKE_DONE = 2 };

constexpr uint32_t NET_PACKET_TAG = 0xDEADC0DE;
constexpr uint32_t NET_DEBUG_PACKET_TAG = 0xBE11C0DE;
constexpr uint32_t NET_DEBUG_HEADER_WORD = 44;
constexpr int32_t NET_PACKET_HEADER_SIZE = 12;
// The largest payload of a framed packet, and of a debugger packet after its header.
constexpr uint32_t NET_MAX_PACKET_PAYLOAD = 1u << 20;
// What one poll reads of a stream at most (the rest waits for the next frame), and how
// many datagrams: a peer that sends without pause cannot hold a frame up.
constexpr int32_t NET_READ_BUDGET = 1 << 20;
constexpr int32_t NET_DATAGRAM_BUDGET = 1024;

// What may wait unsent for a peer that reads slowly.
constexpr size_t NET_MAX_OUTGOING = size_t(4) << 20;
// Connections a server accepts in one poll at most.
constexpr int32_t NET_ACCEPTS_PER_POLL = 64;

constexpr int32_t NET_SOCKET_RECEIVE_SIZE = 64 * 1024; // sockets of the builtins
constexpr int32_t NET_CLIENT_RECEIVE_SIZE = 4096;      // a server's accepted clients

// Little-endian words of the wire.
inline uint32_t Net_ReadWord(const uint8_t* bytes)
{
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline void Net_WriteWord(uint8_t* bytes, uint32_t word)
{
    for (int i = 0; i < 4; i++) bytes[i] = uint8_t(word >> (8 * i));
}

// ---- the stream splitter ----

enum class PacketCut {
    Whole,  // a packet of `length` bytes starts the bytes
    Wait,   // the packet has not wholly arrived
    Broken, // the peer broke the framing
};
struct PacketSpan {
    PacketCut cut;
    size_t length;
};
// Where the first packet of `size` bytes ends.
PacketSpan Net_CutPacket(const uint8_t* bytes, size_t size);

// ---- the host's sockets (Winsock/zbSocketM.cpp) ----

// The runtime calls the host's sockets only from Winsock/zbSocketM.cpp: through the
// socket's handle members, and through these two for the polls that their callers build
// (a server's clients, the datagrams waiting, the room for the debugger link's replies).
int32_t Net_Poll(Host::NetPollItem* items, int32_t count, int32_t timeoutMs);
// The Winsock error number that the last failed call left.
int32_t Net_LastError();

// ---- addresses and logging ----

// "localhost" is 127.0.0.1 and a dotted text is converted as it stands; any other name is
// looked up for its IPv4 address. A failed look-up stores its code as the last network
// result. The port is left 0.
bool Net_ResolveAddress(const char* text, Host::NetAddress* out);
// The dotted text of a resolved name, or empty.
bool Net_ResolveToText(const char* text, char out[16]);
void Net_FormatAddress(const Host::NetAddress& address, char out[16]);
// Logs the text of a Winsock error number (many numbers log nothing).
void Net_LogWinsockError(int32_t error);
// Lines of an offset, up to 16 bytes in hex, and the same bytes as letters and digits.
void Net_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t count);
// With -networkdebug: the line's start and a hex dump of the bytes on the debug console.
void Net_DumpIfDebugging(const char* what, const void* bytes, int32_t count);

class zbSocket {
public:
    explicit zbSocket(int32_t kind);
    // A socket over a handle a server accepted; `withBuffer` gives it its receive buffer.
    zbSocket(Host::NetHandle handle, int32_t kind, bool withBuffer);
    ~zbSocket();
    zbSocket(const zbSocket&) = delete;
    zbSocket& operator=(const zbSocket&) = delete;

    // ---- the handle (Winsock/zbSocketM.cpp) ----

    void AllocReceiveBuffer(int32_t size);
    // Kind 1 a datagram handle, any other a stream handle; either with its time-outs.
    void CreateHandle();
    // Shuts the handle down both ways and closes it.
    void Close();
    // Binds to the port: on 127.0.0.1, or on every address when the player allowed it.
    int32_t Bind(int32_t port);
    int32_t Listen(int32_t backlog);
    Host::NetHandle Accept(Host::NetAddress* peer);
    // The main handle of a server: -1 for the kinds that cannot serve.
    int32_t OpenForServer();
    int32_t SetTimeouts(int32_t receiveMs, int32_t sendMs);
    int32_t SetNoTimeWait();
    // 0 on any failure, and for a socket without a handle.
    int32_t BytesAvailable();
    int32_t Write(const void* bytes, int32_t count);
    // A framed packet or a frame, whole: what the peer does not take now waits and goes
    // before anything sent later. The count, or -1 when the connection failed or was
    // dropped for the bytes that wait (its handle is then closed).
    int32_t SendWhole(const uint8_t* bytes, size_t count);
    // Raw bytes, as far as they fit now: nothing while bytes of earlier packets wait.
    int32_t SendRaw(const void* bytes, int32_t count);
    // Sends what waits, as far as the peer takes it.
    void Flush();
    int32_t Read(void* bytes, int32_t count, bool peek = false);
    // Records the peer's dotted text and its port as the other port.
    void ReadPeerName();
    // The port the handle is bound to (0 when none).
    int32_t LocalPort();

    // ---- connecting ----

    // 0, or a negative result; the blocking form waits the connect time-out.
    int32_t Connect(const char* host, int32_t port);
    // Every frame while the socket is in the table: a non-blocking connect, then the
    // handshake, each reported by a type 4 event when it ends.
    void PollConnect();
    // network_connect (with the handshake) and, for kind 6, network_connect_raw.
    int32_t ConnectWithHandshake(const char* host, int32_t port, bool withHandshake);
    int32_t StepHandshake();
    // Reads the greeting (unless given) and answers it; false on anything else.
    bool AnswerGreeting(int32_t timeoutMs, const uint8_t* bytes, int32_t count);
    bool CheckServerAnswer(int32_t timeoutMs);
    // Blocking read of up to `count` bytes, polling the program's own servers while it
    // waits; the count read, the bytes in `*out`.
    int32_t ReadSync(int32_t timeoutMs, int32_t count, const uint8_t** out);
    // Reads what is waiting, up to `limit` bytes, into the receive buffer.
    int32_t ReadAvailable(int32_t limit);
    // What the handshake may read: the stream's bytes, and those of a WebSocket frame
    // that an earlier read cut.
    int32_t BytesWaiting();

    // ---- sending ----

    // A framed packet, sent whole (SendWhole): the header and the payload.
    int32_t SendPacket(const void* bytes, int32_t count);
    // 0, -2 when the send failed, -3 when it was short, -1 when the host is unknown.
    int32_t SendTo(const char* host, int32_t port, const void* bytes, int32_t count);
    // The length sent (with the header when framed), or SendTo's negative result.
    int32_t SendDatagram(const char* host, int32_t port, const void* bytes, int32_t count, bool framed);
    int32_t SendBroadcast(int32_t port, const void* bytes, int32_t count);

    // ---- receiving ----

    // Reads the stream and hands every packet to the server's client handler, or posts
    // it as a data event. False when nothing was there, or when the peer broke the
    // framing (the handle is then closed).
    bool ReceiveStream(zbServer* server);
    // The packets of bytes already read (the fuzz targets feed it directly).
    bool ReceiveBytes(zbServer* server, const uint8_t* bytes, int32_t count);
    // Reads waiting datagrams; each goes to the server, or is posted as a data event.
    void ReceiveDatagrams(zbServer* server);
    // One packet as a data event of this socket; a framed packet without its header.
    void PostData(int32_t count, const uint8_t* bytes);

    // ---- WebSocket (zbWebSocket.cpp) ----

    // The upgrade request, with a new random key.
    void SendWebSocketUpgrade();
    // 0 failed (the socket closed), 1 upgraded, 2 upgraded and the greeting answered.
    int32_t ReadWebSocketResponse(int32_t timeoutMs, bool withHandshake);
    // True when the whole reply to the upgrade is waiting (or more than a reply may hold),
    // or when its first bytes show that it is no 101.
    bool WebSocketReplyArrived();
    // One binary frame, masked on the client's side, sent whole (SendWhole).
    int32_t SendWebSocketFrame(const void* bytes, int32_t count, bool withPacketHeader);
    // Ends an open WebSocket connection with a close frame of the code first; nothing for
    // a socket that is not one.
    void CloseWebSocket(uint16_t code);
    // Takes the bytes between the cursor and the end (the cursor moves to the end) behind
    // what earlier reads left, and gives the next whole message, valid until the next
    // call; false when none is whole yet, or when the connection ended (a close frame came,
    // or the peer broke the protocol: the socket is then closed after a close frame).
    bool NextWebSocketMessage(const uint8_t** cursor, const uint8_t* end, const uint8_t** message, int32_t* length);

    Host::NetHandle m_handle = Host::NET_NO_HANDLE;
    Host::NetHandle m_broadcastHandle = Host::NET_NO_HANDLE;
    int32_t m_kind;
    int32_t m_clientState = CLIENT_NONE;
    bool m_debugger = false;         // serves the debugger link
    bool m_connecting = false;       // a non-blocking connect is under way
    bool m_handshakePending = false; // the handshake starts when the connect completes
    bool m_withHandshake = false;
    bool m_handshakeActive = false;
    bool m_reliable = false; // datagrams through the reliable layer
    bool m_serverSide = false; // accepted by a server
    int32_t m_handshakeStep = HANDSHAKE_START;
    int64_t m_handshakeStart = 0; // a server's client: when it was accepted
    int64_t m_connectStart = 0;
    IBuffer* m_packetBuffer = nullptr; // debugger clients and datagram servers
    std::vector<uint8_t> m_receive;     // empty for a server's listening socket
    std::vector<uint8_t> m_send;
    std::vector<uint8_t> m_pending;      // the unfinished tail of the stream
    std::vector<uint8_t> m_pendingFrame; // WebSocket bytes not decoded yet, from m_pendingFrameAt
                                         // (a server's client: its upgrade request so far)
    size_t m_pendingFrameAt = 0;
    std::vector<uint8_t> m_message;      // a fragmented WebSocket message
    bool m_messageOpen = false;          // its first fragment came, its last not yet
    bool m_webSocketOpen = false;        // the upgrade succeeded, on either side
    bool m_webSocketEnded = false;       // a close frame came or went: nothing more is decoded
    std::vector<uint8_t> m_outgoing;     // bytes of packets and frames not sent yet, from m_outgoingAt
    size_t m_outgoingAt = 0;
    int64_t m_partialSince = 0;          // when the packet still arriving began; 0 for none
    std::string m_host;                  // the name connected to, for the upgrade's Host
    char m_webSocketAccept[29] = "";     // the accept value the upgrade's reply must carry
    int32_t m_id = -1;                   // table slot, or the server's
    char m_address[16] = "";             // the peer's dotted text
    int32_t m_port = 0;      // the remote port, or the listening port on a server's sockets
    int32_t m_otherPort = 0; // the peer's port as a server sees it
    int32_t m_receiveTimeout = 120;
    int32_t m_sendTimeout = 120;
    zbServer* m_owner = nullptr;
    int32_t m_setSlot = -1; // its slot in the owner's client set

private:
    // ---- the handle's calls of the socket's own work (Winsock/zbSocketM.cpp) ----

    // One datagram to the address, or out of the handle with its sender; the count or -1.
    int32_t WriteTo(const void* bytes, int32_t count, const Host::NetAddress& to);
    int32_t ReadFrom(void* bytes, int32_t count, Host::NetAddress* from);
    // The broadcast handle, opened on first use; false when it cannot be.
    bool OpenBroadcastHandle();
    // One datagram through it to every address, on the port.
    int32_t WriteBroadcast(const void* bytes, int32_t count, int32_t port);
    // True once the connect under way has ended, its error in `*error` (0: connected).
    bool ConnectEnded(int32_t* error);
    // Waits for a blocking connect to finish; 0 or -1.
    int32_t WaitForConnect();

    // Bytes of a packet or frame that has not wholly arrived wait.
    bool HoldsPartial() const;
    bool SplitPackets(zbServer* server, const uint8_t* bytes, size_t count);
    // The WebSocket messages of the bytes, each cut into packets.
    bool SplitMessages(zbServer* server, const uint8_t* bytes, int32_t count);
    // A frame of the opcode, masked on the client's side.
    int32_t WriteWebSocketFrame(uint8_t opcode, const void* bytes, int32_t count, bool withPacketHeader);
    // The decoding of one frame at the head of the store; false to stop.
    bool DecodeWebSocketFrame(const uint8_t** message, int32_t* length, bool* whole);
    // Closes after a close frame with the code.
    void FailWebSocket(uint16_t code);
    // Nothing more is decoded, and the handle closes.
    void EndWebSocket();
    // A handshake step that ran out of time: the line (socket, start, now) and the close.
    int32_t Expire(const char* line, int64_t now);
    // True when the refusal of a full server is waiting: the socket is then closed.
    bool Refused(int32_t available);
    bool Closed() const { return m_handle == Host::NET_NO_HANDLE || m_clientState == CLIENT_CLOSED; }
};

// The settings of network_set_config and the last connect or look-up result.
extern int32_t g_NetConnectTimeoutMs; // 0: default 50000
extern bool g_NetNonBlockingConnect;  // 1: default off
extern int32_t g_NetLastResult;
// How long a server's client may take over its handshake (and a client's blocking connect
// waits for each answer), and over a packet once it began to arrive; tests shorten them.
constexpr int32_t NET_HANDSHAKE_TIMEOUT_MS = 5000;
constexpr int32_t NET_PACKET_TIMEOUT_MS = 30000;
extern int32_t g_NetHandshakeTimeoutMs;
extern int32_t g_NetPacketTimeoutMs;
