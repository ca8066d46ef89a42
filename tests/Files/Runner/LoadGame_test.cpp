// RunnerLoadGame and PrepareGame over writer-made files on disk: the one read, options.ini,
// the debug information, the prepare steps and their failures.
#include "Files/Runner/LoadGame.h"

#include "Files/IO/IO.h"
#include "Files/Option/Options.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Script/Script.h"
#include "Host/System/System.h"
#include "tests/Files/Runner/GameFileFixture.h"
#include "tests/support/DsValues.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace gamefile_test;
namespace fs = std::filesystem;

namespace {

class LoadGameTest : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        folder = fs::temp_directory_path() / ("qv_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "data.win").string();
    }
    void TearDown() override
    {
        GameFileTest::TearDown();
        RunnerLoadGame_SetDataFilePath(nullptr);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string path;
};

TEST_F(LoadGameTest, LoadsTheFileOptionsIniAndDebugInformation)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    ASSERT_TRUE(df.WriteToFile(path));
    ASSERT_TRUE(df.WriteDebugInfoToFile(datafile::DebugInfoPathFor(path)));
    std::ofstream(folder / "options.ini") << "[DEFAULT]\nOrientPortrait=True\n";
    Code_SetCompiledCodeProvider(MinimalProvider);
    RunnerLoadGame_SetDataFilePath(path.c_str());

