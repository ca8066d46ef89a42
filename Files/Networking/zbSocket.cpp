// Packet framing: the header of sends, the stream splitter, datagram sends and the data
// events of received packets.
#include "Files/Networking/zbSocket.h"

#include "Files/Base/Clock.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/Handshake.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/Rely.h"
#include "Files/Networking/zbServer.h"
#include "Files/Runner/CommandLine.h"

#include <algorithm>
#include <cstring>

namespace {
// The tags' first bytes on the wire.
constexpr uint8_t kPacketTag[4] = {0xDE, 0xC0, 0xAD, 0xDE};
// Byte by byte this is 0xBE11C0DE in little-endian order. Its first two bytes equal those of
// kPacketTag, so a read of just DE C0 could still become either kind of packet.
constexpr uint8_t kDebugTag[4] = {0xDE, 0xC0, 0x11, 0xBE};

// Compares only as many bytes as have come, at most four. With size 0 nothing is compared and the
// result is true, so an empty input counts as a possible start.
bool StartsLike(const uint8_t* bytes, size_t size, const uint8_t (&tag)[4])
{
    return std::memcmp(bytes, tag, std::min<size_t>(size, 4)) == 0;
}

// `count` must not be negative, and `bytes` must not point into `out`, since the resize may move
// that storage before the payload is copied. A count of 0 gives a bare 12-byte header.
void PutHeader(std::vector<uint8_t>& out, const void* bytes, int32_t count)
{
    out.resize(size_t(count) + NET_PACKET_HEADER_SIZE);
    Net_WriteWord(out.data(), NET_PACKET_TAG);
    Net_WriteWord(out.data() + 4, uint32_t(NET_PACKET_HEADER_SIZE));
    Net_WriteWord(out.data() + 8, uint32_t(count));
    if (count > 0) std::memcpy(out.data() + NET_PACKET_HEADER_SIZE, bytes, size_t(count));
}
} // namespace

void Net_DumpIfDebugging(const char* what, const void* bytes, int32_t count)
{
    if (!g_NetworkDebug) return;
    DebugConsole->Output("%s", what);
    Net_HexDump(DebugConsole, static_cast<const uint8_t*>(bytes), count);
}

// Judges only the first packet; the caller advances by `length` and calls again. For example, a
// tag, 12 and a payload length of 8 make a packet of 20 bytes: with 15 bytes there the answer is
// Wait, with 50 it is Whole with length 20, and the other 30 are left for the next call.
PacketSpan Net_CutPacket(const uint8_t* bytes, size_t size)
{
    if (size < size_t(NET_PACKET_HEADER_SIZE)) {
        // A header the stream has cut short waits for the rest of itself.
        if (StartsLike(bytes, size, kPacketTag)) return {PacketCut::Wait, 0};
        // The two tests differ because a debugger tag alone proves nothing: from 8 bytes on, the
        // second word must be 44 as well, or the bytes pass as plain data.
        if (StartsLike(bytes, size, kDebugTag) && (size < 8 || Net_ReadWord(bytes + 4) == NET_DEBUG_HEADER_WORD))
            return {PacketCut::Wait, 0};
        return {PacketCut::Whole, size};
    }
    const uint32_t tag = Net_ReadWord(bytes);
    const uint32_t second = Net_ReadWord(bytes + 4);
    const uint64_t third = Net_ReadWord(bytes + 8);
    uint64_t length;
    if (tag == NET_PACKET_TAG) {
        // A header size below 12 breaks the framing, while one above 12 only means that these are
        // not framed packets, so everything read passes as one plain packet.
        if (second < uint32_t(NET_PACKET_HEADER_SIZE)) return {PacketCut::Broken, 0};
        if (second != uint32_t(NET_PACKET_HEADER_SIZE)) return {PacketCut::Whole, size};
        if (third > NET_MAX_PACKET_PAYLOAD) return {PacketCut::Broken, 0};
        length = NET_PACKET_HEADER_SIZE + third;
    } else if (tag == NET_DEBUG_PACKET_TAG && second == NET_DEBUG_HEADER_WORD) {
        // Here the third word counts the header too, so its range is 12 to 1048588, and it becomes
        // the length without adding 12.
        if (third < uint64_t(NET_PACKET_HEADER_SIZE) ||
            third > NET_PACKET_HEADER_SIZE + uint64_t(NET_MAX_PACKET_PAYLOAD))
            return {PacketCut::Broken, 0};
        length = third;
    } else {
        return {PacketCut::Whole, size};
    }
    if (length > size) return {PacketCut::Wait, 0};
    return {PacketCut::Whole, size_t(length)};
}

