// The object runtime's conversions: texts as numbers, the 32-bit and text forms, truth,
// primitives through valueOf and toString, and the wrappers of ToObject.
#include "Files/Javascript/JS_Conversions.h"

#include "Files/Javascript/JS_UTF16String.h"
#include "support/JSObjects.h"

#include <cmath>
#include <limits>

namespace {
// Checks the conversions mostly by table: a row holds an input and the outcome expected of it, and
// a loop runs the conversion on each row. The conversions report failure through their return
// code, 0 for success and 1 for failure, while the converted value comes back through an out
// parameter. The object cases install native methods that log their calls in g_conversionCalls, so
// a test can check which method was asked and how often. That list is shared between the natives
// and the test, which has to clear it before it counts.
const double kInfinity = std::numeric_limits<double>::infinity();

using JSConversionsTest = JSObjectTest;

// The whole text has to be one literal once white space is cut from both ends: " 12 " is 12, but
// "12px" and "1 2" are not numbers. A text with nothing left after the cut is 0, not NaN.
TEST_F(JSConversionsTest, WholeTextsAsNumbers)
{
    // In the hexadecimal rows "0x1F" is 1 * 16 + 15 = 31. "0x100000000" needs 33 bits, so its
    // leading 1 is shifted out and 0 remains, while eight F digits set all 32 bits, which is -1
    // when signed.
    struct {
        const char* text;
        double number; // NaN: the runtime's not-a-number
    } cases[] = {
        {" 12 ", 12},
        {"12px", NAN},
        {"", 0},
        {"   ", 0},
        {"0x1F", 31},
        {"0x", NAN},
        // The hexadecimal accumulator is 32 bits wide and read as signed.
        {"0x100000000", 0},
        {"0xFFFFFFFF", -1},
        {"-Infinity", -kInfinity},
        {"+Infinity", kInfinity},
        {"Infinit", NAN},
        {".5", 0.5},
        {"+7", 7},
        {"5.", 5},
        {"\t-1.5e3\n", -1500},
        {"1e999", kInfinity},
        // No-break space, the ideographic space and the line separator are white space.
        {"\xC2\xA0" "12\xE3\x80\x80\xE2\x80\xA8", 12},
        // Only decimal literals: no signed hexadecimal, no "inf" or "nan".
        {"-0x10", NAN},
        {"inf", NAN},
        {"nan", NAN},
        {".", NAN},
        {"1 2", NAN},
    };
    for (auto& c : cases) {
        double number = JS_StringToNumber(c.text);
        // NaN is unequal to itself, so EXPECT_EQ could never pass on such a row; these go through
        // JS_IsNaNResult instead. Infinity does compare equal and needs no case of its own.
        if (std::isnan(c.number)) EXPECT_TRUE(JS_IsNaNResult(number)) << c.text;
        else EXPECT_EQ(number, c.number) << c.text;
    }
}

// The argument is a code point, not a byte. The refused list also holds 0x85, a control character,
// and 0x110000, which is one past the last Unicode code point and must give false like an ordinary
// letter.
TEST_F(JSConversionsTest, WhiteSpaceIsSpaceAndSeparatorsOnly)
{
    for (uint32_t c : {0x09u, 0x0Bu, 0x0Du, 0x20u, 0xA0u, 0x1680u, 0x2003u, 0x2028u, 0x2029u, 0x3000u, 0xFEFFu})
        EXPECT_TRUE(JS_IsWhiteSpace(c)) << std::hex << c;
    // A vowel sign, a private-use character, a zero-width joiner: no space.
    for (uint32_t c : {0x41u, 0x85u, 0x93Eu, 0xE000u, 0x200Du, 0x110000u}) EXPECT_FALSE(JS_IsWhiteSpace(c)) << std::hex << c;
}

TEST_F(JSConversionsTest, DigitsOfARadix)
{
    // Letters continue after 9 in either case: 'f' and 'F' are 10 + 5 = 15, and 'z' is 10 + 25 =
    // 35, the highest digit of radix 36.
    EXPECT_EQ(JS_DigitValue('7', 10), 7);
    EXPECT_EQ(JS_DigitValue('f', 16), 15);
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    EXPECT_EQ(JS_DigitValue('z', 36), 35);
    // A digit has to be below the radix, so 8 is already too large for radix 8. The refusal is -1
    // because 0 is a digit's value.
    EXPECT_EQ(JS_DigitValue('8', 8), -1);
    EXPECT_FALSE(JS_IsDigit('g', 16));
    EXPECT_TRUE(JS_IsDigit('1', 2));
}

// The return code and the number are checked apart: "7x" converts successfully to NaN with code 0,
// while an array or a pointer fails with code 1 and still leaves NaN in out.
TEST_F(JSConversionsTest, ToNumberByKind)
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
        // An object value without an object is null.
        {MakeKind(VALUE_OBJECT), 0, 0},
        {RowOf({1}), 1, NAN},
        {Ptr(nullptr), 1, NAN},
    };
    for (auto& c : cases) {
        ScriptValue out;
        EXPECT_EQ(JS_ToNumber(&out, &c.in), c.result);
        // Holds for the failing rows too: out is a real whatever the code, so a caller that
        // ignores the code reads NaN and not the input's kind. 2^40 is among the rows because it
        // does not fit in 32 bits but is exact as a double.
        EXPECT_EQ(out.kind, uint32_t(VALUE_REAL));
        if (std::isnan(c.number)) EXPECT_TRUE(JS_IsNaNResult(out.real));
        else EXPECT_EQ(out.real, c.number);
    }
}

