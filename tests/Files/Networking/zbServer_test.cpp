// The socket server over 127.0.0.1: its half of the handshake, full servers, raw and
// datagram servers, clients that leave, hostile peers, and event handlers that destroy
// what raised their event.
#include "Files/Networking/zbServer.h"

#include "Files/Networking/Handshake.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>

namespace zbserver_test {

// The three messages of the handshake in order: the server greets with 18 bytes, the client
// answers with 16, the server confirms with 12. The tests send and compare them byte for byte, so
// a change of the protocol has to be followed here.
const std::vector<uint8_t> kGreeting(NET_GREETING, NET_GREETING + NET_GREETING_SIZE);
const std::vector<uint8_t> kAnswer = Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_2, 16, 0});
const std::vector<uint8_t> kConfirmation = Words({NET_SERVER_MAGIC_1, NET_SERVER_MAGIC_2, 12});

class ServerTest : public NetworkFixture {
protected:
    int32_t Socket() { return int32_t(Call("network_create_socket", {Real(SOCKET_TCP)})); }
    // Goes through network_connect, which performs the client's half of the handshake. In blocking
    // mode the result is 0 or -1 once the matter is settled; with configuration 1 set, 0 just
    // means begun, and an event of type 4 brings the outcome.
    double Connect(int32_t socket, int32_t server)
    {
        return Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))});
    }
    // The peer connected to a handshaking server, and greeted.
    void Greeted(TestPeer& peer, int32_t server)
    {
        ASSERT_TRUE(peer.Connect(PortOf(server)));
        Pump([] { return false; }, 3);
        EXPECT_EQ(peer.Receive(18), kGreeting);
    }
    size_t CountType(const char* type)
    {
        size_t n = 0;
        // The types the tests look for: 1 is a client's connect, 2 its disconnect, 3 received
        // data, 4 the outcome of a non-blocking connect. The comparison adds 0 or 1.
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
    // The client has been accepted and greeted by now, yet the program is told nothing until the
    // answer has been checked.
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
    // In a connect event id names the server and socket the new client; in a data event id is the
    // client itself. This number is therefore what later events are matched with.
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
        // Leaves at the end of this inner scope, greeted but without an answer. As no connect
        // event was raised for it, no disconnect event may follow.
        TestPeer leaves;
        Greeted(leaves, server);
    }
    TestPeer wrongAnswer;
    Greeted(wrongAnswer, server);
    // The right length with the second magic word replaced by the first, so the login fails on
    // content and not for want of bytes.
    wrongAnswer.Send(Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_1, 16, 0}));
    Pump([] { return false; }, 5);
    EXPECT_TRUE(wrongAnswer.SeesEnd());
    EXPECT_NE(log.text.find("ERROR: login failed\n"), std::string::npos);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 0);
}

TEST_F(ServerTest, AnAnswerInPiecesIsWaitedForWhole)
{
    int32_t server = Server(SOCKET_TCP, 4, false);
    TestPeer peer;
    Greeted(peer, server);
    // Mended: the first 8 bytes were taken for the whole answer, and the login failed.
    peer.Send(std::vector<uint8_t>(kAnswer.begin(), kAnswer.begin() + 8));
    // The first half is both magic words, correct so far but 8 of 16 bytes. These rounds give the
    // server the chance to judge too early; it must keep the bytes and wait.
    Pump([] { return false; }, 5);
    EXPECT_TRUE(events.empty());
    peer.Send(std::vector<uint8_t>(kAnswer.begin() + 8, kAnswer.end()));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "1");
    EXPECT_EQ(peer.Receive(12), kConfirmation);
    EXPECT_EQ(log.text.find("login failed"), std::string::npos);
}

TEST_F(ServerTest, AClientThatNeverFinishesItsHandshakeIsDroppedAtTheBound)
{
    FakeClock clock;
    FakeClockScope scope(clock);
    // A stream client owes the answer to its greeting, a WebSocket client has yet to ask for its
    // upgrade; the same time-out bounds both.
    for (const int32_t kind : {SOCKET_TCP, SOCKET_WEBSOCKET}) {
        SCOPED_TRACE(kind);
        // Mended: a greeted client that never answered, or one that never asked for the
        // upgrade, kept its place for ever, and a full server refused every later client.
        int32_t server = Server(kind, 1, false);
        TestPeer silent;
        ASSERT_TRUE(silent.Connect(PortOf(server)));
        Pump([] { return false; }, 3);
        EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 1);
        // Milliseconds to microseconds, widened to 64 bits before the product. This stops 0.1
        // seconds before the bound, and the 200000 added below goes 0.1 seconds past it.
        clock.now += int64_t(g_NetHandshakeTimeoutMs) * 1000 - 100000;
        Pump([] { return false; }, 3);
        EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 1) << "not yet";
        clock.now += 200000;
        Pump([] { return false; }, 3);
        EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 0);
        if (kind == SOCKET_TCP) {
            EXPECT_EQ(silent.Receive(18), kGreeting);
        }
        EXPECT_TRUE(silent.SeesEnd());
        EXPECT_TRUE(events.empty()) << "no connect, no disconnect";
        EXPECT_NE(log.text.find("did not finish its handshake in time"), std::string::npos);
        Call("network_destroy", {Real(server)});
    }
}

