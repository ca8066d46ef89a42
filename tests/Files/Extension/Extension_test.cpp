// Extension packages read from writer-made EXTN chunks, with the test library
// (tests/support/ExternalLibrary.c) beside the data file: the maker's package, the lookup
// order, the definitions, the initialisation and finalisation runs and damaged chunks.
#include "Files/Extension/Extension.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Script/Script.h"
#include "Files/Support/Support_DLLM.h"
#include "support/CaptureConsole.h"
#include "support/ScriptValues.h"
#include "tests/Files/Runner/GameFileFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace extension_test {
using namespace gamefile_test;
namespace fs = std::filesystem;

// Builds game files with extension packages, loads them and calls the packages' functions in a
// real test library. Function and Package make the records that a test puts into df; in them type
// 2 is a real and type 1 a string. LoadAndPrepare then loads the file and prepares scripts before
// extensions, after which functions are found by name or called by id. The fixture gives each test
// its own folder with the library beside the game file and captures the console, since several
// outcomes show only there.
datafile::ExtensionFunction Function(const char* name, uint32_t id, const char* external,
                                     std::vector<uint32_t> types, uint32_t returnType = 2)
{
    return {name, id, 12, returnType, external, std::move(types)};
}

datafile::ExtensionPackage Package(const char* name, std::vector<datafile::ExtensionFunction> functions,
                                   const char* init = "", const char* final = "")
{
    // The file record takes the finalisation name before the initialisation name, the reverse of
    // this helper's parameters.
    return {name, "", "", {datafile::ExtensionFile{"qvtestext.dll", final, init, 1, std::move(functions)}}};
}

class ExtensionTest : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        // The test's name is part of the folder, so tests running at the same time do not remove
        // each other's files.
        folder = fs::temp_directory_path() /
                 ("qv_extension_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        // The package names qvtestext.dll, while the file on disk is libqvtestext.so: the loader
        // has to map one name to the other.
        fs::copy_file(QV_TEST_EXTERNAL_LIBRARY, folder / "libqvtestext.so");
        Platform_SetGameFile((folder / "data.win").c_str());
        saved = DebugConsole;
        // Points into this fixture, so TearDown must restore the old console before the fixture is
        // destroyed.
        DebugConsole = &console;
        Link();
        df = datafile::DataFile::Minimal();
        // Puts the extension chunk third in the file's order; each test then fills df.extensions.
        df.chunkOrder.insert(df.chunkOrder.begin() + 2, "EXTN");
    }
    void TearDown() override
    {
        DebugConsole = saved;
        GameFileTest::TearDown();
        // The library is released before its folder is deleted.
        DLL_Free("qvtestext.dll");
        DLL_FreeAll();
        Platform_SetGameFile(nullptr);
        fs::remove_all(folder);
    }
    // Loads the file and prepares its packages.
    void LoadAndPrepare()
    {
        // A failed assertion here returns from this helper alone; the calling test continues with
        // its next line.
        ASSERT_TRUE(Load(df));
        ASSERT_TRUE(Script_Prepare());
        ASSERT_TRUE(Extension_Prepare());
    }
    double CallReal(int32_t id, std::vector<TestValue> args = {})
    {
        TestValue result;
        EXPECT_TRUE(Extension_CallFunction(id, int32_t(args.size()), args.data(), &result));
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL);
        return result.real;
    }

    fs::path folder;
    datafile::DataFile df;
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

TEST_F(ExtensionTest, TheMakersPackageDefinesNothingAndRunsNothing)
{
    df.extensions = {datafile::ZoboGamesPackage(), Package("Tools", {Function("ext_tick", 0, "tick", {})})};
    LoadAndPrepare();
    EXPECT_EQ(Extension_FindFunction("zobo_platform_call"), -1);
    // The maker's package takes no index, so the function of the package after it is number 0.
    EXPECT_EQ(Extension_FindFunction("ext_tick"), 0);
    EXPECT_EQ(console.text.find("ZoboPlatformCall"), std::string::npos) << console.text;
    EXPECT_EQ(console.text.find("LoadLibraryA"), std::string::npos) << "ZoboGames.dll was never looked for";
    EXPECT_TRUE(Extension_RunInitFunctions()) << "zobo_init is not run";
    EXPECT_TRUE(Extension_RunFinalFunctions());
}

