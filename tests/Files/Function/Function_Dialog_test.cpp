// The dialog builtins answered by the scripted host: messages, questions and text input
// (modal, and asynchronous with their dialog events and result maps, one dialog at a
// time), the file choosers with the sandbox they open, the builtins shown nowhere, the
// high-score builtins and the drawn table.
#include "Files/Function/Function_Dialog.h"

#include "Files/Debug/Error.h"
#include "Files/Debug/InputQuery.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Highscore.h"
#include "Files/Support/DataStructures.h"
#include "Host/Dialog/Dialog.h"
#include "support/BuiltinFixture.h"
#include "support/FontFile.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace function_dialog_test {
using datafile::Event;
using Entries = std::map<std::string, std::string>;

// Turns a script map into plain text pairs that tests can compare with ==. String values are
// wrapped in single quotes and other values go through std::to_string, so the string '1' and the
// number 1.000000 stay distinct. An id that has no map gives an empty result, not a failure.
Entries MapEntries(int32_t id)
{
    Entries out;
    CDS_Map* map = DS_GetMap(id);
    if (!map) return out;
    map->ForEach([&](DSMapEntry* entry) {
        const bool text = ScriptValue_Kind(&entry->value) == VALUE_STRING;
        out[ScriptValue_GetStringText(&entry->key)] =
            text ? "'" + std::string(ScriptValue_GetStringText(&entry->value)) + "'" : std::to_string(entry->value.real);
        return true;
    });
    return out;
}

// Formats an expected number the way MapEntries formats the values that are not strings, so both
// sides of a comparison agree: 7.5 becomes "7.500000".
std::string Number(double value) { return std::to_string(value); }

// Runs the builtins against a host whose dialogs are answered from a queue. One listener instance
// receives the asynchronous events, and each call adds the event's map to events, so a test queues
// an answer, calls a builtin, runs Frame and then reads events.
class DialogBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // Requests and the host's queued answers live outside the fixture, so they are cleared
        // here as well as in TearDown; a leftover answer would be taken by the first dialog of the
        // next test.
        HTTP_FreeRequests();
        Host::Dialog_ResetScripted();
        Host::Dialog_UseScripted({});
        g_Version2 = false;
        Function_RegisterInteraction();
        // The listener has to be loaded before its instance is created, and the instance has to
        // exist before any dialog closes, or there would be nothing to take the event.
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objListener", -1, {Event{7, 63, 1}})}));
        world.Create(0);
        // The map is copied to plain entries while the event runs, so the tests do not depend on
        // the script map still existing afterwards.
        world.onCall = [this](int, CInstance*, CInstance*) { events.push_back(MapEntries(g_AsyncLoadMapId)); };
    }
    void TearDown() override
    {
        DialogQueue_Clear();
        HTTP_FreeRequests();
        DS_FreeAll();
        Host::Dialog_ResetScripted();
        BuiltinFixture::TearDown();
    }

    // The end of one frame and the asynchronous pass of the next: a dialog closed at the
    // message pump has its event delivered.
    void Frame()
    {
        DialogQueue_Pump();
        Async_PumpEvents();
    }

    ObjectWorld world;
    // One entry for each delivered event, in order of delivery. A test that runs several cases has
    // to clear it between them.
    std::vector<Entries> events;
};

