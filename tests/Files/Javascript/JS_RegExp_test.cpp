// RegExp objects: construction, exec, test, toString, the match limits and the pattern's
// life with its object.
#include "Files/Code/GC.h"
#include "Files/Debug/Console.h"
#include "Files/Javascript/JS_String.h"
#include "support/CaptureConsole.h"
#include "support/JSLibraryFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace js_regexp_test {

// Drives RegExp objects from the script side: the fixture's Construct, Call and Get build them,
// run their methods and read their properties, and Show turns each result into text to compare. A
// failing call returns normally and its error is read afterwards through Thrown. SetUp points the
// global DebugConsole at a capturing console, so the tests of the match limits can compare what
// matching prints. The last test works below the script level, on the compiled pattern fields of
// the object itself.
class JSRegExpTest : public JSLibraryFixture {
protected:
    void SetUp() override
    {
        JSLibraryFixture::SetUp();
        saved = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown() override
    {
        // The pointer goes back before the fixture is destroyed: console is a member, and a
        // DebugConsole left on it would dangle in the next test.
        DebugConsole = saved;
        JSLibraryFixture::TearDown();
    }
    static TestValue RegExp(const char* pattern, const char* flags = nullptr)
    {
        // Without flags the constructor gets one argument rather than a null or empty second one,
        // so the count of arguments differs between the two forms.
        return flags ? Construct("RegExp", {Str(pattern), Str(flags)}) : Construct("RegExp", {Str(pattern)});
    }
    static TestValue Exec(const TestValue& regexp, const char* subject)
    {
        // The regexp serves twice: as the object the method is looked up on and as the this value.
        return Call(regexp, "exec", regexp, {Str(subject)});
    }
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

TEST_F(JSRegExpTest, ExecBuildsTheMatchArray)
{
    const TestValue found = Exec(RegExp("(a)(b)?"), "xa");
    // Group 2 took no part in the match. It keeps its place as undefined instead of being dropped
    // or shown as an empty text.
    EXPECT_EQ(Show(found), R"(["a","a",undefined])");
    EXPECT_EQ(Show(Get(found, "index")), "1");
    EXPECT_EQ(Show(Get(found, "input")), "xa");
    // Offsets are bytes.
    EXPECT_EQ(Show(Get(Exec(RegExp("b"), "\xC3\xA9" "b"), "index")), "2");

    std::string twelve, subject;
    // Builds the pattern "(a)(b)...(l)" and the subject "abcdefghijkl". The comma operator keeps
    // both appends in the loop body. Twelve groups and the whole match give length 13, with the
    // last group at index 12.
    for (char c = 'a'; c < 'a' + 12; c++) (twelve += '(') += std::string(1, c) + ")", subject += c;
    const TestValue many = RegExp(twelve.c_str());
    EXPECT_EQ(Show(Call(many, "test", many, {Str(subject.c_str())})), "true");
    const TestValue groups = Exec(many, subject.c_str());
    EXPECT_EQ(Show(Get(groups, "length")), "13");
    EXPECT_EQ(Show(Get(groups, "12")), "l");
}

TEST_F(JSRegExpTest, LastIndexRules)
{
    const TestValue global = RegExp("(a)b", "g");
    // Each exec starts at lastIndex and leaves the end of its match there: the first match covers
    // 0 to 2, the second 2 to 4. The third finds nothing from 4 on and puts 0 back, so a further
    // exec would start over.
    EXPECT_EQ(Show(Get(Exec(global, "abab"), "index")), "0");
    EXPECT_EQ(Show(Get(global, "lastIndex")), "2");
    EXPECT_EQ(Show(Get(Exec(global, "abab"), "index")), "2");
    EXPECT_EQ(Show(Get(global, "lastIndex")), "4");
    EXPECT_EQ(Show(Exec(global, "abab")), "null");
    EXPECT_EQ(Show(Get(global, "lastIndex")), "0");

    // Not global: lastIndex is written but never read.
    const TestValue once = RegExp("b");
    EXPECT_EQ(Show(Get(Exec(once, "abcb"), "index")), "1");
    // Had the second call started at the stored 2, it would have found the b at 3.
    EXPECT_EQ(Show(Get(Exec(once, "abcb"), "index")), "1");
    EXPECT_EQ(Show(Get(once, "lastIndex")), "2");

    // test never writes it; past the end it is false.
    const TestValue tester = RegExp("a", "g");
    const TestValue far = Real(10);
    // 10 lies beyond the three bytes of "aaa". Where a failed exec resets lastIndex to 0, test
    // leaves the 10 in place.
    JS_Put(tester.obj, &far, "lastIndex", true);
    EXPECT_EQ(Show(Call(tester, "test", tester, {Str("aaa")})), "false");
    EXPECT_EQ(Show(Get(tester, "lastIndex")), "10");
}

TEST_F(JSRegExpTest, ConstructionAndToString)
{
    // A repeated flag is refused just like an unknown one.
    for (const char* flags : {"gg", "x"}) {
        RegExp("a", flags);
        EXPECT_EQ(Thrown(), "SyntaxError: malformed flags in RegExp") << flags;
    }
    const TestValue source = RegExp("a", "g");
    // A RegExp as the pattern excludes a flags argument, even a valid one. Alone it is copied: a
    // new object with the same flags.
    Construct("RegExp", {source, Str("i")});
    EXPECT_EQ(Thrown(), "TypeError: flags is not undefined at RegExp construction");
    const TestValue copy = Construct("RegExp", {source});
    EXPECT_NE(copy.obj, source.obj);
    EXPECT_EQ(Show(Get(copy, "global")), "true");
    EXPECT_EQ(Show(Get(copy, "lastIndex")), "0");
    // Called as a function it constructs too.
    TestValue called, pattern = Str("q");
    const TestValue regexpConstructor = Lookup("RegExp");
    JS_CallIfFunctionObject(nullptr, &called, &regexpConstructor, 1, &pattern);
    EXPECT_EQ(Show(Call(called, "toString", called)), "/q/");

    // No arguments mean an empty pattern, which matches the empty text at 0.
    const TestValue empty = Construct("RegExp");
    EXPECT_EQ(Show(Get(empty, "source")), "");
    EXPECT_EQ(Show(Get(Exec(empty, ""), "index")), "0");
    const TestValue flagged = RegExp("a", "mig");
    // The flags come out in the fixed order g, i, m, whatever order they were given in.
    EXPECT_EQ(Show(Call(flagged, "toString", flagged)), "/a/gim");
    EXPECT_EQ(Show(Get(flagged, "ignoreCase")), "true");
    EXPECT_EQ(Show(Call(flagged, "test", flagged, {Str("xA")})), "true");

    // Patterns are bytes: a code unit past one byte does not compile.
    RegExp("\\u0100");
    // rfind with position 0 only tests the start, so the rest of the message is left open.
    EXPECT_EQ(Thrown().rfind("SyntaxError: ", 0), 0u);
    RegExp("(");
    EXPECT_EQ(Thrown(), "SyntaxError: missing closing parenthesis");
    EXPECT_EQ(Show(Get(Exec(RegExp("x\\u0041b"), "xAb"), "index")), "0");
    EXPECT_EQ(Show(Exec(RegExp("a[]"), "a")), "null");

    const TestValue plain = Construct("Object");
    // exec is found on a real RegExp but runs with a plain object as this, which it refuses.
    Call(source, "exec", plain, {Str("a")});
    EXPECT_EQ(Thrown(), "TypeError: NoMessage");
}

TEST_F(JSRegExpTest, AnEmptyClassMatchesNothingAndQuantifiedTheEmptyText)
{
    const struct {
        const char* pattern;
        const char* subject;
        const char* found;
    } cases[] = {
        {"a[]", "a", "null"},
        {"[]", "", "null"},
        {"[]+", "x", "null"},
        {"[]{x", "{x", "null"},
        {"[]]", "]", "null"},
        {"[]?", "abc", R"([""])"},
        {"a[]*", "abc", R"(["a"])"},
        {"a[]*?b", "ab", R"(["ab"])"},
        {"a[]{0}b", "ab", R"(["ab"])"},
        {"a[]{0,2}b", "ab", R"(["ab"])"},
        {"a[]{0,}b", "ab", R"(["ab"])"},
        {"[]?]", "]", R"(["]"])"},
        {"([])?x", "x", R"(["x",undefined])"},
        {"[^]?", "x", R"(["x"])"},
        {"\\[]?", "[", R"(["["])"},
        {"[\\]]?", "]", R"(["]"])"},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(Exec(RegExp(c.pattern), c.subject)), c.found) << c.pattern;
    // source keeps the text as it was written.
    EXPECT_EQ(Show(Get(RegExp("a[]*"), "source")), "a[]*");
}

TEST_F(JSRegExpTest, LimitsAndErrorsEndAsNoMatch)
{
    // Catastrophic backtracking stops at the limit: the console says so, and nothing matched.
    const TestValue explosive = RegExp("(a|b)*c");
    // The subject does hold a match, the final c with zero turns of the group. The null therefore
    // comes from the limit and not from an ordinary miss.
    EXPECT_EQ(Show(Exec(explosive, (std::string(999998, 'a') + "xc").c_str())), "null");
    EXPECT_EQ(console.text, "unkown error\n");
    console.text.clear();
    // split says nothing of it.
    const TestValue text = Construct("String", {Str((std::string(999998, 'a') + "xc").c_str())});
    // With no match reported, split returns the whole text as its one piece.
    EXPECT_EQ(Show(Get(Call(text, "split", text, {explosive}), "length")), "1");
    EXPECT_EQ(console.text, "");
    TestValue prototype = MakeKind(VALUE_OBJECT);
    // The prototype is accepted as this, unlike a plain object: exec gives null and a console
    // message instead of a TypeError.
    prototype.obj = g_JSRegExpPrototype;
    EXPECT_EQ(Show(Exec(prototype, "a")), "null");
    EXPECT_EQ(console.text, "PCRE_ERROR_NULL error\n");
}

TEST_F(JSRegExpTest, ThePatternGoesWithItsObject)
{
    const TestValue regexp = RegExp("a+");
    // Both fields must be set beforehand, or the null checks after disposal would prove nothing.
    ASSERT_NE(regexp.obj->m_regex, nullptr);
    ASSERT_NE(regexp.obj->m_regexStudy, nullptr);
    // The fields are read again after this call, so the test relies on disposal clearing them
    // while the object's memory stays readable.
    GC_DisposeObject(regexp.obj, false);
    EXPECT_EQ(regexp.obj->m_regex, nullptr);
    EXPECT_EQ(regexp.obj->m_regexStudy, nullptr);
}

} // namespace js_regexp_test
