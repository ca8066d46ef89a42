// String objects, their hook and iteration, String.prototype and fromCharCode.
#include "Files/Javascript/JS_String.h"

#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_UTF16String.h"
#include "Files/Variable/Variable.h"
#include "support/JSLibraryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace js_string_test {

using JSStringTest = JSLibraryFixture;

// Checks String objects, whose lengths and positions count UTF-16 units although the texts are
// stored as UTF-8. The tests cover the constructor, the index names answered from the text, the
// decoded units shared between wrappers, the prototype methods and fromCharCode. Most go through
// script calls and compare shown text; the property and sharing tests also look into the objects
// directly. Errors are read with Thrown after the call that raised them.
TEST_F(JSStringTest, LengthCountsCodeUnits)
{
    EXPECT_EQ(Show(Get(Construct("String", {Str("h\xC3\xA9llo")}), "length")), "5");
    const TestValue wide = Construct("String", {Str("\xF0\x90\x80\x80")});
    EXPECT_EQ(Show(Get(wide, "length")), "2");
    EXPECT_EQ(Show(Call(wide, "charCodeAt", wide, {Real(0)})), "55296");
    EXPECT_EQ(Show(Call(wide, "charCodeAt", wide, {Real(1)})), "56320");
    EXPECT_EQ(Show(Get(Construct("String", {Real(5)}), "length")), "1");
    const TestValue string = Lookup("String");
    TestValue result, undefined = MakeKind(VALUE_UNDEFINED);
    JS_CallIfFunctionObject(nullptr, &result, &string, 0, nullptr);
    EXPECT_EQ(Show(result), "");
    JS_CallIfFunctionObject(nullptr, &result, &string, 1, &undefined);
    EXPECT_EQ(Show(result), "undefined");
}

TEST_F(JSStringTest, TheHookAnswersIndexNamesWithoutAPropertyPerUnit)
{
    const TestValue s = Construct("String", {Str("abc")});
    // An index past the end reads as undefined, like any absent property.
    EXPECT_EQ(Show(Get(s, "1")), "b");
    EXPECT_EQ(Show(Get(s, "5")), "undefined");
    // Only the plain decimal form counts as an index. "01" would name unit 1 if it were parsed
    // loosely, but it stays unset like the others.
    for (const char* name : {"01", "-1", "1.5", "x"}) {
        TestValue own;
        JS_GetPropertyFromClass(s.obj, &own, name);
        EXPECT_EQ(Show(own), "unset") << name;
    }
    TestValue own;
    JS_GetPropertyFromClass(s.obj, &own, "1");
    // Enumerable is the sole attribute set on a unit's property.
    EXPECT_EQ(own.flags, uint32_t(JS_ENUMERABLE));
    // No index became a name of the process-wide map, and the object holds only its own.
    EXPECT_LT(Variable_FindSlotIdForName(nullptr, "2"), 0);
    JS_PropertyIterator iterator;
    JS_EnumerableIteratorInit(&iterator, s.obj);
    std::string names;
    for (;;) {
        TestValue name;
        if (!JS_PropertyIteratorNext(&iterator, &name)) break;
        names += Show(name) + " ";
    }
    // The walk gives the three indices in order and leaves out length.
    EXPECT_EQ(names, "0 1 2 ");
    EXPECT_EQ(Show(Call(Lookup("Object"), "keys", Lookup("Object"), {s})), R"(["0","1","2"])");
}

TEST_F(JSStringTest, AMethodCalledOnATextAgainDecodesItOnce)
{
    // A method call on a text wraps it each time: the wrappers share the one decoding.
    const TestValue text = Str("x\xC3\xA9z");
    TestValue first, second;
    // Each call makes its own wrapper from the same text value.
    ASSERT_EQ(F_JS_ToObject(&first, &text), 0);
    ASSERT_EQ(F_JS_ToObject(&second, &text), 0);
    ASSERT_NE(JS_StringUnits(first.obj), nullptr);
    // Equal pointers, not just equal contents, show that the units are shared.
    EXPECT_EQ(JS_StringUnits(first.obj)->m_units, JS_StringUnits(second.obj)->m_units);
    // Index 1 is one unit, although the letter takes two bytes in the text.
    EXPECT_EQ(Show(Call(second, "charAt", second, {Real(1)})), "\xC3\xA9");
    // Another text is decoded anew; the first wrapper keeps its units.
    TestValue other;
    const TestValue otherText = Str("abc");
    F_JS_ToObject(&other, &otherText);
    EXPECT_NE(JS_StringUnits(other.obj)->m_units, JS_StringUnits(first.obj)->m_units);
    // 233 is 0xE9. It is read after another text was decoded, so that decoding must not have
    // overwritten or freed the first units.
    EXPECT_EQ(Show(Call(first, "charCodeAt", first, {Real(1)})), "233");
}