// The fraction is dropped toward zero first, then the value wraps modulo 2^32. 4294967297 is 2^32
// + 1 and gives 1; -1.5 becomes -1, which unsigned is 2^32 - 1 = 4294967295; 2^31 turns negative
// only in the signed column.
TEST_F(JSConversionsTest, IntegerConversions)
{
    // The expected columns are doubles because the 32-bit results are stored as reals: an unsigned
    // 4294967295 would not fit in an int32_t.
    struct {
        TestValue in;
        double int32;
        double uint32;
        double integer;
    } cases[] = {
        {Real(2147483648.0), -2147483648.0, 2147483648.0, 2147483648.0},
        {Real(4294967297.0), 1, 1, 4294967297.0},
        {Real(-1.5), -1, 4294967295.0, -1},
        {Real(-1), -1, 4294967295.0, -1},
        {Real(NAN), 0, 0, 0},
        {Real(kInfinity), 0, 0, kInfinity},
        // Beyond the signed 64-bit range: the integer-indefinite value, whose low bits are 0.
        {Real(1e20), 0, 0, 1e20},
        {Int64(-3), -3, 4294967293.0, -3},
        {Str(" 7.9 "), 7, 7, 7},
    };
    for (auto& c : cases) {
        ScriptValue out;
        EXPECT_EQ(JS_ToInt32(&out, &c.in), 0);
        EXPECT_EQ(out.real, c.int32) << c.int32;
        EXPECT_EQ(JS_ToUint32(&out, &c.in), 0);
        EXPECT_EQ(out.real, c.uint32) << c.uint32;
        // JS_ToInteger returns its double directly and does not wrap, so infinity and 1e20 pass
        // through unchanged. Only NaN becomes 0.
        EXPECT_EQ(JS_ToInteger(&c.in), c.integer);
    }
    TestValue array = RowOf({1});
    // The 5 is a marker. Unlike JS_ToNumber, which leaves NaN on failure, the 32-bit conversion
    // must not write to out when it returns 1.
    ScriptValue untouched = Real(5);
    EXPECT_EQ(JS_ToInt32(&untouched, &array), 1);
    EXPECT_EQ(untouched.real, 5.0) << "a failed conversion leaves out as it was";
}

TEST_F(JSConversionsTest, TextsOfPrimitives)
{
    // 1e21 is where JavaScript's number texts switch to an exponent, and 0.000001 is the smallest
    // power of ten still written out in decimals. Negative zero loses its sign. A value of kind
    // VALUE_UNSET still succeeds, with a placeholder text.
    struct {
        TestValue in;
        const char* text;
    } cases[] = {
        {Real(1e21), "1e+21"},       {Real(0.000001), "0.000001"}, {Real(-0.0), "0"},
        {Int32(42), "42"},           {Int64(-7), "-7"},            {Real(NAN), "NaN"},
        {Real(-kInfinity), "-Infinity"}, {Bool(1), "true"},        {Bool(0), "false"},
        {MakeKind(VALUE_UNDEFINED), "undefined"}, {MakeKind(VALUE_NULL), "null"},
        {Str("abc"), "abc"},         {MakeKind(VALUE_UNSET), "[[unknown]]"},
    };
    for (auto& c : cases) {
        TestValue text;
        EXPECT_EQ(JS_ToString(&text, &c.in), 0);
        EXPECT_STREQ(ScriptValue_GetStringText(&text), c.text);
    }
}

