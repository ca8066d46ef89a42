// Keyboard and mouse state: the window procedure's handlers, the step's refresh from the
// window side, the clears and the accessors.
#include "Files/IO/IO_Internal.h"

#include "Files/Base/Utf8.h"
#include "Files/IO/Gamepad.h"
#include "Files/IO/Joystick.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

#include <cstring>

// Carries keyboard, mouse and touch input from window messages to the step that reads it. The
// handlers write to g_IOWindow as messages arrive, and IO_StartStep clears the one-step flags of
// g_IOStep, then fills it from there or from a playback. Held keys and buttons are copied as
// levels; presses and releases are flags that wait on the window side until a refresh takes them.
// The accessors read g_IOStep, so the values stay steady during a step. A change that must outlast
// the next refresh has to be made on both sides, as the clears do.
IOStepState g_IOStep;
IOWindowState g_IOWindow;
// Characters in the window side's string, and so the index of its terminator, where IO_OnChar
// writes next.
int32_t g_IOStringLength = 0;
InputEventRecord g_IOLiveEvents[IO_EVENT_RECORDS];
InputEventRecord g_IOEventSnapshot[IO_EVENT_RECORDS];

namespace {
// Indexed by the incoming key code; the value is the code reported in its place.
int32_t g_keyMap[256];
// Set until the first step copies the step side over the window side.
bool g_unsynchronised = true;

bool ValidKey(int32_t key) { return key >= 0 && key < 256; }
bool ValidDevice(int32_t device) { return device >= 0 && device < IO_MOUSE_DEVICES; }
bool ValidButton(int32_t button) { return button >= 1 && button <= 3; }
// Three slots per device: button 1 of device 2 is 2 * 3 + 1 - 1 = slot 6. Device 0 has slots 0-2,
// which is why its buttons can be copied to and from the window side as three bytes.
int32_t ButtonSlot(int32_t button, int32_t device) { return device * 3 + button - 1; }

// The events that move between the sides set flags; they never clear them.
void Merge(uint8_t* into, const uint8_t* from, int32_t count)
{
    for (int32_t i = 0; i < count; i++)
        if (from[i]) into[i] = 1;
}

// The typed string is left alone; ClearStrings empties that.
void ClearKeyboardSide(IOKeyboard& keys)
{
    keys.currentKey = 0;
    keys.lastKey = 0;
    keys.lastChar = 0;
    std::memset(keys.down, 0, sizeof keys.down);
    std::memset(keys.released, 0, sizeof keys.released);
    std::memset(keys.pressed, 0, sizeof keys.pressed);
}

void ClearStrings()
{
    // A zero in the first place is enough, as readers stop there. The length must be reset too, or
    // typing would go on behind the terminator.
    g_IOStep.keys.string[0] = 0;
    g_IOWindow.keys.string[0] = 0;
    g_IOStringLength = 0;
}

// Left and right Shift come from the window's key state: the window procedure only
// reports the generic Shift key.
void PollShift(Host::IWindow* window, int32_t key)
{
    // Without a window the key counts as up.
    bool held = window && window->IsKeyDown(key);
    IOKeyboard& keys = g_IOWindow.keys;
    if (held) {
        keys.down[key] = 1;
        keys.released[key] = 0;
        // The step side still holds the previous step's state here, so a difference from it is a
        // press or a release. A Shift still held after IO_ClearKeyboard is therefore reported as
        // pressed again at the next refresh.
        if (!g_IOStep.keys.down[key]) keys.pressed[key] = 1;
    } else {
        keys.down[key] = 0;
        keys.pressed[key] = 0;
        if (g_IOStep.keys.down[key]) keys.released[key] = 1;
    }
}

void CopyStepToWindow()
{
    // The mouse position and the touches are not copied, so those received before the first step
    // are kept.
    std::memcpy(&g_IOWindow.keys, &g_IOStep.keys, sizeof(IOKeyboard));
    g_IOWindow.lastButton = g_IOStep.mouseLastButton[0];
    g_IOWindow.currentButton = g_IOStep.mouseButton[0];
    std::memcpy(g_IOWindow.mouseDown, g_IOStep.mouseDown, 3);
    std::memcpy(g_IOWindow.mouseReleased, g_IOStep.mouseReleased, 3);
    std::memcpy(g_IOWindow.mousePressed, g_IOStep.mousePressed, 3);
    g_IOWindow.wheelUp = g_IOStep.wheelUp[0];
    g_IOWindow.wheelDown = g_IOStep.wheelDown[0];
}

// Fingers past the first hold button 1 of their device while they touch.
void TakeTouches()
{
    // Device 0 is left out, as IO_TakeWindowInput fills it from the mouse state.
    for (int32_t device = 1; device < IO_MOUSE_DEVICES; device++) {
        IOTouch& touch = g_IOWindow.touches[device];
        const int32_t slot = ButtonSlot(1, device);
        g_IOStep.mouseX[device] = touch.x;
        g_IOStep.mouseY[device] = touch.y;
        g_IOStep.mouseDown[slot] = touch.down;
        g_IOStep.mouseButton[device] = touch.down ? 1 : 0;
        if (touch.pressed) {
            g_IOStep.mousePressed[slot] = 1;
            g_IOStep.mouseLastButton[device] = 1;
        }
        if (touch.released) g_IOStep.mouseReleased[slot] = 1;
        // The flags are used up here so that a touch is reported as pressed or released in one
        // step; `down` stays until the finger lifts.
        touch.pressed = touch.released = 0;
    }
}
} // namespace

