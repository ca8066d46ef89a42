// Engine hash maps: open addressing with Robin Hood probing, keyed by integers
// (CHashMapInt), by pointers (CHashMapPtr, the collector's object sets) and by
// zero-terminated texts (CHashMapStr). Sizes are powers of two; the maps grow at
// 0.6 load and never shrink.
#pragma once

#include "Platform/Hash/Hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Hash 0 marks an empty entry, and every stored hash has its top bit clear. A key
// whose hash folds to 0 would never be found again, so it is stored under this one.
constexpr uint32_t kHashMapZeroHash = 0x7fffffffu;

inline uint32_t HashMap_StoredHash(uint32_t hash)
{
    hash &= 0x7fffffffu;
    return hash ? hash : kHashMapZeroHash;
}

// The whole pointer takes part: objects far apart in the address space stay apart.
inline uint32_t HashMap_PointerHash(const void* key)
{
    const uint64_t v = static_cast<uint64_t>((reinterpret_cast<intptr_t>(key) >> 8) + 1);
    return HashMap_StoredHash(static_cast<uint32_t>(v) ^ static_cast<uint32_t>(v >> 32));
}

// The rest of a Robin Hood lookup whose key is not at its home position p: on until an
// empty entry, or until the probe has gone further than the resident it is looking at.
template <class Entry, class Match>
inline int HashMap_ProbeOn(const Entry* entries, uint32_t mask, uint32_t hash, Match match, int p)
{
    for (uint32_t distance = 0;
         entries[p].hash != 0 && distance <= ((static_cast<uint32_t>(p) - entries[p].hash) & mask); ++distance) {
        p = static_cast<int>((static_cast<uint32_t>(p) + 1) & mask);
        if (entries[p].hash == hash && match(entries[p]))
            return p;
    }
    return -1;
}

// From this many entries a table lies mostly outside the core's own caches (a text map's is
// 384 KB), where a wrong guess of a lookup's branch throws away the misses of the lookups
// after it already on their way.
constexpr uint32_t kHashMapLargeSize = 16384;

// Robin Hood lookup shared by the three forms. Most keys sit at their home position, so
// that one is tried first; an empty entry, whose hash is 0, never matches. Most of the
// other keys sit at the next, and a third of all are elsewhere than home: a large table
// takes home or next by the hash at home, without a branch. An entry of this hash next to
// home has an occupied home before it, so the probe would have gone on to it.
template <class Entry, class Match>
inline int HashMap_Probe(const Entry* entries, uint32_t mask, uint32_t hash, Match match)
{
    // Signed positions, as the caller's At takes them, so that both index alike.
    const int home = static_cast<int>(hash & mask);
    int p = home;
    if (mask >= kHashMapLargeSize - 1)
        p = static_cast<int>((hash + (entries[home].hash != hash)) & mask);
    if (entries[p].hash != hash || !match(entries[p])) [[unlikely]]
        return HashMap_ProbeOn(entries, mask, hash, match, home);
    return p;
}

// The same word at `at` in both texts.
template <typename Word>
inline bool HashMap_SameWord(const char* a, const char* b, size_t at)
{
    Word wa, wb;
    std::memcpy(&wa, a + at, sizeof wa);
    std::memcpy(&wb, b + at, sizeof wb);
    return wa == wb;
}

// Equal bytes of two texts of the same length. Names are short: two overlapping word
// compares settle most of them without a call.
inline bool HashMap_SameText(const char* a, const char* b, size_t length)
{
    if (length >= 8 && length <= 16)
        return HashMap_SameWord<uint64_t>(a, b, 0) && HashMap_SameWord<uint64_t>(a, b, length - 8);
    if (length >= 4 && length < 8)
        return HashMap_SameWord<uint32_t>(a, b, 0) && HashMap_SameWord<uint32_t>(a, b, length - 4);
    return std::memcmp(a, b, length) == 0;
}

// Cursor of the counted walk: stops once it has seen as many entries as the map holds.
struct HashMapCursor {
    int position = 0;
    int seen = 0;
};

