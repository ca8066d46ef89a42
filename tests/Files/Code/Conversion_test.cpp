// Value conversions, text parsers, the text form of every kind and the scratch area.
#include "Files/Code/Conversion.h"

#include "Platform/MemoryManager.h"
#include "support/ScriptValues.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace conversion_test {
// Runs values of many kinds through the converters and compares both the result and the error text
// with a table of expected rows. In the table tests a RaisedErrors object must exist before the
// first conversion, because Take() hands back what was raised since the last Take(). The later
// tests go below that level, to the text parsers, the growing text buffer, the string builder and
// the scratch area, where ownership and capacity matter more than kinds. TextOf links the two
// halves: it pushes a value through a real TextBuffer and returns the text.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Starts from a capacity of 4, so longer text forms also exercise the growth of the buffer.
std::string TextOf(const ScriptValue& value)
{
    TextBuffer buffer;
    TextBuffer_Init(&buffer, 4);
    ScriptValue_AppendText(&buffer, &value);
    // The text is copied here because buffer.start belongs to the buffer and is gone after
    // TextBuffer_Free.
    std::string text = buffer.start;
    TextBuffer_Free(&buffer);
    return text;
}

// One table row. T is the result type of the converter under test, and expected is compared
// exactly, doubles included; what only labels a failing row.
template <typename T> struct Case {
    const char* what;
    TestValue value;
    T expected;
    const char* message; // "" when no error
};

