// The grid builtins (ds_grid_*): argument reading, the grid lookup and one grid operation each.
#include "Files/Function/Function_Data_Structures_Grid.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/DS_Runtime.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"

namespace {
// Implements the grid builtins as thin layers over CDS_Grid: each one converts its script
// arguments, turns the id in the first argument into a grid pointer and hands the work to that
// grid. The slot table for DS_TYPE_GRID is the shared state, and an id is an index into it. Most
// builtins look up through CheckedGrid, which reports a missing grid, while the unchecked get and
// set use GridAt and stay silent. Families that differ only in operation, query or search kind
// share one helper, with the difference passed as a parameter.
CDS_Grid* GridAt(int32_t id) { return static_cast<CDS_Grid*>(DS_SlotGet(DS_GetTable(DS_TYPE_GRID), id)); }

// Reports a missing grid itself, so callers only have to skip their work on null and must not
// report again.
CDS_Grid* CheckedGrid(int32_t id)
{
    CDS_Grid* grid = GridAt(id);
    if (!grid) DS_ReportError(DS_MISSING);
    return grid;
}

// Needs a non-null grid, because the message includes its size. F_DsGridGet uses it as well as the
// stores.
void OutOfBounds(int32_t id, int32_t x, int32_t y, const CDS_Grid* grid)
{
    OutputConsole->Output("Grid %d, index out of bounds writing [%d,%d] - size is [%d,%d]\n", id, x, y,
                          grid->GetWidth(), grid->GetHeight());
}

// Argument layout is id, x1, y1, x2, y2, value. The value is passed on by address as a
// ScriptValue, not converted to a number here. For arguments (id, 0, 0, 3, 2, 7) the corners are
// 0,0 and 3,2, and args[5] holds the 7.
void Region(ScriptValue* args, int32_t operation)
{
    int32_t id = DS_ArgInt32(args, 0);
    int32_t x1 = DS_ArgInt32(args, 1), y1 = DS_ArgInt32(args, 2);
    int32_t x2 = DS_ArgInt32(args, 3), y2 = DS_ArgInt32(args, 4);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->ApplyRegion(operation, x1, y1, x2, y2, &args[5]);
}

// The centre and radius are read as reals, so fractions reach the grid. The three numbers follow
// the id, which puts the value at args[4] rather than args[5].
void Disk(ScriptValue* args, int32_t operation)
{
    int32_t id = DS_ArgInt32(args, 0);
    double x = DS_ArgReal(args, 1), y = DS_ArgReal(args, 2), r = DS_ArgReal(args, 3);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->ApplyDisk(operation, x, y, r, &args[4]);
}

void GridRegion(ScriptValue* args, int32_t operation)
{
    int32_t id = DS_ArgInt32(args, 0), source = DS_ArgInt32(args, 1);
    int32_t x1 = DS_ArgInt32(args, 2), y1 = DS_ArgInt32(args, 3);
    int32_t x2 = DS_ArgInt32(args, 4), y2 = DS_ArgInt32(args, 5);
    int32_t x = DS_ArgInt32(args, 6), y = DS_ArgInt32(args, 7);
    CDS_Grid* grid = CheckedGrid(id);
    // The source is looked up only once the destination is found, so a call with two bad ids
    // reports one error, not two.
    CDS_Grid* from = grid ? CheckedGrid(source) : nullptr;
    if (grid && from) grid->ApplyGridRegion(operation, from, x1, y1, x2, y2, x, y);
}

using RegionQuery = void (CDS_Grid::*)(ScriptValue*, int32_t, int32_t, int32_t, int32_t);
using DiskQuery = void (CDS_Grid::*)(ScriptValue*, double, double, double);

// The query is a pointer to a CDS_Grid member, which lets sum, max, min and mean share this
// argument reading. With a missing grid the query does not run and result keeps whatever the
// caller put there.
void QueryRegion(ScriptValue* result, ScriptValue* args, RegionQuery query)
{
    int32_t id = DS_ArgInt32(args, 0);
    int32_t x1 = DS_ArgInt32(args, 1), y1 = DS_ArgInt32(args, 2);
    int32_t x2 = DS_ArgInt32(args, 3), y2 = DS_ArgInt32(args, 4);
    if (CDS_Grid* grid = CheckedGrid(id)) (grid->*query)(result, x1, y1, x2, y2);
}

void QueryDisk(ScriptValue* result, ScriptValue* args, DiskQuery query)
{
    int32_t id = DS_ArgInt32(args, 0);
    double x = DS_ArgReal(args, 1), y = DS_ArgReal(args, 2), r = DS_ArgReal(args, 3);
    if (CDS_Grid* grid = CheckedGrid(id)) (grid->*query)(result, x, y, r);
}

// The number in what selects the answer: 0 for existence, 1 for the x position, 2 for the y
// position. The value to look for is args[5], after the four corners.
void SearchRegion(ScriptValue* result, ScriptValue* args, int32_t what)
{
    int32_t id = DS_ArgInt32(args, 0);
    int32_t x1 = DS_ArgInt32(args, 1), y1 = DS_ArgInt32(args, 2);
    int32_t x2 = DS_ArgInt32(args, 3), y2 = DS_ArgInt32(args, 4);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->RegionValue(result, what, x1, y1, x2, y2, &args[5]);
}

void SearchDisk(ScriptValue* result, ScriptValue* args, int32_t what)
{
    int32_t id = DS_ArgInt32(args, 0);
    double x = DS_ArgReal(args, 1), y = DS_ArgReal(args, 2), r = DS_ArgReal(args, 3);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->DiskValue(result, what, x, y, r, &args[4]);
}

// The checked single-cell store behind ds_grid_set and its pre and post forms: the cell,
// or null after the out-of-bounds line.
ScriptValue* CellForStore(ScriptValue* args)
{
    int32_t id = DS_ArgInt32(args, 0), x = DS_ArgInt32(args, 1), y = DS_ArgInt32(args, 2);
    CDS_Grid* grid = CheckedGrid(id);
    if (!grid) return nullptr;
    // The bounds test has to come before Cell, since the returned pointer is written through by
    // the callers.
    if (!grid->Contains(x, y)) {
        OutOfBounds(id, x, y, grid);
        return nullptr;
    }
    return grid->Cell(x, y);
}

// Unlike CellForStore, this does no bounds test of its own; the coordinates go to the grid
// together with the id.
void ApplyAt(ScriptValue* args, int32_t operation)
{
    int32_t id = DS_ArgInt32(args, 0), x = DS_ArgInt32(args, 1), y = DS_ArgInt32(args, 2);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->ApplyAt(id, operation, x, y, &args[3]);
}
} // namespace

