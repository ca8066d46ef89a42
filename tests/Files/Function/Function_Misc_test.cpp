// The misc family: its registration with the Steam-link and version-2 groups, events,
// alarms, the game speed, variables by name and the debugging builtins.
#include "Files/Function/Function_Misc.h"

#include "Files/Base/IniFile.h"
#include "Files/Code/Function.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Debug/Console.h"
#include "Files/Option/Options.h"
#include "Files/Room/FrameTimer.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Audio_Records.h"
#include "Files/Variable/Variable.h"

#include "support/CapturedConsole.h"
#include "support/FontFile.h"
#include "support/ObjectWorld.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cmath>
#include <string>
#include <vector>

namespace function_misc_test {

// Checks the mixed family of builtins for events, alarms, speed, variables by name, debugging and
// extension options, along with the exact order in which they are registered. Most tests go
// through a fixture that loads a world with one object, creates a global instance, fills the
// registry with this family alone and swaps both consoles for recording ones. A call looks up the
// name, passes pointers to its arguments and returns the result. Registration, consoles, the frame
// timer and the last error are all global, so the order of set-up and clean-up matters.
uint32_t Kind(const TestValue& value) { return ScriptValue_Kind(&value); }

// Builds the expected names in registration order. The external functions are left out with the
// Steam link, and the gif functions appear only with version 2. A builtin added to the family must
// be put at the same position here.
std::vector<std::string> ExpectedRows(bool steamLink, bool version2)
{
    std::vector<std::string> rows = {"event_inherited", "event_perform", "event_user", "event_perform_object"};
    if (!steamLink) {
        rows.insert(rows.end(), {"external_define", "external_call", "external_free"});
        // Adds nine pairs, numbered 0 to 8, with each define directly followed by its call.
        for (int i = 0; i <= 8; i++) {
            rows.push_back("external_define" + std::to_string(i));
            rows.push_back("external_call" + std::to_string(i));
        }
    }
    rows.insert(rows.end(), {"window_handle", "window_device", "show_debug_message", "show_debug_overlay",
                             "debug_event", "debug_get_callstack", "set_program_priority", "set_application_title"});
    if (version2) rows.insert(rows.end(), {"gif_add_surface", "gif_save", "gif_save_buffer", "gif_open"});
    rows.insert(rows.end(),
                {"alarm_set", "alarm_get", "variable_global_exists", "variable_global_get", "variable_global_set",
                 "variable_instance_exists", "variable_instance_get", "variable_instance_set",
                 "variable_instance_get_names", "variable_instance_names_count", "clipboard_has_text",
                 "clipboard_set_text", "clipboard_get_text"});
    rows.insert(rows.end(),
                {"date_current_datetime", "date_current_date", "date_current_time", "date_create_datetime",
                 "date_create_date", "date_create_time", "date_valid_datetime", "date_valid_date", "date_valid_time",
                 "date_inc_year", "date_inc_month", "date_inc_week", "date_inc_day", "date_inc_hour",
                 "date_inc_minute", "date_inc_second", "date_get_year", "date_get_month", "date_get_week",
                 "date_get_day", "date_get_hour", "date_get_minute", "date_get_second", "date_get_weekday",
                 "date_get_day_of_year", "date_get_hour_of_year", "date_get_minute_of_year",
                 "date_get_second_of_year", "date_year_span", "date_month_span", "date_week_span", "date_day_span",
                 "date_hour_span", "date_minute_span", "date_second_span", "date_compare_datetime",
                 "date_compare_date", "date_compare_time", "date_date_of", "date_time_of", "date_datetime_string",
                 "date_date_string", "date_time_string", "date_days_in_month", "date_days_in_year",
                 "date_leap_year", "date_is_today", "date_set_timezone", "date_get_timezone"});
    rows.insert(rows.end(), {"game_set_speed", "game_get_speed", "extension_get_string"});
    return rows;
}

// Every message as its own entry, so that pieces can be told apart.
struct PieceConsole : tagIConsole {
    void VOutput(const char* format, va_list args) override
    {
        va_list copy;
        // Formatting uses up an argument list, so the measuring pass works on a copy and the
        // original is left for the pass that writes.
        va_copy(copy, args);
        const int n = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        std::string text(size_t(n), '\0');
        // The size includes the closing zero, which lands on the terminator that the string
        // already keeps after its n characters.
        std::vsnprintf(text.data(), size_t(n) + 1, format, args);
        pieces.push_back(text);
    }
    std::vector<std::string> pieces;
};

constexpr int kUser3 = 1;

class MiscBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(world.Load({ObjectWorld::Obj("objA", -1, {datafile::Event{7, 13, kUser3}})}));
        // The name tables are sized before the built-in variables are registered into them.
        Variable_InitNameTables(8, 8, 0);
        Variable_RegisterBuiltIns();
        global = new CInstance(8, 0, TARGET_GLOBAL);
        g_pGlobal = global;
        // Empties the registry first, so that it holds this family only and no names left by
        // another test.
        Function_FreeAll();
        Function_RegisterMisc();
        // The recording consoles are members of the fixture, so the global pointers must be given
        // back their old values before those members are destroyed.
        savedOutput = OutputConsole;
        savedDebug = DebugConsole;
        OutputConsole = &output;
        DebugConsole = &debug;
    }
    void TearDown() override
    {
        OutputConsole = savedOutput;
        DebugConsole = savedDebug;
        Function_FreeAll();
        delete global;
        // Cleared because the instance it pointed to has just been deleted.
        g_pGlobal = nullptr;
        Variable_BuiltIn_FreeAll();
        Variable_InitNameTables(0, 0, 0);
        // The speed test changes the global timer, so the rate is put back to 0 for the tests that
        // follow.
        g_FrameTimer.SetFPS(0);
    }

    TestValue Call(const char* name, CInstance* self, std::vector<TestValue> args = {})
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // The pointers lead into args, which is complete by now and lives until the call returns,
        // so they stay valid.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result;
        Function_CallByIndex(self, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }

    ObjectWorld world;
    CInstance* global = nullptr;
    PieceConsole output, debug;
    tagIConsole* savedOutput = nullptr;
    tagIConsole* savedDebug = nullptr;
};

