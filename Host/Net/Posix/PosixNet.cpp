// Posix sockets: descriptors opened close-on-exec, sends that never raise SIGPIPE, poll in
// place of select, and errno and look-up errors given as Winsock's numbers.
#include "Host/Net/Posix/PosixNet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Host {

namespace {

thread_local int32_t t_lastError = 0;

int32_t FromErrno(int error)
{
    switch (error) {
    case EINTR: return NET_WSAEINTR;
    case EBADF:
    case ENOTSOCK: return NET_WSAENOTSOCK;
    case EACCES:
    case EPERM: return NET_WSAEACCES;
    case EFAULT: return NET_WSAEFAULT;
    case EINVAL: return NET_WSAEINVAL;
    case EMFILE:
    case ENFILE: return NET_WSAEMFILE;
    // A non-blocking connect under way is Winsock's would-block, not in-progress.
    case EAGAIN:
    case EINPROGRESS: return NET_WSAEWOULDBLOCK;
    case EALREADY: return NET_WSAEALREADY;
    case EDESTADDRREQ: return NET_WSAEDESTADDRREQ;
    case EMSGSIZE: return NET_WSAEMSGSIZE;
    case EPROTOTYPE: return NET_WSAEPROTOTYPE;
    case ENOPROTOOPT: return NET_WSAENOPROTOOPT;
    case EPROTONOSUPPORT: return NET_WSAEPROTONOSUPPORT;
    case ESOCKTNOSUPPORT: return NET_WSAESOCKTNOSUPPORT;
    case EOPNOTSUPP: return NET_WSAEOPNOTSUPP;
    case EAFNOSUPPORT: return NET_WSAEAFNOSUPPORT;
    case EADDRINUSE: return NET_WSAEADDRINUSE;
    case EADDRNOTAVAIL: return NET_WSAEADDRNOTAVAIL;
    case ENETDOWN: return NET_WSAENETDOWN;
    case ENETUNREACH: return NET_WSAENETUNREACH;
    case ENETRESET: return NET_WSAENETRESET;
    case ECONNABORTED: return NET_WSAECONNABORTED;
    case ECONNRESET:
    case EPIPE: return NET_WSAECONNRESET;
    case ENOBUFS:
    case ENOMEM: return NET_WSAENOBUFS;
    case EISCONN: return NET_WSAEISCONN;
    case ENOTCONN: return NET_WSAENOTCONN;
    case ESHUTDOWN: return NET_WSAESHUTDOWN;
    case ETIMEDOUT: return NET_WSAETIMEDOUT;
    case ECONNREFUSED: return NET_WSAECONNREFUSED;
    case EHOSTDOWN:
    case EHOSTUNREACH: return NET_WSAEHOSTUNREACH;
    default: return 10000 + error;
    }
}

int32_t FromLookupError(int error)
{
    switch (error) {
    case EAI_NONAME:
    case EAI_ADDRFAMILY:
    case EAI_NODATA: return NET_WSAHOST_NOT_FOUND;
    case EAI_AGAIN: return NET_WSATRY_AGAIN;
    case EAI_FAMILY: return NET_WSAEAFNOSUPPORT;
    case EAI_MEMORY: return NET_WSA_NOT_ENOUGH_MEMORY;
    case EAI_SERVICE: return NET_WSATYPE_NOT_FOUND;
    case EAI_SOCKTYPE: return NET_WSAESOCKTNOSUPPORT;
    case EAI_BADFLAGS: return NET_WSAEINVAL;
    case EAI_SYSTEM: return FromErrno(errno);
    default: return NET_WSANO_RECOVERY;
    }
}

// The result of a call that sets errno on failure.
int32_t Checked(long result)
{
    if (result >= 0) return int32_t(result);
    t_lastError = FromErrno(errno);
    return -1;
}

int Fd(NetHandle handle) { return handle < 0 || handle > INT32_MAX ? -1 : int(handle); }

sockaddr_in ToSockaddr(const NetAddress& address)
{
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    std::memcpy(&out.sin_addr, address.ip, 4);
    return out;
}

void FromSockaddr(const sockaddr_in& in, NetAddress* out)
{
    if (!out) return;
    std::memcpy(out->ip, &in.sin_addr, 4);
    out->port = ntohs(in.sin_port);
}

class PosixNet final : public ISocketApi {
public:
    PosixNet()
    {
        // A server's clients are a descriptor each; poll has no ceiling of its own.
        rlimit files{};
        if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
            files.rlim_cur = std::min<rlim_t>(files.rlim_max, 65536);
            setrlimit(RLIMIT_NOFILE, &files);
        }
    }

