// The property hooks of the object runtime, the one lookup that finds them along the
// prototype chain, the reads, definitions and deletes through them, and assignment.
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"

#include <cstring>

namespace {
bool IsUnsetOrUndefined(const ScriptValue* value)
{
    uint32_t kind = ScriptValue_Kind(value);
    return kind == VALUE_UNSET || kind == VALUE_UNDEFINED;
}

bool HasClass(const ZBObjectBase* object, const char* name)
{
    return object->m_className && std::strcmp(object->m_className, name) == 0;
}

// The lookup rule: the first hook of the kind from the object along its prototypes.
template <typename Hook> Hook FindHook(ZBObjectBase* object, Hook ZBObjectBase::*member)
{
    int32_t depth = 0;
    for (ZBObjectBase* o = object; o && depth < JS_CHAIN_LIMIT; o = o->m_prototype, depth++)
        if (o->*member) return o->*member;
    return nullptr;
}

// The elements object of an Array or Arguments object, or null.
ZBObjectBase* ElementsOf(ZBObjectBase* object)
{
    if (!HasClass(object, "Array") && !HasClass(object, "Arguments")) return nullptr;
    return JS_InternalObject(object, JS_SLOT_ELEMENTS);
}

// The element's slot when the index lies below the elements object's count.
ScriptValue* ElementSlot(ZBObjectBase* elements, uint32_t index)
{
    return elements && index < elements->m_slotCount ? JS_FindOwnSlot(elements, int32_t(index)) : nullptr;
}

// The slot a definition stores into; a new name gets its id here.
ScriptValue* SlotToStore(ZBObjectBase* object, const char* name)
{
    return object->GetVariableSlot(Variable_GetSlotIdForName(object, name));
}

// The accessor's function in the slot, or null (unset or no function).
ZBObjectBase* AccessorPart(const ScriptValue* accessor, int32_t which)
{
    ScriptValue* slot = JS_FindOwnSlot(accessor->obj, which);
    return slot && ScriptValue_Kind(slot) == VALUE_ACCESSOR ? slot->obj : nullptr;
}

bool AccessorPartPresent(const ScriptValue* accessor, int32_t which)
{
    ScriptValue* slot = JS_FindOwnSlot(accessor->obj, which);
    return slot && ScriptValue_Kind(slot) != VALUE_UNSET;
}

// An accessor redefined with an accessor: the descriptor's getter and setter where it
// has them, the current ones elsewhere. A new accessor object: accessors are never
// changed once made.
ScriptValue MergedAccessor(const ScriptValue* current, const ScriptValue* descriptor)
{
    ZBObjectBase* merged = JS_NewAccessorObject();
    for (int32_t which : {JS_ACCESSOR_GETTER, JS_ACCESSOR_SETTER}) {
        const ScriptValue* from = AccessorPartPresent(descriptor, which) ? descriptor : current;
        if (!AccessorPartPresent(from, which)) continue;
        ScriptValue* slot = merged->GetVariableSlot(which);
        *slot = *JS_FindOwnSlot(from->obj, which);
        if (slot->obj) GC_WriteBarrier(merged, slot->obj);
    }
    ScriptValue value = JS_ObjectValue(merged);
    value.flags = descriptor->flags;
    return value;
}

// A property that stays: the answer false, and under the strict flag a TypeError.
void RefuseDelete(ScriptValue* out, bool strict)
{
    out->real = 0.0;
    if (strict) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
}

enum class Redefine { Keep, Refuse, Store };

// What a definition does to a property that exists: keep it, refuse, or store the
// descriptor with the attribute bits it leaves in wanted.
Redefine Redefinition(const ScriptValue* current, const ScriptValue* descriptor, uint32_t* wanted)
{
    if (JS_IsEmptyDescriptor(descriptor)) return Redefine::Keep;
    const uint32_t bits = current->flags & JS_ATTRIBUTES;
    const bool configurable = bits & JS_CONFIGURABLE;
    *wanted = descriptor->flags & JS_ATTRIBUTES;
    if (JS_SameValue(current, descriptor) && bits == *wanted) return Redefine::Keep;
    if (!configurable && ((*wanted & JS_CONFIGURABLE) || ((*wanted & JS_ENUMERABLE) && !(bits & JS_ENUMERABLE))))
        return Redefine::Refuse;
    const bool currentData = JS_IsDataValue(current);
    if (currentData != JS_IsDataValue(descriptor)) {
        if (!configurable) return Redefine::Refuse;
        // Between a data and an accessor property only the bits the current one has stay.
        *wanted = (*wanted & JS_WRITABLE) | (*wanted & bits & (JS_ENUMERABLE | JS_CONFIGURABLE));
        return Redefine::Store;
    }
    if (configurable) return Redefine::Store;
    if (currentData)
        return !(bits & JS_WRITABLE) && ((*wanted & JS_WRITABLE) || !JS_SameValue(current, descriptor))
                   ? Redefine::Refuse
                   : Redefine::Store;
    // A fixed accessor takes only the getter and setter it already has.
    for (int32_t which : {JS_ACCESSOR_GETTER, JS_ACCESSOR_SETTER})
        if (AccessorPartPresent(descriptor, which) && AccessorPart(descriptor, which) != AccessorPart(current, which))
            return Redefine::Refuse;
    return Redefine::Store;
}
} // namespace

