// The built-in variable registry: at most 500 getter and setter pairs, found by name.
#include "Files/Variable/Variable.h"

#include "Files/IO/Platform.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/Hash/HashMap.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {
BuiltinVariableRecord g_records[BUILTIN_VARIABLE_MAX];
int32_t g_count = 0;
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
    if (g_count >= BUILTIN_VARIABLE_MAX) {
        Host::Dialog_MessageBox("INTERNAL ERROR: Adding too many variables", "", Host::MB_OK | Host::MB_TOPMOST);
        return;
    }
    if (!g_nameMap) g_nameMap = new CHashMapStr(128);
    BuiltinVariableRecord& record = g_records[g_count];
    Memory_Free(record.name);
    record.name = CopyName(name);
    record.getter = getter;
    record.setter = setter;
    record.settable = setter != nullptr;
    g_nameMap->Insert(record.name, g_count);
    g_count++;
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
    if (index < 0 || index >= g_count) return "<unknown built-in variable>";
    return g_records[index].name;
}

int32_t Variable_BuiltIn_Count() { return g_count; }

const BuiltinVariableRecord* Variable_BuiltIn_Get(int32_t index)
{
    return index >= 0 && index < g_count ? &g_records[index] : nullptr;
}

void Variable_BuiltIn_FreeAll()
{
    for (BuiltinVariableRecord& record : g_records) {
        Memory_Free(record.name);
        record = BuiltinVariableRecord{};
    }
    g_count = 0;
    delete g_nameMap;
    g_nameMap = nullptr;
    Variable_InitGlobalVarFlags();
}

void Variable_RegisterBuiltIns()
{
    Variable_BuiltIn_FreeAll();
    // The instance and global groups come first, with the variables they serve.
    Variable_RegisterInput();
    Variable_RegisterOS();
}
