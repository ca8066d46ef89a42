// The Null gamepad back end under the runtime: neither XInput nor DirectInput, so the slots
// are made empty, the builtins warn once, and no joystick answers.
#include "Host/Gamepad/Null/NullGamepad.h"

#include "Files/Code/Function.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/Gamepad.h"
#include "Files/Runner/GameFile.h"
#include "support/BuiltinCalls.h"
#include "support/FakeGamepadHost.h"
#include "support/InputFixture.h"
#include "support/SaveAreaFixture.h" // CaptureConsole

#include <string>

namespace null_gamepad_test {

// Runs the gamepad and joystick builtins by name over a back end without devices, and reads their
// numbers and the console's text. Number registers either group of builtins when it is missing,
// then makes the call. SetUp installs the back end and the console but leaves the window to Start,
// so a test can still change the globals that decide how many slots are made.
double Number(const char* name, std::vector<TestValue> args = {})
{
    int32_t index = -1;
    if (!Function_Find("gamepad_is_supported", &index)) Function_RegisterGamepad();
    if (!Function_Find("joystick_exists", &index)) Function_RegisterInteraction();
    return CallBuiltin(name, std::move(args)).real;
}

class NullGamepadTest : public InputTest {
protected:
    void SetUp() override
    {
        Host::Gamepad_SetBackEnd(Host::NullGamepad_Start(nullptr));
        savedMask = g_GameHeader.featureMask;
        g_GameHeader.featureMask = 4;
        // The header mask and the console are process-wide, so the old values are kept for
        // TearDown to put back.
        savedConsole = DebugConsole;
        DebugConsole = &console;
        Number("gamepad_is_supported");
        Gamepad_LoadXInput();
    }
    void TearDown() override
    {
        // The base fixture was set up only if Start ran.
        if (started) InputTest::TearDown();
        Host::Gamepad_SetBackEnd(nullptr);
        g_GameHeader.featureMask = savedMask;
        DebugConsole = savedConsole;
        g_NoDirectInput = false;
    }
    void Start()
    {
        InputTest::SetUp();
        started = true;
        window->InjectFocus(true);
        Step();
        window->InjectDeviceChange();
        Step();
    }

    GamepadEventLog log;
    CaptureConsole console;
    bool started = false;
    uint64_t savedMask = 0;
    tagIConsole* savedConsole = nullptr;
};

TEST_F(NullGamepadTest, TwelveEmptySlotsAndOneWarning)
{
    Start();
    EXPECT_EQ(Number("gamepad_is_supported"), 0);
    EXPECT_EQ(Number("gamepad_get_device_count"), 12);
    // Two queries for each of the twelve slots, none of which may add a second warning.
    for (int32_t slot = 0; slot < 12; slot++) {
        EXPECT_EQ(Number("gamepad_is_connected", {Real(slot)}), 0) << slot;
        EXPECT_EQ(Number("gamepad_button_check", {Real(slot), Real(32769)}), 0) << slot;
    }
    const std::string warning = "!!!!! xinput1_3.dll not found. Gamepad support disabled";
    size_t at = console.text.find(warning);
    EXPECT_NE(at, std::string::npos) << console.text;
    // Searching on from one character past the first match finds a repeat.
    EXPECT_EQ(console.text.find(warning, at + 1), std::string::npos) << "once";
    EXPECT_EQ(Number("joystick_exists", {Real(1)}), 0);
    EXPECT_EQ(Number("joystick_exists", {Real(2)}), 0);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(NullGamepadTest, FourSlotsWithoutDirectInput)
{
    // Set before Start, because the slots are made there; without DirectInput four remain of the
    // twelve.
    g_NoDirectInput = true;
    Start();
    EXPECT_EQ(Number("gamepad_get_device_count"), 4);
}

} // namespace
