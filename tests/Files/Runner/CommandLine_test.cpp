// The command line: switches, their arguments and the parameter list.
#include "Files/Runner/CommandLine.h"

#include "Files/Base/Clock.h"
#include "Files/Code/Code.h"
#include "Files/Debug/Error.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"

#include <gtest/gtest.h>

namespace command_line_test {
// Feeds argument lists to the parser and reads the outcome from the global settings it writes.
// Those globals outlive a test, so the fixture puts them back both before and after it. Some
// settings are cleared by the parser itself at the start of a parse, while others, such as the
// data file path, carry over from one parse to the next.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        g_DataFilePath.clear();
        g_ExitPath.clear();
        g_Headless = false;
        g_SleepMarginFromCommandLine = false;
        // Left set, the vertex-buffer and sync switches would fix a later test's options.
        g_VertexBufferMethodFixed = false;
        g_NoVertexBuffer = false;
        g_ManualVSync = false;
        g_ErrorShowDialog = true;
        g_LaunchArgs.clear();
        Clock_SetSleepMargin(10);
        // A parse with nothing but the executable name clears the flags the parser resets itself,
        // such as g_AudioDisabled, and leaves a parameter list of one.
        Runner_ParseCommandLine({"quorvane"});
    }
};

TEST_F(CommandLineTest, EveryArgumentIsAParameterAndUnknownSwitchesAreIgnored)
{
    Runner_ParseCommandLine({"./quorvane", "-game", "my game.win", "-whatever", "x"});
    ASSERT_EQ(Runner_ParameterCount(), 5);
    EXPECT_STREQ(Runner_Parameter(0), "./quorvane");
    EXPECT_STREQ(Runner_Parameter(2), "my game.win");
    EXPECT_STREQ(Runner_Parameter(3), "-whatever");
    EXPECT_EQ(Runner_Parameter(5), nullptr);
    EXPECT_EQ(Runner_Parameter(-1), nullptr);
    EXPECT_EQ(g_DataFilePath, "my game.win");
}

TEST_F(CommandLineTest, SwitchesAreCaseSensitiveAndTheExecutableIsNeverOne)
{
    // The real switch stands in the executable's place and the second differs in case, so audio
    // stays on. The third shows that parsing did go on.
    Runner_ParseCommandLine({"-noaudio", "-NOAUDIO", "-inawindow"});
    EXPECT_FALSE(g_AudioDisabled);
    EXPECT_TRUE(g_CommandLineInAWindow);
}

TEST_F(CommandLineTest, DebugOnlyWithoutADataFileSoFar)
{
    Runner_ParseCommandLine({"q", "-debug"});
    EXPECT_TRUE(g_DebugMode);
    EXPECT_EQ(g_DebugOverlayFlags, 2);

    // Order matters: -game has filled the path by the time -debug is read, so debug mode is
    // refused. It was on after the parse above, so this also shows it being cleared.
    Runner_ParseCommandLine({"q", "-game", "a.win", "-debug"});
    EXPECT_FALSE(g_DebugMode);

    g_DataFilePath = "/game/data.win"; // data.win beside the executable
    Runner_ParseCommandLine({"q", "-debug", "-audiodebug"});
    // The refused -debug adds nothing to the overlay flags: 16 comes from -audiodebug alone,
    // without the 2 seen earlier.
    EXPECT_FALSE(g_DebugMode);
    EXPECT_EQ(g_DebugOverlayFlags, 16);
}

TEST_F(CommandLineTest, FlagsAreResetBeforeEachParse)
{
    Runner_ParseCommandLine({"q", "-noaudio", "-oldexec", "-ext", "-record", "in.rec"});
    EXPECT_TRUE(g_AudioDisabled);
    EXPECT_FALSE(g_CodeRunEnabled);
    EXPECT_TRUE(g_ExtensionTrace);
    EXPECT_TRUE(g_RecordInput);
    EXPECT_EQ(g_InputRecordingFile, "in.rec");
    Runner_ParseCommandLine({"q"});
    EXPECT_FALSE(g_AudioDisabled);
    EXPECT_TRUE(g_CodeRunEnabled);
    EXPECT_FALSE(g_ExtensionTrace);
    EXPECT_FALSE(g_RecordInput);
}

