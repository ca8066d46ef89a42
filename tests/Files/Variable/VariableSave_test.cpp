// The globals in a saved game: round trip, a record from another build, damaged records
// (refused on the debug console, the globals unchanged).
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/VariableSave.h"
#include "support/CapturedConsole.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace variable_save_test {
// Reads the record and, when it is accepted, puts it in place.
bool Load(IBuffer* buffer)
{
    // Loading has two phases. Variable_ReadGlobals checks the whole record and changes nothing; it
    // returns a step that stores the values, or an empty one when the record is refused. Calling
    // an empty step would be an error, hence the test before it.
    SaveStep commit = Variable_ReadGlobals(buffer);
    if (commit) commit();
    return bool(commit);
}

// Each test gets its own global instance with four variable slots, the number a matching record
// must begin with. The global-variable flags are reset on both sides, so a table loaded by one
// test is not seen by the next.
class VariableSaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        global = new CInstance(4, 0, 0);
        g_pGlobal = global;
        Variable_InitGlobalVarFlags();
    }
    void TearDown() override
    {
        delete global;
        g_pGlobal = nullptr;
        Variable_InitGlobalVarFlags();
    }

    // Variable_SetGlobal expects ids offset by VARIABLE_SLOT_BASE, while Slot below takes the bare
    // slot number.
    void SetGlobalReal(int32_t slot, double number)
    {
        ScriptValue value{};
        value.real = number;
        value.kind = VALUE_REAL;
        Variable_SetGlobal(VARIABLE_SLOT_BASE + slot, ARRAY_NO_INDEX, &value);
    }
    // Gives null for a slot that was never created, so check it before reading through it when
    // that can happen.
    ScriptValue* Slot(int32_t slot) { return global->FindVariableInMap(slot); }

    // Buffer writes take a ScriptValue, so the number travels through a double, which holds every
    // 32-bit integer exactly.
    void WriteInt(IBuffer& buffer, int32_t number)
    {
        ScriptValue value{};
        value.real = number;
        buffer.Write(buffer_s32, &value);
    }

    CInstance* global = nullptr;
};

TEST_F(VariableSaveTest, GlobalsRoundTrip)
{
    SetGlobalReal(0, 12.5);
    ScriptValue text{};
    ScriptValue_InitString(&text, "level 3");
    Variable_SetGlobal(VARIABLE_SLOT_BASE + 1, ARRAY_NO_INDEX, &text);
    ScriptValue_Release(&text);
    ScriptValue element{};
    ScriptValue_InitString(&element, "inner");
    // The index packs row 1 and column 1 into one number, and writing through it turns slot 2 into
    // an array.
    Variable_SetGlobal(VARIABLE_SLOT_BASE + 2, 1 * ARRAY_INDEX_STRIDE + 1, &element);
    ScriptValue_Release(&element);
    int marker = 0;
    // Puts a real address straight into the slot, so the null expected after loading cannot be
    // there by chance.
    global->GetVariableSlot(3)->ptr = &marker;
    global->GetVariableSlot(3)->kind = VALUE_PTR;

    IBuffer buffer(16, buffer_grow, 1);
    Variable_SaveGlobals(&buffer);

    // Overwrites the saved values, so a load that restored nothing would fail the checks below.
    SetGlobalReal(0, -1);
    SetGlobalReal(1, -1);
    SetGlobalReal(2, -1);
    // Saving leaves the position at the end of the record; reading has to start from the front.
    buffer.Seek(buffer_seek_start, 0);
    CapturedConsole console(DebugConsole);
    ASSERT_TRUE(Load(&buffer));
    EXPECT_EQ(console.text, "");

    EXPECT_EQ(Slot(0)->real, 12.5);
    EXPECT_STREQ(ScriptValue_GetStringPtr(Slot(1)), "level 3");
    ASSERT_EQ(ScriptValue_Kind(Slot(2)), VALUE_ARRAY);
    ScriptValue out{};
    ASSERT_TRUE(ScriptValue_GetIndexed(&out, Slot(2), 1 * ARRAY_INDEX_STRIDE + 1));
    EXPECT_STREQ(ScriptValue_GetStringPtr(&out), "inner");
    ScriptValue_Release(&out);
    // A saved pointer is never turned back into an address.
    EXPECT_EQ(ScriptValue_Kind(Slot(3)), VALUE_PTR);
    EXPECT_EQ(Slot(3)->ptr, nullptr);
    EXPECT_EQ(Variable_IsGlobalVar(VARIABLE_SLOT_BASE), 0);
}

