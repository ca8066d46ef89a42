// The object runtime's ==, === and < over the runtime's kinds, their TypeErrors, and the
// callable test.
#include "Files/Javascript/JS_Conversions.h"

#include "Files/Javascript/JS_Object.h"
#include "support/JSObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

class JSCompareTest : public JSObjectTest {
protected:
    // Turns the three possible answers into text: true, false, or undefined when a number is NaN.
    // It expects the comparison to succeed, so tests of failing conversions call
    // JS_AbstractCompare themselves.
    static std::string Less(const TestValue& x, const TestValue& y)
    {
        TestValue out;
        EXPECT_EQ(JS_AbstractCompare(&out, &x, &y, true), 0);
        return ScriptValue_Kind(&out) == VALUE_UNDEFINED ? "undefined" : out.real != 0 ? "true" : "false";
    }
    static bool Loose(const TestValue& x, const TestValue& y)
    {
        // Starting from -1, a comparison that returned without writing an answer would read as
        // true and fail the rows that expect false.
        TestValue out = Real(-1);
        EXPECT_EQ(JS_AbstractEquals(&out, &x, &y), 0);
        return out.real != 0;
    }
};

void GiveX(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*) { ScriptValue_AssignString(result, "x"); }
// A valueOf that gives another object does not count as a primitive, which forces the conversion
// to fail when toString gives none either.
void GiveObject(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*) { JS_NewPlainObject(result); }

TEST_F(JSCompareTest, LooseAndStrictEquality)
{
    ZBObjectBase* boxed = Plain();
    // Loose equality converts the object through this valueOf, so it equals "x" from either side;
    // strict equality converts nothing and says false.
    Define(boxed, "valueOf", Native(GiveX), JS_METHOD_ATTRIBUTES);
    const TestValue undefined = MakeKind(VALUE_UNDEFINED), null = MakeKind(VALUE_NULL), object = ValueOf(boxed);
    // Both answers are listed because neither follows from the other: real 1 and int32 1 are
    // strictly equal but not loosely. Each row is tested only in the order given, so a swapped
    // pair needs a row of its own.
    const struct {
        TestValue x, y;
        bool loose, strict;
    } cases[] = {
        {null, undefined, true, false},
        {null, Real(0), false, false},
        {undefined, Real(0), false, false},
        {undefined, Bool(0), false, false},
        {Str("1"), Real(1), true, false},
        {Bool(1), Real(1), true, true},
        {Real(NAN), Real(NAN), false, false},
        {Real(0), Real(-0.0), true, true},
        {object, Str("x"), true, false},
        {Str("x"), object, true, false},
        {object, object, true, true},
        // A real on the left takes an int32 as a number; an int32 there takes nothing.
        {Real(1), Int32(1), false, true},
        {Int32(1), Real(1), false, false},
        {Int64(1), Int64(1), false, false},
    };
    for (const auto& c : cases) {
        const std::string what = Describe(c.x) + " and " + Describe(c.y);
        EXPECT_EQ(Loose(c.x, c.y), c.loose) << what;
        EXPECT_EQ(JS_StrictEquals(&c.x, &c.y), c.strict) << what;
    }
}

TEST_F(JSCompareTest, RelationalComparisonOfNumbersAndTexts)
{
    const double infinity = INFINITY;
    EXPECT_EQ(Less(Real(1), Real(NAN)), "undefined");
    EXPECT_EQ(Less(Str("a"), Str("ab")), "true");
    EXPECT_EQ(Less(Str("ab"), Str("a")), "false");
    EXPECT_EQ(Less(Str("b"), Str("a")), "false");
    EXPECT_EQ(Less(Str(""), Str("")), "false");
    // The second text is U+00E9, 233 against 122 for "z". Comparing signed bytes would turn the
    // answer around, since its first byte, C3, would be negative.
    EXPECT_EQ(Less(Str("z"), Str("\xC3\xA9")), "true"); // by code point
    EXPECT_EQ(Less(Real(-infinity), Real(infinity)), "true");
    EXPECT_EQ(Less(Real(infinity), Real(infinity)), "false");
    // A text against a number is compared as numbers, 2 < 10; as texts, "2" would come after "10".
    EXPECT_EQ(Less(Str("2"), Real(10)), "true");
    EXPECT_EQ(Less(Real(-0.0), Real(0)), "false");
}

TEST_F(JSCompareTest, FailedConversionsThrowTheirTexts)
{
    // Neither valueOf nor toString gives a primitive.
    ZBObjectBase* stubborn = Plain();
    Define(stubborn, "valueOf", Native(GiveObject), JS_METHOD_ATTRIBUTES);
    const TestValue object = ValueOf(stubborn);
    TestValue out;
    EXPECT_EQ(JS_AbstractCompare(&out, &object, P(Real(1)), true), 1);
    EXPECT_EQ(Thrown(), "TypeError: Comparison failed to convert left argument to primitive value.");
    // The object is the second operand here, yet the text calls it the left one. In ECMAScript a >
    // b is computed as b < a with the left-first flag false, so the second operand is the one
    // written on the left.
    EXPECT_EQ(JS_AbstractCompare(&out, P(Real(1)), &object, false), 1);
    EXPECT_EQ(Thrown(), "TypeError: Comparison failed to convert left argument to primitive value.");
    out = Real(0);
    // A return of 1 means that an exception is pending, and Thrown() takes it before the next
    // comparison runs.
    EXPECT_EQ(JS_AbstractEquals(&out, P(Real(1)), &object), 1);
    EXPECT_EQ(Thrown(), "TypeError: Failed to convert right-hand-side of == to a primitive.");
    EXPECT_EQ(JS_AbstractEquals(&out, &object, P(Str("1"))), 1);
    EXPECT_EQ(Thrown(), "TypeError: Failed to convert left-hand-side of == to a primitive.");
}

TEST_F(JSCompareTest, OnlyFunctionObjectsAreCallable)
{
    EXPECT_TRUE(JS_IsCallable(P(Native(GiveX))));
    EXPECT_FALSE(JS_IsCallable(P(ValueOf(Plain()))));
    EXPECT_FALSE(JS_IsCallable(P(MakeKind(VALUE_UNSET))));
    // Nothing may have been raised so far, so the single entry expected below must come from the
    // array. An unset value is quietly not callable, while an array answers false and raises an
    // error too.
    EXPECT_TRUE(s_raised.empty());
    EXPECT_FALSE(JS_IsCallable(P(RowOf({1}))));
    EXPECT_EQ(s_raised, std::vector<std::string>{"unhandled type for JS_IsCallable 2"});
}

} // namespace
