// Builtin-argument getters: accepted kinds, refusals with their messages and fallbacks.
#include "Files/Code/Arguments.h"

#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "support/ScriptValues.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace arguments_test {
// Hands script values to the Arg_Get* getters by array and zero-based index, then checks both what
// comes back and what was reported. The getters take the builtin's name for their messages from
// the global g_pFunctionName, so the fixture sets a known name before each test and puts the old
// pointer back afterwards. Errors gather in the fixture's errors member, and each Take() has to
// yield just what was raised since the one before. Tests of accepted input therefore finish by
// expecting an empty Take().
class ArgumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = g_pFunctionName;
        g_pFunctionName = "my_builtin";
    }
    void TearDown() override
    {
        g_pFunctionName = saved;
        // Texts that Arg_GetString made live in the scratch area, so no pointer from a test may be
        // used after this reset.
        Scratch_Reset();
    }
    const char* saved = nullptr;
    RaisedErrors errors;
};

TEST_F(ArgumentsTest, RefusalsNameTheBuiltinTheArgumentAndItsKind)
{
    // Only the last slot varies. Getters receive index 2 while the messages say "argument 3",
    // because the reported position counts from one.
    TestValue args[3] = {Real(0), Real(0), MakeKind(VALUE_UNDEFINED)};
    struct {
        TestValue value;
        std::function<bool(const ScriptValue*)> call; // true when the fallback came back
        const char* message;
    } cases[] = {
        {Str(" 5"), [](const ScriptValue* a) { return Arg_GetReal(a, 2) == 0.0; },
         "my_builtin argument 3 incorrect type (string) expecting a Number (ZBGR)"},
        {Str("-5"), [](const ScriptValue* a) { return Arg_GetReal(a, 2) == 0.0; },
         "my_builtin argument 3 incorrect type (string) expecting a Number (ZBGR)"},
        {Ptr(nullptr), [](const ScriptValue* a) { return Arg_GetFloat(a, 2) == 0.0f; },
         "my_builtin argument 3 incorrect type (ptr) expecting a Number (ZBGF)"},
        {RowOf({1}), [](const ScriptValue* a) { return Arg_GetInt32(a, 2) == 0; },
         "my_builtin argument 3 incorrect type (array) expecting a Number (ZBGI32)"},
        {MakeKind(VALUE_UNDEFINED), [](const ScriptValue* a) { return Arg_GetUInt32(a, 2) == 0u; },
         "my_builtin argument 3 incorrect type (undefined) expecting a Number (ZBGU32)"},
        {MakeKind(VALUE_VEC3), [](const ScriptValue* a) { return Arg_GetInt64(a, 2) == 0; },
         "my_builtin argument 3 incorrect type (vec3) expecting a Number"},
        {Str("1"), [](const ScriptValue* a) { return !Arg_GetBool(a, 2); },
         "my_builtin argument 3 incorrect type (string) expecting a Number (ZBGB)"},
        {Bool(1), [](const ScriptValue* a) { return Arg_GetPtrOrInt(a, 2) == -1; },
         "my_builtin argument 3 incorrect type (bool) expecting a Number or Pointer"},
        {MakeKind(VALUE_UNSET), [](const ScriptValue* a) { return std::string(Arg_GetString(a, 2)).empty(); },
         "my_builtin argument 3 incorrect type (unknown) expecting a String (ZBGS)"},
        {Ptr(nullptr), [](const ScriptValue* a) { return std::string(Arg_GetString(a, 2)).empty(); },
         "my_builtin argument 3 incorrect type (ptr) expecting a String (ZBGS)"},
    };
    for (auto& c : cases) {
        // The lambdas read slot 2 of args, so the case's value has to be stored before the call,
        // and the call has to run before Take() collects its message.
        args[2] = c.value;
        EXPECT_TRUE(c.call(args)) << c.message;
        EXPECT_EQ(errors.Take(), c.message);
    }
}

