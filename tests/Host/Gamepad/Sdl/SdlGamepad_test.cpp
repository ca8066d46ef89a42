// The SDL gamepad back end under the runtime, on SDL's virtual joysticks (no display
// needed): game controllers in the XInput slots, other joysticks in the DirectInput slots,
// device changes, vibration, the window's focus and the multimedia joystick queries.
#include "Host/Gamepad/Sdl/SdlGamepad.h"

#include "Files/Code/Function.h"
#include "Files/Function/Function_Gamepad.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/IO/Gamepad.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Runner/GameFile.h"
#include "support/BuiltinCalls.h"
#include "support/FakeGamepadHost.h"
#include "support/InputFixture.h"
#include "support/SaveAreaFixture.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace sdl_gamepad_test {

// Moves virtual SDL joysticks and reads the result through the runtime's gamepad and joystick
// builtins. Data runs from VirtualJoysticks through SDL and the back end into the slots, which
// Step refreshes, and comes out through Number and Text; log collects the discovered and lost
// events, console the runtime's messages. A test attaches devices, calls Start to make the window
// and slots, and steps after a change before it reads. Game controllers fill slots from 0, other
// joysticks slots from 4.
enum : int32_t { gp_face1 = 32769, gp_face2 = 32770, gp_shoulderlb = 32775, gp_padu = 32781, gp_axislh = 32785, gp_axislv = 32786 };

// Calls a builtin by name for its numeric result. One name of each group stands for the whole
// group: if it is not found, the group is registered first, so the tests need no registration step
// of their own.
double Number(const char* name, std::vector<TestValue> args = {})
{
    int32_t index = -1;
    if (!Function_Find("gamepad_is_supported", &index)) Function_RegisterGamepad();
    if (!Function_Find("joystick_exists", &index)) Function_RegisterInteraction();
    return CallBuiltin(name, std::move(args)).real;
}

// Calls a builtin for its string result. It registers nothing itself and relies on the Number call
// in SetUp.
std::string Text(const char* name, std::vector<TestValue> args)
{
    TestValue value = CallBuiltin(name, std::move(args));
    return ScriptValue_GetStringText(&value);
}

// Motor speeds that reached a virtual controller.
struct Rumble {
    int calls = 0;
    Uint16 low = 0, high = 0;
};

// SDL calls this with the desc's userdata when a rumble is asked for; 0 reports success. The call
// count lets a test tell one request from a repeated one.
int SDLCALL RecordRumble(void* user, Uint16 low, Uint16 high)
{
    auto* rumble = static_cast<Rumble*>(user);
    rumble->calls++;
    rumble->low = low;
    rumble->high = high;
    return 0;
}

// SDL's virtual joysticks, kept open so that the test can move their sticks and buttons.
class VirtualJoysticks {
public:
    ~VirtualJoysticks()
    {
        for (auto& [id, handle] : handles) SDL_JoystickClose(handle);
    }

