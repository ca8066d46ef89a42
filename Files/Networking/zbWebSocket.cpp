// WebSocket on kind 6 sockets: the upgrade from both ends, and the frames. A frame that
// breaks RFC 6455's rules (reserved bits, an unknown opcode, a client frame unmasked or a
// server frame masked, a control frame over 125 bytes or in fragments, a continuation of
// nothing, a message over WS_MAX_MESSAGE) ends the connection with a close frame of 1002
// or 1009 as soon as its header is read, before anything is kept of its payload.
#include "Files/Networking/WebSocket.h"

#include "Files/Base/Base64.h"
#include "Files/Base/Clock.h"
#include "Files/Base/Sha1.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/Handshake.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbServer.h"
#include "Files/Networking/zbSocket.h"
#include "Host/System/System.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {
// RFC 6455 fixes this string. WebSocket_AcceptKey hashes it behind the client's key on both ends,
// so with one character changed an upgrade with a standard peer fails.
constexpr char kGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// The range also takes in the unassigned opcodes above WS_PONG, so DecodeWebSocketFrame asks
// IsKnown before it relies on this.
bool IsControl(uint8_t opcode) { return opcode >= WS_CLOSE; }
bool IsKnown(uint8_t opcode) { return opcode <= WS_BINARY || (opcode >= WS_CLOSE && opcode <= WS_PONG); }

// Calls `visit` with each line of an HTTP head, split at CR or LF (CR LF ends one line).
template <typename Visit>
void ForEachLine(std::string_view head, Visit visit)
{
    // Each round ends at a CR or LF, which is then skipped, or at the end of the head, so the loop
    // always advances. Empty lines are visited too, and a last line without a line break is not
    // lost.
    size_t at = 0;
    while (at < head.size()) {
        size_t end = std::min(head.find_first_of("\r\n", at), head.size());
        visit(head.substr(at, end - at));
        at = end;
        if (at < head.size() && head[at] == '\r') at++;
        if (at < head.size() && head[at] == '\n') at++;
    }
}

bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
    // The casts matter as well: std::tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// A host name as it may stand in a header; any other text is sent as the dotted address.
bool IsPlainHostName(const std::string& host)
{
    // An empty name fails too, so the request then carries the dotted address. A space, CR or LF
    // let through here would break up the request head.
    return !host.empty() && std::all_of(host.begin(), host.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
    });
}

// The outcome of the checks on one frame header: a code of 0 means that no rule is broken,
// otherwise `code` goes into the close frame and `reason` into the log.
struct Violation {
    uint16_t code = 0;
    const char* reason = nullptr;
};
} // namespace

// ---- the protocol ----

FrameHeader WebSocket_ReadHeader(const uint8_t* bytes, size_t size, WebSocketFrame* frame)
{
    // Wait means that the bytes so far do not hold the whole header. Nothing is consumed, so the
    // caller calls again from the same first byte once more has come. On Wait or Broken `frame`
    // may be filled in part; the two lengths are set only for Whole.
    if (size < 2) return FrameHeader::Wait;
    frame->final = (bytes[0] & WS_FINAL) != 0;
    frame->reserved = (bytes[0] >> 4) & 7;
    frame->opcode = bytes[0] & 0x0F;
    frame->masked = (bytes[1] & 0x80) != 0;
    uint64_t length = bytes[1] & 0x7F;
    size_t at = 2;
    // Seven bits hold a length up to 125. 126 announces two more length bytes and 127 eight, high
    // byte first: the bytes 7E 01 2C give 0x012C, a payload of 300 with the mask or payload
    // starting at offset 4.
    if (length == 126) {
        if (size < 4) return FrameHeader::Wait;
        length = uint64_t(bytes[2]) << 8 | bytes[3];
        at = 4;
    } else if (length == 127) {
        if (size < 10) return FrameHeader::Wait;
        length = 0;
        for (int i = 0; i < 8; i++) length = length << 8 | bytes[2 + i];
        at = 10;
        // RFC 6455 requires the top bit of the 64-bit length to be zero.
        if (length >> 63) return FrameHeader::Broken;
    }
    if (frame->masked) {
        if (size < at + 4) return FrameHeader::Wait;
        std::memcpy(frame->mask, bytes + at, 4);
        at += 4;
    }
    frame->headerLength = at;
    frame->payloadLength = length;
    return FrameHeader::Whole;
}

