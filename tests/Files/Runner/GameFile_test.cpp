// The container passes over writer-made files: the header by format version, the chunk
// dispatch and its edge cases, the occurrence patches, the link checks and broken files.
#include "tests/Files/Runner/GameFileFixture.h"

#include "Files/Code/ScriptObject.h"
#include "Files/Object/Instance.h"
#include "Files/Run/Run.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"
#include "support/CapturedConsole.h"
#include "tools/datafile/ChunkBuilder.h"

#include <algorithm>

#include <cstring>

using namespace gamefile_test;

namespace game_file_test {

// Builds data files in memory, damages some of them, and runs them through two passes over the
// same bytes. The pre-scan reads the header and resolves the variables; the chunk pass reads
// objects, scripts and rooms and links the code. Process works on the bytes that PreScan left in
// the fixture, so PreScan has to run first. Results are read from global state and from the exit
// codes the hook records, and Code_FreeEntries clears a load before the next one in the same test.
datafile::DataFile HeaderGame(uint8_t version, uint32_t major)
{
    datafile::DataFile df = datafile::DataFile::Minimal(version);
    datafile::Header& h = df.header;
    h.debugByte = 0;
    h.majorVersion = major;
    h.fileName = "well";
    h.configName = "Release";
    h.lastInstanceId = 123456;
    h.lastTileId = 10000042;
    h.gameId = 777;
    for (int i = 0; i < 16; i++) h.guid[size_t(i)] = uint8_t(0xA0 + i);
    h.gameName = "WellGame";
    h.windowWidth = 640;
    h.windowHeight = 360;
    h.infoFlags = 0x1003;
    h.displayName = "Well Game";
    h.featureMask = 0x0200000000000004ull;
    h.steamAppId = 4321;
    h.roomOrder = {3, 1, 2};
    h.frameRate = 30.0f;
    return df;
}

struct HeaderCase {
    uint8_t version;
    uint32_t major;
};

// Combines the loading helpers with a version pair, so the fixture is set up afresh for each pair.
class HeaderTest : public GameFileTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTest, EveryFieldRoundTripsForItsVersion)
{
    const HeaderCase c = GetParam();
    // The pre-scan alone fills the header; the chunk pass is not run here.
    ASSERT_TRUE(PreScan(HeaderGame(c.version, c.major)));
    const GameHeader& h = g_GameHeader;
    const uint8_t v = c.version;
    EXPECT_TRUE(h.loaded);
    EXPECT_EQ(h.generation, 800);
    EXPECT_EQ(h.debugByte, 0);
    EXPECT_EQ(h.formatVersion, v);
    EXPECT_STREQ(h.fileName, "well");
    EXPECT_STREQ(h.configName, "Release");
    EXPECT_EQ(h.lastInstanceId, 123456u);
    EXPECT_EQ(h.lastTileId, 10000042u);
    EXPECT_EQ(h.gameId, 777u);
    EXPECT_EQ(h.guid[0], 0xA0);
    // Below version 8 the room order covers the fields from 36 on.
    if (v >= 8) {
        EXPECT_EQ(h.guid[15], 0xAF);
        EXPECT_STREQ(h.gameName, "WellGame");
        EXPECT_EQ(h.majorVersion, c.major);
        EXPECT_EQ(g_Version2, c.major >= 2);
    }
    // A version 5 header has no window fields, so the defaults 800 by 480 and flags 2 must remain
    // although the game asked for 640 by 360.
    EXPECT_EQ(h.windowWidth, v > 7 ? 640u : 800u);
    EXPECT_EQ(h.windowHeight, v > 7 ? 360u : 480u);
    EXPECT_EQ(h.infoFlags, v > 7 ? 0x1003u : 2u);
    if (v >= 10)
        EXPECT_STREQ(h.displayName, "Well Game");
    else
        EXPECT_EQ(h.displayName, nullptr);
    // Below version 12 the mask has all its bits set, so a test of any feature bit succeeds,
    // whereas a missing Steam id reads as 0.
    EXPECT_EQ(h.featureMask, v >= 12 ? 0x0200000000000004ull : ~uint64_t(0));
    EXPECT_EQ(h.steamAppId, v >= 13 ? 4321u : 0u);
    ASSERT_EQ(h.roomOrderCount, 3u);
    EXPECT_EQ(GameFile_RoomOrderAt(0), 3);
    EXPECT_EQ(GameFile_RoomOrderAt(2), 2);
    EXPECT_EQ(GameFile_RoomOrderAt(3), -1);
    // Both conditions are needed: the pair 14 and 2 has a frame rate, while 14 and 1, 17 and 1,
    // and 13 and 2 have none.
    const bool frameRate = v >= 14 && c.major >= 2;
    EXPECT_EQ(h.hasFrameRate, frameRate);
    if (frameRate) {
        EXPECT_DOUBLE_EQ(h.frameRate, 30.0);
    }
    EXPECT_EQ(g_Format15, v >= 15);
}