TEST_F(DialogBuiltins, MessagesAndQuestions)
{
    EXPECT_EQ(Call("show_message", {Str("one#two")}).kind, VALUE_UNDEFINED);
    EXPECT_STREQ(Host::Dialog_LastText(), "one\ntwo") << "'#' starts a line";
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Made with Lumetra: Kestra");
    Call("show_message", {Real(12)});
    EXPECT_STREQ(Host::Dialog_LastText(), "12") << "any value shows as text";

    // The answer is queued first because a modal question returns only once the host has answered
    // it.
    Host::Dialog_QueueAnswer(Host::IDNO);
    EXPECT_EQ(CallReal("show_question", {Str("Quit?")}), 0);
    // The comparison is exact, so it also shows that the two messages above wrote nothing to the
    // console. A No answer is logged under the name of Cancel.
    EXPECT_EQ(console.text, "Finished dialog - IDCANCEL\n");
    Host::Dialog_QueueAnswer(Host::IDYES);
    EXPECT_EQ(CallReal("show_question", {Str("Quit?")}), 1);
    EXPECT_STREQ(Host::Dialog_LastText(), "Quit?");

    // Shown nowhere: a line on the console and a fixed answer.
    console.text.clear();
    EXPECT_EQ(CallReal("show_message_ext", {Str("a"), Str("b"), Str("c"), Str("d")}), 1);
    EXPECT_EQ(CallReal("get_color", {Real(5)}), 0);
    EXPECT_EQ(CallText("get_directory", {Str("x")}), "");
    // The three lines are compared as one text, so the order of the calls above and each line end
    // count.
    EXPECT_EQ(console.text, "show_message_ext(str,but1,but2,but3) not impleneted\nget_color(def) is not "
                            "implemented\nget_directory(dname) not implemented.\n");

    // show_error goes through the error report; without abort the game goes on.
    Error_ResetState();
    // Keeps the printed report out of the test's own output. The captured text is dropped, since
    // the checks read the stored error instead.
    testing::internal::CaptureStdout();
    Call("show_error", {Str("bad#thing"), Real(0)});
    testing::internal::GetCapturedStdout();
    // An assertion and not an expectation, because the next line reads through the pointer.
    ASSERT_NE(Error_GetLast(), nullptr);
    // Searches instead of comparing, so other text in the report does not matter. '#' has become a
    // line break here too.
    EXPECT_NE(std::string(Error_GetLast()->text).find("bad\nthing"), std::string::npos);
    EXPECT_EQ(g_RoomChangeCode, ROOM_CHANGE_NONE);
    Error_ResetState();
}

TEST_F(DialogBuiltins, ModalTextInput)
{
    // The first argument tells how the dialog was closed, true for OK and false for Cancel; the
    // second is the text typed into it.
    Host::Dialog_QueueInput(true, "Ada");
    EXPECT_EQ(CallText("get_string", {Str("Name:"), Real(42)}), "Ada");
    EXPECT_STREQ(Host::Dialog_LastText(), "Name:");
    // The default was passed as the number 42 and reaches the dialog as text.
    EXPECT_STREQ(Host::Dialog_LastDefault(), "42");
    // The typed text must not come through when the dialog is cancelled.
    Host::Dialog_QueueInput(false, "ignored");
    EXPECT_EQ(CallText("get_string", {Str("Name:"), Str("")}), "") << "Cancel";
    // The dialog's text buffer holds 8,193 bytes: a longer default and answer are cut.
    const std::string longer(9000, 'x');
    Host::Dialog_QueueInput(true, longer.c_str());
    // Of the 9,000 characters 807 are lost on each path: this line checks the answer coming back,
    // the next one the default going in.
    EXPECT_EQ(CallText("get_string", {Str("Name:"), Str(longer.c_str())}).size(), 8193u);
    EXPECT_EQ(std::strlen(Host::Dialog_LastDefault()), 8193u);

    Host::Dialog_QueueInput(true, "12 apples");
    // The number is read from the start of the text, so "12 apples" gives 12, and "none", which
    // starts with no digit, gives 0.
    EXPECT_EQ(CallReal("get_integer", {Str("How many?"), Real(0)}), 12);
    Host::Dialog_QueueInput(true, "none");
    EXPECT_EQ(CallReal("get_integer", {Str("How many?"), Real(0)}), 0);
    Host::Dialog_QueueInput(false, "");
    // The default of 3 is not handed back on Cancel. A script that needs a number has to allow for
    // an undefined result.
    EXPECT_EQ(Call("get_integer", {Str("How many?"), Real(3)}).kind, VALUE_UNDEFINED)
        << "Cancel leaves the result as it was";
}

TEST_F(DialogBuiltins, AsyncMessagesOpenOneAtATimeAndArriveInOrder)
{
    const double first = CallReal("show_message_async", {Str("first")});
    const double second = CallReal("show_message_async", {Str("second")});
    // Both calls return at once with their ids, even though the second dialog has not opened yet.
    EXPECT_EQ(second, first + 1);
    // The count covers the dialogs opened so far, so 1 after two calls means that the second is
    // still in the queue.
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 1) << "the second waits";
    EXPECT_STREQ(Host::Dialog_LastText(), "first");

    Frame();
    ASSERT_EQ(events.size(), 1u);
    // Whole maps are compared, so an extra key would fail as well as a wrong value.
    EXPECT_EQ(events[0], (Entries{{"id", Number(first)}, {"status", Number(1)}}));
    EXPECT_EQ(Host::Dialog_ScriptedCount(), 2) << "opened once the first was delivered";
    EXPECT_STREQ(Host::Dialog_LastText(), "second");
    Frame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].at("id"), Number(second));
    // With the queue empty, another frame must not deliver the last event again.
    Frame();
    EXPECT_EQ(events.size(), 2u);
}

