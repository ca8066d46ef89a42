// The object runtime's conversions, ECMAScript 5's ToPrimitive, ToBoolean, ToNumber,
// ToString, ToObject, ToInteger, ToInt32 and ToUint32 over the runtime's values. Real,
// int32 and int64 are all numbers; bool is a boolean. The comparisons built on them are
// defined in JS_Compare.cpp.
//
// Results of the conversions that may run script code (valueOf, toString, getters):
// 0 converted; 1 the value cannot be converted (the caller throws its TypeError or
// reports its own error); 2 an exception is pending (the caller returns at once and
// passes the 2 on). Out values are new storage: their old content is not released.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScriptValue;
class ZBObjectBase;

// The object runtime's not-a-number: the double whose bits are all ones but the sign.
constexpr uint64_t JS_NAN_BITS = 0x7FFFFFFFFFFFFFFFull;
double JS_NaN();
bool JS_IsNaNResult(double value); // exactly the bits above

// Hints of the primitive conversions, as value kinds: a string, a number, or none (where
// a "Date" asks toString first and every other object valueOf first).
constexpr int32_t JS_HINT_NUMBER = 0; // VALUE_REAL
constexpr int32_t JS_HINT_STRING = 1; // VALUE_STRING
constexpr int32_t JS_HINT_NONE = 5;   // VALUE_UNDEFINED

// Copies a primitive; an object goes through JS_Object_DefaultValue. Any other kind
// raises "unhandled type for F_JS_ToPrimitive (%d)" and gives 1.
int32_t F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* in, int32_t hint);
// toString then valueOf for the string hint, the other way round otherwise: the first
// that is callable and returns a primitive gives out.
int32_t JS_Object_DefaultValue(ZBObjectBase* object, ScriptValue* out, int32_t hint);
// Real, string, undefined, int32, int64, null and bool.
bool JS_IsPrimitive(const ScriptValue* value);
bool JS_ToBoolean(const ScriptValue* value);
// out becomes a VALUE_REAL. Kinds that are no number, text or object give NaN and 1.
int32_t JS_ToNumber(ScriptValue* out, const ScriptValue* in);
// out becomes a VALUE_STRING; numbers in their shortest form (JS_FormatNumber).
int32_t JS_ToString(ScriptValue* out, const ScriptValue* in);
// Numbers, texts and bools get a new wrapper; an object is copied; undefined and null
// give 1 with out untouched.
int32_t F_JS_ToObject(ScriptValue* out, const ScriptValue* in);
// NaN gives 0, infinities stay, anything else is truncated toward zero.
double JS_ToInteger(const ScriptValue* value);
// As JS_ToNumber, then out holds the integer: modulo 2^32 (NaN and infinities 0), signed
// or unsigned. Doubles beyond the signed 64-bit range give 0.
int32_t JS_ToInt32(ScriptValue* out, const ScriptValue* in);
int32_t JS_ToUint32(ScriptValue* out, const ScriptValue* in);
// 0 when the two kinds are one type for strict equality (equal kinds, or any two of
// real, int32, int64 and bool), 1 otherwise.
int32_t JS_SameTypeKind(uint32_t a, uint32_t b);

// A whole text as a number, as JS_ToNumber reads texts: white space around a decimal
// literal, 0x and eight hexadecimal digits (read as a 32-bit two's-complement integer),
// or "Infinity" with an optional sign; only white space is 0; anything else JS_NaN().
double JS_StringToNumber(const char* text);
// The length of the decimal literal at the start of the text (sign, digits with one
// point, exponent), or 0 when there is none.
size_t JS_DecimalLiteralLength(const char* text);

// ECMAScript's white space and line terminators: 9 to 13, 32, 160, U+FEFF and the code
// points of the space and separator categories.
bool JS_IsWhiteSpace(uint32_t codePoint);
// Whether the byte is one of the radix's first digits (either case), and its value (-1
// when none).
bool JS_IsDigit(uint8_t c, int32_t radix);
int32_t JS_DigitValue(uint8_t c, int32_t radix);

// ---- comparisons (JS_Compare.cpp; a non-zero result: an exception is pending) ----

// The abstract comparisons of ECMAScript 5.1 over the runtime's kinds: int32 and int64
// are numbers to the strict test alone, and only when the real or bool stands on the
// left (so a real 1 === an int32 1, but not the other way round). Conversion failures
// throw TypeErrors ("Comparison failed to convert left argument to primitive value.",
// "Failed to convert left-hand-side of == to a number." and their kin).

// out: a real, 1 when x < y, else 0; undefined when a side is NaN. Both sides are made
// primitive in the order asked, then compared as numbers, or as texts by code point.
int32_t JS_AbstractCompare(ScriptValue* out, const ScriptValue* x, const ScriptValue* y, bool leftFirst);
// Writes 1 or 0 into out's number payload (the caller gives out its kind, a real).
int32_t JS_AbstractEquals(ScriptValue* out, const ScriptValue* x, const ScriptValue* y);
bool JS_StrictEquals(const ScriptValue* x, const ScriptValue* y);