    // A controller SDL serves as a game controller, at rest (triggers released).
    SDL_JoystickID AttachController(const char* name, Rumble* rumble = nullptr)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        desc.userdata = rumble;
        if (rumble) desc.Rumble = RecordRumble;
        SDL_JoystickID id = Attach(desc);
        // A new virtual axis stands at 0, the middle of its range, which SDL would report as a
        // trigger pulled halfway. The minimum is the released position.
        Axis(id, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        Axis(id, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
        return id;
    }

    // A joystick SDL has no mapping for.
    SDL_JoystickID AttachRaw(const char* name, int axes, int buttons, int hats)
    {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = Uint16(axes);
        desc.nbuttons = Uint16(buttons);
        desc.nhats = Uint16(hats);
        desc.name = name;
        return Attach(desc);
    }

    // SDL detaches by device index, so the id is looked up while the device is still listed; the
    // handle is closed and forgotten after that. The id must be one that an attach call returned,
    // since handles[id] would otherwise insert a null handle.
    void Detach(SDL_JoystickID id)
    {
        SDL_JoystickDetachVirtual(IndexOf(id));
        SDL_JoystickClose(handles[id]);
        handles.erase(id);
    }

    // These three only store a value: SDL hands it on at its next joystick update, so a test steps
    // before it reads. The id must belong to an attached device.
    void Button(SDL_JoystickID id, int button, bool down) { SDL_JoystickSetVirtualButton(handles[id], button, down); }
    void Axis(SDL_JoystickID id, int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(handles[id], axis, value); }
    void Hat(SDL_JoystickID id, int hat, Uint8 value) { SDL_JoystickSetVirtualHat(handles[id], hat, value); }

    std::string Guid(SDL_JoystickID id)
    {
        // A GUID is 32 hex digits, plus the ending zero.
        char text[33];
        SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(handles[id]), text, sizeof text);
        return text;
    }

private:
    // Attaching yields a device index, which shifts as devices come and go. The instance id stays
    // with the device while it is attached, so it is what tests hold and what keys the map. The
    // handle stays open because the virtual setters work on an open joystick.
    SDL_JoystickID Attach(const SDL_VirtualJoystickDesc& desc)
    {
        int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* handle = SDL_JoystickOpen(index);
        SDL_JoystickID id = SDL_JoystickInstanceID(handle);
        handles[id] = handle;
        return id;
    }

    // Finds the present index of a device, or -1 if SDL no longer lists it.
    static int IndexOf(SDL_JoystickID id)
    {
        for (int i = 0; i < SDL_NumJoysticks(); i++)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
        return -1;
    }

    std::map<SDL_JoystickID, SDL_Joystick*> handles;
};

class SdlGamepadTest : public InputTest {
protected:
    void SetUp() override
    {
        std::string whyNot;
        // The back end goes first: SDL's joystick support has to be running before a virtual
        // device can be attached.
        host = Host::SdlGamepad_Start(&whyNot);
        ASSERT_NE(host, nullptr) << whyNot;
        Host::Gamepad_SetBackEnd(host);
        savedMask = g_GameHeader.featureMask;
        g_GameHeader.featureMask = 4;
        savedConsole = DebugConsole;
        DebugConsole = &console;
        Number("gamepad_is_supported");
        Gamepad_LoadXInput();
        joysticks = std::make_unique<VirtualJoysticks>();
    }
    void TearDown() override
    {
        if (started) InputTest::TearDown();
        // The test's handles are closed before the back end is deleted, the reverse of the order
        // in SetUp. The back end is also unset before its deletion, so the runtime is not left
        // with a dangling pointer.
        joysticks.reset();
        Host::Gamepad_SetBackEnd(nullptr);
        delete host;
        g_GameHeader.featureMask = savedMask;
        DebugConsole = savedConsole;
        File_ResetAreas();
    }

    // The window with its gamepad slots, focused, after one step.
    void Start()
    {
        // The base SetUp waits until here so that a test can attach its devices, or load a mapping
        // file, before the slots are made. Devices attached by then are found without a device
        // change.
        InputTest::SetUp();
        started = true;
        window->InjectFocus(true);
        Step();
    }
    // Devices attached after Start are picked up through this message and the step that follows
    // it.
    void DeviceChange()
    {
        window->InjectDeviceChange();
        Step();
    }
    int ConnectedSlots()
    {
        int connected = 0;
        // The comparison gives 0 or 1, so the sum counts slots.
        for (int slot = 0; slot < Number("gamepad_get_device_count"); slot++)
            connected += Number("gamepad_is_connected", {Real(slot)}) != 0;
        return connected;
    }

    Host::IGamepadHost* host = nullptr;
    std::unique_ptr<VirtualJoysticks> joysticks;
    GamepadEventLog log;
    CaptureConsole console;
    bool started = false;
    uint64_t savedMask = 0;
    tagIConsole* savedConsole = nullptr;
};