// ---- window side ----

void IO_OnKeyDown(int32_t code, bool repeat)
{
    int32_t key = IO_MapKey(code);
    // Checked after mapping, because IO_SetKeyMap accepts any target: a key mapped outside 0-255
    // is ignored.
    if (!ValidKey(key)) return;
    IOKeyboard& keys = g_IOWindow.keys;
    // Remembered so that IO_OnKeyUp can fall back to it: with 37 held and then 39 pressed,
    // releasing 39 makes 37 current again.
    g_IOWindow.previousKey = keys.currentKey;
    keys.lastKey = key;
    keys.currentKey = key;
    // Neither an auto-repeat nor a second message for a held key counts as a new press.
    if (!keys.down[key] && !repeat) keys.pressed[key] = 1;
    keys.down[key] = 1;
}

void IO_OnKeyUp(int32_t code)
{
    int32_t key = IO_MapKey(code);
    if (!ValidKey(key)) return;
    IOKeyboard& keys = g_IOWindow.keys;
    if (key == keys.currentKey) {
        int32_t previous = g_IOWindow.previousKey;
        // After a repeat of the same key the previous key equals this one, and the current key
        // then becomes 0.
        bool previousHeld = ValidKey(previous) && keys.down[previous] && previous != key;
        keys.currentKey = previousHeld ? previous : 0;
    }
    keys.down[key] = 0;
    // `pressed` is kept, unlike for the mouse: a key tapped between two steps arrives as both
    // pressed and released, but not down.
    keys.released[key] = 1;
}

void IO_OnChar(uint32_t code)
{
    IOKeyboard& keys = g_IOWindow.keys;
    keys.lastChar = int32_t(code);
    // A full string starts again from its last character: at length 1,023 the entry at index 1,022
    // moves to index 0 and the new character goes to index 1.
    if (g_IOStringLength >= IO_KEYBOARD_STRING_MAX - 1) {
        keys.string[0] = keys.string[g_IOStringLength - 1];
        g_IOStringLength = 1;
    }
    // Backspace removes the last entry instead of being stored.
    if (code == 8 && g_IOStringLength > 0) {
        keys.string[--g_IOStringLength] = 0;
        return;
    }
    // Control codes below 32 are kept in lastChar only. A surrogate pair comes as two messages and
    // takes two entries, which IO_GetKeyboardString joins.
    if (code >= 32) keys.string[g_IOStringLength++] = code;
    keys.string[g_IOStringLength] = 0;
}

void IO_OnMouseDown(int32_t button, int32_t x, int32_t y)
{
    if (!ValidButton(button)) return;
    g_IOWindow.lastButton = button;
    g_IOWindow.currentButton = button;
    // A repeated message for a button already held sets no second press.
    if (!g_IOWindow.mouseDown[button - 1]) g_IOWindow.mousePressed[button - 1] = 1;
    g_IOWindow.mouseDown[button - 1] = 1;
    if (button == 1) {
        InputEventRecord& mouse = g_IOLiveEvents[0];
        mouse.state = IO_EVENT_MOUSE_HELD;
        mouse.x = x;
        mouse.y = y;
        mouse.zero = 0;
    }
}

void IO_OnMouseUp(int32_t button, int32_t x, int32_t y)
{
    // Done before the range check, so the release of any button ends the current one, even while
    // another is held.
    g_IOWindow.currentButton = 0;
    if (!ValidButton(button)) return;
    // A click that comes and goes between two steps reaches the step as a release only.
    g_IOWindow.mouseDown[button - 1] = 0;
    g_IOWindow.mousePressed[button - 1] = 0;
    g_IOWindow.mouseReleased[button - 1] = 1;
    if (button == 1) {
        InputEventRecord& mouse = g_IOLiveEvents[0];
        mouse.state = 0;
        mouse.x = x;
        mouse.y = y;
        mouse.zero = 0;
    }
}

