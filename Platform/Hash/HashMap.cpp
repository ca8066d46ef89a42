// Engine hash maps: the Robin Hood table shared by the integer, pointer and text forms.
#include "Platform/Hash/HashMap.h"

#include "Platform/Hash/HashAlloc.h"

#include <cstring>
#include <type_traits>
#include <utility>

struct HashMapCore {
    // Computed in single precision and truncated: 8 -> 4, 16 -> 9, 128 -> 76.
    static int32_t Threshold(uint32_t size) { return static_cast<int32_t>(static_cast<float>(size) * 0.6f); }

    // Masks need a power of two; anything else is rounded up. An integer map's empty entry
    // holds a key whose home is another entry, so it has two at least.
    template <class M>
    static uint32_t RoundSize(int size)
    {
        uint32_t n = std::is_same_v<M, CHashMapInt> ? 2 : 1;
        while (n < static_cast<uint32_t>(size) && n < (1u << 30))
            n <<= 1;
        return n;
    }

    template <class M>
    static void Init(M& m, int size)
    {
        const uint32_t n = RoundSize<M>(size);
        Hash_Free(m.m_entries);
        m.m_entries = NewEntries<M>(n);
        m.m_mask = n - 1;
        m.m_count = 0;
        m.m_threshold = Threshold(n);
    }

    // An empty entry is all zero, save an integer map's key (CHashMapInt::EmptyKey).
    template <class M>
    static typename M::Entry EmptyEntry(uint32_t position)
    {
        typename M::Entry e{};
        if constexpr (std::is_same_v<M, CHashMapInt>)
            e.key = CHashMapInt::EmptyKey(position);
        return e;
    }

    // Gives the empty entries of a zeroed table their keys: an integer map's
    // (CHashMapInt::EmptyKey), the other forms' being zero.
    template <class M>
    static void EmptyKeys(typename M::Entry* entries, uint32_t n)
    {
        if constexpr (std::is_same_v<M, CHashMapInt>)
            for (uint32_t p = 0; p < n; ++p)
                entries[p].key = CHashMapInt::EmptyKey(p);
    }

    template <class M>
    static typename M::Entry* NewEntries(uint32_t n)
    {
        auto* entries = static_cast<typename M::Entry*>(Hash_Alloc(sizeof(typename M::Entry) * n));
        EmptyKeys<M>(entries, n);
        return entries;
    }

    template <class M>
    static void Release(M& m)
    {
        Hash_Free(m.m_entries);
        m.m_entries = nullptr;
    }

    // Only an integer map can be canonical.
    template <class M>
    static bool GoesBefore(const M& m, const typename M::Entry& item, const typename M::Entry& e)
    {
        if constexpr (std::is_same_v<M, CHashMapInt>)
            return m.GoesBefore(item.hash, item.key, e);
        else
            return false;
    }

    // Places an item by Robin Hood probing, from position p at distance d when a find
    // has already walked that far; false when the same key was there and only its value
    // changed.
    template <class M>
    static bool Place(M& m, typename M::Entry item)
    {
        return Place(m, item, item.hash & m.m_mask, 0);
    }
    template <class M>
    static bool Place(M& m, typename M::Entry item, uint32_t p, uint32_t d)
    {
        using Entry = typename M::Entry;
        Entry* entries = m.m_entries;
        const uint32_t mask = m.m_mask;
        for (;; ++d, p = (p + 1) & mask) {
            Entry& e = entries[p];
            if (e.hash == 0) {
                e = item;
                return true;
            }
            const uint32_t r = (p - e.hash) & mask;
            if (r < d || (r == d && GoesBefore(m, item, e))) {
                std::swap(item, e);
                d = r;
            } else if (r == d && e.hash == item.hash && e.key == item.key) {
                e.value = item.value;
                return false;
            }
        }
    }

    template <class M>
    static void Grow(M& m)
    {
        using Entry = typename M::Entry;
        Entry* old = m.m_entries;
        const uint32_t oldSize = m.m_mask + 1;
        const uint32_t size = oldSize * 2;
        m.m_entries = NewEntries<M>(size);
        m.m_mask = size - 1;
        m.m_threshold = Threshold(size);
        for (uint32_t i = 0; i < oldSize; ++i)
            if (old[i].hash != 0)
                Place(m, old[i]);
        Hash_Free(old);
    }

    template <class M>
    static void Insert(M& m, typename M::Entry item)
    {
        if (m.m_count > m.m_threshold)
            Grow(m);
        ++m.m_count;
        if (!Place(m, item))
            --m.m_count;
    }

    // Insert of a key that a find left absent at position p, distance d: a grow starts the
    // placing over, as Insert's would.
    template <class M>
    static void InsertAbsent(M& m, typename M::Entry item, uint32_t p, uint32_t d)
    {
        if (m.m_count > m.m_threshold) {
            Grow(m);
            p = item.hash & m.m_mask;
            d = 0;
        }
        ++m.m_count;
        Place(m, item, p, d);
    }

    // Backward-shift deletion: displaced followers move back one place each, so every
    // probe chain stays unbroken without tombstones.
    template <class M>
    static void EraseAt(M& m, int position)
    {
        using Entry = typename M::Entry;
        if (position < 0 || static_cast<uint32_t>(position) > m.m_mask || m.m_entries[position].hash == 0)
            return;
        const uint32_t mask = m.m_mask;
        uint32_t a = static_cast<uint32_t>(position);
        for (;;) {
            const uint32_t c = (a + 1) & mask;
            const Entry& e = m.m_entries[c];
            if (e.hash == 0 || ((c - e.hash) & mask) == 0)
                break;
            m.m_entries[a] = e;
            a = c;
        }
        m.m_entries[a] = EmptyEntry<M>(a);
        --m.m_count;
    }

