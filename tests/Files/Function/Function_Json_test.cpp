// json_encode and json_decode through the registry: the text json-c writes for maps,
// nested lists and each kind of value, and how decoding frames what is not an object.
#include "Files/Function/Function_Json.h"

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Support/DS_Json.h"
#include "Files/Support/DataStructures.h"
#include "support/BuiltinFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace function_json_test {
// Checks JSON encoding and decoding by building maps and lists with the data structure builtins
// and comparing the text or the values that come back. Structures are passed around as numeric ids
// held in reals: decoding gives the id of a map, the lookups take that id, and a nested list or
// map is again an id stored as a value. All ids refer to global tables, which are emptied before
// and after each test, so numbering starts afresh and nothing leaks between tests. Several tests
// feed the encoder's own text back to the decoder.
class JsonBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // Emptying the tables makes the first list get id 0, which the test of unmarked lists
        // relies on when it expects 0.000000.
        DS_FreeAll();
        // The helpers below find and create structures through the registry, so this family is
        // needed beside the JSON one.
        Function_RegisterDS();
        Json_RegisterFunctions();
    }
    void TearDown() override
    {
        DS_FreeAll();
        BuiltinFixture::TearDown();
    }

    double Decode(TestValue argument) { return CallReal("json_decode", {argument}); }
    TestValue Find(double map, const char* key) { return Call("ds_map_find_value", {Real(map), Str(key)}); }
    TestValue Item(double list, int index) { return Call("ds_list_find_value", {Real(list), Real(index)}); }
    std::string Encode(double map) { return CallText("json_encode", {Real(map)}); }
};

std::string TextOf(const TestValue& value) { return ScriptValue_GetStringText(&value); }

