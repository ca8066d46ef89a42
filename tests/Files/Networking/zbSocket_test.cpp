// Sockets and packet framing: the stream splitter's cuts, a stream read over 127.0.0.1
// whatever its segments, framed sends, name look-ups and connects.
#include "Files/Networking/zbSocket.h"

#include "Host/Net/Fake/FakeNet.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"

namespace zbsocket_test {

struct Cut {
    const char* what;
    std::vector<uint8_t> bytes;
    PacketCut cut;
    size_t length;
};

TEST(PacketSplitter, CutsFramedAndDebuggerPacketsAndRefusesBrokenHeaders)
{
    const std::vector<uint8_t> next = Framed("x");
    const std::vector<uint8_t> abc = Framed("abc");
    const Cut cuts[] = {
        {"a framed packet", Framed("abc"), PacketCut::Whole, 15},
        {"a framed packet before the next", Framed("abc") + next, PacketCut::Whole, 15},
        {"an empty framed packet", Framed(""), PacketCut::Whole, 12},
        {"a payload still arriving", Words({NET_PACKET_TAG, 12, 10}) + Text("ab"), PacketCut::Wait, 0},
        {"a header cut after 5 bytes", std::vector<uint8_t>(abc.begin(), abc.begin() + 5),
         PacketCut::Wait, 0},
        {"a first byte of the tag", {0xDE}, PacketCut::Wait, 0},
        {"a short message of another kind", Text("hello"), PacketCut::Whole, 5},
        {"12 bytes without the tag", Text("twelve bytes"), PacketCut::Whole, 12},
        {"a header length of 16", Words({NET_PACKET_TAG, 16, 1}) + Text("rest"), PacketCut::Whole, 16},
        {"a header length of 4", Words({NET_PACKET_TAG, 4, 0}), PacketCut::Broken, 0},
        {"a payload of 0xFFFFFFF4 bytes", Words({NET_PACKET_TAG, 12, 0xFFFFFFF4u}), PacketCut::Broken, 0},
        {"the largest payload", Words({NET_PACKET_TAG, 12, NET_MAX_PACKET_PAYLOAD}), PacketCut::Wait, 0},
        {"one byte past the largest", Words({NET_PACKET_TAG, 12, NET_MAX_PACKET_PAYLOAD + 1}), PacketCut::Broken, 0},
        {"a debugger packet", Words({NET_DEBUG_PACKET_TAG, 44, 16, 7}) + next, PacketCut::Whole, 16},
        {"a debugger packet shorter than its header", Words({NET_DEBUG_PACKET_TAG, 44, 4}), PacketCut::Broken, 0},
        {"the debugger tag without 44", Words({NET_DEBUG_PACKET_TAG, 45, 16}), PacketCut::Whole, 12},
    };
    for (const Cut& c : cuts) {
        PacketSpan span = Net_CutPacket(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(span.cut, c.cut) << c.what;
        if (span.cut == PacketCut::Whole) {
            EXPECT_EQ(span.length, c.length) << c.what;
        }
    }
}

class SocketTest : public NetworkFixture {
protected:
    // A raw server with one client of the test's own; the client's id.
    int32_t Connected(TestPeer& peer)
    {
        server = Server(SOCKET_TCP, 4, true);
        return Accepted(peer, server);
    }
    std::vector<std::string> Payloads()
    {
        std::vector<std::string> out;
        for (const NetEvent& event : events) out.push_back(event.at("bytes"));
        return out;
    }
    int32_t server = -1;
};

TEST_F(SocketTest, AStreamIsCutIntoItsPacketsWhereverItsSegmentsEnd)
{
    TestPeer peer;
    int32_t client = Connected(peer);
    std::vector<uint8_t> third = Framed("third");
    peer.Send(Framed("one") + Framed("two") + std::vector<uint8_t>(third.begin(), third.begin() + 14));
    ASSERT_TRUE(PumpEvents(2));
    Network_Update();
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"one", "two"})) << "half a packet waits";
    peer.Send(std::vector<uint8_t>(third.begin() + 14, third.end()));
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[2].at("bytes"), "third");
    EXPECT_EQ(events[2].at("id"), std::to_string(client));
    EXPECT_EQ(events[2].at("size"), "5");
    EXPECT_EQ(events[2].at("ip"), "'127.0.0.1'");

    // A header cut inside itself is put together too.
    std::vector<uint8_t> packet = Framed("joined");
    peer.Send(std::vector<uint8_t>(packet.begin(), packet.begin() + 5));
    Pump([] { return false; }, 3);
    EXPECT_EQ(events.size(), 3u);
    peer.Send(std::vector<uint8_t>(packet.begin() + 5, packet.end()));
    ASSERT_TRUE(PumpEvents(4));
    EXPECT_EQ(events[3].at("bytes"), "joined");

    // Bytes of no packet are posted as they came, a header of another length with it.
    peer.Send(Text("twelve bytes"));
    ASSERT_TRUE(PumpEvents(5));
    EXPECT_EQ(events[4].at("bytes"), "twelve bytes");
    std::vector<uint8_t> odd = Words({NET_PACKET_TAG, 16, 2}) + Text("rest");
    peer.Send(odd);
    ASSERT_TRUE(PumpEvents(6));
    EXPECT_EQ(events[5].at("bytes"), std::string(odd.begin(), odd.end()));
}

