// The sockets' calls into the host's sockets: handles, binding, listening, accepting, the
// blocking and non-blocking connect, reads and writes, datagrams and polls; name look-ups
// and error texts.
#include "Files/Networking/zbSocket.h"

#include "Files/Base/Clock.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Runner/CommandLine.h"
#include "Host/System/System.h"

#include <cctype>
#include <cstdio>
#include <cstring>

using Host::NET_NO_HANDLE;
using Host::NetAddress;

// In milliseconds. It limits the wait for a connection, and in the non-blocking handshake it
// limits each step anew.
int32_t g_NetConnectTimeoutMs = 50000;
// Chooses only who waits for the connection: with true, Connect returns while it is still under
// way and PollConnect finishes the job. The socket itself is put in non-blocking mode either way.
bool g_NetNonBlockingConnect = false;
// Holds the error of a failed name look-up or the result Connect returned. A null host name fails
// without changing it.
int32_t g_NetLastResult = 0;
// Limits each read of the blocking client handshake and, on the server, the time a new client has
// to finish its own. The non-blocking client handshake goes by g_NetConnectTimeoutMs instead.
int32_t g_NetHandshakeTimeoutMs = NET_HANDSHAKE_TIMEOUT_MS;
int32_t g_NetPacketTimeoutMs = NET_PACKET_TIMEOUT_MS;

namespace {
Host::ISocketApi* Net() { return Host::Net_Get(); }

// Resets the handle after closing it, so a second call does nothing. The destructor depends on
// that when Close has already run.
void CloseHandle(Host::NetHandle* handle)
{
    if (*handle == NET_NO_HANDLE) return;
    Net()->Shutdown(*handle);
    Net()->Close(*handle);
    *handle = NET_NO_HANDLE;
}
} // namespace

// ---- addresses and logging ----

void Net_FormatAddress(const NetAddress& address, char out[16])
{
    std::snprintf(out, 16, "%d.%d.%d.%d", address.ip[0], address.ip[1], address.ip[2], address.ip[3]);
}

// Dotted text is parsed on the spot and only other names go to the resolver, which may block. The
// port is not part of the text: Connect fills it in afterwards.
bool Net_ResolveAddress(const char* text, NetAddress* out)
{
    if (!text) return false;
    if (std::strcmp(text, "localhost") == 0) text = "127.0.0.1";
    *out = NetAddress();
    if (Net()->ParseDotted(text, out)) return true;
    int32_t result = Net()->Resolve(text, out);
    if (result == 0) return true;
    g_NetLastResult = result;
    return false;
}

bool Net_ResolveToText(const char* text, char out[16])
{
    NetAddress address;
    // Emptied first, so a failed look-up leaves an empty string rather than whatever the caller
    // had there.
    out[0] = 0;
    if (!Net_ResolveAddress(text, &address)) return false;
    Net_FormatAddress(address, out);
    return true;
}