TEST_F(SdlGamepadTest, AGameControllerIsTheXInputPadOfSlotZeroAndNeverADirectInputPad)
{
    SDL_JoystickID pad = joysticks->AttachController("Virtual Pad");
    Start();
    Step();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 0}}));
    EXPECT_EQ(Number("gamepad_get_device_count"), 12);
    EXPECT_EQ(ConnectedSlots(), 1);
    EXPECT_EQ(Text("gamepad_get_description", {Real(0)}), "XInput STANDARD GAMEPAD");

    joysticks->Button(pad, SDL_CONTROLLER_BUTTON_A, true);
    joysticks->Axis(pad, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN); // pushed up
    joysticks->Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    Step();
    EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(0), Real(gp_face1)}), 1);
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_face2)}), 0);
    // SDL's minimum on the vertical axis means up, and the builtin keeps that sign.
    EXPECT_LT(Number("gamepad_axis_value", {Real(0), Real(gp_axislv)}), -0.99);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(0), Real(gp_axislh)}), 0);
    // A full pull arrives as the byte 255 and is divided by 256, so it stays just short of 1.
    EXPECT_EQ(Number("gamepad_button_value", {Real(0), Real(gp_shoulderlb)}), 255.0 / 256.0);
    EXPECT_EQ(Number("gamepad_button_check", {Real(0), Real(gp_shoulderlb)}), 1);

    // The multimedia joystick calls see it as the first joystick.
    EXPECT_EQ(Number("joystick_exists", {Real(1)}), 1);
    EXPECT_EQ(Number("joystick_exists", {Real(2)}), 0);
    EXPECT_EQ(Number("joystick_check_button", {Real(1), Real(1)}), 1);
    EXPECT_EQ(Number("joystick_ypos", {Real(1)}), -1);
    // 104 is the answer for a stick pushed straight up.
    EXPECT_EQ(Number("joystick_direction", {Real(1)}), 104);
    EXPECT_EQ(Number("joystick_buttons", {Real(1)}), SDL_CONTROLLER_BUTTON_MAX);
    // The controller was attached without a hat, which reads as -1.
    EXPECT_EQ(Number("joystick_pov", {Real(1)}), -1);
}

TEST_F(SdlGamepadTest, AJoystickSdlDoesNotKnowIsReadInSlotFourThroughTheMappingFile)
{
    SDL_JoystickID stick = joysticks->AttachRaw("Odd Stick", 4, 6, 1);
    // The mapping line must carry the GUID SDL gives this very device, so it is read at run time
    // and not written as a constant.
    std::string guid = joysticks->Guid(stick);
    std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv_sdl_gamepad";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "gamecontrollerdb.txt")
        << "# test controllers\n"
        << guid << ",Odd Stick Mapped,a:b3,b:b0,leftx:a1,lefty:a0,dpup:h0.1,lefttrigger:a2,platform:Linux,\n";
    // Only the path matters here: the database is read from the game file's folder, and no
    // data.win is written. Both calls come before Start so that the mapping is known when the
    // stick is discovered.
    Platform_SetGameFile((folder / "data.win").c_str());
    GamepadMapping_LoadDatabase();
    Start();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 4}}));
    EXPECT_EQ(Text("gamepad_get_description", {Real(4)}), "Odd Stick Mapped");
    EXPECT_EQ(Text("gamepad_get_guid", {Real(4)}), guid);
    // The text is rebuilt from the parsed mapping: the entries come in an order of their own, not
    // the file's, and the platform in lower case.
    EXPECT_EQ(Text("gamepad_get_mapping", {Real(4)}),
              guid + ",Odd Stick Mapped,platform:linux,a:b3,b:b0,lefttrigger:a2,dpup:h0.1,leftx:a1,lefty:a0,");
    EXPECT_EQ(Number("gamepad_button_count", {Real(4)}), 17 + 4);
    // leftx and lefty use up a1 and a0. The other two raw axes stay readable behind the mapped
    // four, a2 among them although it also drives the left trigger.
    EXPECT_EQ(Number("gamepad_axis_count", {Real(4)}), 4 + 2);

    // Each raw input goes through the mapping: b3 becomes face 1, a1 the horizontal stick axis and
    // a2 the left trigger. The hat points up and left at once, and h0.1 tests only its up bit, so
    // the pad's up button is down.
    joysticks->Button(stick, 3, true);
    joysticks->Hat(stick, 0, SDL_HAT_LEFTUP);
    joysticks->Axis(stick, 1, SDL_JOYSTICK_AXIS_MAX);
    joysticks->Axis(stick, 2, SDL_JOYSTICK_AXIS_MAX);
    Step();
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(gp_face1)}), 1);
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(gp_face2)}), 0);
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(gp_padu)}), 1);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(4), Real(gp_axislh)}), 1);
    // Here a full pull gives exactly 1, unlike the 255/256 of an XInput slot.
    EXPECT_EQ(Number("gamepad_button_value", {Real(4), Real(gp_shoulderlb)}), 1);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(4), Real(4)}), 1) << "raw axis 2 follows the mapped four";
    EXPECT_EQ(Number("gamepad_is_connected", {Real(0)}), 0);
    std::filesystem::remove_all(folder);
}

