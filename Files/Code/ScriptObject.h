// Script objects: the base of everything that holds script variables (the global
// object, instances, bytecode locals, structured objects, method references), their
// slots, the global object table and the free list of disposed objects.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Platform/FetchAhead.h"

#include <cstddef>
#include <cstdint>

class CHashMapInt;
class CCode;
class CScript;
class CScriptRef;
class ZBObjectBase;

class CInstanceBase {
public:
    virtual ~CInstanceBase() = default;
    virtual ScriptValue* GetOrAddVariable(int32_t slotId) = 0;
};

enum : int32_t {
    OBJECT_KIND_PLAIN = 0,
    OBJECT_KIND_INSTANCE = 1,
    OBJECT_KIND_ACCESSOR = 2,
    OBJECT_KIND_SCRIPTREF = 3,
};

enum : uint32_t {
    OBJECT_FLAG_EXTENSIBLE = 1u << 0,
    OBJECT_FLAG_DISPOSE_PENDING = 1u << 1,
    // Locals a function object holds as its scope: the collector's to free, not the call's.
    OBJECT_FLAG_CAPTURED = 1u << 2,
    // Holds a compiled pattern: on the first line, so that freeing any other object reads
    // nothing of its second.
    OBJECT_FLAG_REGEX = 1u << 3,
};

// The object runtime's per-class property hooks (see Files/Javascript/JS_Object.h).
// Reads an own property into out (its attribute bits in the flags word), or leaves out
// unset when there is none.
using ObjectGetOwnPropertyHook = void (*)(ZBObjectBase* object, ScriptValue* out, const char* name);
// out becomes a bool: whether the property is gone.
using ObjectDeletePropertyHook = void (*)(ZBObjectBase* object, ScriptValue* out, const char* name, bool strict);
// The descriptor's flags word holds the wanted attribute bits. 1 defined; a refusal is 2
// with the throw flag and 0 without.
using ObjectDefineOwnPropertyHook = int32_t (*)(ZBObjectBase* object, const char* name, const ScriptValue* descriptor,
                                                bool throwFlag);
// instanceof: 0 false, 1 true, 2 failure.
using ScriptRefHasInstanceHook = int32_t (*)(CScriptRef* function, const ScriptValue* value);

class ZBObjectBase : public CInstanceBase {
public:
    ZBObjectBase(uint32_t slotCount, uint32_t initialKind);
    ~ZBObjectBase() override;
    ZBObjectBase(const ZBObjectBase&) = delete;
    ZBObjectBase& operator=(const ZBObjectBase&) = delete;
    // Plain objects come from a pool of their own, each starting a cache line, so that
    // the fields marking reads lie in one line; the kinds derived keep to the heap.
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size);

    ScriptValue* GetOrAddVariable(int32_t slotId) override { return GetOrAddVariableInMap(slotId); }

    // The slot-array entry, or the map's slot (created when missing).
    ScriptValue* GetVariableSlot(int32_t slotId)
    {
        // An id past the array (a name registered at run time) lives in the map.
        return m_slots && uint32_t(slotId) < m_slotCount ? &m_slots[slotId] : GetOrAddVariableInMap(slotId);
    }
    ScriptValue* GetOrAddVariableInMap(int32_t slotId);
    // Never creates a slot; a missing map is created empty.
    ScriptValue* FindVariableInMap(int32_t slotId);
    // Replaces this object's variables by copies of the source's (strings and arrays
    // shared, object values through the write barrier).
    void CopyVariables(const ZBObjectBase* source);

    ScriptValue* GetOrAddProperty(const char* name);
    ScriptValue* FindProperty(const char* name);
    bool HasProperty(const char* name);
    bool IsExtensible() const { return (m_flags & OBJECT_FLAG_EXTENSIBLE) != 0; }

    void AddStringProperty(const char* name, const char* text, uint32_t propertyFlags);
    void AddValueProperty(const char* name, const ScriptValue* value, uint32_t propertyFlags);
    void AddIntProperty(const char* name, int32_t number, uint32_t propertyFlags);
    void AddRealProperty(const char* name, double number, uint32_t propertyFlags);
    void AddObjectProperty(const char* name, ZBObjectBase* object, uint32_t propertyFlags);
    void AddPtrProperty(const char* name, void* pointer, uint32_t propertyFlags);
    void AddBoolProperty(const char* name, bool truth, uint32_t propertyFlags);

    // Releases every slot and the map. Released map cells go onto the chain given
    // ({head, tail}, linked through their first word) or, without one, onto the
    // recycled-slot list. A small map (fewer than 9 entries) may stay with the object.
    static void ReleaseSlots(ZBObjectBase* object, bool keepSmallMap, void** chainHead, void** chainTail);
    // For a caller that reads or releases the variables of one object after another, the
    // three steps (an object apart each) that bring its variable map into the cache ahead
    // of it: the object's own line, the map, the map's table.
    void PrefetchOwnLine() const { __builtin_prefetch(&m_slotMap); }
    void PrefetchSlotMap() const { __builtin_prefetch(m_slotMap); }
    QV_FETCH_AHEAD void PrefetchSlotTable() const;

    // Marks the object and what it reaches (the collector's marking; see GC.cpp).
    void Mark(uint32_t* bitmap, uint32_t bitCount);

    // What marking reads of an object comes first and fills the line with the table
    // pointer, so that the collector takes one line of most objects it reaches.
    ScriptValue* m_slots = nullptr; // null when the slots live in the map
    ZBObjectBase* m_scopeLink = nullptr;
    ZBObjectBase* m_prototype = nullptr;
    CHashMapInt* m_slotMap = nullptr;
    uint32_t m_slotCount;
    uint32_t m_flags = OBJECT_FLAG_EXTENSIBLE;
    int32_t m_generation = 0;
    int32_t m_tableIndex = -1;
    int32_t m_kind = OBJECT_KIND_PLAIN;
    uint32_t m_markStamp;
    ZBObjectBase* m_next = nullptr; // free-list link
    // A RegExp's compiled pattern and its match data; freed with the object.
    void* m_regex = nullptr;
    void* m_regexStudy = nullptr;
    const char* m_className = nullptr;
    ObjectGetOwnPropertyHook m_getOwnProperty = nullptr;
    ObjectDeletePropertyHook m_deleteProperty = nullptr;
    ObjectDefineOwnPropertyHook m_defineOwnProperty = nullptr;
    uint32_t m_capacity;
    uint32_t m_birthStamp;
    uint32_t m_initialKind;
    // A slot pointer taken while the object's stamp stays unchanged is still its own.
    uint64_t m_slotStamp;
    // The last text-conversion pass that wrote the object (0 when new); JSON output marks
    // the objects whose members it is writing here too.
    uint32_t m_visitStamp = 0;