// A code that is missing from the table prints nothing.
void Net_LogWinsockError(int32_t error)
{
    struct Text {
        int32_t code;
        const char* line;
    };
    static const Text kTexts[] = {
        {Host::NET_WSAEINTR, "Error (WSAEINTR): interrupted system call\n"},
        {Host::NET_WSAEBADF, "Error (WSAEBADF): bad file number\n"},
        {Host::NET_WSAEACCES, "Error (WSAEACCES): permission denied\n"},
        {Host::NET_WSAEFAULT, "Error (WSAEFAULT): bad address\n"},
        {Host::NET_WSAEINVAL, "Error (WSAEINVAL): invalid argument\n"},
        {Host::NET_WSAEMFILE, "Error (WSAEMFILE): too many open files\n"},
        {Host::NET_WSAEWOULDBLOCK, "Error (WSAEWOULDBLOCK): operation would block\n"},
        {Host::NET_WSAEINPROGRESS, "Error (WSAEINPROGRESS): operation now in progress\n"},
        {Host::NET_WSAEALREADY, "Error (WSAEALREADY): operation already in progress\n"},
        {Host::NET_WSAENOTSOCK, "Error (WSAENOTSOCK): socket operation on non-socket\n"},
        {Host::NET_WSAEDESTADDRREQ, "Error (WSAEDESTADDRREQ): destination address required\n"},
        {Host::NET_WSAEMSGSIZE, "Error (WSAEMSGSIZE): message too long\n"},
        {Host::NET_WSAEPROTOTYPE, "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"},
        {Host::NET_WSAENOPROTOOPT, "Error (WSAENOPROTOOPT): bad protocol option\n"},
        {Host::NET_WSAEPROTONOSUPPORT, "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"},
        {Host::NET_WSAEOPNOTSUPP, "Error (WSAEOPNOTSUPP): operation not supported on socket\n"},
        {Host::NET_WSAETIMEDOUT, "Error (WSAETIMEDOUT): Connection timed out.\n"},
        {Host::NET_WSAECONNREFUSED, "Error (WSAECONNREFUSED): Connection refused.\n"},
        {Host::NET_WSASERVICE_NOT_FOUND, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
    };
    for (const Text& text : kTexts) {
        if (text.code == error) {
            DebugConsole->Output("%s", text.line);
            return;
        }
    }
}

// Zero means that nothing is ready and a negative result that the poll itself failed; PollStream
// tells the two apart.
int32_t Net_Poll(Host::NetPollItem* items, int32_t count, int32_t timeoutMs)
{
    return Net()->Poll(items, count, timeoutMs);
}

int32_t Net_LastError() { return Net()->LastError(); }

// Sixteen bytes to a line: 20 bytes give a line at 00000000 with 16 and one at 00000010 with 4. A
// count of zero prints nothing.
void Net_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t count)
{
    for (int32_t line = 0; line < count; line += 16) {
        int32_t end = line + 16 < count ? line + 16 : count;
        // Holds 112 characters. A full line needs 12 for the offset, 48 for the hex, 1 for the
        // tab, 32 for the characters and the terminating zero, 94 in all, so `at` stays inside the
        // buffer.
        char text[16 * 3 * 2 + 16];
        int at = std::snprintf(text, sizeof text, "%08x :: ", uint32_t(line));
        for (int32_t i = line; i < end; i++)
            at += std::snprintf(text + at, sizeof text - size_t(at), " %02x", bytes[i]);
        at += std::snprintf(text + at, sizeof text - size_t(at), "\t");
        for (int32_t i = line; i < end; i++)
            at += std::snprintf(text + at, sizeof text - size_t(at), " %c", std::isalnum(bytes[i]) ? bytes[i] : '.');
        console->Output("%s\n", text);
    }
}

// ---- the record ----

zbSocket::zbSocket(int32_t kind) : m_kind(kind) {}

// Takes over a handle that is already open; the destructor closes it. Without a buffer m_receive
// starts empty, and ReadAvailable grows it when needed.
zbSocket::zbSocket(Host::NetHandle handle, int32_t kind, bool withBuffer) : m_handle(handle), m_kind(kind)
{
    if (withBuffer) AllocReceiveBuffer(NET_CLIENT_RECEIVE_SIZE);
}

zbSocket::~zbSocket()
{
    CloseHandle(&m_handle);
    CloseHandle(&m_broadcastHandle);
    delete m_packetBuffer;
}

void zbSocket::AllocReceiveBuffer(int32_t size) { m_receive.assign(size_t(size), 0); }

// Every kind but UDP gets a TCP handle. Success shows only in m_handle, and the stored timeouts
// are applied again because they belong to the handle, not to this object.
void zbSocket::CreateHandle()
{
    m_handle = Net()->Open(m_kind == SOCKET_UDP ? Host::NetProtocol::Udp : Host::NetProtocol::Tcp);
    if (m_handle != NET_NO_HANDLE) SetTimeouts(m_receiveTimeout, m_sendTimeout);
}

// Leaves the broadcast handle open; that one lives until the destructor.
void zbSocket::Close() { CloseHandle(&m_handle); }

// Tries a plain bind first and sets SO_REUSEADDR only when that fails, so the option is not in
// force on a port that was free. The result is that of the last attempt, negative on failure.
int32_t zbSocket::Bind(int32_t port)
{
    NetAddress address;
    if (!g_NetworkListenAll) {
        address.ip[0] = 127;
        address.ip[3] = 1;
    }
    address.port = uint16_t(port);
    int32_t result = Net()->Bind(m_handle, address);
    if (result >= 0) return result;
    DebugConsole->Output("Error (0x%8x): Can't bind port\n", Net()->LastError());
    DebugConsole->Output("Setting SO_REUSEADDR and retrying...");
    Net()->SetOption(m_handle, Host::NetOption::ReuseAddress, 1);
    result = Net()->Bind(m_handle, address);
    if (result < 0) DebugConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", Net()->LastError());
    return result;
}

