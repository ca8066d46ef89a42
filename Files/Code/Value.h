// Script values: the 16-byte tagged value, counted strings and shared arrays, with the
// release, copy and assignment rules that compiled game code inlines at every store.
#pragma once

#include "Host/System/SingleThreaded.h"

#include <cstdint>

class ZBObjectBase;
class IBuffer;
struct CountedString;
struct CountedArray;

enum : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_PTR = 3,
    VALUE_VEC3 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_OBJECT = 6,
    VALUE_INT32 = 7,
    VALUE_VEC4 = 8,
    VALUE_VEC44 = 9,
    VALUE_INT64 = 10,
    VALUE_ACCESSOR = 11,
    VALUE_NULL = 12,
    VALUE_BOOL = 13,
    VALUE_ITERATOR = 14,
    VALUE_UNSET = 0xFFFFFF,
};

constexpr uint32_t VALUE_KIND_MASK = 0xFFFFFF;
constexpr uint32_t VALUE_MARK_LIST = 1u << 30; // a real that is a ds_list index stored as nested
constexpr uint32_t VALUE_MARK_MAP = 1u << 31;  // a real that is a ds_map index stored as nested
constexpr uint32_t VALUE_FLAG_OWNED = 8;       // a VALUE_PTR that deletes its object on release

struct ScriptValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        CountedString* str;
        CountedArray* arr;
        ZBObjectBase* obj;
    };
    uint32_t flags;
    uint32_t kind; // bits 0-23 the kind; bits 30 and 31 the ds_list and ds_map marks
};
static_assert(sizeof(ScriptValue) == 16, "a script value is 16 bytes");

// The object of an owned pointer value (VALUE_PTR with VALUE_FLAG_OWNED).
class COwnedObject {
public:
    virtual ~COwnedObject() = default;
};

struct CountedString {
    char* text; // UTF-8, NUL-terminated, owned; may be null
    int32_t refCount;
    int32_t length; // bytes without the terminator

    // Drops one reference; the last frees text and record.
    void DecRef();
    void ReleaseRef() { DecRef(); }
};

struct ArrayRow {
    int32_t length;
    ScriptValue* items; // null when the length is 0
};

struct CountedArray {
    int32_t refCount;
    uint32_t markStamp; // last collection that traced its elements
    ArrayRow* rows;
    ScriptValue* owner;  // the value that may write in place; compared by identity only
    uint32_t visitStamp; // last text-conversion pass that printed this array
    int32_t rowCount;
};

// Flat element index: row * 32000 + column, split with truncation toward zero.
constexpr int32_t ARRAY_INDEX_STRIDE = 32000;
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN; // the variable whole, not an element
inline int32_t ArrayIndex_Row(int32_t index) { return index / ARRAY_INDEX_STRIDE; }
inline int32_t ArrayIndex_Column(int32_t index) { return index % ARRAY_INDEX_STRIDE; }

// Counts are shared with the collector's thread, which releases the values of the
// objects it frees. They are atomic: the one release that takes a count to 0 frees the
// record, and needs no lock to be sure no other thread does. While the process has a
// single thread nothing else can touch them, and plain arithmetic does (as the standard
// library's counted pointers do).
inline void RefCount_Increment(int32_t* count)
{
    if (Host::System_SingleThreaded()) ++*count;
    else __atomic_fetch_add(count, 1, __ATOMIC_RELAXED);
}
inline int32_t RefCount_Decrement(int32_t* count)
{
    if (Host::System_SingleThreaded()) return --*count;
    return __atomic_sub_fetch(count, 1, __ATOMIC_ACQ_REL);
}
inline int32_t RefCount_Get(const int32_t* count) { return __atomic_load_n(count, __ATOMIC_ACQUIRE); }

// The owner marker, which a release on the collector's thread may clear while the main
// thread reads it or claims an array that has none.
inline ScriptValue* CountedArray_Owner(const CountedArray* array) { return __atomic_load_n(&array->owner, __ATOMIC_RELAXED); }
inline void CountedArray_ClaimOwner(CountedArray* array, const ScriptValue* value)
{
    ScriptValue* none = nullptr;
    if (!CountedArray_Owner(array))
        __atomic_compare_exchange_n(&array->owner, &none, const_cast<ScriptValue*>(value), false, __ATOMIC_RELAXED,
                                    __ATOMIC_RELAXED);
}

// ---- release, copy, assign ----

inline uint32_t ScriptValue_Kind(const ScriptValue* value) { return value->kind & VALUE_KIND_MASK; }

// Kinds 1 to 4 need releasing; the marks do not matter and VALUE_UNSET does not.
inline bool ScriptValue_NeedsRelease(const ScriptValue* value) { return ((value->kind - 1) & VALUE_KIND_MASK) < 4; }

// Kinds whose copy does more than copy the bytes: string, array, pointer, object, iterator.
inline bool ScriptValue_CopyNeedsWork(uint32_t kindWord)
{
    uint32_t kind = kindWord & VALUE_KIND_MASK;
    return kind < 15 && ((0x404Eu >> kind) & 1);
}

// Values whose payload is an object of the collector: objects, accessors and the for-in
// iterators (whose object holds the walk).
inline bool ScriptValue_HoldsObject(const ScriptValue* value)
{
    uint32_t kind = value->kind & VALUE_KIND_MASK;
    return (kind == VALUE_OBJECT || kind == VALUE_ACCESSOR || kind == VALUE_ITERATOR) && value->obj;
}