TEST_F(JSConversionsTest, Truth)
{
    // A string's truth depends on its length and not on the number it spells, so "0" is true and
    // only the empty text is false.
    EXPECT_TRUE(JS_ToBoolean(P(Str("0"))));
    EXPECT_FALSE(JS_ToBoolean(P(Str(""))));
    EXPECT_FALSE(JS_ToBoolean(P(Real(NAN))));
    EXPECT_FALSE(JS_ToBoolean(P(Real(-0.0))));
    // The low 32 bits of 2^40 are all zero, so a test of only those bits would wrongly give false.
    EXPECT_TRUE(JS_ToBoolean(P(Int64(1LL << 40))));
    EXPECT_FALSE(JS_ToBoolean(P(MakeKind(VALUE_NULL))));
    EXPECT_TRUE(JS_ToBoolean(P(ValueOf(Plain())))) << "an empty object";
    RaisedErrors errors;
    // An array is refused with a raised error and also answers false. The message carries the
    // value's kind, the same 2 that the F_JS_ToPrimitive message shows for an array in a later
    // test.
    EXPECT_FALSE(JS_ToBoolean(P(RowOf({1}))));
    EXPECT_EQ(errors.Take(), "unhandled type (2) for JS_ToBoolean");
}

// The names of the natives in the order they were called. It keeps growing until a test clears it,
// so a count is only valid after a clear.
std::vector<std::string> g_conversionCalls;
void ToStringText(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_conversionCalls.push_back("toString");
    ScriptValue_AssignString(result, "text");
}
void ValueOfNumber(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_conversionCalls.push_back("valueOf");
    ScriptValue_SetReal(result, 3);
}
// Returns self: an object, which is no primitive.
void ReturnsSelf(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    g_conversionCalls.push_back("self");
    // The result is written by hand below, so whatever it held has to be released first;
    // overwriting obj and kind would otherwise lose it.
    ScriptValue_Release(result);
    result->obj = reinterpret_cast<ZBObjectBase*>(self);
    result->kind = VALUE_OBJECT;
}

// Without a hint an object is asked for valueOf first, except for the class "Date", which is asked
// for toString first. An explicit hint overrides the class: "Date" with the number hint goes to
// valueOf.
TEST_F(JSConversionsTest, DefaultValueAsksByHintAndClass)
{
    ZBObjectBase* object = Plain();
    Define(object, "toString", Native(ToStringText), JS_METHOD_ATTRIBUTES);
    Define(object, "valueOf", Native(ValueOfNumber), JS_METHOD_ATTRIBUTES);
    struct {
        const char* className;
        int32_t hint;
        const char* first;
        const char* result;
    } cases[] = {
        {"Object", JS_HINT_NONE, "valueOf", "3"},
        {"Date", JS_HINT_NONE, "toString", "'text'"},
        {"Date", JS_HINT_NUMBER, "valueOf", "3"},
        {"Object", JS_HINT_STRING, "toString", "'text'"},
        {"Object", VALUE_INT64, "valueOf", "3"},
    };
    for (auto& c : cases) {
        // One object serves all rows; only its class name changes, which shows that the choice
        // rests on m_className. After the last row it is an "Object" again, and JS_ToString
        // further down uses it in that state.
        object->m_className = c.className;
        g_conversionCalls.clear();
        TestValue out;
        EXPECT_EQ(JS_Object_DefaultValue(object, &out, c.hint), 0);
        EXPECT_EQ(Describe(out), c.result) << c.className << " " << c.hint;
        // Exactly one call: a primitive from the first method ends the search, and the second must
        // not run, since its side effects would be visible to scripts. ASSERT because the next
        // check indexes the list.
        ASSERT_EQ(g_conversionCalls.size(), 1u);
        EXPECT_EQ(g_conversionCalls[0], c.first);
    }

    // Neither gives a primitive: no number.
    ZBObjectBase* stubborn = Plain();
    Define(stubborn, "toString", Native(ReturnsSelf), JS_METHOD_ATTRIBUTES);
    Define(stubborn, "valueOf", Native(ReturnsSelf), JS_METHOD_ATTRIBUTES);
    // Without this clear the last row's call would be counted too, and the total below would be 3.
    g_conversionCalls.clear();
    ScriptValue number;
    EXPECT_EQ(JS_ToNumber(&number, P(ValueOf(stubborn))), 1);
    // Both methods ran, as the first one's object is no primitive and the other is tried before
    // the conversion gives up with 1.
    EXPECT_EQ(g_conversionCalls.size(), 2u);
    TestValue text;
    // A text conversion asks toString first, so the result is "text" and not the 3 of valueOf.
    EXPECT_EQ(JS_ToString(&text, P(ValueOf(object))), 0);
    EXPECT_STREQ(ScriptValue_GetStringText(&text), "text");

    RaisedErrors errors;
    TestValue primitive;
    EXPECT_EQ(F_JS_ToPrimitive(&primitive, P(RowOf({1})), JS_HINT_NONE), 1);
    EXPECT_EQ(errors.Take(), "unhandled type for F_JS_ToPrimitive (2)");
}

