// Reading a global by id: an unset global named like a script or builtin reads as a
// method value of it.
#include "Files/Variable/Variable.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Object.h"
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

    return JS_MethodValueOfName(Variable_GetName(nullptr, TARGET_GLOBAL, id), out) || read;
}