int32_t zbSocket::Listen(int32_t backlog)
{
    int32_t result = Net()->Listen(m_handle, backlog);
    if (result < 0) DebugConsole->Output("Error: Can't listen to socket\n");
    return result;
}

// NET_NO_HANDLE stands for an empty queue and for an error alike, and ends the server's accept
// loop in both cases. A handle that is returned belongs to the caller.
Host::NetHandle zbSocket::Accept(NetAddress* peer)
{
    Host::NetHandle handle = Net()->Accept(m_handle, peer);
    // An empty queue is no error: a server accepts until it is.
    if (handle == NET_NO_HANDLE && Net()->LastError() != Host::NET_WSAEWOULDBLOCK)
        Net_LogWinsockError(Net()->LastError());
    return handle;
}

// Must run before Bind. A failure after the handle was opened leaves it open, and it is closed
// when the owner deletes the socket, as zbServer::Open does. A failed NoDelay ends the opening,
// while linger and non-blocking mode only log theirs.
int32_t zbSocket::OpenForServer()
{
    if (m_kind == SOCKET_TCP || m_kind == SOCKET_WEBSOCKET) m_handle = Net()->Open(Host::NetProtocol::Tcp);
    else if (m_kind == SOCKET_UDP) m_handle = Net()->Open(Host::NetProtocol::Udp);
    else return -1;
    if (m_handle == NET_NO_HANDLE) {
        DebugConsole->Output("Error: Can't create socket\n");
        return -1;
    }
    if (m_kind != SOCKET_UDP) {
        int32_t result = Net()->SetOption(m_handle, Host::NetOption::NoDelay, 1);
        if (result < 0) {
            DebugConsole->Output("Error (0x%8x): Could not set socket option\n", Net()->LastError());
            return result;
        }
        // The debugger's connections reset on close rather than linger.
        if (Net()->SetLinger(m_handle, m_debugger, 0) < 0)
            DebugConsole->Output("Error (0x%08x): Could not set socket option\n", Net()->LastError());
    }
    // The server accepts in a loop from its per-frame poll, so the call on an empty queue has to
    // return at once instead of waiting for the next client.
    if (Net()->SetBlocking(m_handle, false) < 0) DebugConsole->Output("Error: Can't put socket into ASYNC mode\n");
    SetTimeouts(m_receiveTimeout, m_sendTimeout);
    return 0;
}

// The values are stored before the host is asked, so they reach the next handle CreateHandle opens
// even when this one refuses them or does not exist.
int32_t zbSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs)
{
    m_receiveTimeout = receiveMs;
    m_sendTimeout = sendMs;
    int32_t result = Net()->SetOption(m_handle, Host::NetOption::ReceiveTimeoutMs, receiveMs);
    if (result < 0) return result;
    return Net()->SetOption(m_handle, Host::NetOption::SendTimeoutMs, sendMs);
}

// Linger with zero seconds makes closing reset the connection, which skips TIME_WAIT and discards
// unsent data.
int32_t zbSocket::SetNoTimeWait()
{
    int32_t result = Net()->SetLinger(m_handle, true, 0);
    if (result < 0) DebugConsole->Output("Error (0x%08x): Could not set socket option\n", Net()->LastError());
    return result;
}

// Zero covers no handle, a failed query and nothing waiting, so it cannot tell a closed connection
// from a quiet one.
int32_t zbSocket::BytesAvailable()
{
    int32_t count = 0;
    if (m_handle == NET_NO_HANDLE || Net()->BytesAvailable(m_handle, &count) < 0) return 0;
    return count;
}

int32_t zbSocket::Write(const void* bytes, int32_t count) { return Net()->Send(m_handle, bytes, count); }

