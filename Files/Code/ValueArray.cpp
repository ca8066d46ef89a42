// Shared arrays: copy-on-write with the owner marker, growth, and the element accessors.
#include "Files/Code/Value.h"

#include "Files/Code/ValueInternal.h"
#include "Files/Debug/Error.h"
#include "Platform/MemoryManager.h"

// Gives script values arrays that several of them can share, with a private copy made when a
// sharer writes. A value points to a counted array of rows, each with its own item block, and flat
// indexes are split into row and column first. ScriptValue_SetIndexed and
// ScriptValue_GetArrayElementForWrite go through Unshare before touching elements, while
// ScriptValue_SetArrayElement stores into the array as it stands. A read outside the array ends in
// a null pointer, a raised error or a record in g_ArrayIndexError, depending on the entry point.
ArrayIndexError g_ArrayIndexError;

namespace {
void RecordIndexError(const CountedArray* array, int32_t row, int32_t column)
{
    g_ArrayIndexError.pending = 1;
    g_ArrayIndexError.row = row;
    g_ArrayIndexError.column = column;
    g_ArrayIndexError.rowCount = array ? array->rowCount : 0;
    // A length of -1 means that the row does not exist, which keeps it apart from an empty row:
    // row 5 of a 3-row array records -1, an existing row without items records 0.
    g_ArrayIndexError.rowLength = (array && row >= 0 && row < array->rowCount) ? array->rows[row].length : -1;
}

bool InRange(const CountedArray* array, int32_t row, int32_t column)
{
    // The order matters: the row must be proven valid before its length is read.
    return array && row >= 0 && row < array->rowCount && column >= 0 && column < array->rows[row].length;
}

// Rows and items grow to exactly the size asked for; the manager zeroes the new part,
// and a zeroed value is the number 0.
bool GrowRows(CountedArray* array, int32_t rowCount)
{
    auto* rows = static_cast<ArrayRow*>(
        Memory_Realloc(array->rows, uint32_t(rowCount) * uint32_t(sizeof(ArrayRow)), __FILE__, __LINE__));
    if (!rows) return false;
    // Pointer and count change together and only on success, so a failed call leaves the array as
    // it was.
    array->rows = rows;
    array->rowCount = rowCount;
    return true;
}

bool GrowRow(ArrayRow* row, int32_t length)
{
    auto* items = static_cast<ScriptValue*>(
        Memory_Realloc(row->items, uint32_t(length) * uint32_t(sizeof(ScriptValue)), __FILE__, __LINE__));
    if (!items) return false;
    // The item block may have moved, so element pointers taken before the growth must not be used
    // after it.
    row->items = items;
    row->length = length;
    return true;
}

// A value may write in place when it owns its array or holds its only reference.
void Unshare(ScriptValue* value)
{
    CountedArray* array = value->arr;
    // With two holders and the first as owner, the first writes in place; the second gets a copy
    // with count 1, and the source drops to one reference.
    if (CountedArray_Owner(array) != value && RefCount_Get(&array->refCount) != 1)
        value->arr = CountedArray_CopyOnWrite(array, value);
}

// Puts `held`, a copy that already carries its reference, at the element, growing the
// array; false (nothing stored, `held` still the caller's) for a negative row or column.
bool StoreElement(CountedArray* array, ScriptValue* held, int32_t flatIndex)
{
    int32_t row = ArrayIndex_Row(flatIndex);
    int32_t column = ArrayIndex_Column(flatIndex);
    // A negative row is never at or above rowCount, so it skips the growth and is caught below.
    // Storing at row 2, column 3 of an empty array makes 3 rows, the first two of length 0, and
    // gives row 2 four items.
    if (row >= array->rowCount && !GrowRows(array, row + 1)) return false;
    if (row < 0 || column < 0) {
        RecordIndexError(array, row, column);
        return false;
    }
    ArrayRow* line = &array->rows[row];
    if (column >= line->length && !GrowRow(line, column + 1)) return false;
    ScriptValue* element = &line->items[column];
    // The old content must give up its reference before it is overwritten. After the plain
    // assignment the element owns what `held` carried, so the caller must not release `held` as
    // well.
    ScriptValue_Release(element);
    *element = *held;
    return true;
}
} // namespace

