// Script objects: construction, slots in arrays and maps, typed property setters, the
// global object table, the free list and disposal.
#include "Files/Code/ScriptObject.h"

#include "Files/Code/GC.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Variable/Variable.h"
#include "Platform/Bucket.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"
#include "Platform/RecordPool.h"

#include <atomic>
#include <cstring>
#include <vector>

bool g_GCEnabled = false;
uint32_t g_GCCollectionNumber = 0;
int32_t g_GCGen0IndexLow = INT32_MAX;
int32_t g_GCGen0IndexHigh = -1;
bool g_GCDisposeMethodsEnabled = true;
uint32_t g_InstanceVariableCount = 0;

namespace {
// The source of objects' slot stamps: every new object and every release of an object's
// slots takes the next value, so no two lifetimes of a slot set share a stamp. The
// collector's thread releases objects while the main thread makes them, so each thread
// takes a block of stamps at a time: a locked add for every stamp would wait, each time,
// for the stores of a big flush or sweep still on their way to memory.
std::atomic<uint64_t> g_slotStamps{0};
constexpr uint64_t kSlotStampBlock = 4096;
thread_local uint64_t t_slotStampNext = 0;
thread_local uint64_t t_slotStampEnd = 0;
uint64_t NextSlotStamp()
{
    if (t_slotStampNext == t_slotStampEnd) {
        t_slotStampNext = g_slotStamps.fetch_add(kSlotStampBlock, std::memory_order_relaxed) + 1;
        t_slotStampEnd = t_slotStampNext + kSlotStampBlock;
    }
    return t_slotStampNext++;
}

struct ObjectTable {
    ZBObjectBase** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;
    int32_t cursor = 0;
};
ObjectTable g_objectTable;
ZBObjectBase* g_freeList = nullptr;
// Released map cells, taken last first: the ones this thread gave back in a stack, so
// that the cells after the next can be fetched while it is handed out, and behind them
// the collector's thread's, linked through each cell's first word.
std::vector<void*> g_recycledCells;
void* g_recycledChain = nullptr;
bool g_slotPoolReset = false;

constexpr int32_t kFirstTableCapacity = 1024;
constexpr int kFirstMapSize = 8;
// The largest size an object remembers for its instances' maps: one instance that holds
// many variables would otherwise make every later instance of its object that big.
constexpr int kRememberedMapSizeLimit = 32;

// The object whose instances' maps size this owner's: none but for an instance.
CObjectLM* SizingObject(const ZBObjectBase* owner)
{
    return owner->m_kind == OBJECT_KIND_INSTANCE ? static_cast<const CInstance*>(owner)->m_object : nullptr;
}

// An instance's map starts at the size its object's instances have reached, rather than
// growing to it one table after another; canonical maps lay out alike either way.
CHashMapInt* NewVariableMap(const ZBObjectBase* owner)
{
    int size = kFirstMapSize;
    if (const CObjectLM* object = SizingObject(owner))
        size = object->m_instanceMapSize > size ? object->m_instanceMapSize : size;
    return new CHashMapInt(size, true);
}

[[gnu::noinline]] void RememberMapSize(const ZBObjectBase* owner, int size)
{
    if (size > kRememberedMapSizeLimit) return;
    if (CObjectLM* object = SizingObject(owner))
        if (size > object->m_instanceMapSize) object->m_instanceMapSize = size;
}

void ReleaseSlotValue(ScriptValue* slot)
{
    ScriptValue_Release(slot);
    slot->i64 = 0;
    slot->flags = 0;
    slot->kind = VALUE_UNDEFINED;
}

void FillKind(ScriptValue* slots, uint32_t count, uint32_t kind)
{
    for (uint32_t i = 0; i < count; i++) slots[i].kind = kind;
}

ScriptValue* AllocSlotArray(uint32_t count)
{
    return static_cast<ScriptValue*>(
        Memory_Alloc(count * uint32_t(sizeof(ScriptValue)), "Files\\Code\\Code_Object", __LINE__, true));
}

// Inline in GetOrAddVariableInMap: most cells come off the stack, and a call costs more.
[[gnu::always_inline]] inline void* TakeCell()
{
    if (!g_recycledCells.empty()) {
        void* cell = g_recycledCells.back();
        g_recycledCells.pop_back();
        // An instance takes a run of cells, which have mostly left the cache since.
        constexpr size_t kAhead = 4;
        if (g_recycledCells.size() >= kAhead) __builtin_prefetch(g_recycledCells[g_recycledCells.size() - kAhead], 1);
        return cell;
    }
    if (g_recycledChain) {
        void* cell = g_recycledChain;
        g_recycledChain = *static_cast<void**>(cell);
        return cell;
    }
    // A level build takes thousands from the pool: the call only when a page is due.
    void* cell = g_ObjectSlotBucket.TakeListed();
    return cell ? cell : g_ObjectSlotBucket.Alloc(false);
}

// Releases every map slot and hands its cell on, onto the chain given ({head, tail}) or
// else the stack; the entries stay as they were (the caller clears or frees the map).
void DrainMap(CHashMapInt* map, void** head, void** tail)
{
    // A walk of the entries in place: a room end drains hundreds of maps, and a call per
    // entry cost more than the entries themselves. Each stretch of the table is walked once,
    // without a branch: its occupied entries' cells are gathered in position order.
    const CHashMapInt::Entry* entries = &map->At(0);
    const int size = map->Size();
    constexpr int kStretch = 256;
    ScriptValue* cells[kStretch];
    for (int from = 0; from < size; from += kStretch) {
        const int end = size - from < kStretch ? size : from + kStretch;
        int count = 0;
#pragma GCC unroll 8
        for (int p = from; p < end; p++) {
            cells[count] = static_cast<ScriptValue*>(entries[p].value);
            count += entries[p].hash != 0;
        }
        // The cells lie all over the heap and have mostly left the cache: asking for every
        // one before the first is read waits for them together rather than one after another.
        for (int i = 0; i < count; i++) __builtin_prefetch(cells[i], 1);
        for (int i = 0; i < count; i++) ReleaseSlotValue(cells[i]);
        if (!head) {
            g_recycledCells.insert(g_recycledCells.end(), cells, cells + count);
            continue;
        }
        for (int i = 0; i < count; i++) {
            *reinterpret_cast<void**>(cells[i]) = *head;
            if (!*head) *tail = cells[i];
            *head = cells[i];
        }
    }
}
} // namespace

