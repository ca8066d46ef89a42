// Number text over arbitrary bytes: a text read as a number writes a text that reads back
// to the same double, any double's text reads back to its bits, and the radix digits
// stay inside their buffers.
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
bool SameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

void RoundTrip(double value)
{
    char text[JS_NUMBER_TEXT_SIZE];
    if (!JS_FormatNumber(text, value, 0, sizeof text)) std::abort();
    if (!SameDouble(JS_StringToNumber(text), value)) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    RoundTrip(JS_StringToNumber(text.c_str()));
    if (size < 8) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    RoundTrip(value);

    const int32_t radix = 2 + (size > 8 ? data[8] % 35 : 8);
    const int32_t bufferSize = 1 + (size > 9 ? data[9] : 255);
    char digits[1100];
    double whole = std::floor(std::fabs(value));
    double fraction = std::fabs(value) - whole;
    if (JS_IntegerToRadixText(whole, digits, bufferSize, radix) && std::strlen(digits) + 1 > size_t(bufferSize))
        std::abort();
    JS_FractionToRadixText(fraction, digits, bufferSize, radix);
    if (std::strlen(digits) + 1 > size_t(bufferSize)) std::abort();
    return 0;
}