TEST(ConversionTest, ToRealByKind)
{
    RaisedErrors errors;
    // The pointer row shows that the low 32 bits are read as a signed number: 0xFFFFFFFF becomes
    // -1. Text is read up to the first character that doesn't fit, so "  7.5kg" gives 7.5, while
    // "kg" has no digits at all and raises. A missing text gives 0 silently, unlike text without a
    // number.
    Case<double> cases[] = {
        {"real", Real(2.5), 2.5, ""},
        {"bool", Bool(1), 1.0, ""},
        {"leading number", Str("  7.5kg"), 7.5, ""},
        {"no number", Str("kg"), 0.0, "unable to convert string \"kg\" to number"},
        {"missing text", MissingStr(), 0.0, ""},
        {"array", RowOf({1}), 0.0, "REAL argument is array"},
        {"pointer low bits", Ptr(reinterpret_cast<void*>(uintptr_t(0xFFFFFFFF))), -1.0, ""},
        {"int32", Int32(-5), -5.0, ""},
        {"undefined", MakeKind(VALUE_UNDEFINED), 0.0, "REAL argument is undefined"},
        {"int64", Int64(int64_t(1) << 40), 1099511627776.0, ""},
        {"unset", MakeKind(VALUE_UNSET), 0.0, "REAL argument is unset"},
        {"null", MakeKind(VALUE_NULL), 0.0, "REAL argument incorrect type 12"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_ToReal(&c.value), c.expected) << c.what;
        // Taking the messages for each row also empties the list, so an unexpected error is blamed
        // on the row that raised it and not on the next one.
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
}

TEST(ConversionTest, ToBoolByKind)
{
    RaisedErrors errors;
    // A real is true only above one half: 0.5 is false, 0.6 is true, and numeric text follows the
    // same threshold. That also makes the int64 -1 false. Undefined gives false without an error
    // here, although the numeric converters raise for it; a pointer raises even when it is null.
    Case<bool> cases[] = {
        {"real above half", Real(0.6), true, ""},
        {"real half", Real(0.5), false, ""},
        {"TRUE", Str("TRUE"), true, ""},
        {"False", Str("False"), false, ""},
        {"0.6", Str("0.6"), true, ""},
        {"0.4", Str("0.4"), false, ""},
        {"yes", Str("yes"), false, "unable to convert string \"yes\" to bool"},
        {"missing text", MissingStr(), false, ""},
        {"array", RowOf({1}), false, "bool argument is array"},
        {"pointer", Ptr(nullptr), false, "bool argument is ptr"},
        {"int32 1", Int32(1), true, ""},
        {"int32 0", Int32(0), false, ""},
        {"int64 negative", Int64(-1), false, ""},
        {"undefined", MakeKind(VALUE_UNDEFINED), false, ""},
        {"unset", MakeKind(VALUE_UNSET), false, "bool argument is unset"},
        {"vec3", MakeKind(VALUE_VEC3), false, "bool argument incorrect type 4"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_ToBool(&c.value), c.expected) << c.what;
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
}

TEST(ConversionTest, ToInt32ByKind)
{
    RaisedErrors errors;
    // Reals and texts treat overflow differently. A real that doesn't fit, such as 3e9 or NaN,
    // gives INT32_MIN whatever its sign, while text stops at the nearer limit, so "99999999999"
    // gives INT32_MAX. An int64 keeps its low 32 bits: 0x100000005 becomes 5.
    Case<int32_t> cases[] = {
        {"truncates", Real(2.9), 2, ""},
        {"toward zero", Real(-2.9), -2, ""},
        {"NaN", Real(kNaN), INT32_MIN, ""},
        {"too large", Real(3e9), INT32_MIN, ""},
        {"trailing text", Str("12abc"), 12, ""},
        {"saturates", Str("99999999999"), INT32_MAX, ""},
        {"saturates low", Str("-99999999999"), INT32_MIN, ""},
        {"no number", Str("x"), 0, "unable to convert string \"x\" to integer"},
        {"missing text", MissingStr(), 0, ""},
        {"int64 low bits", Int64(0x100000005), 5, ""},
        {"array", RowOf({1}), 0, "I32 argument is array"},
        {"undefined", MakeKind(VALUE_UNDEFINED), 0, "I32 argument is undefined"},
        {"unset", MakeKind(VALUE_UNSET), 0, "I32 argument is unset"},
        {"null", MakeKind(VALUE_NULL), 0, "I32 argument incorrect type 12"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_ToInt32(&c.value), c.expected) << c.what;
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
}

TEST(ConversionTest, ToInt64ByKind)
{
    RaisedErrors errors;
    // 1e19 is above the int64 limit of about 9.22e18 and gives INT64_MIN, not the largest value.
    // The array message says INT64 where the others say I64; the texts are compared exactly, so
    // this difference is part of what the test holds fixed.
    Case<int64_t> cases[] = {
        {"truncates", Real(-7.9), -7, ""},
        {"out of range", Real(1e19), INT64_MIN, ""},
        {"saturates", Str("-9223372036854775809"), INT64_MIN, ""},
        {"largest", Str("9223372036854775807"), INT64_MAX, ""},
        {"no number", Str("abc"), 0, "unable to convert string \"abc\" to int64"},
        {"int32 sign-extended", Int32(-1), -1, ""},
        {"array", RowOf({1}), 0, "INT64 argument is array"},
        {"undefined", MakeKind(VALUE_UNDEFINED), 0, "I64 argument is undefined"},
        {"unset", MakeKind(VALUE_UNSET), 0, "I64 argument is unset"},
        {"null", MakeKind(VALUE_NULL), 0, "I64 argument incorrect type 12"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_ToInt64(&c.value), c.expected) << c.what;
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
}

TEST(ConversionTest, ToPointerByKind)
{
    RaisedErrors errors;
    // A real address, so that its row proves the full pointer width is kept and not just the low
    // 32 bits.
    int object = 0;
    // Text is read as hexadecimal without a prefix: "ff" is 15 * 16 + 15 = 255. Text without hex
    // digits gives 0 and raises nothing, unlike the numeric converters. The int32 -1 is
    // sign-extended to pointer width.
    Case<intptr_t> cases[] = {
        {"hex text", Str("ff"), 255, ""},
        {"no hex digits", Str("zz"), 0, ""},
        {"real", Real(3.7), 3, ""},
        {"pointer full width", Ptr(&object), reinterpret_cast<intptr_t>(&object), ""},
        {"int32", Int32(-1), -1, ""},
        {"array", RowOf({1}), 0, "PTR argument is array"},
        {"undefined", MakeKind(VALUE_UNDEFINED), 0, "PTR argument is undefined"},
        {"unset", MakeKind(VALUE_UNSET), 0, "PTR argument is unset"},
        {"null", MakeKind(VALUE_NULL), 0, "PTR argument incorrect type 12"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ScriptValue_ToPointer(&c.value), c.expected) << c.what;
        EXPECT_EQ(errors.Take(), c.message) << c.what;
    }
}

TEST(ConversionTest, TextParsers)
{
    // The parsers return whether they found a value and write it through the pointer. Text after
    // the number is ignored and still counts as success.
    double real = 0;
    EXPECT_TRUE(Text_ParseReal(" 12abc", &real));
    EXPECT_EQ(real, 12.0);
    // No digit is needed before the point: -.5 times 10 to the power 2 is -50, and the x ends the
    // number.
    EXPECT_TRUE(Text_ParseReal("-.5e2x", &real));
    EXPECT_EQ(real, -50.0);
    // An exponent mark without digits is not part of the number, so reading stops after the 1.
    EXPECT_TRUE(Text_ParseReal("1e", &real));
    EXPECT_EQ(real, 1.0);
    EXPECT_TRUE(Text_ParseReal("0x10", &real)); // decimal only: the 0 is taken
    EXPECT_EQ(real, 0.0);
    EXPECT_FALSE(Text_ParseReal(".", &real));
    EXPECT_FALSE(Text_ParseReal("inf", &real));
    EXPECT_FALSE(Text_ParseReal("", &real));
    EXPECT_FALSE(Text_ParseReal(nullptr, &real));

    int32_t i32 = 0;
    EXPECT_TRUE(Text_ParseInt32("  -2147483648", &i32));
    EXPECT_EQ(i32, INT32_MIN);
    // One past the largest int32. The parser clamps to 2147483647 and still reports success, so a
    // caller can't tell overflow from the return value.
    EXPECT_TRUE(Text_ParseInt32("+2147483648", &i32));
    EXPECT_EQ(i32, INT32_MAX);
    EXPECT_FALSE(Text_ParseInt32("-", &i32));

    int64_t i64 = 0;
    EXPECT_TRUE(Text_ParseInt64("-9223372036854775808", &i64));
    EXPECT_EQ(i64, INT64_MIN);
    EXPECT_TRUE(Text_ParseInt64("123456789012345678901234", &i64));
    EXPECT_EQ(i64, INT64_MAX);

    bool truth = false;
    EXPECT_TRUE(Text_ParseBool("tRuE", &truth));
    EXPECT_TRUE(truth);
    // The whole word must match, ignoring case; trailing text is refused here although the number
    // parsers accept it.
    EXPECT_FALSE(Text_ParseBool("truex", &truth));

    // Room for the longest form, 64 binary digits and the terminator.
    char out[70];
    EXPECT_STREQ(Text_FromInt(-255, out, 10), "-255");
    EXPECT_STREQ(Text_FromInt(255, out, 16), "ff");
    EXPECT_STREQ(Text_FromInt(5, out, 2), "101");
    // A minus sign appears in base 10 only in these cases; in base 16 the 64-bit pattern is
    // printed, so -1 becomes sixteen f digits.
    EXPECT_STREQ(Text_FromInt(-1, out, 16), "ffffffffffffffff");
    EXPECT_STREQ(Text_FromInt(0, out, 10), "0");
}

TEST(ConversionTest, TextFormByKind)
{
    RaisedErrors errors;
    // Whole reals print without decimals and others with two: 3.0 is "3" and 2.5 is "2.50". The
    // short form needs the number to fit an int64, so 1e20 prints with ".00" although it is whole,
    // while -9223372036854775808 just fits. Bool 2 prints as 1, so the text hides the stored
    // number.
    struct {
        const char* what;
        TestValue value;
        const char* text;
    } cases[] = {
        {"0.1", Real(0.1), "0.10"},
        {"1e15", Real(1e15), "1000000000000000"},
        {"1e20", Real(1e20), "100000000000000000000.00"},
        {"-3", Real(-3), "-3"},
        {"3.0", Real(3.0), "3"},
        {"-0.0", Real(-0.0), "0"},
        {"2.5", Real(2.5), "2.50"},
        {"NaN", Real(kNaN), "NaN"},
        {"lowest integer", Real(-9223372036854775808.0), "-9223372036854775808"},
        {"bool true", Bool(1), "1"},
        {"bool 2", Bool(2), "1"},
        {"bool false", Bool(0), "0"},
        {"int32", Int32(-42), "-42"},
        {"int64", Int64(INT64_MAX), "9223372036854775807"},
        {"string", Str("abc"), "abc"},
        {"missing text", MissingStr(), ""},
        {"undefined", MakeKind(VALUE_UNDEFINED), "undefined"},
        {"null object", MakeKind(VALUE_OBJECT), "null"},
        {"null kind", MakeKind(VALUE_NULL), ""},
        {"vec3", MakeKind(VALUE_VEC3), ""},
        {"one row", RowOf({1, 2, 3}), "{ { 1,2,3 },  }"},
        {"missing array", MakeKind(VALUE_ARRAY), "{ undefined }"},
    };
    for (auto& c : cases) EXPECT_EQ(TextOf(c.value), c.text) << c.what;
    // One check covers the whole table because none of its kinds raises. The unset kind does
    // raise, which is why it is tested apart below.
    EXPECT_EQ(errors.Take(), "");

    EXPECT_EQ(TextOf(MakeKind(VALUE_UNSET)), "");
    EXPECT_EQ(errors.Take(), "STRING argument is unset");
}

TEST(ConversionTest, TextFormOfNestedAndSelfContainingArrays)
{
    TestValue empty;
    empty.kind = VALUE_ARRAY;
    // An array without rows prints just the outer braces and two spaces.
    empty.arr = CountedArray_New(&empty);
    EXPECT_EQ(TextOf(empty), "{  }");

    TestValue outer = RowOf({1});
    TestValue inner = RowOf({2, 3});
    // One index carries both parts, row * 32000 + column, so 32000 adds a second row holding the
    // inner array.
    ScriptValue_SetIndexed(&outer, &inner, 32000); // row 1, column 0
    EXPECT_EQ(TextOf(outer), "{ { 1 }, { { { 2,3 },  } },  }");
    // Printed twice in a row: each top-level call is a new pass.
    EXPECT_EQ(TextOf(outer), "{ { 1 }, { { { 2,3 },  } },  }");

    TestValue self = RowOf({1});
    // The array now contains itself. Printing must notice that it is already inside this array, or
    // it would never end; the inner occurrence prints as "{ undefined }".
    ScriptValue_SetArrayElement(&self, &self, 1);
    EXPECT_EQ(TextOf(self), "{ { 1,{ undefined } },  }");
    // Break the cycle so the array can be freed.
    TestValue zero = Real(0);
    ScriptValue_SetArrayElement(&self, &zero, 1);
}

TEST(ConversionTest, TextBufferGrowsAndKeepsItsText)
{
    TextBuffer buffer;
    TextBuffer_Init(&buffer, 4);
    TextBuffer_AppendText(&buffer, "hello");
    EXPECT_EQ(buffer.capacity, 8); // the larger of twice 4 and needed 6 + 1
    // 5 + 6 characters and a terminator need 12 bytes, more than the present 8. Doubling gives 16,
    // which is enough.
    TextBuffer_AppendText(&buffer, " world");
    EXPECT_STREQ(buffer.start, "hello world");
    EXPECT_EQ(buffer.capacity, 16);
    // position points at the terminator, so the distance from start is the length without it.
    EXPECT_EQ(buffer.position - buffer.start, 11);
    TextBuffer_Free(&buffer);
}

TEST(ConversionTest, StringBuilderAppendsValuesAndRefusesUndefined)
{
    RaisedErrors errors;
    CStringBuilder builder;
    std::string expected;
    // Enough appends to outgrow a small start: 10 texts of 4 characters, 90 of 5 and 100 of 6 make
    // 1090, and "end" brings it to 1093.
    for (int i = 0; i < 200; i++) {
        TestValue value = Real(i + 0.5);
        builder.AppendValue(&value);
        expected += std::to_string(i) + ".50";
    }
    TestValue text = Str("end");
    builder.AppendValue(&text);
    expected += "end";
    EXPECT_EQ(std::string(builder.text), expected);
    EXPECT_EQ(builder.length, int32_t(expected.size()));
    // Strictly less, because the terminator needs a place after the last character.
    EXPECT_LT(builder.length, builder.capacity);

    // A default TestValue is undefined. Appending it raises an error and must leave the length as
    // it was.
    TestValue undefined;
    builder.AppendValue(&undefined);
    EXPECT_EQ(errors.Take(), "unable to add undefined to a string");
    EXPECT_EQ(builder.length, int32_t(expected.size()));
}

TEST(ConversionTest, NewTextHoldsExactlyTheTextForm)
{
    TestValue value = Real(0.25);
    // The caller owns the returned block and releases it with Memory_Free.
    char* text = Value_NewText(&value);
    EXPECT_STREQ(text, "0.25");
    Memory_Free(text);
}

TEST(ConversionTest, ScratchTextsSurviveGrowthUntilReset)
{
    // Begins from an empty scratch area, whatever earlier tests reserved.
    Scratch_Reset();
    std::vector<char*> texts;
    for (int i = 0; i < 50; i++) {
        // Sizes run from 32 to 1992 bytes, 50600 in total. The smallest is 32, which is why
        // snprintf below may write up to 32 bytes into each block.
        auto* text = static_cast<char*>(Scratch_Reserve(uint32_t(32 + i * 40)));
        std::snprintf(text, 32, "text %d", i);
        texts.push_back(text);
    }
    // Growth has happened many times; every text handed out is still readable.
    for (int i = 0; i < 50; i++) EXPECT_EQ(std::string(texts[i]), "text " + std::to_string(i));
    // The pointers in texts must not be read after this. The next reservation shows that the area
    // can be used again.
    Scratch_Reset();
    auto* again = static_cast<char*>(Scratch_Reserve(8));
    EXPECT_NE(again, nullptr);
    Scratch_Reset();
}

}  // namespace conversion_test
