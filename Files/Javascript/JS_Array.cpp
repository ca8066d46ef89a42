// Array objects: their elements object, "length", the Array hooks, keyed reads and
// writes, and the property iterator.
#include "Files/Javascript/JS_Array.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Javascript/JS_UTF16String.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {
bool IsArray(const ZBObjectBase* object) { return object->m_className && std::strcmp(object->m_className, "Array") == 0; }

bool IsNumberKind(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64; }

bool Refuse()
{
    JS_ThrowRangeError("NoMessage");
    return false;
}

// The index of a number key truncated toward zero, when it lies below the bound.
bool IndexOf(const ScriptValue* key, uint32_t* index)
{
    double number;
    switch (ScriptValue_Kind(key)) {
    case VALUE_REAL: number = std::trunc(key->real); break;
    case VALUE_INT32: number = key->i32; break;
    case VALUE_INT64: number = double(key->i64); break;
    default: number = Arg_GetInt32(key, 0); break;
    }
    if (!(number >= 0 && number < 4294967295.0)) return false;
    *index = uint32_t(number);
    return true;
}

// A whole non-negative number key: an element to store.
bool StoreIndexOf(const ScriptValue* key, uint32_t* index)
{
    uint32_t kind = ScriptValue_Kind(key);
    if (!IsNumberKind(kind)) return false;
    double number = kind == VALUE_REAL ? key->real : kind == VALUE_INT32 ? double(key->i32) : double(key->i64);
    if (!(number >= 0 && number < 4294967295.0) || number != std::trunc(number)) return false;
    *index = uint32_t(number);
    return true;
}

void ArrayLengthAccessor(ZBObjectBase* array)
{
    ScriptValue accessor = JS_ObjectValue(JS_CreateFunctionAccessor(JS_ArrayLengthGet, JS_ArrayLengthSet));
    array->AddValueProperty("length", &accessor, JS_METHOD_ATTRIBUTES);
}

// The variable layer's name of a slot id, or null.
const char* NameOf(int32_t slotId)
{
    const char* name = Variable_GetName(nullptr, TARGET_SELF, slotId + VARIABLE_SLOT_BASE);
    return name && Variable_FindSlotIdForName(nullptr, name) == slotId ? name : nullptr;
}

bool Internal(const char* name) { return name[0] == '[' && name[1] == '[' && name[2]; }

ZBObjectBase* Elements(ZBObjectBase* object) { return JS_InternalObject(object, JS_SLOT_ELEMENTS); }

// The element as the locks see it: none past the length, and none when unset or undefined
// (as a property's undefined value counts as absent).
const ScriptValue* PresentElement(const ZBObjectBase* elements, uint32_t index)
{
    if (index >= elements->m_slotCount) return nullptr;
    const ScriptValue* element = &elements->m_slots[index];
    const uint32_t kind = ScriptValue_Kind(element);
    return kind == VALUE_UNSET || kind == VALUE_UNDEFINED ? nullptr : element;
}

// "length" may change until its writable bit is cleared, as freezing clears it.
bool LengthWritable(ZBObjectBase* array)
{
    static JS_SlotIdCache lengthSlot;
    const int32_t id = JS_CachedSlotId(&lengthSlot, "length");
    const ScriptValue* length = id < 0 ? nullptr : JS_FindOwnSlot(array, id);
    return !length || (length->flags & JS_WRITABLE);
}

bool RefuseChange(bool throwFlag)
{
    if (throwFlag) JS_ThrowTypeError("NoMessage");
    return false;
}
} // namespace

void JS_ArrayResizeElements(ZBObjectBase* elements, uint32_t n)
{
    for (uint32_t i = n; i < elements->m_capacity; i++) ScriptValue_Release(&elements->m_slots[i]);
    // A slot array of no slots still has a block: the object keeps a slot array.
    const uint32_t bytes = (n ? n : 1) * uint32_t(sizeof(ScriptValue));
    elements->m_slots = static_cast<ScriptValue*>(
        elements->m_slots ? Memory_Realloc(elements->m_slots, bytes, __FILE__, __LINE__)
                          : Memory_Alloc(bytes, __FILE__, __LINE__, true));
    for (uint32_t i = elements->m_capacity; i < n; i++) elements->m_slots[i] = JS_Value(VALUE_UNSET);
    elements->m_capacity = n;
    if (elements->m_slotCount > n) elements->m_slotCount = n;
}