// The pairs sit on both sides of the steps checked above, for example 9 and 10 for the display
// name and 11 and 12 for the feature mask. A new step in the format needs a pair on either side of
// it.
INSTANTIATE_TEST_SUITE_P(Versions, HeaderTest,
                         ::testing::Values(HeaderCase{5, 2}, HeaderCase{8, 2}, HeaderCase{9, 1}, HeaderCase{10, 2},
                                           HeaderCase{11, 2}, HeaderCase{12, 2}, HeaderCase{13, 2},
                                           HeaderCase{14, 1}, HeaderCase{14, 2}, HeaderCase{16, 2},
                                           HeaderCase{17, 2}, HeaderCase{17, 1}));

TEST_F(GameFileTest, FrameRateReachesTheFrameTimerOnlyFromTheChunkPass)
{
    // With -1 as the starting value, an early write of the header's 30 during the pre-scan would
    // show.
    g_FrameTimer.SetFPS(-1);
    datafile::DataFile df = HeaderGame(16, 2);
    ASSERT_TRUE(PreScan(df));
    EXPECT_EQ(g_FrameTimer.m_targetFPS, -1);
    ASSERT_TRUE(Process());
    EXPECT_DOUBLE_EQ(g_FrameTimer.m_targetFPS, 30.0);

    // A version-13 header has no frame rate: the timer keeps its own.
    Code_FreeEntries();
    g_FrameTimer.SetFPS(-1);
    ASSERT_TRUE(Load(HeaderGame(13, 2)));
    EXPECT_EQ(g_FrameTimer.m_targetFPS, -1);
    // The frame timer is a global that the fixture does not restore, so the test sets it itself.
    g_FrameTimer.SetFPS(0);
}

TEST_F(GameFileTest, InAWindowClearsTheFullScreenBit)
{
    // Has to be set before the pre-scan, which is where the header is read. The file holds 0x1003,
    // and losing the lowest bit gives 0x1002.
    g_CommandLineInAWindow = true;
    ASSERT_TRUE(PreScan(HeaderGame(17, 2)));
    EXPECT_EQ(g_GameHeader.infoFlags, 0x1002u);
}

TEST_F(GameFileTest, OlderHeadersSetGeneration700InTheChunkPass)
{
    for (const char* tag : {"GEN7", "GENL", "GEN8"}) {
        datafile::DataFile df = datafile::DataFile::Minimal(17);
        // Only the tag of the first chunk changes, not its body. The pre-scan accepts all three
        // tags and reports 800; the drop to 700 for the older two comes with the chunk pass.
        df.chunkOrder[0] = tag;
        ASSERT_TRUE(PreScan(df)) << tag;
        EXPECT_EQ(g_GameHeader.generation, 800) << tag;
        ASSERT_TRUE(Process()) << tag;
        EXPECT_EQ(g_GameHeader.generation, std::strcmp(tag, "GEN8") == 0 ? 800 : 700) << tag;
        Code_FreeEntries();
    }
}

