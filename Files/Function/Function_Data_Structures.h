// The data-structure builtins (ds_*) and the small services other subsystems use to make
// and fill lists, maps, stacks and grids.
#pragma once

#include <cstdint>

#include "Files/Code/Function.h"

struct ScriptValue;

// One registration: name, implementation, argument count (-1 any).
struct DS_BuiltinEntry {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// The 130 registrations in their order.
const DS_BuiltinEntry* DS_GetBuiltins(int32_t* count);
// The implementation registered under a name, null when none (tests and the accessor swap).
BuiltinFunction DS_FindBuiltin(const char* name);

void Function_RegisterDS();
// Checks on: the checked grid accessors; off: the unchecked ones.
void Function_SwapGridAccessors(bool checks);

void F_DsGridGet(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsGridSet(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsGridGetUnchecked(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsGridSetUnchecked(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);

// The secure map files (implemented with the buffer and save-folder layers).
void F_DsMapSecureSave(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsMapSecureLoad(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsMapSecureLoadBuffer(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_DsMapSecureSaveBuffer(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);

// ---- services ----

int32_t DS_NewListSlot();
int32_t DS_NewMapSlot();
int32_t DS_CreateList();
double DS_CreateMap();
int32_t DS_CreateStack();
int32_t DS_CreateGrid(int32_t width, int32_t height);

class CDS_List;
CDS_List* DS_GetList(int32_t id);
void DS_ListAddInt64(int32_t id, int64_t value);
void DS_ListAddMap(int32_t listId, int32_t mapId);
void DS_ListClearByIndex(int32_t id);

void DS_MapAddReal(int32_t id, const char* key, double value);
void DS_MapAddInt(int32_t id, const char* key, int32_t value);
void DS_MapAddInt64(int32_t id, const char* key, int64_t value);
void DS_MapAddString(int32_t id, const char* key, const char* text);
void DS_MapAddList(int32_t id, const char* key, int32_t listId);
void DS_MapClearByIndex(int32_t id);
bool DS_MapAddStringLocked(int32_t id, const char* key, const char* text);
bool DS_MapAddRealLocked(int32_t id, const char* key, double value);
void DS_MapDestroyByIndex(int32_t id);

void DS_QueueDequeue(int32_t id, ScriptValue* out);
int32_t DS_QueueSize(int32_t id);

// The entries of a kind's slot table and, through `count`, its count (the collector's walk).
void** DS_GetGridTable(int32_t* count);
void** DS_GetPriorityTable(int32_t* count);
void** DS_GetQueueTable(int32_t* count);
void** DS_GetStackTable(int32_t* count);