// Builds one complete frame in `out`, with `prefix` and `bytes` joined as a single payload. `out`
// is cleared first, so neither input may point into it. A null `mask` sends the payload unmasked
// and leaves the mask bit clear.
void WebSocket_EncodeFrame(std::vector<uint8_t>& out, uint8_t first, const uint8_t* prefix, size_t prefixLength,
                           const uint8_t* bytes, size_t count, const uint8_t* mask)
{
    const uint64_t length = uint64_t(prefixLength) + count;
    const uint8_t maskBit = mask ? 0x80 : 0;
    out.clear();
    out.push_back(first);
    // The shortest length form is chosen, as the RFC demands: 125 fits the second byte, 126 to
    // 65535 take two extra bytes, and longer payloads take eight. A masked payload of 300 bytes
    // starts with FE 01 2C after the first byte.
    if (length <= 125) {
        out.push_back(uint8_t(maskBit | length));
    } else if (length < 65536) {
        out.push_back(maskBit | 126);
        out.push_back(uint8_t(length >> 8));
        out.push_back(uint8_t(length));
    } else {
        out.push_back(maskBit | 127);
        for (int shift = 56; shift >= 0; shift -= 8) out.push_back(uint8_t(length >> shift));
    }
    if (mask) out.insert(out.end(), mask, mask + 4);
    // The offset is remembered instead of a pointer, since the inserts below may move the vector's
    // storage.
    const size_t payload = out.size();
    if (prefixLength) out.insert(out.end(), prefix, prefix + prefixLength);
    if (count) out.insert(out.end(), bytes, bytes + count);
    if (mask) WebSocket_Mask(out.data() + payload, size_t(length), mask);
}

// XORs the payload with the key in place. The same call masks and unmasks, so running it twice
// over the same bytes restores them. The key always starts at its first byte, so a payload has to
// be passed whole, or in pieces that start at a multiple of four.
void WebSocket_Mask(uint8_t* bytes, size_t count, const uint8_t mask[4])
{
    // Eight bytes at a time: the key repeats every four.
    uint8_t pattern[8];
    for (int i = 0; i < 8; i++) pattern[i] = mask[i & 3];
    uint64_t key;
    // The key and the data both go through memcpy, so the byte order of the machine does not
    // matter and `bytes` needs no alignment.
    std::memcpy(&key, pattern, sizeof key);
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        word ^= key;
        std::memcpy(bytes + i, &word, sizeof word);
    }
    // At most seven bytes are left. `i` is a multiple of eight here, so `i & 3` carries on at the
    // right key byte.
    for (; i < count; i++) bytes[i] ^= mask[i & 3];
}

// Computes the value for Sec-WebSocket-Accept: the SHA-1 of the key text and the fixed string, in
// Base64. The key is hashed as the characters sent, not decoded first.
void WebSocket_AcceptKey(const char* key, size_t keyLength, char out[29])
{
    SHA1Context sha;
    SHA1_Reset(&sha);
    SHA1_Input(&sha, key, uint32_t(keyLength));
    SHA1_Input(&sha, kGuid, uint32_t(sizeof kGuid - 1));
    SHA1_Result(&sha);
    uint8_t digest[20];
    for (int word = 0; word < 5; word++) {
        // The hash words are written high byte first, as SHA-1 defines its digest, whatever the
        // byte order of the machine.
        for (int i = 0; i < 4; i++) digest[4 * word + i] = uint8_t(sha.hash[word] >> (24 - 8 * i));
    }
    // 20 digest bytes become 28 Base64 characters; the zero fill covers the 29th byte, which ends
    // the string.
    std::memset(out, 0, 29);
    Base64_Encode(digest, sizeof digest, out);
}

// Returns the offset of the blank line's CR LF CR LF, or `size` when there is none. Callers test
// for a result below `size` and add 4 to get past the end of the head.
size_t WebSocket_HeadEnd(const uint8_t* bytes, size_t size)
{
    size_t end = std::string_view(reinterpret_cast<const char*>(bytes), size).find("\r\n\r\n");
    return end == std::string_view::npos ? size : end;
}