TEST_F(VariableSaveTest, FlagsAreSavedAndAZeroCountFreesThem)
{
    IBuffer buffer(16, buffer_grow, 1);
    // Builds a record by hand in the order the loader reads it: the number of values, the values,
    // the number of flags, then one word for each flag.
    WriteInt(buffer, 4);
    for (int i = 0; i < 4; i++) {
        ScriptValue unset{};
        unset.kind = VALUE_UNSET;
        ScriptValue_WriteToBuffer(&unset, &buffer);
    }
    // Three flags, 0, 0 and 1, so just slot 2 is marked as a global variable.
    WriteInt(buffer, 3);
    WriteInt(buffer, 0);
    WriteInt(buffer, 0);
    WriteInt(buffer, 1);
    buffer.Seek(buffer_seek_start, 0);
    ASSERT_TRUE(Load(&buffer));
    EXPECT_EQ(Variable_IsGlobalVar(VARIABLE_SLOT_BASE + 2), 1);
    EXPECT_EQ(Variable_IsGlobalVar(VARIABLE_SLOT_BASE + 3), 0); // past the loaded table
    EXPECT_EQ(Slot(0), nullptr); // unset values create no slots

    IBuffer none(16, buffer_grow, 1);
    WriteInt(none, 4);
    for (int i = 0; i < 4; i++) {
        ScriptValue zero{};
        ScriptValue_WriteToBuffer(&zero, &none);
    }
    // A count of 0 is valid and drops the table loaded above, so slot 2 loses its mark.
    WriteInt(none, 0);
    none.Seek(buffer_seek_start, 0);
    ASSERT_TRUE(Load(&none));
    EXPECT_EQ(Variable_IsGlobalVar(VARIABLE_SLOT_BASE + 2), 0);
}

TEST_F(VariableSaveTest, RecordFromAnotherBuildIsRefused)
{
    SetGlobalReal(0, 5);
    IBuffer buffer(16, buffer_grow, 1);
    // The global instance has four slots, so a count of 5 cannot match.
    WriteInt(buffer, 5);
    buffer.Seek(buffer_seek_start, 0);
    CapturedConsole console(DebugConsole);
    EXPECT_FALSE(Load(&buffer));
    EXPECT_EQ(console.text, "Save game format has changed\n");
    EXPECT_EQ(Slot(0)->real, 5.0);
}

TEST_F(VariableSaveTest, DamagedRecordsChangeNothing)
{
    SetGlobalReal(0, 5);
    IBuffer good(16, buffer_grow, 1);
    Variable_SaveGlobals(&good);
    // The buffer was written from the start, so its position is now the length of the record in
    // bytes.
    const int total = good.m_position;

    struct Case {
        const char* what;
        std::vector<int32_t> words; // after the count of 4
    };
    // Each value starts with a kind word. In the first row VALUE_REAL and two zero words make one
    // complete real, so 0x1234 is read as the kind of the second value. An unset value has no
    // further data, so four of them bring the reader to the flag count, which must be neither
    // negative nor larger than the data left.
    const Case cases[] = {
        {"unknown kind word", {int32_t(VALUE_REAL), 0, 0, 0x1234}},
        {"marks on a string", {int32_t(VALUE_STRING | VALUE_MARK_MAP)}},
        {"truncated", {int32_t(VALUE_REAL)}},
        {"flag count past the end", {int32_t(VALUE_UNSET), int32_t(VALUE_UNSET), int32_t(VALUE_UNSET),
                                     int32_t(VALUE_UNSET), 0x7fffffff}},
        {"negative flag count", {int32_t(VALUE_UNSET), int32_t(VALUE_UNSET), int32_t(VALUE_UNSET),
                                 int32_t(VALUE_UNSET), -2}},
    };
    for (const Case& c : cases) {
        // A new console for each case keeps the count of messages at one per record.
        CapturedConsole console(DebugConsole);
        IBuffer buffer(16, buffer_grow, 1);
        WriteInt(buffer, 4);
        for (int32_t word : c.words) WriteInt(buffer, word);
        buffer.Seek(buffer_seek_start, 0);
        EXPECT_FALSE(Load(&buffer)) << c.what;
        EXPECT_EQ(console.Count("Save game format has changed"), 1) << c.what;
        EXPECT_EQ(Slot(0)->real, 5.0) << c.what;
    }

    // Cuts of a good record are refused as well (every one through the values, a few
    // through the long run of flags).
    std::vector<int> cuts;
    // Cuts at each byte from 0, an empty record, up to 119, so values are also split in the middle
    // of a word. The last three fall among the flags, where total - 1 lacks just the final byte.
    for (int cut = 0; cut < 120 && cut < total; cut++) cuts.push_back(cut);
    for (int cut : {total / 2, total - 4, total - 1}) cuts.push_back(cut);
    for (int cut : cuts) {
        IBuffer buffer(good.m_data, cut, buffer_fixed, 1, false);
        EXPECT_FALSE(Load(&buffer)) << cut;
        EXPECT_EQ(Slot(0)->real, 5.0);
    }
}
} // namespace
