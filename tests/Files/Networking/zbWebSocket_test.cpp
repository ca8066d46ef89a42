// WebSocket on kind 6 sockets: RFC 6455's vectors, the upgrade from both ends over
// 127.0.0.1, the frames that a server and a client decode, hostile frames, and interop with
// Debian's python3-websockets (skipped without it).
#include "Files/Networking/WebSocket.h"

#include "Files/Networking/Handshake.h"
#include "support/FakeClock.h"
#include "support/NetworkFixture.h"
#include "support/PythonPeer.h"

#include <chrono>
#include <thread>

namespace zbwebsocket_test {

using Bytes = std::vector<uint8_t>;

// Takes ints, not uint8_t, so that computed values such as `code >> 8` can stand in the braces,
// where a list of uint8_t would reject them as narrowing. Each value keeps only its low eight
// bits.
Bytes Hex(std::initializer_list<int> bytes)
{
    Bytes out;
    for (int byte : bytes) out.push_back(uint8_t(byte));
    return out;
}

// The bytes are in wire order, and payload byte i is XORed with key byte i % 4: the 'H' of Hello,
// 0x48 ^ 0x37, gives the 0x7f that starts the masked vector below.
constexpr uint8_t kRfcMask[4] = {0x37, 0xfa, 0x21, 0x3d};
// The accept value is computed over this base64 text as it stands, not over the bytes it encodes,
// so the key goes to WebSocket_AcceptKey as characters with their count.
constexpr const char* kRfcKey = "dGhlIHNhbXBsZSBub25jZQ==";
constexpr const char* kRfcAccept = "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=";

// A frame as a peer sends it, masked with the key when one is given.
Bytes Frame(uint8_t first, const Bytes& payload, const uint8_t* mask = nullptr)
{
    // `first` is the whole first byte, the final bit 0x80 together with the opcode: 0x01 opens a
    // text message in fragments, 0x00 continues it, 0x80 ends it, and 0x81 is a text message in
    // one frame. A test can therefore build combinations that a proper peer would not send.
    Bytes out;
    WebSocket_EncodeFrame(out, first, nullptr, 0, payload.data(), payload.size(), mask);
    return out;
}
// What a client sends. The fixed key keeps the bytes the same in every run.
Bytes Masked(uint8_t first, const Bytes& payload) { return Frame(first, payload, kRfcMask); }

// Gives 1, 8, 15 and so on, cut to a byte: index 37 makes 260, stored as 4. As 7 is odd, all 256
// values come up before the sequence repeats, so a lost or shifted byte shows up in a comparison.
// The python client below builds its 300 bytes by the same formula.
Bytes Pattern(size_t size)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; i++) bytes[i] = uint8_t(i * 7 + 1);
    return bytes;
}
// Events carry their bytes as a std::string. Building it from iterators keeps zero bytes, at which
// a C string would end.
std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(WebSocketProtocol, TheRfcVectorsEncodeAndDecode)
{
    // A SHA-1 digest of 20 bytes is 28 characters in base64; the 29th holds the terminating zero
    // that EXPECT_STREQ relies on.
    char accept[29];
    WebSocket_AcceptKey(kRfcKey, std::strlen(kRfcKey), accept);
    EXPECT_STREQ(accept, kRfcAccept);

    struct Vector {
        const char* what;
        Bytes frame;
        uint8_t first;
        Bytes payload;
        bool masked;
    };
    const Bytes hello = Text("Hello");
    // The second byte holds the mask bit 0x80 and a length of seven bits, so 0x85 is "masked, 5
    // bytes". 0x7E says that two length bytes follow and 0x7F that eight do, the highest first.
    // 65536 is the smallest length that two bytes can't hold, so it has to take the long form.
    const Vector vectors[] = {
        {"unmasked Hello", Hex({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), 0x81, hello, false},
        {"masked Hello", Hex({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}), 0x81, hello, true},
        {"a first fragment", Hex({0x01, 0x03, 0x48, 0x65, 0x6c}), 0x01, Text("Hel"), false},
        {"a last fragment", Hex({0x80, 0x02, 0x6c, 0x6f}), 0x80, Text("lo"), false},
        {"a ping", Hex({0x89, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}), 0x89, hello, false},
        {"256 bytes", Hex({0x82, 0x7E, 0x01, 0x00}) + Pattern(256), 0x82, Pattern(256), false},
        {"65536 bytes", Hex({0x82, 0x7F, 0, 0, 0, 0, 0, 1, 0, 0}) + Pattern(65536), 0x82, Pattern(65536), false},
    };
    for (const Vector& v : vectors) {
        // The encoder is compared byte for byte, so it also has to choose the same length form as
        // the vector.
        EXPECT_EQ(Frame(v.first, v.payload, v.masked ? kRfcMask : nullptr), v.frame) << v.what;
        WebSocketFrame frame;
        ASSERT_EQ(WebSocket_ReadHeader(v.frame.data(), v.frame.size(), &frame), FrameHeader::Whole) << v.what;
        // For the masked Hello the header is 2 + 4 bytes, the key included, and the payload 5,
        // which makes the 11 bytes of the vector.
        EXPECT_EQ(frame.headerLength + frame.payloadLength, v.frame.size()) << v.what;
        EXPECT_EQ(frame.masked, v.masked) << v.what;
        // WebSocket_Mask works in place, so it gets a copy; the vector is const and is read again
        // by the loop below.
        Bytes payload(v.frame.begin() + std::ptrdiff_t(frame.headerLength), v.frame.end());
        if (frame.masked) WebSocket_Mask(payload.data(), payload.size(), frame.mask);
        EXPECT_EQ(payload, v.payload) << v.what;
        // Kept apart because the loop hands the same `frame` to WebSocket_ReadHeader, which may
        // write to it, and the loop's bound must not move.
        const size_t headerLength = frame.headerLength;
        // Every prefix shorter than the header has to ask for more bytes, down to an empty one.
        // The 65536-byte vector is tried with 0 to 9 of its 10 header bytes.
        for (size_t cut = 0; cut < headerLength; cut++)
            EXPECT_EQ(WebSocket_ReadHeader(v.frame.data(), cut, &frame), FrameHeader::Wait) << v.what << " cut " << cut;
    }
    // The length is 2^63, whose top bit the protocol forbids. All ten header bytes are there, so
    // more input can't help and the answer is Broken, not Wait.
    const Bytes huge = Hex({0x82, 0x7F, 0x80, 0, 0, 0, 0, 0, 0, 0});
    WebSocketFrame frame;
    EXPECT_EQ(WebSocket_ReadHeader(huge.data(), huge.size(), &frame), FrameHeader::Broken);
}

// Lets a test play the other end by hand: TestPeer sends and reads raw bytes while the program
// runs through Call and the pump functions. Upgraded makes the peer a client of the program's
// server, and Connecting makes it the server of the program's client. Both return the program's
// socket id, with which the events are compared. The event types used here are "1" for a client
// connected, "2" for a connection ended, "3" for data and "4" for the result of a non-blocking
// connect.
class WebSocketTest : public NetworkFixture {
protected:
    // Each of `lines` must bring its own line end, because the "\r\n" added here is the blank line
    // that ends the head.
    static std::string Request(const std::string& lines)
    {
        return "GET /chat HTTP/1.1\r\nHost: server.example.com\r\n" + lines + "\r\n";
    }
    static std::string GoodLines()
    {
        return std::string("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ") + kRfcKey +
               "\r\nSec-WebSocket-Version: 13\r\n";
    }
    // Everything up to and with the blank line that ends an HTTP head.
    static std::string ReceiveHead(TestPeer& peer)
    {
        // Reads byte by byte, so that a frame sent right behind the head stays in the socket for
        // ReceiveFrame. A peer that gets nothing more returns what it has so far, and the size
        // limit ends the loop on a head without a blank line.
        std::string head;
        while (head.size() < WS_MAX_HANDSHAKE && head.find("\r\n\r\n") == std::string::npos) {
            Bytes byte = peer.Receive(1);
            if (byte.empty()) break;
            head += char(byte[0]);
        }
        return head;
    }
    // The defaults are what a failed read returns. A `first` of 0 matches none of the frames
    // expected in these tests, so the comparison that follows fails instead of reading missing
    // bytes.
    struct Received {
        uint8_t first = 0;
        bool masked = false;
        uint8_t mask[4] = {};
        Bytes payload;
    };
    // The next frame from the program, unmasked.
    static Received ReceiveFrame(TestPeer& peer)
    {
        Received received;
        Bytes head = peer.Receive(2);
        if (head.size() < 2) return received;
        // Drops the mask bit. 0 to 125 is the length itself, while 126 and 127 only tell how many
        // length bytes follow.
        const int length = head[1] & 0x7F;
        // Reads exactly the rest of the header, so the payload is left for the read below. A
        // masked frame of 300 bytes has 0xFE as its second byte, which asks for 2 length bytes and
        // 4 key bytes.
        head = head + peer.Receive((length == 126 ? 2 : length == 127 ? 8 : 0) + (head[1] & 0x80 ? 4 : 0));
        WebSocketFrame frame;
        if (WebSocket_ReadHeader(head.data(), head.size(), &frame) != FrameHeader::Whole) return received;
        received.first = head[0];
        received.masked = frame.masked;
        std::memcpy(received.mask, frame.mask, 4);
        received.payload = peer.Receive(size_t(frame.payloadLength));
        if (frame.masked) WebSocket_Mask(received.payload.data(), received.payload.size(), frame.mask);
        return received;
    }
    // A close code is two bytes, the high one first: 1000 is 0x03E8 and becomes 03 E8.
    static Bytes CloseWith(uint16_t code) { return Hex({code >> 8, code & 0xFF}); }

    // The peer upgraded by the raw kind 6 server; the client's id there. Events are cleared.
    int32_t Upgraded(TestPeer& peer, int32_t server)
    {
        // PumpEvents counts the events held in `events`, so older ones would satisfy the wait for
        // this connection's event below.
        events.clear();
        EXPECT_TRUE(peer.Connect(PortOf(server)));
        // On a raw server the upgrade is the whole handshake, so the connect event follows from
        // this request alone.
        peer.Send(Text(Request(GoodLines())));
        EXPECT_TRUE(PumpEvents(1));
        EXPECT_EQ(ReceiveHead(peer), std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                                 "Connection: Upgrade\r\nSec-WebSocket-Accept: ") +
                                         kRfcAccept + "\r\n\r\n");
        // A connect event names the new client in "socket". Without an event the id is -1, which a
        // caller can check before it goes on.
        int32_t client = events.empty() ? -1 : std::stoi(events[0].at("socket"));
        events.clear();
        return client;
    }

    // A kind 6 socket whose non-blocking connect (with the handshake unless `raw`) reached
    // the test's listening peer, which accepted it and read the upgrade request; the
    // socket's id.
    int32_t Connecting(TestPeer& listener, TestPeer& peer, std::string* request, const char* host = "127.0.0.1",
                       bool raw = false)
    {
        // Kept in the fixture because the Host line of the request has to name this port.
        listenPort = listener.Listen();
        // Switches connects to non-blocking. A blocking one would wait for a reply that this same
        // thread has yet to send. The setting outlasts this method, so a test that connects in
        // blocking mode afterwards has to switch it back.
        Call("network_set_config", {Real(1), Bool(1)});
        int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
        const char* connect = raw ? "network_connect_raw" : "network_connect";
        // Here 0 means only that the connect has begun; its outcome comes later as an event of
        // type "4".
        EXPECT_EQ(Call(connect, {Real(socket), Str(host), Real(listenPort)}), 0);
        EXPECT_TRUE(peer.AcceptFrom(listener));
        // The client sends its request from the network update, so the program has to run until
        // bytes arrive. Reading at once would have the peer wait on a program that stands still.
        EXPECT_TRUE(Pump([&] { return peer.BytesWaiting() > 0; }));
        *request = ReceiveHead(peer);
        return socket;
    }
    // Computes the accept value from the key that the client put in its request, as a real server
    // does. The key runs from the end of the header's name to the line end. A request without one
    // gives an empty string, which no client should take for proof.
    static std::string AcceptOf(const std::string& request)
    {
        const std::string name = "Sec-WebSocket-Key: ";
        const size_t at = request.find(name);
        if (at == std::string::npos) return "";
        const std::string key = request.substr(at + name.size(), request.find("\r\n", at) - at - name.size());
        char accept[29];
        WebSocket_AcceptKey(key.data(), key.size(), accept);
        return accept;
    }
    static std::string Reply(const std::string& accept)
    {
        // The accept header is named in lower case, so each connect that succeeds through this
        // reply also shows that the client finds the name in that form.
        return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
               "sec-websocket-accept: " +
               accept + "\r\n\r\n";
    }
    int32_t listenPort = 0;

    bool HasEvent(const char* type)
    {
        for (const NetEvent& e : events)
            if (e.at("type") == type) return true;
        return false;
    }
    const NetEvent& Last(const char* type)
    {
        for (auto e = events.rbegin(); e != events.rend(); ++e)
            if (e->at("type") == type) return *e;
        // Static because a reference to it is returned; a local would be gone by the time the
        // caller reads it.
        static const NetEvent none{{"type", "none"}, {"succeeded", "none"}};
        return none;
    }
};