    NetHandle Open(NetProtocol protocol) override
    {
        int fd = protocol == NetProtocol::Udp ? socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)
                                              : socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
        return Checked(fd) < 0 ? NET_NO_HANDLE : NetHandle(fd);
    }

    int32_t Close(NetHandle handle) override { return Checked(close(Fd(handle))); }

    int32_t Shutdown(NetHandle handle) override { return Checked(shutdown(Fd(handle), SHUT_RDWR)); }

    int32_t SetBlocking(NetHandle handle, bool blocking) override
    {
        int flags = fcntl(Fd(handle), F_GETFL);
        if (Checked(flags) < 0) return -1;
        flags = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
        return Checked(fcntl(Fd(handle), F_SETFL, flags));
    }

    int32_t SetOption(NetHandle handle, NetOption option, int32_t value) override
    {
        switch (option) {
        case NetOption::NoDelay: return Checked(setsockopt(Fd(handle), IPPROTO_TCP, TCP_NODELAY, &value, sizeof value));
        case NetOption::ReuseAddress:
            return Checked(setsockopt(Fd(handle), SOL_SOCKET, SO_REUSEADDR, &value, sizeof value));
        case NetOption::Broadcast:
            return Checked(setsockopt(Fd(handle), SOL_SOCKET, SO_BROADCAST, &value, sizeof value));
        case NetOption::ReceiveTimeoutMs:
        case NetOption::SendTimeoutMs: {
            timeval time{};
            time.tv_sec = value / 1000;
            time.tv_usec = (value % 1000) * 1000;
            int name = option == NetOption::ReceiveTimeoutMs ? SO_RCVTIMEO : SO_SNDTIMEO;
            return Checked(setsockopt(Fd(handle), SOL_SOCKET, name, &time, sizeof time));
        }
        }
        t_lastError = NET_WSAENOPROTOOPT;
        return -1;
    }

    int32_t SetLinger(NetHandle handle, bool on, int32_t seconds) override
    {
        linger value{};
        value.l_onoff = on ? 1 : 0;
        value.l_linger = seconds;
        return Checked(setsockopt(Fd(handle), SOL_SOCKET, SO_LINGER, &value, sizeof value));
    }

    int32_t Bind(NetHandle handle, const NetAddress& address) override
    {
        sockaddr_in in = ToSockaddr(address);
        return Checked(bind(Fd(handle), reinterpret_cast<const sockaddr*>(&in), sizeof in));
    }

    int32_t Listen(NetHandle handle, int32_t backlog) override { return Checked(listen(Fd(handle), backlog)); }

    NetHandle Accept(NetHandle handle, NetAddress* peer) override
    {
        sockaddr_in in{};
        socklen_t length = sizeof in;
        int listening = Fd(handle);
        int flags = fcntl(listening, F_GETFL);
        int accepted = accept4(listening, reinterpret_cast<sockaddr*>(&in), &length,
                               SOCK_CLOEXEC | (flags >= 0 && (flags & O_NONBLOCK) ? SOCK_NONBLOCK : 0));
        if (Checked(accepted) < 0) return NET_NO_HANDLE;
        FromSockaddr(in, peer);
        return accepted;
    }

    int32_t Connect(NetHandle handle, const NetAddress& address) override
    {
        sockaddr_in in = ToSockaddr(address);
        return Checked(connect(Fd(handle), reinterpret_cast<const sockaddr*>(&in), sizeof in));
    }

    int32_t PendingError(NetHandle handle, int32_t* error) override
    {
        int value = 0;
        socklen_t length = sizeof value;
        if (Checked(getsockopt(Fd(handle), SOL_SOCKET, SO_ERROR, &value, &length)) < 0) return -1;
        *error = value ? FromErrno(value) : 0;
        return 0;
    }

    int32_t BytesAvailable(NetHandle handle, int32_t* count) override
    {
        int value = 0;
        if (Checked(ioctl(Fd(handle), FIONREAD, &value)) < 0) return -1;
        *count = value;
        return 0;
    }

    int32_t Send(NetHandle handle, const void* bytes, int32_t count) override
    {
        return Checked(send(Fd(handle), bytes, size_t(std::max(count, 0)), MSG_NOSIGNAL));
    }

    int32_t Receive(NetHandle handle, void* bytes, int32_t count, bool peek) override
    {
        return Checked(recv(Fd(handle), bytes, size_t(std::max(count, 0)), peek ? MSG_PEEK : 0));
    }

    int32_t SendTo(NetHandle handle, const void* bytes, int32_t count, const NetAddress& to) override
    {
        sockaddr_in in = ToSockaddr(to);
        return Checked(sendto(Fd(handle), bytes, size_t(std::max(count, 0)), MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&in), sizeof in));
    }

    int32_t ReceiveFrom(NetHandle handle, void* bytes, int32_t count, NetAddress* from) override
    {
        sockaddr_in in{};
        socklen_t length = sizeof in;
        int32_t result = Checked(recvfrom(Fd(handle), bytes, size_t(std::max(count, 0)), 0,
                                          reinterpret_cast<sockaddr*>(&in), &length));
        if (result >= 0) FromSockaddr(in, from);
        return result;
    }

    int32_t PeerName(NetHandle handle, NetAddress* peer) override
    {
        sockaddr_in in{};
        socklen_t length = sizeof in;
        if (Checked(getpeername(Fd(handle), reinterpret_cast<sockaddr*>(&in), &length)) < 0) return -1;
        FromSockaddr(in, peer);
        return 0;
    }

    int32_t LocalName(NetHandle handle, NetAddress* local) override
    {
        sockaddr_in in{};
        socklen_t length = sizeof in;
        if (Checked(getsockname(Fd(handle), reinterpret_cast<sockaddr*>(&in), &length)) < 0) return -1;
        FromSockaddr(in, local);
        return 0;
    }

    int32_t Poll(NetPollItem* items, int32_t count, int32_t timeoutMs) override
    {
        // One array per thread: the debugger link's thread polls beside the main thread.
        thread_local std::vector<pollfd> fds;
        fds.resize(size_t(std::max(count, 0)));
        for (int32_t i = 0; i < count; i++) {
            short events = short((items[i].wantRead ? POLLIN : 0) | (items[i].wantWrite ? POLLOUT : 0));
            fds[size_t(i)] = pollfd{Fd(items[i].handle), events, 0};
        }
        int result;
        do {
            result = poll(fds.data(), nfds_t(fds.size()), timeoutMs);
        } while (result < 0 && errno == EINTR);
        if (Checked(result) < 0) return -1;
        int32_t reported = 0;
        for (int32_t i = 0; i < count; i++) {
            short got = fds[size_t(i)].revents;
            bool failed = got & (POLLERR | POLLHUP);
            items[i].readable = items[i].wantRead && ((got & POLLIN) || failed);
            items[i].writable = items[i].wantWrite && ((got & POLLOUT) || failed);
            reported += items[i].readable || items[i].writable;
        }
        return reported;
    }

    bool ParseDotted(const char* text, NetAddress* out) override
    {
        in_addr address{};
        if (!text || inet_pton(AF_INET, text, &address) != 1) return false;
        std::memcpy(out->ip, &address, 4);
        return true;
    }

    int32_t Resolve(const char* name, NetAddress* out) override
    {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int error = getaddrinfo(name, nullptr, &hints, &found);
        if (error != 0) return FromLookupError(error);
        int32_t result = NET_WSAHOST_NOT_FOUND;
        for (addrinfo* at = found; at; at = at->ai_next) {
            if (at->ai_family != AF_INET || at->ai_addrlen < sizeof(sockaddr_in)) continue;
            FromSockaddr(*reinterpret_cast<const sockaddr_in*>(at->ai_addr), out);
            out->port = 0;
            result = 0;
            break;
        }
        freeaddrinfo(found);
        return result;
    }

    int32_t LastError() override { return t_lastError; }
};

} // namespace

ISocketApi* PosixNet_Get()
{
    static PosixNet net;
    return &net;
}

} // namespace Host
