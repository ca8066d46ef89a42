// A gamepad back end whose XInput users and multimedia joysticks are set by the test, and
// the gamepad events the runtime posts, recorded. DirectInput is absent, as on the Null
// back end.
#pragma once

#include "Files/Function/Function_Data_Structures.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Host/Gamepad/Gamepad.h"
#include "support/ScriptValues.h"

#include <string>
#include <utility>
#include <vector>

class FakeGamepadHost final : public Host::IGamepadHost {
public:
    struct User {
        bool connected = false;
        Host::XInputGamepad state;
        uint8_t subType = 1;
        uint16_t leftMotor = 0, rightMotor = 0; // as last sent
    };
    struct Joystick {
        bool present = false;
        Host::JoyInfoEx position; // every value; JoyGetPosEx copies the asked ones
        Host::JoyCaps caps;
    };

    const char* Name() const override { return "fake"; }
    void Update() override { updates++; }

    bool XInputLoaded() const override { return xinput; }
    uint32_t XInputGetState(uint32_t user, Host::XInputGamepad* state) override
    {
        if (user >= 4 || !users[user].connected) return Host::XINPUT_DEVICE_NOT_CONNECTED;
        *state = users[user].state;
        return Host::XINPUT_SUCCESS;
    }
    uint32_t XInputGetCapabilities(uint32_t user, Host::XInputCapabilities* caps) override
    {
        if (user >= 4 || !users[user].connected) return Host::XINPUT_DEVICE_NOT_CONNECTED;
        caps->subType = users[user].subType;
        return Host::XINPUT_SUCCESS;
    }
    uint32_t XInputSetState(uint32_t user, uint16_t left, uint16_t right) override
    {
        if (user >= 4 || !users[user].connected) return Host::XINPUT_DEVICE_NOT_CONNECTED;
        users[user].leftMotor = left;
        users[user].rightMotor = right;
        return Host::XINPUT_SUCCESS;
    }

    bool DirectInputLoaded() const override { return false; }
    bool EnumDevices(std::vector<Host::DIDeviceInstance>* devices) override
    {
        devices->clear();
        return true;
    }
    bool IsXInputDevice(const Host::DIDeviceInstance&) override { return false; }
    Host::IDirectInputDevice* CreateDevice(const uint8_t*) override { return nullptr; }

    uint32_t JoyGetPos(uint32_t id, Host::JoyInfo* info) override
    {
        joystickQueries++;
        if (id > 1) return Host::JOYERR_PARMS;
        if (!joysticks[id].present) return Host::JOYERR_UNPLUGGED;
        const Host::JoyInfoEx& p = joysticks[id].position;
        *info = {p.x, p.y, p.z, p.buttons & 15};
        return Host::JOYERR_NOERROR;
    }
    uint32_t JoyGetPosEx(uint32_t id, Host::JoyInfoEx* info) override
    {
        joystickQueries++;
        askedFlags = info->flags;
        if (id > 1) return Host::JOYERR_PARMS;
        if (!joysticks[id].present) return Host::JOYERR_UNPLUGGED;
        const Host::JoyInfoEx& p = joysticks[id].position;
        uint32_t flags = info->flags;
        if (flags & Host::JOY_RETURNX) info->x = p.x;
        if (flags & Host::JOY_RETURNY) info->y = p.y;
        if (flags & Host::JOY_RETURNZ) info->z = p.z;
        if (flags & Host::JOY_RETURNR) info->r = p.r;
        if (flags & Host::JOY_RETURNU) info->u = p.u;
        if (flags & Host::JOY_RETURNV) info->v = p.v;
        if (flags & Host::JOY_RETURNPOV) info->pov = p.pov;
        if (flags & Host::JOY_RETURNBUTTONS) info->buttons = p.buttons;
        return Host::JOYERR_NOERROR;
    }
    uint32_t JoyGetDevCaps(uint32_t id, Host::JoyCaps* caps) override
    {
        joystickQueries++;
        if (id > 1) return Host::JOYERR_PARMS;
        if (!joysticks[id].present) return Host::JOYERR_UNPLUGGED;
        *caps = joysticks[id].caps;
        return Host::JOYERR_NOERROR;
    }

    // A joystick at rest: centred, no button, hat centred.
    void Plug(int id)
    {
        Joystick& j = joysticks[id];
        j.present = true;
        j.position.x = j.position.y = j.position.z = j.position.r = j.position.u = j.position.v = 32767;
        j.position.pov = Host::JOY_POVCENTERED;
        j.position.buttons = 0;
    }

    bool xinput = true;
    User users[4];
    Joystick joysticks[2];
    int joystickQueries = 0;
    uint32_t askedFlags = 0; // of the last extended position query
    int updates = 0;
};

// The gamepad events posted to the asynchronous request list, read back as
// {"event_type", "pad_index"}. The list is emptied when the log is made and at each Take.
class GamepadEventLog {
public:
    using Events = std::vector<std::pair<std::string, int32_t>>;

    GamepadEventLog() { HTTP_FreeRequests(); }
    ~GamepadEventLog() { HTTP_FreeRequests(); }
    GamepadEventLog(const GamepadEventLog&) = delete;
    GamepadEventLog& operator=(const GamepadEventLog&) = delete;

    // The events posted since the last call, in posting order; each must be a system
    // event whose map has exactly the two keys.
    Events Take()
    {
        Events events;
        for (HTTP_REQ_CONTEXT* c = HTTP_FirstRequest(); c; c = c->m_next) {
            int32_t mapId = -1;
            int32_t subtype = c->m_completion(c, c->m_userData, &mapId);
            CDS_Map* map = DS_GetMap(mapId);
            if (subtype != ASYNC_EVENT_SYSTEM || !map || map->GetCount() != 2) {
                events.emplace_back("bad event", subtype);
            } else {
                events.emplace_back(Entry(map, "event_type", true).text, int32_t(Entry(map, "pad_index", false).real));
            }
            DS_MapDestroyByIndex(mapId);
        }
        HTTP_FreeRequests();
        return events;
    }

private:
    struct Value {
        std::string text = "missing";
        double real = -99;
    };
    static Value Entry(CDS_Map* map, const char* key, bool text)
    {
        TestValue name = Str(key);
        DSMapEntry* e = map->Find(&name);
        Value v;
        if (e && text && ScriptValue_Kind(&e->value) == VALUE_STRING) v.text = ScriptValue_GetStringText(&e->value);
        if (e && !text && ScriptValue_Kind(&e->value) == VALUE_REAL) v.real = e->value.real;
        return v;
    }
};