// ---- arrays ----

void JS_NewArrayObject(ScriptValue* result, uint32_t capacity)
{
    JS_NewPlainObject(result);
    ZBObjectBase* array = result->obj;
    ContextStack_Push(array);
    array->m_prototype = g_JSArrayPrototype;
    if (g_JSArrayPrototype) GC_WriteBarrier(array, g_JSArrayPrototype);
    array->m_className = "Array";
    array->m_getOwnProperty = JS_ArrayGetOwnProperty;
    array->m_defineOwnProperty = JS_ArrayDefineOwnProperty;
    ArrayLengthAccessor(array);
    JS_NewConstructorPrototype(array, 0, nullptr);
    const uint32_t reserved = capacity <= JS_ARRAY_RESERVE_LIMIT ? capacity : 0;
    ZBObjectBase* elements = GC_AllocObject(reserved, VALUE_UNSET, true);
    // A recycled object may bring a larger slot array: only the reserve counts.
    if (elements->m_capacity != reserved) JS_ArrayResizeElements(elements, reserved);
    elements->m_slotCount = 0;
    JS_SetInternalObject(array, JS_SLOT_ELEMENTS, elements, 0);
    ContextStack_Pop();
}

ZBObjectBase* JS_ArrayElements(ZBObjectBase* object) { return object && IsArray(object) ? Elements(object) : nullptr; }

void JS_ArrayLengthGet(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* elements = JS_ArrayElements(reinterpret_cast<ZBObjectBase*>(self));
    ScriptValue_SetReal(result, elements ? double(elements->m_slotCount) : 0.0);
}

void JS_ArrayLengthSet(ScriptValue*, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* array = reinterpret_cast<ZBObjectBase*>(self);
    ZBObjectBase* elements = JS_ArrayElements(array);
    if (!elements || argc < 1) return;
    if (ScriptValue_Kind(&args[0]) == VALUE_REAL && args[0].real > double(JS_ARRAY_MAX_LENGTH)) {
        Refuse();
        return;
    }
    uint32_t length = Arg_GetUInt32(args, 0);
    if (length > JS_ARRAY_MAX_LENGTH) {
        Refuse();
        return;
    }
    if (length != elements->m_slotCount && !LengthWritable(array)) {
        RefuseChange(true);
        return;
    }
    // Shrinking stops above the last element that may not be deleted, and is refused.
    const uint32_t asked = length;
    for (uint32_t i = elements->m_slotCount; i > asked; i--)
        if (const ScriptValue* element = PresentElement(elements, i - 1); element && !(element->flags & JS_CONFIGURABLE)) {
            length = i;
            break;
        }
    const uint32_t capacity = elements->m_capacity;
    if (length != capacity) JS_ArrayResizeElements(elements, length);
    for (uint32_t i = capacity; i < length; i++) elements->m_slots[i] = JS_Value(VALUE_UNDEFINED);
    elements->m_slotCount = length;
    if (length != asked) RefuseChange(true);
}

bool JS_ArraySetElement(ZBObjectBase* elements, uint32_t index, const ScriptValue* value, uint32_t attributes)
{
    if (index >= JS_ARRAY_MAX_LENGTH) return Refuse();
    ContextStack_Push(elements);
    const uint32_t capacity = elements->m_capacity;
    if (index >= capacity) {
        uint64_t grown = uint64_t(capacity) * 3 / 2;
        if (grown < uint64_t(index) + 1) grown = uint64_t(index) + 1;
        if (grown > JS_ARRAY_MAX_LENGTH) grown = JS_ARRAY_MAX_LENGTH;
        JS_ArrayResizeElements(elements, uint32_t(grown));
    }
    if (index >= elements->m_slotCount) {
        for (uint32_t i = elements->m_slotCount; i < index; i++)
            if (ScriptValue_Kind(&elements->m_slots[i]) == VALUE_UNSET) elements->m_slots[i] = JS_Value(VALUE_UNDEFINED);
        elements->m_slotCount = index + 1;
    }
    JS_StoreValue(elements, &elements->m_slots[index], value, attributes);
    ContextStack_Pop();
    return true;
}

