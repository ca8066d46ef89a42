// Numbers as text, as the object runtime writes them: the shortest digits that read back
// to the same double (the C++ library's shortest round trip), laid out in the
// ECMAScript manner, and digits in a radix from 2 to 36.
#pragma once

#include <cstdint>

// A buffer of this size always holds a number in the default form.
constexpr int32_t JS_NUMBER_TEXT_SIZE = 256;

// The text of the double, zero-terminated, with digitCount significant digits (0 or less:
// the shortest that read back); the end of the text, or null when the buffer is too
// small. Exponential form when the decimal exponent is below -5 or beyond the digit count
// + 20: 1e21 gives 1e+21 and 1.5e21 gives 1500000000000000000000.
char* JS_FormatNumber(char* buffer, double value, int32_t digitCount, int32_t bufferSize);
// The digits of a non-negative whole double in the radix, most significant first,
// zero-terminated. False (the buffer holding an empty text) for any other value, or when
// the buffer cannot hold them.
bool JS_IntegerToRadixText(double value, char* buffer, int32_t bufferSize, int32_t radix);
// The digits after the radix point of a fraction in [0, 1), zero-terminated, until the
// fraction runs out or the buffer is full.
void JS_FractionToRadixText(double fraction, char* buffer, int32_t bufferSize, int32_t radix);
// All exponent bits set: an infinity or a NaN.
bool JS_IsInfOrNaN(double value);