TEST_F(GameFileTest, HeaderThatCannotHoldItsFieldsIsRefused)
{
    datafile::DataFile df = HeaderGame(17, 2);
    df.damage.cutChunks.push_back({"GEN8", 100});
    EXPECT_FALSE(PreScan(df));
    EXPECT_FALSE(g_GameHeader.loaded);

    // A room count that runs past the chunk.
    datafile::DataFile counted = HeaderGame(17, 2);
    counted.damage.patches.push_back({"GEN8", 128, 0x40000000u});
    EXPECT_FALSE(PreScan(counted));
}

// ---- container and dispatch ----

TEST_F(GameFileTest, FormLengthOneByteShortReadsNothingAndFails)
{
    // These kinds break the container itself, so neither pass may read a single chunk. The counts
    // are checked after the chunk pass to show that it, too, left the tables empty.
    for (const char* kind : {"form-short", "form-long", "form-zero", "truncated"}) {
        EXPECT_FALSE(PreScan(*datafile::Broken(kind))) << kind;
        EXPECT_FALSE(g_GameHeader.loaded) << kind;
        EXPECT_EQ(GameFile_StringCount(), 0u) << kind;
        EXPECT_FALSE(Process()) << kind;
        EXPECT_EQ(Script_GetCount(), 0) << kind;
        EXPECT_EQ(Object_Count(), 0) << kind;
        EXPECT_EQ(Room_OrderCount(), 0) << kind;
        Code_FreeEntries();
    }
}

TEST_F(GameFileTest, ZeroLengthChunksAreSkippedWhateverTheirTag)
{
    // OBJT, CODE and GMEN written empty, and an empty chunk with an unknown tag. Nothing
    // else names the code, so the file stays whole.
    datafile::DataFile df = datafile::DataFile::Minimal();
    // The occurrence chains of functions and variables point into the code, which is about to be
    // written empty, so they have to go as well.
    df.functions.clear();
    df.variables.clear();
    df.damage.emptyChunks = {"OBJT", "CODE", "GMEN"};
    df.extraChunks.push_back({"ZZZZ", {}, nullptr, 3});
    EXPECT_TRUE(Load(df));
    EXPECT_EQ(Object_Count(), 0);
    EXPECT_FALSE(GameFile_HasCode());
    EXPECT_EQ(GameFile_GameEndCount(), 0u);
    EXPECT_EQ(Script_GetCount(), 1);
}

TEST_F(GameFileTest, UnknownTagFailsThePassButEveryChunkIsRead)
{
    ASSERT_TRUE(PreScan(*datafile::Broken("unknown-chunk")));
    // The failure is remembered while the walk goes on: the object, the script and the init entry
    // below were still read.
    EXPECT_FALSE(Process());
    EXPECT_EQ(Object_Count(), 1);
    EXPECT_EQ(Script_GetCount(), 1);
    EXPECT_EQ(GameFile_GlobalInitCount(), 1u);
}

TEST_F(GameFileTest, TwoChunksWithOneTagAreBothReadInFileOrder)
{
    // A second object chunk with no objects, after the first or before it: the later wins.
    for (bool after : {true, false}) {
        datafile::DataFile df = datafile::DataFile::Minimal();
        int objt = int(std::find(df.chunkOrder.begin(), df.chunkOrder.end(), "OBJT") - df.chunkOrder.begin());
        // The body is four zero bytes, an object count of 0. Placed after the real chunk it
        // replaces the table and leaves 0 objects; placed before, it is replaced and 1 remains.
        df.extraChunks.push_back({"OBJT", {0, 0, 0, 0}, nullptr, after ? objt + 1 : objt});
        ASSERT_TRUE(Load(df)) << after;
        EXPECT_EQ(Object_Count(), after ? 0 : 1) << after;
        Code_FreeEntries();
    }
}

TEST_F(GameFileTest, RefusingReaderFailsThePass)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.patches.push_back({"OBJT", 0, 0x10000000u}); // an object count the chunk cannot hold
    // The pre-scan does not read objects, so the bad count goes unnoticed until the chunk pass.
    ASSERT_TRUE(PreScan(df));
    EXPECT_FALSE(Process());
    EXPECT_EQ(Object_Count(), 0);
}

