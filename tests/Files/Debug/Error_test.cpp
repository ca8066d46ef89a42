// Run-time errors: the report with its call stack, the headless and dialog paths, the
// capture flag, the exits, the dialog text and the names used in messages.
#include "Files/Debug/Error.h"

#include "Files/Code/Code.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/IO/IO.h"
#include "Files/Runner/Exit.h"
#include "Host/Dialog/Dialog.h"
#include "Host/Window/Window.h"
#include "Platform/MemoryManager.h"
#include "support/FakeClock.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace error_test {
// Raises errors in a set-up game world and compares the complete report text, the printed output
// and the state left behind. The fixture loads three objects and a room, At sets the event the
// report will name, and Last returns the stored report. An exit hook appends each exit code to
// this vector instead of ending the process, so a test can go on after a fatal error. Error state
// is global and a fatal report silences later ones, so tests that report again call
// Error_ResetState first. Dialog tests turn headless mode off and queue scripted button answers.
std::vector<int32_t> g_exits;

// Both rules are 92 characters wide; the expected reports are built from them, so a change of
// width in the report fails nearly all text comparisons here.
const std::string kHashes(92, '#');
const std::string kDashes(92, '-');

class ErrorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Error_ResetState();
        Error_SetHeadless(true);
        g_ErrorShowDialog = true;
        g_ErrorAllFatal = false;
        g_LaunchedByLauncher = false;
        g_ExitCode = 0;
        g_exits.clear();
        // A lambda without captures, so it can serve as a plain function pointer; that is why the
        // codes go to a global vector.
        Runner_SetExitHook([](int32_t code) { g_exits.push_back(code); });
        datafile::Room room;
        room.name = "rmStart";
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objPlayer"), ObjectWorld::Obj("objA"), ObjectWorld::Obj("objB")}, 17,
                               {room}));
        // Some text must be there beforehand, or the check that an error clears the keyboard
        // string would prove nothing.
        IO_SetKeyboardString("typed before the error");
        Host::Dialog_ResetScripted();
    }
    void TearDown() override
    {
        // The hook has to go, or a later fatal error outside this fixture would be recorded
        // instead of ending the process, which the death test at the end relies on.
        Runner_SetExitHook(nullptr);
        g_LaunchedByLauncher = false;
        Error_ResetState();
        Error_SetHeadless(true);
        Host::Dialog_ResetScripted();
    }
    // The placeholder keeps a comparison from building a string from null when nothing has been
    // reported.
    std::string Last() { return Error_GetLast() ? Error_GetLast()->text : "<none>"; }

    // The running event, as the event dispatch keeps it: objects 0 objPlayer, 1 objA,
    // 2 objB, in the room rmStart.
    static void At(int32_t type, int32_t subtype, int32_t owner)
    {
        g_EventType = type;
        g_EventNumber = subtype;
        g_EventObject = owner;
    }

    ObjectWorld world;
    // Declared before the scope that refers to it, so it is constructed first and destroyed last.
    FakeClock clock;
    FakeClockScope clockScope{clock};
};