int32_t DS_CreateGrid(int32_t width, int32_t height)
{
    DS_SlotTable* table = DS_GetTable(DS_TYPE_GRID);
    int32_t id = DS_TakeSlot(table);
    // The entries pointer is read after DS_TakeSlot, so the store uses the table as it stands once
    // the slot is taken. Keep that order if taking a slot can move the entries.
    table->entries[id] = new CDS_Grid(width, height);
    return id;
}

void F_DsGridCreate(DS_BUILTIN_ARGS)
{
    int32_t width = DS_ArgInt32(args, 0), height = DS_ArgInt32(args, 1);
    ScriptValue_SetReal(result, DS_CreateGrid(width, height));
}

void F_DsGridDestroy(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    // The lookup serves only as a guard: an id without a grid is reported and never reaches
    // DS_DestroySlot.
    if (CheckedGrid(id)) DS_DestroySlot(DS_TYPE_GRID, id);
}

void F_DsGridCopy(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), source = DS_ArgInt32(args, 1);
    CDS_Grid* grid = CheckedGrid(id);
    CDS_Grid* from = grid ? CheckedGrid(source) : nullptr;
    // Nothing here excludes equal ids, in which case Assign receives the grid itself as its
    // source.
    if (grid && from) grid->Assign(from);
}