// Returns null when the request can be accepted, otherwise the text for the log. The version is
// only recorded in `request`, because the server answers a wrong one with a reply of its own.
// `request->key` points into `head` and is valid only as long as that buffer is unchanged.
const char* WebSocket_CheckRequest(const char* head, size_t size, UpgradeRequest* request)
{
    bool upgrade = false, connection = false;
    const char* reason = nullptr;
    *request = UpgradeRequest();
    ForEachLine(std::string_view(head, size), [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        const std::string_view name = line.substr(0, colon);
        // The value starts two characters after the ':'; a line that ends sooner has none.
        const std::string_view value = colon + 2 <= line.size() ? line.substr(colon + 2) : std::string_view();
        if (name == "Upgrade") {
            upgrade = true;
            // `!reason` keeps the first fault found, so a later header does not replace it.
            if (value.substr(0, 9) != "websocket" && !reason) reason = "'Upgrade' is not 'websocket'";
        } else if (name == "Connection") {
            connection = true;
            if (value.find("Upgrade") == std::string_view::npos && !reason)
                reason = "'Connection' does not contain 'Upgrade'";
        } else if (name == "Sec-WebSocket-Key") {
            request->key = value.data();
            request->keyLength = value.size();
        } else if (name == "Sec-WebSocket-Version") {
            request->version13 = Trimmed(value) == "13";
        }
    });
    if (reason) return reason;
    if (!request->key) return "'Sec-WebSocket-Key' was not sent";
    if (!connection) return "'Connection' was not sent";
    if (!upgrade) return "'Upgrade' was not sent";
    return nullptr;
}

// Returns null when the reply is a 101 whose accept value equals `accept`, the one computed when
// the request was sent. A matching value shows that the peer handled this very key and is not
// replaying an older answer.
const char* WebSocket_CheckReply(const char* reply, size_t size, const char* accept)
{
    const std::string_view text(reply, size);
    if (text.substr(0, 12) != "HTTP/1.1 101") return "no 101 reply";
    const size_t end = text.find("\r\n\r\n");
    if (end == std::string_view::npos) return "the reply has no end";
    bool accepted = false;
    ForEachLine(text.substr(0, end), [&](std::string_view line) {
        const size_t colon = line.find(':');
        if (colon != std::string_view::npos && SameIgnoringCase(line.substr(0, colon), "Sec-WebSocket-Accept"))
            accepted = Trimmed(line.substr(colon + 1)) == accept;
    });
    return accepted ? nullptr : "'Sec-WebSocket-Accept' does not match";
}

// Compares only as many bytes as have come, so a reply that is still a prefix of the expected text
// is not refused early. "HTTP/1.1 4" is refused at its tenth byte, while an empty reply or
// "HTTP/1" is not.
bool WebSocket_IsNot101(const uint8_t* reply, size_t size)
{
    constexpr std::string_view k101 = "HTTP/1.1 101";
    const size_t n = std::min(size, k101.size());
    return std::string_view(reinterpret_cast<const char*>(reply), n) != k101.substr(0, n);
}

// ---- the client's upgrade ----

void zbSocket::SendWebSocketUpgrade()
{
    // A new connection: nothing of the last one is left to decode.
    m_pendingFrame.clear();
    m_pendingFrameAt = 0;
    m_message.clear();
    m_messageOpen = false;
    m_webSocketOpen = false;
    m_webSocketEnded = false;

    // 16 random bytes give 24 Base64 characters, and `key` has one more for the terminator. The
    // accept value expected for this key is kept in m_webSocketAccept until the reply is checked.
    uint8_t nonce[16];
    Host::System_RandomBytes(nonce, sizeof nonce);
    char key[25] = {};
    Base64_Encode(nonce, sizeof nonce, key);
    WebSocket_AcceptKey(key, std::strlen(key), m_webSocketAccept);
    std::string request = "GET / HTTP/1.1\r\nHost: ";
    request += IsPlainHostName(m_host) ? m_host : std::string(m_address);
    // 80 is the default port of HTTP, so it is left out of the Host header.
    if (m_port != 80) request += ':' + std::to_string(m_port);
    request += "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
    request += key;
    request += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    Write(request.data(), int32_t(request.size()));
}