    ASSERT_TRUE(RunnerLoadGame());
    EXPECT_EQ(RunnerLoadGame_Length(), df.WriteToBytes().size());
    EXPECT_EQ(GameFile_Base, RunnerLoadGame_Data());
    EXPECT_EQ(Code_CompiledFunctionCount(), 5);
    EXPECT_EQ(g_Options.orientation[2], 1);
    ASSERT_NE(Option_GetIni(), nullptr);
    ASSERT_TRUE(DebugInfo_IsLoaded());
    EXPECT_STREQ(DebugInfo_SourceText(1), "score = 5;\n");
    EXPECT_EQ(DebugInfo_SourceText(2), nullptr);
    EXPECT_EQ(DebugInfo_SourceText(4000), nullptr);
    const uint8_t* words = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(DebugInfo_LineTable(0, &words, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(DebugInfo_LineTable(2, &words, &count));

    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    ASSERT_TRUE(PrepareGame());
    // The global script ran at Script_Prepare.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "lum_GlobalScript_init");
}

TEST_F(LoadGameTest, MissingFileShowsTheMessageAndEndsTheGame)
{
    static int ended = 0;
    ended = 0;
    g_LoadGameHooks.gameEnd = [] { ended++; };
    RunnerLoadGame_SetDataFilePath(path.c_str());
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(std::string(Host::Dialog_LastText()), "Unable to find game!!: " + path);
    EXPECT_EQ(RunnerLoadGame_Data(), nullptr);

    // No path at all, headless: no dialog to ask with; the game ends, saying where it looked.
    RunnerLoadGame_SetDataFilePath(nullptr);
    CapturedConsole debug(DebugConsole);
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(ended, 2);
    std::string program;
    Host::Files_GetExecutablePath(program);
    EXPECT_EQ(debug.text, "No game data file: looked for data.win beside the program (" +
                              fs::path(program).parent_path().string() + "/data.win); -game <file> names another\n");
}

TEST_F(LoadGameTest, WithoutAGameFileTheChooserAsksForOneAndCancelEndsTheGame)
{
    static int ended = 0;
    ended = 0;
    g_LoadGameHooks.gameEnd = [] { ended++; };
    std::string chosen = (folder / "j\xC3\xA9u.win").string(); // a name beyond single bytes
    ASSERT_TRUE(datafile::DataFile::Minimal().WriteToFile(chosen));
    Code_SetCompiledCodeProvider(MinimalProvider);
    Error_SetHeadless(false); // a player is there to answer
    Host::Dialog_UseScripted({});
    Host::Dialog_QueueFile(chosen.c_str());
    IO_SetKeyboardString("typed in the chooser");

    RunnerLoadGame_SetDataFilePath(nullptr);
    ASSERT_TRUE(RunnerLoadGame());
    EXPECT_EQ(std::string(RunnerLoadGame_GetDataFilePath()), chosen);
    EXPECT_STREQ(Host::Dialog_LastText(), "All Files (*.*)");
    EXPECT_STREQ(IO_GetKeyboardString(), "");

    RunnerLoadGame_SetDataFilePath(nullptr);
    EXPECT_FALSE(RunnerLoadGame()); // nothing queued: Cancel
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(Runner_ChooseGameFile(), std::nullopt);
    Error_SetHeadless(true);
    Host::Dialog_ResetScripted();
}

TEST_F(LoadGameTest, DamagedFileFailsPrepareGame)
{
    ASSERT_TRUE(datafile::Broken("unknown-chunk")->WriteToFile(path));
    RunnerLoadGame_SetDataFilePath(path.c_str());
    ASSERT_TRUE(RunnerLoadGame());
    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    static int started = 0;
    started = 0;
    g_LoadGameHooks.runStart = [] { started++; };
    EXPECT_FALSE(PrepareGame());
    EXPECT_EQ(started, 0);
}

TEST_F(LoadGameTest, FailingPrepareStepShowsItsTextAndStopsTheSteps)
{
    ASSERT_TRUE(datafile::DataFile::Minimal().WriteToFile(path));
    RunnerLoadGame_SetDataFilePath(path.c_str());
    ASSERT_TRUE(RunnerLoadGame());
    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    static std::vector<std::string> steps;
    steps.clear();
    g_LoadGameHooks.extensionPrepare = [] { steps.push_back("extensions"); return true; };
    g_LoadGameHooks.timelinePrepare = [] { steps.push_back("timelines"); return true; };
    g_LoadGameHooks.objectPrepare = [] { steps.push_back("objects"); return false; };
    g_LoadGameHooks.roomPrepare = [] { steps.push_back("rooms"); };
    g_LoadGameHooks.runStart = [] { steps.push_back("run"); };
    EXPECT_FALSE(PrepareGame());
    EXPECT_EQ(steps, (std::vector<std::string>{"extensions", "timelines", "objects"}));
    EXPECT_STREQ(Host::Dialog_LastText(), "Failed to compile the actions in the objects.");
}

TEST_F(LoadGameTest, PrepareStepsRunInTheirOrder)
{
    ASSERT_TRUE(datafile::DataFile::Minimal().WriteToFile(path));
    RunnerLoadGame_SetDataFilePath(path.c_str());
    ASSERT_TRUE(RunnerLoadGame());
    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    static std::vector<std::string> steps;
    steps.clear();
    g_LoadGameHooks.initSounds = [] { steps.push_back("init sounds"); };
    g_LoadGameHooks.initRooms = [] { steps.push_back("init rooms"); };
    g_LoadGameHooks.initCameras = [] { steps.push_back("cameras"); };
    g_LoadGameHooks.extensionPrepare = [] { steps.push_back("extensions"); return true; };
    g_LoadGameHooks.timelinePrepare = [] { steps.push_back("timelines"); return true; };
    g_LoadGameHooks.objectPrepare = [] { steps.push_back("objects"); return true; };
    g_LoadGameHooks.roomPrepare = [] { steps.push_back("rooms"); };
    g_LoadGameHooks.soundPrepare = [] { steps.push_back("sounds"); return true; };
    g_LoadGameHooks.audioPrepareDefaultGroup = [] { steps.push_back("audio group"); };
    g_LoadGameHooks.runStart = [] { steps.push_back("run"); };
    g_LoadGameHooks.reportAudioStatus = [] { steps.push_back("audio status"); };
    EXPECT_TRUE(PrepareGame());
    EXPECT_EQ(steps, (std::vector<std::string>{"init sounds", "init rooms", "cameras", "extensions", "timelines",
                                               "objects", "rooms", "sounds", "audio group", "run", "audio status"}));
}

TEST_F(LoadGameTest, DamagedDebugInformationIsNotUsed)
{
    std::vector<uint8_t> bytes = datafile::DataFile::Minimal().WriteDebugInfoToBytes();
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    copy[4] ^= 1; // the FORM length
    EXPECT_FALSE(DebugInfo_ReadFile(copy, uint32_t(bytes.size())));
    EXPECT_FALSE(DebugInfo_IsLoaded());
    EXPECT_EQ(DebugInfo_SourceText(0), nullptr);
}

} // namespace
