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
    // A key already present takes the new value.
    void Insert(int64_t key, CEvent* value);
    bool Erase(int64_t key);
    void Clear();
    // Occupied entries in position order; the cursor starts at 0.
    Entry* Next(int& cursor);

    int Count() const { return m_used; }
    int Capacity() const { return int(m_capacity); }

private:
    int Position(int64_t key) const;
    void Place(Entry item);
    void Grow();

    Entry* m_entries;
    uint32_t m_capacity;
    uint32_t m_mask;
    int32_t m_used = 0;
    int32_t m_threshold;
};
