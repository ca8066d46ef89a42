// Sockets and packet framing: the stream splitter's cuts, a stream read over 127.0.0.1
// whatever its segments, framed sends, name look-ups and connects.
#include "Files/Networking/zbSocket.h"

#include "Host/Net/Fake/FakeNet.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace zbsocket_test {

// One row of the splitter's table: the bytes at the front of a stream and the verdict expected for
// them. length counts for Whole rows alone; the others leave it at 0.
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
    // The rows fix these rules. With the tag and a header length of 12, a packet is 12 plus its
    // payload, so "abc" makes 15, and the verdict is Wait until those bytes are there. A header
    // length of 4 or a payload over NET_MAX_PACKET_PAYLOAD is Broken. A header length of 16, or
    // bytes that cannot begin a tag, pass as Whole just as they came. For a debugger packet,
    // marked by its tag and 44, the third word is the total length, so 16 leaves the next packet
    // alone.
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
    // Frames of the network update while the peer reads, until `count` bytes came or a few
    // seconds passed; what came.
    static std::vector<uint8_t> Drain(TestPeer& peer, size_t count)
    {
        std::vector<uint8_t> got;
        // A deadline on the real clock, so a stream that stops short fails the caller's comparison
        // instead of hanging the test. The update in each round matters: that is where bytes
        // queued by an earlier send go out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < count && std::chrono::steady_clock::now() < deadline) {
            Network_Update();
            const int32_t waiting = peer.BytesWaiting();
            if (waiting <= 0) continue;
            const std::vector<uint8_t> part = peer.Receive(size_t(waiting));
            got.insert(got.end(), part.begin(), part.end());
        }
        return got;
    }
    // Packets of `count` bytes, each beginning with its number: the number's word and a pattern.
    int32_t NumberedPacket(uint32_t number, int32_t count)
    {
        std::string bytes(size_t(count), '\0');
        // The cast keeps the low byte: in packet 0 the last of 60000 bytes is 59999 * 13 = 779987,
        // or 211. The first four bytes then give way to the number, so count must be at least 4.
        for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 13 + number);
        Net_WriteWord(reinterpret_cast<uint8_t*>(bytes.data()), number);
        return Buffer(bytes);
    }
    int32_t server = -1;
};

// Closes the peer's end should the test's sends still run after a few seconds: a send that
// blocks then fails, and the test reports it instead of hanging.
class Watchdog {
public:
    // The thread starts in the initializer and holds a reference to the peer. The peer has to
    // outlive this object, and the test must leave it alone until Stop returns.
    explicit Watchdog(TestPeer& peer)
        : m_thread([this, &peer] {
              std::unique_lock<std::mutex> lock(m_mutex);
              // The predicate covers a Stop that came before the wait began and a wake-up without
              // cause. True means stopped in time; false means that five seconds passed.
              if (m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_stopped; })) return;
              m_fired = true;
              peer.Close();
          })
    {
    }
    ~Watchdog() { Stop(); }
    // True when it had to close the peer.
    bool Stop()
    {
        {
            // The flag is set under the mutex, so the thread cannot miss it between testing the
            // predicate and going to sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopped = true;
        }
        m_changed.notify_all();
        // Stop runs twice when a test calls it and the destructor follows; the second call finds
        // nothing to join. m_fired is read after the join, when the thread can no longer write it.
        if (m_thread.joinable()) m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopped = false;
    bool m_fired = false;
    // Declared last because members are built in this order: the thread uses the mutex, the
    // condition and both flags as soon as it runs.
    std::thread m_thread;
};

