// Reliable datagrams ("RELY"): a datagram socket switched to reliable mode (network_set_config
// 2, off with 3) sends network_send_udp payloads sequenced, the receiver acknowledges them,
// what stays unacknowledged is resent, and duplicates and damaged datagrams are dropped on
// receipt. No ordering: payloads are posted as they arrive.
//
// A datagram, little-endian: u32 CRC-32 of every byte from offset 4 (no final inversion),
// a type byte and 3 zero bytes (0 plain, 1 sequenced payload, 2 acknowledgement list), then
// for types 1 and 2 the sender's u32 sequence number, then the payload (type 2: the u32
// numbers acknowledged). Type 0 carries its payload from offset 8.
//
// Bounds: a peer (address, port, socket) is remembered for its last 255 numbers while it
// is heard from, at most RELY_MAX_PEERS of them; a datagram is resent every 3 seconds at
// most RELY_MAX_RESENDS times.
#pragma once

#include <cstdint>

enum : uint8_t { RELY_PLAIN = 0, RELY_SEQUENCED = 1, RELY_ACKNOWLEDGEMENTS = 2 };

constexpr int32_t RELY_HEADER_SIZE = 12;
constexpr int32_t RELY_RING_SIZE = 255;
constexpr int64_t RELY_ACK_INTERVAL_US = 1000000;
constexpr int64_t RELY_RESEND_INTERVAL_US = 3000000;
constexpr int32_t RELY_MAX_RESENDS = 10;
constexpr int32_t RELY_MAX_PEERS = 256;
// A peer not heard from for this long, with nothing left to acknowledge, is forgotten.
constexpr int64_t RELY_PEER_EXPIRY_US = 60000000;

// network_send_udp on a reliable socket: the payload's size when the whole datagram went
// out, a negative send result, or -4.
int32_t Rely_Send(int32_t socketId, const char* address, int32_t port, const void* bytes, int32_t count);
// An incoming datagram checked and filed: the payload to post (and its size), or null.
const uint8_t* Rely_Receive(int32_t socketId, const uint8_t* datagram, int32_t length, const char* address,
                            int32_t port, int32_t* payloadSize);
// The acknowledgement and resend timers, once a frame after every socket was polled.
void Rely_Update();
// A destroyed socket's peers and waiting datagrams go with it (its id may be reused).
void Rely_ForgetSocket(int32_t socketId);
// Everything forgotten, and the sequence counter back at 1.
void Rely_Reset();
