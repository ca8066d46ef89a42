// SDL gamepad back end.
#include "Host/Gamepad/Sdl/SdlGamepad.h"

#include "Host/Window/Window.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace Host {

namespace {
// XInput keeps a motor running until told otherwise, SDL only for a while; the runtime
// sends the strengths every step it polls, so a second outlasts any step.
constexpr Uint32 kRumbleMilliseconds = 1000;

// SDL joystick ids are unique per connection, as DirectInput's instance GUIDs are.
void InstanceGuid(SDL_JoystickID id, uint8_t guid[16])
{
    // The twelve bytes after the id stay zero, so one connection always yields the same GUID.
    std::memset(guid, 0, 16);
    auto value = uint32_t(id);
    // Low byte first: id 258 becomes the bytes 2, 1, 0, 0. InstanceId reads them back in the same
    // order.
    for (int i = 0; i < 4; i++) guid[i] = uint8_t(value >> (8 * i));
}

SDL_JoystickID InstanceId(const uint8_t guid[16])
{
    uint32_t value = 0;
    for (int i = 0; i < 4; i++) value |= uint32_t(guid[i]) << (8 * i);
    return SDL_JoystickID(value);
}

int DeviceIndexOf(SDL_JoystickID id)
{
    // SDL's device indexes shift as joysticks come and go, so the index is looked up at each use
    // and not stored. The result is -1 once the device has gone.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; i++)
        if (SDL_JoystickGetDeviceInstanceID(i) == id) return i;
    return -1;
}

// Hundredths of a degree clockwise from up, as a point of view reports it.
uint32_t PovFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    // Centred, and any combination not listed. The low word is 0xFFFF, which is what marks a
    // centred point of view.
    default: return 0xFFFFFFFF;
    }
}

void PutU32(uint8_t* at, uint32_t value)
{
    for (int i = 0; i < 4; i++) at[i] = uint8_t(value >> (8 * i));
}

// ---- DirectInput devices ----

enum : uint32_t { OBJECT_AXIS = 0, OBJECT_BUTTON = 1, OBJECT_POV = 2 };
// The kind goes in the high 16 bits and the index in the low 16: button 3 is 0x00010003. Axis ids
// equal the axis index, since that kind is 0.
uint32_t ObjectId(uint32_t kind, int index) { return kind << 16 | uint32_t(index); }

// One joystick presented as a DirectInput device. It owns the open handle it is given and closes
// it when deleted; SDL counts opens, so the same joystick may also be open in SdlGamepad. Callers
// acquire it, then poll before each read: Poll is where a lost focus or a removed device ends the
// acquisition.
class SdlDevice final : public IDirectInputDevice {
public:
    explicit SdlDevice(SDL_Joystick* joystick)
        : m_joystick(joystick), m_ranges(size_t(std::max(SDL_JoystickNumAxes(joystick), 0)))
    {
    }
    ~SdlDevice() override { SDL_JoystickClose(m_joystick); }

    DIResult SetCooperativeLevel(IWindow* window) override
    {
        // The window is not owned and is asked for its focus on later calls, so it must outlive
        // its use here.
        m_window = window;
        return DI_OK;
    }

    DIResult GetCapabilities(DIDeviceCaps* caps) override
    {
        caps->axes = uint32_t(std::max(SDL_JoystickNumAxes(m_joystick), 0));
        caps->buttons = uint32_t(std::max(SDL_JoystickNumButtons(m_joystick), 0));
        caps->povs = uint32_t(std::max(SDL_JoystickNumHats(m_joystick), 0));
        return DI_OK;
    }

