// Fake sockets back end: the Posix calls, with what loopback cannot produce scripted by
// the test. Installed for its lifetime, it hands every call on to the Posix back end
// except that: connects can hang (never finishing, never failing); name look-ups answer
// from the test's table alone, and are counted; datagrams to addresses off the machine
// are kept, not sent (and those to loopback too, where the test asks).
#pragma once

#include "Host/Net/Net.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Host {

class FakeNet final : public ISocketApi {
public:
    FakeNet();
    ~FakeNet() override;

    // ---- what the test scripts ----
    bool hangConnects = false;
    std::map<std::string, NetAddress> names; // look-ups that succeed; any other fails
    bool keepLoopback = false;               // datagrams to 127.x kept too, not sent

    // ---- what the test reads ----
    std::vector<std::string> lookups;
    struct Datagram {
        NetAddress to;
        std::vector<uint8_t> bytes;
    };
    std::vector<Datagram> kept;

    NetHandle Open(NetProtocol protocol) override;
    int32_t Close(NetHandle handle) override;
    int32_t Shutdown(NetHandle handle) override;
    int32_t SetBlocking(NetHandle handle, bool blocking) override;
    int32_t SetOption(NetHandle handle, NetOption option, int32_t value) override;
    int32_t SetLinger(NetHandle handle, bool on, int32_t seconds) override;
    int32_t Bind(NetHandle handle, const NetAddress& address) override;
    int32_t Listen(NetHandle handle, int32_t backlog) override;
    NetHandle Accept(NetHandle handle, NetAddress* peer) override;
    int32_t Connect(NetHandle handle, const NetAddress& address) override;
    int32_t PendingError(NetHandle handle, int32_t* error) override;
    int32_t BytesAvailable(NetHandle handle, int32_t* count) override;
    int32_t Send(NetHandle handle, const void* bytes, int32_t count) override;
    int32_t Receive(NetHandle handle, void* bytes, int32_t count, bool peek) override;
    int32_t SendTo(NetHandle handle, const void* bytes, int32_t count, const NetAddress& to) override;
    int32_t ReceiveFrom(NetHandle handle, void* bytes, int32_t count, NetAddress* from) override;
    int32_t PeerName(NetHandle handle, NetAddress* peer) override;
    int32_t LocalName(NetHandle handle, NetAddress* local) override;
    int32_t Poll(NetPollItem* items, int32_t count, int32_t timeoutMs) override;
    bool ParseDotted(const char* text, NetAddress* out) override;
    int32_t Resolve(const char* name, NetAddress* out) override;
    int32_t LastError() override;

private:
    // The real back end, for a call whose error (if any) is the real one.
    ISocketApi* Real();

    ISocketApi* m_real;
    ISocketApi* m_previous;
    std::set<NetHandle> m_hanging;
    bool m_ownError = false; // the last call failed here, with would-block
};

} // namespace Host