TEST_F(WebSocketTest, ARawServerUpgradesAndDecodesTheClientsFrames)
{
    // The arguments are the socket kind, the number of clients it takes and whether it is raw,
    // which means no handshake of the program's own after the upgrade.
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    TestPeer peer;
    int32_t client = Upgraded(peer, server);
    ASSERT_GE(client, 0);
    EXPECT_NE(log.text.find("WebSocket handshake completed, switching to WS protocol."), std::string::npos);

    peer.Send(Hex({0x81, 0x85, 0x37, 0xfa, 0x21, 0x3d, 0x7f, 0x9f, 0x4d, 0x51, 0x58}));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("bytes"), "Hello");
    // In a data event "id" is the socket that received the data, whereas connect and disconnect
    // events name the client in "socket".
    EXPECT_EQ(events[0].at("id"), std::to_string(client));

    // A text message over three frames, with a ping among them: one event, joined, and a pong.
    peer.Send(Masked(0x01, Text("Hel")) + Masked(0x00, Text("lo, ")) + Masked(0x89, Text("ping")) +
              Masked(0x80, Text("world")));
    ASSERT_TRUE(PumpEvents(2));
    // The condition never holds, so this just runs three more rounds. An event raised wrongly for
    // the ping or for a single fragment would turn up in them and break the count below.
    Pump([] { return false; }, 3);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].at("bytes"), "Hello, world");
    // 0x8A is the final bit with opcode 10, a pong, and it has to return the ping's payload. That
    // the ping came between two fragments must disturb neither message.
    Received pong = ReceiveFrame(peer);
    EXPECT_EQ(pong.first, 0x8A);
    EXPECT_FALSE(pong.masked) << "a server's frames go unmasked";
    EXPECT_EQ(pong.payload, Text("ping"));

    // A text frame is data like any other, UTF-8 or not.
    peer.Send(Masked(0x81, Hex({0xFF, 0xFE, 0x00, 0x41})));
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[2].at("bytes"), AsText(Hex({0xFF, 0xFE, 0x00, 0x41})));
    // Takes the event off again, so the next message is events[2] as well.
    events.pop_back();

    // The 126 and 127 length forms; the second frame cut inside its extended length.
    peer.Send(Masked(0x82, Pattern(256)));
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[2].at("bytes"), AsText(Pattern(256)));
    const Bytes big = Masked(0x82, Pattern(65536));
    // Five bytes are the first two and three of the eight length bytes. The length isn't known
    // yet, so the server must keep them and post nothing until the rest arrives.
    peer.Send(Bytes(big.begin(), big.begin() + 5));
    Pump([] { return false; }, 3);
    EXPECT_EQ(events.size(), 3u);
    peer.Send(Bytes(big.begin() + 5, big.end()));
    ASSERT_TRUE(PumpEvents(4));
    // The size is checked apart from the bytes, which makes a message that was cut or posted in
    // pieces easy to tell from one with wrong contents.
    EXPECT_EQ(events[3].at("size"), "65536");
    EXPECT_EQ(events[3].at("bytes"), AsText(Pattern(65536)));

    // A framed packet inside a message is posted without its header.
    peer.Send(Masked(0x82, Framed("packet")));
    ASSERT_TRUE(PumpEvents(5));
    EXPECT_EQ(events[4].at("bytes"), "packet");

    // The server sends binary frames, unmasked; network_send_packet's carry the header.
    EXPECT_EQ(Call("network_send_raw", {Real(client), Real(Buffer("raw")), Real(3)}), 5);
    Received raw = ReceiveFrame(peer);
    EXPECT_EQ(raw.first, 0x82);
    EXPECT_FALSE(raw.masked);
    EXPECT_EQ(raw.payload, Text("raw"));
    // 17 is 2 bytes of frame header, 12 of packet header and 3 of payload. The raw send above
    // returns 5, as it has no packet header, and neither has a mask key because a server sends
    // them.
    EXPECT_EQ(Call("network_send_packet", {Real(client), Real(Buffer("pkt")), Real(3)}), 17);
    EXPECT_EQ(ReceiveFrame(peer).payload, Framed("pkt"));
}