// Uses no fixture, because registration reads the two switches and each round must set them before
// it registers anew.
TEST(MiscRegistration, RegistersInOrderWithItsConditionalGroups)
{
    for (auto [steamLink, version2] : {std::pair{false, false}, {true, false}, {false, true}}) {
        SCOPED_TRACE(std::to_string(steamLink) + " " + std::to_string(version2));
        g_SteamLink = steamLink;
        g_Version2 = version2;
        Function_FreeAll();
        Function_RegisterMisc();
        const std::vector<std::string> expected = ExpectedRows(steamLink, version2);
        std::vector<std::string> names;
        // An index is a position in registration order, so walking the indexes checks the order as
        // well as the names.
        for (int32_t i = 0; i < Function_Count(); i++) {
            const char* name = nullptr;
            BuiltinFunction implementation;
            int32_t count;
            Function_GetByIndex(i, &name, &implementation, &count);
            names.push_back(name);
        }
        EXPECT_EQ(names, expected);
    }
    // The header's bit asks for the Steam link as the switch does.
    g_SteamLink = false;
    g_Version2 = false;
    g_GameHeader.infoFlags |= GAME_INFO_STEAM;
    Function_FreeAll();
    Function_RegisterMisc();
    int32_t index;
    EXPECT_FALSE(Function_Find("external_call", &index));
    // The header is global too, so the bit is taken out again and the registry is left empty.
    g_GameHeader.infoFlags &= ~GAME_INFO_STEAM;
    Function_FreeAll();
}