CountedArray* CountedArray_New(ScriptValue* owner)
{
    auto* array = static_cast<CountedArray*>(Memory_Alloc(sizeof(CountedArray), __FILE__, __LINE__, true));
    // This first reference belongs to the caller. Rows and rowCount are not set here: they rely on
    // the zeroed allocation.
    array->refCount = 1;
    array->owner = owner;
    return array;
}

namespace {
// Drops one reference; the last frees the array with its rows and releases its elements.
// True when it did.
bool Drop(CountedArray* array)
{
    if (RefCount_Decrement(&array->refCount) > 0) return false;
    for (int32_t r = 0; r < array->rowCount; r++) {
        ArrayRow* row = &array->rows[r];
        // Elements go before the item block, and the row blocks before the row table, because each
        // is reached through the next.
        for (int32_t i = 0; i < row->length; i++) ScriptValue_Release(&row->items[i]);
        Memory_Free(row->items);
    }
    Memory_Free(array->rows);
    Memory_Free(array);
    return true;
}
} // namespace

void CountedArray_ReleaseFrom(ScriptValue* holder)
{
    CountedArray* array = holder->arr;
    // The marker goes while this reference still holds the array alive.
    ScriptValue* self = holder;
    // The exchange clears the marker only if it still names this holder, so a claim made by
    // another value in the meantime is not wiped out.
    if (CountedArray_Owner(array) == holder)
        __atomic_compare_exchange_n(&array->owner, &self, nullptr, false, __ATOMIC_RELAXED, __ATOMIC_RELAXED);
    // While other references remain, holder->arr keeps the old address but no longer counts as a
    // reference.
    if (Drop(array)) holder->arr = nullptr;
}

CountedArray* CountedArray_CopyOnWrite(CountedArray* array, ScriptValue* newOwner)
{
    if (!array) return nullptr;
    CountedArray* copy = CountedArray_New(newOwner);
    if (array->rowCount > 0) {
        copy->rows = static_cast<ArrayRow*>(
            Memory_Alloc(uint32_t(array->rowCount) * uint32_t(sizeof(ArrayRow)), __FILE__, __LINE__, true));
        copy->rowCount = array->rowCount;
        for (int32_t r = 0; r < array->rowCount; r++) {
            const ArrayRow* from = &array->rows[r];
            // An empty row stays as a zeroed entry in the copy, so the rows after it keep their
            // numbers.
            if (from->length <= 0) continue;
            ArrayRow* to = &copy->rows[r];
            // These items are not requested zeroed, since the loop below fills each one before
            // anything reads it.
            to->items = static_cast<ScriptValue*>(
                Memory_Alloc(uint32_t(from->length) * uint32_t(sizeof(ScriptValue)), __FILE__, __LINE__, false));
            to->length = from->length;
            for (int32_t i = 0; i < from->length; i++) Op_CopyValue(&to->items[i], &from->items[i]);
        }
    }
    // The writer's reference moves to the copy. The source was shared, but its other
    // holder may have let go meanwhile on the collector's thread.
    Drop(array);
    return copy;
}

ScriptValue* ScriptValue_GetArrayElementForWrite(ScriptValue* value, int32_t flatIndex)
{
    int32_t row = ArrayIndex_Row(flatIndex);
    int32_t column = ArrayIndex_Column(flatIndex);
    if (ScriptValue_Kind(value) == VALUE_ARRAY && value->arr) {
        Unshare(value);
    } else {
        // Asking for an element to write turns any other kind into a new array, and the old
        // content is lost.
        ScriptValue_Release(value);
        value->flags = 0;
        value->kind = VALUE_ARRAY;
        value->arr = CountedArray_New(value);
    }
    CountedArray* array = value->arr;
    if (row >= array->rowCount && !GrowRows(array, row + 1)) return nullptr;
    if (row < 0 || column < 0) return nullptr;
    ArrayRow* line = &array->rows[row];
    if (column >= line->length && !GrowRow(line, column + 1)) return nullptr;
    // The pointer is good only until the row grows again or the array is freed.
    return &line->items[column];
}

ScriptValue* ScriptValue_GetArrayElementForRead(ScriptValue* value, int32_t flatIndex)
{
    if (ScriptValue_Kind(value) == VALUE_ARRAY && value->arr) {
        int32_t row = ArrayIndex_Row(flatIndex);
        int32_t column = ArrayIndex_Column(flatIndex);
        if (InRange(value->arr, row, column)) return &value->arr->rows[row].items[column];
        return nullptr;
    }
    // Only an unset value raises an error here; other kinds and indexes out of range just answer
    // null.
    if (ScriptValue_Kind(value) == VALUE_UNSET) Error_Raise("ARRAY argument is unset");
    return nullptr;
}

