// Builtin registry: registration order, lookups and their index space, growth, calls by
// index with the current builtin name.
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"

#include "support/ScriptValues.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace function_test {
struct Seen {
    int calls = 0;
    int32_t argc = -1;
    uint32_t resultKindOnEntry = 0;
    std::string name;
    std::string firstArgument;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
};
// Written by Record and replaced with a fresh Seen in SetUp, so calls from an earlier test don't
// count.
Seen g_seen;

// Returns the argument count as its result, which lets a test tell that the result came from this
// call.
void Record(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    g_seen.calls++;
    g_seen.argc = argc;
    // Has to be read before ScriptValue_SetReal below changes the kind.
    g_seen.resultKindOnEntry = result->kind;
    // The name is copied because g_pFunctionName changes again when the call ends; null becomes ""
    // since a std::string can't be built from null.
    g_seen.name = g_pFunctionName ? g_pFunctionName : "";
    g_seen.self = self;
    g_seen.other = other;
    if (argc > 0) g_seen.firstArgument = ScriptValue_GetStringText(&args[0]);
    ScriptValue_SetReal(result, argc);
}

// Serves mainly as a second address to compare with Record. Its -1 can't be mistaken for an
// argument count.
void Other(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*) { ScriptValue_SetReal(result, -1); }

// Copies its first argument's text, then the sum of the others.
void Echo(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // Copied before result is written, so the text doesn't depend on what happens to the argument
    // afterwards.
    std::string text = ScriptValue_GetStringText(&args[0]);
    // Each number is appended as digits, so 2 and 3 add "23". The field real is read directly, so
    // the arguments after the first must be reals.
    for (int32_t i = 1; i < argc; i++) text += std::to_string(int(args[i].real));
    ScriptValue_AssignString(result, text.c_str());
}

// Tells Outer which index to call. The test sets it after registering both functions; -1 lies
// outside the table.
int32_t g_innerIndex = -1;
std::string g_nameInside;
std::string g_nameAfterInner;

void Inner(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    g_nameInside = g_pFunctionName;
    ScriptValue_SetReal(result, 1);
}

void Outer(ScriptValue* result, CInstance* self, CInstance* other, int32_t, ScriptValue*)
{
    TestValue inner;
    // Goes through the dispatcher and not straight to Inner, because it is the dispatcher that
    // sets and restores the current name.
    Function_CallByIndex(self, other, &inner, 0, g_innerIndex, nullptr);
    g_nameAfterInner = g_pFunctionName;
    ScriptValue_SetReal(result, 2);
}

// Returns an index within the script table, or -1 for an unknown name; Function_Find adds the base
// of the range. ExtensionLookup follows the same convention.
int32_t ScriptLookup(const char* name) { return std::strcmp(name, "scrShared") == 0 ? 7 : -1; }
int32_t ExtensionLookup(const char* name) { return std::strcmp(name, "ext_call") == 0 ? 3 : -1; }

class FunctionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared before as well as after the test, so builtins registered elsewhere in the
        // program can't shift the indexes expected here.
        Function_FreeAll();
        g_seen = Seen();
    }
    void TearDown() override
    {
        Function_FreeAll();
        Function_SetScriptLookup(nullptr);
        Function_SetExtensionLookup(nullptr);
        g_CodeCompiled = true;
    }
};

TEST_F(FunctionTest, FirstRegistrationWinsAndReplaceChangesOnlyIt)
{
    Function_Add("twice", Record, 1);
    // The second entry with the same name is stored at index 1, but a search by name stops at
    // index 0.
    Function_Add("twice", Other, 2);
    int32_t index = 99;
    ASSERT_TRUE(Function_Find("twice", &index));
    EXPECT_EQ(index, 0);

    // Changes the implementation of the first match and leaves its argument count at 1; the later
    // entry keeps both.
    Function_ReplaceImpl("twice", Echo);
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t argc = 0;
    Function_GetByIndex(0, &name, &implementation, &argc);
    EXPECT_EQ(implementation, Echo);
    EXPECT_EQ(argc, 1);
    Function_GetByIndex(1, &name, &implementation, &argc);
    EXPECT_EQ(implementation, Other);
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(name, "twice");

    Function_ReplaceImpl("absent", Echo); // nothing happens
    EXPECT_EQ(Function_Count(), 2);
}