// ---- objects ----

namespace {
CRecordPool<sizeof(ZBObjectBase), 64> g_objectPool;
} // namespace

void* ZBObjectBase::operator new(size_t size)
{
    return size == sizeof(ZBObjectBase) ? g_objectPool.Take() : ::operator new(size);
}

void ZBObjectBase::operator delete(void* object, size_t size)
{
    if (size == sizeof(ZBObjectBase)) g_objectPool.Give(object);
    else ::operator delete(object);
}

ZBObjectBase::ZBObjectBase(uint32_t slotCount, uint32_t initialKind)
    : m_slotCount(slotCount), m_markStamp(g_GCCollectionNumber), m_capacity(slotCount),
      m_birthStamp(g_GCCollectionNumber), m_initialKind(initialKind), m_slotStamp(NextSlotStamp())
{
    if (!g_slotPoolReset) {
        g_ObjectSlotBucket.Reset();
        g_slotPoolReset = true;
    }
}

ZBObjectBase::~ZBObjectBase()
{
    m_slotStamp = NextSlotStamp();
    if (m_flags & OBJECT_FLAG_REGEX) JS_ReleaseRegExp(this);
    if (m_slotMap) {
        DrainMap(m_slotMap, nullptr, nullptr);
        delete m_slotMap;
        m_slotMap = nullptr;
    }
    if (m_slots) {
        for (uint32_t i = 0; i < m_capacity; i++) ReleaseSlotValue(&m_slots[i]);
        Memory_Free(m_slots);
        m_slots = nullptr;
    }
    m_prototype = nullptr;
    m_slotCount = 0;
}

ScriptValue* ZBObjectBase::GetOrAddVariableInMap(int32_t slotId)
{
    if (!m_slotMap) m_slotMap = NewVariableMap(this);
    const int size = m_slotMap->Size();
    ScriptValue* cell = nullptr;
    CHashMapInt::Entry* found = m_slotMap->FindOrInsert(slotId, [&] {
        cell = static_cast<ScriptValue*>(TakeCell());
        cell->i64 = 0;
        cell->flags = 0;
        cell->kind = m_initialKind;
        return cell;
    });
    if (found) return static_cast<ScriptValue*>(found->value);
    if (m_slotMap->Size() != size) [[unlikely]]
        RememberMapSize(this, m_slotMap->Size());
    return cell;
}