// Tells whether ReadWebSocketResponse has enough to decide on. The bytes are only peeked at and
// stay in the socket for that call.
bool zbSocket::WebSocketReplyArrived()
{
    const int32_t have = std::min(BytesAvailable(), int32_t(WS_MAX_HANDSHAKE));
    // A reply that reaches the limit is reported as arrived even without an end; otherwise the
    // wait would go on for a head that is too long to accept.
    if (have >= int32_t(WS_MAX_HANDSHAKE)) return true;
    if (m_receive.size() < size_t(have)) m_receive.resize(size_t(have));
    const int32_t peeked = Read(m_receive.data(), have, true);
    if (peeked <= 0) return false;
    // Any answer but a 101 fails at once, without the rest of its head.
    return WebSocket_IsNot101(m_receive.data(), size_t(peeked)) ||
           WebSocket_HeadEnd(m_receive.data(), size_t(peeked)) < size_t(peeked);
}

// Reads the reply until its head is complete, it turns out not to be a 101, the limit is reached,
// or time or data runs out. Returns 0 when the connection failed or ended, 1 when the upgrade is
// done, and 2 when a greeting that came behind the reply has been answered as well.
int32_t zbSocket::ReadWebSocketResponse(int32_t timeoutMs, bool withHandshake)
{
    // The reply is read raw: frames begin behind it.
    const int32_t step = m_handshakeStep;
    m_handshakeStep = HANDSHAKE_AWAITING_WEBSOCKET_REPLY;
    std::vector<uint8_t> reply;
    const int64_t start = Clock_GetMicroseconds();
    for (;;) {
        // The time left is taken anew for each read, so many small pieces cannot stretch the total
        // wait. When it is used up, one last read with a timeout of 0 still collects what is
        // already there.
        const int64_t leftMs = timeoutMs - (Clock_GetMicroseconds() - start) / 1000;
        const uint8_t* bytes = nullptr;
        const int32_t got =
            ReadSync(int32_t(std::max<int64_t>(leftMs, 0)), int32_t(WS_MAX_HANDSHAKE - reply.size()), &bytes);
        if (got > 0) reply.insert(reply.end(), bytes, bytes + got);
        const bool whole = WebSocket_HeadEnd(reply.data(), reply.size()) < reply.size();
        if (whole || got <= 0 || reply.size() >= WS_MAX_HANDSHAKE || leftMs <= 0 ||
            WebSocket_IsNot101(reply.data(), reply.size()))
            break;
    }
    // Restored before the frames behind the reply are handled, since the raw step was meant for
    // the head alone.
    m_handshakeStep = step;

    const char* reason =
        WebSocket_CheckReply(reinterpret_cast<const char*>(reply.data()), reply.size(), m_webSocketAccept);
    if (reason) {
        DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", m_id, reason);
        Close();
        return 0;
    }
    m_webSocketOpen = true;
    // CheckReply has found the end of the head, so the offset plus 4 stays within the reply. One
    // read may bring the 101 together with the first frames, and those bytes are gone from the
    // socket.
    const uint8_t* rest = reply.data() + WebSocket_HeadEnd(reply.data(), reply.size()) + 4;
    const uint8_t* stop = reply.data() + reply.size();
    if (rest < stop && withHandshake) {
        const uint8_t* greeting = nullptr;
        int32_t length = 0;
        // An incomplete greeting stays in m_pendingFrame and gives 1, so that a later read can
        // finish it. A broken frame or a close sets m_webSocketEnded, which gives 0.
        if (NextWebSocketMessage(&rest, stop, &greeting, &length) && AnswerGreeting(0, greeting, length)) return 2;
        return m_webSocketEnded ? 0 : 1;
    }
    // The upgrade succeeded, whatever its first frames say: a close among them ends the
    // connection after it.
    if (rest < stop) ReceiveBytes(nullptr, rest, int32_t(stop - rest));
    return 1;
}

// ---- frames ----

int32_t zbSocket::SendWebSocketFrame(const void* bytes, int32_t count, bool withPacketHeader)
{
    Net_DumpIfDebugging("WRI : ", bytes, count);
    return WriteWebSocketFrame(WS_BINARY, bytes, count, withPacketHeader);
}