TEST_F(GameFileTest, TheChunkPassReadsTheRoomsAndTheRoomOrder)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.rooms = {datafile::Room{}, datafile::Room{}};
    df.rooms[1]->name = "rmSecond";
    // The order differs from the table order, so a first room of 1 can only come from the order
    // list.
    df.header.roomOrder = {1, 0};
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "ROOM");
    ASSERT_TRUE(Load(df));
    EXPECT_EQ(Room_GetCount(), 2);
    EXPECT_STREQ(Room_GetName(1), "rmSecond");
    EXPECT_EQ(Room_First(), 1);
    EXPECT_EQ(Room_OrderCount(), 2);
}

TEST_F(GameFileTest, ChunkThatRunsPastTheFileFailsBothPasses)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.patches.push_back({"GMEN", 0, 0}); // keep the body; damage the length below
    df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
        // The length follows the four-byte tag, lowest byte first. Setting its top byte to 0x7F
        // makes the length at least 0x7F000000, far beyond the end of the file.
        size_t at = layout.Find("GMEN")->offset + 4;
        bytes[at + 3] = 0x7F;
    };
    EXPECT_FALSE(PreScan(df));
    EXPECT_FALSE(Process());
}

TEST_F(GameFileTest, VariableChunkOf31BytesIsRefused)
{
    EXPECT_FALSE(PreScan(*datafile::Broken("short-vari")));
}

struct BrokenCase {
    const char* kind;
    bool scans;
    bool processes;
};

TEST_F(GameFileTest, BrokenFilesFailCleanlyOrLoad)
{
    Link();
    // The two flags are the expected results of the pre-scan and the chunk pass, and they show
    // which pass reads the broken part. A short variable chunk fails the first only, a bad object
    // offset the second only.
    const BrokenCase cases[] = {
        {"unknown-chunk", true, false},
        {"repeated-chunk", true, true},      {"short-vari", false, true},
        {"bad-string-offset", false, false}, {"bad-object-offset", true, false},
        {"bad-code-index", true, true},      {"huge-count", true, false},
        {"optn-version3", true, false},      {"bad-function-address", true, false},
    };
    for (const BrokenCase& c : cases) {
        Code_FreeEntries();
        // Freeing the entries also drops the link, so it has to be made again for each file.
        Link();
        EXPECT_EQ(PreScan(*datafile::Broken(c.kind)), c.scans) << c.kind;
        // Runs even after a failed pre-scan, since the chunk pass must cope with the same bytes by
        // itself.
        EXPECT_EQ(Process(), c.processes) << c.kind;
    }
    Code_FreeEntries();
    EXPECT_TRUE(g_exitCodes.empty());
}

// The fuzz targets' richest seed: every chunk the writer knows reads without a damage
// message, with the compiled table and without it.
TEST_F(GameFileTest, TheRichGameLoadsWhole)
{
    for (uint8_t version : {uint8_t(16), uint8_t(17)})
        for (bool compiled : {true, false}) {
            SCOPED_TRACE(std::to_string(version) + (compiled ? " compiled" : " bytecode"));
            if (compiled) Link();
            CapturedConsole console(DebugConsole);
            EXPECT_TRUE(Load(datafile::DataFile::Rich(version)));
            // A successful load is not proof enough, because some damage, such as a string record
            // that is too long, does not fail a pass.
            EXPECT_EQ(console.text.find("damaged"), std::string::npos) << console.text;
            EXPECT_GT(Room_GetCount(), 2);
            EXPECT_TRUE(g_exitCodes.empty()) << (Error_GetLast() ? Error_GetLast()->text : "");
            Code_FreeEntries();
            // Without this the next bytecode round would still find the compiled table of the
            // round before.
            Code_SetCompiledCodeProvider(nullptr);
            Room_FreeAll();
            Object_FreeTable();
        }
}

// ---- occurrence patches ----

