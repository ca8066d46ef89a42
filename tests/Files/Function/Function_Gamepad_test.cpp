// The gamepad builtins through the registry, on the slots the main window makes, with
// XInput pads played by a fake back end and the real poll of each step.
#include "Files/Function/Function_Gamepad.h"

#include "Files/Code/Function.h"
#include "Files/IO/Gamepad.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/Runner/GameFile.h"
#include "support/BuiltinCalls.h"
#include "support/FakeGamepadHost.h"
#include "support/InputFixture.h"
#include "support/SaveAreaFixture.h"

#include <cmath>
#include <string>

namespace function_gamepad_test {

// The values run on by one from 32769, so gp_axislh is 32785 and gp_axisrv 32788. The order
// matters: a name inserted in the middle would shift those after it.
enum : int32_t {
    gp_face1 = 32769, gp_face2, gp_face3, gp_face4, gp_shoulderl, gp_shoulderr, gp_shoulderlb, gp_shoulderrb,
    gp_select, gp_start, gp_stickl, gp_stickr, gp_padu, gp_padd, gp_padl, gp_padr,
    gp_axislh, gp_axislv, gp_axisrh, gp_axisrv,
};

// Registers the family when the name is not found, so a test works whatever an earlier one left in
// the registry, and a family already present is not registered twice.
TestValue Call(const char* name, std::vector<TestValue> args = {})
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) Function_RegisterGamepad();
    return CallBuiltin(name, std::move(args));
}
// A missing string and a string without text both become "", so tests can compare with "" to say
// that no error was set.
std::string LastError()
{
    const CountedString* last = Error_GetLast();
    return last && last->text ? last->text : "";
}
// Reads the number without checking the kind, so it serves bool results as well. Where the kind
// matters, the tests use Call and look at it themselves.
double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }
std::string Text(const char* name, std::vector<TestValue> args = {})
{
    TestValue value = Call(name, std::move(args));
    // The text is copied into the returned std::string before value goes out of scope.
    return ScriptValue_GetStringText(&value);
}

// Starts every test with one standard pad in slot 0, the window in focus and one poll done. Tests
// change host.users and call Step, which polls, before reading the builtins; a change to the fake
// is not seen until then. The globals touched here are put back in TearDown.
class GamepadBuiltinTest : public InputTest {
protected:
    void SetUp() override
    {
        // Comes first, so that the load and the polls below talk to the fake and not to the real
        // XInput.
        Host::Gamepad_SetBackEnd(&host);
        savedMask = g_GameHeader.featureMask;
        // Without this bit XInput pads are not polled, as the test with a mask of 0 shows.
        g_GameHeader.featureMask = 4;
        Error_SetHeadless(true);
        savedConsole = DebugConsole;
        DebugConsole = &console;
        // The result is dropped; going through Call makes sure that the family is registered
        // before the window is set up.
        Call("gamepad_is_supported");
        // Loaded again for each test, because one of them loads with the back end reporting no
        // XInput and would leave that state behind.
        Gamepad_LoadXInput();
        // Has to precede InputTest::SetUp: a pad present at start is found there, while one
        // connected later waits for a device change.
        host.users[0].connected = true; // there at start
        InputTest::SetUp();
        // Pads are not read in the background, so the window needs the focus before the first
        // Step.
        window->InjectFocus(true);
        Step();
        // Drops what the start printed, so that tests can compare the whole console text with
        // their own output.
        console.text.clear();
    }
    void TearDown() override
    {
        // The base takes the window down while the fake is still in place; only then is the back
        // end removed, before host itself is destroyed with the fixture.
        InputTest::TearDown();
        Host::Gamepad_SetBackEnd(nullptr);
        g_GameHeader.featureMask = savedMask;
        DebugConsole = savedConsole;
        Error_ResetState();
        // One test turns DirectInput off, and the switch is global.
        g_NoDirectInput = false;
    }
    // A device change, then a step.
    void Replug()
    {
        window->InjectDeviceChange();
        Step();
    }

    FakeGamepadHost host;
    GamepadEventLog log;
    CaptureConsole console;
    uint64_t savedMask = 0;
    tagIConsole* savedConsole = nullptr;
};

