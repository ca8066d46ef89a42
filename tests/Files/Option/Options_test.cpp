// The OPTN chunk in both layouts with its named extra values, and options.ini [DEFAULT].
#include "Files/Option/Options.h"

#include "Files/Base/Clock.h"
#include "Files/Base/IniFile.h"
#include "Files/Physics/Physics.h"
#include "Files/Runner/CommandLine.h"
#include "support/CapturedConsole.h"
#include "tests/Files/Runner/GameFileFixture.h"

#include <cstring>

using namespace gamefile_test;

namespace {

// Builds a game of format version 17 whose options differ from one another, so that a reader
// mixing up two fields fails. major goes to the header, because some options depend on it as well
// as on the OPTN chunk.
datafile::DataFile OptionsGame(bool oldLayout, uint32_t major)
{
    datafile::DataFile df = datafile::DataFile::Minimal(17);
    df.header.majorVersion = major;
    datafile::Options& o = df.options;
    o.oldLayout = oldLayout;
    // The flags for the cursor and for Alt+Enter are left out on purpose, so the round trip checks
    // cleared bits as well as set ones. Bits 10 and 23 are written by number and arrive as
    // flags10to14[0] and flag23.
    o.flags = datafile::kOptFullScreen | datafile::kOptNewAudio | datafile::kOptFreezeInactive |
              datafile::kOptErrorsFatal | datafile::kOptChangeDisplayMode | datafile::kOptFileAccessOutside |
              (1u << 10) | (1u << 23);
    o.valueAt16 = 7;
    o.windowColour = 0x123456;
    o.colourDepth = 2;
    o.resolution = 4;
    o.frequency = 3;
    o.option8Value = 9;
    o.valueAt40 = 11;
    o.text = "note";
    o.valueAt56 = 0;
    // The "@@" entries stand among the ordinary ones. Once they are taken out the rest must close
    // up in order: VersionMajor 0, MY_CONSTANT 1, VersionMinor 2.
    o.constants = {{"@@SleepMargin", "25"},
                   {"VersionMajor", "3"},
                   {"@@DrawColour", "0x00ff00"},
                   {"MY_CONSTANT", "5"},
                   {"VersionMinor", "7"}};
    return df;
}

// The parameter is true for the old layout of the chunk and false for the new one.
class OptionsTest : public GameFileTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OptionsTest, BothLayoutsRoundTrip)
{
    const bool oldLayout = GetParam();
    ASSERT_TRUE(Load(OptionsGame(oldLayout, 1)));
    const GameOptions& o = g_Options;
    EXPECT_TRUE(o.fullScreen);
    EXPECT_TRUE(o.newAudio);
    EXPECT_FALSE(o.showCursor);
    EXPECT_TRUE(o.freezeWhenInactive);
    EXPECT_TRUE(o.errorsFatal);
    EXPECT_TRUE(g_ErrorAllFatal);
    EXPECT_TRUE(o.changeDisplayMode);
    EXPECT_FALSE(o.altEnterFullScreen);
    EXPECT_TRUE(o.flags10to14[0]);
    EXPECT_FALSE(o.flags10to14[1]);
    EXPECT_TRUE(o.flag23);
    EXPECT_EQ(o.valueAt16, 7);
    EXPECT_EQ(o.windowColour, 0x123456);
    EXPECT_EQ(o.colourDepthChoice, 2);
    EXPECT_EQ(o.resolutionChoice, 4);
    EXPECT_EQ(o.frequencyChoice, 3);
    EXPECT_EQ(o.option8Value, 9);
    EXPECT_EQ(o.valueAt40, 11);
    EXPECT_STREQ(o.text, "note");
    EXPECT_FALSE(o.valueAt56);
    // The old layout has no word for bits 24-28: they keep their defaults.
    EXPECT_EQ(o.fileAccessOutside, !oldLayout);
    // Off in both layouts because the header says major version 1; version 2 would force it on.
    EXPECT_FALSE(o.collisionTree);