TEST_F(SocketTest, AStreamIsCutIntoItsPacketsWhereverItsSegmentsEnd)
{
    TestPeer peer;
    int32_t client = Connected(peer);
    std::vector<uint8_t> third = Framed("third");
    // 14 bytes of the third packet are its 12-byte header and "th": the length is known, but 3 of
    // the 5 payload bytes are missing.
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
    // A header length of 16 is not the framed form, so no payload size is taken from it; the whole
    // 16 bytes are posted, the header among them.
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
    // One map serves both events, and g_AsyncLoadMapId is -1 again once they are over, so a
    // handler must take what it needs while it runs.
    EXPECT_EQ(maps[0], maps[1]);
    EXPECT_EQ(events[1].count("socket"), 0u) << "the map is cleared between events";
    EXPECT_EQ(g_AsyncLoadMapId, -1);

    // A handler that destroys the map does not end the events.
    onEvent = [](const NetEvent&) { DS_MapDestroyByIndex(g_AsyncLoadMapId); };
    peer.Send(Framed("c"));
    ASSERT_TRUE(PumpEvents(3));
    onEvent = nullptr;
    // The map was destroyed while "c" was handled; "d" shows that the next event gets a usable one
    // all the same.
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

TEST_F(SocketTest, SendsIntoAPeerThatNeverReadsReturnAtOnceWithTheBytesSent)
{
    TestPeer listener, peer;
    const int32_t port = listener.Listen();
    const int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    // A raw connect, since the listener is a bare socket that sends no greeting for
    // network_connect to wait for.
    ASSERT_EQ(Call("network_connect_raw", {Real(socket), Str("127.0.0.1"), Real(port)}), 0);
    ASSERT_TRUE(peer.AcceptFrom(listener));
    const int32_t chunk = Buffer(std::string(65536, 'x'));
    int64_t sent = 0;
    int32_t shortSends = 0;
    {
        // Mended: a connected socket was blocking with no time-out, and about 3.8 MB into a
        // peer that never read, a send never returned.
        Watchdog watchdog(peer);
        // 300 sends of 65536 bytes offer 19660800, meant to exceed what the buffers on the way
        // hold while the peer reads nothing. Once they are full a send takes a part or nothing,
        // and both are valid results.
        for (int i = 0; i < 300; i++) {
            const double n = Call("network_send_raw", {Real(socket), Real(chunk), Real(65536)});
            ASSERT_GE(n, 0) << "send " << i;
            ASSERT_LE(n, 65536);
            sent += int64_t(n);
            shortSends += n < 65536;
        }
        ASSERT_FALSE(watchdog.Stop()) << "a send blocked";
    }
    EXPECT_GT(shortSends, 0) << "the buffers between filled";
    EXPECT_EQ(int64_t(Drain(peer, size_t(sent)).size()), sent) << "each send returned what it sent";
    EXPECT_EQ(peer.BytesWaiting(), 0);
}

TEST_F(SocketTest, PacketsThatAPeerCannotTakeAtOnceFollowWholeAndOneThatTakesNothingIsDropped)
{
    constexpr int32_t kSize = 60000;
    TestPeer slow;
    const int32_t client = Connected(slow);
    // Mended: a short send cut a packet and the next one followed the cut.
    uint32_t packets = 0;
    // m_outgoingAt reaches the end of m_outgoing when nothing waits, so the loop ends with the
    // first packet that has to wait in part or whole. Its send still returns 60012, since the rest
    // will follow. The bound of 400 packets keeps the loop finite.
    while (packets < 400 && Socket_Of(client)->m_outgoing.size() <= Socket_Of(client)->m_outgoingAt) {
        ASSERT_EQ(Call("network_send_packet", {Real(client), Real(NumberedPacket(packets, kSize)), Real(kSize)}),
                  kSize + 12);
        packets++;
    }
    ASSERT_LT(packets, 400u) << "the peer's buffers never filled";
    // Sent while bytes already wait: these packets have to line up behind them, for a direct send
    // would land inside the packet that was cut.
    for (int more = 0; more < 5; more++, packets++)
        EXPECT_EQ(Call("network_send_packet", {Real(client), Real(NumberedPacket(packets, kSize)), Real(kSize)}),
                  kSize + 12);
    const std::vector<uint8_t> stream = Drain(slow, size_t(packets) * (kSize + 12));
    ASSERT_EQ(stream.size(), size_t(packets) * (kSize + 12));
    for (uint32_t n = 0; n < packets; n++) {
        // Each packet takes 60012 bytes, so packet n starts at n * 60012. The tag, the size, the
        // number and the last pattern byte together show that the packets came in order, with
        // nothing lost between them.
        const uint8_t* packet = stream.data() + size_t(n) * (kSize + 12);
        ASSERT_EQ(Net_ReadWord(packet), NET_PACKET_TAG) << "packet " << n;
        ASSERT_EQ(Net_ReadWord(packet + 8), uint32_t(kSize)) << "packet " << n;
        ASSERT_EQ(Net_ReadWord(packet + 12), n);
        ASSERT_EQ(packet[12 + kSize - 1], uint8_t((kSize - 1) * 13 + n)) << "packet " << n;
    }
    EXPECT_TRUE(events.empty());

    // A peer that reads nothing is dropped once 4 MiB wait for it.
    TestPeer stuck;
    const int32_t other = Accepted(stuck, server);
    const int32_t packet = NumberedPacket(0, kSize);
    double result = 0;
    // At 60012 bytes a packet, 69 fit under 4 MiB once the system's buffers are full, so 400 tries
    // leave ample room to reach the drop, where the result turns negative.
    for (int i = 0; i < 400 && result >= 0; i++)
        result = Call("network_send_packet", {Real(other), Real(packet), Real(kSize)});
    EXPECT_LT(result, 0);
    EXPECT_NE(log.text.find("connection dropped"), std::string::npos) << log.text;
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "2");
    EXPECT_EQ(events[0].at("socket"), std::to_string(other));
    EXPECT_EQ(Socket_Entry(other), nullptr);
}

TEST_F(SocketTest, APacketPastTheLargestIsRefusedAndNothingIsSent)
{
    TestPeer peer;
    const int32_t client = Connected(peer);
    const int32_t big = Buffer(std::string(NET_MAX_PACKET_PAYLOAD + 1, 'p'));
    // Mended: it went out, and every receiver dropped the sender.
    EXPECT_LT(Call("network_send_packet", {Real(client), Real(big), Real(NET_MAX_PACKET_PAYLOAD + 1)}), 0);
    EXPECT_NE(log.text.find("1048577"), std::string::npos) << log.text;
    // The same buffer, one byte less: the largest payload passes. The stream is compared from its
    // start, so a single byte of the refused packet would spoil the match.
    EXPECT_EQ(Call("network_send_packet", {Real(client), Real(big), Real(NET_MAX_PACKET_PAYLOAD)}),
              NET_MAX_PACKET_PAYLOAD + 12);
    EXPECT_EQ(Drain(peer, NET_MAX_PACKET_PAYLOAD + 12), Framed(std::string(NET_MAX_PACKET_PAYLOAD, 'p')));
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
    // Order and count both tell: no entry for localhost, one for the known name, and two for the
    // unknown one, from the connect and from network_resolve, so a failed look-up is asked again.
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
    // Configuration 0 sets the connect time-out in milliseconds; 2000 has to show as 2000000
    // microseconds on the fake clock, with less than 0.1 seconds allowed on top.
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
    // Pump stops once a type 4 event is there, which is therefore expected last in events. The
    // server checks the answer before it confirms, so its connect event comes earlier.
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
    // Here too 0 says just that the connect began; the refusal arrives as an event with succeeded
    // 0.
    EXPECT_EQ(Call("network_connect_raw", {Real(other), Str("127.0.0.1"), Real(closed.Bind())}), 0);
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "4");
    EXPECT_EQ(events[0].at("succeeded"), "0");
}

} // namespace zbsocket_test