// Takes all of the bytes or fails: what the host does not accept now is queued and counted as
// sent. If 600 of 1000 bytes go out, the other 400 join m_outgoing and the result is 1000.
int32_t zbSocket::SendWhole(const uint8_t* bytes, size_t count)
{
    if (m_handle == NET_NO_HANDLE) return -1;
    Flush();
    size_t sent = 0;
    // Only an empty queue allows a direct write; otherwise the new bytes would overtake older ones
    // and break the stream's order.
    if (m_outgoingAt == m_outgoing.size()) {
        const int32_t n = Write(bytes, int32_t(count));
        if (n < 0 && Net()->LastError() != Host::NET_WSAEWOULDBLOCK) return n;
        sent = n > 0 ? size_t(n) : 0;
    }
    if (sent == count) return int32_t(count);
    // The unsent rest of the queue and of the new bytes: a queue of 500 with 200 sent, plus 100
    // new bytes of which none went out, gives 400.
    const size_t waiting = m_outgoing.size() - m_outgoingAt + count - sent;
    if (waiting > NET_MAX_OUTGOING) {
        DebugConsole->Output("Socket(%d): %s has not taken %zu bytes sent to it, connection dropped.\n", m_id,
                             m_address, waiting);
        // Swapping with an empty vector releases the memory, which clear() would keep.
        std::vector<uint8_t>().swap(m_outgoing);
        m_outgoingAt = 0;
        // The object stays alive for its callers. On a server the missing handle makes the next
        // PollStream end this client.
        Close();
        return -1;
    }
    // Drops the part already sent, so the queue does not keep growing behind a slow peer that
    // never quite empties it.
    m_outgoing.erase(m_outgoing.begin(), m_outgoing.begin() + std::ptrdiff_t(m_outgoingAt));
    m_outgoingAt = 0;
    m_outgoing.insert(m_outgoing.end(), bytes + sent, bytes + count);
    return int32_t(count);
}

// Unlike SendWhole it queues nothing of its own: the result may be less than count, zero means try
// again later, and a negative value is a real error.
int32_t zbSocket::SendRaw(const void* bytes, int32_t count)
{
    Flush();
    // Raw bytes sent now could land in the middle of a queued packet.
    if (m_outgoingAt < m_outgoing.size()) return 0;
    const int32_t n = Write(bytes, count);
    return n < 0 && Net()->LastError() == Host::NET_WSAEWOULDBLOCK ? 0 : n;
}

// Continues from m_outgoingAt, which survives a call that ends because the host would block.
// SendWhole and SendRaw call it before their own bytes, and the server calls it on each poll.
void zbSocket::Flush()
{
    if (m_outgoing.empty()) return;
    while (m_outgoingAt < m_outgoing.size()) {
        const int32_t n = Write(m_outgoing.data() + m_outgoingAt, int32_t(m_outgoing.size() - m_outgoingAt));
        if (n < 0 && Net()->LastError() == Host::NET_WSAEWOULDBLOCK) return;
        // The peer is gone, and its reads will say so.
        if (n <= 0) break;
        m_outgoingAt += size_t(n);
    }
    // Reached with everything sent, or with the peer gone, in which case the unsent rest is thrown
    // away.
    m_outgoing.clear();
    m_outgoingAt = 0;
    if (m_outgoing.capacity() > size_t(NET_SOCKET_RECEIVE_SIZE)) m_outgoing.shrink_to_fit();
}

// With peek the bytes stay in the host's queue for the next read, which is how Refused looks
// without consuming.
int32_t zbSocket::Read(void* bytes, int32_t count, bool peek) { return Net()->Receive(m_handle, bytes, count, peek); }

int32_t zbSocket::WriteTo(const void* bytes, int32_t count, const NetAddress& to)
{
    return Net()->SendTo(m_handle, bytes, count, to);
}

int32_t zbSocket::ReadFrom(void* bytes, int32_t count, NetAddress* from)
{
    return Net()->ReceiveFrom(m_handle, bytes, count, from);
}

// Opened on first use and kept, apart from the main handle, which may be TCP. It has to succeed
// before WriteBroadcast is called.
bool zbSocket::OpenBroadcastHandle()
{
    if (m_broadcastHandle != NET_NO_HANDLE) return true;
    m_broadcastHandle = Net()->Open(Host::NetProtocol::Udp);
    if (m_broadcastHandle == NET_NO_HANDLE) return false;
    Net()->SetOption(m_broadcastHandle, Host::NetOption::Broadcast, 1);
    return true;
}

