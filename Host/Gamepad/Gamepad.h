// Host gamepads: the three Windows interfaces the runtime reads controllers through, in
// their own terms. XInput: four user indices with the XInput state, capabilities and two
// motors. DirectInput 8: devices with GUIDs, names, objects (buttons, axes by kind,
// points of view) and a poll that fills the 272-byte extended joystick state. The
// multimedia joystick calls: positions, buttons and capabilities of joysticks 0 and 1.
// Back ends: Sdl (game controllers as XInput pads, the other joysticks as DirectInput
// devices) and Null (neither library present, no joysticks).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Host {

class IWindow;

// The product GUIDs are SDL's joystick GUIDs as Linux makes them, so controller mappings
// keyed by them belong to the "linux" platform (code 6 of the mapping format).
constexpr int32_t GAMEPAD_GUID_PLATFORM = 6;

// ---- XInput ----

constexpr uint32_t XUSER_MAX_COUNT = 4;
enum : uint32_t { XINPUT_SUCCESS = 0, XINPUT_DEVICE_NOT_CONNECTED = 1167 };

// Button bits in XInput's order; bits 10 and 11 have no button.
enum : uint16_t {
    XINPUT_GAMEPAD_DPAD_UP = 0x0001,
    XINPUT_GAMEPAD_DPAD_DOWN = 0x0002,
    XINPUT_GAMEPAD_DPAD_LEFT = 0x0004,
    XINPUT_GAMEPAD_DPAD_RIGHT = 0x0008,
    XINPUT_GAMEPAD_START = 0x0010,
    XINPUT_GAMEPAD_BACK = 0x0020,
    XINPUT_GAMEPAD_LEFT_THUMB = 0x0040,
    XINPUT_GAMEPAD_RIGHT_THUMB = 0x0080,
    XINPUT_GAMEPAD_LEFT_SHOULDER = 0x0100,
    XINPUT_GAMEPAD_RIGHT_SHOULDER = 0x0200,
    XINPUT_GAMEPAD_A = 0x1000,
    XINPUT_GAMEPAD_B = 0x2000,
    XINPUT_GAMEPAD_X = 0x4000,
    XINPUT_GAMEPAD_Y = 0x8000,
};

// Triggers 0-255; thumbs -32768..32767 with Y positive up.
struct XInputGamepad {
    uint16_t buttons = 0;
    uint8_t leftTrigger = 0;
    uint8_t rightTrigger = 0;
    int16_t thumbLX = 0, thumbLY = 0, thumbRX = 0, thumbRY = 0;
};

// XINPUT_DEVSUBTYPE_*: 1 gamepad, 2 wheel, 3 arcade stick, 4 flight stick, 5 dance pad,
// 6, 7 and 11 guitars, 8 drum kit, 19 arcade pad, 0 unknown.
struct XInputCapabilities {
    uint8_t subType = 0;
};

// ---- DirectInput 8 ----

using DIResult = int32_t;
constexpr DIResult DI_OK = 0;
constexpr DIResult DIERR_INPUTLOST = int32_t(0x8007001E);
constexpr DIResult DIERR_NOTACQUIRED = int32_t(0x8007000C);
constexpr DIResult DIERR_ACCESSDENIED = int32_t(0x80070005); // another window has the focus
constexpr DIResult DIERR_UNPLUGGED = int32_t(0x80040209);
constexpr DIResult DIERR_INVALIDPARAM = int32_t(0x80070057);
inline bool DI_Failed(DIResult result) { return result < 0; }

struct DIDeviceInstance {
    uint8_t instanceGuid[16] = {}; // unique per connection
    uint8_t productGuid[16] = {};  // the same for every device of a model
    std::string instanceName;      // UTF-8
    std::string productName;
};

enum class DIObjectType : uint8_t { Button, Axis, Pov, Other };
enum class DIAxis : uint8_t { X, Y, Z, Rx, Ry, Rz, Slider, Other };

struct DIObjectInstance {
    DIObjectType type;
    DIAxis axis; // for axes
    uint32_t id; // names the object to SetAxisRange and SetDeadZone
};

struct DIDeviceCaps {
    uint32_t axes = 0, buttons = 0, povs = 0;
};

// The extended joystick state (DIJOYSTATE2): X, Y, Z, Rx, Ry, Rz as 32-bit values at 0-20,
// two sliders at 24 and 28, four points of view at 32-44 (hundredths of a degree
// clockwise from up; low word 0xFFFF when centred), 128 button bytes from 48 (bit 7 set
// while down), then velocities, accelerations and forces that no device here reports.
constexpr uint32_t DIJOYSTATE2_SIZE = 272;
constexpr uint32_t DIJOFS_SLIDER0 = 24;
constexpr uint32_t DIJOFS_POV0 = 32;
constexpr uint32_t DIJOFS_BUTTON0 = 48;
constexpr int32_t DIJOYSTATE2_SLIDERS = 2;
constexpr int32_t DIJOYSTATE2_POVS = 4;
constexpr int32_t DIJOYSTATE2_BUTTONS = 128;

// A device in the extended joystick data format. Deleting it releases it.
class IDirectInputDevice {
public:
    virtual ~IDirectInputDevice() = default;
    IDirectInputDevice(const IDirectInputDevice&) = delete;
    IDirectInputDevice& operator=(const IDirectInputDevice&) = delete;

