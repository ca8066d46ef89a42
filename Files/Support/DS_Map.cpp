// Maps: a fixed-size chained hash table keyed by the CRC-32 of the key's bytes.
#include "Files/Support/DataStructures.h"

#include "Files/Base/Crc32.h"
#include "Files/Support/DS_Internal.h"
#include "Files/Support/DS_Runtime.h"
#include "Platform/MemoryManager.h"

#include <cstdarg>
#include <new>

namespace {
// The memory arrives zeroed, so both fields are valid empty values before Op_CopyValue writes
// them. The caller owns the entry until DSHashTable::Insert links it.
DSMapEntry* NewEntry(const ScriptValue* key, const ScriptValue* value)
{
    auto* entry = static_cast<DSMapEntry*>(Memory_Alloc(sizeof(DSMapEntry), __FILE__, __LINE__, true));
    Op_CopyValue(&entry->key, key);
    Op_CopyValue(&entry->value, value);
    return entry;
}

// DS_FREE_NO_RELEASE gives back only the entry's memory and leaves key and value unreleased; any
// other mode releases both first.
void FreeEntry(DSMapEntry* entry, int32_t mode)
{
    if (mode != DS_FREE_NO_RELEASE) {
        ScriptValue_Release(&entry->key);
        ScriptValue_Release(&entry->value);
    }
    Memory_Free(entry);
}

bool KeysEqual(const DSMapEntry* entry, const ScriptValue* key)
{
    return DS_CompareValues(&entry->key, key, DS_Precision) == 0;
}
} // namespace

// Keys that should match must hash alike, or Find looks in the wrong bucket. Numbers of the
// remaining kinds become a real first, so an int32 5 and a real 5.0 hash the same eight bytes.
// Arrays and pointers hash their 64-bit payload, so identity counts and not contents.
uint32_t DS_HashKey(const ScriptValue* key)
{
    switch (ScriptValue_Kind(key)) {
    case VALUE_REAL: return CRC32_Compute(&key->real, 8);
    case VALUE_STRING: return CRC32_String(ScriptValue_GetStringPtr(key));
    case VALUE_ARRAY:
    case VALUE_PTR:
    case VALUE_VEC3:
    case VALUE_OBJECT:
    case VALUE_VEC4:
    case VALUE_VEC44:
    case VALUE_ACCESSOR: return CRC32_Compute(&key->i64, 8);
    case VALUE_UNDEFINED:
    case VALUE_UNSET: return 0;
    default: {
        double number = DS_ToReal(key);
        return CRC32_Compute(&number, 8);
    }
    }
}

// ---- DSHashTable ----

DSHashTable::DSHashTable(int32_t bucketCount)
{
    m_buckets = static_cast<DSHashBucket*>(
        Memory_Alloc(uint32_t(bucketCount) * uint32_t(sizeof(DSHashBucket)), __FILE__, __LINE__, true));
    // The mask replaces a modulo, so bucketCount must be a power of two: 256 gives mask 255, and
    // hash 0x1234 lands in bucket 0x34. A count of 100 would give mask 99, which reaches only 16
    // buckets.
    m_mask = bucketCount - 1;
    m_count = 0;
}

DSHashTable::~DSHashTable()
{
    // The entries go first, because FreeAll walks m_buckets to find them.
    FreeAll(DS_FREE_DESTROY);
    Memory_Free(m_buckets);
}

// Takes ownership of the entry and appends it to the tail of its bucket's chain. Duplicates are
// not looked for; of two equal keys, Find meets the older one first.
void DSHashTable::Insert(uint32_t hash, DSMapEntry* entry)
{
    auto* node = static_cast<DSHashNode*>(Memory_Alloc(sizeof(DSHashNode), __FILE__, __LINE__, true));
    node->hash = hash;
    node->entry = entry;
    DSHashBucket* bucket = &m_buckets[hash & uint32_t(m_mask)];
    node->previous = bucket->last;
    if (bucket->last) bucket->last->next = node;
    else bucket->first = node;
    bucket->last = node;
    m_count++;
}