// ---- sending ----

int32_t zbSocket::SendPacket(const void* bytes, int32_t count)
{
    Net_DumpIfDebugging("WRI : ", bytes, count);
    PutHeader(m_send, bytes, count);
    return SendWhole(m_send.data(), m_send.size());
}

int32_t zbSocket::SendTo(const char* host, int32_t port, const void* bytes, int32_t count)
{
    Host::NetAddress address;
    if (!Net_ResolveAddress(host, &address)) return -1;
    // Set after the look-up, which leaves the port 0.
    address.port = uint16_t(port);
    int32_t sent = WriteTo(bytes, count, address);
    if (sent < 0) return -2;
    return sent < count ? -3 : 0;
}

int32_t zbSocket::SendDatagram(const char* host, int32_t port, const void* bytes, int32_t count, bool framed)
{
    if (framed) {
        PutHeader(m_send, bytes, count);
        bytes = m_send.data();
        count = int32_t(m_send.size());
    }
    int32_t result = SendTo(host, port, bytes, count);
    // Success reports the length that went out: a framed payload of 20 bytes returns 32.
    return result < 0 ? result : count;
}

int32_t zbSocket::SendBroadcast(int32_t port, const void* bytes, int32_t count)
{
    // Here -1 means that the broadcast handle could not be opened, not that a host is unknown.
    if (!OpenBroadcastHandle()) return -1;
    int32_t sent = WriteBroadcast(bytes, count, port);
    if (sent < 0) return -2;
    return sent < count ? -3 : 0;
}

// ---- receiving ----

bool zbSocket::ReceiveStream(zbServer* server)
{
    if (BytesAvailable() <= 0) return false;
    int32_t count = ReadAvailable(NET_READ_BUDGET);
    if (count <= 0) return false;
    return ReceiveBytes(server, m_receive.data(), count);
}

bool zbSocket::ReceiveBytes(zbServer* server, const uint8_t* bytes, int32_t count)
{
    // Until the upgrade is done, a WebSocket client's bytes are an HTTP request rather than
    // frames, so they must bypass the frame decoder.
    const bool kept = m_kind != SOCKET_WEBSOCKET || m_clientState == CLIENT_AWAITING_UPGRADE
                          ? SplitPackets(server, bytes, size_t(count))
                          : SplitMessages(server, bytes, count);
    // The time is stamped only when none is set, so a peer that trickles bytes of one packet does
    // not push its start forward.
    if (!HoldsPartial()) m_partialSince = 0;
    else if (m_partialSince == 0) m_partialSince = Clock_GetMicroseconds();
    return kept;
}

// While the upgrade is awaited, m_pendingFrame holds the request so far, which does not count as a
// partial packet.
bool zbSocket::HoldsPartial() const
{
    if (!m_pending.empty()) return true;
    return m_kind == SOCKET_WEBSOCKET && m_clientState != CLIENT_AWAITING_UPGRADE &&
           (m_pendingFrameAt < m_pendingFrame.size() || m_messageOpen);
}

bool zbSocket::SplitMessages(zbServer* server, const uint8_t* bytes, int32_t count)
{
    const uint8_t* cursor = bytes;
    const uint8_t* message = nullptr;
    int32_t length = 0;
    while (NextWebSocketMessage(&cursor, bytes + count, &message, &length)) {
        // `message` is valid only until the next decoding call. SplitPackets copies an unfinished
        // tail into m_pending, so a packet may also span several messages.
        if (!SplitPackets(server, message, size_t(length))) return false;
        // An event handler destroyed the socket or its server.
        if (Closed() || (server && server->m_closing)) return true;
    }
    // A close frame, or a peer that broke the protocol, ended the connection.
    return !m_webSocketEnded;
}

