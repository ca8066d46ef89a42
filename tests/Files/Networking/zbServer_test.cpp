// The socket server over 127.0.0.1: its half of the handshake, full servers, raw and
// datagram servers, clients that leave, hostile peers, and event handlers that destroy
// what raised their event.
#include "Files/Networking/zbServer.h"

#include "Files/Networking/Handshake.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"

namespace zbserver_test {

const std::vector<uint8_t> kGreeting(NET_GREETING, NET_GREETING + NET_GREETING_SIZE);
const std::vector<uint8_t> kAnswer = Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_2, 16, 0});
const std::vector<uint8_t> kConfirmation = Words({NET_SERVER_MAGIC_1, NET_SERVER_MAGIC_2, 12});

class ServerTest : public NetworkFixture {
protected:
    int32_t Socket() { return int32_t(Call("network_create_socket", {Real(SOCKET_TCP)})); }
    double Connect(int32_t socket, int32_t server)
    {
        return Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))});
    }
    size_t CountType(const char* type)
    {
        size_t n = 0;
        for (const NetEvent& e : events) n += e.at("type") == type;
        return n;
    }
};

TEST_F(ServerTest, AHandshakingServerGreetsAndRaisesTheConnectEventOnlyAfterTheAnswer)
{
    int32_t server = Server(SOCKET_TCP, 4, false);
    TestPeer peer;
    ASSERT_TRUE(peer.Connect(PortOf(server)));
    Pump([] { return false; }, 3);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(peer.Receive(18), kGreeting);
    peer.Send(kAnswer);
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(peer.Receive(12), kConfirmation);
    const NetEvent& e = events[0];
    EXPECT_EQ(e.at("type"), "1");
    EXPECT_EQ(e.at("id"), std::to_string(server));
    EXPECT_EQ(e.at("port"), std::to_string(PortOf(server)));
    EXPECT_EQ(e.at("ip"), "'127.0.0.1'");
    EXPECT_NE(e.at("other_port"), "0");
    int32_t client = std::stoi(e.at("socket"));
    EXPECT_NE(client, server);

    peer.Send(Framed("hello"));
    ASSERT_TRUE(PumpEvents(2));
    EXPECT_EQ(events[1].at("id"), std::to_string(client));
    EXPECT_EQ(events[1].at("bytes"), "hello");
    peer.Close();
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[2].at("type"), "2");
    EXPECT_EQ(events[2].at("socket"), std::to_string(client));
    EXPECT_EQ(Socket_Entry(client), nullptr) << "the client's slot is free";
}

TEST_F(ServerTest, ARawServerRaisesTheConnectEventAtAccept)
{
    int32_t server = Server(SOCKET_TCP, 4, true);
    TestPeer peer;
    EXPECT_GE(Accepted(peer, server), 0) << "the connect event came";
    EXPECT_EQ(peer.BytesWaiting(), 0) << "no greeting";
}

TEST_F(ServerTest, AClientThatLeavesOrAnswersWronglyBeforeTheHandshakeRaisesNothing)
{
    int32_t server = Server(SOCKET_TCP, 4, false);
    {
        TestPeer leaves;
        ASSERT_TRUE(leaves.Connect(PortOf(server)));
        Pump([] { return false; }, 3);
        EXPECT_EQ(leaves.Receive(18), kGreeting);
    }
    TestPeer shortAnswer;
    ASSERT_TRUE(shortAnswer.Connect(PortOf(server)));
    Pump([] { return false; }, 3);
    EXPECT_EQ(shortAnswer.Receive(18), kGreeting);
    shortAnswer.Send(std::vector<uint8_t>(kAnswer.begin(), kAnswer.begin() + 8));
    Pump([] { return false; }, 5);
    EXPECT_TRUE(shortAnswer.SeesEnd());
    EXPECT_NE(log.text.find("ERROR: login failed\n"), std::string::npos);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 0);
}

