// Reading a global by id: an unset global named like a builtin function reads as a
// method reference to that builtin.
#include "Files/Variable/Variable.h"

#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/VariableInternal.h"

bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, ScriptValue* out)
{
    ScriptValue_SetUndefined(out);
    out->kind = VALUE_UNSET;
    if (!g_pGlobal) return false;
    int32_t slotId = id - VARIABLE_SLOT_BASE;
    ScriptValue* slot = Variable_SlotFor(g_pGlobal, slotId, false);
    bool read = slot ? ScriptValue_GetIndexed(out, slot, arrayIndex) : false;
    if (ScriptValue_Kind(out) != VALUE_UNSET) return read;

    int32_t index = -1;
    const char* name = Variable_GetName(nullptr, TARGET_GLOBAL, id);
    if (!Function_Find(name, &index) || index < 0 || index >= Function_Count()) return read;
    const char* functionName = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t argumentCount = 0;
    Function_GetByIndex(index, &functionName, &implementation, &argumentCount);
    ScriptValue_NewScriptRef(out);
    auto* method = static_cast<CScriptRef*>(out->obj);
    method->m_native = implementation;
    method->m_builtin = index;
    return true;
}
