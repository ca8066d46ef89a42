// Keyboard and mouse state: the window side that the window procedure writes while
// messages are pumped, the step side that builtins, variables and event passes read
// (refreshed once per step by IO_StartStep), the key map, the virtual keys, the input
// event snapshot and the recording and playback of steps.
#pragma once

#include <cstdint>

class CIniFile;
class IBuffer;
struct SaveStep;

// Mouse devices 0-9: device 0 is the desktop mouse (and the first finger on a touch
// screen), devices 1-9 further fingers, each with button 1 held while it touches.
constexpr int32_t IO_MOUSE_DEVICES = 10;
// keyboard_string holds at most this many characters.
constexpr int32_t IO_KEYBOARD_STRING_MAX = 1024;
constexpr int32_t IO_VIRTUAL_KEY_SLOTS = 128;

// ---- window side: the window procedure's handlers ----

void IO_OnKeyDown(int32_t key, bool repeat);
void IO_OnKeyUp(int32_t key);
void IO_OnChar(uint32_t code); // one UTF-16 unit per message
void IO_OnMouseDown(int32_t button, int32_t x, int32_t y);
void IO_OnMouseUp(int32_t button, int32_t x, int32_t y);
void IO_OnMouseMove(int32_t x, int32_t y); // client pixels
void IO_OnWheelUp();
void IO_OnWheelDown();
// A finger on mouse device 1-9 (others are ignored), in client pixels.
void IO_OnTouchDown(int32_t device, int32_t x, int32_t y);
void IO_OnTouchMove(int32_t device, int32_t x, int32_t y);
void IO_OnTouchUp(int32_t device, int32_t x, int32_t y);

// ---- life cycle and the step ----

// Clears all state, opens the recording file of "-record" or "-playback", makes the
// virtual-key table unless options.ini made it already.
void IO_Init();
// Shuts the gamepads down, closes the recording file, frees the virtual keys.
void IO_End();
// Once per step before Begin Step: the step side is refreshed from the window side (or
// from the playback file), then the gamepads are polled and the virtual keys hit-tested.
void IO_StartStep();
void IO_TakeWindowInput();
void IO_UpdateVirtualKeys();
// Once per frame after the step: the visible virtual keys.
void IO_DrawVirtualKeys();
// The main loop's copy of the live input event block, before every frame.
void IO_TakeEventSnapshot();

void IO_Clear(); // keyboard string, keyboard and mouse device 0
void IO_ClearKeyboard();
void IO_ClearKey(int32_t key);
void IO_ClearMouseDevice(int32_t device);
void IO_ClearMouseButton(int32_t button, int32_t device);

// ---- step-side accessors: indexes out of range read as 0 and writes are ignored ----

bool IO_KeyDown(int32_t key);
bool IO_KeyPressed(int32_t key);
bool IO_KeyReleased(int32_t key);
int32_t IO_GetCurrentKey();
void IO_SetCurrentKey(int32_t key); // 0-255 only
int32_t IO_GetLastKey();
// Also the window side's last key; the window side's current key becomes 0.
void IO_SetLastKey(int32_t key);
int32_t IO_GetLastChar();
// The whole character, on both sides.
void IO_SetLastChar(int32_t code);
// The step-side text as UTF-8, in a buffer of this module that the next call reuses.
const char* IO_GetKeyboardString();
// At most 1,024 characters of the UTF-8 text (null empties it), on both sides.
void IO_SetKeyboardString(const char* text);

int32_t IO_MapKey(int32_t key); // keys outside 0-255 come back unchanged
void IO_SetKeyMap(int32_t key, int32_t to);
void IO_ResetKeyboardMap();

bool IO_MouseButtonDown(int32_t button, int32_t device); // buttons 1-3
bool IO_MouseButtonPressed(int32_t button, int32_t device);
bool IO_MouseButtonReleased(int32_t button, int32_t device);
int32_t IO_GetMouseButton(int32_t device);
void IO_SetMouseButton(int32_t button, int32_t device); // buttons 1-3 only
int32_t IO_GetMouseLastButton(int32_t device);
void IO_SetMouseLastButton(int32_t button, int32_t device);
bool IO_MouseWheelUp(int32_t device);
bool IO_MouseWheelDown(int32_t device);
// A device's position in window client pixels; 0 outside devices 0-9.
int32_t IO_GetMouseX(int32_t device);
int32_t IO_GetMouseY(int32_t device);

// keyboard_wait and mouse_wait: they clear the last key (last button of device 0) and
// wait for a message to set the window side's again.
int32_t IO_WindowLastKey();
void IO_ClearWindowLastButton();
int32_t IO_WindowLastButton();

// ---- virtual keys ----

enum : uint16_t { VIRTUAL_KEY_IN_USE = 0x1, VIRTUAL_KEY_VISIBLE = 0x2 };

struct VirtualKey {
    uint16_t flags;
    uint16_t index;
    int32_t x, y, right, bottom, w, h, u, v;
    int32_t key;    // key code produced, 0 for none
    int32_t button; // mouse button produced when key is 0
};

// The table's slot count (handles are 1 to it); 0 until options.ini or IO_Init makes it.
int32_t IO_VirtualKeyCount();
// The slot, null outside the table.
VirtualKey* IO_GetVirtualKey(int32_t slot);
// The first slot whose flags are 0, or -1.
int32_t IO_FindFreeVirtualKey();
void IO_DeleteVirtualKey(int32_t slot);
void IO_DeleteAllVirtualKeys();
// [IO_VIRTUAL_BUTTONS] and [IO_BUTTON_<n>] of options.ini.
void IO_ReadVirtualButtons(CIniFile* ini);
// The table in the legacy saved-game stream. Loading reads the block and returns the
// step that puts it in place; a damaged or foreign block gives an empty step.
void IO_SaveVirtualKeys(IBuffer* buffer);
SaveStep IO_LoadVirtualKeys(IBuffer* buffer);

// ---- recording ----

// One step of the recording file: the raw step-side values.
constexpr int32_t IO_RECORD_SIZE = 5086;
// Applies one recorded step to the step side, as playback does.
void IO_ApplyRecordedStep(const uint8_t record[IO_RECORD_SIZE]);
// The step side as the recorder writes it.
void IO_WriteRecordedStep(uint8_t record[IO_RECORD_SIZE]);