// Slots 0 to 3 belong to XInput and the eight after them to DirectInput. Turning DirectInput off
// leaves the first four.
TEST_F(GamepadBuiltinTest, SlotsAreTwelveWithDirectInputAndFourWithout)
{
    EXPECT_EQ(Number("gamepad_get_device_count"), 12);
    EXPECT_EQ(Number("gamepad_is_supported"), 1);
    EXPECT_EQ(Number("gamepad_is_connected", {Real(0)}), 1);
    EXPECT_EQ(Text("gamepad_get_description", {Real(0)}), "XInput STANDARD GAMEPAD");
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 0}}));
    for (int32_t slot = 1; slot < 12; slot++) EXPECT_EQ(Number("gamepad_is_connected", {Real(slot)}), 0) << slot;

    // The existing slots are ended before the switch changes, so that the pool is built anew under
    // the new setting.
    Gamepad_End();
    g_NoDirectInput = true;
    Gamepad_CreateDirectInputPool();
    EXPECT_EQ(Gamepad_InitDirectInput(), -1);
    EXPECT_EQ(Number("gamepad_get_device_count"), 4);
    EXPECT_EQ(Number("gamepad_is_connected", {Real(0)}), 1) << "XInput pads are found all the same";
}

// Several buttons and both triggers are set in one state, and the constants must pick the right
// ones out of it. The numbers 12 and 4 are raw indexes: they are the bits of A (0x1000) and Start
// (0x0010).
TEST_F(GamepadBuiltinTest, TheButtonsReadTheFirstControllersAByTheirConstants)
{
    Host::XInputGamepad& pad = host.users[0].state;
    pad.buttons = Host::XINPUT_GAMEPAD_A | Host::XINPUT_GAMEPAD_START | Host::XINPUT_GAMEPAD_DPAD_LEFT;
    pad.leftTrigger = 255;
    pad.rightTrigger = 100;
    pad.thumbLY = 32767; // pushed up
    pad.thumbRX = -16384;
    Step();
    // Triggers count as buttons once they pass the threshold of 0.5: 255/256 is down, 100/256,
    // about 0.39, is not. A value that is no button constant, such as gp_axislh or 40000, reads as
    // up here.
    const struct {
        int32_t button;
        double down;
    } buttons[] = {{gp_face1, 1},      {gp_face2, 0},      {gp_start, 1},     {gp_select, 0}, {gp_padl, 1},
                   {gp_padr, 0},       {gp_shoulderlb, 1}, {gp_shoulderrb, 0}, {12, 1},        {4, 1},
                   {gp_axislh, 0},     {40000, 0},         {-1, 0}};
    for (const auto& b : buttons) {
        EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(b.button)}), b.down) << b.button;
        // SetUp polled the pad with nothing held, so each button now down is also newly pressed,
        // and both checks give the same answer.
        EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(b.button)}), b.down) << b.button;
    }
    EXPECT_EQ(Number("gamepad_button_value", {Real(0), Real(gp_shoulderlb)}), 255.0 / 256.0);
    EXPECT_EQ(Number("gamepad_button_value", {Real(0), Real(gp_shoulderrb)}), 100.0 / 256.0);
    // The vertical axis is turned round: a stick pushed up is positive in XInput and negative
    // here. The horizontal axis on the next line keeps its sign, -16384 / 32768 = -0.5.
    EXPECT_NEAR(Number("gamepad_axis_value", {Real(0), Real(gp_axislv)}), -32767.0 / 32768.0, 1e-6);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(0), Real(gp_axisrh)}), -0.5);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(0), Real(gp_face1)}), 0.0) << "another constant reads axis 0";
    EXPECT_EQ(Number("gamepad_button_count", {Real(0)}), 16);
    EXPECT_EQ(Number("gamepad_axis_count", {Real(0)}), 4);
    EXPECT_EQ(Number("gamepad_hat_count", {Real(0)}), 0);

    // A second poll of the same state: the button stays down, but the edge from the poll before is
    // gone.
    Step();
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_face1)}), 1);
    EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(gp_face1)}), 0) << "held";
    pad.buttons = 0;
    Step();
    EXPECT_EQ(Number("gamepad_button_check_released", {Real(0), Real(gp_face1)}), 1);
}