TEST_F(MiscBuiltins, EventsAndAlarmsActOnSelf)
{
    CInstance* self = world.Create(0);
    Call("event_user", self, {Real(3)});
    ASSERT_EQ(world.calls.size(), 1u);
    EXPECT_EQ(world.calls[0].eventType, 7);
    // User events are numbered from 10, so user event 3 arrives as number 13 of type 7.
    EXPECT_EQ(world.calls[0].eventNumber, 13);

    Call("alarm_set", self, {Real(2), Real(9)});
    EXPECT_EQ(Call("alarm_get", self, {Real(2)}).real, 9);
    // Alarm 12 is out of range, so the set has no effect. Reading it, or alarm -1, gives -1.
    Call("alarm_set", self, {Real(12), Real(9)});
    for (int index : {12, -1}) EXPECT_EQ(Call("alarm_get", self, {Real(index)}).real, -1) << index;
}

TEST_F(MiscBuiltins, GameSpeedByRateOrFrameLength)
{
    g_FrameTimer.SetFPS(60);
    // Type 1 measures the length of a frame in microseconds: 1000000 / 60 is about 16666.67.
    EXPECT_NEAR(Call("game_get_speed", nullptr, {Real(1), Real(0)}).real, 16666.666666, 1e-5);
    Call("game_set_speed", nullptr, {Real(30), Real(2)});
    EXPECT_EQ(g_FrameTimer.m_targetFPS, 60) << "an unknown type changes nothing";
    Call("game_set_speed", nullptr, {Real(16666), Real(1)});
    // Setting by frame length turns it back into a rate: 1000000 / 16666 is about 60.0024.
    EXPECT_NEAR(g_FrameTimer.m_targetFPS, 60.0024, 1e-4);
    Call("game_set_speed", nullptr, {Real(-1), Real(0)});
    EXPECT_NEAR(g_FrameTimer.m_targetFPS, 60.0024, 1e-4) << "time does not run backwards";
    ASSERT_NE(Error_GetLast(), nullptr);
    EXPECT_NE(std::string(Error_GetLast()->text).find("game time can't run backwards"), std::string::npos);
    // A speed of 0 is taken even with an unknown type, whereas 30 with type 2 was ignored above.
    Call("game_set_speed", nullptr, {Real(0), Real(5)});
    EXPECT_EQ(g_FrameTimer.m_targetFPS, 0);
    EXPECT_EQ(Call("game_get_speed", nullptr, {Real(0), Real(0)}).real, 0);
    // The refused negative speed left a report behind, which a later test would otherwise find.
    Error_ResetState();
}

TEST_F(MiscBuiltins, VariablesByName)
{
    EXPECT_EQ(Kind(Call("variable_global_get", nullptr, {Str("x")})), VALUE_UNDEFINED);
    // The name x belongs to a built-in variable, as the read of the instance's position at the end
    // of this test shows. Setting it as a global stores nothing, so the next read is still
    // undefined.
    Call("variable_global_set", nullptr, {Str("x"), Real(5)});
    EXPECT_EQ(Kind(Call("variable_global_get", nullptr, {Str("x")})), VALUE_UNDEFINED);

    TestValue exists = Call("variable_global_exists", nullptr, {Str("lives_left")});
    EXPECT_EQ(ScriptValue_Kind(&exists), VALUE_BOOL);
    // The kind is bool, but the value is still read from the real member.
    EXPECT_EQ(exists.real, 0);
    Call("variable_global_set", nullptr, {Str("lives_left"), Real(3)});
    EXPECT_EQ(Call("variable_global_exists", nullptr, {Str("lives_left")}).real, 1);
    EXPECT_EQ(Call("variable_global_get", nullptr, {Str("lives_left")}).real, 3);

    CInstance* self = world.Create(0);
    Call("variable_instance_set", nullptr, {Real(self->m_id), Str("hp"), Real(7)});
    EXPECT_EQ(Call("variable_instance_get", nullptr, {Real(self->m_id), Str("hp")}).real, 7);
    // Reading needs a real instance id, so the keyword -1 gives undefined here, although the
    // exists builtin below accepts it and looks at self.
    EXPECT_EQ(Kind(Call("variable_instance_get", self, {Real(-1), Str("hp")})), VALUE_UNDEFINED)
        << "only instance ids";
    EXPECT_EQ(Call("variable_instance_exists", self, {Real(-1), Str("hp")}).real, 1) << "the keyword looks at self";
    EXPECT_EQ(Call("variable_instance_exists", self, {Real(-1), Str("mana")}).real, 0);
    EXPECT_EQ(Call("variable_instance_get", nullptr, {Real(self->m_id), Str("x")}).real, self->m_x);

    // For -4 the names come back as an array without rows, while the count builtin answers -1 and
    // not 0.
    TestValue none = Call("variable_instance_get_names", nullptr, {Real(-4)});
    ASSERT_EQ(ScriptValue_Kind(&none), VALUE_ARRAY);
    EXPECT_EQ(none.arr->rowCount, 0);
    EXPECT_EQ(Call("variable_instance_names_count", nullptr, {Real(-4)}).real, -1);
}

