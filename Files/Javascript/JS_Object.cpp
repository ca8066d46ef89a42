// Property reads and writes along the prototype chain, and calls on script objects. No
// object class exists yet, so nothing is callable but the getters and setters of
// accessor objects; the object runtime fills the rest in.
#include "Files/Javascript/JS_Object.h"

#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Variable/Variable.h"

namespace {
enum : int32_t { ACCESSOR_GETTER = 0, ACCESSOR_SETTER = 1 };
// A prototype chain longer than this is a cycle.
constexpr int32_t kPrototypeDepthLimit = 10000;

// The accessor's getter or setter function object, or null; `unset` tells an unset slot.
ZBObjectBase* AccessorFunction(const ScriptValue* accessor, int32_t which, bool* unset)
{
    *unset = false;
    if (!JS_IsAccessorValue(accessor)) return nullptr;
    ScriptValue* slot = accessor->obj->FindVariableInMap(which);
    if (!slot || ScriptValue_Kind(slot) == VALUE_UNSET) {
        *unset = true;
        return nullptr;
    }
    return ScriptValue_Kind(slot) == VALUE_ACCESSOR ? static_cast<ZBObjectBase*>(slot->ptr) : nullptr;
}

// A function object's built-in variable entry, or null.
void* CppBuiltin(ZBObjectBase* function)
{
    ScriptValue* entry = function->FindProperty("[[Call_Cpp_Builtin]]");
    return entry && ScriptValue_Kind(entry) == VALUE_PTR ? entry->ptr : nullptr;
}

// Natives take self in the builtin signature, whatever kind of object it is.
CInstance* AsSelf(ZBObjectBase* self) { return reinterpret_cast<CInstance*>(self); }
} // namespace

ScriptValue* JS_FindSlotInChain(ZBObjectBase* object, int32_t slotId, ZBObjectBase** holder)
{
    for (int32_t depth = 0; object && depth < kPrototypeDepthLimit; object = object->m_prototype, depth++) {
        ScriptValue* slot = object->m_slots && slotId >= 0 && uint32_t(slotId) < object->m_slotCount
                                ? &object->m_slots[slotId]
                                : object->FindVariableInMap(slotId);
        if (slot && ScriptValue_Kind(slot) != VALUE_UNSET) {
            if (holder) *holder = object;
            return slot;
        }
    }
    return nullptr;
}

void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    int32_t id = object ? Variable_FindSlotIdForName(object, name) : -1;
    ScriptValue* slot = id < 0 ? nullptr : JS_FindSlotInChain(object, id, nullptr);
    if (slot) Op_AssignValue(out, slot);
}

void JS_GetPropertyValue(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    int32_t id = object ? Variable_FindSlotIdForName(object, name) : -1;
    ZBObjectBase* holder = nullptr;
    ScriptValue* slot = id < 0 ? nullptr : JS_FindSlotInChain(object, id, &holder);
    if (!slot) return;
    if (JS_IsAccessorValue(slot)) JS_CallGetter(object, out, slot);
    else Op_AssignValue(out, slot);
}

void JS_Put(ZBObjectBase* object, const char* name, const ScriptValue* value, bool throwFlag)
{
    (void)throwFlag;
    if (!object) return;
    int32_t id = Variable_GetSlotIdForName(object, name);
    ZBObjectBase* holder = nullptr;
    ScriptValue* slot = JS_FindSlotInChain(object, id, &holder);
    if (slot && JS_IsAccessorValue(slot)) {
        // The setter may replace the property: it runs on a copy of the accessor.
        ScriptValue accessor = *slot;
        JS_CallSetter(object, value, &accessor);
        return;
    }
    if (holder != object && !object->IsExtensible()) return;
    ContextStack_Push(object);
    Op_AssignValue(object->GetVariableSlot(id), value);
    ContextStack_Pop();
}

bool JS_IsCallable(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_OBJECT && value->obj && JS_IsFunctionObject(value->obj);
}

bool JS_IsFunctionObject(ZBObjectBase* object)
{
    (void)object;
    return false;
}

void JS_CallIfFunctionObject(ZBObjectBase* object, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                             ScriptValue* args)
{
    (void)object;
    (void)result;
    (void)callee;
    (void)argc;
    (void)args;
}

uint32_t* JS_VisitStamp(ZBObjectBase* object)
{
    (void)object;
    return nullptr;
}

bool JS_IsAccessorValue(const ScriptValue* value)
{
    return value && ScriptValue_Kind(value) == VALUE_OBJECT && value->obj && value->obj->m_kind == OBJECT_KIND_ACCESSOR;
}

void JS_CallGetter(ZBObjectBase* self, ScriptValue* result, const ScriptValue* accessor)
{
    bool unset = false;
    ZBObjectBase* function = AccessorFunction(accessor, ACCESSOR_GETTER, &unset);
    if (unset) ScriptValue_SetUndefined(result);
    if (!function) return;
    if (function->m_kind == OBJECT_KIND_SCRIPTREF && static_cast<CScriptRef*>(function)->m_native) {
        ContextStack_Push(self);
        auto native = reinterpret_cast<BuiltinFunction>(static_cast<CScriptRef*>(function)->m_native);
        native(result, AsSelf(self), AsSelf(self), 0, nullptr);
        ContextStack_Pop();
    } else if (void* entry = CppBuiltin(function)) {
        reinterpret_cast<BuiltinVariableGetter>(entry)(AsSelf(self), 0, result);
    }
}

void JS_CallSetter(ZBObjectBase* self, const ScriptValue* value, const ScriptValue* accessor)
{
    bool unset = false;
    ZBObjectBase* function = AccessorFunction(accessor, ACCESSOR_SETTER, &unset);
    if (!function) return;
    if (function->m_kind == OBJECT_KIND_SCRIPTREF && static_cast<CScriptRef*>(function)->m_native) {
        ScriptValue scratch{};
        scratch.kind = VALUE_UNDEFINED;
        ScriptValue argument{};
        Op_CopyValue(&argument, value);
        ContextStack_Push(self);
        auto native = reinterpret_cast<BuiltinFunction>(static_cast<CScriptRef*>(function)->m_native);
        native(&scratch, AsSelf(self), AsSelf(self), 1, &argument);
        ContextStack_Pop();
        ScriptValue_Release(&argument);
        ScriptValue_Release(&scratch);
    } else if (void* entry = CppBuiltin(function)) {
        reinterpret_cast<BuiltinVariableSetter>(entry)(AsSelf(self), 0, value);
    }
}