// Slot 2 exists without a pad, 12 is one past the last slot and -1 lies before the first. Reading
// any of them gives a default and raises no error.
TEST_F(GamepadBuiltinTest, SlotsWithoutAPadOrOutsideTheTableReadTheirDefaults)
{
    RaisedErrors errors;
    for (double slot : {2.0, 12.0, -1.0}) {
        EXPECT_EQ(Number("gamepad_button_check", {Real(slot), Real(gp_face1)}), 0) << slot;
        EXPECT_EQ(Number("gamepad_axis_value", {Real(slot), Real(gp_axislh)}), 0) << slot;
        EXPECT_EQ(Number("gamepad_button_count", {Real(slot)}), 0) << slot;
        EXPECT_EQ(Number("gamepad_axis_count", {Real(slot)}), 0) << slot;
        EXPECT_EQ(Number("gamepad_is_connected", {Real(slot)}), 0) << slot;
    }
    EXPECT_EQ(errors.Take(), "");
    EXPECT_EQ(Text("gamepad_get_description", {Real(12)}), "");
    EXPECT_EQ(Text("gamepad_get_guid", {Real(0)}), "none");
    // An index out of range is told by the returned text, which differs from the answer for a slot
    // in range without a guid.
    EXPECT_EQ(Text("gamepad_get_guid", {Real(-1)}), "device index out of range");
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(0)}), "no mapping");
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(12)}), "device index out of range");
    // Outside the table the hat value is undefined, whereas a pad without hats reads 0.
    EXPECT_EQ(Call("gamepad_hat_value", {Real(12), Real(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Number("gamepad_hat_value", {Real(0), Real(0)}), 0);
    EXPECT_EQ(Number("gamepad_get_button_threshold", {Real(12)}), 0);
}

// Both settings follow the same rule, so one table drives the same steps for each.
TEST_F(GamepadBuiltinTest, ThresholdAndDeadZoneTakeValuesFromZeroToOne)
{
    const struct {
        const char* set;
        const char* get;
        double initial;
        const char* error;
    } settings[] = {{"gamepad_set_button_threshold", "gamepad_get_button_threshold", 0.5,
                     "Button threshold is outside the accepted range"},
                    {"gamepad_set_axis_deadzone", "gamepad_get_axis_deadzone", 0.0,
                     "Axis dead zone is outside the accepted range"}};
    for (const auto& s : settings) {
        EXPECT_EQ(Number(s.get, {Real(0)}), s.initial);
        // Both ends of the range are accepted. 0.25 comes last on purpose: it is the value that
        // the refused settings below must leave in place.
        for (double value : {0.0, 1.0, 0.25}) {
            // The last error stays until replaced, so it is cleared before each call to show what
            // that call alone sets.
            Error_SetLast(nullptr);
            Call(s.set, {Real(0), Real(value)});
            EXPECT_EQ(Number(s.get, {Real(0)}), value);
            EXPECT_EQ(LastError(), "");
        }
        // NaN is refused like the values on either side of the range.
        for (double value : {1.5, -0.1, std::nan("")}) {
            Error_SetLast(nullptr);
            Call(s.set, {Real(0), Real(value)});
            EXPECT_EQ(LastError(), s.error) << s.set << " " << value;
            EXPECT_EQ(Number(s.get, {Real(0)}), 0.25) << "the old value stays";
        }
        Error_SetLast(nullptr);
        Call(s.set, {Real(12), Real(2.0)});
        EXPECT_EQ(LastError(), "") << "no pad, nothing checked";
    }
}

// The two option calls fail in different ways: setting answers a false bool, getting answers
// undefined. Both name the option and the slot on the console.
TEST_F(GamepadBuiltinTest, OptionsNeverExistHereAndColoursOnlyTalk)
{
    TestValue set = Call("gamepad_set_option", {Real(0), Str("light"), Real(1)});
    EXPECT_EQ(set.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(set.real, 0.0);
    TestValue got = Call("gamepad_get_option", {Real(1), Str("light")});
    EXPECT_EQ(got.kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Number("gamepad_set_colour", {Real(0), Real(0x12345678)}), 0);
    // The console holds one line for each call, in call order. Of the colour 0x12345678 the low 24
    // bits, 0x345678, are printed with a 1 above them.
    EXPECT_EQ(console.text, "Failed to set option 'light' for gamepad 0.\n"
                            "Could not get option 'light' for gamepad 1.\n"
                            "setting pad color to 0x1345678\n");
}

TEST_F(GamepadBuiltinTest, WithoutXInputTheWarningComesOnceAndDirectInputSlotsStillAnswer)
{
    host.xinput = false;
    // The back end is asked again after xinput changes, as the fixture has already loaded it with
    // XInput present.
    Gamepad_LoadXInput();
    // Clears the output of the load, so the text checked at the end comes from the four builtin
    // calls, and the warning must appear there exactly once.
    console.text.clear();
    EXPECT_EQ(Number("gamepad_is_supported"), 0);
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(gp_face1)}), 0);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(5), Real(gp_axislh)}), 0);
    EXPECT_EQ(Number("gamepad_get_device_count"), 12);
    EXPECT_EQ(console.text, "!!!!! xinput1_3.dll not found. Gamepad support disabled");
}

