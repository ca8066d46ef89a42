// CChainedHashMap: integer keys in chained buckets (instances by id, objects by index).
// A new node goes to the end of its bucket; the map never grows.
#pragma once

#include <cstdint>

// The untyped part of the map, kept out of line.
class CChainedHashMapBase {
public:
    struct Node {
        Node* prev;
        Node* next;
        int32_t key;
        void* value;
    };
    struct Bucket {
        Node* first;
        Node* last;
    };

    CChainedHashMapBase(const CChainedHashMapBase&) = delete;
    CChainedHashMapBase& operator=(const CChainedHashMapBase&) = delete;

    // Unlinks and frees the first node with the key; false when there is none.
    bool Remove(int32_t key);
    int Count() const { return m_count; }
    // Asks the processor for the first node of the key's bucket, ahead of a lookup.
    void Prefetch(int32_t key) const { __builtin_prefetch(m_buckets[static_cast<uint32_t>(key) & m_mask].first); }
    int BucketCount() const { return static_cast<int>(m_mask) + 1; }

protected:
    // `buckets` is rounded up to a power of two.
    explicit CChainedHashMapBase(int buckets);
    ~CChainedHashMapBase();

    void* FindValue(int32_t key) const
    {
        for (const Node* n = m_buckets[static_cast<uint32_t>(key) & m_mask].first; n; n = n->next)
            if (n->key == key)
                return n->value;
        return nullptr;
    }
    void Append(int32_t key, void* value);
    // Frees every node, buckets from last to first, handing each value to `release`
    // when it is given. A bucket is detached before its values are released, so a
    // value's destructor may safely look itself up or remove itself.
    void ClearWith(void (*release)(void*));
    static void FreeValue(void* value);

    Bucket* m_buckets;
    uint32_t m_mask;
    int32_t m_count = 0;
};

template <class T>
class CChainedHashMap : public CChainedHashMapBase {
public:
    explicit CChainedHashMap(int buckets) : CChainedHashMapBase(buckets) {}

    // The value of the first node with the key, or null.
    T* Find(int32_t key) const { return static_cast<T*>(FindValue(key)); }
    void Insert(int32_t key, T* value) { Append(key, value); }

    // Frees every node. Mode 1 also deletes each value (through its virtual destructor),
    // mode 2 frees each value's memory, mode 3 destroys and then frees each value; any
    // other mode leaves the values alone.
    void Clear(int mode)
    {
        switch (mode) {
        case 1: ClearWith([](void* v) { delete static_cast<T*>(v); }); break;
        case 2: ClearWith(&FreeValue); break;
        case 3:
            ClearWith([](void* v) {
                static_cast<T*>(v)->~T();
                FreeValue(v);
            });
            break;
        default: ClearWith(nullptr); break;
        }
    }
};
