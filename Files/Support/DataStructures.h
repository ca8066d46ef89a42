// Script data structures: the slot tables of the six kinds, the shared lock and precision,
// and the containers (lists, stacks, queues, priority queues, maps, grids).
#pragma once

#include <cstdint>

#include "Files/Code/Value.h"

class CStream;

enum : int32_t {
    DS_TYPE_MAP = 1,
    DS_TYPE_LIST = 2,
    DS_TYPE_STACK = 3,
    DS_TYPE_QUEUE = 4,
    DS_TYPE_GRID = 5,
    DS_TYPE_PRIORITY = 6,
};

// The value layouts a text reader may ask for.
enum DS_Layout : int32_t { DS_LAYOUT_CURRENT, DS_LAYOUT_PREVIOUS, DS_LAYOUT_LEGACY };

// Called for each stored value of kind object or accessor (the collector's walk).
using DS_ObjectVisitor = void (*)(ScriptValue* value, void* context);

// ---- shared ----

extern double DS_Precision;
void DS_SetPrecision(double precision);
void DS_Lock();
void DS_Unlock();

struct DS_SlotTable {
    void** entries;
    int32_t count;
    int32_t capacity;
};

// The table of a kind (1..6), null for any other number.
DS_SlotTable* DS_GetTable(int32_t kind);
// The lowest free slot, growing the table by 16 when it is full; the caller stores into it.
int32_t DS_TakeSlot(DS_SlotTable* table);
// The structure at an id, null when the id is out of range or the slot free.
void* DS_SlotGet(const DS_SlotTable* table, int32_t id);
// Frees the slot first, then deletes the structure (so it can never find itself).
void DS_DestroySlot(int32_t kind, int32_t id);

int32_t DS_CountMaps();
int32_t DS_CountLists();
int32_t DS_CountStacks();
int32_t DS_CountQueues();
int32_t DS_CountGrids();
int32_t DS_CountPriorities();

// The shutdown sweep: every structure destroyed and the tables emptied, so ids start
// again from 0.
void DS_FreeAll();
// The object and array values of every live structure, under "DsMutex".
void DS_CollectAllObjectRoots(DS_ObjectVisitor visit, void* context);

// Destruction of the structures that marked values name. Clearing or destroying a holder
// runs inside a sweep: nested structures are detached from their slots at once and deleted
// when the outermost sweep ends, one after another, so deep chains use no stack and a
// structure that (directly or through others) holds itself is met only once.
void DS_SweepBegin(const void* kept);
void DS_SweepDestroyMarked(const ScriptValue* value);
void DS_SweepEnd();

// ---- sequences ----

class CDS_List {
public:
    CDS_List() = default;
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const ScriptValue* value);
    void Insert(int32_t index, const ScriptValue* value);
    void Delete(int32_t index);
    void Replace(int32_t index, const ScriptValue* value);
    void Set(int32_t index, const ScriptValue* value, ScriptValue* previous = nullptr);
    ScriptValue* GetItem(int32_t index);
    int32_t FindIndex(const ScriptValue* value) const;
    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    int32_t GetCapacity() const { return m_capacity; }
    // The item at an index in [0, count).
    ScriptValue* At(int32_t index) { return &m_items[index]; }
    void Sort(bool ascending);
    void Shuffle();
    void Clear();
    void Assign(const CDS_List* source);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);

private:
    void Grow(int64_t capacity);
    friend struct DS_SequenceText;
    void Swap(CDS_List* other);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_items = nullptr;
};

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Push(const ScriptValue* value);
    ScriptValue* Pop();
    ScriptValue* Top();
    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // The item `depth` places below the top, depth in [0, count).
    ScriptValue* FromTop(int32_t depth) { return &m_items[m_count - 1 - depth]; }
    void Clear();
    void Assign(const CDS_Stack* source);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);

private:
    friend struct DS_SequenceText;
    void Swap(CDS_Stack* other);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_items = nullptr;
};