void IO_OnMouseMove(int32_t x, int32_t y)
{
    g_IOWindow.mouseX = x;
    g_IOWindow.mouseY = y;
}

void IO_OnTouchDown(int32_t device, int32_t x, int32_t y)
{
    if (device < 1 || device >= IO_MOUSE_DEVICES) return;
    IOTouch& touch = g_IOWindow.touches[device];
    // A second down message without an up between them only moves the finger.
    if (!touch.down) touch.pressed = 1;
    touch.down = 1;
    touch.x = x;
    touch.y = y;
}

void IO_OnTouchMove(int32_t device, int32_t x, int32_t y)
{
    if (device < 1 || device >= IO_MOUSE_DEVICES) return;
    g_IOWindow.touches[device].x = x;
    g_IOWindow.touches[device].y = y;
}

void IO_OnTouchUp(int32_t device, int32_t x, int32_t y)
{
    if (device < 1 || device >= IO_MOUSE_DEVICES) return;
    IOTouch& touch = g_IOWindow.touches[device];
    // As with the mouse, a touch that comes and goes between two steps is a release only.
    touch.down = touch.pressed = 0;
    touch.released = 1;
    touch.x = x;
    touch.y = y;
}

// A flag, not a count: several notches between two steps read as one.
void IO_OnWheelUp() { g_IOWindow.wheelUp = 1; }
void IO_OnWheelDown() { g_IOWindow.wheelDown = 1; }

// ---- life cycle and the step ----

void IO_Init()
{
    // The state is zeroed before the calls below, so that whatever they set in it is kept.
    std::memset(g_IOLiveEvents, 0, sizeof g_IOLiveEvents);
    std::memset(g_IOEventSnapshot, 0, sizeof g_IOEventSnapshot);
    std::memset(&g_IOStep, 0, sizeof g_IOStep);
    std::memset(&g_IOWindow, 0, sizeof g_IOWindow);
    g_IOStringLength = 0;
    g_unsynchronised = true;
    // The map starts as all zeros, which would turn each key into key 0.
    IO_ResetKeyboardMap();
    IO_OpenRecording();
    IO_InitVirtualKeys();
    Joystick_ResetState();
}

void IO_End()
{
    Gamepad_End();
    IO_CloseRecording();
    IO_FreeVirtualKeys();
}

// A copy of the whole block, so messages handled later change the live records and not the
// snapshot.
void IO_TakeEventSnapshot() { std::memcpy(g_IOEventSnapshot, g_IOLiveEvents, sizeof g_IOEventSnapshot); }

void IO_TakeWindowInput()
{
    // On the first refresh the window side's keys, buttons and wheel are overwritten by the step
    // side, so presses from before it are dropped.
    if (g_unsynchronised) {
        CopyStepToWindow();
        g_unsynchronised = false;
    }
    Host::IWindow* window = Window_Get();
    if (window) window->GetCursorScreenPos(&g_IOStep.cursorScreen[0], &g_IOStep.cursorScreen[1]);

    g_IOStep.mouseX[0] = g_IOStep.lastMouse[0] = g_IOWindow.mouseX;
    g_IOStep.mouseY[0] = g_IOStep.lastMouse[1] = g_IOWindow.mouseY;
    g_IOLiveEvents[0].x = g_IOWindow.mouseX;
    g_IOLiveEvents[0].y = g_IOWindow.mouseY;
    g_IOLiveEvents[0].zero = 0;

    // Must come before the copies below: PollShift compares with the previous step's `down`, which
    // they overwrite.
    PollShift(window, Host::VK_LSHIFT);
    PollShift(window, Host::VK_RSHIFT);

    IOKeyboard& to = g_IOStep.keys;
    IOKeyboard& from = g_IOWindow.keys;
    to.lastChar = from.lastChar;
    std::memcpy(to.string, from.string, sizeof to.string);
    to.lastKey = from.lastKey;
    to.currentKey = from.currentKey;
    // Copied, not merged, so that a released key also goes up on the step side.
    std::memcpy(to.down, from.down, sizeof to.down);
    Merge(to.pressed, from.pressed, 256);
    Merge(to.released, from.released, 256);

    g_IOStep.mouseLastButton[0] = g_IOWindow.lastButton;
    g_IOStep.mouseButton[0] = g_IOWindow.currentButton;
    std::memcpy(g_IOStep.mouseDown, g_IOWindow.mouseDown, 3);
    // Merged, so a press or release already on the step side survives another call within the same
    // step.
    Merge(g_IOStep.mousePressed, g_IOWindow.mousePressed, 3);
    Merge(g_IOStep.mouseReleased, g_IOWindow.mouseReleased, 3);
    g_IOStep.wheelUp[0] = g_IOWindow.wheelUp;
    g_IOStep.wheelDown[0] = g_IOWindow.wheelDown;
    TakeTouches();

    // Cleared only after they were taken, or the next step would report them again. Held states,
    // current and last keys stay.
    std::memset(from.pressed, 0, sizeof from.pressed);
    std::memset(from.released, 0, sizeof from.released);
    std::memset(g_IOWindow.mousePressed, 0, 3);
    std::memset(g_IOWindow.mouseReleased, 0, 3);
    g_IOWindow.wheelUp = g_IOWindow.wheelDown = 0;
}