ScriptValue* ZBObjectBase::FindVariableInMap(int32_t slotId)
{
    if (!m_slotMap) m_slotMap = NewVariableMap(this);
    int position = m_slotMap->Find(slotId);
    return position >= 0 ? static_cast<ScriptValue*>(m_slotMap->At(position).value) : nullptr;
}

void ZBObjectBase::CopyVariables(const ZBObjectBase* source)
{
    if (source == this) return;
    uint32_t shared = m_slots && source->m_slots ? (m_slotCount < source->m_slotCount ? m_slotCount : source->m_slotCount) : 0;
    for (uint32_t i = 0; i < shared; i++) Op_AssignValue(&m_slots[i], &source->m_slots[i]);
    for (uint32_t i = shared; m_slots && i < m_slotCount; i++) {
        ScriptValue_Release(&m_slots[i]);
        m_slots[i].i64 = 0;
        m_slots[i].kind = VALUE_UNSET;
    }
    if (m_slotMap) {
        int cursor = 0;
        while (CHashMapInt::Entry* e = m_slotMap->Next(cursor)) {
            auto* value = static_cast<ScriptValue*>(e->value);
            ScriptValue_Release(value);
            value->i64 = 0;
            value->kind = VALUE_UNSET;
        }
    }
    if (source->m_slotMap) {
        int cursor = 0;
        int32_t key;
        while (CHashMapInt::Entry* e = source->m_slotMap->Next(cursor, &key))
            Op_AssignValue(GetOrAddVariableInMap(key), static_cast<const ScriptValue*>(e->value));
    }
}

ScriptValue* ZBObjectBase::GetOrAddProperty(const char* name)
{
    return GetVariableSlot(Variable_GetSlotIdForName(this, name));
}

ScriptValue* ZBObjectBase::FindProperty(const char* name)
{
    int32_t id = Variable_FindSlotIdForName(this, name);
    return id < 0 ? nullptr : GetVariableSlot(id);
}

bool ZBObjectBase::HasProperty(const char* name)
{
    if (m_slots || !m_slotMap) return false;
    int32_t id = Variable_FindSlotIdForName(this, name);
    if (id < 0) return false;
    int position = m_slotMap->Find(id);
    if (position < 0) return false;
    return ScriptValue_Kind(static_cast<ScriptValue*>(m_slotMap->At(position).value)) != VALUE_UNSET;
}

ScriptValue* ZBObjectBase::SetupProperty(const char* name, uint32_t propertyFlags)
{
    ScriptValue* slot = GetOrAddProperty(name);
    ScriptValue_Release(slot);
    slot->flags = propertyFlags;
    return slot;
}

void ZBObjectBase::AddStringProperty(const char* name, const char* text, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    ScriptValue_InitString(slot, text);
}

void ZBObjectBase::AddValueProperty(const char* name, const ScriptValue* value, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    Op_CopyValue(slot, value);
    if (ScriptValue_HoldsObject(value)) GC_WriteBarrier(this, value->obj);
    slot->flags = propertyFlags;
}

void ZBObjectBase::AddIntProperty(const char* name, int32_t number, uint32_t propertyFlags)
{
    AddRealProperty(name, double(number), propertyFlags);
}

void ZBObjectBase::AddRealProperty(const char* name, double number, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    slot->real = number;
    slot->kind = VALUE_REAL;
}

void ZBObjectBase::AddObjectProperty(const char* name, ZBObjectBase* object, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    slot->obj = object;
    slot->kind = VALUE_OBJECT;
    GC_WriteBarrier(this, object);
}

void ZBObjectBase::AddPtrProperty(const char* name, void* pointer, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    slot->ptr = pointer;
    slot->kind = VALUE_PTR;
    // The property refers to the object; it never owns it.
    slot->flags &= ~VALUE_FLAG_OWNED;
}

void ZBObjectBase::AddBoolProperty(const char* name, bool truth, uint32_t propertyFlags)
{
    if (!IsExtensible()) return;
    ScriptValue* slot = SetupProperty(name, propertyFlags);
    slot->real = truth ? 1.0 : 0.0;
    slot->kind = VALUE_BOOL;
}

