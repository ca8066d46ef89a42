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
#include "support/TestPeer.h"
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