TEST_F(SocketTest, TwoDataEventsOfOneFrameShareTheNetworkMap)
{
    TestPeer peer;
    Connected(peer);
    peer.Send(Framed("a") + Framed("b"));
    ASSERT_TRUE(PumpEvents(2));
    EXPECT_EQ(maps[0], maps[1]);
    EXPECT_EQ(events[1].count("socket"), 0u) << "the map is cleared between events";
    EXPECT_EQ(g_AsyncLoadMapId, -1);

    // A handler that destroys the map does not end the events.
    onEvent = [](const NetEvent&) { DS_MapDestroyByIndex(g_AsyncLoadMapId); };
    peer.Send(Framed("c"));
    ASSERT_TRUE(PumpEvents(3));
    onEvent = nullptr;
    peer.Send(Framed("d"));
    ASSERT_TRUE(PumpEvents(4));
    EXPECT_EQ(events[3].at("bytes"), "d");
}

TEST_F(SocketTest, FramedSendsCarryTheHeaderAndSendNoMoreThanTheBuffer)
{
    TestPeer peer;
    int32_t client = Connected(peer);
    EXPECT_EQ(Call("network_send_packet", {Real(client), Real(Buffer("")), Real(0)}), 12);
    EXPECT_EQ(peer.Receive(12), Words({NET_PACKET_TAG, 12, 0}));
    EXPECT_EQ(Call("network_send_packet", {Real(client), Real(Buffer("hi")), Real(2)}), 14);
    EXPECT_EQ(peer.Receive(14), Framed("hi"));
    EXPECT_EQ(Call("network_send_raw", {Real(client), Real(Buffer("four")), Real(1000)}), 4)
        << "a size past the buffer's sends the buffer";
    EXPECT_EQ(peer.Receive(4), Text("four"));
    EXPECT_EQ(Call("network_send_raw", {Real(client), Real(Buffer("four")), Real(-5)}), 0);
    EXPECT_EQ(Call("network_send_raw", {Real(client), Real(-1), Real(4)}), -1) << "no buffer";
    EXPECT_EQ(Call("network_send_raw", {Real(1000), Real(Buffer("x")), Real(1)}), -1) << "no socket";
}

TEST_F(SocketTest, LocalhostNeedsNoLookUpAndAnUnknownNameFailsTheConnect)
{
    Host::FakeNet fake;
    fake.names["game.example"] = TestPeer::Loopback(0);
    server = Server(SOCKET_TCP, 4, true);
    int32_t a = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(a), Str("localhost"), Real(PortOf(server))}), 0);
    EXPECT_TRUE(fake.lookups.empty());
    EXPECT_EQ(CallText("network_resolve", {Str("localhost")}), "127.0.0.1");
    EXPECT_EQ(CallText("network_resolve", {Str("game.example")}), "127.0.0.1");

    int32_t b = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(b), Str("no.such.host"), Real(PortOf(server))}), -1);
    EXPECT_EQ(CallText("network_resolve", {Str("no.such.host")}), "");
    EXPECT_EQ(fake.lookups, (std::vector<std::string>{"game.example", "no.such.host", "no.such.host"}));
    EXPECT_EQ(g_NetLastResult, Host::NET_WSAHOST_NOT_FOUND);
    int32_t udp = int32_t(Call("network_create_socket", {Real(SOCKET_UDP)}));
    EXPECT_LT(Call("network_send_udp", {Real(udp), Str("no.such.host"), Real(9), Real(Buffer("x")), Real(1)}), 0)
        << "an unknown host is a failed send";
}

TEST_F(SocketTest, ABlockingConnectToAClosedPortFailsAndOneThatNeverAnswersTimesOutOnTheClock)
{
    TestPeer closed;
    int32_t port = closed.Bind();
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(socket), Str("127.0.0.1"), Real(port)}), -1);
    EXPECT_NE(log.text.find("Connection refused"), std::string::npos) << log.text;
    EXPECT_EQ(Socket_Of(socket)->m_handle, Host::NET_NO_HANDLE) << "a failed connect leaves no handle";

    Host::FakeNet fake;
    fake.hangConnects = true;
    FakeClock clock;
    FakeClockScope scope(clock);
    Call("network_set_config", {Real(0), Real(2000)});
    const int64_t start = clock.NowMicroseconds();
    EXPECT_EQ(Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(port)}), -1);
    const int64_t waited = clock.NowMicroseconds() - start;
    EXPECT_GE(waited, 2000000);
    EXPECT_LT(waited, 2100000);
    EXPECT_NE(log.text.find("Socket timeout connecting\n"), std::string::npos);
}

TEST_F(SocketTest, ANonBlockingConnectReportsThroughATypeFourEvent)
{
    server = Server(SOCKET_TCP, 4, false);
    Call("network_set_config", {Real(1), Bool(1)});
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    EXPECT_EQ(Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))}), 0);
    EXPECT_TRUE(events.empty()) << "nothing happens inside the builtin";
    ASSERT_TRUE(Pump([&] {
        for (const NetEvent& e : events)
            if (e.at("type") == "4") return true;
        return false;
    }));
    const NetEvent& done = events.back();
    EXPECT_EQ(done.at("socket"), std::to_string(socket));
    EXPECT_EQ(done.at("id"), std::to_string(socket));
    EXPECT_EQ(done.at("succeeded"), "1");
    EXPECT_EQ(done.at("port"), std::to_string(PortOf(server)));
    EXPECT_EQ(events.front().at("type"), "1") << "the server saw its client's answer first";

    // A refused connect fails at once, not by time-out.
    events.clear();
    TestPeer closed;
    int32_t other = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(other), Str("127.0.0.1"), Real(closed.Bind())}), 0);
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "4");
    EXPECT_EQ(events[0].at("succeeded"), "0");
}

} // namespace zbsocket_test
