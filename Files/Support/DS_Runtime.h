// The script-runtime services that the data structures and their builtins call: argument
// reading, value conversion and comparison, the error reports and the random generator.
// Kept in one place so that each maps onto the runtime's own entry in one line.
#pragma once

#include <cstdint>

struct ScriptValue;

// Builtin arguments (0-based position); a refused kind raises the getter's message.
int32_t DS_ArgInt32(ScriptValue* args, int32_t position);
double DS_ArgReal(ScriptValue* args, int32_t position);
bool DS_ArgBool(ScriptValue* args, int32_t position);
// Borrowed text, valid until the next call of a builtin; null for a string without text.
const char* DS_ArgString(ScriptValue* args, int32_t position);

// Conversions of compiled code, with their error messages.
double DS_ToReal(const ScriptValue* value);
int32_t DS_ToInt32(const ScriptValue* value);

// -1, 0 or +1; numbers within the tolerance are equal. Equality mode (no ordering errors).
int32_t DS_CompareValues(const ScriptValue* a, const ScriptValue* b, double tolerance);

// The non-fatal error report with the script call stack; the player may ignore it.
void DS_ReportError(const char* message);
// The fatal run-time error.
void DS_RaiseError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The runtime's seeded generator: a whole number in 0 .. |n|-1 (n must not be 0).
uint32_t DS_RandomIntBelow(int32_t n);

// Tests: every non-fatal report goes to the hook instead of the error dialog; null restores.
using DS_ReportHook = void (*)(const char* message);
void DS_SetReportHook(DS_ReportHook hook);
// Tests: restarts the stand-in generator at a seed.
void DS_SetRandomSeed(uint32_t seed);
