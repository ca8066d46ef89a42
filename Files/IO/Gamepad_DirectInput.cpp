// DirectInput devices: the pool of eight pads for slots 4-11, the devices' set-up with
// their objects in the extended joystick state, the per-step poll and the rescan.
#include "Files/IO/Gamepad.h"

#include "Files/Debug/Console.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/IO/Gamepad_Internal.h"
#include "Files/Runner/CommandLine.h"
#include "Host/Gamepad/Gamepad.h"
#include "Win32/MainWindow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int32_t kPoolSize = 8;
constexpr int32_t kPoolButtons = 128;
constexpr int32_t kPoolAxes = 40;
constexpr int32_t kFirstSlot = 4;
constexpr int32_t kMaxObjects = 256;

// The extended joystick state's places and how many of each it has room for.
constexpr int32_t kSliderOffset = int32_t(Host::DIJOFS_SLIDER0);
constexpr int32_t kPovOffset = int32_t(Host::DIJOFS_POV0);
constexpr int32_t kButtonOffset = int32_t(Host::DIJOFS_BUTTON0);
constexpr int32_t kStateButtons = Host::DIJOYSTATE2_BUTTONS;
constexpr int32_t kStatePovs = Host::DIJOYSTATE2_POVS;
constexpr int32_t kStateSliders = Host::DIJOYSTATE2_SLIDERS;
constexpr int32_t kStateAxes = 6 + kStateSliders;
constexpr int32_t kAxisRange = 1000;

enum ObjectKind : int32_t { OBJECT_BUTTON = 0, OBJECT_AXIS = 1, OBJECT_HAT = 2 };

// One input of a device: the byte offset of its value in the state, its ObjectKind, and its index
// among the inputs of that kind, which NumberObjects fills in.
struct DIObjectEntry {
    int32_t offset;
    int32_t kind;
    int32_t number;
};

struct DIDevice {
    uint8_t instanceGuid[16] = {};
    uint8_t productGuid[16] = {};
    std::unique_ptr<Host::IDirectInputDevice> device;
    Host::DIDeviceCaps caps;
    uint8_t state[Host::DIJOYSTATE2_SIZE] = {};
    std::string instanceName;
    std::string productName;
    CGamepad* pad = nullptr;
    int32_t buttonCount = 0;
    int32_t hatCount = 0;
    int32_t axisCount = 0;
    DIObjectEntry objects[kMaxObjects] = {};
    int32_t objectCount = 0;
    int32_t sliderCount = 0;
    uint32_t axisKinds = 0; // X .. Rz recorded
};

// Owns the pads; the slot table, the free stack and DIDevice::pad hold plain pointers into it, so
// they must be emptied before a pad is deleted.
std::unique_ptr<CGamepad> g_pool[kPoolSize];
// Pads not bound to a device; the next one taken is at the back.
std::vector<CGamepad*> g_free;
// The devices in use, in list order.
std::vector<std::unique_ptr<DIDevice>> g_devices;