TEST_F(WebSocketTest, AServerDropsABadUpgradeRequestWithItsReason)
{
    struct Case {
        const char* what;
        std::string request;
        const char* reason;
    };
    const std::string key = std::string("Sec-WebSocket-Key: ") + kRfcKey + "\r\n";
    // None of these requests names a version either. That they are refused for the reasons given
    // shows that those checks come before the one for the version. The reasons all differ, because
    // the log is searched as a whole and an earlier case must not satisfy a later one.
    const Case cases[] = {
        {"upgrade in lower case", Request("upgrade: websocket\r\nConnection: Upgrade\r\n" + key),
         "'Upgrade' was not sent"},
        {"no key", Request("Upgrade: websocket\r\nConnection: Upgrade\r\n"), "'Sec-WebSocket-Key' was not sent"},
        {"no Connection", Request("Upgrade: websocket\r\n" + key), "'Connection' was not sent"},
        {"another protocol", Request("Upgrade: h2c\r\nConnection: Upgrade\r\n" + key),
         "'Upgrade' is not 'websocket'"},
        {"a Connection line that ends at its ':'", Request("Upgrade: websocket\r\nConnection:\r\n" + key),
         "'Connection' does not contain 'Upgrade'"},
        {"not a GET", "POST / HTTP/1.1\r\n\r\n", "first packet isn't a HTTP request"},
    };
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    for (const Case& c : cases) {
        TestPeer peer;
        ASSERT_TRUE(peer.Connect(PortOf(server)));
        peer.Send(Text(c.request));
        // Five rounds are enough for the server to accept, read and refuse; there is no event to
        // wait for, since a refused client must raise none.
        Pump([] { return false; }, 5);
        EXPECT_TRUE(peer.SeesEnd()) << c.what;
        EXPECT_NE(log.text.find(std::string("WS handshake failed (") + c.reason + ")"), std::string::npos) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
        // The place has to be free again. The server takes 4 clients, while this test connects
        // seven peers in turn.
        EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 0) << c.what;
    }
    EXPECT_NE(log.text.find("Request data: P O S T"), std::string::npos);

    // A request that the stream cuts waits for its end.
    TestPeer split;
    ASSERT_TRUE(split.Connect(PortOf(server)));
    const Bytes request = Text(Request(GoodLines()));
    // Two bytes, "GE", are too few to tell whether this is a GET, so the server may not refuse it
    // yet. The next cut, at byte 40, falls inside the Host line, with the method complete but the
    // head not.
    split.Send(Bytes(request.begin(), request.begin() + 2));
    Pump([] { return false; }, 3);
    split.Send(Bytes(request.begin() + 2, request.begin() + 40));
    Pump([] { return false; }, 3);
    EXPECT_TRUE(events.empty());
    split.Send(Bytes(request.begin() + 40, request.end()));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "1");
}

