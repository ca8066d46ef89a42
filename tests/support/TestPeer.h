// A socket of the test's own on 127.0.0.1, outside the program, and the little-endian words
// of the wire.
#pragma once

#include "Files/Networking/zbSocket.h"
#include "Host/Net/Net.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

// A socket of the test's own, outside the program: blocking, with bounded waits.
class TestPeer {
public:
    explicit TestPeer(Host::NetProtocol protocol = Host::NetProtocol::Tcp) : net(Host::Net_Get())
    {
        handle = net->Open(protocol);
        // Each send goes out at once, not held back until the last one was acknowledged.
        if (protocol == Host::NetProtocol::Tcp) net->SetOption(handle, Host::NetOption::NoDelay, 1);
    }
    ~TestPeer() { Close(); }
    TestPeer(const TestPeer&) = delete;
    TestPeer& operator=(const TestPeer&) = delete;

    static Host::NetAddress Loopback(int32_t port)
    {
        Host::NetAddress address;
        address.ip[0] = 127;
        address.ip[3] = 1;
        address.port = uint16_t(port);
        return address;
    }

    bool Connect(int32_t port) { return net->Connect(handle, Loopback(port)) == 0; }
    // Takes the connection waiting at a listening peer, within a second.
    bool AcceptFrom(TestPeer& listener)
    {
        if (!listener.Wait(1000)) return false;
        Close();
        Host::NetAddress from;
        handle = net->Accept(listener.handle, &from);
        return handle != Host::NET_NO_HANDLE;
    }
    // Binds to a port of the system's choosing; the port.
    int32_t Bind()
    {
        net->Bind(handle, Loopback(0));
        Host::NetAddress local;
        net->LocalName(handle, &local);
        return local.port;
    }
    // Listens on a port of the system's choosing; the port.
    int32_t Listen()
    {
        int32_t port = Bind();
        net->Listen(handle, 4);
        return port;
    }
    void Send(const std::vector<uint8_t>& bytes) { net->Send(handle, bytes.data(), int32_t(bytes.size())); }
    void SendTo(int32_t port, const std::vector<uint8_t>& bytes)
    {
        net->SendTo(handle, bytes.data(), int32_t(bytes.size()), Loopback(port));
    }
    // What arrives within a second, up to `count` bytes (stops early at the peer's end).
    std::vector<uint8_t> Receive(size_t count)
    {
        std::vector<uint8_t> got;
        while (got.size() < count && Wait(1000)) {
            uint8_t chunk[4096];
            int32_t n = net->Receive(handle, chunk, int32_t(std::min(count - got.size(), sizeof chunk)), false);
            if (n <= 0) break;
            got.insert(got.end(), chunk, chunk + n);
        }
        return got;
    }
    // One datagram, arriving within a second; empty when none came.
    std::vector<uint8_t> ReceiveDatagram()
    {
        std::vector<uint8_t> got(65536);
        Host::NetAddress from;
        const int32_t n = Wait(1000) ? net->ReceiveFrom(handle, got.data(), int32_t(got.size()), &from) : 0;
        got.resize(n > 0 ? size_t(n) : 0);
        return got;
    }
    int32_t BytesWaiting()
    {
        int32_t count = 0;
        net->BytesAvailable(handle, &count);
        return count;
    }
    // True when the program closed its end: a read gives nothing.
    bool SeesEnd()
    {
        uint8_t byte;
        return Wait(1000) && net->Receive(handle, &byte, 1, false) <= 0;
    }
    void Close()
    {
        if (handle == Host::NET_NO_HANDLE) return;
        net->Close(handle);
        handle = Host::NET_NO_HANDLE;
    }

    Host::ISocketApi* net;
    Host::NetHandle handle;

private:
    bool Wait(int32_t ms)
    {
        Host::NetPollItem item;
        item.handle = handle;
        item.wantRead = true;
        return net->Poll(&item, 1, ms) > 0;
    }
};

// Bytes on the wire.
inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t at = 0;
    for (uint32_t word : words) Net_WriteWord(bytes.data() + 4 * at++, word);
    return bytes;
}
