// The reliable-datagram layer: sequenced sends with their resend list, the peers' rings of
// numbers received, and acknowledgement lists.
#include "Files/Networking/Rely.h"

#include "Files/Base/Clock.h"
#include "Files/Base/Crc32.h"
#include "Files/Debug/Console.h"
#include "Files/Networking/Network.h"
#include "Files/Networking/zbSocket.h"

#include <algorithm>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// One remote address and port as seen by one local socket; the same remote end on two sockets is
// two peers with separate rings.
struct RelyPeer {
    std::string address;
    int32_t port = 0;
    int32_t socketId = 0;
    uint32_t received[RELY_RING_SIZE] = {}; // the last 255 numbers heard
    // The slots from here up to, but not including, `nextWrite` hold numbers still to be
    // acknowledged. Equal indexes mean none, so at most 254 of the 255 slots can wait.
    uint8_t firstUnacknowledged = 0;
    uint8_t nextWrite = 0;
    int64_t lastAcknowledgement = 0;
    int64_t lastHeard = 0;
    // It acknowledged something of ours: a real peer, not an address a datagram claimed.
    bool acknowledgedOurs = false;

    // Adding the ring size keeps the difference positive after a wrap: with `firstUnacknowledged`
    // 250 and `nextWrite` 2, (2 - 250 + 255) % 255 gives 7, the slots 250 to 254, 0 and 1.
    int32_t Waiting() const { return (nextWrite - firstUnacknowledged + RELY_RING_SIZE) % RELY_RING_SIZE; }
};

// Keeps the finished datagram, header and CRC included, so a resend repeats the same bytes and the
// same number, by which the receiver knows a duplicate.
struct RelyResend {
    uint32_t sequence = 0;
    std::vector<uint8_t> datagram;
    std::string address;
    int32_t port = 0;
    int32_t socketId = 0;
    int64_t lastSend = 0;
    int32_t resends = 0;
};

// The whole program's counter; 0 is never sent, so the rings' zeros match nothing.
uint32_t g_sequence = 1;
// In order of first contact.
std::vector<RelyPeer> g_peers;
// In order of last send; the index finds an entry by its number.
std::list<RelyResend> g_resends;
// List iterators survive splicing and the removal of other entries, so moving an entry to the tail
// needs no change here. An entry must leave both containers together.
std::unordered_map<uint32_t, std::list<RelyResend>::iterator> g_resendIndex;

uint32_t NextSequence()
{
    uint32_t sequence = g_sequence++;
    // Skips 0 at the wrap: after 4294967295 the next number is 1.
    if (g_sequence == 0) g_sequence = 1;
    return sequence;
}

// The network_send_udp_raw send: on the id's socket, or its server's.
int32_t RawSend(int32_t socketId, const std::string& address, int32_t port, const std::vector<uint8_t>& datagram)
{
    zbSocket* socket = Socket_Of(socketId);
    if (!socket) return -1;
    return socket->SendDatagram(address.c_str(), port, datagram.data(), int32_t(datagram.size()), false);
}

// A sequenced datagram sent, and kept until acknowledged; what the send returned.
int32_t SendSequenced(int32_t socketId, const std::string& address, int32_t port, uint8_t type,
                      const uint8_t* payload, size_t count)
{
    RelyResend entry;
    entry.sequence = NextSequence();
    uint8_t header[RELY_HEADER_SIZE] = {};
    // The type goes at offset 4 and the number at offset 8; bytes 5 to 7 stay zero.
    header[4] = type;
    Net_WriteWord(header + 8, entry.sequence);
    entry.datagram.assign(header, header + RELY_HEADER_SIZE);
    entry.datagram.insert(entry.datagram.end(), payload, payload + count);
    uint8_t* bytes = entry.datagram.data();
    // Computed last, as it covers the type, the number and the payload. A payload of 100 bytes
    // makes a datagram of 112, with the CRC taken over the last 108.
    Net_WriteWord(bytes, CRC32_Compute(bytes + 4, int32_t(entry.datagram.size()) - 4));
    entry.address = address;
    entry.port = port;
    entry.socketId = socketId;
    entry.lastSend = Clock_GetMicroseconds();
    const int32_t sent = RawSend(socketId, address, port, entry.datagram);
    // Queued whatever the send returned, so a failed first send gets another try from Rely_Update.
    // Appending at the tail keeps the list in order of last send.
    g_resends.push_back(std::move(entry));
    g_resendIndex[g_resends.back().sequence] = std::prev(g_resends.end());
    return sent;
}

