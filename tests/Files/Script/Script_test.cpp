// The script table read from SCPT: holes, names, binding, the global initialisation code
// and the call by index.
#include "Files/Script/Script.h"

#include "Files/Code/Value.h"
#include "Files/Code/CodeString.h"
#include "Files/Variable/Variable.h"
#include "tests/Files/Runner/GameFileFixture.h"

using namespace gamefile_test;

namespace {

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
    EXPECT_STREQ(Script_GetName(1), "<undefined>");
    EXPECT_STREQ(Script_GetName(9), "<undefined>");
    EXPECT_STREQ(Script_GetName(2), "scrTwin");
    EXPECT_EQ(Script_FindByName("scrTwin"), 3);
    EXPECT_EQ(Script_FindByName("scrtwin"), -1);
    EXPECT_EQ(Script_GetByIndex(3)->m_codeIndex, 2u);
    EXPECT_STREQ(Script_GetByIndex(0)->GetText(), ""); // holds a code index
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("scrHello", &index));
    EXPECT_EQ(index, FUNCTION_SCRIPT_BASE + 0);
}

TEST_F(GameFileTest, ScriptPrepareBindsAndRunsTheGlobalCodeOnTheGlobalObject)
{
    Link();
    datafile::DataFile df = ScriptGame();
    df.globalInit = {3, 4};
    ASSERT_TRUE(Load(df));
    ASSERT_TRUE(Script_Prepare());
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "lum_GlobalScript_init");
    EXPECT_EQ(g_calls[1], "lum_GameEnd_0");
    EXPECT_EQ(g_lastSelf, g_pGlobal);
    ASSERT_NE(Script_GetByIndex(3)->m_compiled, nullptr);
    EXPECT_STREQ(Script_GetByIndex(3)->m_compiled->name, "lum_Object_objMain_Step_0");
}

TEST_F(GameFileTest, ScriptCallRunsTheCompiledScriptAndConsumesItsArguments)
{
    Link();
    ASSERT_TRUE(Load(ScriptGame()));
    ASSERT_TRUE(Script_Prepare());
    g_calls.clear();
    ScriptValue args[2];
    ScriptValue_SetReal(&args[0], 1);
    ScriptValue_InitString(&args[1], "two");
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    EXPECT_TRUE(Script_CallByIndex(0, nullptr, nullptr, 2, &result, args));
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "lum_Script_scrHello(2)");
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
    EXPECT_TRUE(Script_CallByIndex(0, nullptr, nullptr, 0, &result, nullptr));
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(GameFileTest, ScriptRecordsOutsideTheFileAreRefused)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.patches.push_back({"SCPT", 4, 0xFFFFFFF0u});
    ASSERT_TRUE(PreScan(df));
    EXPECT_FALSE(Process());

    datafile::DataFile counted = datafile::DataFile::Minimal();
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

} // namespace