TEST_F(WebSocketTest, AnUpgradeOfAnotherVersionIsAnswered426)
{
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    const std::string lines =
        std::string("Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ") + kRfcKey + "\r\n";
    // Mended: a request of no version, or of another, was upgraded.
    for (const std::string& version : {std::string(), std::string("Sec-WebSocket-Version: 8\r\n")}) {
        // Names the version in any failure below, as the two passes share their lines.
        SCOPED_TRACE(version);
        TestPeer peer;
        ASSERT_TRUE(peer.Connect(PortOf(server)));
        peer.Send(Text(Request(lines + version)));
        Pump([] { return false; }, 5);
        // `rfind` with position 0 looks only at the start, so the result is 0 exactly when the
        // text begins with this. The reply names the version that the server does speak, and it
        // must be out before the connection ends.
        EXPECT_EQ(ReceiveHead(peer).rfind("HTTP/1.1 426 Upgrade Required\r\nSec-WebSocket-Version: 13\r\n", 0), 0u);
        EXPECT_TRUE(peer.SeesEnd());
        EXPECT_TRUE(events.empty());
        EXPECT_EQ(Socket_Entry(server)->server->m_clientCount, 0);
    }
    EXPECT_NE(log.text.find("WS handshake failed ('Sec-WebSocket-Version' is not 13)"), std::string::npos);
}

TEST_F(WebSocketTest, AFullServerAnswers503AndTheProgramsClientFailsAtOnce)
{
    // One place only; `first` holds it until the test ends, so every later connect meets a full
    // server.
    int32_t server = Server(SOCKET_WEBSOCKET, 1, true);
    TestPeer first;
    Upgraded(first, server);
    // Mended: a full server answered with the handshake's refusal bytes, and a client of
    // the program waited its whole time-out for a 101.
    TestPeer second;
    ASSERT_TRUE(second.Connect(PortOf(server)));
    second.Send(Text(Request(GoodLines())));
    Pump([] { return false; }, 3);
    EXPECT_EQ(ReceiveHead(second).rfind("HTTP/1.1 503 Service Unavailable\r\n", 0), 0u);
    EXPECT_TRUE(second.SeesEnd());

    // From here the program's time is the fake clock's, so a wait for the time-out would show as
    // time passed on it, without the test really waiting.
    FakeClock clock;
    FakeClockScope scope(clock);
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    // The server is in this same process and is served while the blocking connect waits, so it can
    // answer 503. Any reply other than a 101 has to end the connect with -1 at once.
    EXPECT_EQ(Call("network_connect_raw", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))}), -1);
    // The clock counts in microseconds, so the limit is one second.
    EXPECT_LT(clock.NowMicroseconds(), 1000000) << "no time-out was waited for";
    EXPECT_NE(log.text.find("WS handshake failed (no 101 reply)"), std::string::npos);

    Call("network_set_config", {Real(1), Bool(1)});
    int32_t later = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    // The non-blocking connect starts well even though the server is full. The refusal can only be
    // told through the event, whose "succeeded" is then "0".
    ASSERT_EQ(Call("network_connect_raw", {Real(later), Str("127.0.0.1"), Real(PortOf(server))}), 0);
    ASSERT_TRUE(Pump([&] { return HasEvent("4"); }, 50));
    EXPECT_EQ(Last("4").at("succeeded"), "0");
    EXPECT_LT(clock.NowMicroseconds(), 1000000);
}

TEST_F(WebSocketTest, HostileFramesCloseTheConnectionWithTheirCode)
{
    struct Case {
        const char* what;
        Bytes frames;
        uint16_t code;
    };
    // Each entry breaks one rule. 126 bytes is one more than a control frame may carry, 0x09 is a
    // ping without the final bit, and 0xC2 is 0x82 with the reserved bit 0x40. 2^63 - 1 is a valid
    // length by the protocol, so it is refused for its size with another code than 2^63 is. The
    // bytes 1, 2, 3, 4 are just a mask key that completes the header.
    const Case cases[] = {
        {"an unmasked client frame", Frame(0x82, Text("Hello")), WS_PROTOCOL_ERROR},
        {"a 126-byte ping", Masked(0x89, Bytes(126, 'p')), WS_PROTOCOL_ERROR},
        {"a ping in fragments", Masked(0x09, Text("p")), WS_PROTOCOL_ERROR},
        {"a length of 2^63", Hex({0x82, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}), WS_PROTOCOL_ERROR},
        {"a length of 2^63 - 1", Hex({0x82, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}),
         WS_MESSAGE_TOO_BIG},
        {"a reserved bit", Masked(0xC2, Text("x")), WS_PROTOCOL_ERROR},
        {"opcode 3", Masked(0x83, Text("x")), WS_PROTOCOL_ERROR},
        {"opcode 11", Masked(0x8B, Text("x")), WS_PROTOCOL_ERROR},
        {"a continuation of nothing", Masked(0x80, Text("lo")), WS_PROTOCOL_ERROR},
        {"a new message inside another", Masked(0x01, Text("Hel")) + Masked(0x81, Text("lo")), WS_PROTOCOL_ERROR},
    };
    int32_t server = Server(SOCKET_WEBSOCKET, 16, true);
    // Stays connected through all the cases, to show at the end that closing one client leaves the
    // others working.
    TestPeer good;
    int32_t goodClient = Upgraded(good, server);
    for (const Case& c : cases) {
        TestPeer peer;
        int32_t client = Upgraded(peer, server);
        peer.Send(c.frames);
        ASSERT_TRUE(PumpEvents(1)) << c.what;
        EXPECT_EQ(events[0].at("type"), "2") << c.what;
        EXPECT_EQ(events[0].at("socket"), std::to_string(client)) << c.what;
        // The close frame has to reach the peer before the end of the connection, or the peer
        // would not learn the code.
        Received close = ReceiveFrame(peer);
        EXPECT_EQ(close.first, 0x88) << c.what;
        EXPECT_EQ(close.payload, CloseWith(c.code)) << c.what;
        EXPECT_TRUE(peer.SeesEnd()) << c.what;
        EXPECT_NE(log.text.find("closing with " + std::to_string(c.code)), std::string::npos) << c.what;
    }
    EXPECT_NE(log.text.find("Unknown WebSocket opcode 11 (header is 0x8b"), std::string::npos);
    events.clear();
    // The server must still route data to the right client after ten others have come and gone.
    good.Send(Masked(0x82, Text("alive")));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("id"), std::to_string(goodClient));
    EXPECT_EQ(events[0].at("bytes"), "alive");
}