int32_t ReadInt32(const uint8_t* at)
{
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// Up, up-right, right ... up-left, by the angle in hundredths of a degree.
int32_t PovMask(uint32_t pov)
{
    if ((pov & 0xFFFF) == 0xFFFF) return 0;
    static const int32_t kMasks[] = {1, 3, 2, 6, 4, 12, 8, 9};
    // Adding half a sector centres each 45-degree sector on its direction: 4500 gives 6750 / 4500
    // = 1, up-right, mask 3; 33750 wraps to 0 and gives up, mask 1. The remainder keeps the index
    // within 0..7.
    return kMasks[(pov + 2250) % 36000 / 4500];
}

// Null for a device that XInput serves or that cannot be opened.
std::unique_ptr<DIDevice> OpenDevice(Host::IGamepadHost* host, const Host::DIDeviceInstance& instance)
{
    // A pad served by XInput is shown in slots 0-3; opening it here too would give it a second
    // slot.
    if (host->IsXInputDevice(instance)) return nullptr;
    Host::IDirectInputDevice* device = host->CreateDevice(instance.instanceGuid);
    if (!device) return nullptr;
    auto d = std::make_unique<DIDevice>();
    std::memcpy(d->instanceGuid, instance.instanceGuid, 16);
    std::memcpy(d->productGuid, instance.productGuid, 16);
    d->device.reset(device);
    d->instanceName = instance.instanceName;
    d->productName = instance.productName;
    return d;
}

// Objects past the room the extended state has (buttons after the 128th, points of view
// after the 4th, sliders after the 2nd, a second axis of one kind) have no place in it and
// are skipped.
void AddObject(DIDevice& d, const Host::DIObjectInstance& object)
{
    if (d.objectCount >= kMaxObjects) return;
    DIObjectEntry entry{0, 0, 0};
    switch (object.type) {
    case Host::DIObjectType::Button:
        if (d.buttonCount >= kStateButtons) return;
        entry = {kButtonOffset + d.buttonCount++, OBJECT_BUTTON, 0};
        break;
    case Host::DIObjectType::Pov:
        if (d.hatCount >= kStatePovs) return;
        entry = {kPovOffset + 4 * d.hatCount++, OBJECT_HAT, 0};
        break;
    case Host::DIObjectType::Axis: {
        bool slider = object.axis == Host::DIAxis::Slider;
        uint32_t kindBit = 1u << int32_t(object.axis);
        if (object.axis > Host::DIAxis::Slider || (slider && d.sliderCount >= kStateSliders) ||
            (!slider && (d.axisKinds & kindBit)))
            return;
        int32_t offset = slider ? kSliderOffset + 4 * d.sliderCount : 4 * int32_t(object.axis);
        // The counts and the kind bit change only after both calls succeed, so an axis that
        // refuses its settings leaves no gap and its place stays open for a later object.
        if (Host::DI_Failed(d.device->SetAxisRange(object.id, -kAxisRange, kAxisRange)) ||
            Host::DI_Failed(d.device->SetDeadZone(object.id, 0)))
            return;
        if (slider) d.sliderCount++;
        else d.axisKinds |= kindBit;
        d.axisCount++;
        entry = {offset, OBJECT_AXIS, 0};
        break;
    }
    default: return;
    }
    d.objects[d.objectCount++] = entry;
}

// Numbers follow the state's layout: X before Y, button 0 before button 1.
void NumberObjects(DIDevice& d)
{
    std::stable_sort(d.objects, d.objects + d.objectCount,
                     [](const DIObjectEntry& a, const DIObjectEntry& b) { return a.offset < b.offset; });
    // Each kind counts on its own, and missing places are closed up: a device with axes at offsets
    // 0 and 20 gets axis 0 and axis 1, and its first button is still button 0.
    int32_t next[3] = {};
    for (int32_t i = 0; i < d.objectCount; i++) d.objects[i].number = next[d.objects[i].kind]++;
}

// Range and dead zone are set while the device is not yet acquired, as DirectInput refuses to
// change them on an acquired one; the first poll acquires it. On false the caller drops the
// device.
bool Setup(DIDevice& d)
{
    if (Host::DI_Failed(d.device->SetCooperativeLevel(Window_Get()))) return false;
    if (Host::DI_Failed(d.device->GetCapabilities(&d.caps))) return false;
    std::vector<Host::DIObjectInstance> objects;
    if (Host::DI_Failed(d.device->EnumObjects(&objects))) return false;
    for (const Host::DIObjectInstance& object : objects) AddObject(d, object);
    NumberObjects(d);
    return true;
}

// A pad from the free stack with the device's mapping and description; none when all
// eight are taken.
void Bind(DIDevice& d)
{
    if (g_free.empty()) return;
    d.pad = g_free.back();
    g_free.pop_back();
    d.pad->SetMappingFromGuid(d.productGuid);
    const GamepadMapping* mapping = d.pad->GetMapping();
    d.pad->SetDescription(mapping ? mapping->name.c_str() : d.productName.c_str());
}

void ReadPad(DIDevice& d)
{
    float buttons[kStateButtons] = {};
    float axes[kStateAxes] = {};
    int32_t hats[kStatePovs] = {};
    for (int32_t i = 0; i < d.objectCount; i++) {
        const DIObjectEntry& object = d.objects[i];
        const uint8_t* at = d.state + object.offset;
        switch (object.kind) {
        case OBJECT_BUTTON: buttons[object.number] = *at ? 1.0f : 0.0f; break;
        // The range set in AddObject fits 16 bits, so the low word holds the signed value: -500
        // gives -0.5, 1000 gives 1.0.
        case OBJECT_AXIS: axes[object.number] = float(int16_t(ReadInt32(at))) / float(kAxisRange); break;
        default: hats[object.number] = PovMask(uint32_t(ReadInt32(at))); break;
        }
    }
    if (const GamepadMapping* mapping = d.pad->GetMapping()) {
        Gamepad_ApplyMapping(d.pad, *mapping, axes, d.axisCount, buttons, d.buttonCount, hats, d.hatCount);
    } else {
        // Resized first, so that the update reads as many values as the device has. Values up to
        // the smaller count survive, which keeps the last state for telling presses and releases.
        d.pad->ResizeWithHats(d.buttonCount, d.axisCount, d.hatCount);
        d.pad->UpdateValuesWithHats(buttons, axes, hats);
    }
}

// The devices of the host, set up, in list order (the last enumerated first).
bool ListDevices(Host::IGamepadHost* host, std::vector<std::unique_ptr<DIDevice>>* out, int32_t* kept)
{
    std::vector<Host::DIDeviceInstance> instances;
    if (!host->EnumDevices(&instances)) return false;
    for (const Host::DIDeviceInstance& instance : instances) {
        std::unique_ptr<DIDevice> d = OpenDevice(host, instance);
        if (d && Setup(*d)) {
            out->insert(out->begin(), std::move(d));
            ++*kept;
        }
    }
    return true;
}
} // namespace

