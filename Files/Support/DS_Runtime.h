// The script-runtime services that the data structures and their builtins call, in one
// place: argument getters, conversions, the comparison, the error report and the random
// generator.
#pragma once

#include <cstdint>

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Operators.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Random.h"

inline int32_t DS_ArgInt32(ScriptValue* args, int32_t position) { return Arg_GetInt32(args, position); }
inline double DS_ArgReal(ScriptValue* args, int32_t position) { return Arg_GetReal(args, position); }
inline bool DS_ArgBool(ScriptValue* args, int32_t position) { return Arg_GetBool(args, position); }
// Borrowed text; null for a string without text.
inline const char* DS_ArgString(ScriptValue* args, int32_t position) { return Arg_GetString(args, position); }

inline double DS_ToReal(const ScriptValue* value) { return ScriptValue_ToReal(value); }
inline int32_t DS_ToInt32(const ScriptValue* value) { return ScriptValue_ToInt32(value); }

// -1, 0 or +1 for equality and sorting (no ordering errors); numbers within the tolerance are equal.
inline int32_t DS_CompareValues(const ScriptValue* a, const ScriptValue* b, double tolerance)
{
    return ScriptValue_Compare(a, b, tolerance, false);
}

// The non-fatal error report with the script call stack; the player may ignore it.
inline void DS_ReportError(const char* message) { Error_ReportWithCallStack(message, false); }

// The runtime's seeded generator: a whole number in 0 .. |n|-1 (n must not be 0).
inline uint32_t DS_RandomIntBelow(int32_t n) { return Random_IntBelow(n); }
