// Value operators over the kind pairs they define, and the comparison with its epsilon.
#include "Files/Code/Operators.h"

#include "Files/Code/Conversion.h"
#include "Files/Debug/Error.h"
#include "support/ScriptValues.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

namespace operators_test {
// Applies the value operators to pairs of kinds and checks the kind, the text and the error that
// come out. Most tests walk a table of operands and describe the result as kind name plus text
// form, because an operator can give the right number in the wrong kind. Operators that produce a
// value write to a separate output, which the tests release when it may hold a string; the
// in-place ones change their left operand and must leave it alone on failure. The last tests cover
// the comparison, whose result depends on the epsilon passed in and whose last argument decides
// whether unreadable text raises.
const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string Text(const ScriptValue& value) { return ScriptValue_GetStringText(&value); }

// The value's kind and its text form, e.g. "real 3.50".
std::string Describe(const ScriptValue& value)
{
    TextBuffer buffer;
    TextBuffer_Init(&buffer, 16);
    ScriptValue_AppendText(&buffer, &value);
    // Joined into a new string before the buffer is freed, since buffer.start points into it.
    std::string text = std::string(ScriptValue_KindName(&value)) + " " + buffer.start;
    TextBuffer_Free(&buffer);
    return text;
}

// The member is created before each test body, so errors are captured from the first operator on.
class OperatorsTest : public ::testing::Test {
protected:
    RaisedErrors errors;
};

TEST_F(OperatorsTest, AdditionKeepsOrWidensTheLeftKind)
{
    using Produce = ScriptValue* (*)(ScriptValue*, const ScriptValue*, const ScriptValue*);
    // The left kind usually decides the result, but a real on the right widens integers to a
    // number. With an int32 left, an int64 right is cut to its low 32 bits: 0x100000002 counts as
    // 2, so 1 + 2 gives 3. Overflow wraps, so INT32_MAX + 1 is the lowest int32.
    struct {
        TestValue left;
        TestValue right;
        const char* result;
    } cases[] = {
        {Int32(3), Real(0.5), "number 3.50"},
        {Real(0.5), Int32(3), "number 3.50"},
        {Bool(1), Real(1), "bool 1"}, // stays bool, its double is 2
        {Int32(INT32_MAX), Int32(1), "int32 -2147483648"},
        {Int32(1), Int64(0x100000002), "int32 3"},
        {Int64(5), Int32(-7), "int64 -2"},
        {Int64(5), Real(0.25), "number 5.25"},
        {Real(1), Str("2.5x"), "number 3.50"},
        {Str("ab"), Str("cd"), "string abcd"},
        {MissingStr(), Str("cd"), "string cd"},
    };
    // Assigning to a typed pointer also fixes the signature, output first and then the two
    // operands.
    Produce produce = Op_AddValueValue;
    for (auto& c : cases) {
        ScriptValue out;
        produce(&out, &c.left, &c.right);
        EXPECT_EQ(Describe(out), c.result);
        // A string result is a reference owned by out. ScriptValue is released by hand here,
        // unlike the TestValue operands.
        ScriptValue_Release(&out);
    }
    EXPECT_EQ(errors.Take(), "");

    TestValue truth = Bool(1);
    ScriptValue out;
    Op_AddValueInt(&out, &truth, 1);
    EXPECT_EQ(out.kind, uint32_t(VALUE_BOOL));
    // Kind and number are read directly, because the text form prints any true bool as 1 and would
    // hide the 2.
    EXPECT_EQ(out.real, 2.0);
    TestValue three = Int32(3);
    Op_AddValueNumber(&out, &three, 0.5);
    EXPECT_EQ(Describe(out), "number 3.50");
    // A plain int on the left gives a number even when the right operand is an int32, whereas an
    // int32 on the left keeps its kind.
    Op_AddIntValue(&out, 3, &three);
    EXPECT_EQ(Describe(out), "number 6");
    Op_AddValueFloat(&out, &three, 0.5f);
    EXPECT_EQ(Describe(out), "number 3.50");
    Op_AddFloatValue(&out, 0.5f, &three);
    EXPECT_EQ(Describe(out), "number 3.50");
    Op_AddNumberValue(&out, 0.5, &three);
    EXPECT_EQ(Describe(out), "number 3.50");
    // The low 32 bits of 0x100000001 are 1, so the sum is 4.
    Op_AddValueInt64(&out, &three, 0x100000001);
    EXPECT_EQ(Describe(out), "int32 4");

    TestValue missing = MissingStr();
    TestValue alsoMissing = MissingStr();
    // Two missing texts give a string whose text is still missing; it doesn't turn into an empty
    // one.
    Op_AddValueValue(&out, &missing, &alsoMissing);
    EXPECT_EQ(out.kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(ScriptValue_GetStringPtr(&out), nullptr);
    ScriptValue_Release(&out);
}

TEST_F(OperatorsTest, AddingANumberToAStringFailsAndKeepsTheString)
{
    TestValue text = Str("ab");
    // Remembered to show that the failed additions leave the very same string record in place and
    // don't replace it with an equal copy.
    CountedString* record = text.str;
    TestValue one = Real(1);
    Op_AddValueToValue(&text, &one);
    EXPECT_EQ(errors.Take(), "unable to add a number to string");
    Op_AddIntToValue(&text, 1);
    Op_AddNumberToValue(&text, 1.0);
    Op_AddInt64ToValue(&text, 1);
    // Three calls since the last Take, three messages joined in call order.
    EXPECT_EQ(errors.Take(),
              "unable to add a number to string | unable to add a number to string | unable to add a number to string");
    EXPECT_EQ(text.str, record);
    Op_AddStringToValue(&text, "cd");
    EXPECT_EQ(Text(text), "abcd");
}

TEST_F(OperatorsTest, PlainRightOperandsDecideByTheWholeKindWord)
{
    TestValue marked = Real(4);
    // A mark bit set beside the kind in the same word. The value is still a real, but its kind
    // word no longer equals the plain kind.
    marked.kind |= VALUE_MARK_LIST;
    // The operators with a plain right operand compare the whole word, so the marked real is
    // refused and keeps its 4. The message still prints type 0, because it shows the kind without
    // the marks.
    Op_AddIntToValue(&marked, 1);
    EXPECT_EQ(errors.Take(), "invalid type for += lhs=4 (type=0), rhs=1 (type=0)");
    EXPECT_EQ(marked.real, 4.0);
    // The value operators mask the marks.
    TestValue one = Real(1);
    Op_AddValueToValue(&marked, &one);
    EXPECT_EQ(marked.real, 5.0);

    TestValue number = Real(1);
    // With a numeric left the text is converted and the left keeps its kind; with a string left
    // the same operator would append.
    Op_AddStringToValue(&number, "2");
    EXPECT_EQ(Describe(number), "number 3");
    TestValue integer = Int32(1);
    Op_AddStringToValue(&integer, "2x");
    EXPECT_EQ(Describe(integer), "int32 3");
    TestValue wide = Int64(1);
    // Wraps around: 1 plus the largest int64 is the lowest one.
    Op_AddInt64ToValue(&wide, INT64_MAX);
    EXPECT_EQ(Describe(wide), "int64 -9223372036854775808");
    TestValue array = RowOf({1});
    Op_AddStringToValue(&array, "x");
    EXPECT_EQ(errors.Take(), "invalid type for += lhs={ { 1 },  } (type=2), rhs=x (type=1)");
}

TEST_F(OperatorsTest, SubtractionConvertsAStringLeftFirst)
{
    TestValue text = Str("ab");
    ScriptValue out;
    // The text can't be read, so it counts as 0 and the result is 0 - 1 = -1. The error is raised
    // in addition to the result.
    Op_SubtractValueInt(&out, &text, 1);
    EXPECT_EQ(errors.Take(), "unable to convert string \"ab\" to number");
    EXPECT_EQ(Describe(out), "number -1");
    TestValue ten = Str("10");
    Op_SubtractValueNumber(&out, &ten, 2.5);
    EXPECT_EQ(Describe(out), "number 7.50");
    TestValue seven = Int32(7);
    // As with addition, a plain int on the left makes the result a number, while an int32 left
    // below keeps its kind.
    Op_SubtractIntValue(&out, 10, &seven);
    EXPECT_EQ(Describe(out), "number 3");
    Op_SubtractValueInt64(&out, &seven, 10);
    EXPECT_EQ(Describe(out), "int32 -3");
    TestValue big = Int64(10);
    Op_SubtractValueValue(&out, &big, &seven);
    EXPECT_EQ(Describe(out), "int64 3");
    Op_SubtractNumberValue(&out, 0.5, &seven);
    EXPECT_EQ(Describe(out), "number -6.50");
    TestValue undefined;
    // Two errors come from one operation: building the message asks for the text of the undefined
    // left, which raises the first and leaves the lhs part blank.
    Op_SubtractValueValue(&out, &undefined, &seven);
    EXPECT_EQ(errors.Take(), "unable to add undefined to a string | invalid type for -= lhs= (type=5), rhs=7 (type=7)");
    EXPECT_EQ(out.kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(OperatorsTest, MultiplicationRepeatsTextsAndWidensIntegers)
{
    TestValue ab = Str("ab");
    // The number stands on the left and the text on the right. Zero and negative counts give an
    // empty text, which is still of string kind.
    struct {
        TestValue left;
        const char* result;
    } repeats[] = {
        {Real(3), "ababab"}, {Int32(2), "abab"}, {Int64(1), "ab"}, {Bool(1), "ab"}, {Real(0), ""}, {Real(-1), ""},
    };
    for (auto& c : repeats) {
        ScriptValue out;
        Op_MultiplyValueValue(&out, &c.left, &ab);
        EXPECT_EQ(out.kind, uint32_t(VALUE_STRING));
        EXPECT_EQ(Text(out), c.result);
        ScriptValue_Release(&out);
    }

    ScriptValue out;
    TestValue i32 = Int32(-3);
    TestValue i64 = Int64(1LL << 40);
    // 2 to the power 40 is 1099511627776, times -3 is -3298534883328. The result is an int64 in
    // both operand orders, so the wider integer wins here, unlike in addition.
    Op_MultiplyValueValue(&out, &i32, &i64);
    EXPECT_EQ(Describe(out), "int64 -3298534883328");
    Op_MultiplyValueValue(&out, &i64, &i32);
    EXPECT_EQ(Describe(out), "int64 -3298534883328");
    TestValue large = Int32(65536);
    // 65536 squared is 2 to the power 32, whose low 32 bits are zero.
    Op_MultiplyValueValue(&out, &large, &large);
    EXPECT_EQ(Describe(out), "int32 0"); // wraps
    // A plain int operand gives a number on either side, while the plain int64 further down gives
    // an int64.
    Op_MultiplyValueInt(&out, &i32, 2);
    EXPECT_EQ(Describe(out), "number -6");
    Op_MultiplyIntValue(&out, 2, &i32);
    EXPECT_EQ(Describe(out), "number -6");
    Op_MultiplyNumberValue(&out, 0.5, &i32);
    EXPECT_EQ(Describe(out), "number -1.50");
    Op_MultiplyValueNumber(&out, &i64, 0.5);
    EXPECT_EQ(Describe(out), "number 549755813888");
    Op_MultiplyInt64Value(&out, 3, &i32);
    EXPECT_EQ(Describe(out), "int64 -9");
    EXPECT_EQ(errors.Take(), "");

    // The order matters: a text on the left with a count on the right is an error and not a
    // repetition.
    Op_MultiplyValueInt(&out, &ab, 2);
    EXPECT_EQ(errors.Take(), "invalid type for *= lhs=ab (type=1), rhs=2 (type=0)");
    ScriptValue_Release(&out);
}

TEST_F(OperatorsTest, RepetitionPastTheStringLimitIsRefusedAndKeepsTheLeft)
{
    // Clears the last error, so that a null from Error_GetLast later means nothing was reported.
    Error_ResetState();
    TestValue mebibyte = Str(std::string(1 << 20, 'x').c_str());
    // 3.6 GiB and 2.1 GiB: past what a counted string holds, in 64-bit arithmetic.
    for (double count : {3600.0, 2100.0}) {
        TestValue left = Real(count);
        // 2100 * 1048576 is 2202009600, already above 2147483647, and 3600 times that length is
        // larger still. The size must be worked out in 64 bits before any memory is asked for.
        Op_MultiplyValueByValue(&left, &mebibyte);
        EXPECT_EQ(Describe(left), count == 3600.0 ? "number 3600" : "number 2100");
        const CountedString* last = Error_GetLast();
        ASSERT_NE(last, nullptr);
        // The message is searched for the fixed part, so text around it doesn't matter.
        EXPECT_NE(std::string(last->text).find("operator * : result too long"), std::string::npos);
        // The refusal is reported without starting an abort, so the script can go on with the old
        // left value.
        EXPECT_FALSE(g_ErrorAborting);
        Error_ResetState();
    }
    TestValue four = Real(4);
    // Four repetitions stay far below the limit: 4 * 1048576 = 4194304 characters, and no error is
    // left behind.
    Op_MultiplyValueByValue(&four, &mebibyte);
    EXPECT_EQ(ScriptValue_GetStringPtr(&four) ? four.str->length : -1, 4 << 20);
    EXPECT_EQ(Error_GetLast(), nullptr);
}

TEST_F(OperatorsTest, InPlaceOperatorsOnOneSharedValue)
{
    // The right operand is the left itself; its text must be read before it is let go.
    struct {
        const char* text;
        // The in-place form: the first operand is both the left side and the place for the result.
        ScriptValue* (*op)(ScriptValue*, const ScriptValue*);
        const char* result;
    } cases[] = {
        {"5", Op_SubtractValueFromValue, "number 0"},
        {"4", Op_DivideValueByValue, "number 1"},
        {"ab", Op_AddValueToValue, "string abab"},
    };
    for (const auto& c : cases) {
        TestValue s = Str(c.text);
        // Passing one value twice means that writing the left also changes the right. "4" divided
        // by itself must give 1, which works only if both numbers are read before the result is
        // stored.
        c.op(&s, &s);
        EXPECT_EQ(Describe(s), c.result) << c.text;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(OperatorsTest, DivisionByKindAndIntegerDivisionNeverTraps)
{
    // Integer pairs truncate toward zero, so -7 / 2 is -3. A zero divisor gives 0 for integers and
    // infinity for reals. The lowest value divided by -1 has no representable quotient and returns
    // itself; a plain machine division can stop the program there.
    struct {
        TestValue left;
        TestValue right;
        const char* result;
    } cases[] = {
        {Int32(7), Int32(2), "int32 3"},
        {Int32(-7), Int32(2), "int32 -3"},
        {Int32(7), Real(2), "number 3.50"},
        {Int32(7), Int64(2), "int64 3"},
        {Int64(7), Int32(2), "int64 3"},
        {Real(1), Real(0), "number inf"},
        {Str("9"), Real(2), "number 4.50"},
        {Int32(7), Int32(0), "int32 0"},
        {Int32(INT32_MIN), Int32(-1), "int32 -2147483648"},
        {Int64(7), Int64(0), "int64 0"},
        {Int64(INT64_MIN), Int64(-1), "int64 -9223372036854775808"},
        {Int64(INT64_MIN), Int32(-1), "int64 -9223372036854775808"},
    };
    for (auto& c : cases) {
        ScriptValue out;
        // The int64 on the right decides the result kind when the left is an int32: 7 / 2 comes
        // back as an int64.
        Op_DivideValueValue(&out, &c.left, &c.right);
        EXPECT_EQ(Describe(out), c.result);
        ScriptValue_Release(&out);
    }
    EXPECT_EQ(errors.Take(), "");

    // A zero divisor gives 0 here as well, in line with the division.
    EXPECT_EQ(Int32_Remainder(7, 0), 0);
    EXPECT_EQ(Int32_Remainder(INT32_MIN, -1), 0);
    // The remainder takes the sign of the left: -7 - (-3 * 2) = -1.
    EXPECT_EQ(Int32_Remainder(-7, 2), -1);
    EXPECT_EQ(Int64_Remainder(INT64_MIN, -1), 0);
    EXPECT_EQ(Int64_Divide(-9, 2), -4);

    ScriptValue out;
    TestValue pointer = Ptr(nullptr);
    TestValue real = Real(1);
    Op_DivideValueValue(&out, &real, &pointer);
    TestValue wide = Int64(1);
    Op_DivideValueValue(&out, &wide, &pointer);
    char pointerText[32];
    // The printed form of a null pointer differs between C libraries, so the expected text is
    // produced with the same format.
    std::snprintf(pointerText, sizeof pointerText, "%p", static_cast<void*>(nullptr));
    std::string bad = std::string("rhs=") + pointerText + " (type=3)";
    EXPECT_EQ(errors.Take(),
              "invalid type for /= lhs=1 (type=0), " + bad + " | invalid type for /= lhs=1 (type=10), " + bad);
    Op_DivideNumberValue(&out, 1.0, &real);
    Op_DivideValueNumber(&out, &real, 4.0);
    EXPECT_EQ(Describe(out), "number 0.25");
}

TEST_F(OperatorsTest, EpsilonIsOneGlobalStartingAt1e5)
{
    // Holds as long as no earlier test has left the global changed.
    EXPECT_EQ(g_MathEpsilon, 1e-05);
    TestValue sum = Real(0.1 + 0.2);
    TestValue third = Real(0.3);
    EXPECT_EQ(ScriptValue_Compare(&sum, &third, g_MathEpsilon, false), 0);
    // The difference of 0.1 + 0.2 and 0.3 is about 5.6e-17, inside even 1e-11; only a
    // zero epsilon tells them apart.
    EXPECT_EQ(ScriptValue_Compare(&sum, &third, 1e-11, false), 0);
    // With a zero epsilon the tiny rounding difference counts, and the sum is the larger one.
    EXPECT_EQ(ScriptValue_Compare(&sum, &third, 0.0, true), 1);
    TestValue one = Real(1.0);
    // The distance of 1e-10 lies between the two epsilons used: inside 1e-05, so equal, and
    // outside 1e-11, so one is below.
    TestValue nearOne = Real(1.0 + 1e-10);
    EXPECT_EQ(ScriptValue_Compare(&one, &nearOne, g_MathEpsilon, false), 0);
    EXPECT_EQ(ScriptValue_Compare(&one, &nearOne, 1e-11, true), -1);
}

TEST_F(OperatorsTest, CompareOverEveryKindPair)
{
    static int objectA = 0;
    // Two addresses one byte apart. They are only compared, so nothing is read through them.
    void* low = &objectA;
    void* high = static_cast<char*>(low) + 1;
    TestValue shared = RowOf({1});
    // The copy refers to the same array, which is what makes the pair equal. Two separate arrays
    // with the same content compare as 1.
    TestValue sharedCopy = shared;
    // A result of 1 means above, but also unequal without an order: missing text against "x" gives
    // 1 both ways. Pointers run backwards, the lower address giving 1. An int32 meets a real in
    // single precision, where 100000001 rounds to 100000000 and the pair is equal. An int64 meets
    // a real cut to an integer, so 1.9 equals 1 while 0.9999 becomes 0.
    struct {
        const char* what;
        TestValue a;
        TestValue b;
        int32_t expected;
    } cases[] = {
        {"reals within epsilon", Real(1.0), Real(1.000001), 0},
        {"reals below", Real(1), Real(2), -1},
        {"reals above", Real(2), Real(1), 1},
        {"bool and real", Bool(1), Real(1), 0},
        {"NaN difference", Real(kNaN), Real(1), 1},
        {"same infinities", Real(kInf), Real(kInf), 0},
        {"opposite infinities", Real(-kInf), Real(kInf), -1},
        {"int32 and real in single precision", Int32(100000000), Real(100000001), 0},
        {"real and int32", Real(2.5), Int32(2), 1},
        {"int64 and real truncated", Int64(1), Real(1.9), 0},
        {"int64 and real below one", Int64(1), Real(0.9999), 1},
        {"real and int64", Real(-0.5), Int64(0), 0},
        {"bool and int32", Bool(1), Int32(1), 0},
        {"int32 and bool", Int32(2), Bool(1), 1},
        {"int32 pair", Int32(3), Int32(5), -1},
        {"int32 pair far apart", Int32(INT32_MAX), Int32(-1), 1},
        {"int32 and int64", Int32(-1), Int64(5), -1},
        {"int64 and int32", Int64(INT64_MAX), Int32(-1), 1},
        {"int64 pair far apart", Int64(INT64_MIN), Int64(1), -1},
        {"same pointer", Ptr(low), Ptr(low), 0},
        {"lower pointer first", Ptr(low), Ptr(high), 1},
        {"higher pointer first", Ptr(high), Ptr(low), -1},
        {"texts", Str("abc"), Str("abd"), -1},
        {"texts above", Str("b"), Str("a"), 1},
        {"unsigned bytes", Str("\xff"), Str("a"), 1},
        {"prefix", Str("ab"), Str("abc"), -1},
        {"missing and empty", MissingStr(), Str(""), 0},
        {"missing and text", MissingStr(), Str("x"), 1},
        {"text and missing", Str("x"), MissingStr(), 1},
        {"same array", shared, sharedCopy, 0},
        {"other array", RowOf({1}), RowOf({1}), 1},
        {"undefined pair", MakeKind(VALUE_UNDEFINED), MakeKind(VALUE_UNDEFINED), 0},
        {"real and numeric text", Real(10), Str("10"), 0},
        {"numeric text and real", Str("3abc"), Real(3), 0},
        {"real below text", Real(-5), Str("4"), -1},
        {"int32 and text", Int32(5), Str("5"), 0},
        {"text and int32", Str("7"), Int32(5), 1},
        {"int64 and text", Int64(-2), Str("3"), -1},
        {"text and int64", Str("3"), Int64(-2), 1},
        {"bool and text", Bool(1), Str("true"), 0},
        {"text and bool", Str("false"), Bool(1), -1},
        {"two null objects", MakeKind(VALUE_OBJECT), MakeKind(VALUE_OBJECT), 1},
        {"real and undefined", Real(0), MakeKind(VALUE_UNDEFINED), -1},
        {"undefined and real", MakeKind(VALUE_UNDEFINED), Real(0), 1},
        {"null pair", MakeKind(VALUE_NULL), MakeKind(VALUE_NULL), 1},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_Compare(&c.a, &c.b, g_MathEpsilon, true), c.expected) << c.what;
        // The last argument must not change the result for these pairs, just whether a failed
        // conversion raises.
        EXPECT_EQ(ScriptValue_Compare(&c.a, &c.b, g_MathEpsilon, false), c.expected) << c.what;
    }
    EXPECT_EQ(errors.Take(), "");
}

TEST_F(OperatorsTest, UnreadableTextsAreUnequalAndOnlyOrderingRaises)
{
    // The kind of the number picks the reader for the text: a real asks for a float, either
    // integer kind for an int64 and a bool for a bool. The message names that target, whichever
    // side the text is on.
    struct {
        TestValue a;
        TestValue b;
        const char* message;
    } cases[] = {
        {Str("abc"), Real(10), "unable to convert string \"abc\" to float"},
        {Real(10), Str("abc"), "unable to convert string \"abc\" to float"},
        {Int32(1), Str("x"), "unable to convert string \"x\" to int64"},
        {Str("x"), Int64(1), "unable to convert string \"x\" to int64"},
        {Bool(1), Str("yes"), "unable to convert string \"yes\" to bool"},
        {Str("yes"), Bool(1), "unable to convert string \"yes\" to bool"},
    };
    for (auto& c : cases) {
        // An equality test must stay silent: unreadable text is simply not equal. It runs first,
        // so the message checked afterwards can come only from the ordering call.
        EXPECT_EQ(ScriptValue_Compare(&c.a, &c.b, g_MathEpsilon, false), 1);
        EXPECT_EQ(errors.Take(), "");
        EXPECT_EQ(ScriptValue_Compare(&c.a, &c.b, g_MathEpsilon, true), 1);
        EXPECT_EQ(errors.Take(), c.message);
    }
}

}  // namespace operators_test
