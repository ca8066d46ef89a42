// The maker's platform builtins and the operating-system variables, called through the
// registry on a headless window.
#include "Files/Function/Zobo_Functions.h"

#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Platform.h"
#include "Files/IO/PlatformDevice.h"
#include "Files/Run/Run.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Files/Support/DataStructures.h"
#include "Files/Variable/Variable.h"
#include "Host/System/System.h"
#include "support/BuiltinCalls.h"
#include "support/BuiltinFixture.h"
#include "support/InputFixture.h"
#include "support/SaveAreaFixture.h"
#include "support/RecordingDevice.h"
#include "support/ScriptValues.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace zobo_functions_test {

TestValue Call(const char* name, std::vector<TestValue> args = {})
{
    int32_t index = -1;
    // Registers the family when the name is not in the table yet, so a test needs no set-up of its
    // own and later calls find the builtins already there.
    if (!Function_Find(name, &index)) Function_RegisterZobo();
    return CallBuiltin(name, std::move(args));
}

// Reads the number without looking at the kind. A test for an undefined or text result has to go
// through Call and check the kind itself.
double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

std::string Text(const TestValue& value)
{
    const char* text = ScriptValue_GetStringPtr(&value);
    // A value of string kind can carry a null pointer, from which a std::string must not be built;
    // the marker keeps that case apart from an empty text.
    return text ? text : "<no text>";
}

// Sets or clears the locale variables for the scope's lifetime.
class Locale {
public:
    // Null removes the variable and "" sets it to an empty text; the cases below need both, as
    // they are different states for the lookup.
    Locale(const char* all, const char* messages, const char* lang)
    {
        const char* values[] = {all, messages, lang};
        for (int i = 0; i < 3; i++) {
            const char* old = std::getenv(kNames[i]);
            // The old value is copied before setenv runs, because the pointer from getenv may not
            // stay valid once the environment changes.
            if (old) saved[i] = old;
            if (values[i]) setenv(kNames[i], values[i], 1);
            else unsetenv(kNames[i]);
        }
    }
    ~Locale()
    {
        // A variable that was unset before is unset again, not left empty, so the process ends up
        // with the environment it started with.
        for (int i = 0; i < 3; i++) {
            if (saved[i]) setenv(kNames[i], saved[i]->c_str(), 1);
            else unsetenv(kNames[i]);
        }
    }

private:
    // The order must match the values array in the constructor, since one index picks the name,
    // the new value and the saved one.
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional means the variable did not exist, which an empty string could not express.
    std::optional<std::string> saved[3];
};

using PlatformTest = InputTest;

TEST_F(PlatformTest, TheOperatingSystemAnswersAsTheWindowsDesktopBuild)
{
    // The variables are looked up by name in a table that has to be filled first; it is freed
    // again as soon as the last of them has been read.
    Variable_RegisterBuiltIns();
    // Finds the record, requires it to be read-only and calls its getter directly, with no
    // instance and no array index. A failed expectation does not stop the test, so the record is
    // checked again before it is used.
    auto get = [](const char* name) {
        const BuiltinVariableRecord* record = Variable_BuiltIn_Get(Variable_BuiltIn_Find(name));
        EXPECT_TRUE(record && !record->settable) << name;
        TestValue value;
        if (record) record->getter(nullptr, ARRAY_NO_INDEX, &value);
        return value.real;
    };
    EXPECT_EQ(get("os_type"), 0.0);
    EXPECT_EQ(get("os_device"), -1.0);
    // The major version 10 sits above the low 16 bits, which makes 655360.
    EXPECT_EQ(get("os_version"), double(10 << 16));
    EXPECT_EQ(get("os_browser"), -1.0);
    // With no browser, the size is that of the 320 by 240 test window.
    EXPECT_EQ(get("browser_width"), 320.0);
    EXPECT_EQ(get("browser_height"), 240.0);
    Variable_BuiltIn_FreeAll();
    EXPECT_EQ(Number("code_is_compiled"), 1.0);
    EXPECT_EQ(Number("Zobo_GetDevice"), -1.0);
}