// Each row queues one answer, opens one dialog and compares the whole result map of its event. The
// rows share one loop, so a new kind of dialog needs only a new row.
TEST_F(DialogBuiltins, AsyncAnswersAndTheirMaps)
{
    struct Case {
        const char* what;
        const char* builtin;
        std::vector<TestValue> args;
        // A plain function pointer, so the lambdas in the table may not capture anything.
        void (*answer)();
        Entries expected; // without "id"
    };
    // Where a map has a value, it is the number read from result: '7.5' gives 7.5, 'abc' gives 0
    // though OK was pressed, and Yes gives '1' and 1. After Cancel the typed texts are replaced by
    // empty ones, but a login confirmed without a user name keeps its password and reports status
    // 0.
    const std::vector<Case> cases = {
        {"text, Cancel", "get_string_async", {Str("p"), Str("d")}, [] { Host::Dialog_QueueInput(false, "x"); },
         {{"result", "''"}, {"value", Number(0)}, {"status", Number(0)}}},
        {"text, OK", "get_string_async", {Str("p"), Str("d")}, [] { Host::Dialog_QueueInput(true, "7.5"); },
         {{"result", "'7.5'"}, {"value", Number(7.5)}, {"status", Number(1)}}},
        {"number, not one", "get_integer_async", {Str("p"), Real(1)}, [] { Host::Dialog_QueueInput(true, "abc"); },
         {{"result", "'abc'"}, {"value", Number(0)}, {"status", Number(1)}}},
        {"question, Yes", "show_question_async", {Str("q")}, [] { Host::Dialog_QueueAnswer(Host::IDYES); },
         {{"result", "'1'"}, {"value", Number(1)}, {"status", Number(1)}}},
        {"question, No", "show_question_async", {Str("q")}, [] { Host::Dialog_QueueAnswer(Host::IDNO); },
         {{"result", "''"}, {"value", Number(0)}, {"status", Number(0)}}},
        {"login, OK", "get_login_async", {Str("u"), Str("p")}, [] { Host::Dialog_QueueInput(true, "ab", "secret"); },
         {{"username", "'ab'"}, {"password", "'secret'"}, {"status", Number(3)}}},
        {"login, no user name", "get_login_async", {Str("u"), Str("p")},
         [] { Host::Dialog_QueueInput(true, "", "secret"); },
         {{"username", "''"}, {"password", "'secret'"}, {"status", Number(0)}}},
        {"login, Cancel", "get_login_async", {Str("u"), Str("p")}, [] { Host::Dialog_QueueInput(false, "ab", "x"); },
         {{"username", "''"}, {"password", "''"}, {"status", Number(0)}}},
    };
    for (const Case& c : cases) {
        // Without this the size check below would count the events of earlier rows.
        events.clear();
        c.answer();
        const double id = CallReal(c.builtin, c.args);
        Frame();
        ASSERT_EQ(events.size(), 1u) << c.what;
        Entries expected = c.expected;
        // The id is known only after the call, so it is added to a copy of the row's expected map.
        expected["id"] = Number(id);
        EXPECT_EQ(events[0], expected) << c.what;
    }
    // These three checks look at the last dialog shown, so a login with "u" and "p" has to stay
    // the last row of the table.
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Login");
    EXPECT_STREQ(Host::Dialog_LastText(), "u") << "a login shows its default user name";
    EXPECT_STREQ(Host::Dialog_LastDefault(), "p");
}

