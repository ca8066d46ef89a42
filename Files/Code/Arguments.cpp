// Builtin-argument getters. Digit texts and objects go through the object runtime's
// number conversion; everything else decides by kind without allocating.
#include "Files/Code/Arguments.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Platform/MemoryManager.h"

#include <cstring>

namespace {
const char* BuiltinName() { return g_pFunctionName ? g_pFunctionName : ""; }

void Refuse(const char* expecting, const ScriptValue* arg, int32_t i)
{
    Error_Raise("%s argument %d incorrect type (%s) expecting a %s", BuiltinName(), i + 1, ScriptValue_KindName(arg),
                expecting);
}

bool IsDigitText(const ScriptValue* arg)
{
    const char* text = ScriptValue_GetStringPtr(arg);
    return text && text[0] >= '0' && text[0] <= '9';
}

// The number that a digit text or an object converts to.
ScriptValue ToNumber(const ScriptValue* arg)
{
    ScriptValue number;
    JS_ToNumber(&number, arg);
    return number;
}
} // namespace

namespace {
// The real of a number argument; `expecting` names the getter in the refusal.
double GetNumber(const ScriptValue* arg, int32_t i, const char* expecting)
{
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL: return arg->real;
    case VALUE_STRING:
        if (!IsDigitText(arg)) break;
        [[fallthrough]];
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64: {
        ScriptValue number = ToNumber(arg);
        return GetNumber(&number, 0, expecting);
    }
    default: break;
    }
    Refuse(expecting, arg, i);
    return 0.0;
}
} // namespace

double Arg_GetRealOther(const ScriptValue* args, int32_t i) { return GetNumber(&args[i], i, "Number (ZBGR)"); }

float Arg_GetFloatOther(const ScriptValue* args, int32_t i) { return float(GetNumber(&args[i], i, "Number (ZBGF)")); }

int32_t Arg_GetInt32Other(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL: return int32_t(Real_TruncInt64(arg->real));
    case VALUE_INT32: return arg->i32;
    case VALUE_INT64: return int32_t(arg->i64);
    case VALUE_STRING:
    case VALUE_OBJECT: {
        bool string = ScriptValue_Kind(arg) == VALUE_STRING;
        if (string && !IsDigitText(arg)) break;
        ScriptValue number = ToNumber(arg);
        if (JS_IsNaNResult(number.real)) {
            if (string)
                Error_Raise("%s argument %d unable to convert to integer from provided string (%s), result is nan",
                            BuiltinName(), i + 1, ScriptValue_GetStringPtr(arg));
            else
                Error_Raise("%s argument %d unable to convert to integer, result is nan", BuiltinName(), i + 1);
        }
        return Arg_GetInt32(&number, 0);
    }
    default: break;
    }
    Refuse("Number (ZBGI32)", arg, i);
    return 0;
}

uint32_t Arg_GetUInt32(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        if (arg->real < 0) return uint32_t(Real_TruncInt32(arg->real));
        return uint32_t(Real_TruncInt64(arg->real));
    case VALUE_INT32: return uint32_t(arg->i32);
    case VALUE_INT64: return uint32_t(arg->i64);
    case VALUE_STRING:
        if (!IsDigitText(arg)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        ScriptValue number = ToNumber(arg);
        return Arg_GetUInt32(&number, 0);
    }
    default: break;
    }
    Refuse("Number (ZBGU32)", arg, i);
    return 0;
}

int64_t Arg_GetInt64(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Real_TruncInt64(arg->real);
    case VALUE_INT32: return arg->i32;
    case VALUE_INT64: return arg->i64;
    case VALUE_STRING:
        if (!IsDigitText(arg)) break;
        [[fallthrough]];
    case VALUE_OBJECT: {
        ScriptValue number = ToNumber(arg);
        return Arg_GetInt64(&number, 0);
    }
    default: break;
    }
    Refuse("Number", arg, i);
    return 0;
}

bool Arg_GetBoolOther(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL: return arg->real > 0.5;
    case VALUE_BOOL: return arg->real != 0.0; // NaN counts as true
    case VALUE_INT32: return arg->i32 > 0;
    case VALUE_INT64: return arg->i64 > 0;
    case VALUE_UNDEFINED: return false;
    default: break;
    }
    Refuse("Number (ZBGB)", arg, i);
    return false;
}

intptr_t Arg_GetPtrOrInt(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL: return Real_TruncInt32(arg->real);
    case VALUE_INT32: return arg->i32;
    case VALUE_INT64: return int32_t(arg->i64);
    case VALUE_PTR: return intptr_t(arg->ptr);
    default: break;
    }
    Refuse("Number or Pointer", arg, i);
    return -1;
}

const char* Arg_GetStringOther(const ScriptValue* args, int32_t i)
{
    const ScriptValue* arg = &args[i];
    switch (ScriptValue_Kind(arg)) {
    case VALUE_REAL:
    case VALUE_BOOL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_OBJECT: {
        TextBuffer buffer;
        TextBuffer_Init(&buffer, 16);
        ScriptValue_AppendText(&buffer, arg);
        auto* copy = static_cast<char*>(Scratch_Reserve(uint32_t(buffer.capacity)));
        std::memcpy(copy, buffer.start, size_t(buffer.position - buffer.start) + 1);
        TextBuffer_Free(&buffer);
        return copy;
    }
    default: break;
    }
    Refuse("String (ZBGS)", arg, i);
    return Text_Empty;
}