// Of two packages with a function of one name the earlier's is found; ids name functions
// across packages, 0 included.
TEST_F(ExtensionTest, TheEarlierPackageWinsTheName)
{
    // The middle entry is an empty package slot, which must not disturb the packages behind it.
    df.extensions = {Package("First", {Function("ext_call", 0, "sig_111", {2, 2})}), std::nullopt,
                     Package("Second", {Function("ext_call", 1, "sig_1111", {2, 2, 2}),
                                        Function("ext_text", 2, "sig_22", {1}, 1)})};
    LoadAndPrepare();
    int32_t index = -1;
    ASSERT_TRUE(Function_Find("ext_call", &index));
    // The name leads to the first package's function at extension index 0. The hidden one of the
    // same name can still be called by its id 1.
    EXPECT_EQ(index, FUNCTION_EXTENSION_BASE);
    // The second argument counts double, giving 11, so swapped arguments would be noticed.
    EXPECT_EQ(CallReal(0, {Real(3), Real(4)}), 3 + 2 * 4);
    EXPECT_EQ(CallReal(1, {Real(1), Real(1), Real(1)}), 6);
    TestValue text;
    TestValue args[] = {Str("ab")};
    ASSERT_TRUE(Extension_CallFunction(2, 1, args, &text));
    EXPECT_STREQ(ScriptValue_GetStringText(&text), "sab,");
    TestValue none;
    EXPECT_FALSE(Extension_CallFunction(3, 0, nullptr, &none)) << "no package defines id 3";
    EXPECT_FALSE(Extension_CallFunction(-1, 0, nullptr, &none));
}

// Twenty argument types: sixteen are kept and the definition fails, so the call answers 0.
TEST_F(ExtensionTest, AFunctionOfTwentyArgumentsIsNotDefined)
{
    df.extensions = {Package("Wide", {Function("ext_wide", 0, "sum16", std::vector<uint32_t>(20, 2))})};
    LoadAndPrepare();
    EXPECT_NE(console.text.find("ERROR :: DLL_Define :: function sum16 has too many parameters (limit 16) - has 20\n"),
              std::string::npos)
        << console.text;
    // All twenty arguments are passed, although the call has no defined function to reach.
    std::vector<TestValue> args(20, Real(1));
    EXPECT_EQ(CallReal(0, args), 0);
}

// Initialisation and finalisation: a script of the name first, else the package's
// function, a missing one fatal.
TEST_F(ExtensionTest, InitialisationAndFinalisationRunScriptsOrFunctions)
{
    df.extensions = {Package("Tools", {Function("ext_tick", 0, "tick", {})}, "ext_tick", "scrHello")};
    LoadAndPrepare();
    ASSERT_TRUE(Extension_RunInitFunctions());
    // The library's counter answers 2 because this call is itself the second tick.
    EXPECT_EQ(CallReal(0), 2) << "ext_tick ran once as the initialisation";
    // Removes calls recorded so far, so the list compared below holds the finalisation alone.
    g_calls.clear();
    ASSERT_TRUE(Extension_RunFinalFunctions());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lum_Script_scrHello(0)"}));
    EXPECT_NE(g_lastSelf, nullptr) << "a temporary instance is self";
}

TEST_F(ExtensionTest, AMissingInitialisationOrFinalisationFunctionIsFatal)
{
    df.extensions = {Package("Tools", {Function("ext_tick", 0, "tick", {})}, "ext_start", "ext_end")};
    LoadAndPrepare();
    EXPECT_FALSE(Extension_RunInitFunctions());
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_STREQ(Error_GetLast()->text, "Could not locate initialization function ext_start");
    // Clears the first error, so the second message is tested on its own.
    Error_ResetState();
    EXPECT_FALSE(Extension_RunFinalFunctions());
    EXPECT_STREQ(Error_GetLast()->text, "Could not locate finalization function ext_end");
}

// A damaged chunk is the load error: "Error on load", exit code 1, and no package.
TEST_F(ExtensionTest, ADamagedChunkEndsTheLoad)
{
    df.extensions = {Package("Tools", {Function("ext_call", 0, "sig_111", {2, 2})})};
    struct Case {
        const char* what;
        uint32_t offset, value;
        const char* reason;
    };
    // The package starts at byte 8 of the body, its file at 28, the file's function at 52.
    const Case cases[] = {
        {"package count", 0, 1000, "the package list does not fit its chunk"},
        {"file offset", 24, 0x7FFFFFF0u, "a file lies outside the chunk"},
        {"id", 56, 0x100000, "a function's id 1048576 is above 1048575"},
        {"argument count", 72, 0xFFFFFFF0u, "a function's argument types lie outside the chunk"},
        {"name", 52, 0x7FFFFFF0u, "a function's name lies outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps the damages from adding up.
        datafile::DataFile damaged = df;
        damaged.damage.patches.push_back({"EXTN", c.offset, c.value});
        g_exitCodes.clear();
        Load(damaged);
        EXPECT_EQ(g_exitCodes, std::vector<int32_t>{1});
        ASSERT_NE(Error_GetLast(), nullptr);
        EXPECT_EQ(std::string(Error_GetLast()->text),
                  std::string("Error on load\nThe extension packages are damaged: ") + c.reason + "\n");
        EXPECT_EQ(Extension_FindFunction("ext_call"), -1);
        Error_ResetState();
        // The failed load may have left entries behind; releasing them lets the next case start
        // from an empty state.
        Code_FreeEntries();
        Function_FreeAll();
        Code_Constant_FreeAll();
    }
}

} // namespace extension_test