TEST_F(WebSocketTest, FragmentsPastTheLargestMessageAreRefusedBeforeTheyAreKept)
{
    // A socket on its own, without a connection: bytes are handed straight to the decoder, and its
    // buffers can be looked at. As the server side it expects masked frames.
    zbSocket socket(SOCKET_WEBSOCKET);
    socket.m_serverSide = true;
    // One fragment fits within the limit but two exceed it, so only the sum of both can be the
    // reason for refusal.
    const Bytes half(WS_MAX_MESSAGE / 2 + 1, 'x');
    const Bytes first = Masked(0x02, half);
    const uint8_t* cursor = first.data();
    const uint8_t* message = nullptr;
    int32_t length = 0;
    // False here means that no message is complete yet. The fragment has been taken into
    // m_message, which m_messageOpen records for the next call.
    EXPECT_FALSE(socket.NextWebSocketMessage(&cursor, first.data() + first.size(), &message, &length));
    EXPECT_TRUE(socket.m_messageOpen);
    // The capacity, not the size, is what counts: a buffer that grows by doubling could hold far
    // more memory than the limit allows.
    EXPECT_LE(socket.m_message.capacity(), WS_MAX_MESSAGE);
    // The second fragment's header alone is refused.
    const Bytes second = Masked(0x80, half);
    cursor = second.data();
    // Only 14 bytes are given, the longest header there is: 2, then 8 of length and 4 of key. The
    // decoder has to refuse by the announced length, before the payload is there.
    EXPECT_FALSE(socket.NextWebSocketMessage(&cursor, second.data() + 14, &message, &length));
    EXPECT_TRUE(socket.m_webSocketEnded);
    // Both buffers must give their memory back, since clearing them would keep the capacity. The
    // refused connection then holds on to nothing large.
    EXPECT_EQ(socket.m_message.capacity(), 0u);
    EXPECT_EQ(socket.m_pendingFrame.capacity(), 0u);
    EXPECT_NE(log.text.find("message too big, closing with 1009"), std::string::npos);
}

TEST_F(WebSocketTest, APeersCloseIsAnsweredAndEndsTheConnection)
{
    // `body` is what the peer closes with and `answer` is what must come back. A valid code is
    // returned without its reason text, an empty body gets an empty one, and anything else gets
    // 1002. The codes tried include both ends of the 3000 to 4999 range and their neighbours 2999
    // and 5000. 1005, 1006 and 1015 are reserved for reporting and may not be sent in a frame.
    struct Case {
        const char* what;
        Bytes body;
        Bytes answer;
    };
    // Mended: an invalid close was echoed as it came.
    const Case cases[] = {
        {"1000 and a reason", CloseWith(1000) + Text("bye"), CloseWith(1000)},
        {"no body", {}, {}},
        {"1001", CloseWith(1001), CloseWith(1001)},
        {"1011", CloseWith(1011), CloseWith(1011)},
        {"3000", CloseWith(3000), CloseWith(3000)},
        {"4999", CloseWith(4999), CloseWith(4999)},
        {"a body of one byte", Hex({0x03}), CloseWith(WS_PROTOCOL_ERROR)},
        {"0", CloseWith(0), CloseWith(WS_PROTOCOL_ERROR)},
        {"999", CloseWith(999), CloseWith(WS_PROTOCOL_ERROR)},
        {"1004", CloseWith(1004), CloseWith(WS_PROTOCOL_ERROR)},
        {"1005", CloseWith(1005), CloseWith(WS_PROTOCOL_ERROR)},
        {"1006", CloseWith(1006), CloseWith(WS_PROTOCOL_ERROR)},
        {"1015", CloseWith(1015), CloseWith(WS_PROTOCOL_ERROR)},
        {"2999", CloseWith(2999), CloseWith(WS_PROTOCOL_ERROR)},
        {"5000", CloseWith(5000), CloseWith(WS_PROTOCOL_ERROR)},
    };
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    // Fifteen connections go through a server of 4 places, so each close also has to free its
    // place.
    for (const Case& c : cases) {
        TestPeer peer;
        Upgraded(peer, server);
        peer.Send(Masked(0x88, c.body));
        ASSERT_TRUE(PumpEvents(1)) << c.what;
        EXPECT_EQ(events[0].at("type"), "2") << c.what;
        Received close = ReceiveFrame(peer);
        EXPECT_EQ(close.first, 0x88) << c.what;
        EXPECT_EQ(close.payload, c.answer) << c.what;
        EXPECT_TRUE(peer.SeesEnd()) << c.what;
    }
    EXPECT_NE(log.text.find("Connection closed, error code 1000."), std::string::npos);
    EXPECT_NE(log.text.find("WebSocket close of an invalid code, closing with 1002."), std::string::npos);
}

