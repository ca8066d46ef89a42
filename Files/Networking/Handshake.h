// The connection handshake's fixed values, shared by both ends (and by the tests): the
// server greets, the client answers, the server confirms, or refuses when it is full.
// They are public, so the handshake only frames a connection: it authenticates nothing.
#pragma once

#include <cstdint>

// The greeting: 17 printable characters and the terminating zero, 18 bytes on the wire.
constexpr char NET_GREETING[] = "Quorvane net link";
constexpr int32_t NET_GREETING_SIZE = 18;
static_assert(sizeof NET_GREETING == NET_GREETING_SIZE);

// The refusal of a full server: 6 characters, no terminating zero. It differs from the
// greeting's first six, so a client tells it from a greeting that is still arriving.
constexpr char NET_REFUSAL[6] = {'Q', 'V', 'F', 'U', 'L', 'L'};
constexpr int32_t NET_REFUSAL_SIZE = 6;

// The answer (16 bytes): the client's two words, 16, and a fourth word of 0. The
// confirmation (12 bytes): the server's two words and 12. All little-endian.
constexpr uint32_t NET_CLIENT_MAGIC_1 = 0x51564331;
constexpr uint32_t NET_CLIENT_MAGIC_2 = 0x4B4E494C;
constexpr uint32_t NET_SERVER_MAGIC_1 = 0x51565331;
constexpr uint32_t NET_SERVER_MAGIC_2 = 0x4B4F4F4C;
constexpr int32_t NET_ANSWER_SIZE = 16;
constexpr int32_t NET_CONFIRMATION_SIZE = 12;
