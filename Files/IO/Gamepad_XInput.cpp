// XInput pads in slots 0-3, the slot table's creation and end, the per-step poll and the
// translation of gamepad constants.
#include "Files/IO/Gamepad.h"

#include "Files/Debug/Console.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Gamepad_Class.h"
#include "Files/IO/Gamepad_Internal.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/GameFile.h"
#include "Host/Gamepad/Gamepad.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <memory>

namespace {
constexpr uint64_t FEATURE_XINPUT = 1u << 2; // of the header's feature mask
constexpr int32_t kXInputButtons = 16;
constexpr int32_t kXInputAxes = 4;
// The button word has 16 bits and the documented XInput buttons leave bits 10 and 11 free, so the
// triggers take those two places without hiding a button.
constexpr int32_t kLeftTriggerButton = 10;
constexpr int32_t kRightTriggerButton = 11;

// The script's gamepad constants.
constexpr int32_t GP_FIRST_BUTTON = 32769; // gp_face1
constexpr int32_t GP_LAST_BUTTON = 32784;  // gp_padr
constexpr int32_t GP_FIRST_AXIS = 32785;   // gp_axislh
constexpr int32_t GP_LAST_AXIS = 32788;    // gp_axisrv

bool g_xinputLoaded = false;
bool g_warned = false;
std::unique_ptr<CGamepad> g_xinputPads[Host::XUSER_MAX_COUNT];

// Both the library and the game's own feature bit are needed; without either, the pads exist in
// slots 0-3 but stay unconnected.
bool XInputEnabled() { return g_xinputLoaded && (g_GameHeader.featureMask & FEATURE_XINPUT) != 0; }

bool WindowActive()
{
    Host::IWindow* window = Window_Get();
    return window && window->HasFocus();
}

// A failing capabilities query leaves the description.
void SetXInputDescription(uint32_t user, CGamepad* pad)
{
    Host::XInputCapabilities caps;
    if (Host::Gamepad_Host()->XInputGetCapabilities(user, &caps) != Host::XINPUT_SUCCESS) return;
    const char* text = "XInput device";
    switch (caps.subType) {
    case 1: text = "XInput STANDARD GAMEPAD"; break;
    case 2: text = "XInput WHEEL"; break;
    case 3: text = "XInput ARCADE STICK"; break;
    case 4: text = "XInput FLIGHT STICK"; break;
    case 5: text = "XInput DANCE PAD"; break;
    case 6:
    case 7:
    case 11: text = "XInput GUITAR"; break;
    case 8: text = "XInput DRUM KIT"; break;
    case 19: text = "XInput ARCADE PAD"; break;
    default: break;
    }
    pad->SetDescription(text);
}

// The table must already have its first four slots. The pads stay owned by g_xinputPads; the slots
// borrow them.
void MakeXInputPads()
{
    for (uint32_t user = 0; user < Host::XUSER_MAX_COUNT; user++) {
        g_xinputPads[user] = std::make_unique<CGamepad>(kXInputButtons, kXInputAxes);
        Gamepad_SetSlot(int32_t(user), g_xinputPads[user].get());
    }
}

void ApplyXInputState(uint32_t user, CGamepad* pad, const Host::XInputGamepad& state)
{
    float buttons[kXInputButtons];
    // Bit n becomes button n: 0x1000, the A button, gives button 12. The triggers then overwrite
    // places 10 and 11 with their analog value, such as 64 / 256 = 0.25.
    for (int32_t n = 0; n < kXInputButtons; n++) buttons[n] = (state.buttons >> n) & 1 ? 1.0f : 0.0f;
    buttons[kLeftTriggerButton] = float(state.leftTrigger) / 256.0f;
    buttons[kRightTriggerButton] = float(state.rightTrigger) / 256.0f;
    // Dividing by 32768 maps -32768 to exactly -1, and 32767 to just under 1.
    const float axes[kXInputAxes] = {state.thumbLX / 32768.0f, state.thumbLY / 32768.0f, state.thumbRX / 32768.0f,
                                     state.thumbRY / 32768.0f};
    pad->UpdateValues(buttons, axes);
    // The strengths are within 0..1, so the product fits 16 bits: 0.5 gives 32767. A strength set
    // by SetVibration reaches the motors here, at the next poll.
    Host::Gamepad_Host()->XInputSetState(user, uint16_t(pad->GetLeftMotor() * 65535.0f),
                                         uint16_t(pad->GetRightMotor() * 65535.0f));
}
} // namespace

void Gamepad_LoadXInput() { g_xinputLoaded = Host::Gamepad_Host()->XInputLoaded(); }

bool Gamepad_IsXInputLoaded() { return g_xinputLoaded; }

