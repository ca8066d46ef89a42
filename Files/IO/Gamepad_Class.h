// The gamepad object and the slot table through which scripts address pads by number:
// current and previous values, the button threshold, the axis dead zone, the
// connection events.
#pragma once

#include <cstdint>
#include <string>

struct GamepadMapping;
struct ScriptValue;

// Input index bits: a button query with AXIS names an axis read as a button (NEGATIVE_HALF
// or POSITIVE_HALF of it); an axis query with BUTTON names a button read as an axis, with
// INVERTED the axis negated.
enum : int32_t {
    GAMEPAD_INPUT_AXIS = 0x1000,
    GAMEPAD_INPUT_BUTTON = 0x1000,
    GAMEPAD_INPUT_NEGATIVE_HALF = 0x2000,
    GAMEPAD_INPUT_POSITIVE_HALF = 0x4000,
    GAMEPAD_INPUT_INVERTED = 0x8000,
};

// Hat masks.
enum : int32_t { GAMEPAD_HAT_UP = 1, GAMEPAD_HAT_RIGHT = 2, GAMEPAD_HAT_DOWN = 4, GAMEPAD_HAT_LEFT = 8 };

constexpr int32_t GAMEPAD_DESCRIPTION_SIZE = 512;

class CGamepad {
public:
    CGamepad(int32_t buttonCount, int32_t axisCount);
    ~CGamepad();
    CGamepad(const CGamepad&) = delete;
    CGamepad& operator=(const CGamepad&) = delete;

    bool IsConnected() const { return m_connected; }
    // A change posts "gamepad discovered" or "gamepad lost" for the pad's slot; a pad
    // that is not connected is cleared.
    void SetConnected(bool connected);
    const char* GetDescription() const { return m_description; }
    // Null keeps the description; at most 511 bytes are kept.
    void SetDescription(const char* text);
    // Every current and previous value becomes 0.
    void Clear();
    // Values are kept up to the smaller count; new ones are 0.
    void Resize(int32_t buttonCount, int32_t axisCount);
    void ResizeWithHats(int32_t buttonCount, int32_t axisCount, int32_t hatCount);
    // The current values become the previous ones and take the new ones (null: kept).
    void UpdateValues(const float* buttons, const float* axes);
    void UpdateValuesWithHats(const float* buttons, const float* axes, const int32_t* hats);

    bool ButtonDown(int32_t input) const;
    bool ButtonPressed(int32_t input) const;
    bool ButtonReleased(int32_t input) const;
    // A button's value, or the half-axis value of an axis index; 0 out of range.
    float ButtonValue(int32_t input) const;
    // After the dead zone, rescaled to start from 0 at its edge.
    float AxisValue(int32_t input) const;
    // One half of an axis of `axes` (the current or the previous values).
    float HalfAxisValue(int32_t input, const float* axes) const;

    // The counts while connected, 0 otherwise.
    int32_t GetButtonCount() const { return m_connected ? m_buttonCount : 0; }
    int32_t GetAxisCount() const { return m_connected ? m_axisCount : 0; }
    int32_t GetHatCount() const { return m_connected ? m_hatCount : 0; }
    int32_t GetHatValue(int32_t hat) const;

    // Each strength is clamped to 0..1.
    void SetVibration(float left, float right);
    float GetLeftMotor() const { return m_leftMotor; }
    float GetRightMotor() const { return m_rightMotor; }

    // The pad's own mapping parsed from the text, or none when it does not parse.
    void SetMappingFromText(const char* text);
    // Keeps the GUID as 32 lowercase hexadecimal digits and borrows the database's
    // mapping for it, if any.
    void SetMappingFromGuid(const uint8_t guid[16]);
    void RemoveMapping();
    const GamepadMapping* GetMapping() const { return m_mapping; }
    // Null for pads without a product GUID (XInput pads).
    const char* GetGuid() const { return m_guid.empty() ? nullptr : m_guid.c_str(); }

    // Named options are a feature of other platforms' pads: no pad has any here, so
    // none is found and none can be set.
    const ScriptValue* FindOption(const char*) const { return nullptr; }
    bool SetOption(const char*, const ScriptValue*) { return false; }
    void SetColor(int32_t, int32_t) {} // the light bar of other platforms

    float m_buttonThreshold = 0.5f;
    float m_axisDeadZone = 0.0f;

private:
    bool Down(int32_t input, const float* buttons, const float* axes) const;
    void FreeOwnedMapping();

    bool m_connected = false;
    int32_t m_buttonCount;
    int32_t m_axisCount;
    int32_t m_hatCount = 0;
    float* m_previousButtons;
    float* m_buttons;
    float* m_axes;
    float* m_previousAxes;
    int32_t* m_hats = nullptr;
    int32_t* m_previousHats = nullptr;
    GamepadMapping* m_mapping = nullptr;
    std::string m_guid;
    float m_leftMotor = 0.0f;
    float m_rightMotor = 0.0f;
    char m_description[GAMEPAD_DESCRIPTION_SIZE] = {};
};

// ---- the slot table ----

int32_t Gamepad_GetCount();
// The pad in a slot; null outside the table or for an empty slot.
CGamepad* Gamepad_GetSlot(int32_t slot);
// Resizes the table; new slots are empty.
void Gamepad_SetCount(int32_t count);
void Gamepad_SetSlot(int32_t slot, CGamepad* pad);
// No slots (the pads belong to the back ends).
void Gamepad_ClearSlots();
// The slot of the pad, -1 when it has none.
int32_t Gamepad_FindSlot(const CGamepad* pad);
// "gamepad discovered" for every connected pad, when the game restarts.
void Gamepad_RaiseDiscoveredForAll();
