// The built-in variable registry: at most 500 getter and setter pairs, found by name,
// the conversions every setter applies to the assigned value, and the registration of
// the groups in their order.
#include "Files/Variable/Variable.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/IO/Platform.h"
#include "Files/Variable/VariableInternal.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <cmath>
#include <cstring>

// A built-in variable's id is its position in this array, given out in the order of registration.
// Names resolve to ids through the hash map, and reads and writes then index the array directly.
// Variable_RegisterBuiltIns has to run first; until then Find answers -1 and Variable_BuiltIn_Get
// null. The setters share the conversions below, which turn numbers out of range into 0 rather
// than fail.
BuiltinVariableRecord g_BuiltinVariables[BUILTIN_VARIABLE_MAX];
int32_t g_BuiltinVariableCount = 0;

namespace {
int32_t g_instanceCount = 0;
CHashMapStr* g_nameMap = nullptr;

char* CopyName(const char* name)
{
    size_t size = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(Memory_Alloc(uint32_t(size), "Files\\Variable\\Variable_BuiltIn", __LINE__, false));
    std::memcpy(copy, name, size);
    return copy;
}
} // namespace

void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter)
{
    if (g_BuiltinVariableCount >= BUILTIN_VARIABLE_MAX) {
        Host::Dialog_MessageBox("INTERNAL ERROR: Adding too many variables", "", Host::MB_OK | Host::MB_TOPMOST);
        return;
    }
    if (!g_nameMap) g_nameMap = new CHashMapStr(128);
    BuiltinVariableRecord& record = g_BuiltinVariables[g_BuiltinVariableCount];
    Memory_Free(record.name);
    record.name = CopyName(name);
    record.getter = getter;
    record.setter = setter;
    // A null setter makes the variable read-only: WriteBuiltIn tests this flag and returns false
    // before it would call the setter.
    record.settable = setter != nullptr;
    g_nameMap->Insert(record.name, g_BuiltinVariableCount);
    g_BuiltinVariableCount++;
}

int32_t Variable_BuiltIn_Find(const char* name)
{
    if (!g_nameMap || !name) return -1;
    // Compared by text, not by hash alone: a name whose hash collides with a built-in's
    // must not read that built-in.
    int position = g_nameMap->Find(name);
    return position < 0 ? -1 : int32_t(g_nameMap->At(position).value);
}

const char* Variable_BuiltIn_GetName(int32_t index)
{
    if (index < 0 || index >= g_BuiltinVariableCount) return "<unknown built-in variable>";
    return g_BuiltinVariables[index].name;
}

int32_t Variable_BuiltIn_Count() { return g_BuiltinVariableCount; }
int32_t Variable_BuiltIn_InstanceCount() { return g_instanceCount; }

void Variable_BuiltIn_FreeAll()
{
    for (BuiltinVariableRecord& record : g_BuiltinVariables) {
        Memory_Free(record.name);
        record = BuiltinVariableRecord{};
    }
    g_BuiltinVariableCount = 0;
    g_instanceCount = 0;
    delete g_nameMap;
    g_nameMap = nullptr;
    Variable_InitGlobalVarFlags();
}

void Variable_RegisterBuiltIns()
{
    // Emptying first lets this run again without appending a second set of records after the
    // first.
    Variable_BuiltIn_FreeAll();
    g_nameMap = new CHashMapStr(128);
    Variable_RegisterInstance();
    // Taken between the two groups, so ids below it are per-instance; registering the global group
    // first would break that split.
    g_instanceCount = g_BuiltinVariableCount;
    Variable_RegisterGlobal();
}

// ---- conversions ----

namespace {
// Ties go to the even neighbour in the default rounding mode: 2.5 gives 2, 3.5 gives 4. The range
// is tested after rounding, because casting a double that does not fit an int32_t is undefined;
// 2147483647.5 rounds to 2147483648 and gives 0, as NaN does.
int32_t RoundToInt(double number)
{
    double nearest = std::nearbyint(number);
    if (!std::isfinite(nearest) || nearest < -2147483648.0 || nearest > 2147483647.0) return 0;
    return int32_t(nearest);
}
} // namespace

double Variable_Number(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_REAL ? value->real : ScriptValue_ToReal(value);
}

int32_t Variable_Rounded(const ScriptValue* value) { return RoundToInt(Variable_Number(value)); }
// Narrowing to float first can change the result: 2.50000001 becomes 2.5 and rounds to 2, where
// Variable_Rounded gives 3.
int32_t Variable_SingleRounded(const ScriptValue* value) { return RoundToInt(double(Variable_Single(value))); }
bool Variable_Flag(const ScriptValue* value) { return Variable_Rounded(value) > 0.5; }
// Differs from Variable_Flag for negatives: -3 is true here and false there.
bool Variable_NonzeroFlag(const ScriptValue* value) { return Variable_SingleRounded(value) != 0; }
float Variable_Single(const ScriptValue* value) { return float(Variable_Number(value)); }

int32_t Variable_Slot(int32_t arrayIndex, int32_t count)
{
    return arrayIndex < 0 || arrayIndex >= count ? 0 : arrayIndex;
}
