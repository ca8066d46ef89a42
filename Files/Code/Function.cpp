// The builtin function registry: one growable table filled at start-up, names resolved
// once at link time, calls by index afterwards.
#include "Files/Code/Function.h"

#include "Files/Code/Code.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Profiler.h"
#include "Platform/MemoryManager.h"

#include <cstring>

const char* g_pFunctionName = nullptr;

namespace {
constexpr int32_t kGrowth = 500;
constexpr int32_t kInlineArguments = 16;

BuiltinFunctionRecord* g_records = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;
FunctionLookupHook g_scriptLookup = nullptr;
FunctionLookupHook g_extensionLookup = nullptr;
} // namespace

void Function_SetScriptLookup(FunctionLookupHook hook) { g_scriptLookup = hook; }
void Function_SetExtensionLookup(FunctionLookupHook hook) { g_extensionLookup = hook; }

void Function_Add(const char* name, BuiltinFunction implementation, int32_t argumentCount, bool unused)
{
    (void)unused;
    if (g_count == g_capacity) {
        g_capacity += kGrowth;
        g_records = static_cast<BuiltinFunctionRecord*>(Memory_Realloc(
            g_records, uint32_t(g_capacity) * sizeof(BuiltinFunctionRecord), "Files\\Code\\Code_Function", __LINE__));
    }
    BuiltinFunctionRecord& record = g_records[g_count];
    // Names are at most 63 characters; a longer one is cut rather than overrun the record.
    const size_t length = name ? strnlen(name, sizeof record.name - 1) : 0;
    if (length) std::memcpy(record.name, name, length);
    record.name[length] = 0;
    record.implementation = implementation;
    record.argumentCount = argumentCount;
    record.unused = -1;
    g_count++;
}

bool Function_Find(const char* name, int32_t* index)
{
    *index = -1;
    if (!name || !*name) return false;
    int32_t found = g_scriptLookup ? g_scriptLookup(name) : -1;
    if (found >= 0) {
        *index = FUNCTION_SCRIPT_BASE + found;
        return true;
    }
    found = g_extensionLookup ? g_extensionLookup(name) : -1;
    if (found >= 0) {
        *index = FUNCTION_EXTENSION_BASE + found;
        return true;
    }
    if (!g_CodeCompiled && std::strcmp(name, "script_execute") == 0) {
        *index = FUNCTION_SCRIPT_EXECUTE;
        return true;
    }
    for (int32_t i = 0; i < g_count; i++) {
        if (std::strcmp(g_records[i].name, name) == 0) {
            *index = i;
            return true;
        }
    }
    return false;
}

void Function_GetByIndex(int32_t index, const char** name, BuiltinFunction* implementation, int32_t* argumentCount)
{
    if (index < 0 || index >= g_count) return;
    *name = g_records[index].name;
    *implementation = g_records[index].implementation;
    *argumentCount = g_records[index].argumentCount;
}

void Function_ReplaceImpl(const char* name, BuiltinFunction implementation)
{
    if (!name) return;
    for (int32_t i = 0; i < g_count; i++) {
        if (std::strcmp(g_records[i].name, name) == 0) {
            g_records[i].implementation = implementation;
            return;
        }
    }
}

void Function_FreeAll()
{
    Memory_Free(g_records);
    g_records = nullptr;
    g_count = 0;
    g_capacity = 0;
}

int32_t Function_Count() { return g_count; }