bool JS_ArrayPutElement(ZBObjectBase* array, uint32_t index, const ScriptValue* value, bool throwFlag)
{
    ZBObjectBase* elements = Elements(array);
    if (!elements) return false;
    // An element there keeps its bits; a new one needs room to be added.
    const ScriptValue* current = PresentElement(elements, index);
    const bool allowed = current ? (current->flags & JS_WRITABLE) != 0
                                 : array->IsExtensible() && (index < elements->m_slotCount || LengthWritable(array));
    if (!allowed) return RefuseChange(throwFlag);
    return JS_ArraySetElement(elements, index, value, current ? current->flags & JS_ATTRIBUTES : JS_ATTRIBUTES);
}

bool JS_ArrayLocked(ZBObjectBase* array)
{
    ZBObjectBase* elements = JS_ArrayElements(array);
    if (!elements) return false;
    if (!array->IsExtensible() || !LengthWritable(array)) return true;
    for (uint32_t i = 0; i < elements->m_slotCount; i++) {
        const ScriptValue* element = PresentElement(elements, i);
        if (element && (element->flags & (JS_WRITABLE | JS_CONFIGURABLE)) != (JS_WRITABLE | JS_CONFIGURABLE)) return true;
    }
    return false;
}

// ---- hooks ----

void JS_ArrayGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    uint32_t index = 0;
    if (!JS_ElementIndex(name, true, &index)) {
        JS_DefaultGetOwnProperty(object, out, name);
        return;
    }
    ScriptValue array = JS_ObjectValue(object), key = JS_RealValue(double(index));
    JS_GetByKey(&array, &key, out);
}

int32_t JS_ArrayDefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor,
                                  bool throwFlag)
{
    uint32_t index = 0;
    ZBObjectBase* elements = Elements(object);
    if (!JS_ElementIndex(name, true, &index) || !elements)
        return JS_DefaultDefineOwnProperty(object, name, descriptor, throwFlag);
    const int32_t refused = throwFlag ? 2 : 0;
    if (index >= elements->m_slotCount && !LengthWritable(object)) return refused;
    const ScriptValue none = JS_Value(VALUE_UNSET);
    const ScriptValue* current = PresentElement(elements, index);
    ScriptValue stored;
    switch (JS_ResolveDefinition(current ? current : &none, descriptor, object->IsExtensible(), &stored)) {
    case JS_Definition::Refuse: return refused;
    case JS_Definition::Keep: return 1;
    case JS_Definition::Store: break;
    }
    // Past the longest array the RangeError is on its way.
    return JS_ArraySetElement(elements, index, &stored, stored.flags) ? 1 : 0;
}

// ---- keyed access ----

bool JS_GetByKey(const ScriptValue* object, const ScriptValue* key, ScriptValue* out)
{
    if (ScriptValue_Kind(object) != VALUE_OBJECT || !object->obj) return false;
    ZBObjectBase* target = object->obj;
    if (IsArray(target)) {
        ZBObjectBase* elements = Elements(target);
        uint32_t index = 0;
        *out = JS_Value(VALUE_UNDEFINED);
        if (elements && ScriptValue_Kind(key) != VALUE_UNDEFINED && IndexOf(key, &index) &&
            index < elements->m_slotCount)
            Op_CopyValue(out, &elements->m_slots[index]);
        return true;
    }
    if (ScriptValue_Kind(key) != VALUE_STRING) return false;
    int32_t id = Variable_FindSlotIdForName(target, ScriptValue_GetStringText(key));
    if (id < 0) return false;
    ScriptValue* slot = JS_FindOwnSlot(target, id);
    *out = JS_Value(VALUE_UNSET);
    if (slot) Op_CopyValue(out, slot);
    return true;
}

bool JS_PutByKey(const ScriptValue* object, const ScriptValue* key, const ScriptValue* value)
{
    if (ScriptValue_Kind(object) != VALUE_OBJECT || !object->obj) return false;
    ZBObjectBase* target = object->obj;
    uint32_t index = 0;
    if (IsArray(target) && StoreIndexOf(key, &index)) return JS_ArrayPutElement(target, index, value, true);
    if (ScriptValue_Kind(key) != VALUE_STRING || !target->IsExtensible()) return false;
    ScriptValue* slot = target->GetVariableSlot(Variable_GetSlotIdForName(target, ScriptValue_GetStringText(key)));
    JS_StoreValue(target, slot, value, 0);
    return false;
}

// ---- property iteration ----