TEST_F(JsonBuiltins, ObjectsDecodeIntoMapsAndArraysIntoMarkedLists)
{
    double map = Decode(Str("{\"name\": \"pit\", \"score\": 120, \"big\": 12345678901, \"on\": true, \"gone\": null}"));
    ASSERT_GE(map, 0);
    EXPECT_EQ(TextOf(Find(map, "name")), "pit");
    TestValue score = Find(map, "score");
    EXPECT_EQ(score.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(score.real, 120);
    // The low 32 bits of 12345678901 alone would be 3755744309, so a narrower read would show
    // here.
    EXPECT_EQ(Find(map, "big").real, 12345678901.0) << "integers past 32 bits keep their value";
    TestValue on = Find(map, "on");
    EXPECT_EQ(on.kind, uint32_t(VALUE_REAL)) << "booleans decode to reals";
    EXPECT_EQ(on.real, 1);
    EXPECT_EQ(CallReal("ds_map_exists", {Real(map), Str("gone")}), 0) << "a null member is left out";

    double board = Decode(Str("{\"entries\": [ {\"name\": \"a\", \"score\": 10, \"rank\": 1}, "
                              "{\"name\": \"b\", \"score\": 7.5, \"rank\": 2}, null ]}"));
    CDS_Map* boardMap = DS_GetMap(int32_t(board));
    ASSERT_NE(boardMap, nullptr);
    TestValue key = Str("entries");
    // Reads the stored entry itself, because the mark that tells a list or map from a plain number
    // is a bit within its kind. That is why the checks use & and not equality, while the real
    // still holds the id.
    ScriptValue entries = boardMap->Find(&key)->value;
    EXPECT_TRUE(entries.kind & VALUE_MARK_LIST);
    EXPECT_EQ(CallReal("ds_list_size", {Real(entries.real)}), 3);
    EXPECT_TRUE(DS_GetList(int32_t(entries.real))->GetItem(1)->kind & VALUE_MARK_MAP);
    TestValue second = Item(entries.real, 1);
    EXPECT_EQ(TextOf(Find(second.real, "name")), "b");
    EXPECT_EQ(Find(second.real, "score").real, 7.5);
    EXPECT_EQ(Find(second.real, "rank").real, 2);
    // Unlike a null member of an object, a null element keeps its place, so the size stays 3 and
    // later indexes would not shift.
    EXPECT_EQ(Item(entries.real, 2).kind, uint32_t(VALUE_UNDEFINED)) << "null in an array is undefined";
    Call("ds_map_destroy", {Real(board)});
    // Destroying the outer map must also free the list it holds. The first map of this test holds
    // no list, so the count has to fall to zero.
    EXPECT_EQ(DS_CountLists(), 0) << "nested structures go with their holder";
}

TEST_F(JsonBuiltins, DecodingFramesWhatIsNotAnObject)
{
    struct Case {
        TestValue argument;
        std::string defaultText; // "" when "default" is not a text
    } cases[] = {
        {Str("hello"), "hello"},
        {Real(3), "3.00"},
        {Str("  {abc}  "), "  {abc}  "},
        {Str(""), ""},
        {Str("\xEF\xBB\xBF" "plain"), "plain"},
    };
    for (Case& c : cases) {
        // Text that is not a JSON object is wrapped as the "default" member of a new map. A number
        // is first turned into text with two decimals, so 3 becomes 3.00. Surrounding spaces are
        // kept, but a leading UTF-8 byte order mark is dropped.
        double map = Decode(c.argument);
        ASSERT_GE(map, 0);
        EXPECT_EQ(TextOf(Find(map, "default")), c.defaultText);
    }
    // An array is framed the same way, but "default" then holds the id of a list.
    double list = Find(Decode(Str("[1, 2, 3]")), "default").real;
    EXPECT_EQ(CallReal("ds_list_size", {Real(list)}), 3);
    // The missing colon makes the text fail as JSON, and its own quotes then break the quoted
    // frame, so no map is made and the result is -1.
    EXPECT_EQ(Decode(Str("{\"broken\" 1}")), -1) << "a text with quotes cannot be framed";
    // 1e300 has 301 digits before the point; with the point and two decimals that makes 304
    // characters.
    EXPECT_EQ(TextOf(Find(Decode(Real(1e300)), "default")).size(), 304u) << "the number's text is never cut";
}

TEST_F(JsonBuiltins, EncodingWritesSpacedTextWithTheLibrarysNumbersAndEscapes)
{
    double map = CallReal("ds_map_create");
    Call("ds_map_add", {Real(map), Str("half"), Real(0.5)});
    EXPECT_EQ(Encode(map), "{ \"half\": 0.500000 }");
    // Each member is removed before the next is added, so the whole text can be compared with a
    // map of one member.
    Call("ds_map_delete", {Real(map), Str("half")});
    Call("ds_map_add", {Real(map), Str("path"), Str("a/b\n")});
    EXPECT_EQ(Encode(map), "{ \"path\": \"a\\/b\\n\" }");
    Call("ds_map_delete", {Real(map), Str("path")});
    Call("ds_map_add", {Real(map), Str("wide"), Int64((int64_t(1) << 32) + 5)});
    // The value is 2 to the power 32 plus 5, and the text holds its low 32 bits, 5.
    EXPECT_EQ(Encode(map), "{ \"wide\": 5 }");
    Call("ds_map_delete", {Real(map), Str("wide")});
    Call("ds_map_add", {Real(map), Str("truth"), Bool(1)});
    Call("ds_map_add", {Real(map), Str("nothing"), MakeKind(VALUE_UNDEFINED)});
    Call("ds_map_add", {Real(map), Str("row"), RowOf({1, 2})});
    std::string text = Encode(map);
    // Three members now share the map, so each is searched for separately and their order is left
    // open.
    EXPECT_NE(text.find("\"truth\": true"), std::string::npos) << text;
    EXPECT_NE(text.find("\"nothing\": null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"row\": [ 1.000000, 2.000000 ]"), std::string::npos) << text;

    EXPECT_EQ(Encode(CallReal("ds_map_create")), "{ }");
    // No map has id 99, and encoding it gives an empty text, unlike the empty map above.
    EXPECT_EQ(Encode(99), "");
}

TEST_F(JsonBuiltins, NestedListsAreArraysOnlyWhenMarked)
{
    double list = CallReal("ds_list_create");
    Call("ds_list_add", {Real(list), Real(4), Str("x")});
    double marked = CallReal("ds_map_create");
    // Adding through this builtin marks the value as a list. The plain add further down stores the
    // same id without a mark, so it is written as the number 0.000000.
    Call("ds_map_add_list", {Real(marked), Str("items"), Real(list)});
    EXPECT_EQ(Encode(marked), "{ \"items\": [ 4.000000, \"x\" ] }");
    double plain = CallReal("ds_map_create");
    Call("ds_map_add", {Real(plain), Str("items"), Real(list)});
    EXPECT_EQ(Encode(plain), "{ \"items\": 0.000000 }");

    double copy = Decode(Str(Encode(marked).c_str()));
    // Comparing the two texts shows that decoding sets the list mark again, since an unmarked list
    // would be written as a number.
    EXPECT_EQ(Encode(copy), Encode(marked));

    // A map that holds itself is written once; where it comes round again it is null.
    Call("ds_map_add_map", {Real(plain), Str("self"), Real(plain)});
    EXPECT_NE(Encode(plain).find("\"self\": null"), std::string::npos);
}

TEST_F(JsonBuiltins, VeryDeepNestingIsCutWithNullAndReadBack)
{
    double head = CallReal("ds_map_create");
    double at = head;
    // This makes 601 maps in one chain, counting the head, which is more than the writer follows.
    for (int i = 0; i < 600; i++) {
        double next = CallReal("ds_map_create");
        Call("ds_map_add_map", {Real(at), Str("next"), Real(next)});
        at = next;
    }
    std::string text = Encode(head);
    // Each map written opens one brace, so 512 are written and the member that would hold the next
    // map becomes null.
    EXPECT_EQ(std::count(text.begin(), text.end(), '{'), 512);
    EXPECT_NE(text.find("\"next\": null"), std::string::npos);

    // json_decode and the secure loads read what the writer wrote (the innermost null
    // member is left out).
    for (double copy : {Decode(Str(text.c_str())), double(DS_MapFromJsonText(text.c_str(), -1))}) {
        ASSERT_GE(copy, 0);
        std::string again = Encode(copy);
        // Both readers must accept the full depth of 512. The null member is dropped on reading,
        // so the innermost map is now empty and no null is written again.
        EXPECT_EQ(std::count(again.begin(), again.end(), '{'), 512);
        EXPECT_EQ(again.find("null"), std::string::npos);
    }
}

TEST_F(JsonBuiltins, NumbersKeepTheirValueThroughATextRoundTrip)
{
    double map = Decode(Str("{ \"big\": 123456789012345678901234567890, \"low\": -98765432109876543210987, "
                            "\"top\": 18446744073709551615 }"));
    ASSERT_GE(map, 0);
    // These integers do not fit in 64 bits, so they must be read as reals. The expected values are
    // double literals too, so both sides round to the nearest double.
    EXPECT_EQ(Find(map, "big").real, 123456789012345678901234567890.0) << "not clamped to 64 bits";
    EXPECT_EQ(Find(map, "low").real, -98765432109876543210987.0);
    EXPECT_EQ(Find(map, "top").real, 18446744073709551615.0);

    // Non-finite reals are written as their "%lf" texts, which read back as the same values.
    double special = CallReal("ds_map_create");
    const double infinity = std::numeric_limits<double>::infinity();
    Call("ds_map_add", {Real(special), Str("up"), Real(infinity)});
    Call("ds_map_add", {Real(special), Str("down"), Real(-infinity)});
    Call("ds_map_add", {Real(special), Str("none"), Real(std::nan(""))});
    // This text looks like the special numbers around it and shows that number handling does not
    // reach inside quotes.
    Call("ds_map_add", {Real(special), Str("note"), Str("inf nan 12345678901234567890")});
    std::string text = Encode(special);
    // A bare inf is not standard JSON, so the round trip works only while the decoder accepts what
    // the encoder writes.
    EXPECT_NE(text.find("\"up\": inf"), std::string::npos) << text;
    EXPECT_NE(text.find("\"down\": -inf"), std::string::npos) << text;
    double copy = Decode(Str(text.c_str()));
    ASSERT_GE(copy, 0) << text;
    EXPECT_EQ(Find(copy, "up").real, infinity);
    EXPECT_EQ(Find(copy, "down").real, -infinity);
    // NaN is not equal to itself, so it cannot be compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(Find(copy, "none").real));
    EXPECT_EQ(TextOf(Find(copy, "note")), "inf nan 12345678901234567890") << "texts stay as they are";
}

}  // namespace function_json_test