TEST_F(ServerTest, APacketThatDoesNotCompleteInTimeDropsItsClient)
{
    FakeClock clock;
    FakeClockScope scope(clock);
    int32_t server = Server(SOCKET_TCP, 4, true);
    TestPeer peer;
    int32_t client = Accepted(peer, server);
    const std::vector<uint8_t> packet = Framed(std::string(100, 'p'));
    peer.Send(std::vector<uint8_t>(packet.begin(), packet.begin() + 20));
    Pump([] { return false; }, 3);
    clock.now += int64_t(g_NetPacketTimeoutMs) * 1000 - 100000;
    // The packet has 112 bytes, of which 20 went out before. This send brings the other 92 and the
    // first 20 of a second packet, so part of a packet is pending almost throughout. The wait must
    // restart with the second packet, or the client would be dropped at the next check.
    peer.Send(std::vector<uint8_t>(packet.begin() + 20, packet.end()) +
              std::vector<uint8_t>(packet.begin(), packet.begin() + 20));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("bytes"), std::string(100, 'p')) << "in time";
    // Mended: the rest of a packet was waited for without end.
    clock.now += int64_t(g_NetPacketTimeoutMs) * 1000 - 100000;
    Pump([] { return false; }, 3);
    EXPECT_EQ(events.size(), 1u) << "the second packet's wait counts from its own start";
    clock.now += 200000;
    ASSERT_TRUE(PumpEvents(2));
    EXPECT_EQ(events[1].at("type"), "2");
    EXPECT_EQ(events[1].at("socket"), std::to_string(client));
    EXPECT_TRUE(peer.SeesEnd());
    EXPECT_NE(log.text.find("did not complete its packet in time"), std::string::npos);
}