TEST_F(MiscBuiltins, DebugMessagesGoOutIn1023BytePieces)
{
    struct Case {
        size_t length;
        std::vector<size_t> pieces; // each piece's length, the newline included in the last
    };
    // A text of 1024 bytes still goes out whole, 1025 with its newline. A longer one is cut every
    // 1023 bytes: 1025 leaves 2 bytes plus the newline, and 2047 leaves 1 byte plus the newline
    // after two full pieces.
    for (const Case& c : {Case{1024, {1025}}, Case{1025, {1023, 3}}, Case{2047, {1023, 1023, 2}}}) {
        output.pieces.clear();
        Call("show_debug_message", nullptr, {Str(std::string(c.length, 'a').c_str())});
        std::vector<size_t> lengths;
        for (const std::string& p : output.pieces) lengths.push_back(p.size());
        EXPECT_EQ(lengths, c.pieces) << c.length;
        EXPECT_EQ(output.pieces.back().back(), '\n');
    }
    output.pieces.clear();
    Call("show_debug_message", nullptr, {Real(2.5)});
    // A real is turned into text with two decimals before it is written.
    EXPECT_EQ(output.pieces, std::vector<std::string>{"2.50\n"});
}

TEST_F(MiscBuiltins, DebugEventsMatchCaseSensitivePrefixes)
{
    // Only the beginning has to match, so the extra X does no harm. This report goes to the output
    // console, while the resource counts go to the debug console.
    Call("debug_event", nullptr, {Str("DumpMemX")});
    ASSERT_EQ(output.pieces.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(output.pieces[0].rfind("Total memory used", 0), 0u);

    Call("debug_event", nullptr, {Str("resourcecounts")});
    EXPECT_TRUE(debug.pieces.empty());
    world.Create(0);
    Call("debug_event", nullptr, {Str("ResourceCounts")});
    // One heading and 19 counts, each written as its own message. Seven structure counts come
    // before the instances, which puts those at position 8.
    ASSERT_EQ(debug.pieces.size(), 20u);
    EXPECT_EQ(debug.pieces[0], "Resource Counts\n");
    EXPECT_EQ(debug.pieces[8], "Instances: 1\n");

    g_VMTrace = false;
    Call("debug_event", nullptr, {Str("VMTraceOnly")});
    EXPECT_TRUE(g_VMTrace);
    Call("debug_event", nullptr, {Str("VMTraceOff")});
    EXPECT_FALSE(g_VMTrace);
    Call("debug_event", nullptr, {Str("VMBadRefsIgnore")});
    EXPECT_TRUE(g_VMBadRefsIgnore);
    Call("debug_event", nullptr, {Str("VMBadRefsCrash")});
    EXPECT_FALSE(g_VMBadRefsIgnore);
}

TEST_F(MiscBuiltins, CallstackListsTheTraceFramesAndEndsWithZero)
{
    // Each frame joins the trace as it is created, so the inner one, made last, is listed first.
    StackTraceFrame outer("lum_Script_scrOuter");
    outer.line = 4;
    StackTraceFrame inner("lum_Script_scrInner");
    inner.line = -1;
    TestValue stack = Call("debug_get_callstack", nullptr);
    ASSERT_EQ(ScriptValue_Kind(&stack), VALUE_ARRAY);
    const ArrayRow& row = stack.arr->rows[0];
    // Two frames and the closing zero make at least three entries.
    ASSERT_GE(row.length, 3);
    EXPECT_STREQ(ScriptValue_GetStringText(&row.items[0]), "lum_Script_scrInner");
    // Lines are stored from 0 and shown from 1, so 4 becomes 5. A line of -1 leaves the number
    // out, as the inner frame shows.
    EXPECT_STREQ(ScriptValue_GetStringText(&row.items[1]), "lum_Script_scrOuter:5");
    EXPECT_EQ(ScriptValue_Kind(&row.items[row.length - 1]), VALUE_REAL);
    EXPECT_EQ(row.items[row.length - 1].real, 0);
}

TEST_F(MiscBuiltins, ExtensionOptionsComeFromTheOptionsFile)
{
    auto* ini = new CIniFile();
    ASSERT_TRUE(ini->OpenFromText("[Pad]\nmode=fast\n"));
    Option_SetIni(ini);
    auto text = [&](std::vector<TestValue> args) {
        TestValue result = Call("extension_get_string", nullptr, std::move(args));
        // The result must be a text in the error cases too, so scripts can use it without checking
        // its kind.
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_STRING);
        return std::string(ScriptValue_GetStringText(&result));
    };
    auto reported = [](const char* message) {
        const CountedString* last = Error_GetLast();
        const bool found = last && last->text && std::string(last->text).find(message) != std::string::npos;
        // The message is compared before the state is reset, and the reset makes sure that the
        // next check sees only its own report.
        Error_ResetState();
        return found;
    };
    EXPECT_EQ(text({Str("Pad"), Str("mode")}), "fast");
    // A known extension without the option gives this marker and no report. An unknown extension
    // gives an empty text and a report.
    EXPECT_EQ(text({Str("Pad"), Str("speed")}), "<none>");
    EXPECT_EQ(Error_GetLast(), nullptr) << "a missing option is no error";
    EXPECT_EQ(text({Str("Net"), Str("mode")}), "");
    EXPECT_TRUE(reported("Extension not found, extension name not listed with options"));
    EXPECT_EQ(text({Str("Pad")}), "");
    EXPECT_TRUE(reported("should be passed two parameters"));
    // Takes the test's options away again, so later tests do not read them.
    Option_SetIni(nullptr);
}

