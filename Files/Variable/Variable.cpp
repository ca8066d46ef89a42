// Variables by id: reads and writes on one instance, on the instances a target names,
// and the names of targets for messages.
#include "Files/Variable/Variable.h"

#include "Files/Code/CodeLink.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Files/Object/Object.h"
#include "Files/Variable/VariableInternal.h"

CInstance* g_pGlobal = nullptr;
bool g_VariableNotFound = false;

ScriptValue* Variable_SlotFor(ZBObjectBase* object, int32_t slotId, bool create)
{
    // An id past the array (a name registered at run time) lives in the map rather
    // than past the array's end.
    if (object->m_slots && slotId >= 0 && uint32_t(slotId) < object->m_slotCount) return &object->m_slots[slotId];
    return create ? object->GetOrAddVariableInMap(slotId) : object->FindVariableInMap(slotId);
}

namespace {
ScriptValue* SlotFor(ZBObjectBase* object, int32_t slotId, bool create) { return Variable_SlotFor(object, slotId, create); }

// `out` holds nothing to release.
void MarkUnset(ScriptValue* out)
{
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNSET;
}

void SetUnset(ScriptValue* out)
{
    ScriptValue_Release(out);
    MarkUnset(out);
}

// A built-in variable's getter on `out`, which holds nothing to release: on its own, so
// that a compiled read reaches the getter saving no registers on the way.
__attribute__((noinline)) bool ReadBuiltIn(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    MarkUnset(out);
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(id);
    return record && record->getter ? record->getter(instance, arrayIndex, out) : false;
}

// Its setter, on its own too: a compiled write tail-calls it without a frame.
__attribute__((noinline)) bool WriteBuiltIn(CInstance* instance, int32_t id, int32_t arrayIndex,
                                            const ScriptValue* value)
{
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(id);
    if (!record || !record->settable) return false;
    return record->setter(instance, arrayIndex, value);
}

// ---- target walks ----

struct FirstMatch {
    CInstance* found = nullptr;
    int32_t target = 0;
    bool byAncestor = true;
};

bool TakeFirstActive(CInstance* instance, void* context)
{
    auto* match = static_cast<FirstMatch*>(context);
    if (!instance->IsActive()) return true;
    match->found = instance;
    return false;
}

bool TakeFirstPending(CInstance* instance, void* context)
{
    auto* match = static_cast<FirstMatch*>(context);
    if (!instance->IsActive()) return true;
    bool matches = match->byAncestor ? Object_IsA(instance->m_objectIndex, match->target)
                                     : instance->m_objectIndex == match->target;
    if (!matches) return true;
    match->found = instance;
    return false;
}

// The instance a read of the target uses, or null.
CInstance* FirstInstanceOf(int32_t target, bool byAncestor)
{
    FirstMatch match;
    match.target = target;
    match.byAncestor = byAncestor;
    if (target == TARGET_ALL) {
        Instance_ForEachInRoom(TakeFirstActive, &match);
    } else if (target >= VARIABLE_SLOT_BASE) {
        CInstance* instance = Instance_FindById(target);
        if (instance && !(instance->m_instanceFlags & INSTANCE_DESTROYED)) match.found = instance;
    } else if (target >= 0) {
        Instance_ForEachOfObject(target, TakeFirstActive, &match);
        if (!match.found) Instance_ForEachPending(TakeFirstPending, &match);
    }
    return match.found;
}

// Calls `write` on every instance a write to the target reaches; the count of writes.
struct WriteAll {
    int32_t target;
    bool byAncestor;
    bool (*write)(CInstance* instance, void* context);
    void* context;
    int count = 0;
    bool result = false;
};

bool WriteActive(CInstance* instance, void* context)
{
    auto* all = static_cast<WriteAll*>(context);
    if (!instance->IsActive()) return true;
    all->result = all->write(instance, all->context);
    all->count++;
    return true;
}

bool WritePending(CInstance* instance, void* context)
{
    auto* all = static_cast<WriteAll*>(context);
    if (!instance->IsActive()) return true;
    bool matches = all->byAncestor ? Object_IsA(instance->m_objectIndex, all->target)
                                   : instance->m_objectIndex == all->target;
    if (matches) {
        all->result = all->write(instance, all->context);
        all->count++;
    }
    return true;
}

void WriteObjectInstances(WriteAll* all)
{
    Instance_ForEachOfObject(all->target, WriteActive, all);
    Instance_ForEachPending(WritePending, all);
}

struct ByIdWrite {
    int32_t id;
    int32_t arrayIndex;
    const ScriptValue* value;
};

bool WriteById(CInstance* instance, void* context)
{
    auto* w = static_cast<ByIdWrite*>(context);
    return Variable_SetByIndex(instance, w->id, w->arrayIndex, w->value);
}

bool WriteBySlot(CInstance* instance, void* context)
{
    auto* w = static_cast<ByIdWrite*>(context);
    ScriptValue_SetIndexed(SlotFor(instance, w->id, true), w->value, w->arrayIndex);
    return true;
}

const char* NameOrNull(const char* name) { return name ? name : "(null)"; }
// The object's name, or null when there is no such object.
const char* ObjectName(int32_t index) { return Object_Exists(index) ? Object_GetName(index) : nullptr; }
} // namespace

