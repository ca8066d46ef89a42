// The gamepad object and the slot table.
#include "Files/IO/Gamepad_Class.h"

#include "Files/Debug/Console.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Support/DataStructures.h"
#include "Platform/MemoryManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// The slot table holds plain pointers, null for an empty slot, and nothing here deletes a pad
// through it. A pad's place in the table is the index its connection events carry, so it should be
// in its slot before its state changes.
std::vector<CGamepad*> g_slots;

template <typename T>
T* NewValues(int32_t count)
{
    // Memory from here must go back through Memory_Free. A negative count is taken as zero.
    return static_cast<T*>(Memory_Alloc(uint32_t(std::max(count, 0)) * sizeof(T), "Files\\IO\\Gamepad_Class",
                                        __LINE__, true));
}

// A zeroed array of the new count holding the old values that fit.
template <typename T>
void ResizeValues(T** values, int32_t oldCount, int32_t newCount)
{
    T* resized = NewValues<T>(newCount);
    // Copies bytes, so this suits plain number types only. The smaller count bounds the copy both
    // when growing and when shrinking.
    if (*values && resized) std::memcpy(resized, *values, size_t(std::min(oldCount, newCount)) * sizeof(T));
    Memory_Free(*values);
    *values = resized;
}

// The asynchronous system event {"event_type", "pad_index"}.
void PostSystemEvent(const char* eventType, int32_t padIndex)
{
    int32_t map = DS_MapCreateWithEntries(2, "event_type", 0.0, eventType, "pad_index", double(padIndex), nullptr);
    Async_PostEvent(map, ASYNC_EVENT_SYSTEM);
}

float Clamp01(float value) { return value > 1.0f ? 1.0f : value >= 0.0f ? value : 0.0f; } // NaN gives 0

// The axis or button number of an input index, without its mode bits.
int32_t InputNumber(int32_t input)
{
    return input & ~(GAMEPAD_INPUT_AXIS | GAMEPAD_INPUT_NEGATIVE_HALF | GAMEPAD_INPUT_POSITIVE_HALF);
}
} // namespace

// The arrays are sized from the parameters, not the members, so the members' declaration order
// does not matter. Hat arrays come later, with ResizeWithHats.
CGamepad::CGamepad(int32_t buttonCount, int32_t axisCount)
    : m_buttonCount(buttonCount), m_axisCount(axisCount), m_previousButtons(NewValues<float>(buttonCount)),
      m_buttons(NewValues<float>(buttonCount)), m_axes(NewValues<float>(axisCount)),
      m_previousAxes(NewValues<float>(axisCount))
{
}

// Does not take the pad out of the slot table; whoever deletes it must clear the slot too. A
// borrowed mapping must still exist at this point, because its shared flag is read.
CGamepad::~CGamepad()
{
    for (float* values : {m_previousButtons, m_buttons, m_axes, m_previousAxes}) Memory_Free(values);
    Memory_Free(m_hats);
    Memory_Free(m_previousHats);
    FreeOwnedMapping();
}

void CGamepad::SetConnected(bool connected)
{
    bool was = m_connected;
    m_connected = connected;
    // Only a change posts an event, so repeated calls with the same state are silent. A pad in no
    // slot reports index -1.
    if (was != connected) PostSystemEvent(connected ? "gamepad discovered" : "gamepad lost", Gamepad_FindSlot(this));
    if (!m_connected) Clear();
}

void CGamepad::SetDescription(const char* text)
{
    if (!text || std::strcmp(text, m_description) == 0) return;
    size_t length = std::strlen(text);
    // If the cut falls on the second byte of a two-byte character, the length steps back to its
    // first byte, and the whole character is dropped.
    if (length >= GAMEPAD_DESCRIPTION_SIZE) {
        // Never cut a UTF-8 character in two.
        length = GAMEPAD_DESCRIPTION_SIZE - 1;
        while (length > 0 && (uint8_t(text[length]) & 0xC0) == 0x80) length--;
    }
    std::memcpy(m_description, text, length);
    m_description[length] = '\0';
}