TEST_F(JSStringTest, Methods)
{
    struct Case {
        const char* text;
        const char* method;
        std::vector<TestValue> args;
        const char* result;
    };
    const TestValue nan = Real(NAN);
    // Starts are clamped into the text: the empty text sought from 10 in "abc" is found at 3. A
    // NaN start for lastIndexOf does not mean the end, so the c at 2 is missed. slice counts
    // negatives from the end, while substring swaps bounds given in reverse. Case mapping is one
    // unit to one unit, so the sharp s stays. trim takes the space but stops at a vertical tab,
    // and keeps an ideographic space too. Cutting a surrogate pair leaves half of it, written as
    // three bytes; taking both halves gives the four-byte character again.
    const Case cases[] = {
        {"abc", "charAt", {Real(-1)}, ""},
        {"abc", "charAt", {Real(3)}, ""},
        {"abc", "charAt", {Real(1)}, "b"},
        {"abc", "charCodeAt", {Real(3)}, "0"},
        {"abc", "indexOf", {Str(""), Real(10)}, "3"},
        {"abc", "indexOf", {Str("c"), Real(-5)}, "2"},
        {"abcabc", "indexOf", {Str("bc"), Real(2)}, "4"},
        {"abc", "lastIndexOf", {Str("a"), Real(-1)}, "-1"},
        {"abc", "lastIndexOf", {Str("c"), nan}, "-1"},
        {"abcabc", "lastIndexOf", {Str("c")}, "5"},
        // The empty text is found at the start of the search.
        {"abcabc", "indexOf", {Str("")}, "0"},
        {"abcabc", "indexOf", {Str(""), Real(4)}, "4"},
        {"abcabc", "lastIndexOf", {Str("")}, "6"},
        {"abcabc", "lastIndexOf", {Str(""), Real(2)}, "2"},
        {"abcabc", "lastIndexOf", {Str(""), Real(10)}, "6"},
        {"abcabc", "lastIndexOf", {Str(""), Real(-1)}, "-1"},
        {"", "lastIndexOf", {Str("")}, "0"},
        {"", "indexOf", {Str("")}, "0"},
        {"abc", "slice", {Real(-2)}, "bc"},
        {"abc", "slice", {Real(2), Real(1)}, ""},
        {"abc", "slice", {Real(0), Real(INFINITY)}, "abc"},
        {"abc", "substring", {Real(2), Real(0)}, "ab"},
        {"abc", "concat", {Real(1), Str("d")}, "abc1d"},
        {"\xC4\xB0", "toLowerCase", {}, "i"},
        {"\xC3\x9F", "toUpperCase", {}, "\xC3\x9F"},
        {"h\xC3\xA9llo", "toUpperCase", {}, "H\xC3\x89LLO"},
        {" \x0B" "a\xE3\x80\x80", "trim", {}, "\x0B" "a\xE3\x80\x80"},
        {"\t a \xE2\x80\xA8", "trim", {}, "a"},
        {"b", "localeCompare", {Str("a")}, "1"},
        {"B", "localeCompare", {Str("a")}, "-1"},
        {"a", "localeCompare", {Str("a")}, "0"},
        {"x\xF0\x90\x80\x80y", "slice", {Real(1), Real(2)}, "\xED\xA0\x80"},
        {"x\xF0\x90\x80\x80y", "substring", {Real(1), Real(3)}, "\xF0\x90\x80\x80"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OnText(c.text, c.method, c.args)), c.result) << c.text << "." << c.method << " " << Thrown();
    // The method exists, but calling it raises an error instead of returning a text.
    OnText("a", "toLocaleUpperCase");
    EXPECT_EQ(Thrown(), "ReferenceError: unimplemented function");
}

TEST_F(JSStringTest, FromCharCodeJoinsSurrogatesAndStopsAtZero)
{
    const TestValue string = Lookup("String");
    struct Case {
        std::vector<TestValue> codes;
        const char* text;
    };
    // Codes are reduced modulo 65536: 65602 becomes 66 and -65469 becomes 67, giving "BC". NaN and
    // 1e300 become 0, which ends the text. A high surrogate waits for its partner: with 0xDC00 it
    // forms one four-byte character, before a plain letter it is dropped, and at the end it is
    // written alone as three bytes.
    const Case cases[] = {
        {{Real(0xD800), Real(0xDC00)}, "\xF0\x90\x80\x80"},
        {{Real(0xD800), Real(65)}, "A"},
        {{Real(0xD800)}, "\xED\xA0\x80"},
        {{Real(0x7F)}, "\x7F"},
        {{Real(0xE000)}, "\xEE\x80\x80"},
        {{Real(65), Real(0), Real(66)}, "A"},
        {{Real(65536 + 66), Real(-65536 + 67), Real(NAN), Real(1e300)}, "BC"},
    };
    for (const Case& c : cases) EXPECT_EQ(Show(Call(string, "fromCharCode", string, c.codes)), c.text);
}

TEST_F(JSStringTest, PrototypeAndWrongThis)
{
    const TestValue string = Lookup("String");
    // The constructor reached through an instance must be the very function object that the global
    // holds.
    const TestValue prototype = Get(Construct("String", {Str("a")}), "constructor");
    EXPECT_EQ(prototype.obj, string.obj);
    TestValue stringPrototype = MakeKind(VALUE_OBJECT);
    // The prototype is not accepted as a String value itself, so its own toString raises a
    // TypeError.
    stringPrototype.obj = g_JSStringPrototype;
    Call(stringPrototype, "toString", stringPrototype);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // toString and valueOf insist on a String, whereas charAt first converts this to text:
    // "[object Object]" has an o at index 1.
    TestValue plain;
    JS_NewPlainObject(&plain);
    Call(stringPrototype, "valueOf", plain);
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    // A method on another object works on its text.
    EXPECT_EQ(Show(Call(stringPrototype, "charAt", plain, {Real(1)})), "o");
    EXPECT_EQ(Show(Get(Get(stringPrototype, "replace"), "length")), "2");
    // length is the declared count, which does not limit how many codes a call may pass.
    EXPECT_EQ(Show(Get(Get(string, "fromCharCode"), "length")), "1");
}

} // namespace js_string_test