TEST_F(ArgumentsTest, NumbersAndDigitTexts)
{
    // A text that starts with a digit is accepted by all five numeric getters, whereas " 5" and
    // "-5" are refused by the kind check above.
    TestValue five = Str("5");
    EXPECT_EQ(Arg_GetReal(&five, 0), 5.0);
    EXPECT_EQ(Arg_GetInt32(&five, 0), 5);
    EXPECT_EQ(Arg_GetInt64(&five, 0), 5);
    EXPECT_EQ(Arg_GetUInt32(&five, 0), 5u);
    EXPECT_EQ(Arg_GetFloat(&five, 0), 5.0f);

    // The cut goes toward zero: -3.9 gives -3, where rounding down would give -4.
    TestValue real = Real(3.9);
    EXPECT_EQ(Arg_GetInt32(&real, 0), 3);
    TestValue negative = Real(-3.9);
    EXPECT_EQ(Arg_GetInt32(&negative, 0), -3);
    EXPECT_EQ(Arg_GetPtrOrInt(&negative, 0), -3);
    // 3000000000 is above INT32_MAX, so its low 32 bits read as signed are 3000000000 - 4294967296
    // = -1294967296.
    TestValue big = Real(3e9); // truncated to 64 bits, low 32 kept
    EXPECT_EQ(Arg_GetInt32(&big, 0), int32_t(uint32_t(3000000000u)));
    TestValue minusOne = Real(-1);
    EXPECT_EQ(Arg_GetUInt32(&minusOne, 0), 0xFFFFFFFFu);
    TestValue fourBillion = Real(4e9);
    EXPECT_EQ(Arg_GetUInt32(&fourBillion, 0), 4000000000u);
    TestValue nan = Real(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(Arg_GetUInt32(&nan, 0), 0u);
    // 0x100000007 is 2^32 + 7, so the 32-bit getter keeps 7. The float getter sees the whole
    // number, and the expected value takes the same route through double so that both round alike.
    TestValue wide = Int64(0x100000007);
    EXPECT_EQ(Arg_GetInt32(&wide, 0), 7);
    EXPECT_EQ(Arg_GetFloat(&wide, 0), float(double(0x100000007)));
    TestValue int32 = Int32(-9);
    EXPECT_EQ(Arg_GetInt32(&int32, 0), -9);
    EXPECT_EQ(Arg_GetInt64(&int32, 0), -9);
    EXPECT_EQ(errors.Take(), "");

    // Reals are cut to 64 bits and keep the low 32; what does not fit gives the lowest.
    const double inf = std::numeric_limits<double>::infinity();
    // 4294967297.5 becomes 2^32 + 1 and leaves 1. The lowest 64-bit integer has 32 zero low bits,
    // which is why infinities, NaN and -1e19 all end as 0. 2^31 does fit in 64 bits, but its low
    // half is the sign bit alone, hence INT32_MIN.
    const struct {
        double real;
        int32_t expected;
    } cuts[] = {{-0.99, 0},       {4294967297.5, 1}, {-9223372036854775808.0, 0}, {9223372036854775808.0, 0},
                {-1e19, 0},       {inf, 0},          {-inf, 0},                  {std::nan(""), 0},
                {2147483648.0, INT32_MIN}};
    for (const auto& cut : cuts) {
        TestValue value = Real(cut.real);
        EXPECT_EQ(Arg_GetInt32(&value, 0), cut.expected) << cut.real;
        // A bool value carries a full real, not just 0 or 1, and must be cut by the same rule.
        TestValue truth = Bool(cut.real);
        EXPECT_EQ(Arg_GetInt32(&truth, 0), cut.expected) << "bool " << cut.real;
    }
}

TEST_F(ArgumentsTest, OnlyTheInt32GetterReportsANotANumberText)
{
    // The leading digit gets "5abc" past the kind check, so the failure only shows in the
    // conversion, as NaN.
    TestValue text = Str("5abc");
    EXPECT_TRUE(std::isnan(Arg_GetReal(&text, 0)));
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Arg_GetInt32(&text, 0), 0);
    EXPECT_EQ(errors.Take(), "my_builtin argument 1 unable to convert to integer from provided string (5abc), result is nan");
}

TEST_F(ArgumentsTest, Truth)
{
    // A real is true only above 0.5, so 0.5 itself is false. NaN > 0.5 would be false, so a bool
    // holding NaN shows that bools follow another rule. Undefined counts as false here without an
    // error, although Arg_GetUInt32 refuses it.
    struct {
        TestValue value;
        bool expected;
    } cases[] = {
        {Real(0.6), true},  {Real(0.5), false}, {Bool(std::numeric_limits<double>::quiet_NaN()), true},
        {Bool(0), false},   {Int32(1), true},   {Int64(0), false},
        {MakeKind(VALUE_UNDEFINED), false},
    };
    for (auto& c : cases) EXPECT_EQ(Arg_GetBool(&c.value, 0), c.expected);
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(ArgumentsTest, PointersAreFullWidth)
{
    int object = 0;
    TestValue pointer = Ptr(&object);
    EXPECT_EQ(Arg_GetPtrOrInt(&pointer, 0), reinterpret_cast<intptr_t>(&object));
}

TEST_F(ArgumentsTest, StringsBorrowTheTextOrMakeOneInTheScratchArea)
{
    TestValue text = Str("abc");
    // Comparing addresses, not characters, proves that a string argument is lent out without a
    // copy.
    EXPECT_EQ(Arg_GetString(&text, 0), ScriptValue_GetStringPtr(&text));
    TestValue missing = MissingStr();
    EXPECT_STREQ(Arg_GetString(&missing, 0), "");

    TestValue values[] = {Real(2.5), Int32(7), Int64(-8), Bool(1), Real(1e20)};
    const char* texts[5];
    // All five pointers are collected before any is compared, so a conversion that reused one
    // buffer would spoil the earlier texts.
    for (int i = 0; i < 5; i++) texts[i] = Arg_GetString(values, i);
    EXPECT_STREQ(texts[0], "2.50");
    EXPECT_STREQ(texts[1], "7");
    EXPECT_STREQ(texts[2], "-8");
    EXPECT_STREQ(texts[3], "1");
    EXPECT_STREQ(texts[4], "100000000000000000000.00");
    EXPECT_EQ(errors.Take(), "");
}

}  // namespace arguments_test