void JS_PropertyIteratorInit(JS_PropertyIterator* iterator, ZBObjectBase* object, uint32_t mask)
{
    *iterator = JS_PropertyIterator{};
    iterator->object = object;
    iterator->mask = mask;
    iterator->state = object && (object->m_slotMap || Elements(object)) ? 0 : 2;
}

void JS_EnumerableIteratorInit(JS_PropertyIterator* iterator, ZBObjectBase* object)
{
    JS_PropertyIteratorInit(iterator, object, JS_ENUMERABLE);
}

void JS_PropertyIteratorRelease(JS_PropertyIterator* iterator)
{
    if (!iterator->nested) return;
    JS_PropertyIteratorRelease(iterator->nested);
    delete iterator->nested;
    iterator->nested = nullptr;
}

namespace {
// The next own entry: its name (null for none this turn) and value; false once the own
// walk has ended.
bool NextOwn(JS_PropertyIterator* it, const char** name, const ScriptValue** value, char* number)
{
    *name = nullptr;
    *value = nullptr;
    ZBObjectBase* object = it->object;
    if (it->state == 0) {
        CHashMapInt* map = object->m_slotMap;
        if (map)
            while (it->position < map->Size()) {
                const CHashMapInt::Entry& entry = map->At(it->position++);
                // Internal slots have negative ids and no name.
                if (!entry.hash || entry.key < 0) continue;
                *name = NameOf(entry.key);
                *value = static_cast<const ScriptValue*>(entry.value);
                return true;
            }
        it->state = 1;
        it->position = 0;
    }
    if (it->state == 1) {
        ZBObjectBase* elements = Elements(object);
        const C_UTF16String* units = elements ? nullptr : JS_StringUnits(object);
        const int32_t count = elements ? int32_t(elements->m_slotCount) : units ? units->m_length : 0;
        if (it->position < count) {
            std::snprintf(number, 16, "%d", it->position);
            *name = number;
            // A String's code units are enumerable and nothing else.
            static const ScriptValue kCodeUnit = [] {
                ScriptValue unit = JS_Value(VALUE_UNDEFINED);
                unit.flags = JS_ENUMERABLE;
                return unit;
            }();
            *value = elements ? &elements->m_slots[it->position] : &kCodeUnit;
            it->position++;
            return true;
        }
        it->state = 2;
    }
    return false;
}

// Whether the walk's start object reads the same under the name as this prototype.
bool SameAsStart(JS_PropertyIterator* it, const char* name)
{
    ScriptValue fromStart, fromHere;
    JS_GetProperty(it->startObject, &fromStart, name);
    JS_GetProperty(it->object, &fromHere, name);
    bool same = ScriptValue_Kind(&fromStart) == ScriptValue_Kind(&fromHere) && fromStart.i64 == fromHere.i64;
    ScriptValue_Release(&fromStart);
    ScriptValue_Release(&fromHere);
    return same;
}
} // namespace

bool JS_PropertyIteratorNext(JS_PropertyIterator* iterator, ScriptValue* out)
{
    char number[16];
    const char* name = nullptr;
    const ScriptValue* value = nullptr;
    while (NextOwn(iterator, &name, &value, number)) {
        if (!name || ScriptValue_Kind(value) == VALUE_UNSET) continue;
        if (!iterator->includeInternal && Internal(name)) continue;
        uint32_t attributes = JS_KeepsAttributes(iterator->object) ? value->flags & JS_ATTRIBUTES : JS_ATTRIBUTES;
        if (iterator->mask && !(attributes & iterator->mask)) continue;
        if (iterator->startObject && !SameAsStart(iterator, name)) continue;
        ScriptValue_InitString(out, name);
        out->flags = 0;
        out->kind = VALUE_STRING;
        return true;
    }
    if (!iterator->includePrototypes) return false;
    if (!iterator->nested) {
        ZBObjectBase* prototype = iterator->object ? iterator->object->m_prototype : nullptr;
        if (!prototype) return false;
        iterator->nested = new JS_PropertyIterator;
        JS_PropertyIteratorInit(iterator->nested, prototype, iterator->mask);
        iterator->nested->includePrototypes = true;
        iterator->nested->includeInternal = iterator->includeInternal;
        iterator->nested->startObject = iterator->startObject ? iterator->startObject : iterator->object;
    }
    if (JS_PropertyIteratorNext(iterator->nested, out)) return true;
    JS_PropertyIteratorRelease(iterator);
    iterator->includePrototypes = false;
    return false;
}