void Gamepad_WarnNoXInput()
{
    if (g_xinputLoaded || g_warned) return;
    g_warned = true;
    DebugConsole->Output("!!!!! %s not found. Gamepad support disabled", "xinput1_3.dll");
}

// The order matters: the table gets its size, 8 + 4 = 12 slots or 4 without DirectInput, then its
// pads, and the rescan comes last because it looks the pads up by slot.
void Gamepad_CreateSlots(int32_t directInputSlots)
{
    Gamepad_SetCount(directInputSlots + int32_t(Host::XUSER_MAX_COUNT));
    MakeXInputPads();
    if (!g_NoDirectInput) Gamepad_FillDirectInputSlots(directInputSlots);
    Gamepad_RescanXInput();
}

void Gamepad_RescanXInput()
{
    if (!XInputEnabled()) return;
    Host::IGamepadHost* host = Host::Gamepad_Host();
    host->Update();
    for (uint32_t user = 0; user < Host::XUSER_MAX_COUNT; user++) {
        CGamepad* pad = Gamepad_GetSlot(int32_t(user));
        if (!pad) continue;
        Host::XInputGamepad state;
        if (host->XInputGetState(user, &state) == Host::XINPUT_SUCCESS) {
            // A pad already connected keeps its description, and its capabilities are not queried
            // again.
            if (pad->IsConnected()) continue;
            pad->SetConnected(true);
            SetXInputDescription(user, pad);
        } else if (pad->IsConnected()) {
            pad->SetDescription("");
            pad->SetConnected(false);
        }
    }
}

void Gamepad_PollXInput()
{
    Host::IGamepadHost* host = Host::Gamepad_Host();
    host->Update();
    if (!g_NoDirectInput) Gamepad_PollDirectInput();
    // DirectInput pads are polled whatever the focus; XInput pads keep their last values, current
    // and previous, while the window is inactive.
    if (!XInputEnabled() || !WindowActive()) return;
    // Pads that are not connected wait for a rescan.
    for (uint32_t user = 0; user < Host::XUSER_MAX_COUNT; user++) {
        CGamepad* pad = Gamepad_GetSlot(int32_t(user));
        if (!pad || !pad->IsConnected()) continue;
        Host::XInputGamepad state;
        if (host->XInputGetState(user, &state) != Host::XINPUT_SUCCESS) {
            pad->SetDescription("");
            pad->SetConnected(false);
        } else {
            ApplyXInputState(user, pad, state);
        }
    }
}

// The slots only borrow the pads, so they are emptied first; the mapping database is freed after
// the pads because they may borrow its mappings.
void Gamepad_End()
{
    Gamepad_ClearSlots();
    for (std::unique_ptr<CGamepad>& pad : g_xinputPads) pad.reset();
    Gamepad_EndDirectInput();
    GamepadMapping_FreeDatabase();
    g_warned = false;
}

// Values below 0x8000 are plain indices and pass through. gp_face1, 32769, becomes button 12 in
// slot 0 and button 0 in slot 4. Other values from 0x8000 up give 0 for an XInput slot and stay as
// they are for the rest.
int32_t Gamepad_TranslateButton(int32_t slot, int32_t value)
{
    if (value < 0x8000) return value;
    bool constant = value >= GP_FIRST_BUTTON && value <= GP_LAST_BUTTON;
    if (slot >= int32_t(Host::XUSER_MAX_COUNT)) return constant ? value - GP_FIRST_BUTTON : value;
    // A, B, X, Y, the shoulders, the triggers, back, start, the sticks, the d-pad.
    static const int32_t kXInputButton[] = {12, 13, 14, 15, 8, 9, 10, 11, 5, 4, 6, 7, 0, 1, 2, 3};
    return constant ? kXInputButton[value - GP_FIRST_BUTTON] : 0;
}

// A value must be translated once only: 32786 becomes 0x8001 in slot 0, which is axis 1 with
// GAMEPAD_INPUT_INVERTED, and translating that again would give 0, as it is no axis constant. In
// slot 4 it becomes plain axis 1.
int32_t Gamepad_TranslateAxis(int32_t slot, int32_t value)
{
    if (value < 0x8000) return value;
    bool constant = value >= GP_FIRST_AXIS && value <= GP_LAST_AXIS;
    if (slot >= int32_t(Host::XUSER_MAX_COUNT)) return constant ? value - GP_FIRST_AXIS : value;
    // XInput's sticks read up as positive; inverting the vertical ones makes up negative,
    // as on DirectInput pads.
    static const int32_t kXInputAxis[] = {0, 0x8001, 2, 0x8003};
    return constant ? kXInputAxis[value - GP_FIRST_AXIS] : 0;
}