void IO_StartStep()
{
    // Presses, releases and wheel flags last one step, so they go before either source sets new
    // ones.
    std::memset(g_IOStep.keys.pressed, 0, 256);
    std::memset(g_IOStep.keys.released, 0, 256);
    std::memset(g_IOStep.mousePressed, 0, sizeof g_IOStep.mousePressed);
    std::memset(g_IOStep.mouseReleased, 0, sizeof g_IOStep.mouseReleased);
    std::memset(g_IOStep.wheelUp, 0, sizeof g_IOStep.wheelUp);
    std::memset(g_IOStep.wheelDown, 0, sizeof g_IOStep.wheelDown);

    // During playback the window side, the gamepads and the virtual keys are not consulted, and
    // nothing is recorded.
    if (IO_IsPlayingBack()) {
        IO_PlaybackStep();
        return;
    }
    IO_TakeWindowInput();
    Gamepad_PollXInput();
    IO_UpdateVirtualKeys();
    // Last, so that the record is taken after the live input, gamepads and virtual keys have been
    // handled.
    IO_RecordStep();
}

// ---- clears ----

void IO_Clear()
{
    ClearStrings();
    IO_ClearKeyboard();
    IO_ClearMouseDevice(0);
}

void IO_ClearKeyboard()
{
    // Both sides, or the next refresh would bring held keys back from the window side.
    ClearKeyboardSide(g_IOStep.keys);
    ClearKeyboardSide(g_IOWindow.keys);
}

void IO_ClearKey(int32_t key)
{
    if (!ValidKey(key)) return;
    for (IOKeyboard* keys : {&g_IOStep.keys, &g_IOWindow.keys}) keys->down[key] = keys->pressed[key] = keys->released[key] = 0;
}

void IO_ClearMouseDevice(int32_t device)
{
    if (!ValidDevice(device)) return;
    g_IOStep.mouseLastButton[device] = 0;
    g_IOStep.mouseButton[device] = 0;
    for (int32_t button = 1; button <= 3; button++) IO_ClearMouseButton(button, device);
    g_IOStep.wheelUp[device] = g_IOStep.wheelDown[device] = 0;
    // The window side has buttons and a wheel for device 0 only.
    if (device != 0) return;
    g_IOWindow.lastButton = g_IOWindow.currentButton = 0;
    g_IOWindow.wheelUp = g_IOWindow.wheelDown = 0;
}

void IO_ClearMouseButton(int32_t button, int32_t device)
{
    if (!ValidButton(button) || !ValidDevice(device)) return;
    int32_t slot = ButtonSlot(button, device);
    g_IOStep.mouseDown[slot] = g_IOStep.mousePressed[slot] = g_IOStep.mouseReleased[slot] = 0;
    if (device != 0) return;
    g_IOWindow.mouseDown[button - 1] = g_IOWindow.mousePressed[button - 1] = g_IOWindow.mouseReleased[button - 1] = 0;
}

// ---- accessors ----

bool IO_KeyDown(int32_t key) { return ValidKey(key) && g_IOStep.keys.down[key]; }
bool IO_KeyPressed(int32_t key) { return ValidKey(key) && g_IOStep.keys.pressed[key]; }
bool IO_KeyReleased(int32_t key) { return ValidKey(key) && g_IOStep.keys.released[key]; }

int32_t IO_GetCurrentKey() { return g_IOStep.keys.currentKey; }
void IO_SetCurrentKey(int32_t key)
{
    // Step side only: the next refresh replaces it with the window side's current key.
    if (ValidKey(key)) g_IOStep.keys.currentKey = key;
}