int32_t zbSocket::WriteWebSocketFrame(uint8_t opcode, const void* bytes, int32_t count, bool withPacketHeader)
{
    // A frame header takes at most 2 + 8 + 4 = 14 bytes, so the margin of 32 leaves 18 for the
    // packet header before the total could pass INT32_MAX.
    if (count < 0 || count > INT32_MAX - 32) return -1;
    uint8_t header[NET_PACKET_HEADER_SIZE];
    Net_WriteWord(header, NET_PACKET_TAG);
    Net_WriteWord(header + 4, uint32_t(NET_PACKET_HEADER_SIZE));
    Net_WriteWord(header + 8, uint32_t(count));
    // Only a client masks, with a key the peer cannot guess; a server's frames go as they are.
    uint8_t mask[4];
    if (!m_serverSide) Host::System_RandomBytes(mask, sizeof mask);
    WebSocket_EncodeFrame(m_send, WS_FINAL | opcode, header, withPacketHeader ? sizeof header : 0,
                          static_cast<const uint8_t*>(bytes), size_t(count), m_serverSide ? nullptr : mask);
    return SendWhole(m_send.data(), m_send.size());
}

// Says goodbye only on a WebSocket that finished its upgrade, has not ended yet and still has a
// handle. In other states the call does nothing.
void zbSocket::CloseWebSocket(uint16_t code)
{
    if (m_kind == SOCKET_WEBSOCKET && m_webSocketOpen && !m_webSocketEnded && m_handle != Host::NET_NO_HANDLE)
        FailWebSocket(code);
}

void zbSocket::FailWebSocket(uint16_t code)
{
    // The status code travels high byte first: 1002 is 0x03EA and is sent as 03 EA. The frame has
    // to be written before EndWebSocket closes the socket.
    const uint8_t status[2] = {uint8_t(code >> 8), uint8_t(code)};
    WriteWebSocketFrame(WS_CLOSE, status, sizeof status, false);
    EndWebSocket();
}

// The one place that ends the frame layer. The swaps release the storage, not just the contents,
// so pointers to a payload in either buffer are dead afterwards; whatever has to be sent from one
// goes out before this call.
void zbSocket::EndWebSocket()
{
    // Stops NextWebSocketMessage from storing or decoding anything more, and CloseWebSocket from
    // sending a second close frame.
    m_webSocketEnded = true;
    std::vector<uint8_t>().swap(m_pendingFrame);
    m_pendingFrameAt = 0;
    std::vector<uint8_t>().swap(m_message);
    m_messageOpen = false;
    Close();
}

// Takes in the bytes from `*cursor` to `end` and returns the next whole message, if there is one.
// The first call stores all of the input and moves the cursor to `end`; further calls decode what
// is stored, so callers repeat until false. The message points into this socket's buffers and has
// to be used before the next call.
bool zbSocket::NextWebSocketMessage(const uint8_t** cursor, const uint8_t* end, const uint8_t** message,
                                    int32_t* length)
{
    if (*cursor < end && !m_webSocketEnded) {
        // Frames already decoded are dropped only now, because the message returned last may have
        // pointed into them. A frame cut by the stream stays at the front and the new bytes join
        // it.
        m_pendingFrame.erase(m_pendingFrame.begin(), m_pendingFrame.begin() + std::ptrdiff_t(m_pendingFrameAt));
        m_pendingFrameAt = 0;
        m_pendingFrame.insert(m_pendingFrame.end(), *cursor, end);
    }
    *cursor = end;
    bool whole = false;
    // A ping, a pong or an unfinished fragment decodes without completing a message, so the loop
    // goes on to the next frame. It stops when a frame is incomplete or the connection has ended.
    while (!m_webSocketEnded && m_pendingFrameAt < m_pendingFrame.size()) {
        if (!DecodeWebSocketFrame(message, length, &whole)) break;
        if (whole) return true;
    }
    if (m_pendingFrameAt == m_pendingFrame.size()) {
        m_pendingFrame.clear();
        m_pendingFrameAt = 0;
    }
    return false;
}