TEST_F(ErrorTest, RaiseInsideNestedFramesReportsTheCallStackAndExits)
{
    At(3, 0, 0);
    testing::internal::CaptureStdout();
    {
        // Each frame links itself in at the head on construction and unlinks on destruction. The
        // report walks from the head outwards, so the helper comes first and the event last.
        StackTraceFrame event("lum_Object_objPlayer_n_Step_0");
        event.line = 12;
        StackTraceFrame script("lum_Script_scrGravity");
        script.line = 4;
        StackTraceFrame noLine("lum_Script_scrHelper");
        // A negative line means that none is known, and the report then leaves out the "(line n)"
        // part.
        noLine.line = -1;
        EXPECT_EQ(g_pStackTraceHead, &noLine);
        Error_Raise("boom %d", 7);
    }
    std::string printed = testing::internal::GetCapturedStdout();
    // The inner block has ended, so the three destructors must have emptied the list even though
    // an error was raised inside it.
    EXPECT_EQ(g_pStackTraceHead, nullptr);

    std::string report = kHashes + "\n" +
                         "FATAL ERROR in\naction number 1\nof  Step Event0\nfor object objPlayer:\n\n\nboom 7\n" +
                         kHashes + "\n" + kDashes + "\n" +
                         "called from - lum_Script_scrHelper\n"
                         "called from - lum_Script_scrGravity (line 4)\n"
                         "called from - lum_Object_objPlayer_n_Step_0 (line 12)\n";
    EXPECT_EQ(Last(), report);
    // The printed form is the stored report with a prefix and one more line break.
    EXPECT_EQ(printed, "ERROR!!! :: " + report + "\n");
    EXPECT_TRUE(Error_GetOccurred());
    EXPECT_EQ(g_ExitCode, 1);
    EXPECT_EQ(g_exits, std::vector<int32_t>{1});
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
    EXPECT_STREQ(IO_GetKeyboardString(), ""); // the input is cleared
    EXPECT_TRUE(g_ErrorAborting);
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 0); // headless: no dialog

    // Aborting: later errors are not reported, but still end the process.
    testing::internal::CaptureStdout();
    // g_ErrorAborting is still set from the first error. The stored report therefore stays as it
    // was, while the exit hook is called again and the list becomes {1, 1}.
    Error_Raise("second");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(Last(), report);
    EXPECT_EQ(g_exits, (std::vector<int32_t>{1, 1}));
}

TEST_F(ErrorTest, CaptureOnlyMarksThePendingFlag)
{
    // In capture mode the error leaves just g_ErrorPending behind: no output, no stored report, no
    // exit code and no exit. The caller that set the flag has to look at it.
    g_ErrorCapture = true;
    testing::internal::CaptureStdout();
    Error_Raise("quiet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(g_ErrorPending);
    EXPECT_EQ(Error_GetLast(), nullptr);
    EXPECT_FALSE(Error_GetOccurred());
    EXPECT_TRUE(g_exits.empty());
    EXPECT_EQ(g_ExitCode, 0);
}

TEST_F(ErrorTest, NonFatalHeadlessReportContinues)
{
    At(0, 0, 1);
    testing::internal::CaptureStdout();
    Error_ReportWithCallStack("soft", false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Last(), kHashes + "\nERROR in\naction number 1\nof Create Event\nfor object objA:\n\n\nsoft\n" + kHashes +
                          "\n" + kDashes + "\n");
    EXPECT_FALSE(g_ErrorAborting);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_NONE);
    // The exit code is set to 1 even though the game continues and no exit is requested.
    EXPECT_EQ(g_ExitCode, 1);
    EXPECT_TRUE(g_exits.empty());

    Error_SetOccurred(false);
    Error_SetLast("replaced");
    EXPECT_FALSE(Error_GetOccurred());
    EXPECT_EQ(Last(), "replaced");
    // Counts the characters of "replaced" without a terminator.
    EXPECT_EQ(Error_GetLast()->length, 8);
}

