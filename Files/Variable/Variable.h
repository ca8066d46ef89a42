// Variables by id: compiled code reads and writes built-in variables (ids below 10000)
// and object slots (id = slot id + 100000) on self, other, targets and the global
// object; the built-in variable registry; the registry of variable names.
#pragma once

#include <cstdint>

struct CompiledVariableName;
struct ScriptValue;
class CInstance;
class ZBObjectBase;

constexpr int32_t VARIABLE_SLOT_BASE = 100000;
constexpr int32_t VARIABLE_BUILTIN_LIMIT = 10000;
constexpr int32_t VARIABLE_ARGUMENTS_ID = 10000000;
constexpr int32_t BUILTIN_VARIABLE_MAX = 500;
constexpr int32_t GLOBAL_VAR_FLAG_COUNT = 10000;

// Targets of instance operations.
enum : int32_t {
    TARGET_SELF = -1,
    TARGET_OTHER = -2,
    TARGET_ALL = -3,
    TARGET_NOONE = -4,
    TARGET_GLOBAL = -5,
    TARGET_LOOKUP = -6,
    TARGET_LOCAL = -7,
};

// The global object that holds the game's global variables.
extern CInstance* g_pGlobal;

// ---- access by id ----

// `out` must hold a value (it is released); it becomes unset when nothing is read.
bool Variable_GetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetByIndex(CInstance* instance, int32_t id, int32_t arrayIndex, const ScriptValue* value);
// The variables of any script object by id from 100000, as those of an instance.
bool Variable_GetObjectSlot(ZBObjectBase* object, int32_t id, int32_t arrayIndex, ScriptValue* out);
// The slot Variable_GetObjectSlot reads, or null where it reads nothing; never creates one.
ScriptValue* Variable_FindObjectSlot(ZBObjectBase* object, int32_t id);
bool Variable_SetObjectSlot(ZBObjectBase* object, int32_t id, int32_t arrayIndex, const ScriptValue* value);
// Compiled code's reads and writes on one instance, as by id, through the slot the name
// remembers: the slot of one of the game's own variables (a find makes none), a
// whole-value read, and a write.
ScriptValue* Variable_FindNamedSlot(CInstance* instance, const CompiledVariableName* name);
bool Variable_GetNamed(CInstance* instance, const CompiledVariableName* name, ScriptValue* out);
// Variable_GetNamed into a value that holds nothing to release, which it skips testing.
bool Variable_ReadNamed(CInstance* instance, const CompiledVariableName* name, ScriptValue* out);
bool Variable_SetNamed(CInstance* instance, const CompiledVariableName* name, int32_t arrayIndex,
                       const ScriptValue* value);
// The truth of a whole-value read, as its value would test (a real above 0.5): a
// remembered real is tested where it lies.
bool Variable_TruthNamed(CInstance* instance, const CompiledVariableName* name);
bool Variable_GetFromTarget(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_GetFromTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetOnTargetOrError(int32_t target, int32_t id, int32_t arrayIndex, const ScriptValue* value);
bool Variable_GetSlotFromTarget(int32_t target, int32_t slotId, int32_t arrayIndex, ScriptValue* out);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slotId, int32_t arrayIndex, const ScriptValue* value);
const char* Variable_TargetObjectName(int32_t target);
// Set when the last target read found no instance.
extern bool g_VariableNotFound;

// ---- built-in variables ----

using BuiltinVariableGetter = bool (*)(CInstance* instance, int32_t arrayIndex, ScriptValue* out);
using BuiltinVariableSetter = bool (*)(CInstance* instance, int32_t arrayIndex, const ScriptValue* value);

struct BuiltinVariableRecord {
    char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;
    bool settable;
};

void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
int32_t Variable_BuiltIn_Find(const char* name);
const char* Variable_BuiltIn_GetName(int32_t index);
int32_t Variable_BuiltIn_Count();
// The number registered before the first global variable: below it none is global.
int32_t Variable_BuiltIn_InstanceCount();
// The registry, read in place by every read and write of a built-in variable.
extern BuiltinVariableRecord g_BuiltinVariables[BUILTIN_VARIABLE_MAX];
extern int32_t g_BuiltinVariableCount;
inline const BuiltinVariableRecord* Variable_BuiltIn_Get(int32_t index)
{
    return index >= 0 && index < g_BuiltinVariableCount ? &g_BuiltinVariables[index] : nullptr;
}
void Variable_BuiltIn_FreeAll();
// Empties the registry and registers the groups in their order (at start-up).
void Variable_RegisterBuiltIns();
// mouse_x, mouse_y, mouse_button, mouse_lastbutton and the keyboard_ variables.
void Variable_RegisterInput();

// ---- names ----

// Data files older than format 15 keep their instance names in a list of their own.
extern bool g_VariableOldFormat;

// Sizes the global and instance name lists, makes a new name map, and keeps the local
// count: the slot count of the locals object of every bytecode call.
void Variable_InitNameTables(int32_t globalCount, int32_t instanceCount, int32_t localCount);
int32_t Variable_LocalSlotCount();
// Changes with every name the map takes and every new map: a slot id kept for a name, or
// the answer that it has none, is good while it stays.
uint32_t Variable_NameTablesGeneration();
int32_t Variable_RegisterName(const char* name, int32_t scope, int32_t slotId);
int32_t Variable_GetSlotIdForName(ZBObjectBase* object, const char* name);
int32_t Variable_FindSlotIdForName(ZBObjectBase* object, const char* name);
int32_t Variable_FindOrAddByName(const char* name);
int32_t Variable_LookupNameMap(const char* name);
int32_t Variable_FindGlobalName(const char* name);
int32_t Variable_FindIdForName(const char* name, int32_t kind);
const char* Variable_GetName(const char* contextName, int32_t scope, int32_t id);
// The number of global variables: the global object's slot count.
int32_t Variable_GlobalCount();
// The instance variables the variable chunk declares.
int32_t Variable_InstanceNameCount();

// One script's local-variable names, as the data-file reader hands them over (texts
// already resolved and checked against the file); the names are copied.
struct VariableLocalNames {
    const char* scriptName;
    int32_t count;
    const char* const* names;
};
void Variable_LoadLocalNames(const VariableLocalNames* records, int32_t count);
// The loaded records, in their order (the debugger link sends them).
int32_t Variable_LocalNameScriptCount();
VariableLocalNames Variable_LocalNamesAt(int32_t index);

// ---- globals ----

int32_t Variable_IsGlobalVar(int32_t id);
void Variable_InitGlobalVarFlags();
void Variable_Shutdown();

// Global variables by id for the bytecode and the variable builtins. An unset global
// whose name is a script's or a builtin's reads as a method value of it.
bool Variable_GetGlobal(int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_SetGlobal(int32_t id, int32_t arrayIndex, const ScriptValue* value);

// Name access through the scope chain: from the global object along the scope links; a
// name no scope holds reads as a script's or builtin's method value, as a global does.
bool Variable_GetInScopeChain(int32_t id, int32_t arrayIndex, ScriptValue* out);
void Variable_SetInScopeChain(int32_t id, int32_t arrayIndex, const ScriptValue* value);
bool Variable_DeleteInScopeChain(int32_t id);