TEST_F(PlatformTest, TheLanguageAndRegionComeFromTheLocale)
{
    // The first three members are the environment, with null for unset, and the last two the
    // expected answers. LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty LC_ALL is
    // passed over. Language and region are judged separately: xx_YY has no known language but
    // still yields YY.
    const struct {
        const char *all, *messages, *lang, *language, *region;
    } cases[] = {
        {nullptr, nullptr, "da_DK.UTF-8", "da", "DK"},
        {nullptr, nullptr, "ja_JP", "ja", "JP"},
        {nullptr, nullptr, "C", "--", ""},
        {nullptr, nullptr, "xx_YY", "--", "YY"},
        {nullptr, nullptr, nullptr, "--", ""},
        {"fr_FR", "de_DE", "en_US", "fr", "FR"},
        {"", "de_AT.UTF-8", "en_US", "de", "AT"},
        {nullptr, nullptr, "nb_NO.UTF-8", "no", "NO"},     // Windows names Norwegian "no"
        {nullptr, nullptr, "sr_RS@latin", "hr", "RS"},     // one Windows language with Croatian
        {nullptr, nullptr, "hsb_DE", "dsb", "DE"},         // the table's first entry of its language
        {nullptr, nullptr, "en_GB.ISO-8859-1@euro", "en", "GB"},
    };
    for (const auto& c : cases) {
        // Built anew for each case and undone at the end of the loop body, so no case sees the
        // variables of the one before.
        Locale locale(c.all, c.messages, c.lang);
        EXPECT_EQ(Text(Call("os_get_language")), c.language) << (c.lang ? c.lang : "(none)");
        EXPECT_EQ(Text(Call("os_get_region")), c.region) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(PlatformTest, AGuiSizeOfMinusOneFallsBackToTheWindow)
{
    // Until a size is set, the GUI takes the width of the window.
    EXPECT_EQ(Number("display_get_gui_width"), 320.0);
    EXPECT_EQ(Number("display_set_gui_size", {Real(200), Real(100)}), 0.0);
    EXPECT_EQ(Number("display_get_gui_width"), 200.0);
    EXPECT_EQ(Number("display_get_gui_height"), 100.0);
    // With -1 the size is no longer fixed, and the window's 320 by 240 shows through again.
    Call("display_set_gui_size", {Real(-1), Real(-1)});
    EXPECT_EQ(Number("display_get_gui_width"), 320.0);
    EXPECT_EQ(Number("display_get_gui_height"), 240.0);

    // Two arguments give the scales alone: the offsets stay at their unset marker, and the width
    // of 200 set before is dropped to -1.
    Call("display_set_gui_maximise", {Real(2), Real(3)});
    // A reference to the live state, so the checks further down see what the later calls change.
    const PlatformDisplayState& d = g_PlatformDisplay;
    EXPECT_TRUE(d.guiMaximise);
    EXPECT_EQ(d.guiWidth, -1);
    EXPECT_EQ(d.guiXScale, 2.0f);
    EXPECT_EQ(d.guiYScale, 3.0f);
    EXPECT_EQ(d.guiXOffset, PLATFORM_GUI_OFFSET_UNSET);
    // The other spelling reaches the same state; four arguments set the offsets as well.
    Call("display_set_gui_maximize", {Real(1), Real(1), Real(5), Real(6)});
    EXPECT_EQ(d.guiXOffset, 5.0f);
    EXPECT_EQ(d.guiYOffset, 6.0f);
    // Setting a size ends the maximised mode and clears its offsets, so the two modes never apply
    // together.
    Call("display_set_gui_size", {Real(10), Real(10)});
    EXPECT_FALSE(d.guiMaximise);
    EXPECT_EQ(d.guiYOffset, PLATFORM_GUI_OFFSET_UNSET);
}

TEST_F(PlatformTest, PausedForOneStepAfterARequest)
{
    // The request is only noted here. The first frame update makes it visible and the second takes
    // it away, so a script that asks once per step sees it exactly once.
    Platform_RequestPauseEvent();
    EXPECT_EQ(Number("os_is_paused"), 0.0);
    Platform_FrameUpdate();
    EXPECT_EQ(Number("os_is_paused"), 1.0);
    EXPECT_EQ(Number("Zobo_OSPauseEvent"), 1.0);
    Platform_FrameUpdate();
    EXPECT_EQ(Number("os_is_paused"), 0.0);
}

TEST_F(PlatformTest, VirtualKeyHandlesAreSlotsPlusOneAndBadOnesAreReported)
{
    Error_SetHeadless(true);
    // The handle is the slot plus one: the first key lies in slot 0 and is returned as 1.
    EXPECT_EQ(Number("virtual_key_add", {Real(1), Real(2), Real(30), Real(40), Real('V')}), 1.0);
    const VirtualKey* k = IO_GetVirtualKey(0);
    // Left and width are passed in, but the far edge is stored: 1 + 30 is 31, and 2 + 40 gives the
    // bottom 42.
    EXPECT_EQ(k->right, 31);
    EXPECT_EQ(k->bottom, 42);
    // A new key is in use but not visible until it is shown.
    EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE);
    // Far corners past the 32-bit range saturate.
    EXPECT_EQ(Number("virtual_key_add", {Real(2e9), Real(-2e9), Real(2e9), Real(-2e9), Real('W')}), 2.0);
    // 2e9 + 2e9 is 4e9, above the largest 32-bit value; the vertical sum of -4e9 ends at the
    // smallest in the same way.
    EXPECT_EQ(IO_GetVirtualKey(1)->right, INT32_MAX);
    EXPECT_EQ(IO_GetVirtualKey(1)->bottom, INT32_MIN);
    Call("virtual_key_show", {Real(1)});
    EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
    Call("Zobo_HideVirtualKey", {Real(1)});
    EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE);

    // Handle 0 would mean slot -1 and 129 slot 128, so these lie just outside the table on either
    // side.
    for (double handle : {0.0, 129.0, -1.0}) {
        // Cleared before each call, so that a report from an earlier handle cannot pass for this
        // one.
        Error_SetLast(nullptr);
        Call("virtual_key_delete", {Real(handle)});
        // An assertion, because the next line reads through the pointer.
        ASSERT_NE(Error_GetLast(), nullptr) << handle;
        EXPECT_NE(std::string(Error_GetLast()->text).find("Illegal virtual key handle"), std::string::npos);
        // A bad handle must leave the valid key in slot 0 as it was.
        EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE);
    }
    Call("virtual_key_delete", {Real(1)});
    // Deleting clears the whole flag word, which frees the slot for the next add.
    EXPECT_EQ(k->flags, 0);

    // As many adds as there are slots. Key 2 still holds its slot, so the table is full before the
    // loop ends, and the add after it gets -1 in place of a handle.
    for (int i = 0; i < IO_VIRTUAL_KEY_SLOTS; i++) Call("Zobo_AddVirtualKey", {Real(0), Real(0), Real(1), Real(1), Real(1)});
    EXPECT_EQ(Number("virtual_key_add", {Real(0), Real(0), Real(1), Real(1), Real(1)}), -1.0);
    Error_ResetState();
}