// Handles the frame at m_pendingFrameAt. False means stop: the frame is incomplete or the
// connection was ended. True means the frame was consumed, and `*whole` tells whether it completed
// a message.
bool zbSocket::DecodeWebSocketFrame(const uint8_t** message, int32_t* length, bool* whole)
{
    uint8_t* at = m_pendingFrame.data() + m_pendingFrameAt;
    const size_t left = m_pendingFrame.size() - m_pendingFrameAt;
    WebSocketFrame frame;
    const FrameHeader header = WebSocket_ReadHeader(at, left, &frame);
    if (header == FrameHeader::Wait) return false;

    Violation violation;
    const bool continuation = frame.opcode == WS_CONTINUATION;
    // A continuation adds to what is already collected, so both count towards the limit. The
    // collected size never exceeds WS_MAX_MESSAGE, which keeps the subtraction in the size check
    // below from wrapping round.
    const uint64_t kept = continuation ? m_message.size() : 0;
    if (header == FrameHeader::Broken) {
        violation = {WS_PROTOCOL_ERROR, "length past 2^63"};
    } else if (frame.reserved) {
        violation = {WS_PROTOCOL_ERROR, "reserved bits set"};
    } else if (!IsKnown(frame.opcode)) {
        DebugConsole->Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", m_id,
                             frame.opcode, at[0], int32_t(left));
        violation = {WS_PROTOCOL_ERROR, "unknown opcode"};
    } else if (frame.masked != m_serverSide) {
        violation = {WS_PROTOCOL_ERROR, m_serverSide ? "unmasked client frame" : "masked server frame"};
    } else if (IsControl(frame.opcode) && (!frame.final || frame.payloadLength > WS_MAX_CONTROL_PAYLOAD)) {
        violation = {WS_PROTOCOL_ERROR, "control frame fragmented or over 125 bytes"};
    } else if (!IsControl(frame.opcode) && continuation != m_messageOpen) {
        violation = {WS_PROTOCOL_ERROR, continuation ? "continuation of no message" : "new message inside another"};
    } else if (frame.payloadLength > WS_MAX_MESSAGE - kept) {
        violation = {WS_MESSAGE_TOO_BIG, "message too big"};
    }
    if (violation.code) {
        DebugConsole->Output("Socket(%d): WebSocket %s, closing with %d.\n", m_id, violation.reason, violation.code);
        FailWebSocket(violation.code);
        return false;
    }
    // The payload comes with a later read.
    if (frame.payloadLength > left - frame.headerLength) return false;

    uint8_t* payload = at + frame.headerLength;
    const size_t count = size_t(frame.payloadLength);
    // Unmasking works in place and is reached only with the whole payload present. Done earlier, a
    // frame still waiting for bytes would be unmasked again on the next try and so scrambled.
    if (frame.masked) WebSocket_Mask(payload, count, frame.mask);
    // Moved on before the frame is acted on; until here a retry starts again at the same header.
    m_pendingFrameAt += frame.headerLength + count;

    switch (frame.opcode) {
    case WS_PING:
        // The pong returns the ping's payload, as the RFC requires. It is built in m_send, so the
        // payload in m_pendingFrame is not disturbed. A ping may stand between the fragments of a
        // message and leaves m_message alone.
        WriteWebSocketFrame(WS_PONG, payload, int32_t(count), false);
        return true;
    case WS_PONG:
        return true;
    case WS_CLOSE: {
        // The first two bytes are the code, high byte first: 03 E8 is 1000. An empty close is
        // allowed and answered with an empty one, but a single byte cannot hold a code and counts
        // as a protocol error.
        const uint16_t code = count >= 2 ? uint16_t(payload[0] << 8 | payload[1]) : 0;
        if (count == 1 || (count >= 2 && !WebSocket_IsValidCloseCode(code))) {
            DebugConsole->Output("Socket(%d): WebSocket close of an invalid code, closing with %d.\n", m_id,
                                 WS_PROTOCOL_ERROR);
            FailWebSocket(WS_PROTOCOL_ERROR);
            return false;
        }
        if (count < 2) DebugConsole->Output("Socket(%d): Connection closed, no error.\n", m_id);
        else DebugConsole->Output("Socket(%d): Connection closed, error code %d.\n", m_id, code);
        // The close is answered with its code, and the connection ends here.
        WriteWebSocketFrame(WS_CLOSE, payload, int32_t(std::min<size_t>(count, 2)), false);
        EndWebSocket();
        return false;
    }
    default:
        break;
    }
    // A message in one frame is handed out where it lies, without a copy. Fragments are joined in
    // m_message instead.
    if (frame.final && !continuation) {
        *message = payload;
        *length = int32_t(count);
        *whole = true;
        return true;
    }
    if (!continuation) {
        m_message.clear();
        m_messageOpen = true;
    }
    // Grown to fit, never past the largest message.
    const size_t needed = m_message.size() + count;
    // Doubling keeps many small fragments from causing a reallocation each: with a capacity of
    // 1000 and 1200 needed, 2000 are reserved. The cap is enough, since the size check has already
    // held `needed` to WS_MAX_MESSAGE.
    if (needed > m_message.capacity())
        m_message.reserve(std::min<size_t>(WS_MAX_MESSAGE, std::max(needed, 2 * m_message.capacity())));
    m_message.insert(m_message.end(), payload, payload + count);
    if (!frame.final) return true;
    // Only the flag is reset. The bytes stay because the returned message points at them; the
    // first fragment of the next split message clears them.
    m_messageOpen = false;
    *message = m_message.data();
    *length = int32_t(m_message.size());
    *whole = true;
    return true;
}

