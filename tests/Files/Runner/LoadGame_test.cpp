// RunnerLoadGame and PrepareGame over writer-made files on disk: the one read, options.ini,
// the debug information, the prepare steps and their failures.
#include "Files/Runner/LoadGame.h"

#include "Files/Debug/Console.h"
#include "Files/IO/IO.h"
#include "Files/Option/Options.h"
#include "Files/Room/Room.h"
#include "Files/Run/Run.h"
#include "Files/Runner/DebugInfo.h"
#include "Files/Script/Script.h"
#include "Host/System/System.h"
#include "support/CaptureConsole.h"
#include "support/CapturedConsole.h"
#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound_Main.h"
#include "tests/Files/Runner/GameFileFixture.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

using namespace gamefile_test;
namespace fs = std::filesystem;

namespace load_game_test {

// The minimal game with a room to start in, holding one objMain.
datafile::DataFile WithFirstRoom(datafile::DataFile df)
{
    // df is a by-value parameter, so the room goes into the returned file and not into one the
    // caller still holds.
    df.AddFirstRoom();
    return df;
}

// Start-up's announcements.
CaptureConsole g_startup;

// Each test works in a folder of its own on disk. SetUp only creates the folder and fills in path;
// writing data.win and passing the path to the loader is left to the test, so a test can also run
// with the file absent.
class LoadGameTest : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        // The test's name keeps the folders of different tests apart. The seed is 0 unless gtest
        // shuffles, so the same name can come back in a later run.
        folder = fs::temp_directory_path() / ("qv_load_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left, such as an options.ini that would change the
        // next load. A folder that does not exist is no error here.
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "data.win").string();
    }
    void TearDown() override
    {
        // The rooms, the run flag and the room change code are global, so a game prepared by one
        // test would otherwise carry over into the next.
        Run_FreeRooms();
        g_RunFlag = false;
        g_RoomChangeCode = ROOM_CHANGE_NONE;
        // PrepareGame opened the mixer's default context.
        Sound_End();
        GameFileTest::TearDown();
        // Takes back the path before its folder is deleted, so that no later load starts from a
        // file that is gone.
        RunnerLoadGame_SetDataFilePath(nullptr);
        fs::remove_all(folder);
    }
    fs::path folder;
    std::string path;
};

TEST_F(LoadGameTest, LoadsTheFileOptionsIniAndDebugInformation)
{
    datafile::DataFile df = WithFirstRoom(datafile::DataFile::Minimal());
    ASSERT_TRUE(df.WriteToFile(path));
    ASSERT_TRUE(df.WriteDebugInfoToFile(datafile::DebugInfoPathFor(path)));
    // The stream is a temporary: it is flushed and closed at the end of this statement, before
    // RunnerLoadGame reads the file.
    std::ofstream(folder / "options.ini") << "[DEFAULT]\nOrientPortrait=True\n";
    Code_SetCompiledCodeProvider(MinimalProvider);
    RunnerLoadGame_SetDataFilePath(path.c_str());

    ASSERT_TRUE(RunnerLoadGame());
    EXPECT_EQ(RunnerLoadGame_Length(), df.WriteToBytes().size());
    // Compares pointers, not contents: the game file's base has to be the very buffer that was
    // loaded.
    EXPECT_EQ(GameFile_Base, RunnerLoadGame_Data());
    EXPECT_EQ(Code_CompiledFunctionCount(), 5);
    EXPECT_EQ(g_Options.orientation[2], 1);
    ASSERT_NE(Option_GetIni(), nullptr);
    ASSERT_TRUE(DebugInfo_IsLoaded());
    EXPECT_STREQ(DebugInfo_SourceText(1), "score = 5;\n");
    // An index without source text gives a null pointer, not an empty string, however large the
    // index is.
    EXPECT_EQ(DebugInfo_SourceText(2), nullptr);
    EXPECT_EQ(DebugInfo_SourceText(4000), nullptr);
    const uint8_t* words = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(DebugInfo_LineTable(0, &words, &count));
    EXPECT_EQ(count, 2u);
    EXPECT_FALSE(DebugInfo_LineTable(2, &words, &count));

    // The pre-scan sits between loading and PrepareGame, as in the other tests here that prepare a
    // game.
    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    ASSERT_TRUE(PrepareGame());
    // The global script ran at Script_Prepare, then the first room started.
    ASSERT_EQ(g_calls.size(), 2u);
    EXPECT_EQ(g_calls[0], "lum_GlobalScript_init");
    EXPECT_EQ(g_calls[1], "lum_Object_objMain_Create_0");
    EXPECT_EQ(g_CurrentRoomIndex, 0);
}

