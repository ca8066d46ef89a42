// The builtin function registry: every builtin registered by name at start-up, then
// called by index from compiled code.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;

// One signature for every builtin: it writes its result into `result`, which starts undefined.
using BuiltinFunction = void (*)(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                                 ScriptValue* args);

struct BuiltinFunctionRecord {
    char name[64];
    BuiltinFunction implementation;
    int32_t argumentCount; // -1: any number
    int32_t unused;        // always -1
};

// Index space of Function_Find.
constexpr int32_t FUNCTION_SCRIPT_BASE = 100000;
constexpr int32_t FUNCTION_SCRIPT_EXECUTE = 499999;
constexpr int32_t FUNCTION_EXTENSION_BASE = 500000;

void Function_Add(const char* name, BuiltinFunction implementation, int32_t argumentCount, bool unused = false);
bool Function_Find(const char* name, int32_t* index);
// Leaves the outputs unchanged for an index outside the table.
void Function_GetByIndex(int32_t index, const char** name, BuiltinFunction* implementation, int32_t* argumentCount);
void Function_ReplaceImpl(const char* name, BuiltinFunction implementation);
void Function_FreeAll();
int32_t Function_Count();
// Calls builtin `index` with the given argument count (not checked against the record's:
// builtins that care check it themselves). The result starts undefined; its old content
// is released. An index outside the table calls nothing and leaves the result undefined.
ScriptValue* Function_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                                  int32_t index, ScriptValue** args);
// The same call for compiled code, whose argument values are its own temporaries (none
// shared with the result, released by the caller afterwards) and whose result is still
// undefined: the builtin reads them where they are, without copies. Nothing is given back,
// so that the call keeps no register for the result's address.
void Function_CallOwned(CInstance* self, CInstance* other, ScriptValue* result, int32_t argc, int32_t index,
                        ScriptValue* args);

// The name of the builtin being called; the argument getters print it in their messages.
extern const char* g_pFunctionName;
// g_pFunctionName is `name` while this lives, and what it was before afterwards.
class BuiltinNameScope {
public:
    explicit BuiltinNameScope(const char* name) : m_outer(g_pFunctionName) { g_pFunctionName = name; }
    ~BuiltinNameScope() { g_pFunctionName = m_outer; }
    BuiltinNameScope(const BuiltinNameScope&) = delete;
    BuiltinNameScope& operator=(const BuiltinNameScope&) = delete;

private:
    const char* m_outer;
};

// Name lookups of the script table and the extension packages: an index, or -1 when
// the name is not theirs. Null until those tables exist.
using FunctionLookupHook = int32_t (*)(const char* name);
void Function_SetScriptLookup(FunctionLookupHook hook);
void Function_SetExtensionLookup(FunctionLookupHook hook);