private:
    ScriptValue* SetupProperty(const char* name, uint32_t propertyFlags);
};

// A function object: a function or method of the object runtime, or a script or builtin
// bound as a method. It runs its script when it has one, else its native entry.
class CScriptRef : public ZBObjectBase {
public:
    CScriptRef(uint32_t slotCount, uint32_t initialKind);
    ~CScriptRef() override;

    CScript* m_script = nullptr;        // null for a native function
    BuiltinFunction m_native = nullptr; // null for a script function
    // An object here becomes the scope link of each call's locals.
    ScriptValue m_capturedScope;
    // An object here is the self of every call, whatever the caller passes.
    ScriptValue m_boundThis;
    CCode* m_code = nullptr;
    ScriptRefHasInstanceHook m_hasInstance = nullptr;
    // new: (result, this function as self, other, argument count, arguments).
    BuiltinFunction m_construct = nullptr;
    // The builtin the native entry is, whose declared argument count a call must meet; -1
    // for none.
    int32_t m_builtin = -1;
};

// State the collector drives (off until a data file turns it on).
extern bool g_GCEnabled;
extern uint32_t g_GCCollectionNumber;
// Generation 0's table-index range, widened as objects are handed out.
extern int32_t g_GCGen0IndexLow;
extern int32_t g_GCGen0IndexHigh;
// Off only during the end-of-game collection.
extern bool g_GCDisposeMethodsEnabled;
// The number of instance variables the data file declares: slot count of new objects.
extern uint32_t g_InstanceVariableCount;

ZBObjectBase* GC_AllocObject(uint32_t slotCount, uint32_t initialKind, bool withSlotArray);
ZBObjectBase* VM_AllocLocals(uint32_t slotCount);
void ScriptValue_NewObject(ScriptValue* value);
void ScriptValue_NewScriptRef(ScriptValue* value);
void GC_DisposeObject(ZBObjectBase* object, bool keepSmallMap);
// The object's "dispose" property when it holds a callable value, else VALUE_UNSET.
void GC_FindDisposeMethod(ScriptValue* out, ZBObjectBase* object);

// The global object table.
int32_t ObjectTable_Add(ZBObjectBase* object);
void ObjectTable_Remove(int32_t index);
// Asks for the entry's line ahead of a removal; nothing for an index outside the table.
QV_FETCH_AHEAD void ObjectTable_Prefetch(int32_t index);
ZBObjectBase* ObjectTable_Get(int32_t index);
int32_t ObjectTable_Count();
int32_t ObjectTable_Capacity();
// Moves an object to a free position; its table index follows (the collector's compaction).
void ObjectTable_Move(int32_t from, int32_t to);

// Disposed objects waiting for reuse, and recycled map cells (for the collector and tests).
ZBObjectBase* ObjectFreeList_Head();
// The recycled cell that is handed out next.
void* SlotRecycleList_Head();
// Gives a chain of released cells ({head, tail}) to the recycled ones.
void SlotRecycleList_Splice(void* head, void* tail);
// Puts a chain of released objects in front of the free list.
void ObjectFreeList_Splice(ZBObjectBase* head, ZBObjectBase* tail);
// Deletes every object on the free list (the end of shutdown).
void ObjectFreeList_DeleteAll();
