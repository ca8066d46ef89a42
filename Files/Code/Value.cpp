// Script values: release, copy and assignment, counted strings and the kind names.
#include "Files/Code/Value.h"

#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/ValueInternal.h"
#include "Platform/MemoryManager.h"

#include <cstring>

// Releases, copies and assigns tagged script values, and builds the counted strings they hold. The
// inline wrappers in the header test the kind first and come here when a payload needs real work.
// A string or array copy shares one record and raises its count, while a copied pointer never
// takes ownership. String setters build the new record before they release the old payload, and a
// release must run while the old kind and payload are still in place, since both select what is
// freed.
void Op_FreeValue(ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_STRING:
        if (value->str) value->str->DecRef();
        value->str = nullptr;
        break;
    case VALUE_ARRAY:
        if (value->arr) CountedArray_ReleaseFrom(value);
        break;
    case VALUE_PTR:
        if ((value->flags & VALUE_FLAG_OWNED) && value->ptr) {
            delete static_cast<COwnedObject*>(value->ptr);
            value->ptr = nullptr;
        }
        break;
    // VALUE_VEC3 lands here: ScriptValue_NeedsRelease accepts kinds 1 to 4, but this switch frees
    // nothing for 4.
    default:
        break;
    }
}

// Expects the destination to hold the source's bytes already, so raising the count through the
// source accounts for the destination's pointer too.
void ScriptValue_CopyReference(ScriptValue* destination, const ScriptValue* source)
{
    switch (ScriptValue_Kind(source)) {
    case VALUE_STRING:
        if (source->str) RefCount_Increment(&source->str->refCount);
        break;
    case VALUE_ARRAY:
        if (source->arr) {
            RefCount_Increment(&source->arr->refCount);
            // Takes effect only if the array has no owner yet. The source then becomes the one
            // value that may write in place, not the new copy.
            CountedArray_ClaimOwner(source->arr, source);
        }
        break;
    case VALUE_PTR:
        // One owner only: a copy that also owned the object would delete it a second time.
        destination->flags &= ~VALUE_FLAG_OWNED;
        break;
    case VALUE_OBJECT:
    case VALUE_ITERATOR:
        if (source->obj) GC_WriteBarrier(ContextStack_Top(), source->obj);
        break;
    default:
        break;
    }
}

// Takes the new reference, releases the old content, then stores. If both values share a string
// with count 2, it goes to 3, back to 2 on release, and ends at 2.
ScriptValue* Op_AssignValueSlow(ScriptValue* destination, const ScriptValue* source)
{
    // Without this test, self-assignment of an owned pointer would delete the object and then
    // store its stale address again.
    if (destination == source) return destination;
    ScriptValue held = *source;
    uint32_t kind = held.kind & VALUE_KIND_MASK;
    // The destination's reference goes first, so releasing it can never free what is
    // being assigned: the destination may hold the only other reference, or the source
    // may even live inside the destination's array.
    if (kind == VALUE_STRING && held.str) RefCount_Increment(&held.str->refCount);
    if (kind == VALUE_ARRAY && held.arr) RefCount_Increment(&held.arr->refCount);
    if (ScriptValue_NeedsRelease(destination)) Op_FreeValue(destination);
    *destination = held;
    switch (kind) {
    case VALUE_ARRAY:
        if (held.arr) CountedArray_ClaimOwner(held.arr, source);
        break;
    case VALUE_PTR:
        destination->flags &= ~VALUE_FLAG_OWNED;
        break;
    case VALUE_OBJECT:
    case VALUE_ITERATOR:
        if (held.obj) GC_WriteBarrier(ContextStack_Top(), held.obj);
        break;
    default:
        break;
    }
    return destination;
}

const char* ScriptValue_KindName(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL: return "number";
    case VALUE_STRING: return "string";
    case VALUE_ARRAY: return "array";
    case VALUE_PTR: return "ptr";
    case VALUE_VEC3: return "vec3";
    case VALUE_UNDEFINED: return "undefined";
    // A null object is reported as "object"; the null test must come before m_kind is read.
    case VALUE_OBJECT: return value->obj && value->obj->m_kind == OBJECT_KIND_SCRIPTREF ? "method" : "object";
    case VALUE_INT32: return "int32";
    case VALUE_VEC4: return "vec4";
    case VALUE_VEC44: return "vec44";
    case VALUE_INT64: return "int64";
    case VALUE_ACCESSOR: return "accessor";
    case VALUE_NULL: return "null";
    case VALUE_BOOL: return "bool";
    case VALUE_ITERATOR: return "iterator";
    default: return "unknown";
    }
}

// ---- strings ----

void CountedString::DecRef()
{
    if (RefCount_Decrement(&refCount) != 0) return;
    // The text goes first because its address is stored in the record freed next.
    Memory_Free(text);
    Memory_Free(this);
}

void CountedString_Release(CountedString* record)
{
    if (record) record->DecRef();
}

CountedString* CountedString_Create(const char* text, int32_t length)
{
    auto* record = static_cast<CountedString*>(Memory_Alloc(sizeof(CountedString), __FILE__, __LINE__, false));
    record->refCount = 1;
    record->text = nullptr;
    record->length = 0;
    // Null text or a negative length leaves a valid record with null text and length 0. Non-null
    // text of length 0 still gets a one-byte buffer for its terminator.
    if (text && length >= 0) {
        record->text = static_cast<char*>(Memory_Alloc(uint32_t(length) + 1, __FILE__, __LINE__, false));
        std::memcpy(record->text, text, size_t(length));
        record->text[length] = '\0';
        record->length = length;
    }
    return record;
}

void ScriptValue_InitString(ScriptValue* value, const char* text)
{
    value->str = CountedString_Create(text, text ? int32_t(std::strlen(text)) : 0);
    value->kind = VALUE_STRING;
}

void ScriptValue_AssignString(ScriptValue* value, const char* text)
{
    ScriptValue_AssignString(value, text, text ? int32_t(std::strlen(text)) : 0);
}

void ScriptValue_AssignString(ScriptValue* value, const char* text, int32_t length)
{
    // The new text first: it may be the old string's own text.
    CountedString* record = CountedString_Create(text, length);
    ScriptValue_Release(value);
    value->flags = 0;
    value->str = record;
    value->kind = VALUE_STRING;
}

// Stores the caller's buffer without copying it, and the last DecRef frees it. The buffer must not
// be the text of the value's current string, which the release below may free.
void ScriptValue_AdoptString(ScriptValue* value, char* text, int32_t length)
{
    auto* record = static_cast<CountedString*>(Memory_Alloc(sizeof(CountedString), __FILE__, __LINE__, false));
    record->text = text;
    record->refCount = 1;
    record->length = length;
    ScriptValue_Release(value);
    value->str = record;
    value->flags = 0;
    value->kind = VALUE_STRING;
}

char* String_Duplicate(const char* text)
{
    if (!text) return nullptr;
    // Counts the terminator, so "abc" gives 4 and the copy needs no separate NUL write.
    size_t size = std::strlen(text) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false));
    std::memcpy(copy, text, size);
    return copy;
}

