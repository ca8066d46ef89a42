// The code-entry table and the runner: compiled functions, constant entries, the run switch.
#include "Files/Code/Code.h"

#include "Files/Code/CodeString.h"
#include "Files/Debug/Error.h"
#include "Files/Object/Instance.h"
#include "Platform/MemoryManager.h"
#include "support/ProfiledFrame.h"

#include <gtest/gtest.h>

#include <vector>

namespace code_entry_test {
// Runs code entries through the different runners and watches the effects in globals: the compiled
// functions below record their instances and bump g_calls. The fixture registers a table of two
// such functions, which entries refer to by index, and afterwards drops entries and table and
// turns the run switch back on. Constant entries have no function to call; their value replaces
// the caller's result, so those tests follow reference counts. The last tests cover copying and
// joining strings, without the fixture.
CInstance* g_seenSelf = nullptr;
CInstance* g_seenOther = nullptr;
int g_calls = 0;
void EventA(CInstance* self, CInstance* other)
{
    g_seenSelf = self;
    g_seenOther = other;
    g_calls++;
}
// Adding 10 instead of 1 makes a call to the wrong function visible in the total.
void EventB(CInstance*, CInstance*) { g_calls += 10; }
const CompiledFunction kTable[] = {{"lum_Object_objA_Create_0", EventA}, {"lum_Script_scrB", EventB}};

class CodeEntryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_calls = 0;
        Code_SetCompiledFunctions(kTable, 2);
    }
    void TearDown() override
    {
        // Entries refer to the compiled table, so they are dropped before the table is
        // unregistered.
        Code_FreeEntryTable();
        Code_SetCompiledFunctions(nullptr, 0);
        // Several tests leave the switch off, and with it off later tests would run no code.
        g_CodeRunEnabled = true;
    }
};

TEST_F(CodeEntryTest, EntriesBindTheCompiledTableInOrder)
{
    // The first argument picks the compiled function and the return value is the new entry's
    // position. Index -1 still takes up position 2, but no code object can be fetched from there.
    EXPECT_EQ(Code_AddEntry(0, 0), 0);
    EXPECT_EQ(Code_AddEntry(1, 0), 1);
    EXPECT_EQ(Code_AddEntry(-1, 0), 2);
    EXPECT_EQ(Code_AddEntry(7, 1), 3); // past the table: nothing bound
    // Four positions are taken, but the one added with -1 isn't counted. Code_EntryCount further
    // down does include it: 4 + 40 = 44.
    EXPECT_EQ(Code_ListCount(), 3);
    CCode* first = Code_GetByIndex(0);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->m_name, "lum_Object_objA_Create_0");
    EXPECT_EQ(first->m_kind, CODE_KIND_CODE);
    EXPECT_EQ(Code_GetByIndex(2), nullptr);
    EXPECT_EQ(Code_GetByIndex(3)->m_kind, CODE_KIND_CODE2);
    EXPECT_EQ(Code_GetByIndex(3)->m_compiled, nullptr);
    EXPECT_EQ(Code_GetByIndex(4), nullptr);
    EXPECT_EQ(Code_GetByIndex(400), nullptr);
    EXPECT_EQ(Code_GetByIndex(-1), nullptr);

    for (int i = 0; i < 40; i++) Code_AddEntry(i % 2, 0); // grows past the first capacity
    EXPECT_EQ(Code_EntryCount(), 44);
    // Position 43 comes from the loop's last pass, i = 39, and 39 % 2 picks function 1.
    EXPECT_STREQ(Code_GetByIndex(43)->m_name, "lum_Script_scrB");
    Code_FreeEntryTable();
    EXPECT_EQ(Code_ListCount(), 0);
}

TEST_F(CodeEntryTest, RunCallsTheCompiledFunctionWithSelfAndOther)
{
    CInstance self(0, 100001, 0), other(0, 100002, 0);
    Code_AddEntry(0, 0);
    // A stale error flag is planted so that the run has to clear it.
    g_ErrorPending = true;
    EXPECT_TRUE(Code_ExecuteOrReport(&self, &other, Code_GetByIndex(0), nullptr, nullptr));
    EXPECT_FALSE(g_ErrorPending);
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(g_seenSelf, &self);
    EXPECT_EQ(g_seenOther, &other);

    g_CodeRunEnabled = false;
    // Being switched off isn't a failure: the run reports true, and g_calls stays at 1.
    EXPECT_TRUE(Code_Run(&self, &other, Code_GetByIndex(0), nullptr, nullptr));
    EXPECT_EQ(g_calls, 1);
}

