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