TEST_F(SdlGamepadTest, PluggingInAndOutIsAnnouncedAndAReturningDeviceGetsItsPadBack)
{
    // Started with nothing attached, so both discoveries below come from the device change.
    Start();
    SDL_JoystickID pad = joysticks->AttachController("Pad");
    SDL_JoystickID stick = joysticks->AttachRaw("Stick", 2, 4, 0);
    DeviceChange();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 0}, {"gamepad discovered", 4}}));
    EXPECT_EQ(Text("gamepad_get_description", {Real(4)}), "Stick");
    EXPECT_EQ(Number("gamepad_button_count", {Real(4)}), 4);
    EXPECT_EQ(Number("gamepad_axis_count", {Real(4)}), 2);

    joysticks->Detach(pad);
    joysticks->Detach(stick);
    // A plain step notices the loss, with no device change message. The DirectInput slot is
    // reported before the XInput one, the reverse of the discovery order.
    Step();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad lost", 4}, {"gamepad lost", 0}}));
    EXPECT_NE(console.text.find("Lost device -> Stick - 80040209\n"), std::string::npos) << console.text;
    // The late device change must not announce the loss again, and the slot's description is empty
    // by now.
    DeviceChange();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{}));
    EXPECT_EQ(Text("gamepad_get_description", {Real(4)}), "");

    // The devices return under new instance ids, yet land in slots 0 and 4 as before.
    joysticks->AttachController("Pad");
    joysticks->AttachRaw("Stick", 2, 4, 0);
    DeviceChange();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 0}, {"gamepad discovered", 4}}));
    EXPECT_EQ(ConnectedSlots(), 2);
}

TEST_F(SdlGamepadTest, VibrationReachesTheControllersMotors)
{
    Rumble rumble;
    joysticks->AttachController("Rumbler", &rumble);
    Start();
    // The speeds are sent by the next step. 1 becomes 65535, and 0.5 becomes 32767.5, cut to
    // 32767.
    Number("gamepad_set_vibration", {Real(0), Real(1), Real(0.5)});
    Step();
    EXPECT_EQ(rumble.calls, 1);
    EXPECT_EQ(rumble.low, 65535);
    EXPECT_EQ(rumble.high, 32767);
    Number("gamepad_set_vibration", {Real(0), Real(0), Real(0)});
    Step();
    // Both speeds are unsigned, so a sum of 0 means that both are 0.
    EXPECT_EQ(rumble.low + rumble.high, 0);
}