void ZBObjectBase::ReleaseSlots(ZBObjectBase* object, bool keepSmallMap, void** chainHead, void** chainTail)
{
    object->m_slotStamp = NextSlotStamp();
    if (object->m_slots) {
        for (uint32_t i = 0; i < object->m_capacity; i++) ReleaseSlotValue(&object->m_slots[i]);
        Memory_Free(object->m_slots);
        object->m_slots = nullptr;
        object->m_slotCount = 0;
        object->m_capacity = 0;
    }
    if (object->m_slotMap) {
        DrainMap(object->m_slotMap, chainHead, chainTail);
        if (keepSmallMap && object->m_slotMap->Count() < 9) {
            object->m_slotMap->Clear();
        } else {
            delete object->m_slotMap;
            object->m_slotMap = nullptr;
        }
    }
    if (object->m_flags & OBJECT_FLAG_REGEX) JS_ReleaseRegExp(object);
    object->m_prototype = nullptr;
}

void ZBObjectBase::PrefetchSlotTable() const
{
    if (!m_slotMap) return;
    const char* table = reinterpret_cast<const char*>(&m_slotMap->At(0));
    const size_t bytes = size_t(m_slotMap->Size()) * sizeof(CHashMapInt::Entry);
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(table + at);
}

CScriptRef::CScriptRef(uint32_t slotCount, uint32_t initialKind) : ZBObjectBase(slotCount, initialKind)
{
    m_kind = OBJECT_KIND_SCRIPTREF;
    m_capturedScope.i64 = 0;
    m_capturedScope.flags = 0;
    m_capturedScope.kind = VALUE_UNSET;
    m_boundThis = m_capturedScope;
}

CScriptRef::~CScriptRef()
{
    ScriptValue_Release(&m_capturedScope);
    ScriptValue_Release(&m_boundThis);
}

// ---- allocation and disposal ----

namespace {
void Register(ZBObjectBase* object)
{
    int32_t index = ObjectTable_Add(object);
    object->m_generation = 0;
    object->m_birthStamp = g_GCCollectionNumber;
    if (g_GCEnabled) {
        if (index < g_GCGen0IndexLow) g_GCGen0IndexLow = index;
        if (index > g_GCGen0IndexHigh) g_GCGen0IndexHigh = index;
    }
}
} // namespace

ZBObjectBase* GC_AllocObject(uint32_t slotCount, uint32_t initialKind, bool withSlotArray)
{
    ZBObjectBase* object;
    if (g_freeList) {
        object = g_freeList;
        g_freeList = object->m_next;
        object->m_next = nullptr;
        if (slotCount > object->m_capacity) {
            object->m_capacity = slotCount;
            if (withSlotArray && object->m_slots)
                object->m_slots = static_cast<ScriptValue*>(Memory_Realloc(
                    object->m_slots, slotCount * uint32_t(sizeof(ScriptValue)), "Files\\Code\\Code_Object", __LINE__));
        }
        object->m_slotCount = slotCount;
        object->m_initialKind = initialKind;
        object->m_kind = OBJECT_KIND_PLAIN;
        object->m_flags = OBJECT_FLAG_EXTENSIBLE;
        // Nothing of the class it had: objects freed on the collector's thread keep it.
        object->m_className = nullptr;
        object->m_prototype = nullptr;
        object->m_getOwnProperty = nullptr;
        object->m_deleteProperty = nullptr;
        object->m_defineOwnProperty = nullptr;
        if (object->m_slots && initialKind != VALUE_UNDEFINED) FillKind(object->m_slots, object->m_capacity, initialKind);
    } else {
        object = new ZBObjectBase(slotCount, initialKind);
    }
    if (withSlotArray && !object->m_slots) {
        object->m_slots = AllocSlotArray(slotCount);
        object->m_capacity = slotCount;
        if (initialKind != VALUE_UNDEFINED) FillKind(object->m_slots, slotCount, initialKind);
    }
    Register(object);
    return object;
}

ZBObjectBase* VM_AllocLocals(uint32_t slotCount)
{
    ZBObjectBase* object = GC_AllocObject(slotCount, VALUE_UNSET, false);
    object->m_className = "Locals";
    object->m_scopeLink = nullptr;
    return object;
}

void ScriptValue_NewObject(ScriptValue* value)
{
    value->obj = GC_AllocObject(g_InstanceVariableCount, VALUE_UNSET, false);
    value->kind = VALUE_OBJECT;
}