// Previous values are zeroed with the current ones, so with a threshold above zero a button held
// at disconnection does not show as released afterwards.
void CGamepad::Clear()
{
    std::fill_n(m_buttons, m_buttonCount, 0.0f);
    std::fill_n(m_previousButtons, m_buttonCount, 0.0f);
    std::fill_n(m_axes, m_axisCount, 0.0f);
    std::fill_n(m_previousAxes, m_axisCount, 0.0f);
    std::fill_n(m_hats, m_hatCount, 0);
    std::fill_n(m_previousHats, m_hatCount, 0);
}

// Current and previous arrays share one count and must be resized together. The count changes last
// because ResizeValues needs the old one, and surviving values are kept so presses can still be
// compared across a resize.
void CGamepad::Resize(int32_t buttonCount, int32_t axisCount)
{
    if (buttonCount != m_buttonCount) {
        ResizeValues(&m_buttons, m_buttonCount, buttonCount);
        ResizeValues(&m_previousButtons, m_buttonCount, buttonCount);
        m_buttonCount = buttonCount;
    }
    if (axisCount != m_axisCount) {
        ResizeValues(&m_axes, m_axisCount, axisCount);
        ResizeValues(&m_previousAxes, m_axisCount, axisCount);
        m_axisCount = axisCount;
    }
}

void CGamepad::ResizeWithHats(int32_t buttonCount, int32_t axisCount, int32_t hatCount)
{
    Resize(buttonCount, axisCount);
    if (hatCount == m_hatCount) return;
    ResizeValues(&m_hats, m_hatCount, hatCount);
    ResizeValues(&m_previousHats, m_hatCount, hatCount);
    m_hatCount = hatCount;
}

// Call once per poll: the current values become the previous ones first, and a second call would
// wipe out the difference that presses and releases are read from. A null array keeps its current
// values.
void CGamepad::UpdateValues(const float* buttons, const float* axes)
{
    std::copy_n(m_buttons, m_buttonCount, m_previousButtons);
    std::copy_n(m_axes, m_axisCount, m_previousAxes);
    if (buttons) std::copy_n(buttons, m_buttonCount, m_buttons);
    if (axes) std::copy_n(axes, m_axisCount, m_axes);
}

void CGamepad::UpdateValuesWithHats(const float* buttons, const float* axes, const int32_t* hats)
{
    UpdateValues(buttons, axes);
    std::copy_n(m_hats, m_hatCount, m_previousHats);
    if (hats) std::copy_n(hats, m_hatCount, m_hats);
}

// Takes the axis array as a parameter so that current and previous values can be judged alike.
// With a dead zone of 0.2, -0.8 on the negative half gives 0.8 and -0.1 gives 0.
float CGamepad::HalfAxisValue(int32_t input, const float* axes) const
{
    int32_t axis = InputNumber(input);
    if (axis < 0 || axis >= m_axisCount) return 0.0f;
    float value = axes[axis];
    if (input & GAMEPAD_INPUT_NEGATIVE_HALF) return value < -m_axisDeadZone ? std::fabs(value) : 0.0f;
    return value > -m_axisDeadZone ? value : 0.0f;
}

bool CGamepad::Down(int32_t input, const float* buttons, const float* axes) const
{
    // Comes before the bit tests, since a negative number such as -1 has every mode bit set.
    if (input < 0) return false;
    if (input & GAMEPAD_INPUT_AXIS) return HalfAxisValue(input, axes) >= m_buttonThreshold;
    return input < m_buttonCount && buttons[input] >= m_buttonThreshold;
}

bool CGamepad::ButtonDown(int32_t input) const { return Down(input, m_buttons, m_axes); }

// True for a single poll: with a threshold of 0.5, going from 0.3 to 0.7 is a press, and staying
// at 0.7 is not.
bool CGamepad::ButtonPressed(int32_t input) const
{
    return Down(input, m_buttons, m_axes) && !Down(input, m_previousButtons, m_previousAxes);
}

bool CGamepad::ButtonReleased(int32_t input) const
{
    return !Down(input, m_buttons, m_axes) && Down(input, m_previousButtons, m_previousAxes);
}

// The analogue value, without the button threshold.
float CGamepad::ButtonValue(int32_t input) const
{
    if (input < 0) return 0.0f;
    if (input & GAMEPAD_INPUT_AXIS) return HalfAxisValue(input, m_axes);
    return input < m_buttonCount ? m_buttons[input] : 0.0f;
}

