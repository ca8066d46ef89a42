// Datagrams of fuzzed bytes through the reliable layer, after a sequenced send of its own
// is waiting. Each chunk is a sender byte (which of four peers, and how far the clock moves
// first), a length byte and that many bytes (the rest when fewer remain), as one datagram,
// an exact copy; the layer's timers run after each. A payload it gives must lie inside the
// datagram.
#include "Files/Debug/Console.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/Rely.h"
#include "Files/Networking/zbSocket.h"
#include "Host/System/SteppedClock.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
volatile uint32_t g_sink; // keeps the reads of every payload
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    static Host::SteppedClock clock(1, false, false);
    Host::System_SetClockBackEnd(&clock);
    {
        NetworkScope scope;
        int32_t socketId = Socket_AllocSlot();
        auto* socket = new zbSocket(SOCKET_UDP);
        socket->m_id = socketId;
        socket->m_reliable = true;
        Socket_Entry(socketId)->socket = socket;
        Rely_Send(socketId, "127.0.0.1", 1, "sent", 4);

        size_t at = 0;
        uint32_t sum = 0;
        while (at + 2 <= size) {
            const uint8_t sender = data[at++];
            size_t length = data[at++];
            if (length > size - at) length = size - at;
            const std::vector<uint8_t> datagram(data + at, data + at + length);
            at += length;
            clock.now += int64_t(sender >> 2) * 100000;
            int32_t payloadSize = -1;
            const uint8_t* payload = Rely_Receive(socketId, datagram.data(), int32_t(datagram.size()), "127.0.0.1",
                                                  1 + (sender & 3), &payloadSize);
            if (payload) {
                if (payload < datagram.data() || payloadSize < 0 ||
                    payload + payloadSize > datagram.data() + datagram.size())
                    std::abort();
                for (int32_t i = 0; i < payloadSize; i++) sum += payload[i];
            }
            Rely_Update();
        }
        Network_Shutdown();
        g_sink = sum;
    }
    Host::System_SetClockBackEnd(nullptr);
    return 0;
}
