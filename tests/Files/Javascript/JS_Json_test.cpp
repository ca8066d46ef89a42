// JSON.parse and JSON.stringify, and the JSON form of objects that json_encode writes.
#include "Files/Javascript/JS_Json.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Support/DS_Json.h"
#include "Files/Support/DataStructures.h"
#include "support/JSCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Parsing and writing go through the JSON object that scripts see, not the C++ functions behind
// it. A failed call shows in two places, the undefined result and the exception that Thrown()
// reports, and the tests check both.
class JSJsonTest : public JSCallsTest {
protected:
    static TestValue Parse(const std::string& text) { return CallOn("JSON", "parse", {Str(text.c_str())}); }
    static std::string Stringify(const TestValue& value) { return Text(CallOn("JSON", "stringify", {value})); }
    // Gives a reference into the array's own storage with no bounds check, so the array has to
    // outlive it and the index has to be below the element count.
    static const ScriptValue& Element(const TestValue& array, uint32_t i)
    {
        return JS_ArrayElements(array.obj)->m_slots[i];
    }
};

TEST_F(JSJsonTest, ParseMapsEveryJsonType)
{
    // JSON types without a counterpart are mapped: true becomes the real 1, and null becomes
    // undefined.
    const TestValue list = Parse(R"([1,"a",true,null])");
    ASSERT_EQ(Thrown(), "");
    ASSERT_NE(JS_ArrayElements(list.obj), nullptr);
    EXPECT_EQ(Get(list, "length").real, 4);
    EXPECT_EQ(Element(list, 0).real, 1);
    EXPECT_EQ(Text(Element(list, 1)), "a");
    EXPECT_EQ(ScriptValue_Kind(&Element(list, 2)), VALUE_REAL);
    EXPECT_EQ(Element(list, 2).real, 1);
    EXPECT_EQ(ScriptValue_Kind(&Element(list, 3)), VALUE_UNDEFINED);

    const TestValue nested = Parse(R"({"x":{"y":2}})");
    EXPECT_EQ(Get(Get(nested, "x"), "y").real, 2);
    EXPECT_EQ(Get(Call(Lookup("Object"), "keys", Lookup("Object"), {nested}), "length").real, 1);
    // Parsed members carry the full set of attributes, like those a script assigns.
    EXPECT_EQ(Get(Get(nested, "x"), "y").flags & JS_ATTRIBUTES, JS_ATTRIBUTES);

    const TestValue null = Parse("null");
    EXPECT_EQ(ScriptValue_Kind(&null), VALUE_UNDEFINED);
    // Whole numbers keep 64 bits; past them they are reals.
    struct Number {
        const char* text;
        double value;
    };
    // -9007199254740993 is one past 2^53 in size and has no double of its own, so its value as a
    // real is -9007199254740992. The 24-digit number is past 64 bits and is read as a real from
    // the start.
    for (const Number& n : {Number{"12", 12}, Number{" -7 ", -7}, Number{"1099511627776", 1099511627776.0},
                            Number{"-9007199254740993", -9007199254740992.0},
                            Number{"123456789012345678901234", 1.2345678901234568e23}, Number{"2.5e3", 2500}}) {
        const TestValue value = Parse(n.text);
        EXPECT_EQ(Thrown(), "") << n.text;
        EXPECT_EQ(value.real, n.value) << n.text;
    }
}

