// The object runtime's number conversion as the argument getters use it.
#include "Files/Javascript/JS_Conversions.h"

#include "support/ScriptValues.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(JSConversionsTest, WholeTextsAsNumbers)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct {
        const char* text;
        double number;
    } cases[] = {
        {"12", 12},      {" \t-1.5e3\n", -1500}, {"", 0},         {"   ", 0},
        {"0x1F", 31},    {"Infinity", inf},      {"+Infinity", inf}, {"-Infinity", -inf},
        {".5", 0.5},     {"5.", 5},
    };
    for (auto& c : cases) EXPECT_EQ(JS_StringToNumber(c.text), c.number) << c.text;
    for (const char* text : {"5abc", "1e", "inf", "0x", "0xG", "--1", "."})
        EXPECT_TRUE(JS_IsNaNResult(JS_StringToNumber(text))) << text;
}

TEST(JSConversionsTest, ToNumberByKind)
{
    struct {
        TestValue in;
        int32_t result;
        double number; // NaN: the runtime's not-a-number bits
    } cases[] = {
        {Real(2.5), 0, 2.5},
        {Bool(1), 0, 1},
        {Int32(-4), 0, -4},
        {Int64(1LL << 40), 0, 1099511627776.0},
        {Str("7"), 0, 7},
        {Str("7x"), 0, NAN},
        {MakeKind(VALUE_UNDEFINED), 0, NAN},
        {MakeKind(VALUE_NULL), 0, 0},
        {MakeKind(VALUE_OBJECT), 0, 0},
        {RowOf({1}), 1, NAN},
        {Ptr(nullptr), 1, NAN},
    };
    for (auto& c : cases) {
        ScriptValue out;
        EXPECT_EQ(JS_ToNumber(&out, &c.in), c.result);
        EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
        if (std::isnan(c.number)) EXPECT_TRUE(JS_IsNaNResult(out.real));
        else EXPECT_EQ(out.real, c.number);
    }
}
