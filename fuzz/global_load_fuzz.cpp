// Loads the globals of a saved game from arbitrary bytes. A refused record must leave the
// globals as they were; an accepted one must hold no pointer taken from the bytes; both
// must release cleanly.
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/VariableSave.h"
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
bool HoldsNoAddress(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_PTR:
    case VALUE_OBJECT:
    case VALUE_ACCESSOR:
    case VALUE_ITERATOR: return value->ptr == nullptr;
    case VALUE_ARRAY:
        for (int32_t r = 0; value->arr && r < value->arr->rowCount; r++)
            for (int32_t i = 0; i < value->arr->rows[r].length; i++)
                if (!HoldsNoAddress(&value->arr->rows[r].items[i])) return false;
        return true;
    default: return true;
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) return 0;
    constexpr int32_t kGlobals = 4;
    CInstance global(kGlobals, 0, 0);
    g_pGlobal = &global;
    Variable_InitGlobalVarFlags();
    ScriptValue sentinel{};
    sentinel.real = 77.0;
    Variable_SetGlobal(VARIABLE_SLOT_BASE, ARRAY_NO_INDEX, &sentinel);

    // An exact-size copy, so that any read past the input is caught.
    void* memory = size ? Memory_Alloc(uint32_t(size), __FILE__, __LINE__, false) : nullptr;
    if (memory) std::memcpy(memory, data, size);
    IBuffer in(memory, int(size), buffer_fixed, 1, true);

    if (SaveStep commit = Variable_ReadGlobals(&in)) {
        commit();
        for (int32_t i = 0; i < kGlobals; i++) {
            const ScriptValue* slot = global.FindVariableInMap(i);
            if (slot && !HoldsNoAddress(slot)) std::abort();
        }
    } else {
        const ScriptValue* slot = global.FindVariableInMap(0);
        if (!slot || ScriptValue_Kind(slot) != VALUE_REAL || slot->real != 77.0) std::abort();
    }
    for (int32_t i = VARIABLE_SLOT_BASE - 2; i < VARIABLE_SLOT_BASE + GLOBAL_VAR_FLAG_COUNT + 2; i += 997)
        (void)Variable_IsGlobalVar(i);

    g_pGlobal = nullptr;
    return 0;
}