ScriptValue* Op_GetArrayElement(ScriptValue* value, int32_t flatIndex)
{
    if (ScriptValue_Kind(value) != VALUE_ARRAY || !value->arr) {
        Error_Raise("trying to index variable that is not an array");
        return nullptr;
    }
    CountedArray* array = value->arr;
    int32_t row = ArrayIndex_Row(flatIndex);
    int32_t column = ArrayIndex_Column(flatIndex);
    CountedArray_ClaimOwner(array, value);
    if (row < 0 || row >= array->rowCount) {
        Error_Raise("first index out of bounds request %d maximum size is %d", row, array->rowCount);
        return nullptr;
    }
    ArrayRow* line = &array->rows[row];
    // The limit is that of this row, since rows differ in length: with rows of 2 and 5 items, 1,4
    // is valid and 0,4 is not.
    if (column < 0 || column >= line->length) {
        Error_Raise("second index out of bounds request %d,%d maximum size is %d", row, column, line->length);
        return nullptr;
    }
    return &line->items[column];
}

bool ScriptValue_GetIndexed(ScriptValue* result, ScriptValue* source, int32_t flatIndex)
{
    if (ScriptValue_Kind(source) != VALUE_ARRAY) {
        if (flatIndex != ARRAY_NO_INDEX) Error_Raise("trying to index a variable which is not an array");
        Op_AssignValue(result, source);
        return true;
    }
    CountedArray* array = source->arr;
    if (array) CountedArray_ClaimOwner(array, source);
    if (flatIndex == ARRAY_NO_INDEX) {
        Op_AssignValue(result, source);
        return true;
    }
    int32_t row = ArrayIndex_Row(flatIndex);
    int32_t column = ArrayIndex_Column(flatIndex);
    // A null array also fails this test and is then recorded with no rows.
    if (InRange(array, row, column)) {
        Op_AssignValue(result, &array->rows[row].items[column]);
        return true;
    }
    // Recorded before the release: if `result` is the source itself, releasing it could free the
    // array being described. The caller is left with the number 0.
    RecordIndexError(array, row, column);
    ScriptValue_Release(result);
    result->real = 0.0;
    result->kind = VALUE_REAL;
    return false;
}

void ScriptValue_SetIndexed(ScriptValue* destination, const ScriptValue* source, int32_t flatIndex)
{
    if (flatIndex == ARRAY_NO_INDEX) {
        if (ScriptValue_Kind(destination) == VALUE_ARRAY && ScriptValue_Kind(source) == VALUE_ARRAY && source->arr)
            CountedArray_ClaimOwner(source->arr, source);
        Op_AssignValue(destination, source);
        return;
    }
    // The source is taken first: it may be the destination itself or one of its elements.
    ScriptValue held;
    Op_CopyValue(&held, source);
    if (ScriptValue_Kind(destination) != VALUE_ARRAY) {
        ScriptValue_Release(destination);
        destination->kind = VALUE_ARRAY;
        // The null payload sends a fresh destination down the same path as an array value that has
        // no array yet.
        destination->arr = nullptr;
    }
    if (!destination->arr)
        destination->arr = CountedArray_New(destination);
    else
        Unshare(destination);
    CountedArray_ClaimOwner(destination->arr, source);
    // On success the reference has moved into the element; on failure it would leak unless
    // released here.
    if (!StoreElement(destination->arr, &held, flatIndex)) ScriptValue_Release(&held);
}

void ScriptValue_SetArrayElement(ScriptValue* destination, const ScriptValue* source, int32_t flatIndex)
{
    // Unlike ScriptValue_SetIndexed, this neither converts another kind nor unshares, so every
    // holder of the array sees the new element.
    if (ScriptValue_Kind(destination) != VALUE_ARRAY) return;
    ScriptValue held;
    Op_CopyValue(&held, source);
    if (!destination->arr) destination->arr = CountedArray_New(destination);
    if (!StoreElement(destination->arr, &held, flatIndex)) ScriptValue_Release(&held);
}