void F_DsGridResize(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), width = DS_ArgInt32(args, 1), height = DS_ArgInt32(args, 2);
    if (CDS_Grid* grid = CheckedGrid(id)) grid->Resize(width, height);
}

void F_DsGridWidth(DS_BUILTIN_ARGS)
{
    // Set before the lookup so that a missing grid yields 0 instead of leaving result as it was.
    ScriptValue_SetReal(result, 0);
    if (CDS_Grid* grid = CheckedGrid(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, grid->GetWidth());
}

void F_DsGridHeight(DS_BUILTIN_ARGS)
{
    ScriptValue_SetReal(result, 0);
    if (CDS_Grid* grid = CheckedGrid(DS_ArgInt32(args, 0))) ScriptValue_SetReal(result, grid->GetHeight());
}

void F_DsGridClear(DS_BUILTIN_ARGS)
{
    if (CDS_Grid* grid = CheckedGrid(DS_ArgInt32(args, 0))) grid->Clear(&args[1]);
}

void F_DsGridSet(DS_BUILTIN_ARGS)
{
    if (ScriptValue* cell = CellForStore(args)) Op_AssignValue(cell, &args[3]);
}

// Stores first and then reads the cell back, so the result is the new value. With 5 in the cell
// and 8 passed in, it returns 8.
void F_DsGridSetPre(DS_BUILTIN_ARGS)
{
    if (ScriptValue* cell = CellForStore(args)) {
        Op_AssignValue(cell, &args[3]);
        Op_AssignValue(result, cell);
    }
}

void F_DsGridSetPost(DS_BUILTIN_ARGS)
{
    if (ScriptValue* cell = CellForStore(args)) {
        // The old value must be copied out before the store overwrites it. With 5 in the cell and
        // 8 passed in, the result is 5 and the cell ends as 8.
        Op_AssignValue(result, cell);
        Op_AssignValue(cell, &args[3]);
    }
}

void F_DsGridGet(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), x = DS_ArgInt32(args, 1), y = DS_ArgInt32(args, 2);
    CDS_Grid* grid = CheckedGrid(id);
    // On a missing grid or a cell outside it, result is left as the caller set it.
    if (!grid) return;
    if (!grid->Contains(x, y)) {
        OutOfBounds(id, x, y, grid);
        return;
    }
    Op_AssignValue(result, grid->Cell(x, y));
}

// Without reports; still never outside the grid's cells.
void F_DsGridGetUnchecked(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), x = DS_ArgInt32(args, 1), y = DS_ArgInt32(args, 2);
    CDS_Grid* grid = GridAt(id);
    if (grid && grid->Contains(x, y)) Op_AssignValue(result, grid->Cell(x, y));
}

// A missing grid or an outside cell makes this a silent no-op, where F_DsGridSet would report it.
void F_DsGridSetUnchecked(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), x = DS_ArgInt32(args, 1), y = DS_ArgInt32(args, 2);
    CDS_Grid* grid = GridAt(id);
    if (grid && grid->Contains(x, y)) Op_AssignValue(grid->Cell(x, y), &args[3]);
}

