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

TEST(JSConversionsTest, ThirtyTwoBitTextAndTruthConversions)
{
    struct {
        TestValue in;
        double int32;
        double uint32;
        const char* text;
        bool truth;
    } cases[] = {
        {Real(4294967297.0), 1, 1, "4294967297", true},
        {Real(-1), -1, 4294967295.0, "-1", true},
        {Real(2147483648.0), -2147483648.0, 2147483648.0, "2147483648", true},
        {Real(std::numeric_limits<double>::quiet_NaN()), 0, 0, "NaN", false},
        {Real(0.1), 0, 0, "0.1", true},
        {Int64(-3), -3, 4294967293.0, "-3", true},
        {Bool(1), 1, 1, "true", true},
        {Str(""), 0, 0, "", false},
        {MakeKind(VALUE_UNDEFINED), 0, 0, "undefined", false},
    };
    for (auto& c : cases) {
        ScriptValue out;
        EXPECT_EQ(JS_ToInt32(&out, &c.in), 0);
        EXPECT_EQ(out.real, c.int32) << c.text;
        JS_ToUint32(&out, &c.in);
        EXPECT_EQ(out.real, c.uint32) << c.text;
        TestValue text;
        EXPECT_EQ(JS_ToString(&text, &c.in), 0);
        EXPECT_STREQ(ScriptValue_GetStringText(&text), c.text);
        EXPECT_EQ(JS_ToBoolean(&c.in), c.truth) << c.text;
    }
    // Nothing but an object converts to one until the wrapper classes exist.
    TestValue object;
    TestValue number = Real(1);
    EXPECT_EQ(F_JS_ToObject(&object, &number), 1);
}

TEST(JSConversionsTest, LooseStrictAndRelationalComparisons)
{
    struct {
        TestValue a;
        TestValue b;
        bool loose;
        bool strict;
        const char* less; // a < b: "1", "0" or "undefined"
    } cases[] = {
        {Str("1"), Real(1), true, false, "0"},
        {Int32(2), Real(2), true, true, "0"},
        {MakeKind(VALUE_UNDEFINED), MakeKind(VALUE_NULL), true, false, "undefined"},
        {Str("a"), Str("b"), false, false, "1"},
        {Bool(1), Real(1), true, false, "0"},
        {Real(std::numeric_limits<double>::quiet_NaN()), Real(1), false, false, "undefined"},
        {Str("10"), Str("9"), false, false, "1"}, // texts compare as texts
    };
    for (auto& c : cases) {
        ScriptValue out;
        EXPECT_EQ(JS_AbstractEquals(&out, &c.a, &c.b), 0);
        EXPECT_EQ(out.real != 0, c.loose);
        EXPECT_EQ(JS_StrictEquals(&c.a, &c.b), c.strict);
        TestValue less;
        EXPECT_EQ(JS_AbstractCompare(&less, &c.a, &c.b, true), 0);
        std::string got = ScriptValue_Kind(&less) == VALUE_UNDEFINED ? "undefined" : (less.real != 0 ? "1" : "0");
        EXPECT_EQ(got, c.less);
    }
}