bool zbSocket::SplitPackets(zbServer* server, const uint8_t* bytes, size_t count)
{
    const uint8_t* data = bytes;
    size_t size = count;
    if (!m_pending.empty()) {
        // The new bytes are joined to the old tail so that a packet cut between reads is
        // contiguous. With 5 bytes kept and 20 arriving, a 20-byte packet is handed on and 5 bytes
        // stay.
        m_pending.insert(m_pending.end(), bytes, bytes + count);
        data = m_pending.data();
        size = m_pending.size();
    }
    size_t at = 0;
    while (at < size) {
        // The answer to the greeting is read whole, however the stream cuts it.
        if (server && m_clientState == CLIENT_AWAITING_ANSWER && size - at < size_t(NET_ANSWER_SIZE)) break;
        PacketSpan span = Net_CutPacket(data + at, size - at);
        if (span.cut == PacketCut::Wait) break;
        if (span.cut == PacketCut::Broken) {
            DebugConsole->Output("Socket(%d): broken packet framing from %s, connection dropped.\n", m_id, m_address);
            m_pending.clear();
            Close();
            return false;
        }
        if (server) server->HandleClientData(this, data + at, int32_t(span.length));
        else PostData(int32_t(span.length), data + at);
        at += span.length;
        // An event handler destroyed the socket or its server.
        if (Closed() || (server && server->m_closing)) {
            m_pending.clear();
            return true;
        }
    }
    if (data == m_pending.data()) m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(at));
    else m_pending.assign(data + at, data + size);
    // A packet came whole: the wait for what follows it starts now.
    if (at > 0) m_partialSince = 0;
    return true;
}

void zbSocket::ReceiveDatagrams(zbServer* server)
{
    for (int32_t datagram = 0; datagram < NET_DATAGRAM_BUDGET && m_handle != Host::NET_NO_HANDLE; datagram++) {
        // Readiness, not the byte count: a waiting empty datagram counts 0 bytes.
        Host::NetPollItem item;
        item.handle = m_handle;
        item.wantRead = true;
        // The zero time-out makes this a check that never blocks.
        if (Net_Poll(&item, 1, 0) <= 0) break;
        if (BytesAvailable() > int32_t(m_receive.size())) m_receive.resize(m_receive.size() + 32 * 1024);
        Host::NetAddress from;
        int32_t got = ReadFrom(m_receive.data(), int32_t(m_receive.size()), &from);
        if (got <= 0) break;
        // The sender is recorded before the datagram is handled, since each datagram may come from
        // a different peer.
        Net_FormatAddress(from, m_address);
        m_port = from.port;
        if (server) {
            m_otherPort = from.port;
            server->HandleClientData(this, m_receive.data(), got);
        } else if (m_reliable) {
            int32_t size = 0;
            const uint8_t* payload = Rely_Receive(m_id, m_receive.data(), got, m_address, m_port, &size);
            // No payload from the reliable layer means no event for this datagram.
            if (payload) PostData(size, payload);
        } else {
            PostData(got, m_receive.data());
        }
        if (Closed() || (server && server->m_closing)) break;
    }
}

void zbSocket::PostData(int32_t count, const uint8_t* bytes)
{
    // A null pointer stands for the start of the receive buffer.
    if (!bytes) bytes = m_receive.data();
    Net_DumpIfDebugging("RCV : ", bytes, count);
    const uint8_t* payload = bytes;
    int32_t size = count;
    // A datagram's header may claim more than came: then it is posted whole.
    if (count >= NET_PACKET_HEADER_SIZE && Net_ReadWord(bytes) == NET_PACKET_TAG &&
        Net_ReadWord(bytes + 4) == uint32_t(NET_PACKET_HEADER_SIZE)) {
        // Kept in 64 bits so the sum below cannot wrap: a claimed 0xFFFFFFFF plus 12 would be 11
        // in 32 bits and pass the test.
        uint64_t length = Net_ReadWord(bytes + 8);
        // Bytes beyond the claimed length are left out: a 30-byte datagram claiming 10 posts 10,
        // and the last 8 are dropped.
        if (length + NET_PACKET_HEADER_SIZE <= uint64_t(count)) {
            payload += NET_PACKET_HEADER_SIZE;
            size = int32_t(length);
        }
    }
    int32_t buffer = Buffer_Create(size, buffer_fixed, 1);
    IBuffer* made = Buffer_Get(buffer);
    if (!made) return;
    if (size > 0) std::memcpy(made->m_data, payload, size_t(size));
    made->MarkUsed(size);
    // The buffer lives only for the event, so a handler that needs the data later must copy it.
    Network_PostDataEvent(m_id, buffer, size);
    // Unless the handler deleted it and the index now names another buffer.
    if (Buffer_Get(buffer) == made) Buffer_Delete(buffer);
}
