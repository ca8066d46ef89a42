// Named constants: the built-in table, definitions of game constants, both lookups.
#include "Files/Code/CodeConstant.h"

#include "Files/Code/Value.h"
#include "Host/Dialog/Dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the table of named constants through its two lookups: Code_Constant_Find ignores case and
// returns a pointer to the stored value, while Code_Constant_CopyValue needs the exact spelling
// and copies the value out. The fixture builds the table afresh for each test and frees it
// afterwards, so names added by one test don't reach the next. Dialogs are scripted as well,
// because a refused name is reported in a message box whose count and text the tests read back.
class CodeConstantTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Code_Constant_InitTable();
        Host::Dialog_ResetScripted();
        Host::Dialog_UseScripted({});
    }
    void TearDown() override
    {
        // The last test has already freed the table when this runs, so freeing must also work on
        // an empty one.
        Code_Constant_FreeAll();
    }

    // The value that the exact lookup copies: -1 when it finds nothing.
    double Resolve(const char* name, bool* found = nullptr)
    {
        ScriptValue out{};
        // The -1 stays only if the lookup writes nothing. It can't prove a miss by itself, since
        // "self" really has the value -1, so callers that need certainty pass found.
        out.real = -1;
        bool resolved = Code_Constant_CopyValue(name, &out);
        if (found) *found = resolved;
        double number = out.real;
        ScriptValue_Release(&out);
        return number;
    }
};

TEST_F(CodeConstantTest, BuiltInTableValues)
{
    // The exact size is pinned, so adding or removing a built-in constant means changing this
    // number too.
    EXPECT_EQ(Code_Constant_Count(), 513);
    struct Case {
        const char* name;
        double value;
    };
    // Some names are deliberate pairs with one value, such as bm_src_color and bm_src_colour (3)
    // or os_windows and os_win32 (0). Both of a pair must stay.
    const Case cases[] = {
        {"self", -1},           {"local", -7},           {"c_red", 255},          {"c_orange", 4235519},
        {"c_silver", 12632256}, {"bm_src_color", 3},     {"bm_src_colour", 3},    {"bm_inv_dest_colour", 10},
        {"os_windows", 0},      {"os_win32", 0},         {"os_tvos", 20},         {"vk_left", 37},
        {"vk_return", 13},      {"vk_f12", 123},         {"vk_numpad9", 105},     {"vk_ralt", 165},
        {"gp_face1", 32769},    {"gp_axisrv", 32788},    {"ev_step", 3},          {"ev_cleanup", 12},
        {"ev_pre_create", 14},  {"ev_user15", 25},       {"ev_close_button", 30}, {"ev_joystick2_button8", 43},
        {"ev_global_middle_release", 58}, {"ev_global_gesture_rotate_end", 76}, {"ev_system_event", 75},
        {"fa_center", 1},       {"fa_archive", 32},      {"cr_size_all", -22},    {"ugc_match_ControllerBindings", 11},
        {"audio_3d", 2},        {"buffer_text", 13},     {"buffer_surface_copy", 0}, {"phy_joint_angle", 8},
    };
    for (const Case& c : cases) {
        ScriptValue* value = Code_Constant_Find(c.name);
        ASSERT_NE(value, nullptr) << c.name;
        EXPECT_EQ(ScriptValue_Kind(value), VALUE_REAL) << c.name;
        EXPECT_EQ(value->real, c.value) << c.name;
        bool found = false;
        EXPECT_EQ(Resolve(c.name, &found), c.value) << c.name;
        EXPECT_TRUE(found) << c.name;
    }
    // The stored pi has only float precision. The second check fails if someone replaces it with
    // the more exact double.
    EXPECT_EQ(Resolve("pi"), 3.1415927410125732);
    EXPECT_NE(Resolve("pi"), 3.141592653589793);
}