TEST_F(ServerTest, AFullServerRefusesAndItsFirstClientKeepsWorking)
{
    int32_t server = Server(SOCKET_TCP, 1, false);
    int32_t first = Socket();
    ASSERT_EQ(Connect(first, server), 0) << "a blocking connect to a server of the program";
    ASSERT_EQ(events.size(), 1u) << "its connect event was raised inside the builtin";
    // first is the program's own end of the connection and firstOnServer the server's end; what is
    // sent on first arrives under firstOnServer.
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
    // Begins well although the server is full: the refusal has yet to be read, and comes as a type
    // 4 event with succeeded 0.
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
    // The 16 bytes are the 12 of the header and "tail". On a stream such a header breaks the
    // framing; a datagram stands alone, so it is handed over whole, header included.
    peer.SendTo(PortOf(server), liar);
    peer.SendTo(PortOf(server), {});
    peer.SendTo(PortOf(server), Text("after empty"));
    ASSERT_TRUE(PumpEvents(4));
    ASSERT_EQ(events.size(), 4u);
    for (const NetEvent& e : events) {
        EXPECT_EQ(e.at("type"), "3");
        EXPECT_EQ(e.at("id"), std::to_string(server));
        EXPECT_EQ(e.at("ip"), "'127.0.0.1'");
        // For datagrams port is the sender's, unlike the connect event of a stream server, which
        // carries the server's port.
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
    // With its server gone the client becomes an ordinary socket that keeps its id and goes on
    // reading.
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
    // The first claims 0xFFFFFFF4 bytes, which with the 12 of the header wraps to 0 in 32 bits.
    // The second gives a header length of 4, below the real 12. The third gives a debugger packet
    // a total length of 0, less than its own 12-byte header. None of them tells where a next
    // packet would begin, so the connection cannot go on.
    const std::vector<uint8_t> hostile[] = {
        Words({NET_PACKET_TAG, 12, 0xFFFFFFF4u}),
        Words({NET_PACKET_TAG, 4, 0}) + Text("four"),
        Words({NET_DEBUG_PACKET_TAG, 44, 0}),
    };
    for (const std::vector<uint8_t>& bytes : hostile) {
        TestPeer bad;
        // Accepted leaves events empty, so event 0 is the disconnect and event 1 the good client's
        // data; the clear at the end keeps that numbering for the next round.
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
    // Plays the server's two replies. The connect event has the client in socket, the data event
    // in id, and the data is the client's answer, which a raw server hands over like any other
    // bytes. The sizes are captured by reference, so the assignments between the connects change
    // what is sent.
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
    // Both packets go in one send, so the second may already be read when the handler for the
    // first destroys the socket. It has to be discarded, not posted.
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
    // The server is in this program, so its connect event is raised while the connect still waits
    // for its outcome. The handler removes the waiting socket, and the connect has to notice that
    // and return -1.
    EXPECT_EQ(Connect(socket, server), -1);
    EXPECT_EQ(Socket_Entry(socket), nullptr);
}

// A thousand and a hundred clients of the test's own connect at once and answer the
// greeting as it comes; the server takes its 1014 within a few frames.
TEST_F(ServerTest, ABurstOfClientsIsTakenAtOnceAndThoseBeyondTheMaximumRefused)
{
    constexpr int32_t kClients = 1100;
    // Each client is a descriptor here and one at the server.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    // 1100 clients take 2200 descriptors; asking for 3300 leaves room for what else the process
    // has open. The soft limit is raised towards 4400 but not above the hard one, and the test is
    // skipped if that falls short.
    if (files.rlim_cur < rlim_t(3 * kClients)) {
        files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4 * kClients);
        setrlimit(RLIMIT_NOFILE, &files);
    }
    if (files.rlim_cur < rlim_t(3 * kClients))
        GTEST_SKIP() << "the process may open only " << files.rlim_cur << " files";

    int32_t server = Server(SOCKET_TCP, NET_MAX_SERVER_CLIENTS, false);
    Host::ISocketApi* net = Host::Net_Get();
    struct Client {
        Host::NetHandle handle;
        std::vector<uint8_t> got;
        bool answered = false;
        bool done = false;
    };
    std::vector<Client> clients;
    for (int32_t i = 0; i < kClients; i++) {
        Client& c = clients.emplace_back();
        c.handle = net->Open(Host::NetProtocol::Tcp);
        // The server accepts in Network_Update on this same thread, so a connect that blocked
        // could wait for an accept that has no chance to run.
        net->SetBlocking(c.handle, false);
        net->Connect(c.handle, TestPeer::Loopback(PortOf(server)));
    }
    // Mended: a backlog of 5 and one accept a poll left most of them in the system's
    // connection retries for minutes.
    int32_t confirmed = 0, refused = 0, decided = 0;
    const auto start = std::chrono::steady_clock::now();
    std::vector<Host::NetPollItem> items(clients.size());
    while (decided < kClients && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
        Network_Update();
        // The items are rebuilt each round, which clears old results; a settled client gets no
        // handle and so drops out of the poll.
        for (size_t i = 0; i < clients.size(); i++) {
            items[i] = Host::NetPollItem();
            items[i].handle = clients[i].done ? Host::NET_NO_HANDLE : clients[i].handle;
            items[i].wantRead = true;
        }
        if (net->Poll(items.data(), int32_t(items.size()), 1) <= 0) continue;
        for (size_t i = 0; i < clients.size(); i++) {
            Client& c = clients[i];
            if (c.done || !items[i].readable) continue;
            uint8_t chunk[64];
            const int32_t n = net->Receive(c.handle, chunk, sizeof chunk, false);
            if (n > 0) c.got.insert(c.got.end(), chunk, chunk + n);
            // Bytes are gathered over several rounds because the greeting may come in parts. Once
            // its 18 are there the answer goes out and they are removed, so that got then holds
            // the confirmation alone.
            if (!c.answered && c.got.size() >= kGreeting.size() &&
                std::equal(kGreeting.begin(), kGreeting.end(), c.got.begin())) {
                net->Send(c.handle, kAnswer.data(), int32_t(kAnswer.size()));
                c.got.erase(c.got.begin(), c.got.begin() + std::ptrdiff_t(kGreeting.size()));
                c.answered = true;
            }
            // The answered flag keeps the outcomes apart: an answered client waits for exactly the
            // 12 confirmation bytes, one that has not answered may get the 6 of QVFULL instead. An
            // end of the stream before either settles the client without counting it on any side.
            if (c.answered && c.got == kConfirmation) {
                confirmed++;
                c.done = true;
            } else if (!c.answered && c.got == Text("QVFULL")) {
                refused++;
                c.done = true;
            } else if (n <= 0) {
                c.done = true; // anything else ended the connection
            }
            decided += c.done;
        }
    }
    const auto took = std::chrono::steady_clock::now() - start;
    for (Client& c : clients) net->Close(c.handle);
    EXPECT_EQ(confirmed, NET_MAX_SERVER_CLIENTS);
    EXPECT_EQ(refused, kClients - NET_MAX_SERVER_CLIENTS);
    EXPECT_LT(took, std::chrono::seconds(10));
    EXPECT_EQ(CountType("1"), size_t(NET_MAX_SERVER_CLIENTS));
}

} // namespace zbserver_test