void SendAcknowledgements(RelyPeer& peer)
{
    std::vector<uint8_t> list;
    // Walks the waiting slots across the wrap, oldest first. The list is itself a sequenced
    // datagram, so it takes a number and waits for an acknowledgement like a payload. At most 254
    // numbers make 1016 bytes behind the header.
    for (int32_t at = peer.firstUnacknowledged; at != peer.nextWrite; at = (at + 1) % RELY_RING_SIZE) {
        uint8_t word[4];
        Net_WriteWord(word, peer.received[at]);
        list.insert(list.end(), word, word + 4);
    }
    SendSequenced(peer.socketId, peer.address, peer.port, RELY_ACKNOWLEDGEMENTS, list.data(), list.size());
    // The range is emptied even when the send failed, since the numbers now sit in the datagram on
    // the resend list.
    peer.firstUnacknowledged = peer.nextWrite;
    peer.lastAcknowledgement = Clock_GetMicroseconds();
}

RelyPeer* FindPeer(const char* address, int32_t port, int32_t socketId)
{
    for (RelyPeer& peer : g_peers) {
        // The result points into the vector: adding or erasing a peer makes it invalid.
        if (peer.port == port && peer.socketId == socketId && peer.address == address) return &peer;
    }
    return nullptr;
}

RelyPeer& AddPeer(const char* address, int32_t port, int32_t socketId, int64_t now)
{
    if (g_peers.size() >= size_t(RELY_MAX_PEERS)) {
        // The table is full: the peer heard from longest ago makes way.
        auto oldest = std::min_element(g_peers.begin(), g_peers.end(), [](const RelyPeer& a, const RelyPeer& b) {
            return a.lastHeard < b.lastHeard;
        });
        DebugConsole->Output("RELY: too many peers, forgetting %s:%d\n", oldest->address.c_str(), oldest->port);
        // The ring goes with the peer: if it is heard again it starts anew, and a number it
        // repeats counts as new.
        g_peers.erase(oldest);
    }
    RelyPeer& peer = g_peers.emplace_back();
    peer.address = address;
    peer.port = port;
    peer.socketId = socketId;
    // Starting from now rather than 0 lets the first acknowledgement list wait a full interval and
    // gather more numbers.
    peer.lastAcknowledgement = now;
    return peer;
}

// False for a number the peer sent before.
bool File(uint32_t sequence, const char* address, int32_t port, int32_t socketId)
{
    const int64_t now = Clock_GetMicroseconds();
    RelyPeer* peer = FindPeer(address, port, socketId);
    // The whole ring is searched, including numbers already acknowledged. A duplicate only
    // refreshes `lastHeard`; it is not put up for acknowledgement again.
    if (peer && std::find(std::begin(peer->received), std::end(peer->received), sequence) != std::end(peer->received)) {
        DebugConsole->Output("Already received packet %d from %s:%d\n", int32_t(sequence), address, port);
        peer->lastHeard = now;
        return false;
    }
    if (!peer) peer = &AddPeer(address, port, socketId, now);
    peer->lastHeard = now;
    // Overwrites the oldest number once the ring has gone round.
    peer->received[peer->nextWrite] = sequence;
    peer->nextWrite = uint8_t((peer->nextWrite + 1) % RELY_RING_SIZE);
    // Sends at 254 waiting, without the timer. One more number would bring `nextWrite` round to
    // `firstUnacknowledged`, and a full ring would look like an empty one.
    if (peer->Waiting() == RELY_RING_SIZE - 1) SendAcknowledgements(*peer);
    return true;
}

void Acknowledge(const uint8_t* numbers, int32_t count, const char* address, int32_t port, int32_t socketId)
{
    for (int32_t i = 0; i < count; i++) {
        auto found = g_resendIndex.find(Net_ReadWord(numbers + 4 * i));
        // Numbers already acknowledged or dropped are no longer indexed and are passed over.
        if (found == g_resendIndex.end()) continue;
        // Only the peer it went to may acknowledge it: a CRC is no signature.
        const RelyResend& entry = *found->second;
        if (entry.port != port || entry.socketId != socketId || entry.address != address) continue;
        // The list entry goes first because its iterator is stored in the index entry. `entry`
        // refers to freed memory from here on, so the peer is looked up by the arguments.
        g_resends.erase(found->second);
        g_resendIndex.erase(found);
        if (RelyPeer* peer = FindPeer(address, port, socketId)) peer->acknowledgedOurs = true;
    }
}

// An acknowledgement list is resent only to a peer that has acknowledged ours: a datagram
// with a forged sender draws one list at most.
bool Resendable(const RelyResend& entry)
{
    // Offset 4 is the type byte. Payloads pass at once; a list whose peer has been forgotten is
    // refused, and Rely_Update then drops it.
    if (entry.datagram[4] != RELY_ACKNOWLEDGEMENTS) return true;
    const RelyPeer* peer = FindPeer(entry.address.c_str(), entry.port, entry.socketId);
    return peer && peer->acknowledgedOurs;
}

void Drop(std::list<RelyResend>::iterator entry)
{
    // The index goes first, as its key is read from the list entry. The caller's iterator is
    // invalid afterwards.
    g_resendIndex.erase(entry->sequence);
    g_resends.erase(entry);
}
} // namespace