    // SDL numbers a joystick's axes without kinds: the first six are taken as X, Y, Z and
    // the three rotations, the rest as sliders.
    DIResult EnumObjects(std::vector<DIObjectInstance>* objects) override
    {
        objects->clear();
        // The cast relies on DIAxis listing X, Y, Z, Rx, Ry, Rz as 0 to 5, the order in which
        // GetDeviceState lays the axes out.
        for (int i = 0, n = SDL_JoystickNumAxes(m_joystick); i < n; i++)
            objects->push_back({DIObjectType::Axis, i < 6 ? DIAxis(i) : DIAxis::Slider, ObjectId(OBJECT_AXIS, i)});
        for (int i = 0, n = SDL_JoystickNumButtons(m_joystick); i < n; i++)
            objects->push_back({DIObjectType::Button, DIAxis::Other, ObjectId(OBJECT_BUTTON, i)});
        for (int i = 0, n = SDL_JoystickNumHats(m_joystick); i < n; i++)
            objects->push_back({DIObjectType::Pov, DIAxis::Other, ObjectId(OBJECT_POV, i)});
        return DI_OK;
    }

    DIResult SetAxisRange(uint32_t objectId, int32_t minimum, int32_t maximum) override
    {
        // Takes only an existing axis, and a range that rises, so that Scale works with a positive
        // span.
        if (objectId >> 16 != OBJECT_AXIS || (objectId & 0xFFFF) >= m_ranges.size() || minimum >= maximum)
            return DIERR_INVALIDPARAM;
        m_ranges[objectId & 0xFFFF] = {minimum, maximum};
        return DI_OK;
    }

    DIResult SetDeadZone(uint32_t objectId, uint32_t) override
    {
        bool axis = objectId >> 16 == OBJECT_AXIS && (objectId & 0xFFFF) < m_ranges.size();
        return axis ? DI_OK : DIERR_INVALIDPARAM;
    }

    DIResult Poll() override
    {
        // A removed device reports lost input even if it was never acquired, while focus matters
        // only to an acquired one. The flag is cleared, so an attached device then answers
        // DIERR_NOTACQUIRED until Acquire succeeds again.
        if (!SDL_JoystickGetAttached(m_joystick) || (m_acquired && !Focused())) {
            m_acquired = false;
            return DIERR_INPUTLOST;
        }
        return m_acquired ? DI_OK : DIERR_NOTACQUIRED;
    }

    DIResult Acquire() override
    {
        // Tested before the focus, so a removed device is reported as unplugged even while the
        // window is in the background.
        if (!SDL_JoystickGetAttached(m_joystick)) return DIERR_UNPLUGGED;
        if (!Focused()) return DIERR_ACCESSDENIED;
        m_acquired = true;
        return DI_OK;
    }

    DIResult Unacquire() override
    {
        m_acquired = false;
        return DI_OK;
    }

    DIResult GetDeviceState(uint8_t state[DIJOYSTATE2_SIZE]) override
    {
        // Only the flag is checked here; attachment and focus are Poll's business. The values are
        // those of SDL's latest joystick update.
        if (!m_acquired) return DIERR_NOTACQUIRED;
        std::memset(state, 0, DIJOYSTATE2_SIZE);
        int sliders = 0;
        for (int i = 0; i < int(m_ranges.size()); i++) {
            int32_t value = Scale(SDL_JoystickGetAxis(m_joystick, i), m_ranges[size_t(i)]);
            // Axes 0 to 5 fill offsets 0 to 20, axes 6 and 7 the two sliders at 24 and 28. Further
            // axes have no place in the state and are dropped.
            if (i < 6) PutU32(state + 4 * i, uint32_t(value));
            else if (sliders < DIJOYSTATE2_SLIDERS) PutU32(state + DIJOFS_SLIDER0 + 4 * sliders++, uint32_t(value));
        }
        int hats = std::min(SDL_JoystickNumHats(m_joystick), DIJOYSTATE2_POVS);
        // All four places are written, because the zero left by the memset would read as pointing
        // up where the joystick has no hat.
        for (int i = 0; i < DIJOYSTATE2_POVS; i++)
            PutU32(state + DIJOFS_POV0 + 4 * i, i < hats ? PovFromHat(SDL_JoystickGetHat(m_joystick, i)) : 0xFFFFFFFF);
        int buttons = std::min(SDL_JoystickNumButtons(m_joystick), DIJOYSTATE2_BUTTONS);
        for (int i = 0; i < buttons; i++) state[DIJOFS_BUTTON0 + i] = SDL_JoystickGetButton(m_joystick, i) ? 0x80 : 0;
        return DI_OK;
    }

private:
    // What an axis is scaled to. With the default range Scale returns the raw value plus 32768.
    struct Range {
        int32_t minimum = 0;
        int32_t maximum = 65535;
    };

