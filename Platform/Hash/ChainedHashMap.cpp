// CChainedHashMap: bucket chains, appending, removal and clearing.
#include "Platform/Hash/ChainedHashMap.h"

#include "Platform/Hash/HashAlloc.h"

// Keeps integer keys in doubly linked bucket chains, the bucket being picked by the key's low
// bits. Appending never looks for an equal key, so duplicates coexist: lookup and removal take the
// oldest, and removing it uncovers the next. Destruction frees the nodes but leaves the values
// alone.
CChainedHashMapBase::CChainedHashMapBase(int buckets)
{
    // Zero gives one bucket and 100 gives 128, so the mask is 127.
    uint32_t n = 1;
    while (n < static_cast<uint32_t>(buckets) && n < (1u << 30))
        n <<= 1;
    // Append relies on the zeroed storage: null ends mean an empty chain.
    m_buckets = static_cast<Bucket*>(Hash_Alloc(sizeof(Bucket) * n));
    m_mask = n - 1;
}

CChainedHashMapBase::~CChainedHashMapBase()
{
    ClearWith(nullptr);
    Hash_Free(m_buckets);
}

void CChainedHashMapBase::Append(int32_t key, void* value)
{
    // The unsigned cast keeps negative keys in range: -1 with mask 7 lands in bucket 7.
    Bucket& b = m_buckets[static_cast<uint32_t>(key) & m_mask];
    Node* node = static_cast<Node*>(Hash_Alloc(sizeof(Node)));
    node->prev = b.last;
    node->next = nullptr;
    node->key = key;
    node->value = value;
    if (b.last)
        b.last->next = node;
    else
        b.first = node;
    b.last = node;
    ++m_count;
}

bool CChainedHashMapBase::Remove(int32_t key)
{
    Bucket& b = m_buckets[static_cast<uint32_t>(key) & m_mask];
    for (Node* n = b.first; n; n = n->next) {
        if (n->key != key)
            continue;
        if (n->prev)
            n->prev->next = n->next;
        else
            b.first = n->next;
        if (n->next)
            n->next->prev = n->prev;
        else
            b.last = n->prev;
        Hash_Free(n);
        --m_count;
        return true;
    }
    return false;
}

void CChainedHashMapBase::ClearWith(void (*release)(void*))
{
    for (uint32_t i = m_mask + 1; i-- > 0;) {
        Node* n = m_buckets[i].first;
        m_buckets[i] = Bucket{};
        while (n) {
            // Link and value must be read before the node is freed.
            Node* next = n->next;
            void* value = n->value;
            Hash_Free(n);
            --m_count;
            if (release)
                release(value);
            n = next;
        }
    }
}

void CChainedHashMapBase::FreeValue(void* value)
{
    Hash_Free(value);
}
