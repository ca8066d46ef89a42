// Reading the data file from disk with its code in pieces: the occurrence patches come
// out as they do on a file that is all there, whatever the pieces, and a chain that
// leaves the file is refused with the same words at the same point.
#include "tests/Files/Runner/GameFileFixture.h"

#include "support/CapturedConsole.h"

#include <filesystem>

using namespace gamefile_test;
namespace fs = std::filesystem;

namespace game_file_read_test {

constexpr uint32_t kExtra = 5; // the first code entry after the minimal game's own

// The minimal game with six more code entries and chains across them, back and forth:
// a function named after the script (whose index only the chunk pass knows) and a
// variable. Each chain's last operand keeps `lastOperand`.
datafile::DataFile ChainedGame(uint8_t version, uint32_t lastOperand = 0)
{
    datafile::DataFile df = datafile::DataFile::Minimal(version);
    for (uint32_t i = 0; i < 6; i++) {
        datafile::CodeEntry e;
        e.name = "lum_Script_extra" + std::to_string(i);
        e.bytecode.assign(256, 0);
        df.code.push_back(e);
    }
    df.functions.push_back({"scrHello", {{kExtra + 0, 16}, {kExtra + 3, 200}, {kExtra + 1, 40}, {kExtra + 5, 8}}});
    df.variables.push_back({"lives", -1, 0, {{kExtra + 2, 24}, {kExtra + 0, 64}, {kExtra + 4, 120}}});
    for (int i = 0; i < 4; i++) {
        df.code[kExtra + 5].bytecode[8 + 4 + size_t(i)] = uint8_t(lastOperand >> (8 * i));
        df.code[kExtra + 4].bytecode[120 + 4 + size_t(i)] = uint8_t(lastOperand >> (8 * i));
    }
    return df;
}

// One more link than the chain has: the walk follows the last operand.
void OneLinkTooMany(datafile::DataFile& df, bool function)
{
    const bool format15 = df.IsFormat15();
    const uint32_t entry = 1; // lives and scrHello come second in their lists
    const uint32_t count =
        function ? (format15 ? 4 : 0) + 12 * entry + 4 : (format15 ? 12 + 20 * entry + 12 : 12 * entry + 4);
    const size_t links = function ? df.functions[entry].occurrences.size() : df.variables[entry].occurrences.size();
    df.damage.patches.push_back({function ? "FUNC" : "VARI", count, uint32_t(links + 1)});
}

class GameFileReadTest : public GameFileTest {
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        folder = fs::temp_directory_path() /
                 ("qv_read_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "data.win").string();
    }
    void TearDown() override
    {
        GameFile_SetReadPiece(2u << 20);
        RunnerLoadGame_SetDataFilePath(nullptr);
        GameFileTest::TearDown();
        fs::remove_all(folder);
    }

    // Every load starts from the same builtin table, as the one load of a run does.
    void FreshBuiltins()
    {
        Code_FreeEntries();
        Function_FreeAll();
        Code_Constant_FreeAll();
        Function_Add("show_debug_message", ShowDebugMessage, 1);
    }

    // The file loaded from disk in pieces of `piece` bytes: whether the pre-scan and the
    // chunk pass took it, and the block as they left it.
    std::vector<uint8_t> LoadFromDisk(const datafile::DataFile& df, uint32_t piece, bool* scanned, bool* processed)
    {
        FreshBuiltins();
        df.WriteToFile(path);
        GameFile_SetReadPiece(piece);
        RunnerLoadGame_SetDataFilePath(path.c_str());
        EXPECT_TRUE(RunnerLoadGame());
        *scanned = GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length());
        *processed = *scanned && LoadGameData();
        std::vector<uint8_t> bytes(RunnerLoadGame_Data(), RunnerLoadGame_Data() + RunnerLoadGame_Length());
        FreshBuiltins();
        return bytes;
    }

    // The same file loaded from memory, all there at once.
    std::vector<uint8_t> LoadFromMemory(const datafile::DataFile& df, bool* scanned, bool* processed)
    {
        FreshBuiltins();
        *scanned = PreScan(df);
        *processed = *scanned && Process();
        std::vector<uint8_t> bytes = data;
        FreshBuiltins();
        return bytes;
    }

    fs::path folder;
    std::string path;
};

