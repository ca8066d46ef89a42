// The object runtime's conversions that the builtin-argument getters call. Results:
// 0 converted; 1 the value cannot be converted (the caller raises its own TypeError);
// anything else: an exception is already pending and the caller stops.
#pragma once

#include <cstdint>

struct ScriptValue;

// The object runtime's not-a-number: the double whose bits are all ones but the sign.
constexpr uint64_t JS_NAN_BITS = 0x7FFFFFFFFFFFFFFFull;
double JS_NaN();
bool JS_IsNaNResult(double value); // exactly the bits above

// out becomes a VALUE_REAL (raw storage): texts are read as whole numeric literals
// ("Infinity", "-Infinity" and "+Infinity" included; anything else not a number);
// objects go through their primitive value.
int32_t JS_ToNumber(ScriptValue* out, const ScriptValue* in);
// A primitive for the value (out is raw storage); hint 0 none, 1 number, 2 string.
int32_t F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* in, int32_t hint);
// A whole text as a number literal: white space around it, decimal or 0x hex, the
// infinities; an empty text is 0; anything else JS_NaN().
double JS_StringToNumber(const char* text);
// As JS_ToNumber, then the 32-bit conversions (modulo 2^32; NaN and infinities 0),
// the result as a double.
int32_t JS_ToInt32(ScriptValue* out, const ScriptValue* in);
int32_t JS_ToUint32(ScriptValue* out, const ScriptValue* in);
// out becomes a VALUE_STRING (raw storage); objects go through their primitive value.
int32_t JS_ToString(ScriptValue* out, const ScriptValue* in);
// out becomes a VALUE_OBJECT; primitives have no wrapper classes yet and cannot convert.
int32_t F_JS_ToObject(ScriptValue* out, const ScriptValue* in);
bool JS_ToBoolean(const ScriptValue* value);

// ---- comparisons (a non-zero result: an exception is pending) ----

// out: x < y as VALUE_BOOL, or VALUE_UNDEFINED when a side is not a number.
int32_t JS_AbstractCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y, bool leftFirst);
// out: a VALUE_REAL, non-zero when a == b.
int32_t JS_AbstractEquals(ScriptValue* out, const ScriptValue* a, const ScriptValue* b);
bool JS_StrictEquals(const ScriptValue* a, const ScriptValue* b);
