// The fake sockets back end over the Posix one.
#include "Host/Net/Fake/FakeNet.h"

#include "Host/Net/Posix/PosixNet.h"

namespace Host {

FakeNet::FakeNet() : m_real(PosixNet_Get()), m_previous(Net_Get())
{
    Net_SetBackEnd(this);
}

FakeNet::~FakeNet() { Net_SetBackEnd(m_previous == m_real ? nullptr : m_previous); }

NetHandle FakeNet::Open(NetProtocol protocol) { return Real()->Open(protocol); }

int32_t FakeNet::Close(NetHandle handle)
{
    m_hanging.erase(handle);
    return Real()->Close(handle);
}

int32_t FakeNet::Shutdown(NetHandle handle) { return Real()->Shutdown(handle); }
int32_t FakeNet::SetBlocking(NetHandle handle, bool blocking) { return Real()->SetBlocking(handle, blocking); }
int32_t FakeNet::SetOption(NetHandle handle, NetOption option, int32_t value)
{
    return Real()->SetOption(handle, option, value);
}
int32_t FakeNet::SetLinger(NetHandle handle, bool on, int32_t seconds)
{
    return Real()->SetLinger(handle, on, seconds);
}
int32_t FakeNet::Bind(NetHandle handle, const NetAddress& address) { return Real()->Bind(handle, address); }
int32_t FakeNet::Listen(NetHandle handle, int32_t backlog) { return Real()->Listen(handle, backlog); }
NetHandle FakeNet::Accept(NetHandle handle, NetAddress* peer) { return Real()->Accept(handle, peer); }

int32_t FakeNet::Connect(NetHandle handle, const NetAddress& address)
{
    if (!hangConnects) return Real()->Connect(handle, address);
    m_hanging.insert(handle);
    m_ownError = true;
    return -1;
}

int32_t FakeNet::PendingError(NetHandle handle, int32_t* error)
{
    if (!m_hanging.count(handle)) return Real()->PendingError(handle, error);
    *error = 0;
    return 0;
}

int32_t FakeNet::BytesAvailable(NetHandle handle, int32_t* count)
{
    if (!m_hanging.count(handle)) return Real()->BytesAvailable(handle, count);
    *count = 0;
    return 0;
}

int32_t FakeNet::Send(NetHandle handle, const void* bytes, int32_t count) { return Real()->Send(handle, bytes, count); }
int32_t FakeNet::Receive(NetHandle handle, void* bytes, int32_t count, bool peek)
{
    return Real()->Receive(handle, bytes, count, peek);
}

int32_t FakeNet::SendTo(NetHandle handle, const void* bytes, int32_t count, const NetAddress& to)
{
    if (to.ip[0] == 127 && !keepLoopback) return Real()->SendTo(handle, bytes, count, to);
    const auto* first = static_cast<const uint8_t*>(bytes);
    kept.push_back({to, std::vector<uint8_t>(first, first + (count > 0 ? count : 0))});
    return count;
}

int32_t FakeNet::ReceiveFrom(NetHandle handle, void* bytes, int32_t count, NetAddress* from)
{
    return Real()->ReceiveFrom(handle, bytes, count, from);
}
int32_t FakeNet::PeerName(NetHandle handle, NetAddress* peer) { return Real()->PeerName(handle, peer); }
int32_t FakeNet::LocalName(NetHandle handle, NetAddress* local) { return Real()->LocalName(handle, local); }

int32_t FakeNet::Poll(NetPollItem* items, int32_t count, int32_t timeoutMs)
{
    // A hanging connect is never reported: it is left out of the real poll.
    std::vector<NetPollItem> real;
    std::vector<int32_t> place;
    for (int32_t i = 0; i < count; i++) {
        items[i].readable = items[i].writable = false;
        if (m_hanging.count(items[i].handle)) continue;
        real.push_back(items[i]);
        place.push_back(i);
    }
    int32_t reported = Real()->Poll(real.data(), int32_t(real.size()), timeoutMs);
    for (size_t i = 0; i < real.size(); i++) items[place[i]] = real[i];
    return reported;
}

bool FakeNet::ParseDotted(const char* text, NetAddress* out) { return Real()->ParseDotted(text, out); }

int32_t FakeNet::Resolve(const char* name, NetAddress* out)
{
    lookups.push_back(name ? name : "");
    auto found = names.find(lookups.back());
    if (found == names.end()) return NET_WSAHOST_NOT_FOUND;
    *out = found->second;
    return 0;
}

int32_t FakeNet::LastError() { return m_ownError ? NET_WSAEWOULDBLOCK : m_real->LastError(); }

ISocketApi* FakeNet::Real()
{
    m_ownError = false;
    return m_real;
}

} // namespace Host