TEST_F(DialogBuiltins, FileChoosersAndTheSandbox)
{
    const std::string picked = At("@/elsewhere/picture.png");
    Host::Dialog_QueueFile(picked.c_str());
    EXPECT_EQ(CallText("get_save_filename", {Str("Pictures|*.png;*.bmp|All|*.*"), Str("pic")}), picked);
    // This is a reference to the host's record, so all checks on it come before the next chooser
    // is opened.
    const Host::FileChooser& save = Host::Dialog_LastFileChooser();
    EXPECT_TRUE(save.save);
    // The extension comes from the first pattern of the first filter: "*.png;*.bmp" gives "png".
    EXPECT_EQ(save.defaultExtension, "png");
    EXPECT_EQ(save.fileName, "pic");
    // The filter text is split at '|' and taken in pairs of description and patterns, so its four
    // pieces make two filters. The ';' inside a pattern list does not split it.
    ASSERT_EQ(save.filters.size(), 2u);
    EXPECT_EQ(save.filters[0], (std::pair<std::string, std::string>{"Pictures", "*.png;*.bmp"}));
    // Choosing a file to save opens that path for writing and not for reading. The open chooser
    // below does the reverse.
    EXPECT_TRUE(File_IsAllowedPath(AllowedPathList::Write, picked.c_str()));
    EXPECT_FALSE(File_IsAllowedPath(AllowedPathList::Read, picked.c_str()));

    const std::string opened = At("@/elsewhere/notes.txt");
    Host::Dialog_QueueFile(opened.c_str());
    EXPECT_EQ(CallText("get_open_filename_ext", {Str("Text|*.txt"), Str(""), Str("/tmp"), Str("Pick one")}), opened);
    const Host::FileChooser& open = Host::Dialog_LastFileChooser();
    EXPECT_FALSE(open.save);
    EXPECT_TRUE(open.mustExist);
    EXPECT_EQ(open.folder, "/tmp");
    EXPECT_EQ(open.title, "Pick one");
    EXPECT_TRUE(File_IsAllowedPath(AllowedPathList::Read, opened.c_str()));
    EXPECT_FALSE(File_IsAllowedPath(AllowedPathList::Write, opened.c_str()));

    // No file is queued here, which the host treats as a cancelled chooser; the queued empty name
    // below gives the same empty result.
    EXPECT_EQ(CallText("get_open_filename", {Str("Text|*.txt"), Str("")}), "") << "Cancel";
    Host::Dialog_QueueFile("");
    EXPECT_EQ(CallText("get_save_filename", {Str("Any|*.*"), Str("")}), "");
    EXPECT_EQ(Host::Dialog_LastFileChooser().defaultExtension, "") << "a wildcard proposes no extension";
}

TEST_F(DialogBuiltins, HighScores)
{
    Call("highscore_clear");
    Call("highscore_add", {Str("ann"), Real(50)});
    // highscore_add_current takes its score from this global. 70 beats ann's 50, so the new entry
    // takes place 1 and ann moves to place 2.
    g_Score = 70;
    Call("highscore_add_current");
    EXPECT_EQ(CallText("highscore_name", {Real(1)}), "DEFAULT");
    EXPECT_EQ(CallReal("highscore_value", {Real(1)}), 70);
    EXPECT_EQ(CallText("highscore_name", {Real(2)}), "ann");
    // Places run from 1 to 10. One outside that range gives an empty name or a value of 0, while
    // an empty place inside it gives "<nobody>", as the check after the clear shows.
    EXPECT_EQ(CallText("highscore_name", {Real(11)}), "");
    EXPECT_EQ(CallReal("highscore_value", {Real(0)}), 0);
    Call("highscore_clear");
    EXPECT_EQ(CallText("highscore_name", {Real(1)}), "<nobody>");
    // The score is global and would carry over into later tests.
    g_Score = 0;
}

// The table drawn in the current font: a row per place, (y2 - y1) / 10 pixels apart.
class DrawnHighScores : public FontTest {};

TEST_F(DrawnHighScores, RowsLieATenthOfTheHeightApart)
{
    Function_RegisterInteraction();
    // The table is shared by the whole program, so it is emptied first and again at the end.
    Highscore_Clear();
    Highscore_Add("ann", 12345);
    Drawn();
    // The height is 115 - 20 = 95 and a tenth of it is 9.5, but the rows lie 9 pixels apart: the
    // division drops the fraction. The odd height is there to pin that down.
    Call("draw_highscore", {Real(10), Real(20), Real(200), Real(115)});
    // Every glyph of a row starts at the row's top (plus the font's own offset).
    std::set<float> tops;
    for (const DrawnVertex& v : Drawn()) tops.insert(v.y);
    ASSERT_FALSE(tops.empty());
    // y grows downwards, so the smallest value belongs to the first row.
    const float first = *tops.begin();
    // All ten rows are expected though one score was added, since empty places are drawn too. Row
    // 9 must start at first + 81; other y values in the set, such as the glyphs' lower edges, are
    // ignored.
    for (int32_t place = 0; place < 10; place++)
        EXPECT_TRUE(tops.count(first + 9.0f * float(place))) << "row " << place;
    Highscore_Clear();
}
} // namespace