// The report over a game whose font table has a hole, with emitters made and one freed.
using ResourceCounts = FontTest;

TEST_F(ResourceCounts, EveryLineCountsWhatLives)
{
    // The middle entry of the table is empty, so three slots must be counted as 2 fonts.
    ASSERT_TRUE(Load(FontFile::Make({FontOf({}, "fntA"), std::nullopt, FontOf({}, "fntB")})));
    g_Options.newAudio = true;
    for (int i = 0; i < 3; i++) Audio_CreateEmitter();
    // Three emitters were made and one is freed, which leaves the 2 expected in the report.
    Audio_FreeEmitter(1);
    CapturedConsole debug(DebugConsole);
    int32_t index = -1;
    // Nothing in this test registers the family, so the name must already be there from the
    // fixture and the load.
    ASSERT_TRUE(Function_Find("debug_event", &index));
    TestValue text = Str("ResourceCounts"), result;
    ScriptValue* args[] = {&text};
    Function_CallByIndex(nullptr, nullptr, &result, 1, index, args);
    // The emitters and the audio switch are global and are reset by hand. The report has been
    // captured by then, so this does not affect the comparison.
    Audio_Emitters.clear();
    g_Options.newAudio = false;
    EXPECT_EQ(debug.text, "Resource Counts\nDS Lists: 0\nDS Maps: 0\nDS Queues: 0\nDS Grids: 0\nDS Priority: 0\n"
                          "DS Stacks: 0\nMP Grids: 0\nInstances: 0\nSprites: 0\nSurfaces: 0\nPaths: 0\nBuffers: 0\n"
                          "Fonts: 2\nRooms: 0\nTimelines: 0\nAudio Emitters: 2\nParticle Systems: 0\n"
                          "Particle Types: 0\nParticle Emitters: 0\n");
}

}  // namespace function_misc_test