// Releases what the value holds; kind and flags stay for the caller to overwrite.
void Op_FreeValue(ScriptValue* value);
// The reference work of a copy whose bytes are already in place.
void ScriptValue_CopyReference(ScriptValue* destination, const ScriptValue* source);
ScriptValue* Op_AssignValueSlow(ScriptValue* destination, const ScriptValue* source);

inline void ScriptValue_Release(ScriptValue* value)
{
    if (ScriptValue_NeedsRelease(value)) Op_FreeValue(value);
}

// Copy-construction: the destination is raw storage.
inline void Op_CopyValue(ScriptValue* destination, const ScriptValue* source)
{
    *destination = *source;
    if (ScriptValue_CopyNeedsWork(source->kind)) ScriptValue_CopyReference(destination, source);
}

// Assignment: releases the destination's old content, then copies.
inline ScriptValue* Op_AssignValue(ScriptValue* destination, const ScriptValue* source)
{
    if (destination == source) return destination;
    if (ScriptValue_NeedsRelease(destination) || ScriptValue_CopyNeedsWork(source->kind))
        return Op_AssignValueSlow(destination, source);
    *destination = *source;
    return destination;
}

inline void ScriptValue_SetUndefined(ScriptValue* value)
{
    ScriptValue_Release(value);
    value->i64 = 0;
    value->flags = 0;
    value->kind = VALUE_UNDEFINED;
}

inline void ScriptValue_SetReal(ScriptValue* value, double real)
{
    ScriptValue_Release(value);
    value->real = real;
    value->flags = 0;
    value->kind = VALUE_REAL;
}

inline void ScriptValue_SetBool(ScriptValue* value, bool truth)
{
    ScriptValue_SetReal(value, truth ? 1.0 : 0.0);
    value->kind = VALUE_BOOL;
}

// The typeof word of the value's kind ("number", "string", ..., "unknown").
const char* ScriptValue_KindName(const ScriptValue* value);

// ---- strings ----

// A new record (count 1) holding a copy of `length` bytes; null text gives a null record text.
CountedString* CountedString_Create(const char* text, int32_t length);
void CountedString_Release(CountedString* record);

// Makes the value a new string without releasing the old payload or touching the flags.
void ScriptValue_InitString(ScriptValue* value, const char* text);
// Releases the old payload, clears the flags, then as ScriptValue_InitString.
void ScriptValue_AssignString(ScriptValue* value, const char* text);
// The same for a text of `length` bytes.
void ScriptValue_AssignString(ScriptValue* value, const char* text, int32_t length);
// As ScriptValue_AssignString, taking over a memory-manager text of `length` bytes.
void ScriptValue_AdoptString(ScriptValue* value, char* text, int32_t length);
// A copy in memory-manager memory; null for null.
char* String_Duplicate(const char* text);
// The text of a string value, or null.
inline const char* ScriptValue_GetStringPtr(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_STRING && value->str ? value->str->text : nullptr;
}
// As ScriptValue_GetStringPtr, with an empty text for null.
inline const char* ScriptValue_GetStringText(const ScriptValue* value)
{
    const char* text = ScriptValue_GetStringPtr(value);
    return text ? text : "";
}

// ---- arrays ----

// An out-of-range index found by a read or write, for the variable layer to report.
struct ArrayIndexError {
    int32_t pending;
    int32_t row;
    int32_t column;
    int32_t rowCount;  // 0 when there is no array record
    int32_t rowLength; // -1 when the row does not exist
};
extern ArrayIndexError g_ArrayIndexError;

CountedArray* CountedArray_New(ScriptValue* owner);
// A private deep copy for a value about to write to a shared array; the source loses
// that value's reference.
CountedArray* CountedArray_CopyOnWrite(CountedArray* array, ScriptValue* newOwner);

// The element, making the value an array, unsharing it and growing it as needed; null
// for a negative row or column.
ScriptValue* ScriptValue_GetArrayElementForWrite(ScriptValue* value, int32_t flatIndex);
// An existing element or null ("ARRAY argument is unset" for an unset value).
ScriptValue* ScriptValue_GetArrayElementForRead(ScriptValue* value, int32_t flatIndex);
// An existing element for compiled code, or null after raising an error.
ScriptValue* Op_GetArrayElement(ScriptValue* value, int32_t flatIndex);
// Copies the whole source (ARRAY_NO_INDEX) or one element into the result; false when
// the element is out of range (the result is then the number 0).
bool ScriptValue_GetIndexed(ScriptValue* result, ScriptValue* source, int32_t flatIndex);
// Assigns the source to the whole destination or to one element of it.
void ScriptValue_SetIndexed(ScriptValue* destination, const ScriptValue* source, int32_t flatIndex);
// Stores a copy of the source at an element of the destination's array record, growing
// it, without unsharing it.
void ScriptValue_SetArrayElement(ScriptValue* destination, const ScriptValue* source, int32_t flatIndex);

// ---- serialised form ----

// One value through the buffer's typed writes; false when the buffer refused a write.
bool ScriptValue_WriteToBuffer(const ScriptValue* value, IBuffer* buffer);
// One value into fresh storage; false for a short or malformed buffer, the value then
// being undefined and nothing held.
bool ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer);