class CDS_Queue {
public:
    CDS_Queue() = default;
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const ScriptValue* value);
    ScriptValue* Dequeue();
    ScriptValue* Head();
    ScriptValue* Tail();
    int32_t GetSize() const { return m_tail - m_head; }
    bool IsEmpty() const { return m_head == m_tail; }
    int32_t GetHeadIndex() const { return m_head; }
    int32_t GetTailIndex() const { return m_tail; }
    // The queued item `index` places after the head, index in [0, size).
    ScriptValue* FromHead(int32_t index) { return &m_items[m_head + index]; }
    void Clear();
    void Assign(const CDS_Queue* source);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);

private:
    void Swap(CDS_Queue* other);

    int32_t m_tail = 0;
    int32_t m_head = 0;
    int32_t m_capacity = 0;
    ScriptValue* m_items = nullptr;
};

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const ScriptValue* value, const ScriptValue* priority);
    void DeleteMax(ScriptValue* out);
    void DeleteMin(ScriptValue* out);
    ScriptValue* FindMax();
    ScriptValue* FindMin();
    ScriptValue* FindPriority(const ScriptValue* value);
    void ChangePriority(const ScriptValue* value, const ScriptValue* priority);
    void DeleteValue(const ScriptValue* value);
    int32_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    // Storage order, for tests and the text form.
    const ScriptValue* ValueAt(int32_t index) const { return &m_values[index]; }
    const ScriptValue* PriorityAt(int32_t index) const { return &m_priorities[index]; }
    void Clear();
    void Assign(const CDS_Priority* source);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);

private:
    int32_t FindExtreme(int32_t sign) const;
    void RemoveAt(int32_t index);
    void Swap(CDS_Priority* other);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    ScriptValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    ScriptValue* m_priorities = nullptr;
};

// ---- maps ----

struct DSMapEntry {
    ScriptValue key;
    ScriptValue value;
    void SetKey(const ScriptValue* newKey) { Op_AssignValue(&key, newKey); }
    void SetValue(const ScriptValue* newValue) { Op_AssignValue(&value, newValue); }
};

struct DSHashNode {
    DSHashNode* previous;
    DSHashNode* next;
    uint32_t hash;
    DSMapEntry* entry;
};

struct DSHashBucket {
    DSHashNode* first;
    DSHashNode* last;
};

enum : int32_t { DS_FREE_DESTROY = 1, DS_FREE_NO_RELEASE = 2, DS_FREE_RELEASE = 3 };

class DSHashTable {
public:
    explicit DSHashTable(int32_t bucketCount);
    ~DSHashTable();
    DSHashTable(const DSHashTable&) = delete;
    DSHashTable& operator=(const DSHashTable&) = delete;

    void Insert(uint32_t hash, DSMapEntry* entry);
    bool Remove(uint32_t hash, const ScriptValue* key, int32_t mode);
    void FreeAll(int32_t mode);

    DSHashBucket* m_buckets;
    int32_t m_mask;
    int32_t m_count;
};

// CRC-32 of the key's bytes by kind; numbers of every kind hash as their double.
uint32_t DS_HashKey(const ScriptValue* key);

class CDS_Map {
public:
    CDS_Map();
    explicit CDS_Map(int32_t bucketCount);
    ~CDS_Map();
    CDS_Map(const CDS_Map&) = delete;
    CDS_Map& operator=(const CDS_Map&) = delete;