TEST_F(ErrorTest, LocationsOfRoomCodeTimeLinesShadersAndBytecode)
{
    // The first time line added gets index 0 and the default name __newtimeline0. Its index is
    // later passed as the event's owner, where other events have an object.
    const int32_t timeline = Timeline_Add();
    testing::internal::CaptureStdout();
    // Neither subtype nor owner is used for this location: the name comes from the current room.
    At(EVENT_ROOM_CREATION, -1, -1);
    Error_ReportWithCallStack("m", true);
    EXPECT_EQ(Last(), kHashes + "\nFATAL FATAL ERROR in Room Creation Code for room rmStart\n\n\nm\n\n" + kHashes +
                          "\n" + kDashes + "\n");
    // The fatal report above left the aborting flag set, and with it the next report would be
    // suppressed.
    Error_ResetState();
    At(EVENT_TIMELINE, 30, timeline);
    Error_ReportWithCallStack("m", false);
    EXPECT_EQ(Last(), kHashes + "\nERROR in\naction number 1\nat time step30\nof time line __newtimeline0:\n\n\nm\n" +
                          kHashes + "\n" + kDashes + "\n");
    // Both shader stages share one layout and differ in the stage's name alone. The reset at the
    // top of each pass is needed because a shader error is fatal.
    for (bool fragment : {false, true}) {
        Error_ResetState();
        Error_RaiseShader("shWave", fragment, "m");
        const char* stage = fragment ? "Fragment" : "Vertex";
        EXPECT_EQ(Last(), kHashes + "\nFATAL ERROR in " + stage +
                              " Shader compilation\n\nShaderName: shWave\n\n\nm\n\n" + kHashes + "\n" + kDashes + "\n");
    }

    // A running bytecode frame: its line from the line table, its code's name.
    Error_ResetState();
    At(7, 10, 2);
    const int32_t lineRecord[2] = {0, 10}; // from offset 0: the "=" of line 5
    VMBuffer lines(sizeof lineRecord, 0, 0, reinterpret_cast<const uint8_t*>(lineRecord));
    VMBuffer code(0, 0, 0, nullptr);
    VMExecFrame frame;
    // The frame's name need not match the event set by At: the heading is made from the event, the
    // " at" line from the frame.
    frame.name = "lum_Object_objB_Other_4";
    frame.buffer = &code;
    frame.lineInfo = &lines;
    frame.source = "a\nb\nc\nd\nx = 1\ne";
    g_VMCurrentFrame = &frame;
    Error_ReportWithCallStack("m", false);
    EXPECT_EQ(Last(), kHashes + "\nERROR in\naction number 4\nof Other Event: User Defined 0\nfor object objB:\n\n\nm\n" +
                          " at lum_Object_objB_Other_4 (line 5) - x = 1\n" + kHashes + "\n" + kDashes + "\n");

    Error_ResetState();
    frame.name = "lum_Script_x";
    // Without a code buffer no line can be looked up, so the report gives the name alone, this
    // time without the leading space.
    frame.buffer = nullptr;
    Error_ReportWithCallStack("m", false);
    EXPECT_NE(Last().find("\nat lum_Script_x\n" + kHashes), std::string::npos);
    // The frame is a local variable, so the global pointer must be cleared before the test
    // returns.
    g_VMCurrentFrame = nullptr;
    testing::internal::GetCapturedStdout();
}

TEST_F(ErrorTest, LauncherRunsGameEndInsteadOfExiting)
{
    // A launched game must hand control back to its launcher, so the error asks for the end of the
    // game through the room change code. The exit hook is not called.
    g_LaunchedByLauncher = true;
    testing::internal::CaptureStdout();
    Error_Raise("in a launched game");
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_END_GAME);
    EXPECT_TRUE(g_exits.empty());
}

TEST_F(ErrorTest, FatalDialogOffersNoIgnore)
{
    Error_SetHeadless(false);
    // An empty list queues no answer. A fatal error aborts all the same once its single box has
    // been shown.
    Host::Dialog_UseScripted({});
    testing::internal::CaptureStdout();
    Error_ReportWithCallStack("bad", true);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1);
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Code Error");
    EXPECT_STREQ(Host::Dialog_LastButtons(), "Abort|Copy|Clear");
    // A search from the back limited to position 0 tests for a prefix: the text must begin with
    // the 43-character rule, followed by the report's first line.
    EXPECT_EQ(std::string(Host::Dialog_LastText()).rfind("\r\n" + std::string(43, '_') + "\r\n" + kHashes, 0), 0u);
    EXPECT_TRUE(g_ErrorAborting);
    EXPECT_EQ(clock.sleeps, (std::vector<uint32_t>{100, 100}));
}

TEST_F(ErrorTest, NonFatalDialogIgnoreContinuesAndAbortEndsTheGame)
{
    Error_SetHeadless(false);
    // Button 4 is Ignore and 3 is Abort, as the two halves of this test show. After Ignore no
    // reset is needed: the aborting flag was not set, so the second report gets its own box.
    Host::Dialog_UseScripted({4});
    testing::internal::CaptureStdout();
    Error_ReportWithCallStack("soft", false);
    EXPECT_STREQ(Host::Dialog_LastButtons(), "Abort|Ignore|Copy|Clear");
    EXPECT_FALSE(g_ErrorAborting);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_NONE);
    EXPECT_TRUE(Error_GetOccurred());

    Host::Dialog_QueueAnswer(3);
    Error_ReportWithCallStack("soft again", false);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g_ErrorAborting);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_ABORT);
}