// Setting the motors only stores the strengths; the next poll passes them to the pad. That is why
// the motor still reads 0 before Step.
TEST_F(GamepadBuiltinTest, VibrationIsSentWithEveryPoll)
{
    Call("gamepad_set_vibration", {Real(0), Real(0.5), Real(2)});
    Call("gamepad_set_vibration", {Real(9), Real(1), Real(1)}); // not connected: stored only
    EXPECT_EQ(host.users[0].leftMotor, 0);
    Step();
    // 0.5 x 65535 = 32767.5 is cut to 32767, and the strength 2 is limited to 1, which gives the
    // full 65535.
    EXPECT_EQ(host.users[0].leftMotor, 32767);
    EXPECT_EQ(host.users[0].rightMotor, 65535);
}

TEST_F(GamepadBuiltinTest, APadLostIsAnnouncedAndZeroedAndOneFoundIsAnnouncedOnTheDeviceChange)
{
    // Takes out the discovery of pad 0 made in SetUp, so that the next Take returns this test's
    // events alone.
    log.Take();
    host.users[0].state.buttons = Host::XINPUT_GAMEPAD_A;
    Step();
    // The fake keeps A held in its state while the pad goes away, so a button that reads 0
    // afterwards was zeroed by the loss.
    host.users[0].connected = false;
    host.users[2].connected = true;
    host.users[2].subType = 8;
    Step();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad lost", 0}}));
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_face1)}), 0);
    // Losing the pad clears the button without a release edge, so a script sees no release for it.
    EXPECT_EQ(Number("gamepad_button_check_released", {Real(0), Real(gp_face1)}), 0);
    EXPECT_EQ(Text("gamepad_get_description", {Real(0)}), "");
    EXPECT_EQ(Number("gamepad_is_connected", {Real(2)}), 0) << "a new pad waits for the device change";

    Replug();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 2}}));
    EXPECT_EQ(Text("gamepad_get_description", {Real(2)}), "XInput DRUM KIT");
}

// The slot is emptied and polled before each subtype, so that every pass finds a new pad and
// describes it afresh. Subtypes 6, 7 and 11 share one text, and 0 and 9 get the general one.
TEST_F(GamepadBuiltinTest, XInputPadsAreDescribedByTheirSubtype)
{
    const struct {
        uint8_t subType;
        const char* text;
    } cases[] = {{1, "XInput STANDARD GAMEPAD"}, {2, "XInput WHEEL"}, {3, "XInput ARCADE STICK"},
                 {4, "XInput FLIGHT STICK"},      {5, "XInput DANCE PAD"}, {6, "XInput GUITAR"},
                 {7, "XInput GUITAR"},            {11, "XInput GUITAR"}, {8, "XInput DRUM KIT"},
                 {19, "XInput ARCADE PAD"},       {0, "XInput device"}, {9, "XInput device"}};
    for (const auto& c : cases) {
        host.users[1].connected = false;
        Replug();
        host.users[1].connected = true;
        host.users[1].subType = c.subType;
        Replug();
        EXPECT_EQ(Text("gamepad_get_description", {Real(1)}), c.text) << int(c.subType);
    }
}

// A step in the background leaves the pad's state untouched. It neither takes in new buttons nor
// ages the edges of the last poll.
TEST_F(GamepadBuiltinTest, InTheBackgroundPadsKeepTheirLastPollEdgesIncluded)
{
    host.users[0].state.buttons = Host::XINPUT_GAMEPAD_B;
    window->InjectFocus(false);
    Step();
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_face2)}), 0) << "not read in the background";
    window->InjectFocus(true);
    Step();
    // B was held all along, but no poll had seen it, so it counts as pressed on the first step
    // after the focus returns.
    EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(gp_face2)}), 1);
    window->InjectFocus(false);
    host.users[0].state.buttons = 0;
    // Two steps, as in the foreground the next poll alone would have ended the pressed edge.
    Step();
    Step();
    EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(gp_face2)}), 1) << "the edge stays";
}

