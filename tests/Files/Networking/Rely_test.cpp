// Reliable datagrams: a reliable socket of the program against a peer of the test's own on
// 127.0.0.1 that writes and reads the layer's datagrams by hand, on the fake clock; the
// peer table through the layer's own entries, with far peers kept by the fake sockets.
#include "Files/Networking/Rely.h"

#include "Files/Base/Crc32.h"
#include "Host/Net/Fake/FakeNet.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"

#include <optional>

namespace rely_test {

using Bytes = std::vector<uint8_t>;

// Lays out one datagram by hand: a CRC word, a type word, an optional sequence word, then the
// payload. The CRC covers the bytes from offset 4 on, so it is worked out last and written over
// the zero that held its place. Sequenced(7, "hello") comes to 4 + 4 + 4 + 5 = 17 bytes; without a
// sequence the header is 8 bytes long.
Bytes Datagram(uint8_t type, std::optional<uint32_t> sequence, const Bytes& payload)
{
    Bytes bytes = Words({0, type});
    if (sequence) bytes = bytes + Words({*sequence});
    bytes = bytes + payload;
    Net_WriteWord(bytes.data(), CRC32_Compute(bytes.data() + 4, int32_t(bytes.size()) - 4));
    return bytes;
}
Bytes Sequenced(uint32_t sequence, const std::string& payload) { return Datagram(RELY_SEQUENCED, sequence, Text(payload)); }
// A list has a sequence number of its own besides the numbers it confirms, one word each:
// Acknowledging(50, {1}) is number 50 and confirms number 1.
Bytes Acknowledging(uint32_t sequence, std::initializer_list<uint32_t> numbers)
{
    return Datagram(RELY_ACKNOWLEDGEMENTS, sequence, Words(numbers));
}

struct Parsed {
    bool whole = false; // long enough, and its CRC holds
    uint8_t type = 0xFF;
    uint32_t sequence = 0;
    Bytes payload;
};
// The inverse of Datagram for types that carry a sequence. It takes the word at offset 8 for the
// sequence whatever the type, so it does not suit the 8-byte plain header. Anything below 12 bytes
// comes back with the defaults, whole false and type 0xFF.
Parsed Parse(const Bytes& datagram)
{
    Parsed parsed;
    if (datagram.size() < 12) return parsed;
    parsed.whole = CRC32_Compute(datagram.data() + 4, int32_t(datagram.size()) - 4) == Net_ReadWord(datagram.data());
    parsed.type = datagram[4];
    parsed.sequence = Net_ReadWord(datagram.data() + 8);
    parsed.payload.assign(datagram.begin() + 12, datagram.end());
    return parsed;
}

TEST(RelyCrc, HasNoFinalInversion)
{
    // The usual CRC-32 check value for these nine digits is 0xCBF43926, and 0x340BC6D9 is its
    // bitwise complement. A routine with the final inversion would therefore build datagrams that
    // the layer discards.
    EXPECT_EQ(CRC32_Compute("123456789", 9), 0x340BC6D9u);
}

class RelyTest : public NetworkFixture {
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        clockScope.emplace(clock);
        socket = int32_t(Call("network_create_socket_ext", {Real(SOCKET_UDP), Real(0)}));
        Call("network_set_config", {Real(2), Real(socket)});
        port = Socket_Of(socket)->LocalPort();
        peerPort = peer.Bind();
    }
    void TearDown() override
    {
        // The fixture's teardown runs while the fake clock is still in place; resetting the scope
        // first would let it run on the real one.
        NetworkFixture::TearDown();
        clockScope.reset();
    }

    void FromPeer(const Bytes& datagram) { peer.SendTo(port, datagram); }
    // Moves the fake clock and runs one update, in which due acknowledgements and resends go out.
    // Each call gives one chance to send, so a loop of calls can count resends one by one.
    void Later(int64_t microseconds)
    {
        clock.now += microseconds;
        Network_Update();
    }
    double Send(const std::string& payload)
    {
        return Call("network_send_udp",
                    {Real(socket), Str("127.0.0.1"), Real(peerPort), Real(Buffer(payload)), Real(int(payload.size()))});
    }
    std::vector<std::string> Payloads()
    {
        std::vector<std::string> out;
        for (const NetEvent& event : events) out.push_back(event.at("bytes"));
        return out;
    }
    std::string From(const char* line) { return std::string(line) + " from 127.0.0.1:" + std::to_string(peerPort); }
    // Sequenced numbers from the peer, a few at a time so that none is lost on the way.
    void FromPeerNumbered(uint32_t first, uint32_t last)
    {
        // Both ends count: 100 to 353 are 254 datagrams. An update follows each multiple of 32, so
        // at most 32 wait in the socket's receive buffer.
        for (uint32_t sequence = first; sequence <= last; sequence++) {
            FromPeer(Sequenced(sequence, "n"));
            if (sequence % 32 == 0) Network_Update();
        }
        Network_Update();
    }