    EXPECT_EQ(o.sleepMargin, 25);
    // The margin has to reach the clock as well as the options record, and the draw colour
    // likewise reaches its own global.
    EXPECT_EQ(Clock_GetSleepMargin(), 25);
    EXPECT_EQ(o.drawColour, 0x00ff00);
    EXPECT_EQ(g_DrawColour, 0x00ff00);
    EXPECT_EQ(o.versionMajor, 3);
    EXPECT_EQ(o.versionMinor, 7);
    // The two "@@" values are applied, not kept as constants.
    ASSERT_EQ(o.constantCount, 3);
    EXPECT_STREQ(o.constantNames[0], "VersionMajor");
    EXPECT_STREQ(o.constantNames[1], "MY_CONSTANT");
    EXPECT_STREQ(o.constantValues[1], "5");
    EXPECT_STREQ(o.constantNames[2], "VersionMinor");
}

INSTANTIATE_TEST_SUITE_P(Layouts, OptionsTest, ::testing::Values(false, true));

TEST_F(GameFileTest, AFileThatTurnsTheSandboxOffSaysSoOnce)
{
    const std::string line = "Warning! The data file turns the file sandbox off: the game may read, write and delete "
                             "any of your files.\n";
    for (bool outside : {false, true}) {
        // Uses the new layout, since the old one has no place for the file access flag and could
        // not turn the sandbox off.
        datafile::DataFile df = OptionsGame(false, 1);
        if (!outside) df.options.flags &= ~datafile::kOptFileAccessOutside;
        // The capture has to exist before Load, which is when the warning is printed.
        CapturedConsole console(DebugConsole);
        ASSERT_TRUE(Load(df));
        EXPECT_EQ(console.Count(line), outside ? 1 : 0);
    }
}

TEST_F(GameFileTest, VersionTwoForcesTheCollisionTreeAndBoxRule)
{
    // The old layout cannot store the collision tree bit, so the value seen here can come only
    // from the major version.
    ASSERT_TRUE(Load(OptionsGame(true, 2)));
    EXPECT_TRUE(g_Options.collisionTree);
    EXPECT_TRUE(g_Options.boundingBoxRule);
}

TEST_F(GameFileTest, InAWindowKeepsFullScreenOff)
{
    // The data asks for full screen, and the switch from the command line has to win over it.
    g_CommandLineInAWindow = true;
    ASSERT_TRUE(Load(OptionsGame(false, 2)));
    EXPECT_FALSE(g_Options.fullScreen);
}

TEST_F(GameFileTest, NewLayoutOfVersion3IsRefused)
{
    // The file passes PreScan; it is Process that reads the options and refuses them.
    ASSERT_TRUE(PreScan(*datafile::Broken("optn-version3")));
    EXPECT_FALSE(Process());
}

TEST_F(GameFileTest, DrawColourFollowsItsPrefix)
{
    // The prefix picks the base, so "010" is octal and gives 8. 0xff000000 does not fit a positive
    // int32_t, and its bits are kept as a negative number.
    const std::pair<const char*, int32_t> cases[] = {
        {"0x10", 16}, {"010", 8}, {"10", 10}, {"0xff000000", int32_t(0xff000000)}};
    for (const auto& [text, value] : cases) {
        datafile::DataFile df = datafile::DataFile::Minimal();
        df.options.constants = {{"@@DrawColour", text}};
        ASSERT_TRUE(Load(df)) << text;
        EXPECT_EQ(g_DrawColour, value) << text;
        EXPECT_EQ(g_Options.constantCount, 0) << text;
        // Every pass loads a game anew, so the code entries of this one are released first.
        Code_FreeEntries();
    }
}

TEST_F(GameFileTest, OptionTextsOutsideTheFileAreRefused)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.options.constants = {{"A", "1"}};
    df.damage.patches.push_back({"OPTN", 64, 0xFFFFFF00u}); // the first constant's name
    ASSERT_TRUE(PreScan(df));
    EXPECT_FALSE(Process());

    datafile::DataFile counted = datafile::DataFile::Minimal();
    // With a name and a value offset per constant, 8 bytes, 0x20000000 entries come to exactly
    // 2^32 bytes. A size worked out in 32 bits would wrap to 0 and seem to fit.
    counted.damage.patches.push_back({"OPTN", 60, 0x20000000u}); // the constant count
    ASSERT_TRUE(PreScan(counted));
    EXPECT_FALSE(Process());
}

