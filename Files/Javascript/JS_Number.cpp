// Number text: the shortest round-trip digits from the C++ library, laid out as the
// object runtime writes numbers, and the radix digit routines.
#include "Files/Javascript/JS_Number.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {
constexpr char kRadixDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// The most significant digits asked of the digit string.
constexpr int32_t kMaxDigitCount = 100;

// The decimal digits of |value| (no leading or trailing zeros) and its decimal exponent:
// the value is 0.d1d2... times 10 to the decpt. False when the library cannot give them.
bool Digits(double value, int32_t digitCount, char* digits, int32_t* count, int32_t* decpt)
{
    char text[kMaxDigitCount + 16];
    std::to_chars_result r = digitCount > 0
                                 ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific,
                                                 digitCount - 1)
                                 : std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    if (r.ec != std::errc()) return false;
    // d[.ddd]e(+|-)xx
    int32_t k = 0;
    const char* at = text;
    for (; at < r.ptr && *at != 'e'; at++)
        if (*at != '.') digits[k++] = *at;
    if (at == r.ptr) return false;
    int32_t exponent = 0;
    std::from_chars(at + (at[1] == '+' ? 2 : 1), r.ptr, exponent);
    while (k > 1 && digits[k - 1] == '0') k--;
    digits[k] = '\0';
    *count = k;
    *decpt = exponent + 1;
    return true;
}

// Appends to the text at *at while it fits before end; false once it does not.
bool Put(char** at, const char* end, char c)
{
    if (*at >= end) return false;
    *(*at)++ = c;
    return true;
}

bool PutText(char** at, const char* end, const char* text)
{
    for (; *text; text++)
        if (!Put(at, end, *text)) return false;
    return true;
}

bool PutRepeated(char** at, const char* end, char c, int32_t n)
{
    for (int32_t i = 0; i < n; i++)
        if (!Put(at, end, c)) return false;
    return true;
}
} // namespace

bool JS_IsInfOrNaN(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return ((bits >> 52) & 0x7FF) == 0x7FF;
}

char* JS_FormatNumber(char* buffer, double value, int32_t digitCount, int32_t bufferSize)
{
    if (bufferSize < digitCount + 10 || digitCount > kMaxDigitCount) return nullptr;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = bits >> 63;
    // The terminator always has room: end stops one short of the buffer's end.
    char* at = buffer;
    const char* end = buffer + bufferSize - 1;
    if (JS_IsInfOrNaN(value)) {
        if (std::isnan(value)) PutText(&at, end, "NaN");
        else PutText(&at, end, negative ? "-Infinity" : "Infinity");
        *at = '\0';
        return at;
    }
    if ((bits << 1) == 0) {
        PutText(&at, end, negative ? "-0" : "0");
        *at = '\0';
        return at;
    }
    char digits[kMaxDigitCount + 16];
    int32_t k = 0, decpt = 0;
    if (!Digits(std::fabs(value), digitCount, digits, &k, &decpt) || bufferSize < k + 6) return nullptr;
    bool fits = !negative || Put(&at, end, '-');
    if (decpt < -5 || decpt > k + 20) {
        fits = fits && Put(&at, end, digits[0]);
        if (k > 1) fits = fits && Put(&at, end, '.') && PutText(&at, end, digits + 1);
        char exponent[16];
        std::to_chars_result r = std::to_chars(exponent, exponent + sizeof exponent - 1, decpt - 1 < 0 ? 1 - decpt : decpt - 1);
        *r.ptr = '\0';
        fits = fits && Put(&at, end, 'e') && Put(&at, end, decpt - 1 < 0 ? '-' : '+') && PutText(&at, end, exponent);
    } else if (decpt > 0) {
        for (int32_t i = 0; fits && i < k; i++) {
            if (i == decpt) fits = Put(&at, end, '.');
            fits = fits && Put(&at, end, digits[i]);
        }
        fits = fits && PutRepeated(&at, end, '0', decpt - k);
    } else {
        fits = fits && PutText(&at, end, "0.") && PutRepeated(&at, end, '0', -decpt) && PutText(&at, end, digits);
    }
    if (!fits) return nullptr;
    *at = '\0';
    return at;
}

bool JS_IntegerToRadixText(double value, char* buffer, int32_t bufferSize, int32_t radix)
{
    if (bufferSize < 1) return false;
    buffer[0] = '\0';
    if (radix < 2 || radix > 36 || !std::isfinite(value) || value < 0 || value != std::floor(value)) return false;
    // The largest double has 1,024 binary digits.
    char reversed[1100];
    int32_t n = 0;
    do {
        reversed[n++] = kRadixDigits[int32_t(std::fmod(value, radix))];
        value = std::floor(value / radix);
    } while (value > 0);
    if (n + 1 > bufferSize) return false;
    for (int32_t i = 0; i < n; i++) buffer[i] = reversed[n - 1 - i];
    buffer[n] = '\0';
    return true;
}

void JS_FractionToRadixText(double fraction, char* buffer, int32_t bufferSize, int32_t radix)
{
    if (bufferSize < 1) return;
    int32_t n = 0;
    if (radix >= 2 && radix <= 36 && fraction >= 0 && fraction < 1)
        while (fraction > 0 && n + 1 < bufferSize) {
            double digit;
            fraction = std::modf(fraction * radix, &digit);
            buffer[n++] = kRadixDigits[int32_t(digit)];
        }
    buffer[n] = '\0';
}
