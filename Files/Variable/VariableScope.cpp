// Name access for the bytecode through the scope chain, and global variables by id.
#include "Files/Variable/Variable.h"

#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/VariableInternal.h"

namespace {
// A slot written through a name is enumerable, writable and deletable.
constexpr uint32_t kNewPropertyFlags = 7;
constexpr uint32_t kDeletable = 2;

bool IsSet(const ScriptValue* slot) { return slot && ScriptValue_Kind(slot) != VALUE_UNSET; }

// The first object of the chain whose slot for the id is set, and that slot.
ZBObjectBase* FindInChain(int32_t slotId, ScriptValue** slot)
{
    for (ZBObjectBase* object = g_pGlobal; object; object = object->m_scopeLink) {
        if (object->m_slotCount == 0) continue;
        ScriptValue* candidate = Variable_SlotFor(object, slotId, false);
        if (IsSet(candidate)) {
            *slot = candidate;
            return object;
        }
    }
    return nullptr;
}

// A variable set by name keeps its attribute bits, which the object runtime reads of the
// global object: a value's own flags do not come with it.
void Assign(ScriptValue* slot, const ScriptValue* value, int32_t arrayIndex)
{
    const uint32_t flags = IsSet(slot) ? slot->flags : kNewPropertyFlags;
    ScriptValue_SetIndexed(slot, value, arrayIndex);
    slot->flags = flags;
}
} // namespace

bool Variable_GetInScopeChain(int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    ScriptValue* slot = nullptr;
    ZBObjectBase* holder = FindInChain(id - VARIABLE_SLOT_BASE, &slot);
    if (!holder) {
        ScriptValue_SetUndefined(out);
        out->kind = VALUE_UNSET;
        // A name no scope holds may be a script's or a builtin's.
        return JS_MethodValueOfName(Variable_GetName(nullptr, -11, id), out);
    }
    if (JS_IsAccessorValue(slot)) {
        ScriptValue_SetUndefined(out);
        JS_CallGetter(holder, out, slot);
        return true;
    }
    return ScriptValue_GetIndexed(out, slot, arrayIndex);
}

void Variable_SetInScopeChain(int32_t id, int32_t arrayIndex, const ScriptValue* value)
{
    int32_t slotId = id - VARIABLE_SLOT_BASE;
    ScriptValue* slot = nullptr;
    ZBObjectBase* holder = FindInChain(slotId, &slot);
    if (holder && JS_IsAccessorValue(slot)) {
        // The accessor object is copied first: the setter may replace the property.
        ScriptValue accessor = *slot;
        JS_CallSetter(holder, value, &accessor);
        return;
    }
    if (!holder) {
        if (!g_pGlobal) return;
        slot = Variable_SlotFor(g_pGlobal, slotId, true);
    }
    Assign(slot, value, arrayIndex);
}

bool Variable_DeleteInScopeChain(int32_t id)
{
    ScriptValue* slot = nullptr;
    if (!FindInChain(id - VARIABLE_SLOT_BASE, &slot)) return true;
    if (!(slot->flags & kDeletable)) return false;
    ScriptValue_Release(slot);
    slot->i64 = 0;
    slot->kind = VALUE_UNSET;
    return true;
}

void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const ScriptValue* value)
{
    if (!g_pGlobal) return;
    // With the global object on the context stack, an object stored here is recorded
    // against it by the write barrier.
    ContextStack_Push(g_pGlobal);
    Assign(Variable_SlotFor(g_pGlobal, id - VARIABLE_SLOT_BASE, true), value, arrayIndex);
    ContextStack_Pop();
}
