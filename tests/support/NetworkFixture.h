// The network builtins on a writer-made world whose one object has the Async Networking
// event: each event's `async_load` entries are kept in order. A raw peer made with the
// host's own sockets talks to the program over 127.0.0.1; servers take ports the system
// picks (port 0), so tests never meet another process's ports.
#pragma once

#include "Files/Buffer/Buffer.h"
#include "Files/Code/Function.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"
#include "Files/Support/DataStructures.h"
#include "Host/Net/Net.h"
#include "support/BuiltinCalls.h"
#include "support/CaptureConsole.h"
#include "support/ObjectWorld.h"
#include "support/MapTexts.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

// An event as a script sees it: every key of async_load (MapTexts), and the bytes of its
// buffer under "bytes".
using NetEvent = std::map<std::string, std::string>;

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
inline std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }
inline std::vector<uint8_t> Framed(const std::string& payload)
{
    std::vector<uint8_t> bytes = Words({NET_PACKET_TAG, 12, uint32_t(payload.size())});
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}
inline std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NetworkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        DS_FreeAll();
        Function_FreeAll();
        Function_RegisterNetworking();
        g_NetConnectTimeoutMs = 50000;
        g_NetNonBlockingConnect = false;
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objNet", -1, {datafile::Event{7, ASYNC_EVENT_NETWORKING, 0}})}));
        world.Create(0);
        world.onCall = [this](int, CInstance*, CInstance*) { OnEvent(); };
        oldDebug = DebugConsole;
        DebugConsole = &log;
    }
    void TearDown() override
    {
        Network_Shutdown();
        g_NetConnectTimeoutMs = 50000;
        g_NetNonBlockingConnect = false;
        DebugConsole = oldDebug;
        Function_FreeAll();
        DS_FreeAll();
        for (int32_t buffer : buffers) Buffer_Delete(buffer);
    }

    void OnEvent()
    {
        NetEvent event = MapTexts(g_AsyncLoadMapId);
        if (event.count("buffer")) {
            IBuffer* buffer = Buffer_Get(std::stoi(event["buffer"]));
            const char* bytes = buffer ? reinterpret_cast<const char*>(buffer->m_data) : "?";
            event["bytes"] = std::string(bytes, buffer ? size_t(buffer->m_size) : 1);
        }
        maps.push_back(g_AsyncLoadMapId);
        events.push_back(event);
        if (onEvent) onEvent(event);
    }

    double Call(const char* name, std::vector<TestValue> args)
    {
        TestValue result = CallBuiltin(name, std::move(args));
        return ScriptValue_Kind(&result) == VALUE_REAL ? result.real : -12345;
    }

    std::string CallText(const char* name, std::vector<TestValue> args)
    {
        TestValue result = CallBuiltin(name, std::move(args));
        return ScriptValue_Kind(&result) == VALUE_STRING ? ScriptValue_GetStringText(&result) : "?";
    }

    // Frames of the network update until `done`, a bounded number of them.
    bool Pump(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames && !done(); i++) Network_Update();
        return done();
    }
    bool PumpEvents(size_t count) { return Pump([&] { return events.size() >= count; }); }

    // A server of the kind, on a port of the system's choosing; its id.
    int32_t Server(int32_t kind, int32_t maxClients, bool raw)
    {
        const char* name = raw ? "network_create_server_raw" : "network_create_server";
        return int32_t(Call(name, {Real(kind), Real(0), Real(maxClients)}));
    }
    // The peer connected to the raw server; the client's id there. The events are cleared.
    int32_t Accepted(TestPeer& peer, int32_t server)
    {
        events.clear();
        EXPECT_TRUE(peer.Connect(PortOf(server)));
        EXPECT_TRUE(PumpEvents(1));
        int32_t client = events.empty() ? -1 : std::stoi(events[0].at("socket"));
        events.clear();
        return client;
    }
    static int32_t PortOf(int32_t id) { return Socket_Of(id) ? Socket_Of(id)->m_port : -1; }

    int32_t Buffer(const std::string& bytes)
    {
        int32_t id = buffers.emplace_back(Buffer_Create(int(bytes.size()), buffer_fixed, 1));
        if (!bytes.empty()) std::memcpy(Buffer_Get(id)->m_data, bytes.data(), bytes.size());
        return id;
    }

    ObjectWorld world;
    RaisedErrors raised;
    CaptureConsole log;
    tagIConsole* oldDebug = nullptr;
    std::vector<NetEvent> events;
    std::vector<int32_t> maps;
    std::function<void(const NetEvent&)> onEvent;
    std::vector<int32_t> buffers;
};