TEST_F(FunctionTest, UnknownEmptyAndNullNamesAreNotFound)
{
    Function_Add("known", Record, 0);
    // The starting 5 is a value the search must overwrite: a failed search writes -1. It is set
    // again before each search for that reason.
    int32_t index = 5;
    EXPECT_FALSE(Function_Find("Known", &index)); // case-sensitive
    EXPECT_EQ(index, -1);
    index = 5;
    EXPECT_FALSE(Function_Find("", &index));
    EXPECT_EQ(index, -1);
    index = 5;
    EXPECT_FALSE(Function_Find(nullptr, &index));
    EXPECT_EQ(index, -1);
}

TEST_F(FunctionTest, ScriptsThenExtensionsThenBuiltinsShareOneIndexSpace)
{
    Function_Add("scrShared", Record, 0);
    Function_Add("ext_call", Record, 0);
    Function_Add("script_execute", Record, -1);
    int32_t index = 0;
    ASSERT_TRUE(Function_Find("scrShared", &index));
    EXPECT_EQ(index, 0); // no script table yet

    // From here on a script hides the builtin of the same name, so the same search gives a
    // different index than a moment ago.
    Function_SetScriptLookup(ScriptLookup);
    Function_SetExtensionLookup(ExtensionLookup);
    ASSERT_TRUE(Function_Find("scrShared", &index));
    EXPECT_EQ(index, FUNCTION_SCRIPT_BASE + 7);
    ASSERT_TRUE(Function_Find("ext_call", &index));
    EXPECT_EQ(index, FUNCTION_EXTENSION_BASE + 3);

    // Compiled game: script_execute is the builtin; bytecode: the reserved index.
    ASSERT_TRUE(Function_Find("script_execute", &index));
    EXPECT_EQ(index, 2);
    g_CodeCompiled = false;
    ASSERT_TRUE(Function_Find("script_execute", &index));
    EXPECT_EQ(index, FUNCTION_SCRIPT_EXECUTE);
}

TEST_F(FunctionTest, GetByIndexLeavesOutputsAloneOutsideTheTable)
{
    Function_Add("only", Record, 3);
    // Marker values in the outputs, to show that an index outside the table writes none of them.
    const char* name = "unchanged";
    BuiltinFunction implementation = Other;
    int32_t argc = 42;
    // With one builtin registered, 1 is the first index past the end. The reserved script indexes
    // are not table positions either.
    for (int32_t index : {-1, 1, FUNCTION_SCRIPT_BASE, FUNCTION_SCRIPT_EXECUTE}) {
        Function_GetByIndex(index, &name, &implementation, &argc);
        EXPECT_STREQ(name, "unchanged");
        EXPECT_EQ(implementation, Other);
        EXPECT_EQ(argc, 42);
    }
}

TEST_F(FunctionTest, TheTableGrowsByFiveHundredWithoutMovingIndexes)
{
    // The 501st entry needs more room than the first 500. It gets another implementation, and the
    // argument counts cycle through 0 to 3, so a shifted entry would show.
    for (int i = 0; i < 501; i++) Function_Add(std::string("f").append(std::to_string(i)).c_str(), i == 500 ? Other : Record, i % 4);
    EXPECT_EQ(Function_Count(), 501);
    // First, middle, last before the growth and first after it.
    for (int i : {0, 250, 499, 500}) {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(std::string("f").append(std::to_string(i)).c_str(), &index));
        EXPECT_EQ(index, i);
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t argc = -1;
        Function_GetByIndex(i, &name, &implementation, &argc);
        EXPECT_EQ(name, std::string("f").append(std::to_string(i)));
        EXPECT_EQ(argc, i % 4);
    }
}

TEST_F(FunctionTest, LongNamesAreCutToSixtyThreeCharacters)
{
    // Names keep 63 characters, so 70 are cut by 7 and the entry is found under the shortened
    // name.
    std::string longName(70, 'n');
    Function_Add(longName.c_str(), Record, 0);
    int32_t index = -1;
    EXPECT_TRUE(Function_Find(longName.substr(0, 63).c_str(), &index));
    EXPECT_EQ(index, 0);
}