// Integer keys: script-object slot ids, child object indexes.
class CHashMapInt {
public:
    // The value holds a full 64-bit pointer, so an entry is 16 bytes rather than three words.
    struct Entry {
        void* value;
        int32_t key;
        uint32_t hash;
    };

    explicit CHashMapInt(int size);
    // A canonical map keeps the entries of one home in order of hash, then key, so that
    // its layout (and so its walk) depends only on its size and keys, never on the order
    // they came in or on its grows and erases: made at a size, it lays out as one grown to it.
    CHashMapInt(int size, bool canonical);
    ~CHashMapInt();
    CHashMapInt(const CHashMapInt&) = delete;
    CHashMapInt& operator=(const CHashMapInt&) = delete;
    // Every script object keeps its variables in one: the record comes from the memory
    // manager's pools, cheaper than the system heap and as free to give back from any thread.
    static void* operator new(size_t size);
    static void operator delete(void* map);

    // Drops every entry and starts over with `size` empty ones.
    void Init(int size);

    // Position of the key's entry, or -1. The key is compared as well as the hash: k and
    // k + 2^31 share the 31-bit hash, and so does the key stored under kHashMapZeroHash.
    int Find(int32_t key) const
    {
        const uint32_t hash = Hash_Int(key);
        // Most keys sit at their home. Keys are unique, and no empty entry holds a key whose
        // home it is (EmptyKey), so an entry holding the key at its home is its entry.
        const int home = static_cast<int>(hash & m_mask);
        if (m_entries[home].key == key) [[likely]]
            return home;
        return HashMap_Probe(m_entries, m_mask, HashMap_StoredHash(hash),
                             [key](const Entry& e) { return e.key == key; });
    }
    void Insert(int32_t key, void* value);
    // The key's entry; null when it was absent and has been inserted with the value
    // make() gives, exactly as Insert would have placed it. One probe, where a Find and
    // then an Insert walk it twice.
    template <class Make>
    Entry* FindOrInsert(int32_t key, Make make)
    {
        const uint32_t hash = HashMap_StoredHash(Hash_Int(key));
        uint32_t p = hash & m_mask, d = 0;
        // As Find's probe: on until an empty entry, or a resident nearer its home than
        // this key would be (in a canonical map, or one of its home that it goes before).
        for (; m_entries[p].hash != 0; ++d, p = (p + 1) & m_mask) {
            const Entry& e = m_entries[p];
            const uint32_t r = (p - e.hash) & m_mask;
            if (r < d || (r == d && GoesBefore(hash, key, e)))
                break;
            if (e.hash == hash && e.key == key)
                return &m_entries[p];
        }
        // Mostly the find stops at an empty entry, where the key goes when no grow is due.
        if (m_entries[p].hash == 0 && m_count <= m_threshold) {
            m_entries[p] = Entry{make(), key, hash};
            ++m_count;
        } else {
            InsertAbsent(Entry{make(), key, hash}, p, d);
        }
        return nullptr;
    }
    // An empty or out-of-range position is ignored.
    void EraseAt(int position);
    // Empties every entry; the size stays.
    void Clear();
    void Grow();

    // Walks occupied entries in position order; the cursor starts at 0.
    Entry* Next(int& cursor, int32_t* key = nullptr);
    // As Next, and empties the entry it returns (for draining the whole map).
    Entry* NextTake(int& cursor, int32_t* key = nullptr);
    Entry* NextCounted(HashMapCursor& cursor, int32_t* key = nullptr);

    Entry& At(int position) { return m_entries[position]; }
    const Entry& At(int position) const { return m_entries[position]; }
    int Size() const { return static_cast<int>(m_mask) + 1; }
    int Count() const { return m_count; }
    int Threshold() const { return m_threshold; }

private:
    friend struct HashMapCore;
    // Hash_Int's multiplier times this is 1 (mod 2^32).
    static constexpr uint32_t kInverseOfHashMultiplier = [] {
        uint32_t x = kHashIntMultiplier;
        for (int i = 0; i < 5; ++i) x *= 2u - kHashIntMultiplier * x;
        return x;
    }();
    static_assert(kInverseOfHashMultiplier * kHashIntMultiplier == 1u);

