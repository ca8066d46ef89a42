// The network builtins: their argument errors and limits, bound sockets, broadcasts,
// time-outs and settings, the table's ids, and the network event reaching a writer-made
// game's bytecode through the frame loop.
#include "Files/Networking/Network.h"

#include "Host/Net/Fake/FakeNet.h"
#include "support/NetworkFixture.h"

namespace network_test {

class NetworkBuiltins : public NetworkFixture {};

TEST_F(NetworkBuiltins, ServerLimitsAndKindsAreCheckedBeforeAnythingOpens)
{
    // 1014 clients is the largest accepted count and 1015 the first refused. The id is kept
    // because the last check of the test compares against it.
    int32_t most = int32_t(Call("network_create_server", {Real(SOCKET_TCP), Real(0), Real(1014)}));
    EXPECT_GE(most, 0);
    EXPECT_EQ(raised.Take(), "");
    EXPECT_EQ(Call("network_create_server", {Real(SOCKET_TCP), Real(0), Real(1015)}), -1);
    EXPECT_EQ(raised.Take(), "Maximum number of clients for server must be less than 1014 on this platform");
    EXPECT_EQ(Call("network_create_server_raw", {Real(SOCKET_TCP), Real(0), Real(0)}), -1);
    EXPECT_EQ(raised.Take(), "Maximum number of clients for server cannot be less than 1");
    EXPECT_EQ(Call("network_create_server", {Real(SOCKET_BLUETOOTH), Real(0), Real(4)}), -1);
    EXPECT_EQ(raised.Take(), "Error: Bluetooth not yet implemented");
    EXPECT_EQ(Call("network_create_socket", {Real(SOCKET_BLUETOOTH)}), -1);
    EXPECT_EQ(raised.Take(), "Error: Bluetooth not yet implemented");
    // These kinds fail with -1 alone. The empty Take at the end proves that neither they nor the
    // bad port raised an error; the port is reported in the log instead.
    for (int32_t kind : {int32_t(SOCKET_TCP_OTHER), int32_t(SOCKET_UDP_TCP_4), int32_t(SOCKET_UDP_TCP_5), 9})
        EXPECT_EQ(Call("network_create_server", {Real(kind), Real(0), Real(4)}), -1) << kind;
    EXPECT_EQ(Call("network_create_server", {Real(SOCKET_TCP), Real(70000), Real(4)}), -1);
    EXPECT_NE(log.text.find("port 70000 is outside 0-65535"), std::string::npos);
    EXPECT_EQ(raised.Take(), "");
    // The next free id directly follows the only server that opened. Had a refused call kept its
    // slot, this number would be higher.
    EXPECT_EQ(Socket_AllocSlot(), most + 1) << "no failed server kept an id";
}

TEST_F(NetworkBuiltins, AConnectNeedsASocketOfItsOwn)
{
    int32_t server = int32_t(Call("network_create_server", {Real(SOCKET_TCP), Real(0), Real(4)}));
    // The ids cover a negative one, large ones, one never created here, and a live one that
    // belongs to a server. Being in use is not enough: the server's id is refused with the same
    // message as the others.
    for (int32_t id : {-1, 1024, 5000, 7, server}) {
        EXPECT_EQ(Call("network_connect", {Real(id), Str("127.0.0.1"), Real(1)}), -1) << id;
        EXPECT_EQ(raised.Take(), "Illegal socket index") << id;
        EXPECT_EQ(Call("network_connect_raw", {Real(id), Str("127.0.0.1"), Real(1)}), -1) << id;
        EXPECT_EQ(raised.Take(), "Illegal socket index") << id;
    }
    EXPECT_EQ(Call("network_connect", {Real(0), Str("127.0.0.1")}), -1);
    EXPECT_EQ(raised.Take(), "Illegal argument count");
}

TEST_F(NetworkBuiltins, ABoundDatagramSocketHearsOnLoopbackOnly)
{
    // Port 0 lets the system choose a free port, so the test reads the real one back before using
    // it.
    int32_t socket = int32_t(Call("network_create_socket_ext", {Real(SOCKET_UDP), Real(0)}));
    ASSERT_GE(socket, 0);
    int32_t port = Socket_Of(socket)->LocalPort();
    Host::NetAddress local;
    Host::Net_Get()->LocalName(Socket_Of(socket)->m_handle, &local);
    EXPECT_EQ((std::vector<int>{local.ip[0], local.ip[1], local.ip[2], local.ip[3]}), (std::vector<int>{127, 0, 0, 1}));
    EXPECT_EQ(Call("network_create_socket_ext", {Real(SOCKET_UDP), Real(port)}), -1) << "the port is taken";
    EXPECT_EQ(Socket_AllocSlot(), socket + 1) << "the failed socket's id was freed";

    TestPeer peer(Host::NetProtocol::Udp);
    int32_t from = peer.Bind();
    // The peer sends a framed message, and the event delivers just "ping", so the frame is removed
    // on the way in.
    peer.SendTo(port, Framed("ping"));
    // This must be an assertion that stops the test, because the lines below index events[0].
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("id"), std::to_string(socket));
    EXPECT_EQ(events[0].at("bytes"), "ping");
    EXPECT_EQ(events[0].at("port"), std::to_string(from));