float CGamepad::AxisValue(int32_t input) const
{
    if (input < 0) return 0.0f;
    if (input & GAMEPAD_INPUT_BUTTON) {
        int32_t button = input & ~GAMEPAD_INPUT_BUTTON;
        // A button read as an axis skips the dead zone and inversion below.
        return button < m_buttonCount ? m_buttons[button] : 0.0f;
    }
    float sign = 1.0f;
    if (input & GAMEPAD_INPUT_INVERTED) {
        sign = -1.0f;
        // The bit must go before the range check, or the index would look far too large and read
        // 0.
        input &= ~GAMEPAD_INPUT_INVERTED;
    }
    if (input >= m_axisCount) return 0.0f;
    float value = m_axes[input];
    float deadZone = m_axisDeadZone;
    if (deadZone > 0.0f) {
        float magnitude = std::fabs(value);
        if (magnitude < deadZone) return 0.0f;
        float direction = value >= 0.0f ? 1.0f : -1.0f;
        // Rescales what lies outside the dead zone so the value rises from 0 without a jump: with
        // 0.2, an axis at 0.6 gives 0.4 / 0.8 = 0.5, and 1 stays 1. A dead zone of 1 or more would
        // make the divisor zero or negative, so it gives the plain direction.
        value = deadZone >= 1.0f ? direction : direction * (magnitude - deadZone) / (1.0f - deadZone);
    }
    return value * sign;
}

int32_t CGamepad::GetHatValue(int32_t hat) const { return hat >= 0 && hat < m_hatCount ? m_hats[hat] : 0; }

// Only stores the motor levels, limited to 0..1.
void CGamepad::SetVibration(float left, float right)
{
    m_leftMotor = Clamp01(left);
    m_rightMotor = Clamp01(right);
}

// Clearing the pointer in both cases prevents a second delete and drops a borrowed mapping without
// harming the database.
void CGamepad::FreeOwnedMapping()
{
    if (m_mapping && !m_mapping->shared) delete m_mapping;
    m_mapping = nullptr;
}

// The old mapping goes before the parse, so the text must not point into it. Text that does not
// parse leaves the pad unmapped.
void CGamepad::SetMappingFromText(const char* text)
{
    FreeOwnedMapping();
    m_mapping = text ? GamepadMapping_Parse(text) : nullptr;
}

void CGamepad::SetMappingFromGuid(const uint8_t guid[16])
{
    FreeOwnedMapping();
    // The GUID text is kept even when the database has no mapping for it.
    m_guid = GamepadMapping_GuidText(guid);
    m_mapping = GamepadMapping_FindByGuid(guid);
}

void CGamepad::RemoveMapping() { FreeOwnedMapping(); }

// ---- the slot table ----

int32_t Gamepad_GetCount() { return int32_t(g_slots.size()); }

CGamepad* Gamepad_GetSlot(int32_t slot)
{
    return slot >= 0 && slot < int32_t(g_slots.size()) ? g_slots[size_t(slot)] : nullptr;
}

void Gamepad_SetCount(int32_t count)
{
    DebugConsole->Output("Attempting to set gamepadcount to %d\n", count);
    // Growing adds empty slots. Shrinking drops the pointers without deleting their pads, and a
    // negative count empties the table.
    g_slots.resize(size_t(std::max(count, 0)), nullptr);
}

// The pad that was in the slot is not deleted, and a slot outside the table is ignored.
void Gamepad_SetSlot(int32_t slot, CGamepad* pad)
{
    if (slot >= 0 && slot < int32_t(g_slots.size())) g_slots[size_t(slot)] = pad;
}

void Gamepad_ClearSlots() { g_slots.clear(); }

// Passing null finds the first empty slot.
int32_t Gamepad_FindSlot(const CGamepad* pad)
{
    auto at = std::find(g_slots.begin(), g_slots.end(), pad);
    return at == g_slots.end() ? -1 : int32_t(at - g_slots.begin());
}

// Posts again for pads already announced, without touching their state.
void Gamepad_RaiseDiscoveredForAll()
{
    for (size_t slot = 0; slot < g_slots.size(); slot++)
        if (g_slots[slot] && g_slots[slot]->IsConnected()) PostSystemEvent("gamepad discovered", int32_t(slot));
}