    // The key an empty entry at a position holds: the one whose hash is the position + 1,
    // so at home one place on (a map has two entries at least).
    static int32_t EmptyKey(uint32_t position) { return static_cast<int32_t>(position * kInverseOfHashMultiplier); }

    void InsertAbsent(Entry item, uint32_t position, uint32_t distance);
    // Whether a key of this hash placed among the entries of its home goes before e.
    bool GoesBefore(uint32_t hash, int32_t key, const Entry& e) const
    {
        return m_canonical && (hash < e.hash || (hash == e.hash && key < e.key));
    }

    uint32_t m_mask = 0;
    int32_t m_count = 0;
    int32_t m_threshold = 0;
    bool m_canonical = false;
    Entry* m_entries = nullptr;
};

// Pointer keys: the collector's sets of objects (object -> object).
class CHashMapPtr {
public:
    // Key and value are full pointers: an entry is 24 bytes.
    struct Entry {
        void* value;
        const void* key;
        uint32_t hash;
    };

    explicit CHashMapPtr(int size);
    ~CHashMapPtr();
    CHashMapPtr(const CHashMapPtr&) = delete;
    CHashMapPtr& operator=(const CHashMapPtr&) = delete;

    void Init(int size);
    int Find(const void* key) const
    {
        return HashMap_Probe(m_entries, m_mask, HashMap_PointerHash(key),
                             [key](const Entry& e) { return e.key == key; });
    }
    void Insert(const void* key, void* value);
    void EraseAt(int position);
    // Forgets the pointer when present.
    void Remove(const void* key);
    void Grow();
    Entry* Next(int& cursor, const void** key = nullptr);

    Entry& At(int position) { return m_entries[position]; }
    const Entry& At(int position) const { return m_entries[position]; }
    int Size() const { return static_cast<int>(m_mask) + 1; }
    int Count() const { return m_count; }
    int Threshold() const { return m_threshold; }

private:
    friend struct HashMapCore;
    uint32_t m_mask = 0;
    int32_t m_count = 0;
    int32_t m_threshold = 0;
    Entry* m_entries = nullptr;
};

// Text keys: variable names, built-in variable names, resource names. The map keeps
// the caller's text pointer; the text must outlive its entry. Texts are shorter than
// 4 GB (script strings count their length in 31 bits).
class CHashMapStr {
public:
    // The key is a full text pointer and the value pointer-wide: an entry is 24 bytes,
    // and the key's length fits in what would be padding. A find compares the hash, then
    // the length, and only then the bytes.
    struct Entry {
        intptr_t value;
        const char* key;
        uint32_t hash;
        uint32_t length;
    };

    explicit CHashMapStr(int size);
    ~CHashMapStr();
    CHashMapStr(const CHashMapStr&) = delete;
    CHashMapStr& operator=(const CHashMapStr&) = delete;

    void Init(int size);
    // Matches equal texts.
    int Find(const char* text) const
    {
        size_t length;
        const uint32_t hash = HashMap_StoredHash(Hash_Murmur3Scan(text, &length));
        const auto stored = static_cast<uint32_t>(length);
        return HashMap_Probe(m_entries, m_mask, hash, [=](const Entry& e) {
            return e.length == stored && HashMap_SameText(e.key, text, length);
        });
    }
    // Decides by the 31-bit hash alone (the built-in variable map): of two texts with
    // the same hash, the first reached wins.
    int FindByHash(const char* text) const;
    // Replaces the value only for the very same text pointer: the same text from
    // another buffer gets an entry of its own.
    void Insert(const char* text, intptr_t value);
    void EraseAt(int position);
    void Grow();
    // The n-th occupied entry in position order (0-based), or null.
    Entry* EntryAt(int n, const char** key = nullptr);

    Entry& At(int position) { return m_entries[position]; }
    const Entry& At(int position) const { return m_entries[position]; }
    int Size() const { return static_cast<int>(m_mask) + 1; }
    int Count() const { return m_count; }
    int Threshold() const { return m_threshold; }

private:
    friend struct HashMapCore;
    uint32_t m_mask = 0;
    int32_t m_count = 0;
    int32_t m_threshold = 0;
    Entry* m_entries = nullptr;
};