    int32_t sender = int32_t(Call("network_create_socket", {Real(SOCKET_UDP)}));
    const TestValue host = Str("127.0.0.1");
    // The return value counts the frame too: 4 bytes of payload plus 12 of framing make 16. The
    // raw form adds nothing, so 3 bytes are sent as 3.
    EXPECT_EQ(Call("network_send_udp", {Real(sender), host, Real(from), Real(Buffer("pong")), Real(4)}), 16);
    EXPECT_EQ(peer.Receive(16), Framed("pong"));
    EXPECT_EQ(Call("network_send_udp_raw", {Real(sender), host, Real(from), Real(Buffer("raw")), Real(3)}), 3);
    EXPECT_EQ(peer.Receive(3), Text("raw"));
}

TEST_F(NetworkBuiltins, TheShutdownDestroysTheEventMap)
{
    const int32_t before = DS_CountMaps();
    // Repeating the cycle shows that the map is made again after a shutdown and that none pile up:
    // the count goes to before + 1 and back to before in each round.
    for (int round = 0; round < 3; round++) {
        int32_t socket = int32_t(Call("network_create_socket_ext", {Real(SOCKET_UDP), Real(0)}));
        ASSERT_GE(socket, 0);
        TestPeer peer(Host::NetProtocol::Udp);
        peer.Bind();
        peer.SendTo(Socket_Of(socket)->LocalPort(), Framed("ping"));
        // An event left from the previous round would otherwise still be in the list when this
        // round waits for one.
        events.clear();
        ASSERT_TRUE(PumpEvents(1));
        EXPECT_EQ(DS_CountMaps(), before + 1);
        Network_Shutdown();
        EXPECT_EQ(DS_CountMaps(), before) << "round " << round;
    }
}

TEST_F(NetworkBuiltins, ABroadcastMakesItsHandleFirst)
{
    // The fake has to exist before the socket is created, so that the socket's handles come from
    // it. It keeps sent datagrams in a list, and nothing reaches a real network.
    Host::FakeNet fake;
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_UDP)}));
    // Creating the socket leaves the broadcast handle unset; the first broadcast makes it. The 3
    // returned and the bytes kept show that a broadcast goes out without a frame.
    EXPECT_EQ(Socket_Of(socket)->m_broadcastHandle, Host::NET_NO_HANDLE);
    EXPECT_EQ(Call("network_send_broadcast", {Real(socket), Real(7777), Real(Buffer("hey")), Real(3)}), 3);
    EXPECT_NE(Socket_Of(socket)->m_broadcastHandle, Host::NET_NO_HANDLE);
    ASSERT_EQ(fake.kept.size(), 1u);
    EXPECT_EQ(fake.kept[0].to.ip[0], 255);
    EXPECT_EQ(fake.kept[0].to.port, 7777);
    EXPECT_EQ(fake.kept[0].bytes, Text("hey"));
    // The socket is valid and already has its broadcast handle, so the bad buffer id is the sole
    // cause of this failure.
    EXPECT_EQ(Call("network_send_broadcast", {Real(socket), Real(7777), Real(-1), Real(3)}), -1);
    EXPECT_EQ(raised.Take(), "Illegal Buffer ID");
}

TEST_F(NetworkBuiltins, SettingsAndTimeouts)
{
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_UDP)}));
    EXPECT_EQ(Call("network_set_timeout", {Real(socket), Real(250), Real(500)}), 0);
    EXPECT_EQ(Socket_Of(socket)->m_receiveTimeout, 250);
    // An unknown socket id is not an error here: the call still returns 0 and changes nothing that
    // the test can see.
    EXPECT_EQ(Call("network_set_timeout", {Real(999), Real(1), Real(1)}), 0);
    EXPECT_EQ(Call("network_set_config", {Real(0), Real(1234)}), 0);
    EXPECT_EQ(g_NetConnectTimeoutMs, 1234);
    // For settings 2 and 3 the second argument is a socket id, not a value: 2 turns the reliable
    // flag on for that socket and 3 turns it off. Setting 0 above takes a time and changes a
    // global.
    EXPECT_EQ(Call("network_set_config", {Real(2), Real(socket)}), 0);
    EXPECT_TRUE(Socket_Of(socket)->m_reliable);
    Call("network_set_config", {Real(3), Real(socket)});
    EXPECT_FALSE(Socket_Of(socket)->m_reliable);
    // No socket has this id. The result is not checked; the call only has to return without
    // touching memory outside the table.
    Call("network_set_config", {Real(2), Real(2000)});
    EXPECT_EQ(Call("network_set_config", {Real(9), Real(0)}), -1);
    EXPECT_EQ(raised.Take(), "network_set_config : unknown parameter");
}

} // namespace network_test