TEST_F(WebSocketTest, DestroyingAnOpenConnectionClosesItWithACloseFrame)
{
    // Mended: only the TCP connection was shut, which a peer takes for an abnormal end.
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    TestPeer peer;
    const int32_t client = Upgraded(peer, server);
    // Destroying the client is all the program does; the close frame with 1000, a normal end, has
    // to come from that call.
    Call("network_destroy", {Real(client)});
    Received close = ReceiveFrame(peer);
    EXPECT_EQ(close.first, 0x88);
    EXPECT_FALSE(close.masked);
    EXPECT_EQ(close.payload, CloseWith(1000));
    EXPECT_TRUE(peer.SeesEnd());

    TestPeer listener, remote;
    std::string request;
    // Raw, so that the reply to the upgrade completes the connect without the program's own
    // handshake.
    const int32_t socket = Connecting(listener, remote, &request, "127.0.0.1", true);
    remote.Send(Text(Reply(AcceptOf(request))));
    ASSERT_TRUE(Pump([&] { return HasEvent("4"); }));
    ASSERT_EQ(Last("4").at("succeeded"), "1");
    Call("network_destroy", {Real(socket)});
    close = ReceiveFrame(remote);
    EXPECT_EQ(close.first, 0x88);
    EXPECT_TRUE(close.masked) << "a client's frames are masked";
    EXPECT_EQ(close.payload, CloseWith(1000));

    // The game's end says it is going away.
    TestPeer last;
    Upgraded(last, server);
    // This ends the server too, which is why another one is created for the last part.
    Network_Shutdown();
    EXPECT_EQ(ReceiveFrame(last).payload, CloseWith(1001));
    EXPECT_TRUE(last.SeesEnd());

    // A connection not upgraded yet has nothing to close.
    server = Server(SOCKET_WEBSOCKET, 4, true);
    TestPeer asking;
    ASSERT_TRUE(asking.Connect(PortOf(server)));
    // Lets the server accept the peer, which has sent no request. Without these rounds the
    // shutdown would not meet a connection that is waiting for its upgrade.
    Pump([] { return false; }, 3);
    Network_Shutdown();
    EXPECT_TRUE(asking.SeesEnd());
}

TEST_F(WebSocketTest, AnUpgradeThatSucceededIsASuccessWhateverFollowsIt)
{
    // Mended: a server's first message and close right behind its reply failed the connect.
    TestPeer listener, peer;
    std::string request;
    const int32_t socket = Connecting(listener, peer, &request, "127.0.0.1", true);
    // Connecting switched to non-blocking; the blocking connect further down needs it off. The
    // connect already under way keeps its mode and still reports through event "4".
    Call("network_set_config", {Real(1), Bool(0)});
    // Everything goes out in one send, so the client may read the reply, the message and the close
    // together. It has to report the success first and then still deliver "hi", although the
    // connection is already over.
    peer.Send(Text(Reply(AcceptOf(request))) + Frame(0x82, Text("hi")) + Frame(0x88, CloseWith(1000)));
    peer.Close();
    ASSERT_TRUE(Pump([&] { return HasEvent("4"); }));
    EXPECT_EQ(Last("4").at("succeeded"), "1");
    ASSERT_TRUE(Pump([&] { return HasEvent("3"); }));
    EXPECT_EQ(Last("3").at("bytes"), "hi");
    EXPECT_EQ(Last("3").at("id"), std::to_string(socket));

    // The blocking connect alike, with a peer on a thread of its own.
    events.clear();
    TestPeer blockingListener;
    const int32_t port = blockingListener.Listen();
    // A blocking connect holds the test's thread, so the answer has to come from another. The
    // thread uses `blockingListener` by reference and must be joined before that goes out of
    // scope. No ASSERT may stand between here and the join: it would return from the test, and
    // destroying a thread not yet joined ends the whole process.
    std::thread answering([&] {
        TestPeer accepted;
        if (!accepted.AcceptFrom(blockingListener)) return;
        const std::string head = ReceiveHead(accepted);
        accepted.Send(Text(Reply(AcceptOf(head))) + Frame(0x82, Text("hi")) + Frame(0x88, CloseWith(1000)));
    });
    const int32_t blocking = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    EXPECT_EQ(Call("network_connect_raw", {Real(blocking), Str("127.0.0.1"), Real(port)}), 0);
    answering.join();
    ASSERT_TRUE(Pump([&] { return HasEvent("3"); }));
    EXPECT_EQ(Last("3").at("bytes"), "hi");
}

TEST_F(WebSocketTest, AClientTakesAGreetingThatCameWithTheReplyStraightToStepThree)
{
    TestPeer listener, peer;
    std::string request;
    int32_t socket = Connecting(listener, peer, &request, "localhost");
    // The Host line has the name as it was passed, not the address it resolved to, followed by the
    // port.
    EXPECT_EQ(request.rfind("GET / HTTP/1.1\r\nHost: localhost:" + std::to_string(listenPort) + "\r\n", 0), 0u)
        << request;
    EXPECT_NE(request.find("\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "), std::string::npos);
    EXPECT_NE(request.find("\r\nSec-WebSocket-Version: 13\r\n\r\n"), std::string::npos);

    // The greeting shares a send with the reply. The client must not drop the bytes behind the
    // HTTP head but decode them as a frame and go on with the program's own handshake.
    peer.Send(Text(Reply(AcceptOf(request))) + Frame(0x82, Bytes(NET_GREETING, NET_GREETING + NET_GREETING_SIZE)));
    ASSERT_TRUE(Pump([&] { return peer.BytesWaiting() > 0; }));
    EXPECT_NE(log.text.find("Handshake step 1 completed (was after WS handshake)."), std::string::npos);
    Received answer = ReceiveFrame(peer);
    EXPECT_EQ(answer.first, 0x82);
    EXPECT_TRUE(answer.masked) << "a client masks its frames";
    EXPECT_EQ(answer.payload, Words({NET_CLIENT_MAGIC_1, NET_CLIENT_MAGIC_2, 16, 0}));
    // The upgrade and the client's answer are not yet a connection: success is reported only after
    // the server's words sent below.
    EXPECT_TRUE(events.empty());
    peer.Send(Frame(0x82, Words({NET_SERVER_MAGIC_1, NET_SERVER_MAGIC_2, 12})));
    ASSERT_TRUE(PumpEvents(1));
    EXPECT_EQ(events[0].at("type"), "4");
    EXPECT_EQ(events[0].at("succeeded"), "1");

    // The server's frames: the RFC's unmasked Hello, then Hello in two fragments.
    peer.Send(Hex({0x81, 0x05, 0x48, 0x65, 0x6c, 0x6c, 0x6f}) + Hex({0x01, 0x03, 0x48, 0x65, 0x6c}) +
              Hex({0x80, 0x02, 0x6c, 0x6f}));
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[1].at("bytes"), "Hello");
    EXPECT_EQ(events[2].at("bytes"), "Hello");
    EXPECT_EQ(events[2].at("id"), std::to_string(socket));

    // A ping is answered with a masked pong; every frame has a key of its own.
    peer.Send(Frame(0x89, Text("there?")));
    ASSERT_TRUE(Pump([&] { return peer.BytesWaiting() > 0; }));
    Received pong = ReceiveFrame(peer);
    EXPECT_EQ(pong.first, 0x8A);
    EXPECT_TRUE(pong.masked);
    EXPECT_EQ(pong.payload, Text("there?"));
    // `answer` was this client's earlier frame. Equal keys would mean that one key is used again
    // for the whole connection.
    EXPECT_NE(std::memcmp(pong.mask, answer.mask, 4), 0);

    // A masked frame from the server ends the connection.
    peer.Send(Masked(0x82, Text("x")));
    Pump([] { return false; }, 3);
    EXPECT_EQ(ReceiveFrame(peer).payload, CloseWith(WS_PROTOCOL_ERROR));
    // The program ends the connection itself, yet the socket's entry stays and can still be looked
    // up; only its handle is gone.
    EXPECT_EQ(Socket_Of(socket)->m_handle, Host::NET_NO_HANDLE);
}