namespace {

// Runs builtin `index` under its own name, which the argument getters print; an index
// outside the table runs nothing.
__attribute__((always_inline)) inline void RunRecord(CInstance* self, CInstance* other, ScriptValue* result,
                                                    int32_t argc, int32_t index, ScriptValue* args)
{
    if (index < 0 || index >= g_count) return;
    const BuiltinNameScope named(g_records[index].name);
    g_records[index].implementation(result, self, other, argc, args);
}

// The call by index without the profiler's marker.
__attribute__((always_inline)) inline ScriptValue* CallBuiltin(CInstance* self, CInstance* other, ScriptValue* result,
                                                              int32_t argc, int32_t index, ScriptValue** args)
{
    if (argc < 0) argc = 0;
    ScriptValue inlineArguments[kInlineArguments];
    ScriptValue* arguments = inlineArguments;
    if (argc > kInlineArguments)
        arguments = static_cast<ScriptValue*>(
            Memory_Alloc(uint32_t(argc) * sizeof(ScriptValue), "Files\\Code\\Code_Function", __LINE__, false));
    // Shallow copies: the arguments keep their references where they came from.
    for (int32_t i = 0; i < argc; i++) arguments[i] = *args[i];

    // The old result is released before the builtin runs, unless an argument shares
    // what it holds (x = f(x)): that is released only after the call. The kind is read
    // alone first: a whole-value load of the result the last call has just written
    // waits on that store.
    ScriptValue old; // read only when deferRelease
    bool deferRelease = false;
    if (ScriptValue_NeedsRelease(result)) {
        old = *result;
        for (int32_t i = 0; i < argc && !deferRelease; i++)
            deferRelease = ScriptValue_NeedsRelease(&arguments[i]) && arguments[i].ptr == old.ptr;
        if (!deferRelease) ScriptValue_Release(result);
    }
    result->i64 = 0;
    result->flags = 0;
    result->kind = VALUE_UNDEFINED;

    RunRecord(self, other, result, argc, index, arguments);

    if (deferRelease) {
        // The release clears the owner only when it is the holder being released.
        if (ScriptValue_Kind(&old) == VALUE_ARRAY && old.arr && old.arr->owner == result) old.arr->owner = &old;
        ScriptValue_Release(&old);
    }
    if (arguments != inlineArguments) Memory_Free(arguments);
    return result;
}

#if QV_PROFILER_MARKERS
__attribute__((noinline)) ScriptValue* CallMarked(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                                 int32_t index, ScriptValue** args)
{
    ProfileScope marker(PROFILE_BUILTIN, uint32_t(index));
    return CallBuiltin(self, other, result, argc, index, args);
}
#endif

} // namespace

ScriptValue* Function_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                  int32_t index, ScriptValue** args)
{
#if QV_PROFILER_MARKERS
    // The marked call apart, so that the common one holds nothing of the profiler's.
    if (g_ProfilingActive) [[unlikely]]
        return CallMarked(self, other, result, argc, index, args);
#endif
    return CallBuiltin(self, other, result, argc, index, args);
}

namespace {
// The copies Function_CallByIndex makes, for the calls whose arguments must be read there.
__attribute__((noinline)) void CallOnCopies(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                           int32_t index, ScriptValue* args)
{
    ScriptValue* inlinePointers[kInlineArguments];
    ScriptValue** pointers = inlinePointers;
    if (argc > kInlineArguments)
        pointers = static_cast<ScriptValue**>(
            Memory_Alloc(uint32_t(argc) * sizeof(ScriptValue*), "Files\\Code\\Code_Function", __LINE__, false));
    for (int32_t i = 0; i < argc; i++) pointers[i] = &args[i];
    Function_CallByIndex(self, other, result, argc, index, pointers);
    if (pointers != inlinePointers) Memory_Free(pointers);
}
} // namespace

void Function_CallOwned(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc, int32_t index,
                        ScriptValue* args)
{
#if QV_PROFILER_MARKERS
    if (g_ProfilingActive) [[unlikely]] {
        CallOnCopies(self, other, result, argc, index, args);
        return;
    }
#endif
    // The owner of an array is the one holder that writes in place, and a builtin claims
    // an array that has none for the value it reads: an array argument that has no owner,
    // or is its own owner, is read from copies whose addresses die with the call, as it
    // always has been.
    for (int32_t i = 0; i < argc; i++) {
        const ScriptValue* arg = &args[i];
        if (ScriptValue_Kind(arg) != VALUE_ARRAY || !arg->arr) continue;
        const ScriptValue* owner = CountedArray_Owner(arg->arr);
        if (!owner || owner == arg) [[unlikely]] {
            CallOnCopies(self, other, result, argc, index, args);
            return;
        }
    }
    RunRecord(self, other, result, argc, index, args);
}