TEST_F(ErrorTest, EveryErrorFatalRemovesIgnoreAndNoDialogOptionSkipsIt)
{
    Error_SetHeadless(false);
    Host::Dialog_UseScripted({});
    // With this option a report passed as non-fatal is treated as fatal, both in the buttons
    // offered and in the abort that follows.
    g_ErrorAllFatal = true;
    testing::internal::CaptureStdout();
    Error_ReportWithCallStack("soft", false);
    EXPECT_STREQ(Host::Dialog_LastButtons(), "Abort|Copy|Clear");
    EXPECT_TRUE(g_ErrorAborting);

    Error_ResetState();
    g_ErrorAllFatal = false;
    g_ErrorShowDialog = false;
    Error_ReportWithCallStack("soft", false);
    std::string printed = testing::internal::GetCapturedStdout();
    // Still 1 from the first report: the second one showed no box. Error_ResetState does not clear
    // this count, so the comparison holds across the reset.
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1);
    size_t first = printed.find("ERROR!!! :: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(printed.find("ERROR!!! :: ", first + 1), std::string::npos); // printed for both reports
    EXPECT_FALSE(g_ErrorAborting);
}

TEST_F(ErrorTest, CopyPutsTheTextOnTheClipboardUntilClear)
{
    Error_SetHeadless(false);
    Host::IWindow* window = Host::Window_Host();
    // A known text on the clipboard makes it visible whether Copy wrote to it.
    window->ClipboardSetText("sentinel");
    // Answers 1063 for Copy, then 3 for Abort. Copy does not close the box, so one report takes
    // two answers.
    Host::Dialog_UseScripted({1063, 3});
    testing::internal::CaptureStdout();
    Error_ReportWithCallStack("copied", false);
    std::string shown = Host::Dialog_LastText();
    EXPECT_EQ(window->ClipboardGetText(), shown);
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 2); // the box stays open after Copy

    Error_ResetState();
    window->ClipboardSetText("sentinel");
    // Clear comes before Copy here. The box text becomes a single space and the following Copy
    // leaves the clipboard alone, so the sentinel survives. Four answers on top of the earlier two
    // give the count of 6.
    Host::Dialog_QueueAnswer(1064);
    Host::Dialog_QueueAnswer(1063);
    Host::Dialog_QueueAnswer(-1); // closed by other means: nothing happens
    Host::Dialog_QueueAnswer(3);
    Error_ReportWithCallStack("cleared", false);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(window->ClipboardGetText(), "sentinel");
    EXPECT_STREQ(Host::Dialog_LastText(), " ");
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 6);
}

TEST_F(ErrorTest, DialogTextBreaksLinesOnceAndWidensTabs)
{
    std::string rule = "\r\n" + std::string(43, '_') + "\r\n";
    // Runs of line break characters shrink to one "\r\n", whichever of "\n", "\r" or a mixture
    // they hold, so the blank line in "a\r\n\r\nb" disappears. A tab after one character becomes
    // seven spaces. Empty input still yields the rule.
    struct {
        const char* text;
        std::string shown;
    } cases[] = {
        {"a\r\n\r\nb", rule + "a\r\nb"},
        {"a\nb\rc\n\rd", rule + "a\r\nb\r\nc\r\nd"},
        {"x\ty", rule + "x       y"},
        {"end\n", rule + "end\r\n"},
        {"", rule},
    };
    for (auto& c : cases) {
        char* shown = Error_DialogText(c.text);
        EXPECT_EQ(std::string(shown), c.shown);
        // The returned text belongs to the caller and has to be released with Memory_Free.
        Memory_Free(shown);
    }
    // A hundred widened tabs would need more room than the result has. It is cut at twice the
    // input's length plus 255, here 2 * 100 + 255 = 455 characters, the rule included.
    std::string tabs(100, '\t');
    char* shown = Error_DialogText(tabs.c_str());
    EXPECT_EQ(std::string(shown).size(), 2 * tabs.size() + 255);
    Memory_Free(shown);
}