TEST_F(ServerTest, AFullServerRefusesAndItsFirstClientKeepsWorking)
{
    int32_t server = Server(SOCKET_TCP, 1, false);
    int32_t first = Socket();
    ASSERT_EQ(Connect(first, server), 0) << "a blocking connect to a server of the program";
    ASSERT_EQ(events.size(), 1u) << "its connect event was raised inside the builtin";
    int32_t firstOnServer = std::stoi(events[0].at("socket"));

    TestPeer second;
    ASSERT_TRUE(second.Connect(PortOf(server)));
    Pump([] { return false; }, 3);
    EXPECT_EQ(second.Receive(16), Text("QVFULL"));
    EXPECT_TRUE(second.SeesEnd());
    EXPECT_NE(log.text.find("Client Refused: 127.0.0.1\n"), std::string::npos);

    FakeClock clock;
    FakeClockScope scope(clock);
    int32_t third = Socket();
    EXPECT_EQ(Connect(third, server), -1);
    EXPECT_LT(clock.NowMicroseconds(), 1000000) << "the refusal fails the connect at once";
    EXPECT_NE(log.text.find("refused, the server is full"), std::string::npos);

    Call("network_set_config", {Real(1), Bool(1)});
    int32_t fourth = Socket();
    ASSERT_EQ(Connect(fourth, server), 0);
    events.clear();
    ASSERT_TRUE(PumpEvents(1)) << "the step machine fails at the refusal, well before its time-out";
    EXPECT_EQ(events[0].at("type"), "4");
    EXPECT_EQ(events[0].at("succeeded"), "0");
    Call("network_set_config", {Real(1), Bool(0)});
    events.clear();

    EXPECT_EQ(Call("network_send_packet", {Real(first), Real(Buffer("still")), Real(5)}), 17);
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("id"), std::to_string(firstOnServer));
    EXPECT_EQ(events[0].at("bytes"), "still");
}

TEST_F(ServerTest, ADatagramServerPostsEachDatagramWithItsSender)
{
    int32_t server = Server(SOCKET_UDP, 4, false);
    TestPeer peer(Host::NetProtocol::Udp);
    int32_t port = peer.Bind();
    peer.SendTo(PortOf(server), Framed("first"));
    peer.SendTo(PortOf(server), Text("second"));
    // A header claiming a gigabyte that never came: the datagram is posted as it is.
    std::vector<uint8_t> liar = Words({NET_PACKET_TAG, 12, 1u << 30}) + Text("tail");
    peer.SendTo(PortOf(server), liar);
    peer.SendTo(PortOf(server), {});
    peer.SendTo(PortOf(server), Text("after empty"));
    ASSERT_TRUE(PumpEvents(4));
    ASSERT_EQ(events.size(), 4u);
    for (const NetEvent& e : events) {
        EXPECT_EQ(e.at("type"), "3");
        EXPECT_EQ(e.at("id"), std::to_string(server));
        EXPECT_EQ(e.at("ip"), "'127.0.0.1'");
        EXPECT_EQ(e.at("port"), std::to_string(port));
    }
    EXPECT_EQ(events[0].at("bytes"), "first");
    EXPECT_EQ(events[1].at("bytes"), "second");
    EXPECT_EQ(events[2].at("bytes"), std::string(liar.begin(), liar.end()));
    EXPECT_EQ(events[2].at("size"), "16");
    EXPECT_EQ(events[3].at("bytes"), "after empty") << "an empty datagram does not stop the reading";
}

TEST_F(ServerTest, ClientsOfADestroyedServerStillReadUnderTheirOwnIds)
{
    int32_t server = Server(SOCKET_TCP, 4, true);
    TestPeer peer;
    int32_t client = Accepted(peer, server);
    Call("network_destroy", {Real(server)});
    EXPECT_EQ(Socket_Entry(server), nullptr);
    ASSERT_NE(Socket_Entry(client), nullptr);
    EXPECT_FALSE(Socket_Entry(client)->serverClient);
    peer.Send(Framed("after"));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("id"), std::to_string(client));
    EXPECT_EQ(events[0].at("bytes"), "after");
    Call("network_destroy", {Real(12345)});
    Call("network_destroy", {Real(server)});
}