TEST_F(JSJsonTest, ParseRefusesWhatIsNotOneValue)
{
    struct Case {
        std::string text;
        const char* thrown;
    };
    // Both strings hold only opening brackets. The table adds as many closing ones, so the two
    // texts are well formed and differ only by the one level that crosses the limit.
    const std::string deepest(JSON_READ_DEPTH, '['), tooDeep(JSON_READ_DEPTH + 1, '[');
    // Positions count from 0 and point at the offending character, after any spaces: in "[1]  ,"
    // the comma is at 5. The 23 digits and a space put the x at 24.
    for (const Case& c : {
             Case{"[1]x", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 3 of input"},
             Case{"[1]  ,", "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 5 of input"},
             // The position is the text's own, not that of the number as it was read.
             Case{"12345678901234567890123 x",
                  "SyntaxError: JSON.parse - unexpected non-whitespace character at pos 24 of input"},
             Case{"[1,", "SyntaxError: JSON.parse - error parsing input data"},
             Case{"", "SyntaxError: JSON.parse - error parsing input data"},
             Case{"{\"a\":", "SyntaxError: JSON.parse - error parsing input data"},
             Case{tooDeep + std::string(JSON_READ_DEPTH + 1, ']'), "SyntaxError: JSON.parse - error parsing input data"},
             Case{deepest + std::string(JSON_READ_DEPTH, ']'), ""},
         }) {
        const TestValue result = Parse(c.text);
        EXPECT_EQ(Thrown(), c.thrown) << c.text.substr(0, 30);
        if (*c.thrown) {
            EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
        }
    }
}

TEST_F(JSJsonTest, StringifyWritesEnumerableOwnMembersAndThrowsOnACycle)
{
    // The method has no enumerable attribute, so it is left out, while the real is written with
    // six decimals.
    TestValue object = PlainObject();
    object.obj->AddRealProperty("a", 1, JS_ATTRIBUTES);
    JS_AddMethod(object.obj, "method", nullptr, 0, JS_METHOD_ATTRIBUTES);
    EXPECT_EQ(Stringify(object), R"({ "a": 1.000000 })");
    EXPECT_EQ(Text(CallOn("JSON", "stringify")), "null");

    TestValue array;
    // The array starts with no elements and grows as they are stored. It is written like an
    // object, with the indexes as names.
    JS_NewArrayObject(&array, 0);
    const TestValue two = Real(2), text = Str("t");
    JS_ArraySetElement(JS_ArrayElements(array.obj), 0, &two);
    JS_ArraySetElement(JS_ArrayElements(array.obj), 1, &text);
    EXPECT_EQ(Stringify(array), R"({ "0": 2.000000, "1": "t" })");

    // The same object twice is no cycle.
    TestValue pair = PlainObject();
    pair.obj->AddValueProperty("left", &object, JS_ATTRIBUTES);
    pair.obj->AddValueProperty("right", &object, JS_ATTRIBUTES);
    EXPECT_EQ(Stringify(pair), R"({ "left": { "a": 1.000000 }, "right": { "a": 1.000000 } })");
    EXPECT_EQ(Thrown(), "");

    // The object is its own member, so writing it would never end. The walk marks objects as it
    // goes, and the marks have to be cleared on the throwing path too, or a later walk would take
    // the object for one already being visited.
    TestValue self = PlainObject();
    self.obj->AddValueProperty("self", &self, JS_ATTRIBUTES);
    const TestValue result = CallOn("JSON", "stringify", {self});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
    EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
    // The cycle left no mark behind.
    EXPECT_EQ(*JS_VisitStamp(self.obj), 0u);
}

TEST_F(JSJsonTest, JsonEncodeKeepsAStructsMembers)
{
    TestValue member = PlainObject(), cycle = PlainObject();
    member.obj->AddRealProperty("a", 1, JS_ATTRIBUTES);
    cycle.obj->AddValueProperty("self", &cycle, JS_ATTRIBUTES);
    // json_encode starts from a map, so the structs are reached as values of its entries and not
    // passed directly.
    const int32_t id = DS_MapCreateWithEntries(0);
    const TestValue structKey = Str("s"), cycleKey = Str("c");
    DS_GetMap(id)->Add(&structKey, &member);
    std::string json;
    ASSERT_TRUE(DS_MapToJsonText(id, json));
    EXPECT_EQ(json, R"({ "s": { "a": 1.000000 } })");
    // A struct inside itself is written as null where it comes round again; nothing throws.
    DS_GetMap(id)->Add(&cycleKey, &cycle);
    ASSERT_TRUE(DS_MapToJsonText(id, json));
    // Only the entry's own text is searched for, so the order in which the map writes its two
    // entries does not matter.
    EXPECT_NE(json.find(R"("c": { "self": null })"), std::string::npos) << json;
    EXPECT_EQ(Thrown(), "");
    // The map would keep the objects as roots past the test, which frees them.
    DS_MapDestroyByIndex(id);
}

} // namespace