// The mask is cleared after SetUp has found pad 0. The device change then finds no new pad in slot
// 1, and the button held on pad 0 is not read either.
TEST_F(GamepadBuiltinTest, WithoutTheHeadersFeatureBitXInputPadsAreNeverRead)
{
    g_GameHeader.featureMask = 0;
    host.users[1].connected = true;
    host.users[0].state.buttons = Host::XINPUT_GAMEPAD_A;
    Replug();
    EXPECT_EQ(Number("gamepad_is_connected", {Real(1)}), 0);
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_face1)}), 0);
}

// A mapping string holds an id, a name and then bindings, separated by commas. The first part
// works on the list of known mappings, the second on the mapping of one slot.
TEST_F(GamepadBuiltinTest, MappingsAreAddedListedTestedAndRemoved)
{
    EXPECT_EQ(Text("gamepad_get_hardware_mappings"), "");
    Call("gamepad_add_hardware_mapping_from_string", {Str("aaaa,First,a:b1")});
    Call("gamepad_add_hardware_mapping_from_string", {Str("bbbb,Second,platform:Windows,x:h0.4,")});
    Call("gamepad_add_hardware_mapping_from_string", {Str("broken")});
    EXPECT_EQ(console.text, "Unable to parse mapping string - broken\n");
    // The later addition is listed first. A string without a platform gets platform:linux put in
    // before its bindings, while a given platform is kept; each entry ends with a comma and a line
    // break.
    EXPECT_EQ(Text("gamepad_get_hardware_mappings"),
              "bbbb,Second,platform:Windows,x:h0.4,\naaaa,First,platform:linux,a:b1,\n");
    EXPECT_EQ(Number("gamepad_add_hardware_mapping_from_file", {Str("missing.txt")}), 0);

    Call("gamepad_test_mapping", {Real(4), Str("cccc,Tested,b:b2")});
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(4)}), "cccc,Tested,platform:linux,b:b2,");
    // A string that cannot be parsed also removes the mapping the slot had, so it is set again
    // below to give gamepad_remove_mapping something to remove.
    Call("gamepad_test_mapping", {Real(4), Str("unparseable")});
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(4)}), "no mapping");
    Call("gamepad_test_mapping", {Real(4), Str("cccc,Tested,b:b2")});
    Call("gamepad_remove_mapping", {Real(4)});
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(4)}), "no mapping");
    // Slot 40 lies outside the table; the call only has to return.
    Call("gamepad_remove_mapping", {Real(40)});
}

// Calls the translation directly, without pads or a registry. Slots 0 to 3 use XInput indexes and
// later slots the standard layout, so the tests take slots from both ranges, with 3 and 11 as the
// last of each.
TEST(GamepadTranslation, ConstantsBecomeXInputIndexesOrTheStandardLayout)
{
    // Values that are no constants, such as 7 and -3, pass through unchanged for both kinds of
    // slot. 0x9000 lies above the constants and becomes 0 for XInput but stays as it is in the
    // standard layout.
    const struct {
        int32_t value, xinput, standard;
    } buttons[] = {{gp_face1, 12, 0},     {gp_face4, 15, 3},      {gp_shoulderl, 8, 4}, {gp_shoulderrb, 11, 7},
                   {gp_select, 5, 8},     {gp_start, 4, 9},       {gp_stickr, 7, 11},   {gp_padu, 0, 12},
                   {gp_padr, 3, 15},      {gp_axislh, 0, gp_axislh}, {7, 7, 7},         {-3, -3, -3},
                   {0x9000, 0, 0x9000}};
    for (const auto& b : buttons) {
        EXPECT_EQ(Gamepad_TranslateButton(0, b.value), b.xinput) << b.value;
        EXPECT_EQ(Gamepad_TranslateButton(4, b.value), b.standard) << b.value;
    }
    // For XInput the vertical axes carry 0x8000 on top of their index, so gp_axislv becomes
    // 0x8001. They are the axes whose sign is turned round when read. A button constant given as
    // an axis falls back to axis 0.
    const struct {
        int32_t value, xinput, standard;
    } axes[] = {{gp_axislh, 0, 0},           {gp_axislv, 0x8001, 1},          {gp_axisrh, 2, 2},
                {gp_axisrv, 0x8003, 3},      {gp_face1, 0, gp_face1},         {1, 1, 1}};
    for (const auto& a : axes) {
        EXPECT_EQ(Gamepad_TranslateAxis(3, a.value), a.xinput) << a.value;
        EXPECT_EQ(Gamepad_TranslateAxis(11, a.value), a.standard) << a.value;
    }
}

} // namespace