TEST_F(LoadGameTest, MissingFileShowsTheMessageAndEndsTheGame)
{
    // The path is named but nothing was written there; SetUp made an empty folder.
    RunnerLoadGame_SetDataFilePath(path.c_str());
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_END_GAME);
    EXPECT_EQ(std::string(Host::Dialog_LastText()), "Unable to find game!!: " + path);
    EXPECT_EQ(RunnerLoadGame_Data(), nullptr);

    // No path at all, headless: no dialog to ask with; the game ends, saying where it looked.
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    RunnerLoadGame_SetDataFilePath(nullptr);
    CapturedConsole debug(DebugConsole);
    EXPECT_FALSE(RunnerLoadGame());
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_END_GAME);
    std::string program;
    Host::Files_GetExecutablePath(program);
    // The expected folder is taken from the running program, so the check holds wherever the test
    // binary lies.
    EXPECT_EQ(debug.text, "No game data file: looked for data.win beside the program (" +
                              fs::path(program).parent_path().string() + "/data.win); -game <file> names another\n");
}

TEST_F(LoadGameTest, WithoutAGameFileTheChooserAsksForOneAndCancelEndsTheGame)
{
    // The two escaped bytes are one UTF-8 letter. The letter after them must not be a hex digit,
    // or the compiler would read it as part of the second escape.
    std::string chosen = (folder / "j\xC3\xA9u.win").string(); // a name beyond single bytes
    // The file needs no first room, since this test loads it and never calls PrepareGame.
    ASSERT_TRUE(datafile::DataFile::Minimal().WriteToFile(chosen));
    Code_SetCompiledCodeProvider(MinimalProvider);
    Error_SetHeadless(false); // a player is there to answer
    Host::Dialog_UseScripted({});
    // Just one answer is queued: the first load uses it up and the second finds none.
    Host::Dialog_QueueFile(chosen.c_str());
    // Stands for keys pressed while the chooser was open; the load has to leave the string empty
    // so that the game does not start with them.
    IO_SetKeyboardString("typed in the chooser");

    RunnerLoadGame_SetDataFilePath(nullptr);
    ASSERT_TRUE(RunnerLoadGame());
    EXPECT_EQ(std::string(RunnerLoadGame_GetDataFilePath()), chosen);
    EXPECT_STREQ(Host::Dialog_LastText(), "All Files (*.*)");
    EXPECT_STREQ(IO_GetKeyboardString(), "");

    // The chosen file has become the data file path, so it must be cleared or the next load would
    // not ask again.
    RunnerLoadGame_SetDataFilePath(nullptr);
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    EXPECT_FALSE(RunnerLoadGame()); // nothing queued: Cancel
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_END_GAME);
    EXPECT_EQ(Runner_ChooseGameFile(), std::nullopt);
    Error_SetHeadless(true);
    Host::Dialog_ResetScripted();
}

// A chunk the pass refuses: the box a player sees, with the file's path, and no run.
TEST_F(LoadGameTest, DamagedFileFailsPrepareGameWithTheBox)
{
    // Both kinds still load and pass the pre-scan; it is PrepareGame that refuses them.
    for (const char* kind : {"unknown-chunk", "bad-object-offset"}) {
        ASSERT_TRUE(datafile::Broken(kind)->WriteToFile(path));
        RunnerLoadGame_SetDataFilePath(path.c_str());
        ASSERT_TRUE(RunnerLoadGame());
        ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
        // Made anew for each kind and only after loading, so the count of one below covers
        // PrepareGame's output alone.
        CapturedConsole debug(DebugConsole);
        EXPECT_FALSE(PrepareGame()) << kind;
        EXPECT_EQ(std::string(Host::Dialog_LastText()), "Unable to find game!!: " + path) << kind;
        EXPECT_EQ(debug.Count("Unable to find game!!: " + path + "\n"), 1) << "the box's line, all a headless run shows";
        EXPECT_FALSE(g_RunFlag);
        EXPECT_EQ(Run_Room, nullptr);
        // TearDown runs once, after the loop, so the code entries are freed here before the next
        // kind is loaded.
        Code_FreeEntries();
    }
}