TEST_F(CommandLineTest, ArgumentSwitches)
{
    // A switch takes the next token as its argument even when that token looks like a switch.
    // -profiledump takes two, a file and an interval, and 15x is read as 15.
    Runner_ParseCommandLine({"q", "-exit", "menu.win", "-dir", "-game", "-profiledump", "p.txt", "15x",
                             "-sleepmargin", "3", "-noerrors", "-headless", "-novb", "-manualvsync"});
    EXPECT_EQ(g_ExitPath, "menu.win");
    EXPECT_EQ(g_DataFilePath, ""); // "-game" was the argument of "-dir"
    EXPECT_EQ(g_ProfileDumpFile, "p.txt");
    EXPECT_EQ(g_ProfileDumpInterval, 15);
    EXPECT_EQ(Clock_GetSleepMargin(), 3);
    EXPECT_TRUE(g_SleepMarginFromCommandLine);
    EXPECT_FALSE(g_ErrorShowDialog);
    EXPECT_TRUE(g_Headless);
    EXPECT_TRUE(Error_IsHeadless());
    EXPECT_TRUE(g_VertexBufferMethodFixed);
    EXPECT_TRUE(g_NoVertexBuffer);
    EXPECT_TRUE(g_ManualVSync);
}

TEST_F(CommandLineTest, ASwitchAtTheEndWithoutItsArgumentChangesNothing)
{
    Runner_ParseCommandLine({"q", "-game"});
    EXPECT_EQ(g_DataFilePath, "");
    // The incomplete switch still counts as a parameter.
    EXPECT_EQ(Runner_ParameterCount(), 2);
}

TEST_F(CommandLineTest, LaunchArguments)
{
    const struct {
        const char* token;
        const char* args;
    } cases[] = {
        {"lmplayer:abc", "abc"},
        {"lmplayer://abc/", "abc"},
        {"lmplayer://", ""},
        {"lmplayer:x//", "x/"},
    };
    // The scheme goes first, then a leading // if there is one, then a single slash at the end. So
    // lmplayer:x// keeps one of its two slashes and gives x/.
    for (const auto& c : cases) {
        Runner_ParseCommandLine({"q", c.token});
        EXPECT_EQ(g_LaunchArgs, c.args) << c.token;
    }
}

TEST_F(CommandLineTest, IntegerPrefix)
{
    EXPECT_EQ(Runner_IntegerPrefix("42abc"), 42);
    EXPECT_EQ(Runner_IntegerPrefix("-7"), -7);
    EXPECT_EQ(Runner_IntegerPrefix("abc"), 0);
    // A number too big for 32 bits stops at the largest value instead of wrapping.
    EXPECT_EQ(Runner_IntegerPrefix("99999999999"), INT32_MAX);
}

TEST_F(CommandLineTest, OverLongArgumentsAndTooManyParametersAreRefused)
{
    // The long token is dropped before switches look for their arguments, so -game takes b.win.
    // The three parameters left are q, -game and b.win.
    std::vector<std::string> args = {"q", "-game", std::string(RUNNER_MAX_TOKEN + 1, 'a'), "b.win"};
    Runner_ParseCommandLine(args);
    EXPECT_EQ(g_DataFilePath, "b.win");
    EXPECT_EQ(Runner_ParameterCount(), 3);

    std::vector<std::string> many(150, "-noaudio");
    many[0] = std::string(1, 'q');
    many.back() = "-inawindow";
    Runner_ParseCommandLine(many);
    EXPECT_EQ(Runner_ParameterCount(), RUNNER_MAX_PARAMETERS);
    EXPECT_TRUE(g_CommandLineInAWindow); // switches past the list still count
}

}  // namespace command_line_test