void ScriptValue_NewScriptRef(ScriptValue* value)
{
    auto* ref = new CScriptRef(g_InstanceVariableCount, VALUE_UNSET);
    Register(ref);
    value->obj = ref;
    value->kind = VALUE_OBJECT;
}

void GC_DisposeObject(ZBObjectBase* object, bool keepSmallMap)
{
    if (object->m_kind == OBJECT_KIND_SCRIPTREF) {
        if (object->m_tableIndex >= 0) ObjectTable_Remove(object->m_tableIndex);
        delete object;
        return;
    }
    if (object->m_tableIndex >= 0) {
        ObjectTable_Remove(object->m_tableIndex);
        object->m_tableIndex = -1;
        object->m_generation = 0;
    }
    if (g_GCDisposeMethodsEnabled) {
        ScriptValue method;
        GC_FindDisposeMethod(&method, object);
        if (ScriptValue_Kind(&method) != VALUE_UNSET) GC_CallDispose(object, &method);
    }
    object->m_className = nullptr;
    object->m_prototype = nullptr;
    ZBObjectBase::ReleaseSlots(object, keepSmallMap, nullptr, nullptr);
    object->m_next = g_freeList;
    g_freeList = object;
    object->m_scopeLink = nullptr;
}

void GC_FindDisposeMethod(ScriptValue* out, ZBObjectBase* object)
{
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
    if (object->m_kind != OBJECT_KIND_PLAIN || object->m_slots || (object->m_flags & OBJECT_FLAG_DISPOSE_PENDING))
        return;
    ScriptValue* slot = object->FindProperty("dispose");
    if (slot && ScriptValue_Kind(slot) == VALUE_OBJECT && slot->obj && slot->obj->m_kind == OBJECT_KIND_SCRIPTREF)
        *out = *slot;
}

// ---- global object table ----

int32_t ObjectTable_Add(ZBObjectBase* object)
{
    ObjectTable& t = g_objectTable;
    if (t.count >= t.capacity) {
        int32_t capacity = t.capacity ? t.capacity * 3 / 2 : kFirstTableCapacity;
        t.items = static_cast<ZBObjectBase**>(Memory_Realloc(
            t.items, uint32_t(capacity) * uint32_t(sizeof(ZBObjectBase*)), "Files\\Code\\Code_Object", __LINE__));
        t.capacity = capacity;
    }
    int32_t position = t.cursor;
    while (t.items[position]) position = (position + 1) % t.capacity;
    t.items[position] = object;
    t.count++;
    t.cursor = (position + 1) % t.capacity;
    object->m_tableIndex = position;
    return position;
}

void ObjectTable_Remove(int32_t index)
{
    ObjectTable& t = g_objectTable;
    if (index < 0 || index >= t.capacity || !t.items[index]) return;
    t.items[index] = nullptr;
    t.count--;
    if (index < t.cursor) t.cursor = index;
}

void ObjectTable_Prefetch(int32_t index)
{
    if (index >= 0 && index < g_objectTable.capacity) __builtin_prefetch(&g_objectTable.items[index], 1);
}

ZBObjectBase* ObjectTable_Get(int32_t index)
{
    return index >= 0 && index < g_objectTable.capacity ? g_objectTable.items[index] : nullptr;
}

void ObjectTable_Move(int32_t from, int32_t to)
{
    ObjectTable& t = g_objectTable;
    ZBObjectBase* object = t.items[from];
    t.items[to] = object;
    t.items[from] = nullptr;
    object->m_tableIndex = to;
    if (from < t.cursor) t.cursor = from;
}

int32_t ObjectTable_Count() { return g_objectTable.count; }
int32_t ObjectTable_Capacity() { return g_objectTable.capacity; }

ZBObjectBase* ObjectFreeList_Head() { return g_freeList; }
void* SlotRecycleList_Head() { return g_recycledCells.empty() ? g_recycledChain : g_recycledCells.back(); }

void SlotRecycleList_Splice(void* head, void* tail)
{
    if (!head) return;
    *static_cast<void**>(tail) = g_recycledChain;
    g_recycledChain = head;
}

void ObjectFreeList_Splice(ZBObjectBase* head, ZBObjectBase* tail)
{
    if (!head) return;
    tail->m_next = g_freeList;
    g_freeList = head;
}

void ObjectFreeList_DeleteAll()
{
    while (ZBObjectBase* object = g_freeList) {
        g_freeList = object->m_next;
        delete object;
    }
}