    FakeClock clock;
    std::optional<FakeClockScope> clockScope;
    TestPeer peer{Host::NetProtocol::Udp};
    int32_t socket = -1, port = 0, peerPort = 0;
};

TEST_F(RelyTest, EachNewPayloadIsPostedOnceAndDamagedOrShortDatagramsAreDropped)
{
    // The last payload byte changes after the CRC was written, so the two no longer agree and
    // number 8 must go unposted.
    Bytes flipped = Sequenced(8, "world");
    flipped.back() ^= 1;
    // Three of the nine are posted. The second hello repeats number 7, the flipped one fails its
    // CRC, and type 5 is unknown though its CRC holds. Three are too short: 3 and 7 bytes lack
    // even an 8-byte header, and the sequenced one has 10 bytes where its header needs 12.
    const Bytes datagrams[] = {
        Sequenced(7, "hello"),
        Sequenced(7, "hello"),
        flipped,
        Datagram(RELY_PLAIN, std::nullopt, Text("plain")),
        {1, 2, 3},
        Bytes(7, 0),
        Datagram(RELY_SEQUENCED, std::nullopt, {9, 0}),
        Datagram(5, 1, Text("five")),
        Sequenced(9, "after"),
    };
    for (const Bytes& datagram : datagrams) FromPeer(datagram);
    ASSERT_TRUE(PumpEvents(3));
    Pump([] { return false; }, 3);
    EXPECT_EQ(Payloads(), (std::vector<std::string>{"hello", "plain", "after"}));
    EXPECT_EQ(events[0].at("ip"), "'127.0.0.1'");
    EXPECT_EQ(events[0].at("port"), std::to_string(peerPort));
    const std::string peerText = "127.0.0.1:" + std::to_string(peerPort);
    EXPECT_NE(log.text.find("Already received packet 7 from " + peerText + "\n"), std::string::npos);
    EXPECT_NE(log.text.find("RELY: crc on incoming packet from " + peerText + " does not match, discarding!\n"),
              std::string::npos);
    EXPECT_NE(log.text.find("RELY: malformed packet from " + peerText + " (unknown type).  discarding!\n"),
              std::string::npos);
    size_t shortOnes = 0;
    for (size_t at = 0; (at = log.text.find("too short for its header", at)) != std::string::npos; at++) shortOnes++;
    EXPECT_EQ(shortOnes, 3u);
}

TEST_F(RelyTest, NumbersAreAcknowledgedAtOnceWhen254WaitElseAfterASecond)
{
    // These 254 numbers fill a list, which goes out with the clock unmoved: 1016 payload bytes,
    // the last word at offset 253 * 4.
    FromPeerNumbered(100, 353);
    Parsed list = Parse(peer.ReceiveDatagram());
    EXPECT_TRUE(list.whole);
    EXPECT_EQ(list.type, RELY_ACKNOWLEDGEMENTS);
    EXPECT_EQ(list.sequence, 1u) << "the program's first sequenced send";
    ASSERT_EQ(list.payload.size(), 254u * 4);
    EXPECT_EQ(Net_ReadWord(list.payload.data()), 100u);
    EXPECT_EQ(Net_ReadWord(list.payload.data() + 253 * 4), 353u);

    FromPeer(Sequenced(7, "a"));
    FromPeer(Sequenced(8, "b"));
    ASSERT_TRUE(PumpEvents(256));
    EXPECT_EQ(peer.BytesWaiting(), 0) << "not before a second";
    Later(RELY_ACK_INTERVAL_US + 1);
    list = Parse(peer.ReceiveDatagram());
    EXPECT_EQ(list.type, RELY_ACKNOWLEDGEMENTS);
    EXPECT_EQ(list.sequence, 2u);
    EXPECT_EQ(list.payload, Words({7, 8}));
    Later(RELY_ACK_INTERVAL_US + 1);
    EXPECT_EQ(peer.BytesWaiting(), 0) << "nothing new waits";
}

