// The event map of an object: (event type, subtype) keys to shared event records, an
// open-addressing table with Robin Hood probing like the engine's integer-key map.
#pragma once

#include <cstdint>

class CEvent;

// Type in the high word, subtype in the low word.
inline int64_t Event_Key(int32_t type, int32_t subtype)
{
    return int64_t((uint64_t(uint32_t(type)) << 32) | uint64_t(uint32_t(subtype)));
}
inline int32_t Event_KeyType(int64_t key) { return int32_t(uint64_t(key) >> 32); }
inline int32_t Event_KeySubtype(int64_t key) { return int32_t(uint32_t(uint64_t(key))); }

// The events that the frame passes and an instance's life raise again and again, each
// with a fixed place in a map's direct table, so that finding one is an index: Create,
// Destroy, Clean Up, Pre-Create, Alarm 0-11, Step, Begin Step, End Step, Other 0-25 (room
// and game, lives, animation and path ends, health, user events) and the eight Draw
// events. -1 for every other (type, subtype), which is looked up by hash.
constexpr int32_t EVENT_SLOT_COUNT = 53;
inline int32_t Event_Slot(int32_t type, int32_t subtype)
{
    auto within = [subtype](int32_t count, int32_t first) {
        return uint32_t(subtype) < uint32_t(count) ? first + subtype : -1;
    };
    switch (type) {
    case 0: return within(1, 0);  // Create
    case 1: return within(1, 1);  // Destroy
    case 12: return within(1, 2); // Clean Up
    case 14: return within(1, 3); // Pre-Create
    case 2: return within(12, 4); // Alarm 0-11
    case 3: return within(3, 16); // the three Step events
    case 7: return within(26, 19); // Other 0-25
    case 8:
        if (subtype == 0) return 45;
        if (subtype == 64) return 46;
        return subtype >= 72 && subtype <= 77 ? 47 + (subtype - 72) : -1;
    default: return -1;
    }
}

class CEventMap {
public:
    struct Entry {
        CEvent* value;
        int64_t key;
        uint32_t hash; // 0: empty
    };

    explicit CEventMap(int capacity = 8);
    ~CEventMap();
    CEventMap(const CEventMap&) = delete;
    CEventMap& operator=(const CEventMap&) = delete;

    // The stored hash of a key; never 0, which marks an empty entry.
    static uint32_t Hash(int64_t key);

    CEvent* Find(int64_t key) const;
    // The same answer as Find, by index for the events with a slot.
    CEvent* FindEvent(int32_t type, int32_t subtype) const
    {
        int32_t slot = Event_Slot(type, subtype);
        if (slot < 0) return Find(Event_Key(type, subtype));
        return m_slots ? m_slots[slot] : nullptr;
    }
    // The event at a slot (Event_Slot), or null.
    CEvent* AtSlot(int32_t slot) const { return m_slots ? m_slots[slot] : nullptr; }
    // A key already present takes the new value.
    void Insert(int64_t key, CEvent* value);
    bool Erase(int64_t key);
    void Clear();
    // Occupied entries in position order; the cursor starts at 0.
    // Read-only, so that every change goes through Insert, Erase or Clear and the direct
    // table follows.
    const Entry* Next(int& cursor) const;

    int Count() const { return m_used; }
    int Capacity() const { return int(m_capacity); }

private:
    int Position(int64_t key) const;
    void Place(Entry item);
    void Grow();

    // Kept beside the entries by every change; made on the first event that has a slot.
    void SetSlot(int64_t key, CEvent* value);

    Entry* m_entries;
    CEvent** m_slots = nullptr;
    uint32_t m_capacity;
    uint32_t m_mask;
    int32_t m_used = 0;
    int32_t m_threshold;
};