bool JS_KeepsAttributes(ZBObjectBase* object) { return FindHook(object, &ZBObjectBase::m_getOwnProperty) != nullptr; }

bool JS_ElementIndex(const char* name, bool emptyIsZero, uint32_t* index)
{
    if (!name) return false;
    if (!*name) {
        *index = 0;
        return emptyIsZero;
    }
    uint64_t value = 0;
    for (const char* c = name; *c; c++) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + uint64_t(*c - '0');
        if (value >= 0xFFFFFFFFull) return false;
    }
    *index = uint32_t(value);
    return true;
}

// ---- default hooks ----

void JS_DefaultGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    *out = JS_Value(VALUE_UNSET);
    int32_t id = Variable_FindSlotIdForName(object, name);
    ScriptValue* slot = id < 0 ? nullptr : JS_FindOwnSlot(object, id);
    if (slot) Op_CopyValue(out, slot);
}

void JS_DefaultDeleteProperty(ZBObjectBase* object, ScriptValue* out, const char* name, bool strict)
{
    *out = JS_Value(VALUE_BOOL);
    uint32_t index = 0;
    if (ZBObjectBase* elements = ElementsOf(object); elements && JS_ElementIndex(name, false, &index)) {
        ScriptValue* element = ElementSlot(elements, index);
        if (element && !IsUnsetOrUndefined(element) && !(element->flags & JS_CONFIGURABLE))
            return RefuseDelete(out, strict);
        if (element) ScriptValue_SetUndefined(element);
        out->real = element ? 1.0 : 0.0;
        return;
    }
    int32_t id = Variable_FindSlotIdForName(object, name);
    ScriptValue* slot = id < 0 ? nullptr : JS_FindOwnSlot(object, id);
    out->real = 1.0;
    if (!slot || ScriptValue_Kind(slot) == VALUE_UNSET) return;
    if (!(slot->flags & JS_CONFIGURABLE) && JS_KeepsAttributes(object)) return RefuseDelete(out, strict);
    ScriptValue_Release(slot);
    slot->i64 = 0;
    slot->flags = 0;
    slot->kind = VALUE_UNSET;
}

JS_Definition JS_ResolveDefinition(const ScriptValue* current, const ScriptValue* descriptor, bool extensible,
                                   ScriptValue* stored)
{
    *stored = *descriptor;
    if (IsUnsetOrUndefined(current)) return extensible ? JS_Definition::Store : JS_Definition::Refuse;
    uint32_t wanted = 0;
    switch (Redefinition(current, descriptor, &wanted)) {
    case Redefine::Keep: return JS_Definition::Keep;
    case Redefine::Refuse: return JS_Definition::Refuse;
    case Redefine::Store: break;
    }
    if (JS_IsAccessorValue(current) && JS_IsAccessorValue(descriptor)) *stored = MergedAccessor(current, descriptor);
    stored->flags = wanted;
    return JS_Definition::Store;
}

int32_t JS_DefaultDefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor,
                                    bool throwFlag)
{
    ContextStack_Push(object);
    ScriptValue current;
    JS_GetPropertyFromClass(object, &current, name);
    ScriptValue stored;
    const JS_Definition definition = JS_ResolveDefinition(&current, descriptor, object->IsExtensible(), &stored);
    if (definition == JS_Definition::Store) JS_StoreValue(object, SlotToStore(object, name), &stored, stored.flags);
    ScriptValue_Release(&current);
    ContextStack_Pop();
    return definition == JS_Definition::Refuse ? (throwFlag ? 2 : 0) : 1;
}

// ---- Arguments hooks ----

void JS_ArgumentsGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    uint32_t index = 0;
    ScriptValue* element = JS_ElementIndex(name, true, &index)
                               ? ElementSlot(JS_InternalObject(object, JS_SLOT_ELEMENTS), index)
                               : nullptr;
    if (element) Op_CopyValue(out, element);
    else JS_DefaultGetOwnProperty(object, out, name);
}

int32_t JS_ArgumentsPut(ZBObjectBase* object, const ScriptValue* value, const char* name)
{
    uint32_t index = 0;
    ZBObjectBase* elements = JS_InternalObject(object, JS_SLOT_ELEMENTS);
    ScriptValue* element = JS_ElementIndex(name, true, &index) ? ElementSlot(elements, index) : nullptr;
    if (!element) return JS_DefineOwnProperty(object, name, value, false);
    JS_StoreValue(elements, element, value, value->flags);
    return 1;
}

// ---- lookups ----

void JS_GetPropertyFromClass(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    if (ObjectGetOwnPropertyHook hook = FindHook(object, &ZBObjectBase::m_getOwnProperty)) {
        *out = JS_Value(VALUE_UNSET);
        hook(object, out, name);
    } else {
        JS_DefaultGetOwnProperty(object, out, name);
        if (ScriptValue_Kind(out) != VALUE_UNSET) out->flags = JS_ATTRIBUTES;
    }
}