TEST_F(GameFileTest, FunctionAndVariableOccurrencesArePatchedInPlace)
{
    // One version from each side of 15, where the place of the bytecode is found differently;
    // CodeAt hides that difference.
    for (uint8_t version : {uint8_t(17), uint8_t(14)}) {
        datafile::DataFile df = datafile::DataFile::Minimal(version);
        ASSERT_TRUE(Load(df)) << int(version);
        int32_t index = -1;
        ASSERT_TRUE(Function_Find("show_debug_message", &index));
        // scrHello: push.s, then call.i at byte 8 whose operand names the builtin.
        EXPECT_EQ(Word(CodeAt(0) + 12), uint32_t(index));

        int32_t score = version >= 15 ? VARIABLE_SLOT_BASE + 0 : VARIABLE_SLOT_BASE + 0;
        // Create: pop.v at byte 4, operand at 8; Step: push.v at 0, operand at 4. The top
        // bits of each reference stay.
        uint32_t keep = version >= 15 ? 0xF0000000u : 0xE0000000u;
        // The reference 0xA0000000 uses bits 31 and 29, which both masks keep. The bits below held
        // the distance to the next occurrence and now hold the variable's id.
        EXPECT_EQ(Word(CodeAt(1) + 8), (0xA0000000u & keep) | uint32_t(score)) << int(version);
        EXPECT_EQ(Word(CodeAt(2) + 4), (0xA0000000u & keep) | uint32_t(score)) << int(version);
        EXPECT_STREQ(Variable_GetName(nullptr, TARGET_SELF, score), "score");
        Code_FreeEntries();
    }
}

TEST_F(GameFileTest, OccurrenceCountBeyondTheFileIsDamage)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.patches.push_back({"FUNC", 8, 0xFFFFFFFFu}); // the occurrence count
    // Functions are patched in the chunk pass, so the pre-scan still succeeds.
    ASSERT_TRUE(PreScan(df));
    EXPECT_FALSE(Process());
}

// The minimal file's call, renamed to a builtin no family registers.
datafile::DataFile CallingAnUnknownBuiltin()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    // Only the name changes. The occurrences stay, so the chain is still walked and its operands
    // are patched with whatever the lookup gives.
    df.functions[0].name = "no_such_builtin";
    return df;
}

TEST_F(GameFileTest, UnknownFunctionShowsTheLoadErrorAndExitsWithOne)
{
    Function_FreeAll();
    ASSERT_TRUE(PreScan(CallingAnUnknownBuiltin()));
    // The exit hook records the code and returns, so the pass carries on after the error. Its
    // result is not what this test is about.
    Process();
    ASSERT_EQ(g_exitCodes.size(), 1u);
    EXPECT_EQ(g_exitCodes[0], 1);
    EXPECT_EQ(g_ExitCode, 1);
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_STREQ(Error_GetLast()->text, "Error on load\nUnable to find function no_such_builtin\n");
}

TEST_F(GameFileTest, UnknownVariableShowsTheLoadErrorAndExitsWithOne)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.variables[0].id = -6; // look up only: no such name anywhere
    df.variables[0].name = "nowhere";
    // Variables are resolved here, so the error appears without a chunk pass.
    PreScan(df);
    ASSERT_EQ(g_exitCodes.size(), 1u);
    EXPECT_EQ(g_exitCodes[0], 1);
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_STREQ(Error_GetLast()->text, "Error on load\nUnable to find variable nowhere\n");
}

TEST_F(GameFileTest, UnderALauncherTheLoadErrorEndsTheGameInstead)
{
    // Starting from no room change, the end-of-game code below can only have been set by the load.
    g_RoomChangeCode = ROOM_CHANGE_NONE;
    g_LaunchedByLauncher = true;
    Function_FreeAll();
    ASSERT_TRUE(PreScan(CallingAnUnknownBuiltin()));
    EXPECT_TRUE(Process()); // the walk goes on with index -1
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_END_GAME);
    EXPECT_TRUE(g_exitCodes.empty());
    // The index -1 fills the whole operand: unlike a variable, a function reference keeps none of
    // its old top bits.
    EXPECT_EQ(Word(CodeAt(0) + 12), 0xFFFFFFFFu);
    // The fixture's TearDown does not touch these two globals, so later tests depend on this
    // reset.
    g_LaunchedByLauncher = false;
    g_RoomChangeCode = ROOM_CHANGE_NONE;
}

// ---- the compiled link ----