TEST_F(WebSocketTest, AReplyThatDoesNotProveTheKeyFailsTheConnect)
{
    struct Case {
        const char* what;
        // A function, because the right accept value depends on the key in each request and is
        // known only once that has been read.
        std::function<std::string(const std::string& accept)> reply;
        const char* log;
    };
    // The first case sends a well-formed accept value that belongs to another key, so checking its
    // form alone would not do. The last sends the refusal bytes of the program's own handshake
    // without any HTTP, which the client has to recognise while it waits for a 101.
    const Case cases[] = {
        {"a wrong accept value", [](const std::string&) { return Reply(kRfcAccept); },
         "WS handshake failed ('Sec-WebSocket-Accept' does not match)"},
        {"no accept value",
         [](const std::string&) { return std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n\r\n"); },
         "WS handshake failed ('Sec-WebSocket-Accept' does not match)"},
        {"not a 101", [](const std::string&) { return std::string("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n"); },
         "WS handshake failed (no 101 reply)"},
        {"a full server's refusal", [](const std::string&) { return std::string(NET_REFUSAL, NET_REFUSAL_SIZE); },
         "Handshake refused, the server is full."},
    };
    for (const Case& c : cases) {
        events.clear();
        TestPeer listener, peer;
        std::string request;
        // Not raw, so the failure has to come during the upgrade, before the program's own
        // handshake gets its turn.
        int32_t socket = Connecting(listener, peer, &request);
        peer.Send(Text(c.reply(AcceptOf(request))));
        ASSERT_TRUE(PumpEvents(1)) << c.what;
        EXPECT_EQ(events[0].at("type"), "4") << c.what;
        EXPECT_EQ(events[0].at("succeeded"), "0") << c.what;
        EXPECT_NE(log.text.find(c.log), std::string::npos) << c.what;
        EXPECT_EQ(Socket_Of(socket)->m_handle, Host::NET_NO_HANDLE) << c.what;
    }
}

TEST_F(WebSocketTest, AClientAndAServerOfTheProgramShakeHandsOverWebSocket)
{
    // Not raw: the program's own handshake runs inside WebSocket frames after the upgrade, on both
    // ends.
    int32_t server = Server(SOCKET_WEBSOCKET, 4, false);
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    ASSERT_EQ(Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))}), 0);
    // Just one event, since a blocking connect gives its outcome as the return value and posts no
    // "4".
    ASSERT_EQ(events.size(), 1u) << "the server's connect event, raised inside the blocking connect";
    EXPECT_EQ(events[0].at("type"), "1");
    const int32_t onServer = std::stoi(events[0].at("socket"));

    // 25 bytes: 2 of frame header, 4 of mask key, 12 of packet header and 7 of payload. The
    // server's answer below has no key and, being raw, no packet header.
    EXPECT_EQ(Call("network_send_packet", {Real(socket), Real(Buffer("over ws")), Real(7)}), 2 + 4 + 12 + 7);
    ASSERT_TRUE(PumpEvents(2));
    EXPECT_EQ(events[1].at("id"), std::to_string(onServer));
    EXPECT_EQ(events[1].at("bytes"), "over ws");
    EXPECT_EQ(Call("network_send_raw", {Real(onServer), Real(Buffer("back")), Real(4)}), 2 + 4);
    ASSERT_TRUE(PumpEvents(3));
    EXPECT_EQ(events[2].at("id"), std::to_string(socket));
    EXPECT_EQ(events[2].at("bytes"), "back");

    events.clear();
    Call("network_set_config", {Real(1), Bool(1)});
    int32_t later = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    ASSERT_EQ(Call("network_connect", {Real(later), Str("127.0.0.1"), Real(PortOf(server))}), 0);
    // Both ends run in the same rounds. The server's "1" must be there by the time the client
    // reports success, as the line after next checks.
    ASSERT_TRUE(Pump([&] { return HasEvent("4"); }));
    EXPECT_EQ(Last("4").at("succeeded"), "1");
    EXPECT_TRUE(HasEvent("1")) << "the server saw its answer";
}

TEST_F(WebSocketTest, ANonBlockingClientWhoseServerNeverGreetsFailsAfterTheConnectTimeOut)
{
    // A raw server accepts the connection and sends nothing, while network_connect expects a
    // greeting. Plain TCP leaves the upgrade out, so only the wait for the greeting can time out.
    int32_t server = Server(SOCKET_TCP, 4, true);
    FakeClock clock;
    FakeClockScope scope(clock);
    Call("network_set_config", {Real(1), Bool(1)});
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_TCP)}));
    ASSERT_EQ(Call("network_connect", {Real(socket), Str("127.0.0.1"), Real(PortOf(server))}), 0);
    // The clock may be moved only after the client has got this far; otherwise the time-out could
    // strike the TCP connect instead of the handshake.
    ASSERT_TRUE(Pump([&] { return log.text.find("Waiting for handshake step 1") != std::string::npos; }));
    // Rounds alone must not fail the connect while the clock stands still.
    Pump([] { return false; }, 3);
    EXPECT_FALSE(HasEvent("4"));
    // The time-out is in milliseconds and the clock in microseconds, hence the factor of 1000.
    clock.now += int64_t(g_NetConnectTimeoutMs) * 1000;
    ASSERT_TRUE(Pump([&] { return HasEvent("4"); }));
    EXPECT_EQ(Last("4").at("succeeded"), "0");
    EXPECT_NE(log.text.find("Handshake step 1 timed out (start="), std::string::npos);
}

// ---- interop with python3-websockets ----

// Echoes every message ("echo"), or prints the code its connection was closed with.
constexpr const char* kServer = R"(
import asyncio
import sys
import websockets

async def echo(socket):
    async for message in socket:
        await socket.send(message)

