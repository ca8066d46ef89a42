// The script table read from SCPT: holes, names, binding, the global initialisation code
// and the call by index.
#include "Files/Script/Script.h"

#include "Files/Code/Value.h"
#include "Files/Code/CodeString.h"
#include "Files/Variable/Variable.h"
#include "tests/Files/Runner/GameFileFixture.h"

using namespace gamefile_test;

namespace script_test {

datafile::DataFile ScriptGame()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.scripts = {datafile::Script{"scrHello", 0, std::nullopt}, std::nullopt,
                  datafile::Script{"scrTwin", 1, std::nullopt}, datafile::Script{"scrTwin", 2, std::nullopt}};
    return df;
}

TEST_F(GameFileTest, ScriptTableKeepsHolesAndFindsTheLaterTwin)
{
    Link();
    ASSERT_TRUE(Load(ScriptGame()));
    ASSERT_EQ(Script_GetCount(), 4);
    EXPECT_TRUE(Script_Exists(0));
    EXPECT_FALSE(Script_Exists(1));
    // A hole and an index past the end give the same name, so the name alone does not tell them
    // apart.
    EXPECT_STREQ(Script_GetName(1), "<undefined>");
    EXPECT_STREQ(Script_GetName(9), "<undefined>");
    EXPECT_STREQ(Script_GetName(2), "scrTwin");
    // Scripts 2 and 3 share this name and the later one wins. The lookup minds case, as the next
    // line shows.
    EXPECT_EQ(Script_FindByName("scrTwin"), 3);
    EXPECT_EQ(Script_FindByName("scrtwin"), -1);
    // The table index and the code index are separate numbers: script 3 runs code entry 2.
    EXPECT_EQ(Script_GetByIndex(3)->m_codeIndex, 2u);
    EXPECT_STREQ(Script_GetByIndex(0)->GetText(), ""); // holds a code index
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("scrHello", &index));
    // A script's function id is its table index on top of FUNCTION_SCRIPT_BASE.
    EXPECT_EQ(index, FUNCTION_SCRIPT_BASE + 0);
}

TEST_F(GameFileTest, ScriptPrepareBindsAndRunsTheGlobalCodeOnTheGlobalObject)
{
    Link();
    datafile::DataFile df = ScriptGame();
    // Two code entries, which have to run in the order listed here.
    df.globalInit = {3, 4};
    ASSERT_TRUE(Load(df));
    ASSERT_TRUE(Script_Prepare());
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "lum_GlobalScript_init");
    EXPECT_EQ(g_calls[1], "lum_GameEnd_0");
    EXPECT_EQ(g_lastSelf, g_pGlobal);
    ASSERT_NE(Script_GetByIndex(3)->m_compiled, nullptr);
    // Binding follows the code index, not the script's name: scrTwin holds 2, and entry 2 is this
    // step event.
    EXPECT_STREQ(Script_GetByIndex(3)->m_compiled->name, "lum_Object_objMain_Step_0");
}

TEST_F(GameFileTest, ScriptCallRunsTheCompiledScriptAndConsumesItsArguments)
{
    Link();
    ASSERT_TRUE(Load(ScriptGame()));
    ASSERT_TRUE(Script_Prepare());
    // Drops whatever the preparation logged, so that the count below is for the one call.
    g_calls.clear();
    ScriptValue args[2];
    ScriptValue_SetReal(&args[0], 1);
    ScriptValue_InitString(&args[1], "two");
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    EXPECT_TRUE(Script_CallByIndex(0, nullptr, nullptr, 2, &result, args));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "lum_Script_scrHello(2)");
    // The call takes over its arguments and leaves them undefined, so the caller has no text left
    // to free.
    EXPECT_EQ(args[0].kind, VALUE_UNDEFINED);
    EXPECT_EQ(args[1].kind, VALUE_UNDEFINED);
    EXPECT_FALSE(Script_CallByIndex(1, nullptr, nullptr, 0, &result, nullptr)); // a hole
    EXPECT_FALSE(Script_CallByIndex(40, nullptr, nullptr, 0, &result, nullptr));
}