// ---- one instance ----

bool Variable_GetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    if (id < VARIABLE_BUILTIN_LIMIT) {
        ScriptValue_Release(out);
        return ReadBuiltIn(instance, id, arrayIndex, out);
    }
    return Variable_GetObjectSlot(instance, id, arrayIndex, out);
}

bool Variable_SetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, const ScriptValue* value)
{
    if (id < VARIABLE_BUILTIN_LIMIT) return WriteBuiltIn(instance, id, arrayIndex, value);
    return Variable_SetObjectSlot(instance, id, arrayIndex, value);
}

ScriptValue* Variable_FindObjectSlot(ZBObjectBase* object, int32_t id)
{
    if (!object || object->m_slotCount == 0) return nullptr;
    return SlotFor(object, id - VARIABLE_SLOT_BASE, false);
}

namespace {
// `out` is unset already.
bool ReadSlot(ScriptValue* slot, int32_t arrayIndex, ScriptValue* out)
{
    // Most reads take a whole value that is not an array: copied here, without the call.
    if (arrayIndex == ARRAY_NO_INDEX && ScriptValue_Kind(slot) != VALUE_ARRAY) {
        Op_CopyValue(out, slot);
        return true;
    }
    return ScriptValue_GetIndexed(out, slot, arrayIndex);
}
} // namespace

bool Variable_GetObjectSlot(ZBObjectBase* object, int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    SetUnset(out);
    ScriptValue* slot = Variable_FindObjectSlot(object, id);
    return slot && ReadSlot(slot, arrayIndex, out);
}

bool Variable_SetObjectSlot(ZBObjectBase* object, int32_t id, int32_t arrayIndex, const ScriptValue* value)
{
    if (!object || object->m_slotCount == 0) return true;
    ScriptValue_SetIndexed(SlotFor(object, id - VARIABLE_SLOT_BASE, true), value, arrayIndex);
    return true;
}

namespace {
// The slot a find gives where the name remembers none on this instance, remembered. On
// its own, so that a find the name answers takes no frame.
__attribute__((noinline)) ScriptValue* FindAndRemember(CInstance* instance, const CompiledVariableName* name)
{
    ScriptValue* slot = Variable_FindObjectSlot(instance, name->id);
    if (slot && name->id >= VARIABLE_BUILTIN_LIMIT) {
        name->slotStamp = instance->m_slotStamp;
        name->slot = slot;
    }
    return slot;
}
} // namespace

// A slot stays where it is until the object's slots are released, which gives the
// object a new stamp; stamps are never reused, so a matching one vouches for the slot.
// A built-in variable's name never remembers one: its stamp stays 0, which no object
// has, so a matching stamp alone tells one of the game's own variables.
ScriptValue* Variable_FindNamedSlot(CInstance* instance, const CompiledVariableName* name)
{
    if (name->slotStamp == instance->m_slotStamp) return name->slot;
    return FindAndRemember(instance, name);
}