TEST_F(RelyTest, AnOldDuplicateIsPostedAgainOnce255LaterNumbersPushedItOut)
{
    FromPeer(Sequenced(1, "first"));
    FromPeerNumbered(2, 255);
    // Number 1 and the 254 after it are still remembered, 255 in all, so this copy is dropped. It
    // must not renew the entry either: 256 then pushes number 1 out, and the next copy counts as
    // new. Posted are 1 + 254 + 1 + 1 = 257.
    FromPeer(Sequenced(1, "again"));
    FromPeerNumbered(256, 256);
    FromPeer(Sequenced(1, "again"));
    ASSERT_TRUE(PumpEvents(257));
    Pump([] { return false; }, 3);
    EXPECT_EQ(events.size(), 257u);
    EXPECT_EQ(events.back().at("bytes"), "again") << "only once the ring no longer holds it";
}

TEST_F(RelyTest, AnUnansweredPayloadIsResentEveryThreeSecondsUpToTheLimit)
{
    EXPECT_EQ(Send("hello"), 5) << "the payload's size";
    // Kept as raw bytes because a resend must repeat the datagram exactly; under a new number the
    // receiver would take the payload for a second one.
    const Bytes first = peer.ReceiveDatagram();
    Parsed sent = Parse(first);
    EXPECT_TRUE(sent.whole);
    EXPECT_EQ(sent.type, RELY_SEQUENCED);
    EXPECT_EQ(sent.sequence, 1u);
    EXPECT_EQ(sent.payload, Text("hello"));

    Later(RELY_RESEND_INTERVAL_US - 1000);
    EXPECT_EQ(peer.BytesWaiting(), 0);
    Later(1001);
    EXPECT_EQ(peer.ReceiveDatagram(), first);
    for (int resend = 2; resend <= RELY_MAX_RESENDS; resend++) {
        Later(RELY_RESEND_INTERVAL_US + 1);
        EXPECT_EQ(peer.ReceiveDatagram(), first) << "resend " << resend;
    }
    Later(RELY_RESEND_INTERVAL_US + 1);
    EXPECT_EQ(peer.BytesWaiting(), 0);
    EXPECT_NE(log.text.find("RELY: packet 1 to 127.0.0.1:" + std::to_string(peerPort) +
                            " was never acknowledged, dropped\n"),
              std::string::npos);
    Later(RELY_RESEND_INTERVAL_US + 1);
    EXPECT_EQ(peer.BytesWaiting(), 0);
}

TEST_F(RelyTest, OnlyTheAcknowledgementOfThePeerItWentToEndsTheResends)
{
    Send("hello");
    EXPECT_EQ(Parse(peer.ReceiveDatagram()).sequence, 1u);
    TestPeer other(Host::NetProtocol::Udp);
    other.Bind();
    // Names the right number from the same address but another port. Peers are told apart by port
    // as well, so number 1 goes on waiting.
    other.SendTo(port, Acknowledging(50, {1}));
    Network_Update();
    Later(RELY_RESEND_INTERVAL_US + 1);
    Parsed resent = Parse(peer.ReceiveDatagram());
    EXPECT_EQ(resent.type, RELY_SEQUENCED) << "an acknowledgement from another port removes nothing";
    EXPECT_EQ(resent.sequence, 1u);

    // Datagram 60 is itself owed an acknowledgement, so a list may reach the peer before the last
    // check, which rules out just the sequenced type.
    FromPeer(Acknowledging(60, {1}));
    Network_Update();
    Later(RELY_RESEND_INTERVAL_US + 1);
    while (peer.BytesWaiting() > 0) EXPECT_NE(Parse(peer.ReceiveDatagram()).type, RELY_SEQUENCED);
}

TEST_F(RelyTest, AnAcknowledgementListIsResentOnlyToAPeerThatAcknowledgedOurs)
{
    // Mended: one forged datagram drew eleven lists to the address it claimed.
    FromPeer(Sequenced(7, "forged"));
    ASSERT_TRUE(PumpEvents(1));
    Later(RELY_ACK_INTERVAL_US + 1);
    EXPECT_EQ(Parse(peer.ReceiveDatagram()).payload, Words({7}));
    for (int i = 0; i < RELY_MAX_RESENDS + 2; i++) Later(RELY_RESEND_INTERVAL_US + 1);
    EXPECT_EQ(peer.BytesWaiting(), 0) << "never resent";

    // A peer that acknowledged something of ours gets its lists until it acknowledges them.
    Send("mine");
    const uint32_t mine = Parse(peer.ReceiveDatagram()).sequence;
    FromPeer(Acknowledging(8, {mine}));
    Network_Update();
    Later(RELY_ACK_INTERVAL_US + 1);
    const Bytes list = peer.ReceiveDatagram();
    EXPECT_EQ(Parse(list).payload, Words({8}));
    Later(RELY_RESEND_INTERVAL_US + 1);
    EXPECT_EQ(peer.ReceiveDatagram(), list);
    // Number 9 confirms the list by the list's own sequence, which ends its resends. Number 9 in
    // turn calls for the next list, and that is the one resent below.
    FromPeer(Acknowledging(9, {Parse(list).sequence}));
    Network_Update();
    Later(RELY_ACK_INTERVAL_US + 1);
    EXPECT_EQ(Parse(peer.ReceiveDatagram()).payload, Words({9}));
    Later(RELY_RESEND_INTERVAL_US + 1);
    const Parsed resent = Parse(peer.ReceiveDatagram());
    EXPECT_EQ(resent.payload, Words({9})) << "only the list not yet acknowledged";
    EXPECT_EQ(peer.BytesWaiting(), 0);
}