void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    *out = JS_Value(VALUE_UNSET);
    int32_t depth = 0;
    for (ZBObjectBase* o = object; o && depth < JS_CHAIN_LIMIT; o = o->m_prototype, depth++) {
        JS_GetPropertyFromClass(o, out, name);
        if (ScriptValue_Kind(out) != VALUE_UNSET) return;
    }
}

void JS_GetPropertyValue(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    JS_GetProperty(object, out, name);
    if (!JS_IsAccessorValue(out)) return;
    // The getter may replace the property: it runs on the accessor as read.
    ScriptValue accessor = *out;
    *out = JS_Value(VALUE_UNDEFINED);
    JS_CallGetter(object, out, &accessor);
}

int32_t JS_DefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor, bool throwFlag)
{
    ObjectDefineOwnPropertyHook hook = FindHook(object, &ZBObjectBase::m_defineOwnProperty);
    return (hook ? hook : JS_DefaultDefineOwnProperty)(object, name, descriptor, throwFlag);
}

int32_t JS_DefineOwnPropertyByKey(ZBObjectBase* object, const ScriptValue* key, const ScriptValue* descriptor,
                                  bool throwFlag)
{
    return JS_DefineOwnProperty(object, ScriptValue_GetStringText(key), descriptor, throwFlag);
}

void JS_DeleteProperty(ZBObjectBase* object, ScriptValue* out, const char* name, bool strict)
{
    ObjectDeletePropertyHook hook = FindHook(object, &ZBObjectBase::m_deleteProperty);
    (hook ? hook : JS_DefaultDeleteProperty)(object, out, name, strict);
}

bool JS_CanPut(ZBObjectBase* object, const char* name)
{
    ScriptValue own;
    JS_GetPropertyFromClass(object, &own, name);
    bool answer;
    if (IsUnsetOrUndefined(&own)) {
        ScriptValue found = JS_Value(VALUE_UNSET);
        if (object->m_prototype) JS_GetProperty(object, &found, name);
        answer = IsUnsetOrUndefined(&found) || JS_IsAccessorValue(&found) ? object->IsExtensible()
                                                                          : (found.flags & JS_WRITABLE) != 0;
        ScriptValue_Release(&found);
    } else if (JS_IsAccessorValue(&own)) {
        ScriptValue* setter = JS_FindOwnSlot(own.obj, JS_ACCESSOR_SETTER);
        answer = setter && !IsUnsetOrUndefined(setter);
    } else {
        answer = (own.flags & JS_WRITABLE) != 0;
    }
    ScriptValue_Release(&own);
    return answer;
}

int32_t JS_Put(ZBObjectBase* object, const ScriptValue* value, const char* name, bool throwFlag)
{
    if (!JS_CanPut(object, name)) {
        if (throwFlag) JS_ThrowTypeError("NoMessage");
        return 0;
    }
    ScriptValue own;
    JS_GetPropertyFromClass(object, &own, name);
    ScriptValue copy = *value;
    int32_t result;
    if (ScriptValue_Kind(&own) == VALUE_UNSET || JS_IsAccessorValue(&own)) {
        ScriptValue found;
        JS_GetProperty(object, &found, name);
        if (JS_IsAccessorValue(&found)) {
            JS_CallSetter(object, value, &found);
            result = 1;
        } else {
            copy.flags = JS_ATTRIBUTES;
            result = JS_DefineOwnProperty(object, name, &copy, throwFlag);
            // What the test above lets through may still be refused: an object that may not
            // grow under a writable inherited property, an Array past its fixed length.
            if (result == 2) {
                JS_ThrowTypeError("NoMessage");
                result = 0;
            }
        }
        ScriptValue_Release(&found);
    } else {
        copy.flags = own.flags & JS_ATTRIBUTES;
        if (HasClass(object, "Array")) result = JS_PutElementOrProperty(object, &copy, name);
        else if (HasClass(object, "Arguments")) result = JS_ArgumentsPut(object, &copy, name);
        else result = JS_DefineOwnProperty(object, name, &copy, throwFlag);
    }
    ScriptValue_Release(&own);
    return result;
}

int32_t JS_PutElementOrProperty(ZBObjectBase* object, const ScriptValue* value, const char* name)
{
    uint32_t index = 0;
    if (!JS_ElementIndex(name, true, &index)) return JS_DefineOwnProperty(object, name, value, false);
    ScriptValue target = JS_ObjectValue(object), key = JS_RealValue(double(index));
    return JS_PutByKey(&target, &key, value) ? 1 : 0;
}

ScriptValue* JS_FindSlotInChain(ZBObjectBase* object, int32_t slotId, ZBObjectBase** holder)
{
    int32_t depth = 0;
    for (; object && depth < JS_CHAIN_LIMIT; object = object->m_prototype, depth++) {
        ScriptValue* slot = JS_FindOwnSlot(object, slotId);
        if (slot && ScriptValue_Kind(slot) != VALUE_UNSET) {
            if (holder) *holder = object;
            return slot;
        }
    }
    return nullptr;
}

uint32_t* JS_VisitStamp(ZBObjectBase* object) { return &object->m_visitStamp; }