TEST_F(SdlGamepadTest, PadsKeepTheirValuesWhileTheWindowLacksTheFocus)
{
    SDL_JoystickID pad = joysticks->AttachController("Pad");
    SDL_JoystickID stick = joysticks->AttachRaw("Stick", 2, 2, 0);
    Start();
    joysticks->Button(pad, SDL_CONTROLLER_BUTTON_B, true);
    joysticks->Button(stick, 1, true);
    Step();
    // The buttons are released only after the focus is gone, so the release must not be seen yet.
    window->InjectFocus(false);
    joysticks->Button(pad, SDL_CONTROLLER_BUTTON_B, false);
    joysticks->Button(stick, 1, false);
    Step();
    Step();
    // With the state frozen, the press of the last focused step still reads as held and even as
    // just pressed after two more steps. Slot 4 has no mapping, so its button goes by the raw
    // number 1.
    for (double slot : {0.0, 4.0}) {
        double button = slot == 0 ? gp_face2 : 1;
        EXPECT_EQ(Number("gamepad_button_check", {Real(slot), Real(button)}), 1) << slot;
        EXPECT_EQ(Number("gamepad_button_check_pressed", {Real(slot), Real(button)}), 1) << slot;
    }
    // The first step with the focus back reads the devices again, and the delayed release shows up
    // as an edge.
    window->InjectFocus(true);
    Step();
    for (double slot : {0.0, 4.0}) {
        double button = slot == 0 ? gp_face2 : 1;
        EXPECT_EQ(Number("gamepad_button_check_released", {Real(slot), Real(button)}), 1) << slot;
    }
    // Going without input while unfocused must not be taken for a lost device.
    EXPECT_EQ(console.text.find("Lost device"), std::string::npos);
}

TEST_F(SdlGamepadTest, ObjectsPastTheExtendedStateAreSkipped)
{
    // More of everything than a slot holds: 10 axes for 8, 130 buttons for 128 and 5 hats for 4.
    SDL_JoystickID big = joysticks->AttachRaw("Big Stick", 10, 130, 5);
    Start();
    EXPECT_EQ(Number("gamepad_button_count", {Real(4)}), 128);
    EXPECT_EQ(Number("gamepad_hat_count", {Real(4)}), 4);
    EXPECT_EQ(Number("gamepad_axis_count", {Real(4)}), 8) << "six axes and two sliders";

    // Each kind is moved once at its last place inside the limit and once beyond it: buttons 127
    // and 129, hats 3 and 4, axes 7 and 8. The first must read back, and the second must read as 0
    // without disturbing its neighbours.
    joysticks->Button(big, 127, true);
    joysticks->Button(big, 129, true);
    joysticks->Hat(big, 3, SDL_HAT_RIGHT);
    joysticks->Hat(big, 4, SDL_HAT_DOWN);
    joysticks->Axis(big, 7, SDL_JOYSTICK_AXIS_MIN);
    joysticks->Axis(big, 8, SDL_JOYSTICK_AXIS_MAX);
    Step();
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(127)}), 1);
    EXPECT_EQ(Number("gamepad_button_check", {Real(4), Real(129)}), 0);
    EXPECT_EQ(Number("gamepad_hat_value", {Real(4), Real(3)}), 2);
    EXPECT_EQ(Number("gamepad_hat_value", {Real(4), Real(4)}), 0);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(4), Real(7)}), -1);
    EXPECT_EQ(Number("gamepad_axis_value", {Real(4), Real(8)}), 0);
}

TEST_F(SdlGamepadTest, ANinthDirectInputControllerIsListedWithoutAPad)
{
    // Nine sticks compete for the eight slots 4 to 11; no event is raised for the one left over.
    for (int i = 0; i < 9; i++) joysticks->AttachRaw(("Stick " + std::to_string(i)).c_str(), 2, 2, 0);
    Start();
    EXPECT_EQ(ConnectedSlots(), 8);
    EXPECT_EQ(log.Take().size(), 8u);
    // The list runs from the last one found: the first stick is the one left out.
    EXPECT_EQ(Text("gamepad_get_description", {Real(4)}), "Stick 8");
    EXPECT_EQ(Text("gamepad_get_description", {Real(11)}), "Stick 1");
}

} // namespace
