// The global functions parseInt, parseFloat, isNaN and isFinite, the unimplemented URI
// functions, and the global and lm objects as a loaded game builds them.
#include "Files/Javascript/JS_Classes.h"

#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Object.h"
#include "support/BytecodeFixture.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Turns a double into text so that one string comparison covers NaN, the infinities and finite
// values. Seventeen significant digits tell any two doubles apart, so a result that is off by one
// rounding step fails: 9007199254740995 has to come out as 9007199254740996.
std::string Number(double value)
{
    // A NaN that JS_IsNaNResult does not recognise gets a text that no table expects, so the
    // parsers have to return the runtime's own NaN and not just any.
    if (std::isnan(value)) return JS_IsNaNResult(value) ? "NaN" : "another NaN";
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

TEST(JSParse, ParseIntOfTextsAndRadixes)
{
    // Radix 0 leaves the choice to the text: a 0x prefix means sixteen, anything else ten, so "08"
    // is 8. An explicit 16 also skips the prefix, while 10 stops at the x and gives 0. Radixes 1
    // and 37 lie just outside 2 to 36 and give NaN.
    const struct {
        std::string text;
        double radix;
        const char* expected;
    } cases[] = {
        {"  -0x1F", 0, "-31"}, {"08", 0, "8"},         {"1e3", 0, "1"},      {"", 0, "NaN"},
        {"z", 36, "35"},       {"12", 1, "NaN"},       {"12", 37, "NaN"},    {"ff", 16, "255"},
        {"0xff", 16, "255"},   {"0x", 0, "NaN"},       {"\v7", 0, "NaN"},    {"+42px", 0, "42"},
        {"\t\n\f\r 9", 0, "9"}, {"-", 0, "NaN"},       {"101", 2, "5"},      {"0x1F", 10, "0"},
        // Past ten digits the value still grows (a 32-bit accumulator would overflow).
        {"123456789012345", 0, "123456789012345"},
        // Digits past 2^53 round once, to the double nearest the whole number.
        {"99999999999999999999", 0, "1e+20"},
        {"9007199254740995", 0, "9007199254740996"},
        {"123456789012345678901234567890", 0, "1.2345678901234568e+29"},
        {"1" + std::string(400, '0'), 0, "inf"},
        {"20000000000001", 16, "9007199254740992"},
        {"20000000000001", 32, "7.3786976294838206e+19"},
        // Just past a tie in the last digit kept: the digits dropped round it up.
        {"1" + std::string(52, '0') + "1" + std::string(10, '0') + "1", 2, "1.8446744073709556e+19"},
        {"zzzzzzzzzzzz", 36, "4.7383813383216169e+18"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number(JS_ParseInt(c.text.c_str(), c.radix)), c.expected) << c.text;
}

TEST(JSParse, ParseFloatReadsTheDecimalLiteralOrInfinity)
{
    // Only the exact spelling Infinity gives an infinity, and trailing text after it is ignored. A
    // decimal too large for a double is NaN instead. An exponent letter without digits is left
    // unread, so "1e" is 1.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {" 3.5abc", "3.5"},     {"abc", "NaN"},       {"1e999", "NaN"},  {"-1e999", "NaN"},
        {"infinity", "NaN"},    {"Infinity", "inf"},  {"0x10", "0"},     {"4.9e-324", "4.9406564584124654e-324"},
        {"-Infinity", "-inf"},  {"+Infinityx", "inf"}, {" \tInfinity", "inf"}, {"Infinit", "NaN"},
        {"-infinity", "NaN"},   {"--Infinity", "NaN"},
        {".5", "0.5"},          {"-.5e1x", "-5"},     {"1e", "1"},       {"\v1", "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(Number(JS_ParseFloat(c.text)), c.expected) << c.text;
}

class JSGlobalTest : public ObjectRuntimeBytecodeTest {
protected:
    // The value is preset to unset, the kind that the tests expect for a name the object does not
    // have.
    static TestValue Property(ZBObjectBase* object, const char* name)
    {
        TestValue value = MakeKind(VALUE_UNSET);
        JS_GetProperty(object, &value, name);
        return value;
    }
    // The global function of the name called with the arguments.
    static TestValue Call(const char* name, std::vector<TestValue> args)
    {
        // The function is looked up on the global object for each call, the way a script would
        // find it. An empty argument list passes a count of 0, which makes the missing-argument
        // cases.
        TestValue function = Property(g_pGlobal, name), result;
        JS_CallIfFunctionObject(g_pGlobal, &result, &function, int32_t(args.size()), args.data());
        return result;
    }
};

TEST_F(JSGlobalTest, TheGlobalObjectHoldsTheValuesAndFunctions)
{
    // Everything below reads g_pGlobal, so the load has to come first.
    LoadFile();
    EXPECT_STREQ(static_cast<ZBObjectBase*>(g_pGlobal)->m_className, "Object");
    EXPECT_EQ(Property(g_pGlobal, "undefined").flags, 0u);
    EXPECT_TRUE(JS_IsNaNResult(Property(g_pGlobal, "NaN").real));
    EXPECT_EQ(Property(g_pGlobal, "Infinity").real, INFINITY);
    EXPECT_EQ(Property(g_pGlobal, "parseInt").flags, JS_METHOD_ATTRIBUTES);
    EXPECT_EQ(Property(g_pGlobal, "global").obj, static_cast<ZBObjectBase*>(g_pGlobal));
    EXPECT_EQ(static_cast<ZBObjectBase*>(g_pGlobal)->m_scopeLink, g_JSLmObject);

    EXPECT_EQ(Describe(Call("isNaN", {Str("abc")})), "kind 13");
    EXPECT_EQ(Call("isNaN", {Str("abc")}).real, 1.0);
    EXPECT_EQ(Call("isNaN", {Str("12")}).real, 0.0);
    // A missing argument counts as undefined, which converts to NaN: isNaN says yes and isFinite
    // says no.
    EXPECT_EQ(Call("isNaN", {}).real, 1.0);
    EXPECT_EQ(Call("isFinite", {Real(INFINITY)}).real, 0.0);
    EXPECT_EQ(Call("isFinite", {Str("1")}).real, 1.0);
    EXPECT_EQ(Call("isFinite", {}).real, 0.0);
    EXPECT_EQ(Call("parseInt", {Str("z"), Real(36)}).real, 35.0);
    EXPECT_TRUE(JS_IsNaNResult(Call("parseFloat", {}).real));
    // The message is evaluated only when the check fails, so s_errors[0] exists whenever it is
    // read. The check has to stand before the decodeURI call, which adds an error of its own.
    EXPECT_TRUE(s_errors.empty()) << s_errors[0];
    Call("decodeURI", {Str("a")});
    EXPECT_EQ(s_errors, std::vector<std::string>{"Unable to find a handler for exception ReferenceError: unimplemented function\n\n"});
}

TEST_F(JSGlobalTest, TheLmObjectHasEveryBuiltinConstantAndGlobalVariable)
{
    // Added before the load so that it is among the functions the lm object is built from. The
    // count of -1 reappears as the function's length.
    Function_Add("test_any", [](ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}, -1);
    // Start-up makes the named constants before it loads the game.
    Code_Constant_InitTable();
    LoadFile();
    ASSERT_NE(g_JSLmObject, nullptr);
    TestValue any = Property(g_JSLmObject, "test_any");
    ASSERT_TRUE(JS_IsFunctionObject(any.obj));
    EXPECT_EQ(any.flags, JS_ENUMERABLE);
    EXPECT_EQ(Property(any.obj, "length").real, -1.0);
    EXPECT_EQ(Property(Property(g_JSLmObject, "string_length").obj, "length").real, 1.0);
    // The three names separate the cases: room_speed is a global variable and gives an accessor,
    // while neither global nor x is found on the lm object.
    const TestValue global = Property(g_JSLmObject, "global"), roomSpeed = Property(g_JSLmObject, "room_speed"),
                    x = Property(g_JSLmObject, "x");
    EXPECT_EQ(ScriptValue_Kind(&global), VALUE_UNSET);
    EXPECT_EQ(Property(g_JSLmObject, "c_white").real, 16777215.0);
    EXPECT_TRUE(JS_IsAccessorValue(&roomSpeed));
    EXPECT_EQ(ScriptValue_Kind(&x), VALUE_UNSET) << "an instance's";
}

} // namespace