TEST_F(ServerTest, PeersThatBreakTheFramingAreDroppedAndTheOthersGoOn)
{
    int32_t server = Server(SOCKET_TCP, 8, true);
    TestPeer good;
    Accepted(good, server);
    const std::vector<uint8_t> hostile[] = {
        Words({NET_PACKET_TAG, 12, 0xFFFFFFF4u}),
        Words({NET_PACKET_TAG, 4, 0}) + Text("four"),
        Words({NET_DEBUG_PACKET_TAG, 44, 0}),
    };
    for (const std::vector<uint8_t>& bytes : hostile) {
        TestPeer bad;
        Accepted(bad, server);
        bad.Send(bytes);
        ASSERT_TRUE(PumpEvents(1));
        EXPECT_EQ(events[0].at("type"), "2") << "the dropped client's disconnect";
        EXPECT_TRUE(bad.SeesEnd());
        good.Send(Framed("alive"));
        ASSERT_TRUE(PumpEvents(2));
        EXPECT_EQ(events[1].at("bytes"), "alive");
        events.clear();
    }
    EXPECT_NE(log.text.find("broken packet framing"), std::string::npos);
}

// A raw server of the program plays a server that greets and confirms short.
TEST_F(ServerTest, AShortGreetingOrConfirmationFailsTheConnect)
{
    int32_t liar = Server(SOCKET_TCP, 4, true);
    int32_t greetingSize = 17, confirmationSize = 12;
    onEvent = [&](const NetEvent& e) {
        int32_t client = std::stoi(e.at(e.at("type") == "1" ? "socket" : "id"));
        if (e.at("type") == "1")
            Call("network_send_raw", {Real(client), Real(Buffer(std::string(NET_GREETING, 18))), Real(greetingSize)});
        else if (e.at("type") == "3")
            Call("network_send_raw",
                 {Real(client), Real(Buffer(std::string(kConfirmation.begin(), kConfirmation.end()))), Real(confirmationSize)});
    };
    int32_t socket = Socket();
    EXPECT_EQ(Connect(socket, liar), -1);
    EXPECT_NE(log.text.find("synchronous handshake step 1 failed"), std::string::npos);
    EXPECT_EQ(Socket_Of(socket)->m_handle, Host::NET_NO_HANDLE);

    greetingSize = 18;
    confirmationSize = 8;
    EXPECT_EQ(Connect(socket, liar), -1);
    EXPECT_NE(log.text.find("synchronous handshake step 2 failed"), std::string::npos);

    confirmationSize = 12;
    EXPECT_EQ(Connect(socket, liar), 0) << "the same exchange, whole";
}

TEST_F(ServerTest, AHandlerMayDestroyTheSocketWhoseEventItHandles)
{
    int32_t server = Server(SOCKET_TCP, 4, true);
    TestPeer peer;
    int32_t client = Accepted(peer, server);
    onEvent = [&](const NetEvent& e) {
        if (e.at("type") == "3") Call("network_destroy", {Real(std::stoi(e.at("id")))});
    };
    peer.Send(Framed("one") + Framed("two"));
    ASSERT_TRUE(PumpEvents(1));
    Pump([] { return false; }, 3);
    EXPECT_EQ(events.size(), 1u) << "nothing is posted for a destroyed socket";
    EXPECT_EQ(Socket_Entry(client), nullptr);
    EXPECT_TRUE(peer.SeesEnd());

    // The server itself, from its own client's event.
    onEvent = nullptr;
    TestPeer other;
    Accepted(other, server);
    onEvent = [&](const NetEvent& e) {
        if (e.at("type") == "3") Call("network_destroy", {Real(server)});
    };
    other.Send(Framed("bye"));
    ASSERT_TRUE(PumpEvents(1));
    Pump([] { return false; }, 3);
    EXPECT_EQ(Socket_Entry(server), nullptr);
}

TEST_F(ServerTest, AHandlerMayDestroyTheSocketThatABlockingConnectWaitsOn)
{
    int32_t server = Server(SOCKET_TCP, 4, false);
    int32_t socket = Socket();
    onEvent = [&](const NetEvent& e) {
        if (e.at("type") == "1") Call("network_destroy", {Real(socket)});
    };
    EXPECT_EQ(Connect(socket, server), -1);
    EXPECT_EQ(Socket_Entry(socket), nullptr);
}

} // namespace zbserver_test
