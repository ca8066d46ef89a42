// match, replace, search and split, with regular expressions and with texts.
#include "Files/Javascript/JS_String.h"

#include "support/JSLibraryFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace js_string_regexp_test {

// Calls the text methods that accept a pattern, through the fixture's OnText, and compares their
// results as text. Most cases sit in tables of text, arguments and expected result. Replacement
// functions are tested with a native callback that logs its arguments in a global string, which
// has to be cleared before each use.
class JSStringRegExpTest : public JSLibraryFixture {
protected:
    static TestValue RegExp(const char* pattern, const char* flags = "")
    {
        return Construct("RegExp", {Str(pattern), Str(flags)});
    }
};

// Records what a replacement function was called with, and gives its first argument in
// angle brackets.
std::string g_calls;
// Arguments are joined by commas and each call ends with a semicolon, so "b,1,abc;" is one call
// with the match, its offset and the whole text.
void Bracket(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    std::string text = "<";
    for (int32_t i = 0; i < argc; i++) {
        g_calls += (i ? "," : "") + JSLibraryFixture::Show(args[i]);
        // args is read only inside the loop, so a call without arguments gives "<>" and touches
        // nothing.
        if (i == 0) text += ScriptValue_GetStringText(&args[0]);
    }
    g_calls += ";";
    ScriptValue_AssignString(result, (text + ">").c_str());
}

TEST_F(JSStringRegExpTest, MatchAndSearch)
{
    EXPECT_EQ(Show(OnText("abc", "match", {RegExp("x")})), "null");
    EXPECT_EQ(Show(Get(OnText("abc", "match", {RegExp("b")}), "index")), "1");
    EXPECT_EQ(Show(Get(OnText("abc", "match", {Str("b")}), "index")), "1");
    EXPECT_EQ(Show(OnText("a1b2c3", "match", {RegExp("\\d", "g")})), R"(["1","2","3"])");
    // The lazy star takes nothing, so each match is empty and the search has to move on by itself.
    // Three letters and the end make four matches.
    EXPECT_EQ(Show(OnText("aaa", "match", {RegExp("a*?", "g")})), R"(["","","",""])");
    OnText("abc", "match", {Str("(")});
    EXPECT_EQ(Thrown(), "SyntaxError: missing closing parenthesis");

    EXPECT_EQ(Show(OnText("abc", "search", {RegExp("c")})), "2");
    // The offset counts bytes: the accented letter takes two.
    EXPECT_EQ(Show(OnText("\xC3\xA9" "c", "search", {RegExp("c")})), "2");
    EXPECT_EQ(Show(OnText("abc", "search", {RegExp("x")})), "-1");
    // A text is compiled as a pattern, so "(" fails to compile. search still returns -1, with the
    // error left pending.
    EXPECT_EQ(Show(OnText("abc", "search", {Str("(")})), "-1");
    // Collects that pending error so that it does not linger into the checks below.
    Thrown();

    // Empty searches match the empty text at the start, or at every place.
    EXPECT_EQ(Show(OnText("abc", "search", {Str("")})), "0");
    EXPECT_EQ(Show(OnText("", "search", {RegExp("")})), "0");
    EXPECT_EQ(Show(Get(OnText("abc", "match", {Str("")}), "index")), "0");
    EXPECT_EQ(Show(OnText("ab", "match", {RegExp("", "g")})), R"(["","",""])");
}