TEST_F(CodeConstantTest, FindIgnoresCaseAndResolveDoesNot)
{
    ASSERT_NE(Code_Constant_Find("C_RED"), nullptr);
    EXPECT_EQ(Code_Constant_Find("C_RED")->real, 255.0);
    EXPECT_EQ(Code_Constant_Find("VK_LEFT")->real, 37.0);
    bool found = true;
    EXPECT_EQ(Resolve("C_RED", &found), -1.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(Code_Constant_Find("no_such_constant"), nullptr);
}

TEST_F(CodeConstantTest, AddingANameAgainWinsBothLookups)
{
    int32_t count = Code_Constant_Count();
    // A repeated name is appended, not overwritten: c_red starts as 255, then gets 1 and "two",
    // and the count rises by 2. Both lookups must prefer the newest entry.
    Code_Constant_AddReal("c_red", 1);
    ScriptValue text{};
    ScriptValue_InitString(&text, "two");
    Code_Constant_Add("c_red", &text);
    // The caller gives up its reference here, yet the lookups below still read "two", so the table
    // can't depend on the caller's value staying alive.
    ScriptValue_Release(&text);
    EXPECT_EQ(Code_Constant_Count(), count + 2);
    EXPECT_STREQ(ScriptValue_GetStringPtr(Code_Constant_Find("c_red")), "two");
    ScriptValue out{};
    EXPECT_TRUE(Code_Constant_CopyValue("c_red", &out));
    EXPECT_STREQ(ScriptValue_GetStringPtr(&out), "two");
    ScriptValue_Release(&out);
}

TEST_F(CodeConstantTest, DefineTrimsChecksAndReports)
{
    // Blanks and the non-ASCII bytes are dropped at either end, so the second text is stored as
    // x_1. The same bytes inside a name make it invalid, as do a leading digit, a dash, or nothing
    // left after trimming.
    struct Case {
        const char* text;
        bool valid;
        const char* added; // the stored name, or the name in the message
    };
    const Case cases[] = {
        {"  MY_CONST \t", true, "MY_CONST"},
        {"\xC3\xA9x_1\xC3\xA9", true, "x_1"},
        {"_a9", true, "_a9"},
        {"9lives", false, "9lives"},
        {"bad-name", false, "bad-name"},
        {"caf\xC3\xA9 bar", false, "caf\xC3\xA9 bar"},
        {"", false, ""},
        {"   ", false, ""},
    };
    for (const Case& c : cases) {
        // Both counts are taken anew on each pass, because earlier valid names have enlarged the
        // table and earlier refusals have added boxes.
        int32_t count = Code_Constant_Count();
        int boxes = Host::Dialog_ScriptedCount();
        EXPECT_EQ(Code_Constant_Define(c.text), c.valid) << c.text;
        if (c.valid) {
            EXPECT_EQ(Code_Constant_Count(), count + 1);
            ASSERT_NE(Code_Constant_Find(c.added), nullptr) << c.added;
            EXPECT_EQ(Code_Constant_Find(c.added)->real, 0.0);
            EXPECT_EQ(Host::Dialog_ScriptedCount(), boxes);
        } else {
            EXPECT_EQ(Code_Constant_Count(), count);
            EXPECT_EQ(Host::Dialog_ScriptedCount(), boxes + 1);
            // The message has two spaces after the name. With an empty name, three spaces in a row
            // are expected.
            EXPECT_EQ(std::string(Host::Dialog_LastText()), "Constant name " + std::string(c.added) + "  is not valid.");
        }
    }
}

TEST_F(CodeConstantTest, PrepareStopsAtTheFirstInvalidName)
{
    const char* names[] = {"alpha", "2beta", "gamma"};
    // There is no rollback: alpha was added before 2beta failed and stays, while gamma is never
    // reached.
    EXPECT_FALSE(Code_Constant_Prepare(names, 3));
    EXPECT_NE(Code_Constant_Find("alpha"), nullptr);
    EXPECT_EQ(Code_Constant_Find("gamma"), nullptr);
    // A null list is accepted when the count is zero.
    EXPECT_TRUE(Code_Constant_Prepare(nullptr, 0));
    EXPECT_TRUE(Code_Constant_Prepare(names + 2, 1));
}

TEST_F(CodeConstantTest, FreeAllEmptiesTheTable)
{
    Code_Constant_FreeAll();
    EXPECT_EQ(Code_Constant_Count(), 0);
    EXPECT_EQ(Code_Constant_Find("c_red"), nullptr);
    bool found = true;
    EXPECT_EQ(Resolve("pi", &found), -1.0);
    EXPECT_FALSE(found);
}
} // namespace
