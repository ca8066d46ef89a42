// The other platforms' builtins, registered through their three registrars and called
// through the registry: each family's answer, console line and argument checks.
#include "Files/Function/Function_OtherPlatforms.h"

#include "Files/Code/Function.h"
#include "Files/Debug/Console.h"
#include "support/BuiltinFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks builtins that belong to other platforms and answer with a fixed value, an undefined
// result or a refusal. Before each test the three registrars add their names to the global
// registry, after which the tests call names through Call or look up their argument counts. Two
// consoles are captured apart: startup takes what the registrars print, and the base fixture's
// console takes what a call prints. StartupConsole is a global that points into this fixture while
// a test runs, so TearDown must put the old pointer back before the fixture is destroyed.
class OtherPlatforms : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        oldStartup = StartupConsole;
        // The swap has to come before the registrars run, because the startup line that a test
        // below expects is printed during registration.
        StartupConsole = &startup;
        Function_RegisterOtherPlatformStubs();
        Function_RegisterWin8Uwp();
        Function_RegisterPush();
    }
    void TearDown() override
    {
        StartupConsole = oldStartup;
        BuiltinFixture::TearDown();
    }
    CaptureConsole startup;
    tagIConsole* oldStartup = nullptr;
};

// The whole console text is compared, so the closing newline is part of the match.
constexpr const char* kPhone = "Windows Phone functionality not supported on this platform\n";

TEST_F(OtherPlatforms, EachFamilyAnswersItsFixedResultAndLine)
{
    // The cycle_images rows mark out its argument check: a string followed by a number passes,
    // while ten strings or a leading number are refused. Those refusals also raise a report,
    // whereas a refused winphone_tile_title prints its line and reports nothing.
    struct Case {
        const char* name;
        std::vector<TestValue> args;
        std::optional<double> result; // none: left undefined
        const char* line;             // on the debug console, once
        // Text of the error report the call must raise. Rows that leave it out get null, which
        // demands that no report was raised.
        const char* report = nullptr;
    } cases[] = {
        {"switch_get_operation_mode", {}, -1, nullptr},
        {"switch_get_operation_mode", {Real(1), Str("a"), Real(3)}, -1, nullptr},
        {"xboxone_get_user_count", {}, -1, nullptr},
        {"psn_tick", {}, -1, nullptr},
        {"matchmaking_start", {}, -1, nullptr},
        {"video_open", {Str("intro.mp4")}, -1, nullptr},
        {"uwp_is_suspending", {}, -1, nullptr},
        {"ps4_touchpad_mouse_enable", {Real(1)}, -1, nullptr},
        {"win8_share_url", {Str("a"), Str("b"), Str("c")}, 0, "Windows8 functionality not supported\n"},
        {"win8_livetile_notification_end", {}, 0, "Windows8 functionality not supported\n"},
        {"uwp_appbar_add_element", {}, 0, "Windows UWP functionality not supported\n"},
        {"uwp_device_touchscreen_available", {}, 0, "Windows UWP functionality not supported\n"},
        {"push_local_notification", {Real(0), Real(60), Str("t"), Str("m")}, 0,
         "Push notification functionality not supported on this platform\n"},
        {"push_get_first_local_notification", {Real(0)}, -1, nullptr},
        {"push_get_application_badge_number", {}, -1, nullptr},
        {"winphone_tile_count", {Real(1)}, std::nullopt, kPhone},
        {"winphone_tile_background_colour", {Real(255)}, std::nullopt, kPhone},
        {"winphone_tile_wide_content", {Str("a"), Real(1)}, 0, kPhone},
        {"winphone_tile_title", {Str("Well")}, 0, kPhone},
        {"winphone_tile_title", {Real(3)}, 0, "incorrect arguments to winphone_tile_title( title )\n"},
        {"winphone_tile_back_content_wide", {}, 0, "incorrect arguments to winphone_tile_back_content_wide( content )\n"},
        {"winphone_tile_small_background_image", {Str("a"), Str("b")}, 0,
         "incorrect arguments to winphone_tile_small_background_image( filename )\n"},
        {"winphone_tile_cycle_images", {Str("a.png"), Real(2)}, 0, kPhone},
        {"winphone_tile_cycle_images",
         {Str("1"), Str("2"), Str("3"), Str("4"), Str("5"), Str("6"), Str("7"), Str("8"), Str("9"), Str("10")}, 0,
         "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n",
         "Illegal argument count"},
        {"winphone_tile_cycle_images", {Real(1)}, 0,
         "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n",
         "Illegal argument count"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the text of earlier rows would pile up and the exact comparison below would
        // fail.
        console.text.clear();
        TestValue result = Call(c.name, c.args);
        if (c.result) {
            // The kind is asserted first because real holds the answer just for a value of kind
            // VALUE_REAL.
            ASSERT_EQ(ScriptValue_Kind(&result), VALUE_REAL);
            EXPECT_EQ(result.real, *c.result);
        } else {
            EXPECT_EQ(ScriptValue_Kind(&result), VALUE_UNDEFINED);
        }
        // Equality rather than a search proves that the line came once and nothing else was
        // printed; a null line demands silence.
        EXPECT_EQ(console.text, c.line ? c.line : "");
        if (c.report) EXPECT_TRUE(TakeReport(c.report));
        else EXPECT_TRUE(NoReport());
    }
}

TEST_F(OtherPlatforms, EveryNameIsRegisteredWithItsArgumentCount)
{
    // 323 shared stubs and 17 phone tiles; 33 Windows 8 and 21 store names; 6 pushes.
    EXPECT_EQ(Function_Count(), 323 + 17 + 33 + 21 + 6);
    const std::pair<const char*, int32_t> counts[] = {
        {"xboxlive_user_is_signing_in", -1}, {"win8_secondarytile_pin", 8}, {"uwp_appbar_add_element", 7},
        {"win8_livetile_tile_clear", 0},     {"push_local_notification", 4}, {"winphone_tile_wide_content", 2},
    };
    for (const auto& [name, expected] : counts) {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(name, &index)) << name;
        const char* found = nullptr;
        BuiltinFunction implementation = nullptr;
        // Starts at -2 because -1 is a genuine count here, as for xboxlive_user_is_signing_in, so
        // an unwritten count cannot pass for it.
        int32_t argumentCount = -2;
        Function_GetByIndex(index, &found, &implementation, &argumentCount);
        EXPECT_EQ(argumentCount, expected) << name;
    }
    // An exact match, so the three registrars together print this text once and nothing more.
    EXPECT_EQ(startup.text, "InitPushFunctions...");
}

} // namespace