TEST_F(JSStringRegExpTest, Replace)
{
    struct Case {
        const char* text;
        TestValue search;
        const char* replacement;
        const char* result;
    };
    // In a replacement, $& is the match, $$ a dollar, $` the text before and $' the text after. A
    // text search has no groups, so its $1 stays as written. With a regexp, $0 is the whole match
    // and a group that does not exist gives nothing: "$0$5$" on b gives "b$", the last dollar
    // standing for itself. $12 with only three groups reads as $1 and a 2, so "ab" in "xaby"
    // becomes "a2". Without the g flag only the first match is replaced.
    const Case cases[] = {
        {"abc", Str("b"), "x$&y", "axbyc"},
        {"abc", Str(""), "x", "xabc"},
        {"abc", Str("b"), "$1", "a$1c"},
        {"abc", Str("b"), "[$$|$`|$']$", "a[$|a|c]$c"},
        {"abcb", RegExp("(b)", "g"), "[$1]", "a[b]c[b]"},
        {"abc", RegExp("x", "g"), "y", "abc"},
        {"abc", RegExp("b"), "$0$5$", "ab$c"},
        {"abcabc", RegExp("(b)(c)"), "$2$1$`|$'", "acba|abcabc"},
        {"xaby", RegExp("(a)(b)(c)?"), "$12", "xa2y"},
        // Not a match: the stray continuation byte and the "b" it swallows are no "b".
        {"ab", Str("\xA1" "b"), "", "ab"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OnText(c.text, "replace", {c.search, Str(c.replacement)})), c.result)
            << c.text << " " << c.replacement << Thrown();

    // Twelve groups: $12 is the twelfth, $1 and a letter the first.
    std::string pattern, subject;
    for (char c = 'a'; c < 'a' + 12; c++) pattern += std::string("(") + c + ")", subject += c;
    // $12 gives l, $1 gives a, and the x follows.
    EXPECT_EQ(Show(OnText(subject.c_str(), "replace", {RegExp(pattern.c_str()), Str("$12$1x")})), "lax");

    // A hundred matches are replaced; the rest stay.
    const std::string many(150, 'a');
    const std::string replaced = Show(OnText(many.c_str(), "replace", {RegExp("a", "g"), Str("b")}));
    EXPECT_EQ(replaced, std::string(100, 'b') + std::string(50, 'a'));

    g_calls.clear();
    TestValue function;
    JS_NewNativeFunction(&function, Bracket, 1);
    EXPECT_EQ(Show(OnText("abc", "replace", {RegExp("b"), function})), "a<b>c");
    EXPECT_EQ(g_calls, "b,1,abc;");
    g_calls.clear();
    EXPECT_EQ(Show(OnText("abcb", "replace", {RegExp("(b)", "g"), function})), "a<b>c<b>");
    // The function receives the match, its groups, the offset and the whole text. The second
    // offset, 3, counts in the original text and not in the partly replaced one.
    EXPECT_EQ(g_calls, "b,b,1,abcb;b,b,3,abcb;");
    g_calls.clear();
    EXPECT_EQ(Show(OnText("abc", "replace", {Str("c"), function})), "ab<c>");
    EXPECT_EQ(g_calls, "c,2,abc;");
}

TEST_F(JSStringRegExpTest, Split)
{
    struct Case {
        const char* text;
        std::vector<TestValue> args;
        const char* result;
    };
    // Without a separator the whole text comes back, even with a limit of 0. The limit wraps at 2
    // to the 32nd, so 4294967297 counts as 1. An empty text gives no pieces if the separator can
    // match empty text, and one empty piece otherwise. Captured groups are placed between the
    // pieces. An empty separator cuts between bytes, so a two-byte letter falls apart.
    const Case cases[] = {
        {"a,b,,c", {Str(",")}, R"(["a","b","","c"])"},
        {"a,b,,c", {Str(","), Real(2)}, R"(["a","b"])"},
        {"a,b", {}, R"(["a,b"])"},
        {"a,b", {MakeKind(VALUE_UNDEFINED), Real(0)}, R"(["a,b"])"},
        {"a,b", {Str(","), Real(0)}, "[]"},
        {"a,b", {Str(","), Real(4294967296.0 + 1)}, R"(["a"])"},
        {"", {Str(",")}, R"([""])"},
        {"", {Str("")}, "[]"},
        {"", {RegExp("x")}, R"([""])"},
        {"", {RegExp("(?:)")}, "[]"},
        {"a-b", {RegExp("(-)")}, R"(["a","-","b"])"},
        {"1xy2", {RegExp("x(y)")}, R"(["1","y","2"])"},
        {"abc", {RegExp("")}, R"(["a","b","c"])"},
        {"a1b22c", {RegExp("\\d+"), Real(2)}, R"(["a","b"])"},
        {"\xC3\xA9", {Str("")}, "[\"\xC3\",\"\xA9\"]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Show(OnText(c.text, "split", c.args)), c.result) << c.text << " " << Thrown();
}

} // namespace js_string_regexp_test