TEST_F(GameFileTest, DefaultSectionOfOptionsIni)
{
    CIniFile ini;
    ini.OpenFromText("[DEFAULT]\nOrientLandscape=True\nOrientLandscapeFlipped=False\nOrientPortrait=yes\n"
                     "OrientPortraitFlipped=3\nDebug=1\nTrace=0\n");
    // Starts without the handler, so the report checked below can come only from reading Debug=1.
    Physics_ResetAssertHandler();
    // Set beforehand so that Trace=0 has something to switch off.
    g_ScriptCallTrace = true;
    Option_ReadIniDefault(&ini);
    EXPECT_EQ(g_Options.orientation[0], 1);
    EXPECT_EQ(g_Options.orientation[1], 0);
    EXPECT_EQ(g_Options.orientation[2], 0); // "yes" is not "True" and reads as 0
    EXPECT_EQ(g_Options.orientation[3], 3);
    EXPECT_TRUE(g_DebugMode);
    EXPECT_EQ(g_DebugOverlayFlags, 2);
    EXPECT_FALSE(g_ScriptCallTrace);
    // The physics library's refusals are now reported.
    Error_SetHeadless(true);
    EXPECT_FALSE(Physics_Check(false, L"count >= 2"));
    ASSERT_NE(Error_GetLast(), nullptr);
    // The condition is passed as wide text and has to turn up in the narrow error text, followed
    // by a space.
    EXPECT_NE(std::string(Error_GetLast()->text).find("count >= 2 "), std::string::npos);
    // Removes the handler again so that later tests do not inherit it.
    Physics_ResetAssertHandler();
}

// Runs without the game fixture, so it sets the globals it depends on and puts them back at the
// end.
TEST(OptionsIniWindows, EachKeyUnlessTheCommandLineFixedIt)
{
    auto read = [](const char* text) {
        CIniFile ini;
        ini.OpenFromText(text);
        Option_ReadIniWindows(&ini);
    };
    g_VertexBufferMethod = 0;
    g_NoVertexBuffer = false;
    read("[Windows]\nVertexBufferMethod=3\n"); // no such method: both flags stay
    EXPECT_EQ(g_VertexBufferMethod, 0);
    EXPECT_FALSE(g_NoVertexBuffer);
    // Method 2 also raises the flag for using no vertex buffer, and a negative sleep margin is
    // raised to 0.
    read("[Windows]\nVertexBufferMethod=2\nAlternateSyncMethod=yes\nSleepMargin=-4\n");
    EXPECT_EQ(g_VertexBufferMethod, 2);
    EXPECT_TRUE(g_NoVertexBuffer);
    EXPECT_FALSE(g_ManualVSync); // "yes" has no digits: 0
    EXPECT_EQ(Clock_GetSleepMargin(), 0);
    read("[Windows]\nAlternateSyncMethod=1\nSleepMargin=7\n");
    EXPECT_TRUE(g_ManualVSync);
    EXPECT_EQ(Clock_GetSleepMargin(), 7);

    // With both values marked as fixed, the file's 1 and 3 are ignored, and the 2 and 7 from the
    // earlier reads stay.
    g_VertexBufferMethodFixed = true;
    g_SleepMarginFromCommandLine = true;
    read("[Windows]\nVertexBufferMethod=1\nSleepMargin=3\n");
    EXPECT_EQ(g_VertexBufferMethod, 2);
    EXPECT_EQ(Clock_GetSleepMargin(), 7);
    // A missing ini file is allowed; the call just has to return.
    Option_ReadIniWindows(nullptr);

    g_VertexBufferMethodFixed = g_SleepMarginFromCommandLine = g_ManualVSync = g_NoVertexBuffer = false;
    g_VertexBufferMethod = 0;
    Clock_SetSleepMargin(10);
}

TEST_F(GameFileTest, NoErrorsSwitchOutlivesTheOptionDefaults)
{
    // Set before Load, because loading puts the options back to their defaults and must leave this
    // switch alone.
    g_ErrorShowDialog = false; // "-noerrors"
    ASSERT_TRUE(Load(datafile::DataFile::Minimal()));
    EXPECT_FALSE(g_ErrorShowDialog);
    g_ErrorShowDialog = true;
}

} // namespace