// The cell, region, disk and grid-region forms below differ only in the helper, which fixes the
// argument layout, and in the DS_GRID_ constant, which picks the operation.
void F_DsGridAdd(DS_BUILTIN_ARGS) { ApplyAt(args, DS_GRID_ADD); }
void F_DsGridMultiply(DS_BUILTIN_ARGS) { ApplyAt(args, DS_GRID_MULTIPLY); }
void F_DsGridSetRegion(DS_BUILTIN_ARGS) { Region(args, DS_GRID_SET); }
void F_DsGridAddRegion(DS_BUILTIN_ARGS) { Region(args, DS_GRID_ADD); }
void F_DsGridMultiplyRegion(DS_BUILTIN_ARGS) { Region(args, DS_GRID_MULTIPLY); }
void F_DsGridSetDisk(DS_BUILTIN_ARGS) { Disk(args, DS_GRID_SET); }
void F_DsGridAddDisk(DS_BUILTIN_ARGS) { Disk(args, DS_GRID_ADD); }
void F_DsGridMultiplyDisk(DS_BUILTIN_ARGS) { Disk(args, DS_GRID_MULTIPLY); }
void F_DsGridSetGridRegion(DS_BUILTIN_ARGS) { GridRegion(args, DS_GRID_SET); }
void F_DsGridAddGridRegion(DS_BUILTIN_ARGS) { GridRegion(args, DS_GRID_ADD); }
void F_DsGridMultiplyGridRegion(DS_BUILTIN_ARGS) { GridRegion(args, DS_GRID_MULTIPLY); }
void F_DsGridGetSum(DS_BUILTIN_ARGS) { QueryRegion(result, args, &CDS_Grid::GetRegionSum); }
void F_DsGridGetMax(DS_BUILTIN_ARGS) { QueryRegion(result, args, &CDS_Grid::GetRegionMax); }
void F_DsGridGetMin(DS_BUILTIN_ARGS) { QueryRegion(result, args, &CDS_Grid::GetRegionMin); }
void F_DsGridGetMean(DS_BUILTIN_ARGS) { QueryRegion(result, args, &CDS_Grid::GetRegionMean); }
void F_DsGridGetDiskSum(DS_BUILTIN_ARGS) { QueryDisk(result, args, &CDS_Grid::GetDiskSum); }
void F_DsGridGetDiskMax(DS_BUILTIN_ARGS) { QueryDisk(result, args, &CDS_Grid::GetDiskMax); }
void F_DsGridGetDiskMin(DS_BUILTIN_ARGS) { QueryDisk(result, args, &CDS_Grid::GetDiskMin); }
void F_DsGridGetDiskMean(DS_BUILTIN_ARGS) { QueryDisk(result, args, &CDS_Grid::GetDiskMean); }
void F_DsGridValueExists(DS_BUILTIN_ARGS) { SearchRegion(result, args, 0); }
void F_DsGridValueX(DS_BUILTIN_ARGS) { SearchRegion(result, args, 1); }
void F_DsGridValueY(DS_BUILTIN_ARGS) { SearchRegion(result, args, 2); }
void F_DsGridValueDiskExists(DS_BUILTIN_ARGS) { SearchDisk(result, args, 0); }
void F_DsGridValueDiskX(DS_BUILTIN_ARGS) { SearchDisk(result, args, 1); }
void F_DsGridValueDiskY(DS_BUILTIN_ARGS) { SearchDisk(result, args, 2); }

void F_DsGridShuffle(DS_BUILTIN_ARGS)
{
    if (CDS_Grid* grid = CheckedGrid(DS_ArgInt32(args, 0))) grid->Shuffle();
}

void F_DsGridSort(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0), column = DS_ArgInt32(args, 1);
    bool ascending = DS_ArgBool(args, 2);
    // The sort direction is passed as a sign: 1 for ascending, -1 for descending.
    if (CDS_Grid* grid = CheckedGrid(id)) grid->SortByColumn(column, ascending ? 1 : -1);
}

void F_DsGridWrite(DS_BUILTIN_ARGS)
{
    CDS_Grid* grid = CheckedGrid(DS_ArgInt32(args, 0));
    if (!grid) return;
    char* text = grid->Write();
    ScriptValue_AssignString(result, text);
    // The text from Write belongs to this function, so it is freed here, and only after the result
    // has been assigned from it.
    Memory_Free(text);
}

void F_DsGridRead(DS_BUILTIN_ARGS)
{
    int32_t id = DS_ArgInt32(args, 0);
    const char* text = DS_ArgString(args, 1);
    // The count is tested first, so args[2] is not touched when the optional third argument is
    // absent. Legacy reading then needs a value above 0; zero or a negative number selects the
    // normal format.
    bool legacy = argc == 3 && DS_ArgInt32(args, 2) > 0;
    CDS_Grid* grid = CheckedGrid(id);
    // A null text leaves the grid as it was, without a report from here.
    if (grid && text) grid->Read(text, legacy);
}