TEST_F(RelyTest, SendResultsAndTheSwitchBackToPlainDatagrams)
{
    EXPECT_EQ(Send(""), 0) << "an empty payload went out whole";
    EXPECT_EQ(Parse(peer.ReceiveDatagram()).payload, Bytes());
    Call("network_set_config", {Real(3), Real(socket)});
    // 17 is the 12-byte header of a framed packet plus 5; the reliable send counts the payload
    // alone.
    EXPECT_EQ(Send("hello"), 17) << "a plain framed datagram";
    EXPECT_EQ(peer.ReceiveDatagram(), Framed("hello"));
    const Bytes sequenced = Sequenced(5, "x");
    FromPeer(sequenced);
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("bytes"), std::string(sequenced.begin(), sequenced.end())) << "posted as it came";
}

TEST_F(RelyTest, ADestroyedSocketTakesItsWaitingDatagramsWithIt)
{
    Send("hello");
    peer.ReceiveDatagram();
    Call("network_destroy", {Real(socket)});
    const int32_t reused = int32_t(Call("network_create_socket", {Real(SOCKET_UDP)}));
    // The new socket gets the same id, so a datagram left queued under that id would now go out
    // through it.
    EXPECT_EQ(reused, socket);
    Later(RELY_RESEND_INTERVAL_US + 1);
    EXPECT_EQ(peer.BytesWaiting(), 0);
}

TEST_F(RelyTest, ThePeerTableIsCappedAndForgetsPeersThatFellSilent)
{
    Host::FakeNet fake; // keeps the acknowledgements to the far peers
    fake.keepLoopback = true;
    const Bytes datagram = Sequenced(1, "x");
    // Hands the layer the same datagram each time, so whether it counts as new depends on the far
    // port and on what the table remembers.
    auto posted = [&](int32_t farPort) {
        int32_t size = 0;
        return Rely_Receive(socket, datagram.data(), int32_t(datagram.size()), "127.0.0.1", farPort, &size) != nullptr;
    };
    for (int32_t far = 1; far <= RELY_MAX_PEERS; far++) {
        ASSERT_TRUE(posted(far));
        // Ten microseconds between peers give each its own age, which decides who makes way.
        clock.now += 10;
    }
    EXPECT_FALSE(posted(RELY_MAX_PEERS)) << "remembered";
    EXPECT_TRUE(posted(RELY_MAX_PEERS + 1));
    EXPECT_NE(log.text.find("RELY: too many peers, forgetting 127.0.0.1:1\n"), std::string::npos);
    // Port 1 comes back as a new peer and pushes out port 2, by then the oldest; port 3 is still
    // known.
    EXPECT_TRUE(posted(1)) << "the peer heard from longest ago made way";
    EXPECT_FALSE(posted(3));

    Later(RELY_ACK_INTERVAL_US + 1);
    EXPECT_EQ(fake.kept.size(), size_t(RELY_MAX_PEERS)) << "one acknowledgement list each";
    // Leaves port 5 just under 0.1 seconds short of expiry. The check then renews it, although its
    // datagram is a duplicate. The next step adds the acknowledgement interval and 0.2 seconds,
    // which takes port 4 past expiry while port 5 has been silent for that step alone.
    Later(RELY_PEER_EXPIRY_US - RELY_ACK_INTERVAL_US - 100000);
    EXPECT_FALSE(posted(5)) << "not silent for a minute yet";
    Later(RELY_ACK_INTERVAL_US + 200000);
    EXPECT_TRUE(posted(4)) << "silent for a minute: forgotten";
    EXPECT_FALSE(posted(5)) << "heard from a second ago";
}

} // namespace rely_test