// No device may hold a pool pad while this runs, since replacing an entry deletes its old pad. The
// pads are pushed from 7 down to 0, so pad 0 is on top of the stack and the first device bound
// gets slot 4.
void Gamepad_CreateDirectInputPool()
{
    g_free.clear();
    for (int32_t i = kPoolSize - 1; i >= 0; i--) {
        g_pool[i] = std::make_unique<CGamepad>(kPoolButtons, kPoolAxes);
        g_free.push_back(g_pool[i].get());
    }
}

int32_t Gamepad_InitDirectInput()
{
    if (g_NoDirectInput) {
        Gamepad_CreateSlots(0);
        return -1;
    }
    Host::IGamepadHost* host = Host::Gamepad_Host();
    int32_t kept = 0;
    if (host->DirectInputLoaded()) {
        host->Update();
        if (!ListDevices(host, &g_devices, &kept)) return -1;
    }
    // The devices are listed before this, because creating the slots also binds them to pads.
    // Eight slots are made however few devices there are: with one device the other seven hold
    // pads that are not connected.
    Gamepad_CreateSlots(kPoolSize);
    return kept;
}

void Gamepad_FillDirectInputSlots(int32_t n)
{
    int32_t bound = 0;
    for (std::unique_ptr<DIDevice>& d : g_devices) {
        if (bound++ >= n) break;
        Bind(*d);
    }
    // Pads without a device get their slots too, so a device bound by a later rescan shows up in
    // the table without changing it.
    for (int32_t i = 0; i < n && i < kPoolSize; i++) Gamepad_SetSlot(kFirstSlot + i, g_pool[i].get());
}

void Gamepad_PollDirectInput()
{
    for (std::unique_ptr<DIDevice>& entry : g_devices) {
        DIDevice& d = *entry;
        // An unacquired device fails its poll, which is how a newly set up one gets acquired here
        // and a lost one is tried again each step.
        Host::DIResult result = d.device->Poll();
        if (Host::DI_Failed(result)) {
            do result = d.device->Acquire();
            while (result == Host::DIERR_INPUTLOST);
        }
        // Another window has the focus: the pad keeps its values.
        if (result == Host::DIERR_ACCESSDENIED) continue;
        // The device stays in the list, so a later poll can acquire it again and connect the pad
        // without a rescan.
        if (Host::DI_Failed(result)) {
            std::memset(d.state, 0, sizeof d.state);
            if (d.pad) d.pad->SetConnected(false);
            DebugConsole->Output("Lost device -> %s - %08x\n", d.instanceName.c_str(), uint32_t(result));
            continue;
        }
        d.device->GetDeviceState(d.state);
        if (!d.pad) continue;
        ReadPad(d);
        // Connecting comes after the values are in, so the pad is already filled when "gamepad
        // discovered" is posted.
        d.pad->SetConnected(true);
    }
}

void Gamepad_RescanDirectInput()
{
    Host::IGamepadHost* host = Host::Gamepad_Host();
    if (!host->DirectInputLoaded()) return;
    host->Update();
    std::vector<Host::DIDeviceInstance> instances;
    // An enumeration that fails must not go on as an empty one, which would take every known
    // device for a removed one.
    if (!host->EnumDevices(&instances)) return;

    // Known devices keep their entries, pads and states; new ones are set up and bound.
    std::vector<bool> present(g_devices.size(), false);
    std::vector<std::unique_ptr<DIDevice>> added;
    for (const Host::DIDeviceInstance& instance : instances) {
        // The instance GUID tells two pads of the same model apart; their product GUID is the
        // same.
        auto known = std::find_if(g_devices.begin(), g_devices.end(), [&](const std::unique_ptr<DIDevice>& d) {
            return std::memcmp(d->instanceGuid, instance.instanceGuid, 16) == 0;
        });
        if (known != g_devices.end()) {
            present[size_t(known - g_devices.begin())] = true;
            continue;
        }
        std::unique_ptr<DIDevice> d = OpenDevice(host, instance);
        if (!d || !Setup(*d)) continue;
        Bind(*d);
        added.insert(added.begin(), std::move(d));
    }

    std::vector<std::unique_ptr<DIDevice>> kept;
    for (size_t i = 0; i < g_devices.size(); i++) {
        std::unique_ptr<DIDevice>& d = g_devices[i];
        if (present[i]) {
            kept.push_back(std::move(d));
        } else if (d->pad) {
            // Disconnecting posts the loss and clears the values before the pad returns to the
            // stack. The pad stays in its slot, ready for the next device that takes it.
            d->pad->SetConnected(false);
            d->pad->SetDescription("");
            g_free.push_back(d->pad);
        }
    }
    // New devices go in front and the known ones keep their order: when C and then D join the list
    // B, A, it becomes D, C, B, A.
    added.insert(added.end(), std::make_move_iterator(kept.begin()), std::make_move_iterator(kept.end()));
    g_devices = std::move(added);
}

// The devices go before the pads they point to. The slot table must be cleared beforehand, as
// Gamepad_End does, or it would keep pointers to deleted pads.
void Gamepad_EndDirectInput()
{
    for (std::unique_ptr<DIDevice>& d : g_devices) d->device->Unacquire();
    g_devices.clear();
    g_free.clear();
    for (std::unique_ptr<CGamepad>& pad : g_pool) pad.reset();
}