TEST_F(PlatformTest, DeviceMousePositionsInTheWindowTheRoomAndTheGui)
{
    // The GUI is half the window.
    Call("display_set_gui_size", {Real(160), Real(120)});
    // An odd position makes the halving to GUI units visible: 101 becomes 50.5 and 41 becomes
    // 20.5, so rounding to nearest or upwards would not pass for floor on both axes.
    window->InjectMouseMove(101, 41);
    window->InjectMouseButton(1, true, 101, 41);
    Step();
    EXPECT_EQ(Number("device_mouse_raw_x", {Real(0)}), 101.0);
    EXPECT_EQ(Number("Zobo_MouseYRaw", {Real(0)}), 41.0);
    // A device without a pointer reads as 0 in the raw query.
    EXPECT_EQ(Number("device_mouse_raw_x", {Real(10)}), 0.0);
    EXPECT_EQ(Number("device_mouse_x", {Real(0)}), 101.0); // no views: the window position
    EXPECT_EQ(Number("device_mouse_x_to_gui", {Real(0)}), 50.0);  // floor(50.5)
    EXPECT_EQ(Number("device_mouse_y_to_gui", {Real(0)}), 20.0);  // floor(20.5)
    // The GUI query answers an unknown device with undefined instead of 0. The kind is checked,
    // since Number would not show the difference.
    EXPECT_EQ(Call("device_mouse_x_to_gui", {Real(12)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Number("device_mouse_check_button", {Real(0), Real(1)}), 1.0);
    // Button -1 is satisfied by the press of button 1, so it does not name one particular button.
    EXPECT_EQ(Number("device_mouse_check_button_pressed", {Real(0), Real(-1)}), 1.0);
    // The button is held on device 0 and must not show on device 1.
    EXPECT_EQ(Number("Zobo_MouseCheckButton", {Real(1), Real(1)}), 0.0);
    EXPECT_EQ(Number("Zobo_MouseY", {Real(0)}), 41.0);
    // The display state is global and would outlive this test; others expect the GUI to have the
    // size of the window.
    Call("display_set_gui_size", {Real(-1), Real(-1)});
}

TEST_F(PlatformTest, TheApplicationSurfaceFlagsAndPosition)
{
    EXPECT_EQ(Number("application_surface_is_enabled"), 1.0);
    // Set before the surface is switched off, because that call copies the current size into the
    // restore fields.
    g_ApplicationSurfaceWidth = 640;
    g_ApplicationSurfaceHeight = 360;
    Call("application_surface_enable", {Real(0)});
    EXPECT_EQ(Number("application_surface_is_enabled"), 0.0);
    EXPECT_EQ(g_PlatformDisplay.appSurfaceRestoreWidth, 640);
    // A different size makes a second copy noticeable: enabling a surface that is off must not
    // overwrite the saved 640.
    g_ApplicationSurfaceWidth = 1;
    Call("application_surface_enable", {Real(1)}); // it was not enabled: the size stays
    EXPECT_EQ(g_PlatformDisplay.appSurfaceRestoreWidth, 640);
    // One half counts as false, so the flag is not a plain test against zero.
    Call("application_surface_draw_enable", {Real(0.5)});
    EXPECT_FALSE(g_PlatformDisplay.appSurfaceDrawn);

    TestValue position = Call("application_get_position");
    ASSERT_EQ(position.kind, uint32_t(VALUE_ARRAY));
    std::vector<double> corners;
    for (int i = 0; i < 4; i++) corners.push_back(ScriptValue_GetArrayElementForRead(&position, i)->real);
    // Left, top, right and bottom of the area, here the whole window.
    EXPECT_EQ(corners, (std::vector<double>{0, 0, 320, 240}));
    EXPECT_EQ(Number("display_get_dpi_x"), 96.0);
}

TEST_F(PlatformTest, InfoMapHoldsTheAdapterAndAHashedDeviceId)
{
    // The recording device counts as ready while the map is being built, and is switched back as
    // soon as the map has been fetched. What follows reads the stored values.
    Recording().ready = true;
    int32_t id = int32_t(Number("os_get_info"));
    CDS_Map* map = DS_GetMap(id);
    ASSERT_NE(map, nullptr);
    // Returns null for a missing key, which tells an absent entry from one that holds 0. The
    // pointers lead into the map, so it must stay alive until the last check.
    auto value = [map](const char* key) -> const ScriptValue* {
        TestValue k = Str(key);
        DSMapEntry* entry = map->Find(&k);
        return entry ? &entry->value : nullptr;
    };
    Recording().ready = false;
    EXPECT_STREQ(ScriptValue_GetStringPtr(value("video_adapter_description")), "recording adapter");
    EXPECT_EQ(value("video_adapter_vendorid")->real, 0.0);
    EXPECT_EQ(value("video_adapter_dedicatedvideomemory")->real, 0.0);
    ASSERT_NE(value("video_d3d11_device"), nullptr);
    EXPECT_EQ(ScriptValue_Kind(value("video_d3d11_device")), uint32_t(VALUE_PTR));
    // The map holds the address of the device object itself, not a copy or a number.
    EXPECT_EQ(value("video_d3d11_device")->ptr, &Recording());
    std::string device = Platform_GetDeviceId();
    const ScriptValue* udid = value("udid");
    // Not every machine yields a device id. Without one the key must be absent, and the text that
    // says so must not be stored.
    if (device == "NOT SUPPORTED") {
        EXPECT_EQ(udid, nullptr);
    } else {
        ASSERT_NE(udid, nullptr);
        EXPECT_EQ(std::string(ScriptValue_GetStringPtr(udid)), device);
    }
    // The map lives in the global table under its id and is released by hand, after the last
    // pointer into it has been used.
    DS_DestroySlot(DS_TYPE_MAP, id);
}

TEST_F(PlatformTest, ReleaseModeSwitchesTheRunTimeChecks)
{
    // One call switches both global flags, and in the opposite sense: release mode 1 turns the
    // checks off. The second call turns them on again, which also leaves them on for later tests.
    Call("lum_release_mode", {Real(1)});
    EXPECT_FALSE(g_RuntimeChecks);
    EXPECT_FALSE(g_DsRuntimeChecks);
    Call("lum_release_mode", {Real(0)});
    EXPECT_TRUE(g_RuntimeChecks);
    EXPECT_TRUE(g_DsRuntimeChecks);
}

TEST_F(PlatformTest, TheFamilysConstantsDependOnTheVersion2Flag)
{
    // Builtins registered earlier in the process may have defined the family already.
    Code_Constant_FreeAll();
    for (bool version2 : {false, true}) {
        // The table is freed at the end of each pass, so the second pass starts without the
        // constants of the first and cannot find a name left over from it.
        Code_Constant_InitTable();
        int32_t before = Code_Constant_Count();
        // The flag is read while the constants are being defined, so it has to be set first.
        g_Version2 = version2;
        Platform_DefineConstants();
        EXPECT_GT(Code_Constant_Count(), before);
        EXPECT_EQ(Code_Constant_Find("os_llvm_linux")->real, 65542.0);
        EXPECT_EQ(Code_Constant_Find("browser_ie_mobile")->real, 10.0);
        EXPECT_EQ(Code_Constant_Find("achievement_stat_event")->real, 1015.0);
        EXPECT_EQ(Code_Constant_Find("kbv_returnkey_emergency") != nullptr, version2);
        Code_Constant_FreeAll();
    }
    // A global flag; left on, it would change what later tests define.
    g_Version2 = false;
}

TEST_F(PlatformTest, TheTextAndNumberStubs)
{
    // The stub returns a value of string kind whose pointer is null, which is why Text shows its
    // marker on the next line and not an empty text.
    EXPECT_EQ(Call("extension_stubfunc_string").kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(Text(Call("extension_stubfunc_string")), "<no text>");
    EXPECT_EQ(Number("Zobo_GetCPUDetails"), 0.0);
    EXPECT_EQ(Number("os_lock_orientation", {Real(1)}), 0.0);
    EXPECT_EQ(Call("clickable_add", {}).kind, uint32_t(VALUE_UNDEFINED));
    // The builtin reads the global when it is called, so it can be set here and cleared again
    // afterwards.
    g_LaunchArgs = "room/3";
    EXPECT_EQ(Text(Call("zbg_player_launch_args")), "room/3");
    g_LaunchArgs.clear();
    EXPECT_EQ(Number("zbg_player_restarted"), 0.0);
}

TEST_F(PlatformTest, DigestsAndEncodingsOfTexts)
{
    // The digests of "abc" are well-known test values, so they check the algorithm as well as the
    // conversion of the argument.
    EXPECT_EQ(Text(Call("md5_string_utf8", {Str("abc")})), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text(Call("sha1_string_utf8", {Str("abc")})), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Text(Call("md5_string_unicode", {Str("A")})), "8214d1003f68a7d9b0356c0cbd7eee1a"); // the bytes 41 00
    EXPECT_EQ(Text(Call("base64_encode", {Str("a")})), "YQ==");
    EXPECT_EQ(Text(Call("base64_decode", {Str("YWI=")})), "ab");
    // A number is turned into text before hashing: 12 hashes as the two characters "12", not as
    // the bytes of a double.
    EXPECT_EQ(Text(Call("sha1_string_utf8", {Real(12)})), Text(Call("sha1_string_utf8", {Str("12")})));
}

class PlatformFileTest : public SaveAreaFixture {};

TEST_F(PlatformFileTest, FileDigestsPreferTheSaveAreaCopy)
{
    // A missing file gives a string without text, so a script can tell it from the digest of an
    // empty file.
    EXPECT_EQ(Text(Call("md5_file", {Str("missing.txt")})), "<no text>");
    WriteFile(root / "prog" / "both.txt", "abc");
    // With no copy in the save area, the file in the program folder is read.
    EXPECT_EQ(Text(Call("sha1_file", {Str("both.txt")})), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // The copy is empty on purpose: it must still hide the three bytes in the program folder. The
    // digest expected below is the MD5 of no bytes at all.
    ASSERT_TRUE(File_WriteToSaveArea("both.txt", "", 0));
    EXPECT_EQ(Text(Call("md5_file", {Str("both.txt")})), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(PlatformFileTest, PlayerRunLaunchesProgramFolderGamesOnly)
{
    WriteFile(root / "prog" / "other.win", "FORM");
    // Names the game that is running now; the relaunch puts this path on the new command line.
    g_DataFilePath = (root / "prog" / "data.win").string();
    // An absolute path outside the program folder leaves nothing pending.
    Call("zbg_player_run", {Str("/etc/passwd"), Str("other")});
    EXPECT_FALSE(Runner_HasPendingLaunch());
    Call("zbg_player_run", {Str("other.win"), Str("other")});
    ASSERT_TRUE(Runner_HasPendingLaunch());
    EXPECT_NE(console.text.find("Launching game from zbg_player_run..\n"), std::string::npos);

    // The relaunch rewrites the global command line, so the real one is kept and put back at the
    // end.
    std::vector<std::string> savedLine = g_CommandLine;
    g_CommandLine = {"quorvane"};
    // Turns the pending launch into a command line of five entries: the new game's full path at
    // index 2 and the game to return to at index 4. It also raises the restart flag.
    Runner_CheckRelaunch();
    EXPECT_TRUE(g_RestartFlag);
    ASSERT_EQ(g_CommandLine.size(), 5u);
    EXPECT_EQ(g_CommandLine[2], (root / "prog" / "other.win").string());
    EXPECT_EQ(g_CommandLine[4], g_DataFilePath);
    // These globals outlive the test; a restart flag left set would look like a request to
    // whatever runs next.
    g_RestartFlag = false;
    g_LaunchedByLauncher = false;
    g_CommandLine = savedLine;
    g_DataFilePath.clear();
}

// Headless, the opener records what it was asked to open.
class UrlTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // Without headless mode the addresses would really be opened. A skip in SetUp leaves the
        // function at once, and the test body does not run.
        if (!Host::System_IsHeadless()) GTEST_SKIP() << "needs QUORVANE_HEADLESS=1";
        Function_RegisterZobo();
        // The result is dropped: taking the list empties it, so addresses from earlier tests are
        // not counted in this one.
        Host::System_TakeOpenedUrls();
    }
};

TEST_F(UrlTest, AnAddressReachesTheOpenerWholeAsOneArgument)
{
    // Holds blanks, quotes, a semicolon, a pipe and both forms of command substitution, which a
    // shell would split or expand. The text must arrive byte for byte as one argument.
    const char* address = "https://example.com/a b;rm -rf ~;\"quoted\"'s $(id)`id`|x&y";
    EXPECT_EQ(CallReal("url_open", {Str(address)}), 0);
    // The scheme is accepted in upper case and passed on as written; the extra arguments of the
    // longer forms do not change the address.
    EXPECT_EQ(CallReal("Zobo_OpenURL_ext", {Str("HTTP://host/two"), Str("_blank")}), 0);
    EXPECT_EQ(CallReal("url_open_full", {Str("http://host//three\\x"), Str("_self"), Str("x")}), 0);
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(Host::System_TakeOpenedUrls(),
              (std::vector<std::string>{address, "HTTP://host/two", "http://host/three/x"}));
    EXPECT_EQ(CallText("url_get_domain", {Str("https://example.com")}), "localhost");
}

TEST_F(UrlTest, AHeadlessRunKeepsOnlyTheLastAddresses)
{
    // Far more addresses than are kept. The oldest are dropped, so the first one left carries the
    // number 1000 minus the limit.
    for (int i = 0; i < 1000; i++) CallReal("url_open", {Str(("http://host/" + std::to_string(i)).c_str())});
    const std::vector<std::string> kept = Host::System_TakeOpenedUrls();
    // An assertion, since front and back need a list that is not empty.
    ASSERT_EQ(kept.size(), Host::kKeptOpenedUrls);
    EXPECT_EQ(kept.front(), "http://host/" + std::to_string(1000 - Host::kKeptOpenedUrls));
    EXPECT_EQ(kept.back(), "http://host/999");
}

TEST_F(UrlTest, SlashRunsBecomeOneExceptAfterTheSchemesColon)
{
    const std::pair<const char*, const char*> cases[] = {
        {"http://a.com//b///c", "http://a.com/b/c"},
        {"http:\\\\a.com\\b", "http://a.com/b"},
        {"https:////a", "https://a"},
        {"//lead", "/lead"},
        {"x:/one", "x:/one"},
        {"", ""},
    };
    for (const auto& [url, tidy] : cases) EXPECT_EQ(Platform_TidyUrlSlashes(url), tidy) << url;
}

TEST_F(UrlTest, OtherSchemesAndFilesAreRefused)
{
    struct Case {
        TestValue url;
        // In these cases 1 goes with "Could not launch openUrl" and 0 with the other reports. A
        // drive letter is not taken for a scheme, so the last path fails as a missing protocol,
        // while FILE: is recognised in capitals.
        double result;
        const char* report;
        // Null means that the console text is not checked for this case.
        const char* consoleLine;
    } cases[] = {
        {Str("mailto:someone@example.com?attach=/etc/passwd"), 1, "Could not launch openUrl",
         "OpenURL: mailto:someone@example.com?attach=/etc/passwd is not an http or https address.\n"},
        {Str("javascript:alert(1)"), 1, "Could not launch openUrl", nullptr},
        {Str("-http://x"), 1, "Could not launch openUrl", nullptr},
        {Str("FILE:/etc/passwd"), 0, "file URI protocol not support.", nullptr},
        {Str("no-such-file.txt"), 0,
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.",
         nullptr},
        {Str("C:\\no\\drive.txt"), 0,
         "Protocol missing from URL. Should start with http, https, mailto etc or reference a saved or included file.",
         nullptr},
        {Real(3), 0, "Illegal argument type", nullptr},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.report);
        // Emptied for each case, so that a line found below was written by this call.
        console.text.clear();
        EXPECT_EQ(CallReal("url_open", {c.url}), c.result);
        EXPECT_TRUE(TakeReport(c.report));
        if (c.consoleLine) {
            EXPECT_NE(console.text.find(c.consoleLine), std::string::npos) << console.text;
        }
    }
    EXPECT_EQ(CallReal("url_open", {Str("http://a"), Str("b")}), 0);
    EXPECT_TRUE(TakeReport("Illegal argument count"));
    // Checked once for the whole test: no refused address may have reached the opener, whatever
    // the call returned.
    EXPECT_TRUE(Host::System_TakeOpenedUrls().empty());
}

TEST_F(UrlTest, ASavedFileBecomesAFileAddressWhichIsRefused)
{
    // The file has to exist, because a plain name that is not found is reported as a missing
    // protocol, with 0 instead of 1.
    ASSERT_TRUE(File_WriteToSaveArea("scores.txt", "1", 1));
    EXPECT_EQ(CallReal("url_open", {Str("scores.txt")}), 1);
    EXPECT_TRUE(TakeReport("Could not launch openUrl"));
    // The short name is expanded to the full path in the save area before the scheme is judged.
    const std::string address = "file:" + (root / "data" / "Game" / "scores.txt").string();
    EXPECT_NE(console.text.find("OpenURL: " + address + " is not"), std::string::npos) << console.text;
    EXPECT_TRUE(Host::System_TakeOpenedUrls().empty());
}

} // namespace