int32_t Rely_Send(int32_t socketId, const char* address, int32_t port, const void* bytes, int32_t count)
{
    // A negative count is sent as an empty payload.
    const int32_t sent = SendSequenced(socketId, address ? address : "", port, RELY_SEQUENCED,
                                       static_cast<const uint8_t*>(bytes), size_t(std::max(count, 0)));
    // The header is taken off again: 100 payload bytes go out as 112 and return 100. A count from
    // 0 to 11 becomes -4. A failure result does not cancel the datagram, which stays on the resend
    // list.
    if (sent >= RELY_HEADER_SIZE) return sent - RELY_HEADER_SIZE;
    return sent < 0 ? sent : -4;
}

const uint8_t* Rely_Receive(int32_t socketId, const uint8_t* datagram, int32_t length, const char* address,
                            int32_t port, int32_t* payloadSize)
{
    *payloadSize = 0;
    // The type is read only when 8 bytes are there. A datagram of 5 bytes counts as type 0 and
    // fails the 8-byte minimum below; one of 10 bytes with type 1 fails the 12-byte minimum.
    const uint8_t type = length >= 8 ? datagram[4] : 0;
    const int32_t header = type == RELY_SEQUENCED || type == RELY_ACKNOWLEDGEMENTS ? RELY_HEADER_SIZE : 8;
    if (length < header) {
        DebugConsole->Output("RELY: packet from %s:%d is too short for its header, discarding!\n", address, port);
        return nullptr;
    }
    // Checked before anything is filed, so a damaged datagram leaves no number in a ring and a
    // good resend of it is still accepted.
    if (CRC32_Compute(datagram + 4, length - 4) != Net_ReadWord(datagram)) {
        DebugConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address, port);
        return nullptr;
    }
    switch (type) {
    case RELY_PLAIN:
        *payloadSize = length - 8;
        // Points into the caller's datagram, so it is good only as long as that buffer.
        return datagram + 8;
    case RELY_SEQUENCED:
        if (!File(Net_ReadWord(datagram + 8), address, port, socketId)) return nullptr;
        *payloadSize = length - RELY_HEADER_SIZE;
        return datagram + RELY_HEADER_SIZE;
    case RELY_ACKNOWLEDGEMENTS:
        // A list is filed like a payload, so a repeated one is not applied twice. The division
        // ignores a partial last number: 10 bytes after the header give 2.
        if (File(Net_ReadWord(datagram + 8), address, port, socketId))
            Acknowledge(datagram + RELY_HEADER_SIZE, (length - RELY_HEADER_SIZE) / 4, address, port, socketId);
        return nullptr;
    default:
        DebugConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address, port);
        return nullptr;
    }
}

void Rely_Update()
{
    const int64_t now = Clock_GetMicroseconds();
    for (RelyPeer& peer : g_peers) {
        if (peer.Waiting() > 0 && now - peer.lastAcknowledgement > RELY_ACK_INTERVAL_US) SendAcknowledgements(peer);
    }
    // Comes after the sends above, so a silent peer whose last numbers have just been listed can
    // go in the same pass.
    std::erase_if(g_peers, [&](const RelyPeer& peer) {
        return peer.Waiting() == 0 && now - peer.lastHeard > RELY_PEER_EXPIRY_US;
    });

    // A resent entry goes to the tail with the time of now, so the walk ends there.
    while (!g_resends.empty() && now - g_resends.front().lastSend > RELY_RESEND_INTERVAL_US) {
        auto entry = g_resends.begin();
        // Ten resends on top of the first send make 11 transmissions, so an entry is dropped no
        // sooner than 33 seconds after it was first sent.
        if (entry->resends >= RELY_MAX_RESENDS) {
            DebugConsole->Output("RELY: packet %d to %s:%d was never acknowledged, dropped\n",
                                 int32_t(entry->sequence), entry->address.c_str(), entry->port);
            Drop(entry);
            continue;
        }
        // Resendable is asked first, so a refused list is never sent. A failed send ends the
        // retries at once.
        if (!Resendable(*entry) || RawSend(entry->socketId, entry->address, entry->port, entry->datagram) < 0) {
            Drop(entry);
            continue;
        }
        entry->resends++;
        entry->lastSend = now;
        // Moves the node without copying it, which keeps the iterator in the index valid.
        g_resends.splice(g_resends.end(), g_resends, entry);
    }
}

void Rely_ForgetSocket(int32_t socketId)
{
    std::erase_if(g_peers, [&](const RelyPeer& peer) { return peer.socketId == socketId; });
    for (auto entry = g_resends.begin(); entry != g_resends.end();) {
        // Taken before Drop, which would leave nothing to step on from.
        auto next = std::next(entry);
        if (entry->socketId == socketId) Drop(entry);
        entry = next;
    }
}

void Rely_Reset()
{
    g_peers.clear();
    // The index holds iterators into this list, so the two are cleared together.
    g_resends.clear();
    g_resendIndex.clear();
    g_sequence = 1;
}