TEST_F(JSConversionsTest, ToObjectWrapsPrimitives)
{
    // The 9 is a marker: null and undefined have no wrapper, and the refusal must leave out as it
    // was.
    TestValue out = Real(9);
    EXPECT_EQ(F_JS_ToObject(&out, P(MakeKind(VALUE_NULL))), 1);
    EXPECT_EQ(F_JS_ToObject(&out, P(MakeKind(VALUE_UNDEFINED))), 1);
    EXPECT_EQ(out.real, 9.0) << "nothing written";

    struct {
        TestValue in;
        const char* className;
        const char* primitive;
    } cases[] = {
        {Int32(5), "Number", "5"},
        {Real(2.5), "Number", "2.5"},
        {Bool(1), "Boolean", "true"},
        {Str("a\xF0\x9F\x98\x80"), "String", "'a\xF0\x9F\x98\x80'"},
    };
    for (auto& c : cases) {
        TestValue wrapper;
        // ASSERT rather than EXPECT, here and for the kind, since the checks after them follow
        // wrapper.obj.
        ASSERT_EQ(F_JS_ToObject(&wrapper, &c.in), 0);
        ASSERT_EQ(ScriptValue_Kind(&wrapper), VALUE_OBJECT);
        EXPECT_STREQ(wrapper.obj->m_className, c.className);
        EXPECT_EQ(Read(wrapper.obj, "[[PrimitiveValue]]"), c.primitive);
    }
    TestValue text;
    F_JS_ToObject(&text, P(Str("a\xF0\x9F\x98\x80")));
    // The text is five bytes of UTF-8, but "a" is one UTF-16 unit and the character after it,
    // beyond U+FFFF, is a surrogate pair: 1 + 2 = 3.
    EXPECT_EQ(Read(text.obj, "length"), "3") << "UTF-16 code units";
    TestValue* units = static_cast<TestValue*>(text.obj->FindProperty("[[PrimitiveValue_UTF16]]"));
    // The kind must be VALUE_PTR before ptr may be read as a C_UTF16String. The stored units have
    // the same length as the "length" property.
    ASSERT_EQ(ScriptValue_Kind(units), VALUE_PTR);
    EXPECT_EQ(static_cast<C_UTF16String*>(units->ptr)->m_length, 3);

    // The Boolean wrapper's own prototype object names it as its constructor.
    TestValue wrapper;
    JS_NewBooleanObject(&wrapper, nullptr, nullptr, 0, nullptr);
    EXPECT_EQ(Read(wrapper.obj, "[[PrimitiveValue]]"), "false") << "no argument";
    ZBObjectBase* prototype = JS_InternalObject(wrapper.obj, JS_SLOT_CONSTRUCTOR_PROTOTYPE);
    ASSERT_NE(prototype, nullptr);
    TestValue constructor;
    JS_GetProperty(prototype, &constructor, "constructor");
    EXPECT_EQ(constructor.obj, wrapper.obj);
    // The flags are masked with JS_ATTRIBUTES because the field can hold other bits, which are not
    // part of this check.
    EXPECT_EQ(constructor.flags & JS_ATTRIBUTES, uint32_t(JS_METHOD_ATTRIBUTES));
}

TEST_F(JSConversionsTest, StrictEqualityTypes)
{
    // JS_SameTypeKind answers 0 for the same type and 1 for different ones, the reverse of a truth
    // value. Real, int32, int64 and bool kinds match each other here although their kinds differ.
    EXPECT_EQ(JS_SameTypeKind(VALUE_REAL, VALUE_INT64), 0);
    EXPECT_EQ(JS_SameTypeKind(VALUE_BOOL, VALUE_INT32), 0);
    EXPECT_EQ(JS_SameTypeKind(VALUE_STRING, VALUE_STRING), 0);
    EXPECT_EQ(JS_SameTypeKind(VALUE_STRING, VALUE_REAL), 1);
    EXPECT_EQ(JS_SameTypeKind(VALUE_ITERATOR, VALUE_UNSET), 1);
    EXPECT_TRUE(JS_IsPrimitive(P(MakeKind(VALUE_NULL))));
    // A VALUE_UNSET value is no primitive, even though JS_ToString has a text for it.
    EXPECT_FALSE(JS_IsPrimitive(P(MakeKind(VALUE_UNSET))));
}

} // namespace