// ---- the server's upgrade ----

void zbServer::UpgradeWebSocket(zbSocket* client, const uint8_t* bytes, int32_t count)
{
    // A request that the stream cut waits for its end in the client's frame store.
    std::vector<uint8_t>& request = client->m_pendingFrame;
    request.insert(request.end(), bytes, bytes + count);
    const char* text = reinterpret_cast<const char*>(request.data());
    const size_t size = request.size();
    const size_t end = WebSocket_HeadEnd(request.data(), size);
    const bool get = std::memcmp(text, "GET", std::min<size_t>(size, 3)) == 0;
    // Waits for more only while the bytes still look like a GET and are below the limit. Anything
    // else is settled now, so a client that speaks another protocol is dropped at its first bytes.
    if (end == size && get && size < WS_MAX_HANDSHAKE) return;

    const char* reason = nullptr;
    UpgradeRequest upgrade;
    if (size < 4 || !get) {
        DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->m_id,
                             "first packet isn't a HTTP request");
        std::string dump = "Request data:";
        char byte[8];
        for (size_t i = 0; i < size; i++) {
            const uint8_t c = request[i];
            if (c < 0x20) std::snprintf(byte, sizeof byte, " %02x", c);
            else std::snprintf(byte, sizeof byte, " %c", c);
            dump += byte;
        }
        DebugConsole->Output("%s\n", dump.c_str());
        DropClient(client);
        return;
    }
    // `end == size` here means that the request reached the limit without a blank line.
    reason = end == size ? "the request has no end" : WebSocket_CheckRequest(text, end, &upgrade);
    if (!reason && !upgrade.version13) {
        reason = "'Sec-WebSocket-Version' is not 13";
        // This failure gets an answer, which has to be written before DropClient; the other
        // failures are only logged.
        client->Write(WS_VERSION_REPLY, int32_t(sizeof WS_VERSION_REPLY - 1));
    }
    if (reason) {
        DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", client->m_id, reason);
        DropClient(client);
        return;
    }
    char accept[29];
    // upgrade.key points into `request`, so the accept value has to be computed before the erase
    // below shifts those bytes.
    WebSocket_AcceptKey(upgrade.key, upgrade.keyLength, accept);
    const std::string reply = std::string("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                          "Connection: Upgrade\r\nSec-WebSocket-Accept: ") +
                              accept + "\r\n\r\n";
    client->Write(reply.data(), int32_t(reply.size()));
    DebugConsole->Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->m_id);
    // What came behind the request belongs to the first frames.
    request.erase(request.begin(), request.begin() + std::ptrdiff_t(end + 4));
    // Frame decoding starts at the first byte behind the request head, in the same buffer that
    // collected the request.
    client->m_pendingFrameAt = 0;
    client->m_webSocketOpen = true;

    // A raw server has no greeting of its own, so the client counts as connected and the event is
    // posted at once. Otherwise the greeting goes out as a binary frame without a packet header,
    // and the client has to answer it first.
    if (m_raw) {
        client->m_clientState = CLIENT_CONNECTED;
        Network_PostConnectEvent(m_id, client->m_id, m_main->m_port, client->m_otherPort, client->m_address, true);
    } else {
        client->m_clientState = CLIENT_AWAITING_ANSWER;
        client->SendWebSocketFrame(NET_GREETING, NET_GREETING_SIZE, false);
    }
}
