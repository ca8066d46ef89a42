// The script builtins on a writer-made game whose scripts are bound to small compiled
// functions: script_execute's arguments, count, result and errors, and script texts.
#include "Files/Code/Code.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "tests/Files/Function/ResourceGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace function_script_test {

// Binds five scripts to small C++ functions and drives them through script_execute, so that
// arguments, the argument count, results and errors can be watched from inside the called script.
// The functions leave what they saw in g_seen, g_countAfterNested and g_receivedText, which the
// tests read once the call is back; SetUp renews only g_seen. The bound scripts sit at indexes 1
// to 5, behind the one Game() brings. The last test uses the plain fixture instead and loads a
// script kept as text.
struct Seen {
    // -1 means that no script ran, since a real call stores 0 or more.
    int32_t argc = -1;
    int32_t argumentCount = -1; // as the running script reads it
    std::vector<double> reals;
};
Seen g_seen;
int32_t g_countAfterNested = -1;
CountedString* g_receivedText = nullptr;

ScriptValue* Count(CInstance*, CInstance*, ScriptValue* result, int32_t argc, ScriptValue** args)
{
    // Both counts are taken while the script runs: the global is back at 0 once the outermost call
    // returns, so a test could not read it afterwards.
    g_seen = Seen{argc, g_VMArgumentCount, {}};
    for (int32_t i = 0; i < argc; i++) g_seen.reals.push_back(args[i]->real);
    ScriptValue_SetReal(result, argc);
    return result;
}

// Calls script_execute from within a script function, which is a free function and has no fixture
// whose Call it could use.
void Execute(std::vector<ScriptValue*> args)
{
    TestValue result;
    int32_t index = -1;
    Function_Find("script_execute", &index);
    Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, args.data());
}

// Runs scrCount with two arguments, then notes the count it sees itself.
ScriptValue* Nested(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**)
{
    // Index 1 is scrCount; the 7 and 8 turn up in g_seen and prove that the inner call got its own
    // arguments.
    TestValue index = Real(1), a = Real(7), b = Real(8);
    Execute({&index, &a, &b});
    // The inner call ran with a count of 2, so this reads the script's own 3 only if
    // script_execute put the old count back.
    g_countAfterNested = g_VMArgumentCount;
    return result;
}

// Assigns without looking at the kind, so one script can return a text, an array or a number.
ScriptValue* Echo(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue** args)
{
    Op_AssignValue(result, args[0]);
    return result;
}

ScriptValue* Write(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue** args)
{
    // Noted before the write, which may leave the argument holding another string.
    g_receivedText = args[0]->str;
    ScriptValue_AssignString(args[0], "changed");
    return result;
}

ScriptValue* Fail(CInstance*, CInstance*, ScriptValue* result, int32_t, ScriptValue**)
{
    // The script returns normally after setting both the text and the flag; it is up to
    // script_execute to notice the pending error and report this text.
    Error_SetLast("the script failed");
    g_ErrorPending = true;
    return result;
}

// The order fixes the script indexes: entry i becomes script i + 1, so scrEcho, at place 2, is
// script 3. The scripts keep pointers into this array, so it has to outlive each loaded game.
const CompiledFunction kScripts[] = {
    {"scrCount", nullptr, Count}, {"scrNested", nullptr, Nested}, {"scrEcho", nullptr, Echo},
    {"scrWrite", nullptr, Write}, {"scrFail", nullptr, Fail},
};

class ScriptBuiltins : public ResourceGame {
protected:
    void SetUp() override
    {
        ResourceGame::SetUp();
        datafile::DataFile df = Game();
        for (const CompiledFunction& f : kScripts) df.scripts.push_back(datafile::Script{f.name, 0, std::nullopt});
        ASSERT_TRUE(Load(df));
        // Compiled games call script_execute as a builtin; nothing was linked here.
        g_CodeCompiled = true;
        // Only possible after the load, which creates the script table. The 5 has to match the
        // length of kScripts.
        for (int32_t i = 0; i < 5; i++) Script_GetByIndex(i + 1)->m_compiled = &kScripts[i];
        g_seen = Seen{};
    }
    void TearDown() override
    {
        // Cleared so that the error left by scrFail does not reach the next test.
        g_ErrorPending = false;
        ResourceGame::TearDown();
    }
};