namespace {
// A whole-value write where there are only bytes to copy: nothing held to release, nothing
// in the value to count or claim.
bool CopiedPlain(ScriptValue* slot, int32_t arrayIndex, const ScriptValue* value)
{
    if (arrayIndex != ARRAY_NO_INDEX || ScriptValue_NeedsRelease(slot) || ScriptValue_CopyNeedsWork(value->kind))
        return false;
    *slot = *value;
    return true;
}

__attribute__((noinline)) bool GetNamedSlow(CInstance* instance, const CompiledVariableName* name, ScriptValue* out)
{
    if (name->id < VARIABLE_BUILTIN_LIMIT) return Variable_GetByIndex(instance, name->id, ARRAY_NO_INDEX, out);
    ScriptValue* slot = Variable_FindNamedSlot(instance, name);
    SetUnset(out);
    return slot && ReadSlot(slot, ARRAY_NO_INDEX, out);
}

// A read of one of the game's own variables that the name's remembered slot does not
// answer (the first on an instance), into `out`, which holds nothing to release.
__attribute__((noinline)) bool ReadUnremembered(CInstance* instance, const CompiledVariableName* name,
                                                ScriptValue* out)
{
    ScriptValue* slot = FindAndRemember(instance, name);
    MarkUnset(out);
    return slot && ReadSlot(slot, ARRAY_NO_INDEX, out);
}

__attribute__((noinline)) bool SetNamedSlow(CInstance* instance, const CompiledVariableName* name,
                                            int32_t arrayIndex, const ScriptValue* value)
{
    if (name->slotStamp != instance->m_slotStamp) {
        if (instance->m_slotCount == 0) return true;
        name->slotStamp = instance->m_slotStamp;
        name->slot = SlotFor(instance, name->id - VARIABLE_SLOT_BASE, true);
    }
    // The first write of a variable on a new instance lands here, mostly a plain one.
    if (!CopiedPlain(name->slot, arrayIndex, value)) ScriptValue_SetIndexed(name->slot, value, arrayIndex);
    return true;
}
} // namespace

// Between the remembered slot and the other value there are often only bytes to copy
// (nothing to release, count or claim): most of the game's reads and writes, which then
// take no frame of their own.
bool Variable_ReadNamed(CInstance* instance, const CompiledVariableName* name, ScriptValue* out)
{
    if (name->slotStamp == instance->m_slotStamp) [[likely]] {
        const ScriptValue* slot = name->slot;
        if (!ScriptValue_CopyNeedsWork(slot->kind)) [[likely]] {
            *out = *slot;
            return true;
        }
        return GetNamedSlow(instance, name, out);
    }
    if (name->id < VARIABLE_BUILTIN_LIMIT) return ReadBuiltIn(instance, name->id, ARRAY_NO_INDEX, out);
    return ReadUnremembered(instance, name, out);
}

bool Variable_GetNamed(CInstance* instance, const CompiledVariableName* name, ScriptValue* out)
{
    if (ScriptValue_NeedsRelease(out)) return GetNamedSlow(instance, name, out);
    return Variable_ReadNamed(instance, name, out);
}

bool Variable_TruthNamed(CInstance* instance, const CompiledVariableName* name)
{
    if (name->slotStamp == instance->m_slotStamp) [[likely]] {
        const ScriptValue* slot = name->slot;
        if (ScriptValue_Kind(slot) == VALUE_REAL) [[likely]]
            return slot->real > 0.5;
    }
    ScriptValue read;
    MarkUnset(&read);
    Variable_ReadNamed(instance, name, &read);
    const bool truth = ScriptValue_ToBool(&read);
    ScriptValue_Release(&read);
    return truth;
}

bool Variable_SetNamed(CInstance* instance, const CompiledVariableName* name, int32_t arrayIndex,
                       const ScriptValue* value)
{
    if (name->slotStamp == instance->m_slotStamp && CopiedPlain(name->slot, arrayIndex, value)) [[likely]]
        return true;
    if (name->id < VARIABLE_BUILTIN_LIMIT) return WriteBuiltIn(instance, name->id, arrayIndex, value);
    return SetNamedSlow(instance, name, arrayIndex, value);
}