    // Without a window the device reads in the background, as one never tied to a
    // window does.
    bool Focused() const { return !m_window || m_window->HasFocus(); }

    static int32_t Scale(Sint16 value, const Range& range)
    {
        // 64 bits, because a range may span nearly all of int32_t and the product in the next line
        // is larger still.
        int64_t span = int64_t(range.maximum) - range.minimum;
        // Adding 32767, half the divisor, rounds to the nearest step. For a range of -1000 to
        // 1000, raw -32768 gives -1000, raw 0 gives (32768 * 2000 + 32767) / 65535 = 1000 and so
        // 0, and raw 32767 gives 1000.
        return int32_t(range.minimum + ((int64_t(value) + 32768) * span + 32767) / 65535);
    }

    SDL_Joystick* m_joystick;
    IWindow* m_window = nullptr;
    bool m_acquired = false;
    // One range for each axis, sized when the device is opened; its size is the bound for axis ids
    // and for the axis loop in GetDeviceState.
    std::vector<Range> m_ranges;
};

// ---- the back end ----

class SdlGamepad final : public IGamepadHost {
public:
    ~SdlGamepad() override
    {
        // The handles are closed before the subsystem they belong to is shut down.
        for (User& user : m_users)
            if (user.controller) SDL_GameControllerClose(user.controller);
        for (SDL_Joystick* joystick : m_joysticks)
            if (joystick) SDL_JoystickClose(joystick);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    const char* Name() const override { return "sdl"; }

    // Controllers take the lowest free user index as they connect; the user indexes are
    // dealt again only when the joysticks change.
    void Update() override
    {
        SDL_JoystickUpdate();
        m_seen.clear();
        for (int i = 0, n = SDL_NumJoysticks(); i < n; i++) m_seen.push_back(SDL_JoystickGetDeviceInstanceID(i));
        // Same joysticks in the same order: nothing came or went, and the users keep their
        // controllers. Input has been refreshed above either way.
        if (m_seen == m_present) return;
        m_present.swap(m_seen);
        // Removed controllers give up their index before new ones are dealt. If user 0 of two
        // leaves, user 1 stays user 1 and the next controller to connect becomes user 0.
        for (User& user : m_users) {
            if (user.controller && !SDL_GameControllerGetAttached(user.controller)) {
                SDL_GameControllerClose(user.controller);
                user = User();
            }
        }
        bool retry = false;
        for (int i = 0; i < int(m_present.size()); i++) {
            SDL_JoystickID id = m_present[size_t(i)];
            auto free = std::find_if(std::begin(m_users), std::end(m_users), [](const User& u) { return !u.controller; });
            bool known = std::any_of(std::begin(m_users), std::end(m_users), [id](const User& u) {
                return u.controller && u.id == id;
            });
            // Skips a controller that already has an index, any beyond the fourth, and joysticks
            // for which SDL has no controller mapping.
            if (known || free == std::end(m_users) || !SDL_IsGameController(i)) continue;
            if (SDL_GameController* controller = SDL_GameControllerOpen(i)) *free = {controller, id};
            else retry = true;
        }
        // An empty list differs from the next one that holds a joystick, so the controller that
        // failed to open gets another try.
        if (retry) m_present.clear(); // dealt again at the next update
    }

    // XInput's library is SDL's game-controller subsystem, DirectInput's its joysticks.
    bool XInputLoaded() const override { return SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0; }

    uint32_t XInputGetState(uint32_t user, XInputGamepad* state) override
    {
        SDL_GameController* c = Controller(user);
        if (!c) return XINPUT_DEVICE_NOT_CONNECTED;
        // SDL numbers its buttons differently from XInput's bits, so they are paired by name.
        // Buttons outside this table are not reported.
        static const struct {
            SDL_GameControllerButton button;
            uint16_t bit;
        } kButtons[] = {
            {SDL_CONTROLLER_BUTTON_DPAD_UP, XINPUT_GAMEPAD_DPAD_UP},
            {SDL_CONTROLLER_BUTTON_DPAD_DOWN, XINPUT_GAMEPAD_DPAD_DOWN},
            {SDL_CONTROLLER_BUTTON_DPAD_LEFT, XINPUT_GAMEPAD_DPAD_LEFT},
            {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, XINPUT_GAMEPAD_DPAD_RIGHT},
            {SDL_CONTROLLER_BUTTON_START, XINPUT_GAMEPAD_START},
            {SDL_CONTROLLER_BUTTON_BACK, XINPUT_GAMEPAD_BACK},
            {SDL_CONTROLLER_BUTTON_LEFTSTICK, XINPUT_GAMEPAD_LEFT_THUMB},
            {SDL_CONTROLLER_BUTTON_RIGHTSTICK, XINPUT_GAMEPAD_RIGHT_THUMB},
            {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, XINPUT_GAMEPAD_LEFT_SHOULDER},
            {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER},
            {SDL_CONTROLLER_BUTTON_A, XINPUT_GAMEPAD_A},
            {SDL_CONTROLLER_BUTTON_B, XINPUT_GAMEPAD_B},
            {SDL_CONTROLLER_BUTTON_X, XINPUT_GAMEPAD_X},
            {SDL_CONTROLLER_BUTTON_Y, XINPUT_GAMEPAD_Y},
        };
        *state = XInputGamepad();
        for (const auto& b : kButtons)
            if (SDL_GameControllerGetButton(c, b.button)) state->buttons |= b.bit;
        state->leftTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        state->rightTrigger = Trigger(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        state->thumbLX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
        // Negating -32768 gives 32768, which int16_t cannot hold, so Upward caps it at 32767.
        state->thumbLY = Upward(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
        state->thumbRX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX);
        state->thumbRY = Upward(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY));
        return XINPUT_SUCCESS;
    }

    uint32_t XInputGetCapabilities(uint32_t user, XInputCapabilities* caps) override
    {
        SDL_GameController* c = Controller(user);
        if (!c) return XINPUT_DEVICE_NOT_CONNECTED;
        // The subtype comes from the joystick beneath the controller. SDL has one guitar type, so
        // each guitar reports 6, and types not listed report 0.
        switch (SDL_JoystickGetType(SDL_GameControllerGetJoystick(c))) {
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: caps->subType = 1; break;
        case SDL_JOYSTICK_TYPE_WHEEL: caps->subType = 2; break;
        case SDL_JOYSTICK_TYPE_ARCADE_STICK: caps->subType = 3; break;
        case SDL_JOYSTICK_TYPE_FLIGHT_STICK: caps->subType = 4; break;
        case SDL_JOYSTICK_TYPE_DANCE_PAD: caps->subType = 5; break;
        case SDL_JOYSTICK_TYPE_GUITAR: caps->subType = 6; break;
        case SDL_JOYSTICK_TYPE_DRUM_KIT: caps->subType = 8; break;
        case SDL_JOYSTICK_TYPE_ARCADE_PAD: caps->subType = 19; break;
        default: caps->subType = 0; break;
        }
        return XINPUT_SUCCESS;
    }

    uint32_t XInputSetState(uint32_t user, uint16_t leftMotor, uint16_t rightMotor) override
    {
        SDL_GameController* c = Controller(user);
        if (!c) return XINPUT_DEVICE_NOT_CONNECTED;
        // A controller without motors ignores it, as XInput does.
        SDL_GameControllerRumble(c, leftMotor, rightMotor, kRumbleMilliseconds);
        return XINPUT_SUCCESS;
    }

    // Starting SDL's game controllers starts its joysticks too, so both libraries count as loaded
    // after SdlGamepad_Start succeeds.
    bool DirectInputLoaded() const override { return SDL_WasInit(SDL_INIT_JOYSTICK) != 0; }

    bool EnumDevices(std::vector<DIDeviceInstance>* devices) override
    {
        devices->clear();
        // Lists game controllers as well; the caller uses IsXInputDevice to tell them apart.
        for (int i = 0, n = SDL_NumJoysticks(); i < n; i++) {
            DIDeviceInstance device;
            InstanceGuid(SDL_JoystickGetDeviceInstanceID(i), device.instanceGuid);
            SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
            std::memcpy(device.productGuid, guid.data, 16);
            const char* name = SDL_JoystickNameForIndex(i);
            // SDL may have no name for a joystick, and a std::string cannot be built from null.
            device.instanceName = device.productName = name ? name : "";
            devices->push_back(device);
        }
        return true;
    }

    bool IsXInputDevice(const DIDeviceInstance& device) override
    {
        int index = DeviceIndexOf(InstanceId(device.instanceGuid));
        // A device that has gone since it was listed gives false.
        return index >= 0 && SDL_IsGameController(index);
    }

    IDirectInputDevice* CreateDevice(const uint8_t instanceGuid[16]) override
    {
        int index = DeviceIndexOf(InstanceId(instanceGuid));
        SDL_Joystick* joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        // The caller owns the new device. Null covers both a joystick that has gone and one that
        // SDL could not open.
        return joystick ? new SdlDevice(joystick) : nullptr;
    }

    uint32_t JoyGetPos(uint32_t id, JoyInfo* info) override
    {
        // Must come before Joystick, which indexes a two-entry array with the id.
        if (id > 1) return JOYERR_PARMS;
        SDL_Joystick* j = Joystick(id);
        if (!j) return JOYERR_UNPLUGGED;
        info->x = Position(j, 0);
        info->y = Position(j, 1);
        info->z = Position(j, 2);
        info->buttons = Buttons(j, 4);
        return JOYERR_NOERROR;
    }

    uint32_t JoyGetPosEx(uint32_t id, JoyInfoEx* info) override
    {
        if (id > 1) return JOYERR_PARMS;
        SDL_Joystick* j = Joystick(id);
        if (!j) return JOYERR_UNPLUGGED;
        uint32_t* axes[] = {&info->x, &info->y, &info->z, &info->r, &info->u, &info->v};
        // Flag bits 0 to 5 follow the order of `axes`: i = 2 tests 0x04, JOY_RETURNZ, and fills z.
        for (int i = 0; i < 6; i++)
            if (info->flags & (1u << i)) *axes[i] = Position(j, i);
        // The mask turns PovFromHat's centred 0xFFFFFFFF into JOY_POVCENTERED and leaves the
        // angles, at most 31500, unchanged.
        if (info->flags & JOY_RETURNPOV)
            info->pov = SDL_JoystickNumHats(j) > 0 ? PovFromHat(SDL_JoystickGetHat(j, 0)) & 0xFFFF : JOY_POVCENTERED;
        if (info->flags & JOY_RETURNBUTTONS) {
            info->buttons = Buttons(j, 32);
            // Counts the set bits: buttons 1, 2 and 4 down give a mask of 0xB and a count of 3.
            info->buttonNumber = uint32_t(__builtin_popcount(info->buttons));
        }
        return JOYERR_NOERROR;
    }

    uint32_t JoyGetDevCaps(uint32_t id, JoyCaps* caps) override
    {
        if (id > 1) return JOYERR_PARMS;
        SDL_Joystick* j = Joystick(id);
        if (!j) return JOYERR_UNPLUGGED;
        const char* name = SDL_JoystickName(j);
        caps->name = name ? name : "";
        // Six is as many axes as JoyInfoEx has fields for.
        int axes = std::clamp(SDL_JoystickNumAxes(j), 0, 6);
        caps->axes = uint32_t(axes);
        caps->buttons = uint32_t(std::clamp(SDL_JoystickNumButtons(j), 0, 32));
        static const uint32_t kAxisCaps[] = {JOYCAPS_HASZ, JOYCAPS_HASR, JOYCAPS_HASU, JOYCAPS_HASV};
        caps->caps = 0;
        // X and Y have no capability bit, so the table starts at the third axis: a joystick with
        // four axes gets HASZ and HASR.
        for (int i = 2; i < axes; i++) caps->caps |= kAxisCaps[i - 2];
        if (SDL_JoystickNumHats(j) > 0) caps->caps |= JOYCAPS_HASPOV | JOYCAPS_POV4DIR;
        return JOYERR_NOERROR;
    }

private:
    // One XInput user; its place in m_users is the user index. The controller handle is owned, and
    // null marks a free index.
    struct User {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
    };

    SDL_GameController* Controller(uint32_t user) const
    {
        // The bounds check comes first, so an index of 4 or more is answered like an empty one.
        return user < XUSER_MAX_COUNT ? m_users[user].controller : nullptr;
    }

    // SDL device index 0 or 1, opened on the first query and kept while it stays there.
    SDL_Joystick* Joystick(uint32_t id)
    {
        // A reference, so that closing and reopening below update the stored handle.
        SDL_Joystick*& open = m_joysticks[id];
        SDL_JoystickID wanted = int(id) < SDL_NumJoysticks() ? SDL_JoystickGetDeviceInstanceID(int(id)) : -1;
        // The handle is checked against the joystick now at this index: when the first of two is
        // unplugged, the second moves to index 0 and the old handle must not answer for it.
        if (open && SDL_JoystickInstanceID(open) == wanted && SDL_JoystickGetAttached(open)) return open;
        if (open) SDL_JoystickClose(open);
        // A failed open stores null, so the next query tries again.
        open = wanted >= 0 ? SDL_JoystickOpen(int(id)) : nullptr;
        return open;
    }

    // An axis the joystick lacks reads centred.
    static uint32_t Position(SDL_Joystick* j, int axis)
    {
        if (axis >= SDL_JoystickNumAxes(j)) return 32767;
        // Shifts SDL's signed range: -32768 becomes 0, 0 becomes 32768 and 32767 becomes 65535.
        return uint32_t(int32_t(SDL_JoystickGetAxis(j, axis)) + 32768);
    }

    static uint32_t Buttons(SDL_Joystick* j, int count)
    {
        uint32_t mask = 0;
        // `count` must not exceed 32, the width of the mask.
        for (int i = 0, n = std::min(SDL_JoystickNumButtons(j), count); i < n; i++)
            if (SDL_JoystickGetButton(j, i)) mask |= 1u << i;
        return mask;
    }

    // Negative readings count as released; the rest scale to 0-255, rounded to nearest. 16384
    // gives (16384 * 255 + 16383) / 32767 = 128, and 32767 gives 255.
    static uint8_t Trigger(Sint16 value) { return uint8_t((std::max<int32_t>(value, 0) * 255 + 16383) / 32767); }
    // SDL's stick Y grows downwards, XInput's upwards.
    static int16_t Upward(Sint16 value) { return int16_t(std::min(-int32_t(value), 32767)); }

    User m_users[XUSER_MAX_COUNT];
    std::vector<SDL_JoystickID> m_present; // the joysticks the users were dealt for
    // Working list for Update, a member so that its memory is reused from call to call.
    std::vector<SDL_JoystickID> m_seen;
    // Handles for the multimedia calls, owned here and opened separately from those of m_users.
    SDL_Joystick* m_joysticks[2] = {};
};
} // namespace

IGamepadHost* SdlGamepad_Start(std::string* whyNot)
{
    // SDL counts these starts; the destructor's SDL_QuitSubSystem is the matching stop.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        if (whyNot) *whyNot = SDL_GetError();
        return nullptr;
    }
    // Devices are read by polling; only their arrival and departure are events, which
    // the window turns into device-change messages.
    static const Uint32 kPolledEvents[] = {
        SDL_JOYAXISMOTION, SDL_JOYBALLMOTION, SDL_JOYHATMOTION, SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP,
        SDL_JOYBATTERYUPDATED, SDL_CONTROLLERAXISMOTION, SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP,
        SDL_CONTROLLERTOUCHPADDOWN, SDL_CONTROLLERTOUCHPADMOTION, SDL_CONTROLLERTOUCHPADUP,
        SDL_CONTROLLERSENSORUPDATE,
    };
    // Keeps this input out of the event queue; the state that the polling calls read is still
    // updated.
    for (Uint32 type : kPolledEvents) SDL_EventState(type, SDL_IGNORE);
    return new SdlGamepad();
}

} // namespace Host