TEST_F(GameFileTest, CodeEntriesBindTheCompiledTableByPosition)
{
    Link();
    ASSERT_TRUE(Load(datafile::DataFile::Minimal()));
    EXPECT_TRUE(g_exitCodes.empty());
    EXPECT_EQ(Code_CompiledFunctionCount(), 5);
    // Entry 2 is the step event, third in the data file and third in the compiled table. Running
    // it must reach the function at that same position.
    CCode code(2, 0);
    EXPECT_STREQ(code.m_name, "lum_Object_objMain_Step_0");
    Code_Run(nullptr, nullptr, &code, nullptr, nullptr);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0], "lum_Object_objMain_Step_0");
    EXPECT_EQ(Code_GetLink()->stackTraceHead, &g_pStackTraceHead);
}

// The names are right and only the count is one short, which isolates the count check.
void ShortProvider(CompiledCodeLink* link)
{
    link->functions = kMinimalTable;
    link->functionCount = 4;
}

// Entries 1 and 2 have changed places while the count stays 5, so nothing but comparing names by
// position can tell the tables apart.
const CompiledFunction kSwapped[] = {
    {"lum_Script_scrHello", Compiled<0>},     {"lum_Object_objMain_Step_0", Compiled<2>},
    {"lum_Object_objMain_Create_0", Compiled<1>}, {"lum_GlobalScript_init", Compiled<3>},
    {"lum_GameEnd_0", Compiled<4>},
};
void SwappedProvider(CompiledCodeLink* link)
{
    link->functions = kSwapped;
    link->functionCount = 5;
}

TEST_F(GameFileTest, CompiledTableOfAnotherGameIsRefused)
{
    struct Case {
        CompiledCodeProvider provider;
        const char* message;
    } cases[] = {
        {ShortProvider, "Error on load\nThe data file has 5 code entries; the compiled game has 4\n"},
        {SwappedProvider, "Error on load\nCode entry 1 is lum_Object_objMain_Create_0 in the data file but "
                          "lum_Object_objMain_Step_0 in the compiled game\n"},
    };
    for (const Case& c : cases) {
        Code_FreeEntries();
        Error_ResetState();
        g_exitCodes.clear();
        Link(c.provider);
        // The table is not compared until the chunk pass, so the pre-scan succeeds for both
        // providers.
        ASSERT_TRUE(PreScan(datafile::DataFile::Minimal()));
        EXPECT_FALSE(Process());
        ASSERT_EQ(g_exitCodes.size(), 1u);
        EXPECT_EQ(g_exitCodes[0], 1);
        EXPECT_STREQ(Error_GetLast()->text, c.message);
    }
}

// The load writes into this array, so it cannot be const, and a null name ends it. The expected
// ids replace the starting numbers: slot 2 of lives becomes VARIABLE_SLOT_BASE + 2, and x gets its
// builtin id.
CompiledVariableName g_linkVariables[] = {{"score", 0}, {"x", -1}, {"lives", 2}, {nullptr, 0}};
// The starting -7 differs from the -1 of a failed lookup, so a -1 afterwards proves that the entry
// was visited and not found.
CompiledBuiltinId g_linkBuiltins[] = {{"show_debug_message", -7}, {"no_such_builtin", -7}, {nullptr, 0}};
bool GetX(CInstance*, int32_t, ScriptValue*) { return true; }

// Three names with two globals: score and x are global, and lives belongs to instances only.
void NamedProvider(CompiledCodeLink* link)
{
    MinimalProvider(link);
    link->globalCount = 2;
    link->instanceCount = 3;
    link->variables = g_linkVariables;
    link->builtins = g_linkBuiltins;
}