// Unlinks and frees the first match only, so with duplicate keys the next older one becomes
// visible.
bool DSHashTable::Remove(uint32_t hash, const ScriptValue* key, int32_t mode)
{
    DSHashBucket* bucket = &m_buckets[hash & uint32_t(m_mask)];
    for (DSHashNode* node = bucket->first; node; node = node->next) {
        if (node->hash != hash || !KeysEqual(node->entry, key)) continue;
        if (node->previous) node->previous->next = node->next;
        else bucket->first = node->next;
        if (node->next) node->next->previous = node->previous;
        else bucket->last = node->previous;
        FreeEntry(node->entry, mode);
        Memory_Free(node);
        m_count--;
        // Returning at once matters: the loop's step would read node->next from freed memory.
        return true;
    }
    return false;
}

void DSHashTable::FreeAll(int32_t mode)
{
    for (int32_t b = m_mask; b >= 0; b--) {
        DSHashNode* node = m_buckets[b].first;
        while (node) {
            // The link is saved before the node that holds it is freed.
            DSHashNode* next = node->next;
            FreeEntry(node->entry, mode);
            Memory_Free(node);
            node = next;
        }
        m_buckets[b].first = m_buckets[b].last = nullptr;
    }
    m_count = 0;
}

// ---- CDS_Map ----

CDS_Map::CDS_Map() : m_table(new DSHashTable(256)) {}
CDS_Map::CDS_Map(int32_t bucketCount) : m_table(new DSHashTable(bucketCount)) {}

CDS_Map::~CDS_Map()
{
    // Clear runs before the table goes, since it also destroys the marked structures that the
    // values name; the table's own destructor only releases entries.
    Clear();
    delete m_table;
}

DSMapEntry* CDS_Map::Find(const ScriptValue* key) const
{
    uint32_t hash = DS_HashKey(key);
    for (DSHashNode* node = m_table->m_buckets[hash & uint32_t(m_table->m_mask)].first; node; node = node->next)
        if (node->hash == hash && KeysEqual(node->entry, key)) return node->entry;
    return nullptr;
}

// Skips the duplicate check. Add uses it after its own lookup; Assign and ReadLegacy use it to
// keep entries exactly as they come.
void CDS_Map::AppendUnchecked(const ScriptValue* key, const ScriptValue* value)
{
    m_table->Insert(DS_HashKey(key), NewEntry(key, value));
}

bool CDS_Map::Add(const ScriptValue* key, const ScriptValue* value)
{
    if (Find(key)) return false;
    AppendUnchecked(key, value);
    return true;
}

// Text wins when it is not null; otherwise the value is the real, which works because a zeroed
// ScriptValue already has the real kind.
bool CDS_Map::AddRealOrString(const char* key, double real, const char* text)
{
    ScriptValue k{}, v{};
    ScriptValue_InitString(&k, key);
    if (text) ScriptValue_InitString(&v, text);
    else v.real = real;
    bool added = Add(&k, &v);
    // Both locals are released whether or not the key was new, since a stored entry holds its own
    // copies.
    ScriptValue_Release(&k);
    ScriptValue_Release(&v);
    return added;
}

void CDS_Map::Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous)
{
    DSMapEntry* entry = Find(key);
    if (entry) {
        // The old value must be saved before SetValue overwrites it.
        if (previous) Op_AssignValue(previous, &entry->value);
        entry->SetKey(key);
        entry->SetValue(value);
        return;
    }
    // For a new key there is no old value, and previous receives the value being stored.
    if (previous) Op_AssignValue(previous, value);
    AppendUnchecked(key, value);
}

// Returns true when the key was already there and false when it had to be added.
bool CDS_Map::Replace(const ScriptValue* key, const ScriptValue* value)
{
    DSMapEntry* entry = Find(key);
    if (entry) {
        entry->SetValue(value);
        return true;
    }
    Add(key, value);
    return false;
}

void CDS_Map::Delete(const ScriptValue* key) { m_table->Remove(DS_HashKey(key), key, DS_FREE_DESTROY); }

DSMapEntry* CDS_Map::FindFirst() const
{
    DSMapEntry* found = nullptr;
    ForEach([&](DSMapEntry* entry) {
        found = entry;
        return false;
    });
    return found;
}

DSMapEntry* CDS_Map::FindLast() const
{
    // Walks from the highest bucket down and takes the tail of the first chain that is not empty.
    for (int32_t b = m_table->m_mask; b >= 0; b--)
        if (m_table->m_buckets[b].last) return m_table->m_buckets[b].last->entry;
    return nullptr;
}