    template <class M>
    static typename M::Entry* Next(M& m, int& cursor)
    {
        for (uint32_t p = cursor < 0 ? 0 : static_cast<uint32_t>(cursor); p <= m.m_mask; ++p) {
            if (m.m_entries[p].hash != 0) {
                cursor = static_cast<int>(p) + 1;
                return &m.m_entries[p];
            }
        }
        cursor = static_cast<int>(m.m_mask) + 1;
        return nullptr;
    }
};

// ---- CHashMapInt ----

void* CHashMapInt::operator new(size_t size) { return Hash_Alloc(size); }
void CHashMapInt::operator delete(void* map) { Hash_Free(map); }

CHashMapInt::CHashMapInt(int size) { HashMapCore::Init(*this, size); }
CHashMapInt::CHashMapInt(int size, bool canonical) : m_canonical(canonical) { HashMapCore::Init(*this, size); }
CHashMapInt::~CHashMapInt() { HashMapCore::Release(*this); }
void CHashMapInt::Init(int size) { HashMapCore::Init(*this, size); }
void CHashMapInt::Grow() { HashMapCore::Grow(*this); }
void CHashMapInt::EraseAt(int position) { HashMapCore::EraseAt(*this, position); }

void CHashMapInt::Clear()
{
    std::memset(static_cast<void*>(m_entries), 0, sizeof(Entry) * (m_mask + 1));
    HashMapCore::EmptyKeys<CHashMapInt>(m_entries, m_mask + 1);
    m_count = 0;
}

void CHashMapInt::Insert(int32_t key, void* value)
{
    HashMapCore::Insert(*this, Entry{value, key, HashMap_StoredHash(Hash_Int(key))});
}

void CHashMapInt::InsertAbsent(Entry item, uint32_t position, uint32_t distance)
{
    HashMapCore::InsertAbsent(*this, item, position, distance);
}

CHashMapInt::Entry* CHashMapInt::Next(int& cursor, int32_t* key)
{
    Entry* e = HashMapCore::Next(*this, cursor);
    if (e && key)
        *key = e->key;
    return e;
}

CHashMapInt::Entry* CHashMapInt::NextTake(int& cursor, int32_t* key)
{
    Entry* e = Next(cursor, key);
    if (e) {
        // The value stays for the caller to read.
        e->hash = 0;
        e->key = EmptyKey(static_cast<uint32_t>(cursor - 1));
        --m_count;
    }
    return e;
}

CHashMapInt::Entry* CHashMapInt::NextCounted(HashMapCursor& cursor, int32_t* key)
{
    if (cursor.seen >= m_count)
        return nullptr;
    Entry* e = Next(cursor.position, key);
    if (e)
        ++cursor.seen;
    return e;
}

// ---- CHashMapPtr ----

CHashMapPtr::CHashMapPtr(int size) { HashMapCore::Init(*this, size); }
CHashMapPtr::~CHashMapPtr() { HashMapCore::Release(*this); }
void CHashMapPtr::Init(int size) { HashMapCore::Init(*this, size); }
void CHashMapPtr::Grow() { HashMapCore::Grow(*this); }
void CHashMapPtr::EraseAt(int position) { HashMapCore::EraseAt(*this, position); }

void CHashMapPtr::Insert(const void* key, void* value)
{
    HashMapCore::Insert(*this, Entry{value, key, HashMap_PointerHash(key)});
}

void CHashMapPtr::Remove(const void* key)
{
    const int position = Find(key);
    if (position >= 0)
        EraseAt(position);
}

CHashMapPtr::Entry* CHashMapPtr::Next(int& cursor, const void** key)
{
    Entry* e = HashMapCore::Next(*this, cursor);
    if (e && key)
        *key = e->key;
    return e;
}

// ---- CHashMapStr ----

CHashMapStr::CHashMapStr(int size) { HashMapCore::Init(*this, size); }
CHashMapStr::~CHashMapStr() { HashMapCore::Release(*this); }
void CHashMapStr::Init(int size) { HashMapCore::Init(*this, size); }
void CHashMapStr::Grow() { HashMapCore::Grow(*this); }
void CHashMapStr::EraseAt(int position) { HashMapCore::EraseAt(*this, position); }

int CHashMapStr::FindByHash(const char* text) const
{
    size_t length;
    return HashMap_Probe(m_entries, m_mask, HashMap_StoredHash(Hash_Murmur3Scan(text, &length)),
                         [](const Entry&) { return true; });
}

void CHashMapStr::Insert(const char* text, intptr_t value)
{
    const size_t length = std::strlen(text);
    HashMapCore::Insert(*this,
                        Entry{value, text, HashMap_StoredHash(Hash_Murmur3Text(text, length)), static_cast<uint32_t>(length)});
}

CHashMapStr::Entry* CHashMapStr::EntryAt(int n, const char** key)
{
    if (n < 0)
        return nullptr;
    int cursor = 0;
    while (Entry* e = HashMapCore::Next(*this, cursor)) {
        if (n-- == 0) {
            if (key)
                *key = e->key;
            return e;
        }
    }
    return nullptr;
}