    // Exclusive and foreground: the device can be acquired only while the window has
    // the focus, and is unacquired when it loses it.
    virtual DIResult SetCooperativeLevel(IWindow* window) = 0;
    virtual DIResult GetCapabilities(DIDeviceCaps* caps) = 0;
    // Every axis, button and point of view, in the device's own order.
    virtual DIResult EnumObjects(std::vector<DIObjectInstance>* objects) = 0;
    // The range axis values are scaled to (0..65535 until set).
    virtual DIResult SetAxisRange(uint32_t objectId, int32_t minimum, int32_t maximum) = 0;
    virtual DIResult SetDeadZone(uint32_t objectId, uint32_t deadZone) = 0;
    // Fails with DIERR_NOTACQUIRED when not acquired and DIERR_INPUTLOST when the
    // acquisition was lost (the device went away, or the window lost the focus).
    virtual DIResult Poll() = 0;
    // DIERR_ACCESSDENIED while the window lacks the focus, DIERR_UNPLUGGED once the
    // device is gone.
    virtual DIResult Acquire() = 0;
    virtual DIResult Unacquire() = 0;
    virtual DIResult GetDeviceState(uint8_t state[DIJOYSTATE2_SIZE]) = 0;

protected:
    IDirectInputDevice() = default;
};

// ---- multimedia joystick ----

enum : uint32_t { JOYERR_NOERROR = 0, JOYERR_PARMS = 165, JOYERR_UNPLUGGED = 167 };

// Positions 0-65535, centre 32767; buttons 1-4 in bits 0-3.
struct JoyInfo {
    uint32_t x = 0, y = 0, z = 0, buttons = 0;
};

// What JoyGetPosEx fills; the other fields are left as they are.
enum : uint32_t {
    JOY_RETURNX = 0x01, JOY_RETURNY = 0x02, JOY_RETURNZ = 0x04, JOY_RETURNR = 0x08,
    JOY_RETURNU = 0x10, JOY_RETURNV = 0x20, JOY_RETURNPOV = 0x40, JOY_RETURNBUTTONS = 0x80,
    JOY_RETURNALL = 0xFF,
};
constexpr uint32_t JOY_POVCENTERED = 0xFFFF;

struct JoyInfoEx {
    uint32_t flags = 0;
    uint32_t x = 0, y = 0, z = 0, r = 0, u = 0, v = 0;
    uint32_t buttons = 0;      // buttons 1-32 in bits 0-31
    uint32_t buttonNumber = 0; // how many are down
    uint32_t pov = 0;          // hundredths of a degree, JOY_POVCENTERED when centred
};

enum : uint32_t {
    JOYCAPS_HASZ = 0x01, JOYCAPS_HASR = 0x02, JOYCAPS_HASU = 0x04, JOYCAPS_HASV = 0x08,
    JOYCAPS_HASPOV = 0x10, JOYCAPS_POV4DIR = 0x20, JOYCAPS_POVCTS = 0x40,
};

struct JoyCaps {
    std::string name; // UTF-8
    uint32_t axes = 0, buttons = 0, caps = 0;
};

// ---- the back end ----

class IGamepadHost {
public:
    virtual ~IGamepadHost() = default;
    IGamepadHost(const IGamepadHost&) = delete;
    IGamepadHost& operator=(const IGamepadHost&) = delete;

    virtual const char* Name() const = 0;
    // Takes what the system has seen since the last call: devices that came and went,
    // and their input. The answers below come from the last update; the runtime calls it
    // before each poll and each rescan.
    virtual void Update() = 0;

    virtual bool XInputLoaded() const = 0;
    // XINPUT_SUCCESS, or XINPUT_DEVICE_NOT_CONNECTED when no controller has the index.
    virtual uint32_t XInputGetState(uint32_t user, XInputGamepad* state) = 0;
    virtual uint32_t XInputGetCapabilities(uint32_t user, XInputCapabilities* caps) = 0;
    // Motor speeds 0-65535; they run until the next call changes them.
    virtual uint32_t XInputSetState(uint32_t user, uint16_t leftMotor, uint16_t rightMotor) = 0;

    virtual bool DirectInputLoaded() const = 0;
    // The attached game controllers; false when they cannot be listed.
    virtual bool EnumDevices(std::vector<DIDeviceInstance>* devices) = 0;
    // True for a device that the XInput side serves, which DirectInput leaves alone.
    virtual bool IsXInputDevice(const DIDeviceInstance& device) = 0;
    // Null when the device cannot be opened (it went away in between).
    virtual IDirectInputDevice* CreateDevice(const uint8_t instanceGuid[16]) = 0;

    // Joystick ids 0 and 1; other ids give JOYERR_PARMS, a missing joystick
    // JOYERR_UNPLUGGED.
    virtual uint32_t JoyGetPos(uint32_t id, JoyInfo* info) = 0;
    virtual uint32_t JoyGetPosEx(uint32_t id, JoyInfoEx* info) = 0;
    virtual uint32_t JoyGetDevCaps(uint32_t id, JoyCaps* caps) = 0;

protected:
    IGamepadHost() = default;
};

// The gamepad back end of this process, chosen on the first call: SDL unless headless
// (QUORVANE_HEADLESS=1) or SDL cannot start, Null otherwise.
IGamepadHost* Gamepad_Host();
// Test seam: Gamepad_Host answers this back end instead (null restores the chosen one).
// The caller keeps it alive while it is installed.
void Gamepad_SetBackEnd(IGamepadHost* host);

} // namespace Host
