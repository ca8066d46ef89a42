// The serialised form of a value in a buffer: the kind word, then the payload by kind;
// arrays row by row with each element in the same form.
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {
// Deeper nesting than this is refused both ways: a hostile buffer must not exhaust the
// stack, nor an array that holds itself.
constexpr int kMaxNesting = 512;

bool WriteInt32(IBuffer* buffer, int32_t number)
{
    ScriptValue_SetReal(&buffer->m_scratch, number);
    return buffer->Write(buffer_s32, &buffer->m_scratch) == 0;
}

bool WriteReal(IBuffer* buffer, double number)
{
    ScriptValue_SetReal(&buffer->m_scratch, number);
    return buffer->Write(buffer_f64, &buffer->m_scratch) == 0;
}

bool WriteInt64(IBuffer* buffer, int64_t number)
{
    ScriptValue_SetUndefined(&buffer->m_scratch);
    buffer->m_scratch.i64 = number;
    buffer->m_scratch.kind = VALUE_INT64;
    return buffer->Write(buffer_u64, &buffer->m_scratch) == 0;
}

bool WriteValue(const ScriptValue* value, IBuffer* buffer, int depth)
{
    if (!WriteInt32(buffer, int32_t(value->kind))) return false;
    if (value->kind > VALUE_BOOL) return true;
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: return WriteReal(buffer, value->real);
    case VALUE_STRING: {
        // A string without a text is written as the empty text, so the reader keeps step.
        const char* text = ScriptValue_GetStringPtr(value);
        return buffer->WriteString(text ? text : "") == 0;
    }
    case VALUE_ARRAY: {
        const CountedArray* array = value->arr;
        if (!array) return WriteInt32(buffer, 0);
        if (depth >= kMaxNesting || !WriteInt32(buffer, array->rowCount)) return false;
        for (int32_t r = 0; r < array->rowCount; r++) {
            const ArrayRow* row = &array->rows[r];
            if (!WriteInt32(buffer, row->length)) return false;
            for (int32_t i = 0; i < row->length; i++)
                if (!WriteValue(&row->items[i], buffer, depth + 1)) return false;
        }
        return true;
    }
    case VALUE_PTR: return WriteInt64(buffer, int64_t(reinterpret_cast<intptr_t>(value->ptr)));
    case VALUE_INT32: return WriteInt32(buffer, value->i32);
    case VALUE_INT64: return WriteInt64(buffer, value->i64);
    default: return true;
    }
}

bool ReadInteger(IBuffer* buffer, int type, int64_t* out)
{
    ScriptValue* scratch = &buffer->m_scratch;
    if (buffer->Read(type, scratch) != 0) return false;
    switch (ScriptValue_Kind(scratch)) {
    case VALUE_INT32: *out = scratch->i32; return true;
    case VALUE_INT64: *out = scratch->i64; return true;
    case VALUE_REAL:
        if (!(scratch->real > -9.2e18 && scratch->real < 9.2e18)) return false;
        *out = int64_t(scratch->real);
        return true;
    default: return false;
    }
}

bool ReadReal(IBuffer* buffer, double* out)
{
    ScriptValue* scratch = &buffer->m_scratch;
    if (buffer->Read(buffer_f64, scratch) != 0 || ScriptValue_Kind(scratch) != VALUE_REAL) return false;
    *out = scratch->real;
    return true;
}

// A count read from the buffer, each counted item taking at least 4 more bytes: larger
// counts than the bytes left can hold are malformed.
bool ReadCount(IBuffer* buffer, int32_t* out)
{
    int64_t count;
    if (!ReadInteger(buffer, buffer_s32, &count)) return false;
    int64_t left = int64_t(buffer->m_size) - buffer->m_position;
    if (count < 0 || count > left / 4) return false;
    *out = int32_t(count);
    return true;
}

// On failure the value stays releasable: every row and element that exists is either
// read or zero (the number 0).
bool ReadValue(ScriptValue* value, IBuffer* buffer, int depth)
{
    value->i64 = 0;
    int64_t kindWord;
    if (!ReadInteger(buffer, buffer_s32, &kindWord)) return false;
    value->kind = uint32_t(int32_t(kindWord));
    if (value->kind > VALUE_BOOL) return true;
    switch (value->kind) {
    case VALUE_REAL:
    case VALUE_BOOL: return ReadReal(buffer, &value->real);
    case VALUE_STRING: {
        ScriptValue* scratch = &buffer->m_scratch;
        if (buffer->Read(buffer_string, scratch) != 0 || ScriptValue_Kind(scratch) != VALUE_STRING) return false;
        value->str = scratch->str;
        scratch->str = nullptr;
        scratch->kind = VALUE_REAL;
        return true;
    }
    case VALUE_ARRAY: {
        if (depth >= kMaxNesting) return false;
        CountedArray* array = CountedArray_New(value);
        value->arr = array;
        int32_t rowCount;
        if (!ReadCount(buffer, &rowCount)) return false;
        if (rowCount > 0) {
            array->rows = static_cast<ArrayRow*>(
                Memory_Alloc(uint32_t(rowCount) * uint32_t(sizeof(ArrayRow)), __FILE__, __LINE__, true));
            array->rowCount = rowCount;
        }
        for (int32_t r = 0; r < rowCount; r++) {
            ArrayRow* row = &array->rows[r];
            int32_t length;
            if (!ReadCount(buffer, &length)) return false;
            if (length > 0) {
                row->items = static_cast<ScriptValue*>(
                    Memory_Alloc(uint32_t(length) * uint32_t(sizeof(ScriptValue)), __FILE__, __LINE__, true));
                row->length = length;
            }
            for (int32_t i = 0; i < length; i++)
                if (!ReadValue(&row->items[i], buffer, depth + 1)) return false;
        }
        return true;
    }
    case VALUE_PTR: {
        int64_t address;
        if (!ReadInteger(buffer, buffer_u64, &address)) return false;
        value->ptr = reinterpret_cast<void*>(intptr_t(address));
        // A pointer from outside is never owned: releasing it must not delete anything.
        value->flags &= ~VALUE_FLAG_OWNED;
        return true;
    }
    case VALUE_INT32: {
        int64_t number;
        if (!ReadInteger(buffer, buffer_s32, &number)) return false;
        value->i32 = int32_t(number);
        return true;
    }
    case VALUE_INT64: return ReadInteger(buffer, buffer_u64, &value->i64);
    default: return true;
    }
}
} // namespace

bool ScriptValue_WriteToBuffer(const ScriptValue* value, IBuffer* buffer)
{
    bool written = WriteValue(value, buffer, 0);
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    return written;
}

bool ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer)
{
    bool read = ReadValue(value, buffer, 0);
    ScriptValue_SetReal(&buffer->m_scratch, 0.0);
    if (!read) {
        ScriptValue_Release(value);
        value->i64 = 0;
        value->flags = 0;
        value->kind = VALUE_UNDEFINED;
    }
    return read;
}