TEST_F(LoadGameTest, NoFirstRoomToStartInFailsPrepareGameWithItsMessage)
{
    struct Case {
        std::vector<uint32_t> order;
        const char* message;
    };
    // In both cases the file does hold a room. What counts is the first entry of the room order:
    // there is none in the first case, and in the second it is 3, an index with no room.
    const Case cases[] = {
        {{}, "The game data file has no room to start in: its room order is empty"},
        {{3}, "The game data file has no room to start in: the room order begins with room 3, which the file "
              "does not hold"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df = WithFirstRoom(datafile::DataFile::Minimal());
        // Replaces the order after the room was added, so the room itself stays in the file.
        df.header.roomOrder = c.order;
        ASSERT_TRUE(df.WriteToFile(path));
        Code_SetCompiledCodeProvider(MinimalProvider);
        RunnerLoadGame_SetDataFilePath(path.c_str());
        ASSERT_TRUE(RunnerLoadGame());
        ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
        EXPECT_FALSE(PrepareGame());
        EXPECT_STREQ(Host::Dialog_LastText(), c.message);
        EXPECT_FALSE(g_RunFlag);
        EXPECT_EQ(Run_Room, nullptr);
        Code_FreeEntries();
    }
}

TEST_F(LoadGameTest, PrepareStepsRunInTheirOrder)
{
    ASSERT_TRUE(WithFirstRoom(datafile::DataFile::Minimal()).WriteToFile(path));
    RunnerLoadGame_SetDataFilePath(path.c_str());
    ASSERT_TRUE(RunnerLoadGame());
    ASSERT_TRUE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    g_startup.text.clear();
    tagIConsole* saved = StartupConsole;
    // The result is kept in a variable and the console put back before anything is checked, so a
    // failed check cannot leave the global pointing at the capture.
    StartupConsole = &g_startup;
    bool prepared = PrepareGame();
    StartupConsole = saved;
    EXPECT_TRUE(prepared);
    const char* const order[] = {"initialise everything!", "Extension_Prepare()", "Code_Constant_Prepare()", "Script_Prepare()", "TimeLine_Prepare()",
                                 "Object_Prepare()", "Preparing 1 objects", "Room_Prepare()",
                                 "Sound_Prepare()", "Run_Start"};
    size_t at = 0;
    for (const char* expected : order) {
        // Each search starts where the previous text was found, so a step announced too early is
        // reported as missing. After a miss the position stays put, and the remaining steps are
        // still checked against the last one found.
        size_t found = g_startup.text.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << " after position " << at << " in\n" << g_startup.text;
        if (found != std::string::npos) at = found;
    }
    EXPECT_NE(HTTP_FirstRequest(), nullptr) << "the audio system's status is posted after the run starts";
    HTTP_FreeRequests();
}

TEST_F(LoadGameTest, DamagedDebugInformationIsNotUsed)
{
    std::vector<uint8_t> bytes = datafile::DataFile::Minimal().WriteDebugInfoToBytes();
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size()));
    std::memcpy(copy, bytes.data(), bytes.size());
    // Flipping the lowest bit always changes the byte by one, for example 0x64 to 0x65 or 0x65 to
    // 0x64, so the stored length no longer fits the data.
    copy[4] ^= 1; // the FORM length
    EXPECT_FALSE(DebugInfo_ReadFile(copy, uint32_t(bytes.size())));
    EXPECT_FALSE(DebugInfo_IsLoaded());
    EXPECT_EQ(DebugInfo_SourceText(0), nullptr);
}

} // namespace