TEST_F(GameFileTest, LinkNamesGetTheirIdsAndIndexes)
{
    // Must be registered before the load, which looks the name up while linking.
    Variable_BuiltIn_Add("x", GetX, nullptr);
    Link(NamedProvider);
    ASSERT_TRUE(Load(datafile::DataFile::Minimal()));
    EXPECT_EQ(g_linkVariables[0].id, VARIABLE_SLOT_BASE + 0);
    EXPECT_EQ(g_linkVariables[1].id, Variable_BuiltIn_Find("x"));
    EXPECT_EQ(g_linkVariables[2].id, VARIABLE_SLOT_BASE + 2);
    int32_t index = -1;
    Function_Find("show_debug_message", &index);
    EXPECT_EQ(g_linkBuiltins[0].index, index);
    EXPECT_EQ(g_linkBuiltins[1].index, -1);
    ASSERT_NE(g_pGlobal, nullptr);
    EXPECT_EQ(g_pGlobal->m_slotCount, 3u);
    EXPECT_EQ(Variable_FindGlobalName("lives"), -1); // only the first two are globals
    // x keeps its place among the global names even though its link id is that of the builtin.
    EXPECT_EQ(Variable_FindGlobalName("x"), 1);
    Variable_BuiltIn_FreeAll();
}

// ---- lists kept for later ----

TEST_F(GameFileTest, StringsAndCodeListsAreKept)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    // The empty string in the middle shows that an empty entry is a real one, with length 0, while
    // an index past the end gives null.
    df.strings = {"Hello", "", "world"};
    df.globalInit = {3, 0};
    ASSERT_TRUE(Load(df));
    ASSERT_GE(GameFile_StringCount(), 3u);
    // Starts at a value that none of these strings has, so a length that was not written would
    // show.
    uint32_t length = 99;
    EXPECT_STREQ(GameFile_StringAt(0, &length), "Hello");
    EXPECT_EQ(length, 5u);
    EXPECT_STREQ(GameFile_StringAt(1, &length), "");
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(GameFile_StringAt(2), "world");
    EXPECT_EQ(GameFile_StringAt(100000), nullptr);
    ASSERT_EQ(GameFile_GlobalInitCount(), 2u);
    EXPECT_EQ(GameFile_GlobalInitAt(1), 0);
    // Entry 0 is a valid index, which is why the end of the list is marked by -1.
    EXPECT_EQ(GameFile_GlobalInitAt(2), -1);
    ASSERT_EQ(GameFile_GameEndCount(), 1u);
    EXPECT_EQ(GameFile_GameEndAt(0), 4);
}

TEST_F(GameFileTest, StringRecordRunningPastTheFileReadsAsNone)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.damage.corrupt = [](std::vector<uint8_t>& bytes, const datafile::Layout& layout) {
        size_t body = layout.Find("STRG")->bodyOffset;
        // The chunk body starts with the string count, and the offset of string 0 follows at byte
        // 4, lowest byte first. The offset counts from the start of the file, so it can index the
        // bytes directly.
        uint32_t entry = uint32_t(bytes[body + 4]) | uint32_t(bytes[body + 5]) << 8 |
                         uint32_t(bytes[body + 6]) << 16 | uint32_t(bytes[body + 7]) << 24;
        bytes[entry + 3] = 0x7F; // string 0 claims a huge length
    };
    // One bad string does not fail the load; it just reads as null.
    ASSERT_TRUE(Load(df));
    EXPECT_EQ(GameFile_StringAt(0), nullptr);
}

// ---- reset ----

TEST_F(GameFileTest, ResetLeavesNothingOfTheOldFile)
{
    // With the table linked, the null global object and link below show that the reset removed
    // them.
    Link();
    ASSERT_TRUE(Load(HeaderGame(17, 2)));
    Code_FreeEntries();
    EXPECT_EQ(GameFile_Base, nullptr);
    EXPECT_FALSE(g_GameHeader.loaded);
    // The file said 640, so 800 means that the header went back to its defaults.
    EXPECT_EQ(g_GameHeader.windowWidth, 800u);
    EXPECT_EQ(Script_GetCount(), 0);
    EXPECT_EQ(GameFile_StringCount(), 0u);
    EXPECT_EQ(g_pGlobal, nullptr);
    EXPECT_EQ(Code_GetLink(), nullptr);
    // And a second load works as the first did (restart).
    Link();
    // A different version from the first load, so the 16 below cannot be left over from the old
    // header.
    EXPECT_TRUE(Load(HeaderGame(16, 2)));
    EXPECT_EQ(g_GameHeader.formatVersion, 16);
}

}  // namespace game_file_test
