// Script values for tests: a value that releases what it holds, makers for each kind,
// and a scope that collects the messages of raised run-time errors.
#pragma once

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"

#include <string>
#include <vector>

struct TestValue : ScriptValue {
    TestValue()
    {
        i64 = 0;
        flags = 0;
        kind = VALUE_UNDEFINED;
    }
    TestValue(const TestValue& other) : ScriptValue() { Op_CopyValue(this, &other); }
    TestValue& operator=(const TestValue& other)
    {
        Op_AssignValue(this, &other);
        return *this;
    }
    ~TestValue() { ScriptValue_Release(this); }
};

inline TestValue MakeKind(uint32_t kind)
{
    TestValue value;
    value.kind = kind;
    return value;
}
inline TestValue Real(double real)
{
    TestValue value = MakeKind(VALUE_REAL);
    value.real = real;
    return value;
}
inline TestValue Bool(double real)
{
    TestValue value = MakeKind(VALUE_BOOL);
    value.real = real;
    return value;
}
inline TestValue Int32(int32_t integer)
{
    TestValue value = MakeKind(VALUE_INT32);
    value.i32 = integer;
    return value;
}
inline TestValue Int64(int64_t integer)
{
    TestValue value = MakeKind(VALUE_INT64);
    value.i64 = integer;
    return value;
}
inline TestValue Str(const char* text)
{
    TestValue value;
    ScriptValue_InitString(&value, text);
    return value;
}
// A string value without a record.
inline TestValue MissingStr() { return MakeKind(VALUE_STRING); }
inline TestValue Ptr(void* pointer)
{
    TestValue value = MakeKind(VALUE_PTR);
    value.ptr = pointer;
    return value;
}
// A one-row array of the given numbers.
inline TestValue RowOf(std::initializer_list<double> numbers)
{
    TestValue value;
    int32_t column = 0;
    for (double number : numbers) {
        TestValue element = Real(number);
        ScriptValue_SetIndexed(&value, &element, column++);
    }
    return value;
}

// The numbers of an array's first row (none for anything else).
inline std::vector<double> ArrayReals(const ScriptValue& value)
{
    std::vector<double> out;
    if (ScriptValue_Kind(&value) != VALUE_ARRAY || !value.arr || value.arr->rowCount < 1) return out;
    const ArrayRow& row = value.arr->rows[0];
    for (int32_t i = 0; i < row.length; i++) out.push_back(row.items[i].real);
    return out;
}

// Collects raised messages instead of reporting them, for the scope's lifetime.
class RaisedErrors {
public:
    RaisedErrors()
    {
        s_current = this;
        Error_SetRaiseHook(&Collect);
    }
    ~RaisedErrors()
    {
        Error_SetRaiseHook(nullptr);
        s_current = nullptr;
    }
    RaisedErrors(const RaisedErrors&) = delete;
    RaisedErrors& operator=(const RaisedErrors&) = delete;

    // The one message raised since the last call, or "" when none; more than one is
    // joined with " | ".
    std::string Take()
    {
        std::string joined;
        for (size_t i = 0; i < messages.size(); i++) joined += (i ? " | " : "") + messages[i];
        messages.clear();
        return joined;
    }

    std::vector<std::string> messages;

private:
    static void Collect(const char* message) { s_current->messages.push_back(message); }
    static inline RaisedErrors* s_current = nullptr;
};
