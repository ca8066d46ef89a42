// WebSocket frames of fuzzed bytes through the decoder of a server's client (frames must
// come masked) or of a client socket (unmasked). The first byte picks the side; then each
// chunk is a length byte and that many bytes (the rest when fewer remain), handed on as one
// read. Every message is read through, so a pointer past the bytes reaches the sanitizer,
// and nothing is kept past the largest message.
#include "Files/Debug/Console.h"
#include "Files/Networking/WebSocket.h"
#include "Files/Networking/zbSocket.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
volatile uint32_t g_sink; // keeps the reads of every message
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    if (size < 1) return 0;
    zbSocket socket(SOCKET_WEBSOCKET);
    socket.m_serverSide = (data[0] & 1) != 0;

    size_t at = 1;
    uint32_t sum = 0;
    while (at < size) {
        size_t length = data[at++];
        if (length > size - at) length = size - at;
        // An exact copy: a read past the chunk reaches the sanitizer.
        const std::vector<uint8_t> chunk(data + at, data + at + length);
        at += length;
        const uint8_t* cursor = chunk.data();
        const uint8_t* message = nullptr;
        int32_t messageLength = 0;
        while (socket.NextWebSocketMessage(&cursor, chunk.data() + chunk.size(), &message, &messageLength)) {
            if (messageLength < 0 || uint64_t(messageLength) > WS_MAX_MESSAGE) std::abort();
            for (int32_t i = 0; i < messageLength; i++) sum += message[i];
        }
        if (socket.m_message.capacity() > WS_MAX_MESSAGE) std::abort();
        if (socket.m_pendingFrame.size() - socket.m_pendingFrameAt > WS_MAX_MESSAGE + 14 + 255) std::abort();
    }
    g_sink = sum;
    return 0;
}