TEST_F(FunctionTest, CallByIndexPassesArgumentsAndStartsFromAnUndefinedResult)
{
    Function_Add("record", Record, 2);
    // Made-up addresses are enough because Record stores them without looking behind them.
    auto* self = reinterpret_cast<CInstance*>(uintptr_t(0x1000));
    auto* other = reinterpret_cast<CInstance*>(uintptr_t(0x2000));
    TestValue first = Str("first");
    TestValue second = Real(2);
    TestValue third = Real(3);
    ScriptValue* args[] = {&first, &second, &third};

    TestValue result = Str("old");
    CountedString* old = result.str;
    // Two references now: one from result and one from the test. After the call 1 must be left,
    // which shows that the old result was let go.
    RefCount_Increment(&old->refCount); // keep it alive to watch its count
    // The count is 2 although three pointers are in the array, so the builtin must not see the
    // third.
    ScriptValue* returned = Function_CallByIndex(self, other, &result, 2, 0, args);
    EXPECT_EQ(returned, &result);
    EXPECT_EQ(g_seen.resultKindOnEntry, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(old->refCount, 1); // released before the builtin ran
    old->DecRef();
    EXPECT_EQ(g_seen.argc, 2);
    EXPECT_EQ(g_seen.firstArgument, "first");
    EXPECT_EQ(g_seen.self, self);
    EXPECT_EQ(g_seen.other, other);
    EXPECT_EQ(g_seen.name, "record");
    EXPECT_EQ(result.real, 2.0);

    // The count is not checked against the registration: the builtin sees what it got.
    Function_CallByIndex(self, other, &result, 3, 0, args);
    EXPECT_EQ(g_seen.argc, 3);
    EXPECT_EQ(result.real, 3.0);
    EXPECT_EQ(first.str->refCount, 1); // shallow copies: no reference changed
}

TEST_F(FunctionTest, TheCurrentNameIsRestoredAroundNestedCalls)
{
    Function_Add("outer", Outer, 0);
    Function_Add("inner", Inner, 0);
    g_innerIndex = 1;
    // Compared as a pointer at the end, so the call has to put back the very same name and not
    // merely an equal text.
    const char* before = g_pFunctionName;
    TestValue result;
    Function_CallByIndex(nullptr, nullptr, &result, 0, 0, nullptr);
    EXPECT_EQ(g_nameInside, "inner");
    EXPECT_EQ(g_nameAfterInner, "outer");
    EXPECT_EQ(g_pFunctionName, before);
    EXPECT_EQ(result.real, 2.0);
}

TEST_F(FunctionTest, AResultThatIsAlsoAnArgumentStaysReadableDuringTheCall)
{
    Function_Add("echo", Echo, -1);
    TestValue value = Str("same");
    ScriptValue* args[] = {&value};
    // The same value is result and argument. The result is made undefined before the builtin runs,
    // yet Echo must still be able to read "same" from its argument.
    Function_CallByIndex(nullptr, nullptr, &value, 1, 0, args);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&value), "same");
}

TEST_F(FunctionTest, ManyArgumentsAndIndexesOutsideTheTable)
{
    Function_Add("echo", Echo, -1);
    TestValue values[20];
    ScriptValue* args[20];
    values[0] = Str("n");
    args[0] = &values[0];
    // The arguments after the first are 1 to 9, 0 and 1 to 9 again, which puts 19 digits behind
    // the "n". A lost or swapped argument would change the text.
    for (int i = 1; i < 20; i++) {
        values[i] = Real(i % 10);
        args[i] = &values[i];
    }
    TestValue result;
    Function_CallByIndex(nullptr, nullptr, &result, 20, 0, args);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&result), "n1234567890123456789");

    for (int32_t index : {-1, 1, FUNCTION_SCRIPT_BASE}) {
        // Filled with a text first, to show that the result is reset to undefined even when the
        // index leads to no builtin.
        result = Str("kept?");
        Function_CallByIndex(nullptr, nullptr, &result, 0, index, nullptr);
        EXPECT_EQ(result.kind, uint32_t(VALUE_UNDEFINED));
    }
}

}  // namespace function_test
