// Number text: the default form's digits and layout, the digit-count form, the buffer
// bounds, and the radix digits.
#include "Files/Javascript/JS_Number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {
std::string Text(double value, int32_t digits = 0, int32_t size = JS_NUMBER_TEXT_SIZE)
{
    char buffer[JS_NUMBER_TEXT_SIZE];
    char* end = JS_FormatNumber(buffer, value, digits, size);
    if (!end) return "(null)";
    EXPECT_EQ(size_t(end - buffer), std::strlen(buffer));
    return buffer;
}

TEST(JSNumberText, DefaultForm)
{
    struct {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {123.456, "123.456"},
        {1e-7, "1e-7"},
        {0.000001, "0.000001"},
        {1e21, "1e+21"},
        // The exponential threshold grows with the digits: the decimal exponent must pass k + 20.
        {1.5e21, "1500000000000000000000"},
        {1.23e22, "12300000000000000000000"},
        {5e-324, "5e-324"},
        {-2.5, "-2.5"},
        {100, "100"},
        {-0.0, "-0"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {std::nan(""), "NaN"},
    };
    for (auto& c : cases) EXPECT_EQ(Text(c.value), c.text) << c.text;
}

TEST(JSNumberText, DigitCountsAndBufferBounds)
{
    EXPECT_EQ(Text(1.0 / 3, 3), "0.333");
    EXPECT_EQ(Text(123.456, 2), "120");
    EXPECT_EQ(Text(2.5, 5), "2.5") << "no trailing zeros";
    // Below 10 bytes, or below the digits + 6, nothing is written.
    EXPECT_EQ(Text(1, 0, 9), "(null)");
    EXPECT_EQ(Text(0.1, 0, 10), "0.1");
    EXPECT_EQ(Text(1.0 / 3, 0, 21), "(null)");
    EXPECT_EQ(Text(1.0 / 3, 0, 22), "0.3333333333333333");
    EXPECT_EQ(Text(1.5e21, 0, 22), "(null)") << "the layout stops at the buffer's end";
    EXPECT_EQ(Text(1.5e21, 0, 23), "1500000000000000000000");
}

TEST(JSNumberText, RadixDigits)
{
    char buffer[64];
    ASSERT_TRUE(JS_IntegerToRadixText(255, buffer, sizeof buffer, 16));
    EXPECT_STREQ(buffer, "ff");
    ASSERT_TRUE(JS_IntegerToRadixText(0, buffer, sizeof buffer, 2));
    EXPECT_STREQ(buffer, "0");
    ASSERT_TRUE(JS_IntegerToRadixText(35, buffer, sizeof buffer, 36));
    EXPECT_STREQ(buffer, "z");
    EXPECT_FALSE(JS_IntegerToRadixText(4096, buffer, 4, 16)) << "1000 and its terminator need 5 bytes";
    EXPECT_STREQ(buffer, "");
    for (double refused : {-1.0, 1.5, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(JS_IntegerToRadixText(refused, buffer, sizeof buffer, 10)) << refused;
    char binary[1100];
    ASSERT_TRUE(JS_IntegerToRadixText(1.7976931348623157e308, binary, sizeof binary, 2));
    EXPECT_EQ(std::strlen(binary), 1024u);

    JS_FractionToRadixText(0.5, buffer, sizeof buffer, 2);
    EXPECT_STREQ(buffer, "1");
    JS_FractionToRadixText(0.75, buffer, sizeof buffer, 16);
    EXPECT_STREQ(buffer, "c");
    // A third in radix 3 is never exact in binary: the digits run until the buffer is full.
    JS_FractionToRadixText(0.1, buffer, 20, 3);
    EXPECT_EQ(std::strlen(buffer), 19u);
    JS_FractionToRadixText(1.5, buffer, sizeof buffer, 2);
    EXPECT_STREQ(buffer, "") << "no fraction";
}

// The significant digits of a number text, without leading or trailing zeros; their count.
int SignificantDigits(const char* text, char* digits)
{
    int k = 0;
    for (const char* c = text; *c && *c != 'e'; c++)
        if (*c >= '0' && *c <= '9' && (k || *c != '0')) digits[k++] = *c;
    while (k > 1 && digits[k - 1] == '0') k--;
    digits[k] = '\0';
    return k;
}

bool ReadsBack(const char* text, const char* end, double value)
{
    double read = 0;
    std::from_chars(text, end, read);
    return std::memcmp(&read, &value, sizeof value) == 0;
}

TEST(JSNumberText, RandomDoublesReadBackWithTheShortestDigits)
{
    std::mt19937_64 random(20260514);
    for (int checked = 0; checked < 1000000;) {
        uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value) || value == 0) continue;
        checked++;
        char text[JS_NUMBER_TEXT_SIZE];
        const char* end = JS_FormatNumber(text, value, 0, sizeof text);
        ASSERT_NE(end, nullptr);
        ASSERT_TRUE(ReadsBack(text, end, value)) << text;
        // Its digits are the second printer's correctly rounded ones of their count, and
        // one digit fewer reads back as another double.
        char digits[64], printed[64], printedDigits[64];
        const int k = SignificantDigits(text, digits);
        std::snprintf(printed, sizeof printed, "%.*e", k - 1, value);
        SignificantDigits(printed, printedDigits);
        ASSERT_STREQ(digits, printedDigits) << text;
        if (k > 1) {
            char shorter[64];
            std::to_chars_result r =
                std::to_chars(shorter, shorter + sizeof shorter, value, std::chars_format::scientific, k - 2);
            ASSERT_FALSE(ReadsBack(shorter, r.ptr, value)) << text << " has a shorter form";
        }
    }
}
} // namespace
