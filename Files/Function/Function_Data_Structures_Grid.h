// The grid builtins, shared between their source and the family's registrar.
#pragma once

#include "Files/Code/Function.h"

// The grid builtins share one calling convention: each returns void, reads its script arguments
// from args and hands its answer back through result. DS_BUILTIN_ARGS spells that parameter list
// once, so a declaration here and a definition written with the same macro cannot drift apart, and
// each F_ name fits the one function type that a registrar stores. A change to the list therefore
// reaches all the grid builtins at once and has to match the type the registrar takes. The header
// leaves the macro defined, so its name stays taken in the files that include it.
#define DS_BUILTIN_ARGS ScriptValue *result, CInstance *self, CInstance *other, int32_t argc, ScriptValue *args

void F_DsGridCreate(DS_BUILTIN_ARGS);
void F_DsGridDestroy(DS_BUILTIN_ARGS);
void F_DsGridCopy(DS_BUILTIN_ARGS);
void F_DsGridResize(DS_BUILTIN_ARGS);
void F_DsGridWidth(DS_BUILTIN_ARGS);
void F_DsGridHeight(DS_BUILTIN_ARGS);
void F_DsGridClear(DS_BUILTIN_ARGS);
void F_DsGridSetPre(DS_BUILTIN_ARGS);
void F_DsGridSetPost(DS_BUILTIN_ARGS);
void F_DsGridAdd(DS_BUILTIN_ARGS);
void F_DsGridMultiply(DS_BUILTIN_ARGS);
void F_DsGridSetRegion(DS_BUILTIN_ARGS);
void F_DsGridAddRegion(DS_BUILTIN_ARGS);
void F_DsGridMultiplyRegion(DS_BUILTIN_ARGS);
void F_DsGridSetDisk(DS_BUILTIN_ARGS);
void F_DsGridAddDisk(DS_BUILTIN_ARGS);
void F_DsGridMultiplyDisk(DS_BUILTIN_ARGS);
void F_DsGridSetGridRegion(DS_BUILTIN_ARGS);
void F_DsGridAddGridRegion(DS_BUILTIN_ARGS);
void F_DsGridMultiplyGridRegion(DS_BUILTIN_ARGS);
void F_DsGridGetSum(DS_BUILTIN_ARGS);
void F_DsGridGetMax(DS_BUILTIN_ARGS);
void F_DsGridGetMin(DS_BUILTIN_ARGS);
void F_DsGridGetMean(DS_BUILTIN_ARGS);
void F_DsGridGetDiskSum(DS_BUILTIN_ARGS);
void F_DsGridGetDiskMax(DS_BUILTIN_ARGS);
void F_DsGridGetDiskMin(DS_BUILTIN_ARGS);
void F_DsGridGetDiskMean(DS_BUILTIN_ARGS);
void F_DsGridValueExists(DS_BUILTIN_ARGS);
void F_DsGridValueX(DS_BUILTIN_ARGS);
void F_DsGridValueY(DS_BUILTIN_ARGS);
void F_DsGridValueDiskExists(DS_BUILTIN_ARGS);
void F_DsGridValueDiskX(DS_BUILTIN_ARGS);
void F_DsGridValueDiskY(DS_BUILTIN_ARGS);
void F_DsGridShuffle(DS_BUILTIN_ARGS);
void F_DsGridWrite(DS_BUILTIN_ARGS);
void F_DsGridRead(DS_BUILTIN_ARGS);
void F_DsGridSort(DS_BUILTIN_ARGS);

// The message every ds builtin reports for an id that names no live structure.
extern const char* const DS_MISSING;
