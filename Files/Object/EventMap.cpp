// The event map: 64-bit keys, golden-ratio hash, Robin Hood probing, backward-shift erase.
#include "Files/Object/EventMap.h"

#include "Platform/MemoryManager.h"

#include <cstring>
#include <utility>

namespace {
// Maps 64-bit event keys to event pointers in a power-of-two table, and mirrors the events that
// have a fixed slot in a direct array. Lookup and erase share one probe walk, which relies on the
// order that insertion keeps among colliding entries. Insert, erase and clear change both tables
// together, so an indexed lookup and a hashed one agree. The events pointed to are not deleted
// here.
const char* const kSource = "Files\\Object\\EventMap";

CEventMap::Entry* NewEntries(uint32_t capacity)
{
    // Entries must arrive zeroed, because a hash of 0 is what marks a position as empty.
    return static_cast<CEventMap::Entry*>(
        Memory_Alloc(capacity * uint32_t(sizeof(CEventMap::Entry)), kSource, __LINE__, true));
}

// Rounds down: 8 entries give 4, and since Insert grows when the count is above that, the sixth
// key doubles the table to 16.
int32_t ThresholdOf(uint32_t capacity) { return int32_t(double(capacity) * 0.6); }
} // namespace

CEventMap::CEventMap(int capacity)
{
    uint32_t n = 1;
    while (n < uint32_t(capacity < 1 ? 1 : capacity)) n <<= 1;
    m_capacity = n;
    m_mask = n - 1;
    m_threshold = ThresholdOf(n);
    m_entries = NewEntries(n);
}

CEventMap::~CEventMap()
{
    Memory_Free(m_entries);
    Memory_Free(m_slots);
}

void CEventMap::SetSlot(int64_t key, CEvent* value)
{
    int32_t slot = Event_Slot(Event_KeyType(key), Event_KeySubtype(key));
    if (slot < 0) return;
    if (!m_slots) {
        // Clearing a slot needs no array, so erasing does not allocate one.
        if (!value) return;
        m_slots = static_cast<CEvent**>(
            Memory_Alloc(uint32_t(EVENT_SLOT_COUNT * sizeof(CEvent*)), kSource, __LINE__, true));
    }
    m_slots[slot] = value;
}

uint32_t CEventMap::Hash(int64_t key)
{
    uint64_t product = uint64_t(key) * 0x9e3779b97f4a7c55ull;
    // Key 0 gives hash 1, so in a table of 8 its home is position 1.
    uint32_t hash = (uint32_t(product >> 32) + 1) & 0x7fffffffu;
    // A key whose hash folds to 0 would look like an empty entry and never be found.
    return hash ? hash : 0x7fffffffu;
}

int CEventMap::Position(int64_t key) const
{
    uint32_t hash = Hash(key);
    uint32_t p = hash & m_mask;
    for (uint32_t d = 0;; ++d, p = (p + 1) & m_mask) {
        const Entry& e = m_entries[p];
        if (e.hash == 0) return -1;
        if (e.hash == hash && e.key == key) return int(p);
        // Place would have displaced a resident closer to its home than this probe is, so the key
        // cannot lie further on.
        if (d > ((p - e.hash) & m_mask)) return -1;
    }
}

CEvent* CEventMap::Find(int64_t key) const
{
    int p = Position(key);
    return p < 0 ? nullptr : m_entries[p].value;
}

void CEventMap::Place(Entry item)
{
    uint32_t p = item.hash & m_mask;
    for (uint32_t d = 0;; ++d, p = (p + 1) & m_mask) {
        Entry& e = m_entries[p];
        if (e.hash == 0) {
            e = item;
            m_used++;
            return;
        }
        if (e.hash == item.hash && e.key == item.key) {
            e.value = item.value;
            return;
        }
        uint32_t resident = (p - e.hash) & m_mask;
        // The displaced entry becomes the one to place, and its own distance carries on from here.
        if (resident < d) {
            std::swap(item, e);
            d = resident;
        }
    }
}

void CEventMap::Grow()
{
    Entry* old = m_entries;
    uint32_t oldCapacity = m_capacity;
    m_capacity *= 2;
    m_mask = m_capacity - 1;
    m_threshold = ThresholdOf(m_capacity);
    m_entries = NewEntries(m_capacity);
    // Place counts the entries again as it moves them; the stored hashes are reused, and the
    // direct array stays valid.
    m_used = 0;
    for (uint32_t i = 0; i < oldCapacity; i++)
        if (old[i].hash) Place(old[i]);
    Memory_Free(old);
}

void CEventMap::Insert(int64_t key, CEvent* value)
{
    if (m_used > m_threshold) Grow();
    Place(Entry{value, key, Hash(key)});
    SetSlot(key, value);
}

bool CEventMap::Erase(int64_t key)
{
    int position = Position(key);
    if (position < 0) return false;
    uint32_t a = uint32_t(position);
    for (;;) {
        uint32_t c = (a + 1) & m_mask;
        const Entry& e = m_entries[c];
        // An empty position or an entry already at home ends the run; the ones before it move back
        // one, leaving no gap to cut a probe short.
        if (e.hash == 0 || ((c - e.hash) & m_mask) == 0) break;
        m_entries[a] = e;
        a = c;
    }
    m_entries[a] = Entry{};
    m_used--;
    SetSlot(key, nullptr);
    return true;
}

void CEventMap::Clear()
{
    for (uint32_t i = 0; i < m_capacity; i++) m_entries[i] = Entry{};
    m_used = 0;
    if (m_slots) std::memset(m_slots, 0, EVENT_SLOT_COUNT * sizeof(CEvent*));
}

const CEventMap::Entry* CEventMap::Next(int& cursor) const
{
    for (uint32_t p = cursor < 0 ? 0 : uint32_t(cursor); p < m_capacity; p++)
        if (m_entries[p].hash) {
            // The cursor is already past the returned entry, so an erase during the walk can shift
            // an unseen entry behind it.
            cursor = int(p) + 1;
            return &m_entries[p];
        }
    cursor = int(m_capacity);
    return nullptr;
}