int32_t IO_GetLastKey() { return g_IOStep.keys.lastKey; }
void IO_SetLastKey(int32_t key)
{
    g_IOStep.keys.lastKey = key;
    g_IOWindow.keys.lastKey = key;
    // The step side's current key follows to 0 at the next refresh, unless a key goes down first.
    g_IOWindow.keys.currentKey = 0;
}

int32_t IO_GetLastChar() { return g_IOStep.keys.lastChar; }
void IO_SetLastChar(int32_t code) { g_IOStep.keys.lastChar = g_IOWindow.keys.lastChar = code; }

const char* IO_GetKeyboardString()
{
    // Four bytes per character at most; a surrogate pair becomes one character.
    static char buffer[IO_KEYBOARD_STRING_MAX * 4 + 1];
    char* out = buffer;
    const uint32_t* in = g_IOStep.keys.string;
    for (int32_t i = 0; i < IO_KEYBOARD_STRING_MAX && in[i]; i++) {
        uint32_t code = in[i];
        // Joins a high and a low surrogate: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200
        // = 0x1F600. The extra increment skips the low half.
        if (code >= 0xD800 && code <= 0xDBFF && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (in[i + 1] - 0xDC00);
            i++;
        }
        // Values beyond the Unicode range become the replacement character U+FFFD.
        Utf8_PutChar(&out, code > 0x10FFFF ? 0xFFFD : code);
    }
    *out = '\0';
    return buffer;
}

void IO_SetKeyboardString(const char* text)
{
    int32_t count = 0;
    uint32_t* string = g_IOStep.keys.string;
    if (text) {
        // Each decoded character takes one entry, even above 0xFFFF, where typing takes two.
        while (*text && count < IO_KEYBOARD_STRING_MAX) {
            uint32_t code = Utf8_GetChar(&text);
            if (!code) break;
            string[count++] = code;
        }
    }
    string[count] = 0;
    g_IOStringLength = count;
    // Typing goes on from the new text.
    std::memcpy(g_IOWindow.keys.string, string, sizeof g_IOWindow.keys.string);
}

int32_t IO_MapKey(int32_t key) { return ValidKey(key) ? g_keyMap[key] : key; }

void IO_SetKeyMap(int32_t key, int32_t to)
{
    // The target is not checked here; the key handlers ignore one out of range.
    if (ValidKey(key)) g_keyMap[key] = to;
}

void IO_ResetKeyboardMap()
{
    for (int32_t i = 0; i < 256; i++) g_keyMap[i] = i;
}

bool IO_MouseButtonDown(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_IOStep.mouseDown[ButtonSlot(button, device)];
}
bool IO_MouseButtonPressed(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_IOStep.mousePressed[ButtonSlot(button, device)];
}
bool IO_MouseButtonReleased(int32_t button, int32_t device)
{
    return ValidButton(button) && ValidDevice(device) && g_IOStep.mouseReleased[ButtonSlot(button, device)];
}

int32_t IO_GetMouseButton(int32_t device) { return ValidDevice(device) ? g_IOStep.mouseButton[device] : 0; }
void IO_SetMouseButton(int32_t button, int32_t device)
{
    // Button 0 is refused, so this cannot clear the value; IO_ClearMouseDevice does. For device 0
    // the next refresh overwrites it.
    if (ValidButton(button) && ValidDevice(device)) g_IOStep.mouseButton[device] = button;
}

int32_t IO_GetMouseLastButton(int32_t device) { return ValidDevice(device) ? g_IOStep.mouseLastButton[device] : 0; }
void IO_SetMouseLastButton(int32_t button, int32_t device)
{
    if (ValidButton(button) && ValidDevice(device)) g_IOStep.mouseLastButton[device] = button;
}

bool IO_MouseWheelUp(int32_t device) { return ValidDevice(device) && g_IOStep.wheelUp[device]; }
bool IO_MouseWheelDown(int32_t device) { return ValidDevice(device) && g_IOStep.wheelDown[device]; }

int32_t IO_GetMouseX(int32_t device) { return ValidDevice(device) ? g_IOStep.mouseX[device] : 0; }
int32_t IO_GetMouseY(int32_t device) { return ValidDevice(device) ? g_IOStep.mouseY[device] : 0; }

// Read straight from the window side, so a key shows as soon as its message is handled, without
// waiting for a step's refresh.
int32_t IO_WindowLastKey() { return g_IOWindow.keys.lastKey; }
void IO_ClearWindowLastButton()
{
    // The step side is cleared as well, so both agree until the next button message.
    g_IOStep.mouseLastButton[0] = 0;
    g_IOWindow.lastButton = 0;
}
int32_t IO_WindowLastButton() { return g_IOWindow.lastButton; }