int32_t zbSocket::WriteBroadcast(const void* bytes, int32_t count, int32_t port)
{
    NetAddress everyone;
    std::memset(everyone.ip, 0xFF, 4);
    everyone.port = uint16_t(port);
    return Net()->SendTo(m_broadcastHandle, bytes, count, everyone);
}

void zbSocket::ReadPeerName()
{
    NetAddress peer;
    if (Net()->PeerName(m_handle, &peer) < 0) return;
    Net_FormatAddress(peer, m_address);
    m_otherPort = peer.port;
}

int32_t zbSocket::LocalPort()
{
    NetAddress local;
    return Net()->LocalName(m_handle, &local) < 0 ? 0 : local.port;
}

// ---- connecting ----

int32_t zbSocket::Connect(const char* host, int32_t port)
{
    NetAddress address;
    if (!Net_ResolveAddress(host, &address)) return -1;
    address.port = uint16_t(port);
    Net_FormatAddress(address, m_address);
    m_port = port;

    // A handle that already exists is reused, so whatever was bound or set on it stays in force.
    if (m_handle == NET_NO_HANDLE) CreateHandle();
    Net()->SetOption(m_handle, Host::NetOption::NoDelay, 1);
    // Has to precede the connect, or that call would itself block and no timeout here could end
    // it.
    if (Net()->SetBlocking(m_handle, false) < 0)
        DebugConsole->Output("ioctlsocket failed with error: %ld\n", long(Net()->LastError()));
    int32_t result = Net()->Connect(m_handle, address);
    if (result < 0) {
        int32_t error = Net()->LastError();
        // For a non-blocking socket this error is the normal answer: the connection is under way.
        if (error != Host::NET_WSAEWOULDBLOCK) {
            DebugConsole->Output("Error (0x%8x): Could not set socket option\n", error);
            Close();
            return g_NetLastResult = result;
        }
        result = 0;
    }
    if (g_NetNonBlockingConnect) {
        m_connecting = true;
        m_connectStart = Clock_GetMicroseconds();
        return g_NetLastResult = 0;
    }
    return g_NetLastResult = WaitForConnect();
}

// A socket turns writable when its connect has ended, well or badly. False leaves *error unset;
// true with zero in it means connected.
bool zbSocket::ConnectEnded(int32_t* error)
{
    Host::NetPollItem item;
    item.handle = m_handle;
    item.wantWrite = true;
    if (Net()->Poll(&item, 1, 0) <= 0) return false;
    // The whole error word: a refused connect reports itself here.
    *error = 0;
    // A failed query must not pass for success, so its own error takes the place of the pending
    // one.
    if (Net()->PendingError(m_handle, error) < 0) *error = Net()->LastError();
    return true;
}

int32_t zbSocket::WaitForConnect()
{
    const int64_t start = Clock_GetMicroseconds();
    // Widened before multiplying: in 32 bits any timeout above 2,147,483 ms would overflow.
    const int64_t limit = int64_t(g_NetConnectTimeoutMs) * 1000;
    for (;;) {
        int32_t error = 0;
        if (ConnectEnded(&error)) {
            // The handle stays non-blocking: no send may wait on a peer that stops reading.
            if (error == 0) return 0;
            Net_LogWinsockError(error);
            Close();
            return -1;
        }
        if (Clock_GetMicroseconds() - start > limit) {
            DebugConsole->Output("Socket timeout connecting\n");
            Close();
            return -1;
        }
        // Slept on the program's clock, which tests move by hand.
        Host::System_SleepMilliseconds(1);
    }
}

// ---- reading ----

int32_t zbSocket::ReadAvailable(int32_t limit)
{
    // Counts the valid bytes from the start of m_receive, whose earlier contents are overwritten.
    // The vector's own size says nothing about how much was read.
    int32_t used = 0;
    while (used < limit) {
        int32_t available = BytesAvailable();
        if (available <= 0) break;
        int32_t wanted = available < limit - used ? available : limit - used;
        // With 70,000 bytes available, an empty start and a buffer of 65,536, it grows to 70,000 +
        // 16,384 = 86,384. Growing may move the buffer, so older pointers into it go stale.
        if (size_t(used) + size_t(wanted) > m_receive.size())
            m_receive.resize(size_t(used) + size_t(available) + 16 * 1024);
        int32_t got = Read(m_receive.data() + used, wanted);
        if (got <= 0) break;
        used += got;
    }
    return used;
}