TEST_F(ErrorTest, RaisedMessagesAreCutAt1023Characters)
{
    std::string longMessage(3000, 'z');
    testing::internal::CaptureStdout();
    Error_Raise("%s", longMessage.c_str());
    testing::internal::GetCapturedStdout();
    // The line break after the run shows that the report goes on normally behind the cut message.
    // The next check rules out a longer run, so exactly 1,023 characters were kept.
    EXPECT_NE(Last().find(std::string(1023, 'z') + "\n"), std::string::npos);
    EXPECT_EQ(Last().find(std::string(1024, 'z')), std::string::npos);
}

TEST(ErrorNamesTest, EventKeyMouseOtherAndAsyncNames)
{
    Object_InitTable();
    // Four objects with default names __newobject0 to __newobject3. Subtype 3 of event type 4 thus
    // finds a name, while 9 lies past the table and gives "<undefined>".
    for (int i = 0; i < 4; i++) Object_Add();
    struct {
        int32_t type, subtype;
        const char* name;
    } events[] = {
        {0, 0, "Create Event"},
        {1, 0, "Destroy Event"},
        {2, 5, "Alarm Event for alarm 5"},
        {3, 0, " Step Event0"},
        {4, 3, " Step Event__newobject3"},
        {4, 9, " Step Event<undefined>"},
        {5, 65, "Keyboard Event for A-key Key"},
        {6, 4, "Mouse Event for Left Pressed"},
        {7, 10, "Other Event: User Defined 0"},
        {7, 62, "Async Event: HTTP"},
        {8, 0, "Draw Event"},
        {9, 13, "Key Press Event for <Enter> Key"},
        {10, 112, "Key Release Event for F1 Key"},
        {14, 0, "PreCreate Event"},
        {11, 0, "<Unknown Event>"},
        {13, 0, "<Unknown Event>"},
        {99, 0, "<Unknown Event>"},
    };
    for (auto& e : events) EXPECT_STREQ(Event_GetName(e.type, e.subtype), e.name);
    Object_FreeTable();

    struct {
        int32_t code;
        const char* name;
    } keys[] = {{0, "<no key>"},  {1, "<any key>"}, {65, "A-key"},   {48, "0-key"},     {97, "Keypad-1"},
                {112, "F1"},      {123, "F12"},     {124, "<unknown>"}, {106, "Keypad *"}, {46, "<Delete>"},
                {91, "<unknown>"}};
    for (auto& k : keys) EXPECT_STREQ(Key_GetName(k.code), k.name);

    struct {
        int32_t subtype;
        const char* name;
    } mouse[] = {{0, "Left Button"},          {11, "Mouse Leave"},       {12, "<unknown>"},
                 {16, "Joystick 1 Left"},     {19, "Joystick 1 Down"},   {20, "<unknown>"},
                 {21, "Joystick 1 Button 1"}, {28, "Joystick 1 Button 8"}, {31, "Joystick 2 Left"},
                 {36, "Joystick 2 Button 1"}, {43, "Joystick 2 Button 8"}, {50, "Glob Left Button"},
                 {58, "Glob Middle Released"}, {60, "Mouse Wheel Up"},    {61, "Mouse Wheel Down"}};
    for (auto& m : mouse) EXPECT_STREQ(MouseEvent_GetName(m.subtype), m.name);

    struct {
        int32_t subtype;
        const char* name;
    } other[] = {{0, "Outside Room"},     {9, "No More Health"},  {25, "User Defined 15"}, {26, "<unknown>"},
                 {30, "Close Button"},    {47, "Outside View 7"}, {57, "Boundary View 7"}, {58, "Animation Update"}};
    for (auto& o : other) EXPECT_STREQ(OtherEvent_GetName(o.subtype), o.name);

    EXPECT_STREQ(AsyncEvent_GetName(72), "Save-Load");
    EXPECT_STREQ(AsyncEvent_GetName(75), "System Event");
    EXPECT_STREQ(AsyncEvent_GetName(64), "<unknown>");
}

TEST(ErrorDeathTest, FatalErrorEndsTheProcessWithCodeOne)
{
    // This style runs the test anew in a child process, so state left by earlier tests cannot
    // reach it. No exit hook is set there, and the error really ends the process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Error_SetHeadless(true);
            Error_Raise("the end");
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace error_test