namespace {
// Compares a stored key without its marks.
bool StoredKeyEquals(const DSMapEntry* entry, const ScriptValue* key)
{
    // The marks are masked off a local copy, so the stored key keeps its own.
    ScriptValue plain = entry->key;
    plain.kind &= VALUE_KIND_MASK;
    return DS_CompareValues(&plain, key, DS_Precision) == 0;
}
} // namespace

// Scans linearly and returns the entry visited right after the match. Null means either that the
// key is last or that it is absent.
DSMapEntry* CDS_Map::FindNext(const ScriptValue* key) const
{
    bool matched = false;
    DSMapEntry* found = nullptr;
    ForEach([&](DSMapEntry* entry) {
        if (matched) {
            found = entry;
            return false;
        }
        matched = StoredKeyEquals(entry, key);
        return true;
    });
    return found;
}

// Remembers the entry visited before the current one, so a match on the very first entry yields
// null, as does an absent key.
DSMapEntry* CDS_Map::FindPrevious(const ScriptValue* key) const
{
    DSMapEntry* before = nullptr;
    DSMapEntry* found = nullptr;
    ForEach([&](DSMapEntry* entry) {
        if (StoredKeyEquals(entry, key)) {
            found = before;
            return false;
        }
        before = entry;
        return true;
    });
    return found;
}

void CDS_Map::Clear()
{
    // The sweep keeps this map alive even if one of its values names it, and holds the lock until
    // DS_SweepEnd.
    DS_SweepBegin(this);
    ForEach([](DSMapEntry* entry) {
        // Marks are read before the value is reset, or the nested structure could no longer be
        // found. Only values are checked for marks, not keys.
        DS_SweepDestroyMarked(&entry->value);
        ScriptValue_SetUndefined(&entry->key);
        ScriptValue_SetUndefined(&entry->value);
        return true;
    });
    m_table->FreeAll(DS_FREE_DESTROY);
    DS_SweepEnd();
}

void CDS_Map::Assign(const CDS_Map* source)
{
    if (source == this) return;
    // The self check above is essential: this call would empty the source before it was copied.
    // The source must not be null.
    m_table->FreeAll(DS_FREE_DESTROY);
    source->ForEach([this](DSMapEntry* entry) {
        AppendUnchecked(&entry->key, &entry->value);
        return true;
    });
}

void CDS_Map::CollectObjectRoots(DS_ObjectVisitor visit, void* context)
{
    ForEach([&](DSMapEntry* entry) {
        DS_VisitObjects(&entry->key, 1, visit, context);
        DS_VisitObjects(&entry->value, 1, visit, context);
        return true;
    });
}

// ---- services ----

CDS_Map* DS_GetMap(int32_t id)
{
    DS_Lock();
    auto* map = static_cast<CDS_Map*>(DS_SlotGet(DS_GetTable(DS_TYPE_MAP), id));
    DS_Unlock();
    return map;
}

// Takes n triples of const char* key, double real and const char* text, for example (1, "id", 5.0,
// nullptr). The real must be passed as a double, since variadic arguments are not converted to the
// type that is read.
int32_t DS_MapCreateWithEntries(int32_t n, ...)
{
    auto* map = new CDS_Map();
    va_list args;
    va_start(args, n);
    for (int32_t i = 0; i < n; i++) {
        const char* key = va_arg(args, const char*);
        double real = va_arg(args, double);
        const char* text = va_arg(args, const char*);
        map->AddRealOrString(key, real, text);
    }
    va_end(args);
    DS_Lock();
    DS_SlotTable* table = DS_GetTable(DS_TYPE_MAP);
    // DS_TakeSlot does not mark the slot as used, so the map must be stored under the same lock,
    // or another thread could be given the same id.
    int32_t id = DS_TakeSlot(table);
    table->entries[id] = map;
    DS_Unlock();
    return id;
}

// True means that the key was given and the map exists; a key already present keeps its old value
// and still returns true.
bool DS_MapAddRealChecked(int32_t id, const char* key, double real)
{
    if (!key) return false;
    CDS_Map* map = DS_GetMap(id);
    if (!map) return false;
    map->AddRealOrString(key, real, nullptr);
    return true;
}