    DSMapEntry* Find(const ScriptValue* key) const;
    bool Exists(const ScriptValue* key) const { return Find(key) != nullptr; }
    bool Add(const ScriptValue* key, const ScriptValue* value);
    bool AddRealOrString(const char* key, double real, const char* text);
    void Set(const ScriptValue* key, const ScriptValue* value, ScriptValue* previous = nullptr);
    bool Replace(const ScriptValue* key, const ScriptValue* value);
    void Delete(const ScriptValue* key);
    DSMapEntry* FindFirst() const;
    DSMapEntry* FindLast() const;
    DSMapEntry* FindNext(const ScriptValue* key) const;
    DSMapEntry* FindPrevious(const ScriptValue* key) const;
    int32_t GetCount() const { return m_table->m_count; }
    bool IsEmpty() const { return m_table->m_count == 0; }
    int32_t GetBucketCount() const { return m_table->m_mask + 1; }
    void Clear();
    void Assign(const CDS_Map* source);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);
    // Appends an entry without looking for the key (the legacy text form).
    void AppendUnchecked(const ScriptValue* key, const ScriptValue* value);

    // Walk in iteration order: buckets ascending, each from first to last.
    template <typename F> void ForEach(F&& visit) const
    {
        for (int32_t b = 0; b <= m_table->m_mask; b++)
            for (DSHashNode* node = m_table->m_buckets[b].first; node; node = node->next)
                if (!visit(node->entry)) return;
    }

private:
    bool ReadLegacy(const char* text);

    DSHashTable* m_table;
};

// The map of an id under "DsMutex", null when missing.
CDS_Map* DS_GetMap(int32_t id);
// A new map filled from n triples {key text, double, value text or null}; returns its id.
int32_t DS_MapCreateWithEntries(int32_t n, ...);
bool DS_MapAddRealChecked(int32_t id, const char* key, double real);

// ---- grids ----

enum : int32_t { DS_GRID_SET = 1, DS_GRID_ADD = 2, DS_GRID_MULTIPLY = 3 };

// Off while release mode is set: the mixed-cells warnings are then not printed.
extern bool g_DsRuntimeChecks;

class CDS_Grid {
public:
    CDS_Grid(int32_t width, int32_t height);
    ~CDS_Grid();
    CDS_Grid(const CDS_Grid&) = delete;
    CDS_Grid& operator=(const CDS_Grid&) = delete;

    void Reset(int32_t width, int32_t height);
    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    ScriptValue* Cell(int32_t x, int32_t y) { return &m_cells[x + y * m_width]; }
    bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    void SetCell(int32_t x, int32_t y, const ScriptValue* value);
    void Clear(const ScriptValue* value);
    void Assign(const CDS_Grid* source);
    void Resize(int32_t width, int32_t height);
    void ApplyAt(int32_t id, int32_t operation, int32_t x, int32_t y, const ScriptValue* value);
    void ApplyRegion(int32_t operation, int32_t x1, int32_t y1, int32_t x2, int32_t y2, const ScriptValue* value);
    void ApplyDisk(int32_t operation, double x, double y, double r, const ScriptValue* value);
    void ApplyGridRegion(int32_t operation, CDS_Grid* source, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                         int32_t x, int32_t y);
    void GetRegionMax(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetRegionMin(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetDiskMax(ScriptValue* out, double x, double y, double r);
    void GetDiskMin(ScriptValue* out, double x, double y, double r);
    void GetRegionMean(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetDiskMean(ScriptValue* out, double x, double y, double r);
    void GetRegionSum(ScriptValue* out, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void GetDiskSum(ScriptValue* out, double x, double y, double r);
    // What 0: exists, 1: x, 2: y.
    void RegionValue(ScriptValue* out, int32_t what, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     const ScriptValue* value);
    void DiskValue(ScriptValue* out, int32_t what, double x, double y, double r, const ScriptValue* value);
    void Shuffle();
    void SortByColumn(int32_t column, int32_t direction);
    char* Write() const;
    bool Read(const char* text, bool legacy);
    void CollectObjectRoots(DS_ObjectVisitor visit, void* context);

private:
    void Swap(CDS_Grid* other);

    ScriptValue* m_cells = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
};

// Applies a grid cell operation (set, add, multiply) to one cell.
void DS_GridApplyOp(int32_t operation, ScriptValue* cell, const ScriptValue* value);

// ---- text forms ----

void DS_WriteValue(CStream* stream, const ScriptValue* value);
// False for a value whose counts cannot fit in what remains, or nesting too deep; the
// value is then undefined.
bool DS_ReadValue(CStream* stream, ScriptValue* value, DS_Layout layout);