TEST_F(GameFileReadTest, PiecesPatchTheCodeAsTheWholeFileDoes)
{
    for (uint8_t version : {uint8_t(17), uint8_t(14)}) {
        const datafile::DataFile df = ChainedGame(version);
        bool scanned = false, processed = false;
        const std::vector<uint8_t> whole = LoadFromMemory(df, &scanned, &processed);
        ASSERT_TRUE(scanned && processed) << int(version);
        ASSERT_NE(whole, df.WriteToBytes()) << "nothing was patched";
        // Pieces of 8 bytes cut every link; the biggest read the file at once.
        for (uint32_t piece : {8u, 64u, 512u, 2u << 20}) {
            EXPECT_EQ(LoadFromDisk(df, piece, &scanned, &processed), whole) << int(version) << " " << piece;
            EXPECT_TRUE(scanned && processed) << int(version) << " " << piece;
        }
    }
    EXPECT_TRUE(g_exitCodes.empty());
}

TEST_F(GameFileReadTest, AChainThatLeavesTheFileIsRefusedAsOnAWholeFile)
{
    struct Case {
        const char* what;
        bool function;
        uint32_t lastOperand;
        const char* said;
    };
    const Case cases[] = {
        {"a variable past the end", false, 0x07FFFFF0u, "an occurrence of lives lies outside the file"},
        {"a variable before the start", false, 0x08000000u, "an occurrence of lives lies outside the file"},
        {"a function before the start", true, 0x80000000u, "an occurrence of scrHello lies outside the file"},
        {"a function past the end", true, 0x7FFFFFF0u, "an occurrence of scrHello lies outside the file"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df = ChainedGame(17, c.lastOperand);
        OneLinkTooMany(df, c.function);
        bool scannedWhole = false, processedWhole = false;
        CapturedConsole wholeSaid(DebugConsole);
        LoadFromMemory(df, &scannedWhole, &processedWhole);
        EXPECT_EQ(wholeSaid.Count(c.said), 1) << c.what << "\n" << wholeSaid.text;
        // A broken variable chain fails the pre-scan, a function's the chunk pass.
        EXPECT_EQ(scannedWhole, c.function) << c.what;
        EXPECT_FALSE(processedWhole) << c.what;
        for (uint32_t piece : {8u, 64u}) {
            CapturedConsole said(DebugConsole);
            bool scanned = false, processed = false;
            LoadFromDisk(df, piece, &scanned, &processed);
            EXPECT_EQ(said.Count(c.said), 1) << c.what << " " << piece << "\n" << said.text;
            EXPECT_EQ(scanned, scannedWhole) << c.what << " " << piece;
            EXPECT_EQ(processed, processedWhole) << c.what << " " << piece;
        }
    }
}

TEST_F(GameFileReadTest, ABrokenVariableChainIsSaidBeforeTheFaultsOfLaterVariables)
{
    // The chain of lives leaves the file; the variable after it is unknown, which would
    // end the game with a load error had the chain been whole.
    datafile::DataFile df = ChainedGame(17, 0x07FFFFF0u);
    OneLinkTooMany(df, false);
    df.variables.push_back({"nowhere", -1, -6, {}});
    for (uint32_t piece : {64u, 2u << 20}) {
        CapturedConsole said(DebugConsole);
        bool scanned = true, processed = true;
        LoadFromDisk(df, piece, &scanned, &processed);
        EXPECT_FALSE(scanned) << piece;
        EXPECT_EQ(said.Count("an occurrence of lives lies outside the file"), 1) << piece;
        EXPECT_TRUE(g_exitCodes.empty()) << piece;
    }
}

TEST_F(GameFileReadTest, ACodeBodyThatCannotBeReadFailsThePreScanWithTheReason)
{
    FreshBuiltins();
    ChainedGame(17).WriteToFile(path);
    GameFile_SetReadPiece(64);
    RunnerLoadGame_SetDataFilePath(path.c_str());
    ASSERT_TRUE(RunnerLoadGame());
    // The file loses its code before the pre-scan reads it.
    fs::resize_file(path, 8);
    CapturedConsole said(DebugConsole);
    EXPECT_FALSE(GameFile_PreScan(RunnerLoadGame_Data(), RunnerLoadGame_Length()));
    EXPECT_EQ(said.Count("FAILED to load File " + path + "\n"), 1) << said.text;
    EXPECT_FALSE(LoadGameData());
}

} // namespace
