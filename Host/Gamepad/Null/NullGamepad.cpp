// Null gamepad back end.
#include "Host/Gamepad/Null/NullGamepad.h"

namespace Host {

namespace {
// Stands in for the gamepad libraries when there are none: each query reports a missing library,
// controller or joystick, and nothing is kept between calls.
class NullGamepad final : public IGamepadHost {
public:
    const char* Name() const override { return "null"; }
    void Update() override {}

    bool XInputLoaded() const override { return false; }
    uint32_t XInputGetState(uint32_t, XInputGamepad*) override { return XINPUT_DEVICE_NOT_CONNECTED; }
    uint32_t XInputGetCapabilities(uint32_t, XInputCapabilities*) override { return XINPUT_DEVICE_NOT_CONNECTED; }
    uint32_t XInputSetState(uint32_t, uint16_t, uint16_t) override { return XINPUT_DEVICE_NOT_CONNECTED; }

    bool DirectInputLoaded() const override { return false; }
    bool EnumDevices(std::vector<DIDeviceInstance>* devices) override
    {
        // Cleared so that entries from an earlier listing do not linger; true with an empty list
        // means that listing worked and found nothing.
        devices->clear();
        return true;
    }
    bool IsXInputDevice(const DIDeviceInstance&) override { return false; }
    IDirectInputDevice* CreateDevice(const uint8_t*) override { return nullptr; }

    // Ids 0 and 1 are valid but have no joystick; from 2 on the id itself is wrong.
    uint32_t JoyGetPos(uint32_t id, JoyInfo*) override { return id < 2 ? JOYERR_UNPLUGGED : JOYERR_PARMS; }
    uint32_t JoyGetPosEx(uint32_t id, JoyInfoEx*) override { return id < 2 ? JOYERR_UNPLUGGED : JOYERR_PARMS; }
    uint32_t JoyGetDevCaps(uint32_t id, JoyCaps*) override { return id < 2 ? JOYERR_UNPLUGGED : JOYERR_PARMS; }
};
} // namespace

IGamepadHost* NullGamepad_Start(std::string*)
{
    // Static, so callers share it and must not delete it.
    static NullGamepad host;
    return &host;
}

} // namespace Host
