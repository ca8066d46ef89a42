// Host networking: the Windows Sockets calls the runtime's sockets make, in the runtime's
// own terms (handles with all bits set for none, IPv4 addresses, Winsock's error numbers).
// Back ends: Posix (non-blocking BSD sockets polled with poll, never an fd_set, and
// MSG_NOSIGNAL on every send) and Fake (Fake/FakeNet.h: the Posix calls with the cases
// loopback cannot produce, for tests).
#pragma once

#include <cstdint>

namespace Host {

// A socket; NET_NO_HANDLE is none.
using NetHandle = int64_t;
constexpr NetHandle NET_NO_HANDLE = -1;

// An IPv4 address and port; `ip` in wire order (127.0.0.1 is {127, 0, 0, 1}).
struct NetAddress {
    uint8_t ip[4] = {0, 0, 0, 0};
    uint16_t port = 0;
};

// Winsock's error numbers, which the runtime logs and compares; the back end maps the
// system's errors onto them.
enum : int32_t {
    NET_WSA_NOT_ENOUGH_MEMORY = 8,
    NET_WSAEINTR = 10004,
    NET_WSAEBADF = 10009,
    NET_WSAEACCES = 10013,
    NET_WSAEFAULT = 10014,
    NET_WSAEINVAL = 10022,
    NET_WSAEMFILE = 10024,
    NET_WSAEWOULDBLOCK = 10035,
    NET_WSAEINPROGRESS = 10036,
    NET_WSAEALREADY = 10037,
    NET_WSAENOTSOCK = 10038,
    NET_WSAEDESTADDRREQ = 10039,
    NET_WSAEMSGSIZE = 10040,
    NET_WSAEPROTOTYPE = 10041,
    NET_WSAENOPROTOOPT = 10042,
    NET_WSAEPROTONOSUPPORT = 10043,
    NET_WSAESOCKTNOSUPPORT = 10044,
    NET_WSAEOPNOTSUPP = 10045,
    NET_WSAEAFNOSUPPORT = 10047,
    NET_WSAEADDRINUSE = 10048,
    NET_WSAEADDRNOTAVAIL = 10049,
    NET_WSAENETDOWN = 10050,
    NET_WSAENETUNREACH = 10051,
    NET_WSAENETRESET = 10052,
    NET_WSAECONNABORTED = 10053,
    NET_WSAECONNRESET = 10054,
    NET_WSAENOBUFS = 10055,
    NET_WSAEISCONN = 10056,
    NET_WSAENOTCONN = 10057,
    NET_WSAESHUTDOWN = 10058,
    NET_WSAETIMEDOUT = 10060,
    NET_WSAECONNREFUSED = 10061,
    NET_WSAEHOSTUNREACH = 10065,
    NET_WSASERVICE_NOT_FOUND = 10108,
    NET_WSATYPE_NOT_FOUND = 10109,
    NET_WSAHOST_NOT_FOUND = 11001,
    NET_WSATRY_AGAIN = 11002,
    NET_WSANO_RECOVERY = 11003,
    NET_WSANO_DATA = 11004,
};

// A listen backlog that asks for the system's longest (Winsock's SOMAXCONN).
constexpr int32_t NET_MAX_BACKLOG = 0x7FFFFFFF;

enum class NetProtocol { Tcp, Udp };

enum class NetOption {
    NoDelay,             // TCP_NODELAY
    ReuseAddress,        // SO_REUSEADDR
    Broadcast,           // SO_BROADCAST
    ReceiveTimeoutMs,    // SO_RCVTIMEO, in milliseconds
    SendTimeoutMs,       // SO_SNDTIMEO, in milliseconds
};

// One handle of a poll: what is asked for, and what came back. An error or a hang-up
// reports the handle as both readable and writable, as select's sets would.
struct NetPollItem {
    NetHandle handle = NET_NO_HANDLE;
    bool wantRead = false;
    bool wantWrite = false;
    bool readable = false;
    bool writable = false;
};

// Every call that fails returns -1 (or NET_NO_HANDLE) and leaves its Winsock error
// number for LastError; the others return 0 or a count.
class ISocketApi {
public:
    virtual ~ISocketApi() = default;
    ISocketApi(const ISocketApi&) = delete;
    ISocketApi& operator=(const ISocketApi&) = delete;

    virtual NetHandle Open(NetProtocol protocol) = 0;
    virtual int32_t Close(NetHandle handle) = 0;
    // Both directions.
    virtual int32_t Shutdown(NetHandle handle) = 0;
    virtual int32_t SetBlocking(NetHandle handle, bool blocking) = 0;
    virtual int32_t SetOption(NetHandle handle, NetOption option, int32_t value) = 0;
    virtual int32_t SetLinger(NetHandle handle, bool on, int32_t seconds) = 0;
    virtual int32_t Bind(NetHandle handle, const NetAddress& address) = 0;
    virtual int32_t Listen(NetHandle handle, int32_t backlog) = 0;
    // The new handle keeps the listening handle's blocking mode, as Winsock's does.
    virtual NetHandle Accept(NetHandle handle, NetAddress* peer) = 0;
    // On a non-blocking handle a connect under way fails with NET_WSAEWOULDBLOCK.
    virtual int32_t Connect(NetHandle handle, const NetAddress& address) = 0;
    // SO_ERROR: the error of a finished connect, 0 when it succeeded.
    virtual int32_t PendingError(NetHandle handle, int32_t* error) = 0;
    // FIONREAD: bytes waiting in a stream, the size of the next datagram.
    virtual int32_t BytesAvailable(NetHandle handle, int32_t* count) = 0;
    virtual int32_t Send(NetHandle handle, const void* bytes, int32_t count) = 0;
    // With `peek` the bytes stay to be read again.
    virtual int32_t Receive(NetHandle handle, void* bytes, int32_t count, bool peek) = 0;
    virtual int32_t SendTo(NetHandle handle, const void* bytes, int32_t count, const NetAddress& to) = 0;
    virtual int32_t ReceiveFrom(NetHandle handle, void* bytes, int32_t count, NetAddress* from) = 0;
    virtual int32_t PeerName(NetHandle handle, NetAddress* peer) = 0;
    virtual int32_t LocalName(NetHandle handle, NetAddress* local) = 0;
    // Waits up to `timeoutMs` (0: not at all) for any item; the number reported.
    virtual int32_t Poll(NetPollItem* items, int32_t count, int32_t timeoutMs) = 0;
    // A dotted IPv4 text, converted without a look-up; false when it is not one.
    virtual bool ParseDotted(const char* text, NetAddress* out) = 0;
    // Looks a host name up for its IPv4 addresses only and gives the first: 0, or the
    // look-up's Winsock error number.
    virtual int32_t Resolve(const char* name, NetAddress* out) = 0;
    virtual int32_t LastError() = 0;

protected:
    ISocketApi() = default;
};

ISocketApi* Net_Get();
// Test seam: the back end every call goes to (null restores the real one).
void Net_SetBackEnd(ISocketApi* api);

} // namespace Host