TEST_F(GameFileTest, ScriptWithACodeIndexTheGameLacksRunsNothing)
{
    Link();
    ASSERT_TRUE(Load(*datafile::Broken("bad-code-index")));
    ASSERT_TRUE(Script_Prepare()); // GLOB names entry 9999: nothing to run
    EXPECT_TRUE(g_calls.empty());
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    // True although nothing ran: the script itself exists and only its code is absent. A hole or
    // an index past the end gives false instead.
    EXPECT_TRUE(Script_CallByIndex(0, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GameFileTest, ScriptRecordsOutsideTheFileAreRefused)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    // Offset 4 is the first record's place, behind the count at offset 0. The pre-scan still
    // accepts the file; the refusal comes when the chunk is processed.
    df.damage.patches.push_back({"SCPT", 4, 0xFFFFFFF0u});
    ASSERT_TRUE(PreScan(df));
    EXPECT_FALSE(Process());

    datafile::DataFile counted = datafile::DataFile::Minimal();
    // A count this large would need 0x40000000 bytes of 4-byte record offsets, far more than the
    // file has.
    counted.damage.patches.push_back({"SCPT", 0, 0x10000000u});
    ASSERT_TRUE(PreScan(counted));
    EXPECT_FALSE(Process());
}

TEST_F(GameFileTest, WithoutCodeAndCompiledGameScriptsKeepTheirText)
{
    g_CodeCompiled = false;
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.emptyChunks = {"CODE"};
    df.functions.clear();
    df.variables.clear();
    df.scripts = {datafile::Script{"scrText", 0, std::string("return 1;")}};
    ASSERT_TRUE(Load(df));
    EXPECT_STREQ(Script_GetByIndex(0)->GetText(), "return 1;");
    g_CodeCompiled = true;
}

// Under the bytecode binding: scrOuter's code defines scrInner, which starts 8 bytes in.
datafile::DataFile SharedCodeGame()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::CodeEntry outer;
    outer.name = "lum_Script_scrOuter";
    outer.bytecode = {0, 0, 2, 0x9D, 0, 0, 2, 0x9D, 0, 0, 2, 0x9D};
    outer.localsCount = 3;
    // The low 13 bits hold the argument count and the flags start above them: 2 | (4 << 13) is
    // 32770, read back below as 2 arguments and flags 4.
    outer.argumentWord = 2 | (4 << 13);
    datafile::CodeEntry inner;
    inner.name = "lum_Script_scrInner";
    // The minimal game already has entries 0 to 4, so the outer entry becomes 5 and the inner one
    // 6. More entries in Minimal() would shift these numbers and the script records below.
    inner.parent = 5;
    inner.offsetInParent = 8;
    df.code.push_back(outer);
    df.code.push_back(inner);
    // scrInner stands ahead of the script that defines it, so finding its owner cannot depend on
    // table order.
    df.scripts = {datafile::Script{"scrHello", 0, std::nullopt}, datafile::Script{"scrInner", 6, std::nullopt},
                  datafile::Script{"scrOuter", 5, std::nullopt}};
    return df;
}

class BytecodeBinding : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        g_CodeCompiled = false;
    }
    void TearDown() override
    {
        // The base fixture is taken down while the flag is still off, the reverse of the order in
        // SetUp.
        GameFileTest::TearDown();
        g_CodeCompiled = true;
    }
};

TEST_F(BytecodeBinding, EntriesReadTheirRecordAndFindOwnerFindsTheDefiningScript)
{
    ASSERT_TRUE(Load(SharedCodeGame()));
    ASSERT_TRUE(Script_Prepare());
    CScript* outer = Script_GetByIndex(2);
    CScript* inner = Script_GetByIndex(1);
    ASSERT_NE(outer->GetCode(), nullptr);
    ASSERT_NE(outer->GetCode()->m_code, nullptr);
    EXPECT_STREQ(outer->GetCode()->m_name, "lum_Script_scrOuter");
    EXPECT_EQ(outer->GetCode()->m_code->size, 12u);
    EXPECT_EQ(outer->GetCode()->m_localsCount, 3u);
    EXPECT_EQ(outer->GetCode()->m_argumentCount, 2u);
    EXPECT_EQ(outer->GetCode()->m_codeFlags, 4u);
    EXPECT_EQ(inner->GetCode()->m_startOffset, 8u);
    // The inner entry has no buffer of its own: it shares the outer one's and differs in its start
    // offset.
    EXPECT_EQ(inner->GetCode()->m_code->code, outer->GetCode()->m_code->code);

    // A script defined inside another's code belongs to that outer script, one with its own entry
    // belongs to itself, and an unknown name has no owner.
    EXPECT_EQ(Script_FindOwner("scrInner"), outer);
    EXPECT_EQ(Script_FindOwner("scrOuter"), outer);
    EXPECT_EQ(Script_FindOwner("scrHello"), Script_GetByIndex(0));
    EXPECT_EQ(Script_FindOwner("scrNothing"), nullptr);

    // An entry outside the CODE chunk has no code.
    CCode outside(99, 0);
    EXPECT_EQ(outside.m_code, nullptr);
    EXPECT_EQ(outside.m_name, nullptr);
}

TEST_F(GameFileTest, FindOwnerIsForTheBytecodeBindingOnly)
{
    Link(); // compiled functions for the minimal game's entries
    datafile::DataFile df = datafile::DataFile::Minimal();
    ASSERT_TRUE(Load(df));
    ASSERT_TRUE(Script_Prepare());
    // The script exists and is bound, yet the lookup gives null because compiled functions are in
    // use.
    EXPECT_EQ(Script_FindOwner("scrHello"), nullptr);
}

}  // namespace script_test