TEST_F(ScriptBuiltins, AtMostFifteenArgumentsReachTheScript)
{
    std::vector<TestValue> args = {Real(1)};
    // The list is the script index followed by 1 to 19. Fifteen of those nineteen get through, so
    // the last one seen is 15.
    for (int32_t i = 1; i < 20; i++) args.push_back(Real(i));
    EXPECT_EQ(CallReal("script_execute", args), 15.0);
    EXPECT_EQ(g_seen.argc, 15);
    EXPECT_EQ(g_seen.argumentCount, 15);
    ASSERT_EQ(g_seen.reals.size(), 15u);
    EXPECT_EQ(g_seen.reals.back(), 15.0);

    EXPECT_EQ(CallReal("script_execute", {Real(1)}), 0.0);
    EXPECT_EQ(g_seen.argumentCount, 0);
    EXPECT_TRUE(NoReport());
}

TEST_F(ScriptBuiltins, ANestedCallRestoresTheCount)
{
    // Index 2 and three more values: scrNested runs with a count of 3 while the call inside it has
    // 2.
    Call("script_execute", {Real(2), Real(0), Real(0), Real(0)});
    EXPECT_EQ(g_seen.reals, (std::vector<double>{7, 8}));
    EXPECT_EQ(g_countAfterNested, 3);
    EXPECT_EQ(g_VMArgumentCount, 0);
}

TEST_F(ScriptBuiltins, AReturnValueOfAnyKindIsTheResult)
{
    TestValue text = Call("script_execute", {Real(3), Str("words")});
    EXPECT_STREQ(ScriptValue_GetStringPtr(&text), "words");
    EXPECT_EQ(ArrayReals(Call("script_execute", {Real(3), RowOf({1, 2})})), (std::vector<double>{1, 2}));
    EXPECT_EQ(CallReal("script_execute", {Real(3), Real(2.5)}), 2.5);
}

TEST_F(ScriptBuiltins, ATextArgumentIsSharedAndCopiedOnWrite)
{
    TestValue text = Str("mine");
    Call("script_execute", {Real(4), text});
    // The same pointer shows that the text was handed over without a copy; the next check shows
    // that the script's write did not reach the caller's value.
    EXPECT_EQ(g_receivedText, text.str);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&text), "mine");
}

TEST_F(ScriptBuiltins, MissingScriptsAndPendingErrorsAreReported)
{
    // Without even an index the call gives the same report as an index that has no script, and the
    // result is undefined.
    TestValue none = Call("script_execute", {});
    EXPECT_EQ(ScriptValue_Kind(&none), uint32_t(VALUE_UNDEFINED));
    EXPECT_TRUE(TakeReport("Trying to execute non-existing script."));
    Call("script_execute", {Real(40), Real(1)});
    EXPECT_TRUE(TakeReport("Trying to execute non-existing script."));
    // Still the starting value, so neither call ran a script.
    EXPECT_EQ(g_seen.argc, -1);

    Call("script_execute", {Real(5)});
    EXPECT_TRUE(TakeReport("the script failed"));
}

TEST_F(ScriptBuiltins, NamesAndExistence)
{
    EXPECT_EQ(CallReal("script_exists", {Real(3)}), 1.0);
    EXPECT_EQ(CallReal("script_exists", {Real(40)}), 0.0);
    EXPECT_EQ(CallText("script_get_name", {Real(3)}), "scrEcho");
    EXPECT_EQ(CallText("script_get_name", {Real(40)}), "<undefined>");
    EXPECT_EQ(CallText("script_get_text", {Real(3)}), ""); // holds a code index
}

TEST_F(ResourceGame, ScriptTextsAreStoredScrambledAndReadPlain)
{
    g_CodeCompiled = false;
    datafile::DataFile df = Game();
    df.damage.emptyChunks = {"CODE"};
    df.functions.clear();
    df.variables.clear();
    df.scripts = {datafile::Script{"scrText", 0, std::string("return argument0 + 1;")}};
    const bool loaded = Load(df);
    // Set back before the assertion, so that a failed load cannot leave the flag off for later
    // tests.
    g_CodeCompiled = true;
    ASSERT_TRUE(loaded);
    const std::string plain = "return argument0";
    // std::search gives the end when nothing matches, so the plain text stands nowhere in the
    // bytes.
    EXPECT_EQ(std::search(data.begin(), data.end(), plain.begin(), plain.end()), data.end());
    EXPECT_EQ(CallText("script_get_text", {Real(0)}), "return argument0 + 1;");
    // Read a second time because unscrambling the stored text again on each read would garble it.
    EXPECT_EQ(CallText("script_get_text", {Real(0)}), "return argument0 + 1;");
    EXPECT_EQ(CallText("script_get_text", {Real(9)}), "");
}

} // namespace