// ---- targets ----

bool Variable_GetFromTarget(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    g_VariableNotFound = false;
    CInstance* instance = FirstInstanceOf(target, true);
    if (!instance) {
        g_VariableNotFound = true;
        return false;
    }
    return Variable_GetByIndex(instance, id, arrayIndex, out);
}

void Variable_GetFromTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    g_ArrayIndexError.pending = 0;
    if (Variable_GetFromTarget(target, id, arrayIndex, out)) return;
    if (g_ArrayIndexError.pending) {
        ArrayIndexError e = g_ArrayIndexError;
        g_ArrayIndexError.pending = 0;
        Error_Raise("Variable Index [%d,%d] out of range [%d,%d] - %d.%d(%d,%d)", e.row, e.column, e.rowCount,
                    e.rowLength, target, id, id, arrayIndex);
    } else if (g_VariableNotFound) {
        Error_Raise("Unable to find any instance for object index '%d' name '%s'", target,
                    NameOrNull(ObjectName(target)));
    } else {
        Error_Raise("Variable Get %d (%d, %d)", target, id, arrayIndex);
    }
}

bool Variable_SetOnTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, const ScriptValue* value)
{
    ByIdWrite write{id, arrayIndex, value};
    WriteAll all{target, true, WriteById, &write};
    if (target == TARGET_ALL) {
        Instance_ForEachInRoom(WriteActive, &all);
        if (all.count == 0) Error_Raise("Unable to find any instance for object index '%d'", TARGET_ALL);
        return all.result;
    }
    if (target >= VARIABLE_SLOT_BASE) {
        CInstance* instance = Instance_FindById(target);
        if (!instance || (instance->m_instanceFlags & INSTANCE_DESTROYED)) {
            Error_Raise("Unable to find any instance for object index '%d'", target);
            return false;
        }
        return Variable_SetByIndex(instance, id, arrayIndex, value);
    }
    if (target >= 0) {
        WriteObjectInstances(&all);
        if (all.count == 0)
            Error_Raise("Unable to find any instance for object index '%d' name '%s'", target,
                        NameOrNull(ObjectName(target)));
        return all.result;
    }
    return false;
}

bool Variable_GetSlotFromTarget(int32_t target, int32_t slotId, int32_t arrayIndex, ScriptValue* out)
{
    CInstance* instance = FirstInstanceOf(target, false);
    if (!instance) return false;
    SetUnset(out);
    return ScriptValue_GetIndexed(out, SlotFor(instance, slotId, true), arrayIndex);
}

bool Variable_SetSlotOnTarget(int32_t target, int32_t slotId, int32_t arrayIndex, const ScriptValue* value)
{
    ByIdWrite write{slotId, arrayIndex, value};
    WriteAll all{target, false, WriteBySlot, &write};
    if (target == TARGET_ALL) {
        Instance_ForEachInRoom(WriteActive, &all);
        return true;
    }
    if (target >= VARIABLE_SLOT_BASE) {
        CInstance* instance = Instance_FindById(target);
        if (instance && !(instance->m_instanceFlags & INSTANCE_DESTROYED)) WriteBySlot(instance, &write);
        return true;
    }
    if (target >= 0) {
        WriteObjectInstances(&all);
        return true;
    }
    return false;
}

const char* Variable_TargetObjectName(int32_t target)
{
    const char* name = nullptr;
    if (target == TARGET_ALL) {
        FirstMatch match;
        Instance_ForEachInRoom(TakeFirstActive, &match);
        if (match.found) name = ObjectName(match.found->m_objectIndex);
        else g_VariableNotFound = true;
    } else if (target >= VARIABLE_SLOT_BASE) {
        CInstance* instance = Instance_FindById(target);
        if (instance && !(instance->m_instanceFlags & INSTANCE_DESTROYED)) name = ObjectName(instance->m_objectIndex);
    } else if (target >= 0) {
        name = ObjectName(target);
    }
    return name ? name : "<unknown_object>";
}
