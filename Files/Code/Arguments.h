// Builtin-argument getters: each reads argument i of a builtin's argument array and
// reports a refused kind with the builtin's name, the argument's number and its kind.
#pragma once

#include "Files/Code/Value.h"

#include <cstdint>

// A real is the common case of the numbers, answered without a call.
double Arg_GetRealOther(const ScriptValue* args, int32_t i);
inline double Arg_GetReal(const ScriptValue* args, int32_t i)
{
    return ScriptValue_Kind(&args[i]) == VALUE_REAL ? args[i].real : Arg_GetRealOther(args, i);
}
float Arg_GetFloatOther(const ScriptValue* args, int32_t i);
inline float Arg_GetFloat(const ScriptValue* args, int32_t i)
{
    return ScriptValue_Kind(&args[i]) == VALUE_REAL ? float(args[i].real) : Arg_GetFloatOther(args, i);
}
int32_t Arg_GetInt32Other(const ScriptValue* args, int32_t i);
// A real within the 64-bit range is cut toward zero and gives its low 32 bits.
inline int32_t Arg_GetInt32(const ScriptValue* args, int32_t i)
{
    if (ScriptValue_Kind(&args[i]) == VALUE_REAL) {
        double real = args[i].real;
        if (real >= -9223372036854775808.0 && real < 9223372036854775808.0) return int32_t(int64_t(real));
    }
    return Arg_GetInt32Other(args, i);
}
uint32_t Arg_GetUInt32(const ScriptValue* args, int32_t i);
int64_t Arg_GetInt64(const ScriptValue* args, int32_t i);
bool Arg_GetBoolOther(const ScriptValue* args, int32_t i);
inline bool Arg_GetBool(const ScriptValue* args, int32_t i)
{
    return ScriptValue_Kind(&args[i]) == VALUE_REAL ? args[i].real > 0.5 : Arg_GetBoolOther(args, i);
}
// -1 when refused. Pointers are full width; integers give their 32 bits.
intptr_t Arg_GetPtrOrInt(const ScriptValue* args, int32_t i);
// The text, borrowed: a number's text lives in the frame scratch area until its reset.
// A string is the common case, answered without a call.
const char* Arg_GetStringOther(const ScriptValue* args, int32_t i);
inline const char* Arg_GetString(const ScriptValue* args, int32_t i)
{
    if (ScriptValue_Kind(&args[i]) == VALUE_STRING) return ScriptValue_GetStringText(&args[i]);
    return Arg_GetStringOther(args, i);
}