// The run an event makes calls a compiled function straight; it must do what the whole
// runner does in every other case.
TEST_F(CodeEntryTest, RunForEffectDoesWhatTheRunnerDoes)
{
    CInstance self(0, 100001, 0), other(0, 100002, 0);
    Code_AddEntry(0, 0);
    Code_AddEntry(7, 1); // past the table: bound to nothing
    CCode constant(-1, 0);
    constant.m_kind = CODE_KIND_CONSTANT;
    ScriptValue_InitString(&constant.m_constant, "abc");
    // The flag is cleared even when there is nothing to call, as for an unbound entry or a
    // constant. Only the run switch leaves it as it was, so a shortcut for compiled functions must
    // check the switch before touching the flag.
    const struct {
        const char* name;
        CCode* code;
        bool runs;
        int calls;
        bool pendingAfter;
    } cases[] = {
        {"compiled", Code_GetByIndex(0), true, 1, false},
        {"bound to nothing", Code_GetByIndex(1), true, 0, false},
        {"constant", &constant, true, 0, false},
        {"code switched off", Code_GetByIndex(0), false, 0, true},
    };
    for (const auto& c : cases) {
        g_calls = 0;
        // The fixture doesn't reset these two, so without this a case could pass on pointers left
        // by the previous one.
        g_seenSelf = g_seenOther = nullptr;
        g_CodeRunEnabled = c.runs;
        g_ErrorPending = true;
        Code_RunForEffect(&self, &other, c.code);
        EXPECT_EQ(g_calls, c.calls) << c.name;
        EXPECT_EQ(g_ErrorPending, c.pendingAfter) << c.name;
        if (c.calls) {
            EXPECT_EQ(g_seenSelf, &self) << c.name;
            EXPECT_EQ(g_seenOther, &other) << c.name;
        }
    }
    // The last case leaves the flag set, and the fixture doesn't restore it.
    g_ErrorPending = false;
    // The constant's result is thrown away here. A count of 2 would mean that the temporary copy
    // was never released.
    EXPECT_EQ(constant.m_constant.str->refCount, 1) << "the constant's copy was let go";
}

#if QV_PROFILER_MARKERS
TEST_F(CodeEntryTest, RunForEffectKeepsTheProfilersMarker)
{
    CInstance self(0, 100001, 0);
    Code_AddEntry(0, 0);
    // The event's code runs inside the recorded frame. A direct call that skipped the profiler
    // marker would leave only the root, so the count would be 1.
    const std::vector<int32_t> words =
        ProfiledFrameWords(5, [&] { Code_RunForEffect(&self, &self, Code_GetByIndex(0)); });
    EXPECT_EQ(g_calls, 1);
    EXPECT_EQ(words[4], 2) << "the root and the code's node";
}
#endif

TEST_F(CodeEntryTest, ConstantEntryReplacesTheResult)
{
    CCode constant(-1, 0);
    constant.m_kind = CODE_KIND_CONSTANT;
    ScriptValue_InitString(&constant.m_constant, "abc");
    CountedString* text = constant.m_constant.str;

    ScriptValue result{};
    ScriptValue element{};
    element.real = 1;
    ScriptValue_SetIndexed(&result, &element, 3); // the result held an array
    CountedArray* array = result.arr;
    ScriptValue keep;
    // The second reference keeps the array alive, so its count can still be read after the result
    // lets go of it.
    Op_CopyValue(&keep, &result);
    EXPECT_EQ(array->refCount, 2);

    EXPECT_TRUE(Script_RunWithErrorResult(nullptr, nullptr, &constant, &result, nullptr));
    // The count falls from 2 to 1 because the runner releases the old result before storing the
    // constant. Plain overwriting would leak the array.
    EXPECT_EQ(array->refCount, 1);
    ASSERT_EQ(ScriptValue_Kind(&result), VALUE_STRING);
    // The string is shared, not duplicated: one reference belongs to the constant and one to the
    // result, which makes 2.
    EXPECT_EQ(result.str, text);
    EXPECT_EQ(text->refCount, 2);

    // With the run switch off the result keeps what the caller put there.
    g_CodeRunEnabled = false;
    Code_Run(nullptr, nullptr, &constant, &keep, nullptr);
    EXPECT_EQ(ScriptValue_Kind(&keep), VALUE_ARRAY);
    ScriptValue_Release(&keep);
    ScriptValue_Release(&result);
}

TEST(CodeStringTest, CountedStringCopiesAreIndependent)
{
    CountedString* source = CountedString_Create("last error", 10);
    ScriptValue a{}, b{};
    ScriptValue_SetFromCountedString(&a, source);
    ScriptValue_SetFromCountedString(&b, source);
    // Each value gets its own string and text, so releasing one leaves both the other and the
    // source readable.
    ASSERT_NE(a.str, b.str);
    ASSERT_NE(a.str->text, source->text);
    ScriptValue_Release(&a);
    EXPECT_STREQ(ScriptValue_GetStringPtr(&b), "last error");
    EXPECT_STREQ(source->text, "last error");
    // A null source gives a value with a null text pointer, not an empty string.
    ScriptValue_SetFromCountedString(&b, nullptr);
    EXPECT_EQ(ScriptValue_GetStringPtr(&b), nullptr);
    EXPECT_EQ(b.flags, 0u);
    ScriptValue_Release(&b);
    CountedString_Release(source);
}

TEST(CodeStringTest, Concat)
{
    // Only two nulls give null. One null side counts as empty, and two empty strings still give an
    // allocated "".
    EXPECT_EQ(String_Concat(nullptr, nullptr), nullptr);
    struct Case {
        const char* a;
        const char* b;
        const char* joined;
    };
    const Case cases[] = {{"ab", "cd", "abcd"}, {nullptr, "cd", "cd"}, {"ab", nullptr, "ab"}, {"", "", ""}};
    for (const Case& c : cases) {
        char* joined = String_Concat(c.a, c.b);
        EXPECT_STREQ(joined, c.joined);
        // The result is new memory even when one side is null, so the caller can free it without
        // touching an input.
        EXPECT_TRUE(joined != c.a && joined != c.b);
        Memory_Free(joined);
    }
}
} // namespace
