// The WebSocket protocol (RFC 6455) as kind 6 sockets speak it, apart from any socket: the
// frame header, masking, the accept value of the upgrade, and the reading of the upgrade
// request and of its reply. zbWebSocket.cpp drives them from the socket and the server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

enum : uint8_t {
    WS_CONTINUATION = 0,
    WS_TEXT = 1,
    WS_BINARY = 2,
    WS_CLOSE = 8,
    WS_PING = 9,
    WS_PONG = 10,
};
constexpr uint8_t WS_FINAL = 0x80;

// Close codes.
constexpr uint16_t WS_NORMAL_CLOSURE = 1000;
constexpr uint16_t WS_GOING_AWAY = 1001;
constexpr uint16_t WS_PROTOCOL_ERROR = 1002;
constexpr uint16_t WS_MESSAGE_TOO_BIG = 1009;

// A close code that a peer may send: those defined for the protocol but the ones that
// only stand for a missing code or a lost connection, and 3000-4999.
inline bool WebSocket_IsValidCloseCode(uint16_t code)
{
    return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// A server's answers that refuse an upgrade: when it is full, and to a request of a
// version other than 13.
constexpr char WS_FULL_REPLY[] = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr char WS_VERSION_REPLY[] = "HTTP/1.1 426 Upgrade Required\r\nSec-WebSocket-Version: 13\r\n"
                                    "Content-Length: 0\r\nConnection: close\r\n\r\n";

// The largest message, its frames together: a framed packet of the largest payload.
constexpr uint64_t WS_MAX_MESSAGE = 12 + (1u << 20);
// The longest upgrade request or reply, up to the blank line that ends it.
constexpr size_t WS_MAX_HANDSHAKE = 65536;
// Control frames carry at most this much.
constexpr uint64_t WS_MAX_CONTROL_PAYLOAD = 125;

struct WebSocketFrame {
    bool final = false;
    uint8_t reserved = 0; // the three bits between FIN and the opcode
    uint8_t opcode = 0;
    bool masked = false;
    uint8_t mask[4] = {};
    size_t headerLength = 0;
    uint64_t payloadLength = 0;
};

enum class FrameHeader {
    Whole,  // the header is there (the payload may not be yet)
    Wait,   // the header has not wholly arrived
    Broken, // a 64-bit length with its top bit set
};
FrameHeader WebSocket_ReadHeader(const uint8_t* bytes, size_t size, WebSocketFrame* frame);

// A whole frame into `out`: the first byte (FIN and opcode), the length in its shortest
// form, the mask key when given, then `prefix` and `bytes` as one payload, masked.
void WebSocket_EncodeFrame(std::vector<uint8_t>& out, uint8_t first, const uint8_t* prefix, size_t prefixLength,
                           const uint8_t* bytes, size_t count, const uint8_t* mask);
// XORs every byte with the key byte of its place (masking and unmasking alike).
void WebSocket_Mask(uint8_t* bytes, size_t count, const uint8_t mask[4]);

// The Sec-WebSocket-Accept value of a key: Base64 of SHA-1 of the key and the protocol's
// GUID, 28 characters and a terminating zero.
void WebSocket_AcceptKey(const char* key, size_t keyLength, char out[29]);

// Where the blank line that ends an HTTP head begins; `size` when it has not come.
size_t WebSocket_HeadEnd(const uint8_t* bytes, size_t size);

// What the server reads of an upgrade request's head.
struct UpgradeRequest {
    const char* key = nullptr; // the Sec-WebSocket-Key value, inside the head
    size_t keyLength = 0;
    bool version13 = false; // Sec-WebSocket-Version is 13
};
// Null when the head asks for an upgrade (of whatever version), else why not.
const char* WebSocket_CheckRequest(const char* head, size_t size, UpgradeRequest* request);

// The client's reading of the reply to its upgrade: null for a whole head of a 101 whose
// Sec-WebSocket-Accept is `accept`, else why not.
const char* WebSocket_CheckReply(const char* reply, size_t size, const char* accept);
// True once the first bytes of a reply show that it is no 101.
bool WebSocket_IsNot101(const uint8_t* reply, size_t size);