async def closed(socket):
    await socket.wait_closed()
    print("closed", socket.close_code)

async def main():
    async with websockets.serve(echo if sys.argv[1] == "echo" else closed, "127.0.0.1", 0) as server:
        print("port", server.sockets[0].getsockname()[1])
        await asyncio.Future()

asyncio.run(main())
)";

// Sends 300 bytes and prints the reply ("send"), or prints the code its connection was
// closed with.
constexpr const char* kClient = R"(
import asyncio
import sys
import websockets

async def main():
    async with websockets.connect("ws://127.0.0.1:" + sys.argv[2] + "/") as socket:
        if sys.argv[1] == "send":
            await socket.send(bytes(i * 7 + 1 & 255 for i in range(300)))
            reply = await socket.recv()
            print("reply", reply.hex() if isinstance(reply, bytes) else "text")
        else:
            await socket.wait_closed()
            print("closed", socket.close_code)

asyncio.run(main())
)";

bool HasPythonWebsockets()
{
    // A static local is initialised once, so python is started for this probe a single time and
    // all interop tests share the result. If the import fails, no "ok" is read and the tests are
    // skipped.
    static const bool has = [] {
        PythonPeer probe({"-c", "import websockets; print('ok')"});
        return probe.ReadLine() == std::optional<std::string>("ok");
    }();
    return has;
}

// Here the other end is a process that runs at its own pace, so a fixed number of rounds says
// nothing about how far it has got. These tests wait by real time instead.
class WebSocketInterop : public WebSocketTest {
protected:
    // Frames of the network update while a peer of another process answers, for at most
    // ten seconds of real time.
    bool PumpWhile(const std::function<bool()>& done)
    {
        // The steady clock doesn't jump when the system's time is set, so the limit holds.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Network_Update();
            // Gives python the processor between rounds instead of spinning through the whole
            // wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met in the very last round still counts.
        return done();
    }
};

TEST_F(WebSocketInterop, AnEchoServerSendsThePacketBackAsADataEvent)
{
    if (!HasPythonWebsockets()) GTEST_SKIP() << "no python3-websockets";
    PythonPeer python({"-c", kServer, "echo"});
    // The script binds port 0, lets the system choose and prints the number. Reading that line
    // also makes sure that the server is listening before the connect.
    const int port = PythonPeer::PortIn(python.ReadLine());
    ASSERT_GT(port, 0);
    int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    ASSERT_EQ(Call("network_connect_raw", {Real(socket), Str("127.0.0.1"), Real(port)}), 0);
    const std::string payload = AsText(Pattern(300));
    // 300 bytes are more than the 125 that fit the short form, so two length bytes are added to
    // the 2 of the header, the 4 of the key and the payload: 308 in all.
    EXPECT_EQ(Call("network_send_raw", {Real(socket), Real(Buffer(payload)), Real(300)}), 2 + 2 + 4 + 300);
    ASSERT_TRUE(PumpWhile([&] { return events.size() >= 1; }));
    EXPECT_EQ(events[0].at("type"), "3");
    EXPECT_EQ(events[0].at("size"), "300");
    EXPECT_EQ(events[0].at("bytes"), payload);
    // Python knows nothing of the packet header and echoes it as part of the message. On the way
    // back the program must recognise and remove it.
    EXPECT_GT(Call("network_send_packet", {Real(socket), Real(Buffer(payload)), Real(300)}), 0);
    ASSERT_TRUE(PumpWhile([&] { return events.size() >= 2; }));
    EXPECT_EQ(events[1].at("bytes"), payload) << "the echoed packet, without its header";
}

TEST_F(WebSocketInterop, AClientsFrameArrivesAtARawServerAsADataEvent)
{
    if (!HasPythonWebsockets()) GTEST_SKIP() << "no python3-websockets";
    int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    // The reply is sent from within the data event, so sending has to work while the received
    // message is still being handled.
    onEvent = [&](const NetEvent& e) {
        if (e.at("type") == "3") Call("network_send_raw", {Real(std::stoi(e.at("id"))), Real(Buffer("thanks")), Real(6)});
    };
    PythonPeer python({"-c", kClient, "send", std::to_string(PortOf(server))});
    // The network update runs while the test waits for python's line. Without it the server would
    // not answer the upgrade, and both sides would wait for each other.
    const std::optional<std::string> line = python.ReadLine([] { Network_Update(); });
    ASSERT_TRUE(line);
    // The hex digits are the six letters of "thanks". The script prints "text" for a text message,
    // so this also shows that the frame was binary.
    EXPECT_EQ(*line, "reply 7468616e6b73");
    // At least two, because the client closes right after its reply and that event may have come
    // already.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0].at("type"), "1");
    EXPECT_EQ(events[1].at("type"), "3");
    EXPECT_EQ(events[1].at("bytes"), AsText(Pattern(300)));
    ASSERT_TRUE(PumpWhile([&] { return HasEvent("2"); })) << "the client's close ends the connection";
}

TEST_F(WebSocketInterop, APeerSeesTheNormalCloseWhenTheProgramDestroysItsEnd)
{
    if (!HasPythonWebsockets()) GTEST_SKIP() << "no python3-websockets";
    // The program's client, at python's server.
    PythonPeer pythonServer({"-c", kServer, "close"});
    const int port = PythonPeer::PortIn(pythonServer.ReadLine());
    ASSERT_GT(port, 0);
    const int32_t socket = int32_t(Call("network_create_socket", {Real(SOCKET_WEBSOCKET)}));
    ASSERT_EQ(Call("network_connect_raw", {Real(socket), Str("127.0.0.1"), Real(port)}), 0);
    // No network update runs after this, so the close frame has to leave within the call itself.
    Call("network_destroy", {Real(socket)});
    EXPECT_EQ(pythonServer.ReadLine(), std::optional<std::string>("closed 1000"));

    // Python's client, at the program's server.
    const int32_t server = Server(SOCKET_WEBSOCKET, 4, true);
    // Destroys the client inside its own connect event. The reply to the upgrade must go out
    // before the close frame, or python would report a failed connect instead of the code 1000.
    onEvent = [&](const NetEvent& e) {
        if (e.at("type") == "1") Call("network_destroy", {Real(std::stoi(e.at("socket")))});
    };
    PythonPeer pythonClient({"-c", kClient, "close", std::to_string(PortOf(server))});
    EXPECT_EQ(pythonClient.ReadLine([] { Network_Update(); }), std::optional<std::string>("closed 1000"));
}

} // namespace zbwebsocket_test
