// Keyboard, mouse and general input builtins over the step-side state, and the
// family's registrar.
#include "Files/Function/Function_Interaction.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/IO/Gesture.h"
#include "Files/IO/IO.h"
#include "Files/IO/Joystick.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Runner/Runner.h"
#include "Host/Gamepad/Gamepad.h"
#include "Host/System/System.h"
#include "Host/Window/Window.h"
#include "Win32/MainWindow.h"

namespace {
// Script builtins that turn input state into script values. Calls that ask for a state read their
// arguments by position, query the step flags, the window or the gamepad host, and write a real or
// a text into the result. The held, pressed and released checks share one rule for keys and one
// for buttons, and differ only in the flag function handed to it. The clearing builtins take in
// pending messages before they wipe anything, and the waiting ones reset the last input before
// they start to pump. Two tables at the end tie the script names to the functions, and the
// registrar walks them.
bool g_doubleClickEnabled = true; // stored; nothing on this platform reads it

using KeyFlag = bool (*)(int32_t key);
using ButtonFlag = bool (*)(int32_t button, int32_t device);

// 0: no key has the flag; 1: some key has it; 2-255: that key; anything else: false.
bool KeySet(int32_t key, KeyFlag flag)
{
    // Both special keys need the same scan, which stops at the first hit. With only key 65 down it
    // makes 66 calls, then key 1 answers true and key 0 answers false.
    if (key == 0 || key == 1) {
        bool any = false;
        for (int32_t k = 0; k < 256 && !any; k++) any = flag(k);
        return key == 1 ? any : !any;
    }
    // The range test comes first, so a direct request for -1 or 256 is false without the flag
    // function being called with it.
    return key >= 2 && key <= 255 && flag(key);
}

// -1: any of the three buttons; 0: none of them; 1-3: that button; anything else: false.
bool ButtonSet(int32_t button, int32_t device, ButtonFlag flag)
{
    // With only button 2 held, -1 gives true, 0 gives false, 2 gives true and 3 gives false. The
    // device number goes unchanged to the flag function.
    if (button == -1 || button == 0) {
        bool any = flag(1, device) || flag(2, device) || flag(3, device);
        return button == -1 ? any : !any;
    }
    return button >= 1 && button <= 3 && flag(button, device);
}

void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1.0 : 0.0); }

void PumpMessages() { Runner_PumpMessages(); }

// keyboard_wait and mouse_wait: pumps and sleeps 50 ms between checks until the input
// arrives, or until the window closes (the run ends at WM_QUIT) or is gone.
void WaitFor(int32_t (*arrived)())
{
    // The script call does not return while this loop runs. Pumping comes before the check, so
    // input that is already queued ends the wait without a sleep.
    for (;;) {
        PumpMessages();
        // The caller is not told which of the three conditions ended the wait, so a return does
        // not prove that input came.
        if (arrived() || !g_RunFlag || !Window_Get()) return;
        Host::System_SleepMilliseconds(50);
    }
}

// The three macros differ in what the body can reach: BUILTIN names both result and arguments,
// NO_RESULT leaves the result unnamed so the body cannot write it, and NOTHING is a whole
// definition with an empty body.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
#define NO_RESULT(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
#define NOTHING(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// Goes through the public entry, so a script call and a typed call follow the same key rule.
BUILTIN(keyboard_check) { SetTruth(result, Direct_keyboard_check(Arg_GetInt32(args, 0))); }
BUILTIN(keyboard_check_pressed) { SetTruth(result, KeySet(Arg_GetInt32(args, 0), IO_KeyPressed)); }
BUILTIN(keyboard_check_released) { SetTruth(result, KeySet(Arg_GetInt32(args, 0), IO_KeyReleased)); }

// Asks the window at the moment of the call and not the step's flags, so the answer can change
// within one step. Keys 0 and 1 get no special treatment here, and without a window the answer is
// false.
BUILTIN(keyboard_check_direct)
{
    int32_t key = Arg_GetInt32(args, 0);
    Host::IWindow* window = Window_Get();
    SetTruth(result, window && window->IsKeyDown(key));
}

NO_RESULT(keyboard_clear)
{
    int32_t key = Arg_GetInt32(args, 0);
    // Key messages still in the queue are taken in before the clear; in the other order, the next
    // pump could set the key again from an old message.
    PumpMessages();
    IO_ClearKey(key);
}

BUILTIN(keyboard_get_map) { ScriptValue_SetReal(result, IO_MapKey(Arg_GetInt32(args, 0))); }

NO_RESULT(keyboard_set_map)
{
    // The local fixes the reading order, since C++ leaves open in which order the arguments of one
    // call are evaluated.
    int32_t key = Arg_GetInt32(args, 0);
    IO_SetKeyMap(key, Arg_GetInt32(args, 1));
}

void F_keyboard_unset_map(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { IO_ResetKeyboardMap(); }

// The simulated key comes back through the window procedure like a real one.
void PostKey(int32_t key, bool down)
{
    // Only the low byte of the key is posted: 321 arrives as 65 and -1 as 255. Without a window
    // nothing is posted.
    if (Host::IWindow* window = Window_Get()) window->PostSimulatedKey(uint8_t(key & 0xFF), down);
}

NO_RESULT(keyboard_key_press) { PostKey(Arg_GetInt32(args, 0), true); }
NO_RESULT(keyboard_key_release) { PostKey(Arg_GetInt32(args, 0), false); }

// Num Lock counts as on only once its key is up again: while the key is held the answer is false,
// even if the lock is already on.
bool NumLockOn()
{
    Host::IWindow* window = Window_Get();
    return window && window->IsNumLockOn() && !window->IsKeyDown(Host::VK_NUMLOCK);
}

void F_keyboard_get_numlock(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetTruth(result, NumLockOn());
}

// The system's own key where it can be pressed, so that its state changes; else the pair
// comes through the queue alone.
NO_RESULT(keyboard_set_numlock)
{
    // Num Lock is a toggle, so pressing it when it already has the wanted state would switch it
    // away from that state.
    if (NumLockOn() == Arg_GetBool(args, 0)) return;
    Host::IWindow* window = Window_Get();
    if (window && window->PressNumLock()) return;
    // Down and up are posted as a pair and in this order, so that the simulated key does not stay
    // held.
    PostKey(Host::VK_NUMLOCK, true);
    PostKey(Host::VK_NUMLOCK, false);
}

void F_keyboard_wait(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // WaitFor ends on the first nonzero value, so a key left over from before the call has to be
    // reset first or the wait would end at once.
    IO_SetLastKey(0);
    WaitFor(IO_WindowLastKey);
}

// The plain mouse builtins mean device 0; the shared functions they call take the device as a
// parameter.
BUILTIN(mouse_check_button) { Mouse_CheckButtonOnDevice(result, Arg_GetInt32(args, 0), 0); }
BUILTIN(mouse_check_button_pressed) { Mouse_CheckButtonPressedOnDevice(result, Arg_GetInt32(args, 0), 0); }
BUILTIN(mouse_check_button_released) { Mouse_CheckButtonReleasedOnDevice(result, Arg_GetInt32(args, 0), 0); }

// Button -1 clears all three buttons of device 0 and 1 to 3 clears that one. Any other number, 0
// included, clears nothing, but the messages are still pumped.
NO_RESULT(mouse_clear)
{
    int32_t button = Arg_GetInt32(args, 0);
    PumpMessages();
    if (button == -1) {
        for (int32_t b = 1; b <= 3; b++) IO_ClearMouseButton(b, 0);
    } else if (button >= 1 && button <= 3) {
        IO_ClearMouseButton(button, 0);
    }
}

void F_mouse_wheel_up(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetTruth(result, IO_MouseWheelUp(0));
}

void F_mouse_wheel_down(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetTruth(result, IO_MouseWheelDown(0));
}

void F_mouse_wait(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Same order as in keyboard_wait: an earlier click must be forgotten before the wait begins.
    IO_ClearWindowLastButton();
    WaitFor(IO_WindowLastButton);
}

void F_io_clear(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Pumping first lets the clear also cover input that was still waiting in the queue.
    PumpMessages();
    IO_Clear();
}

void F_io_handle(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { PumpMessages(); }

NO_RESULT(device_mouse_dbclick_enable) { g_doubleClickEnabled = Arg_GetBool(args, 0); }

// These names are registered like the others, so a script can call them, but they read no argument
// and leave the result as the caller set it up.
NOTHING(keyboard_virtual_show)
NOTHING(keyboard_virtual_hide)
NOTHING(keyboard_virtual_status)
NOTHING(keyboard_virtual_height)
NOTHING(browser_input_capture)
NOTHING(gpio_set)
NOTHING(gpio_clear)
NOTHING(gpio_get)
NOTHING(GPIO_Set_Function)
NOTHING(gpio_set_mode)

// ---- joysticks: the system is asked at the moment of the call ----

bool JoystickCaps(ScriptValue* args, Host::JoyCaps* caps)
{
    // The script's joystick number is translated to the system's id first. On false the callers
    // ignore `caps` and answer with an empty text, 0 or false.
    return Host::Gamepad_Host()->JoyGetDevCaps(Joystick_SystemId(Arg_GetInt32(args, 0)), caps) == Host::JOYERR_NOERROR;
}

// The extended position query for the values of `flags` only.
bool JoystickPosition(ScriptValue* args, uint32_t flags, Host::JoyInfoEx* info)
{
    // The flags must be set before the query, because they tell it which fields to fill; a field
    // that was not asked for should not be read afterwards.
    info->flags = flags;
    return Host::Gamepad_Host()->JoyGetPosEx(Joystick_SystemId(Arg_GetInt32(args, 0)), info) == Host::JOYERR_NOERROR;
}

// A position 0-65535 as -1..1, in single precision.
void SetJoystickAxis(ScriptValue* result, ScriptValue* args, uint32_t flag, uint32_t Host::JoyInfoEx::*value)
{
    Host::JoyInfoEx info;
    bool ok = JoystickPosition(args, flag, &info);
    // Position 0 gives -1, 32767 gives 0 and 65535 gives a hair above 1. A failed query gives 0,
    // which a script cannot tell from a centred stick.
    ScriptValue_SetReal(result, ok ? double(float(info.*value) / 32767.0f - 1.0f) : 0.0);
}

// A joystick exists if its position can be read right now; its capabilities are not consulted.
BUILTIN(joystick_exists)
{
    Host::JoyInfo info;
    uint32_t id = Joystick_SystemId(Arg_GetInt32(args, 0));
    SetTruth(result, Host::Gamepad_Host()->JoyGetPos(id, &info) == Host::JOYERR_NOERROR);
}

BUILTIN(joystick_name)
{
    Host::JoyCaps caps;
    ScriptValue_AssignString(result, JoystickCaps(args, &caps) ? caps.name.c_str() : "");
}

BUILTIN(joystick_axes)
{
    Host::JoyCaps caps;
    ScriptValue_SetReal(result, JoystickCaps(args, &caps) ? caps.axes : 0);
}

BUILTIN(joystick_buttons)
{
    Host::JoyCaps caps;
    ScriptValue_SetReal(result, JoystickCaps(args, &caps) ? caps.buttons : 0);
}

BUILTIN(joystick_has_pov)
{
    Host::JoyCaps caps;
    SetTruth(result, JoystickCaps(args, &caps) && caps.caps != 0);
}

BUILTIN(joystick_direction) { ScriptValue_SetReal(result, Joystick_GetDirection(Arg_GetInt32(args, 0))); }

BUILTIN(joystick_check_button)
{
    int32_t button = Arg_GetInt32(args, 1);
    Host::JoyInfoEx info;
    // Button n is bit n - 1, so button 3 tests the mask 4. The range test must come first: it
    // keeps the shift within 0 to 31, as a wider shift of a 32-bit value is undefined.
    bool down = button >= 1 && button <= 32 && JoystickPosition(args, Host::JOY_RETURNBUTTONS, &info) &&
                (info.buttons & (1u << (button - 1)));
    SetTruth(result, down);
}

// The flag and the member must name the same axis, since the flag decides which field the query
// fills and the member decides which one is read.
BUILTIN(joystick_xpos) { SetJoystickAxis(result, args, Host::JOY_RETURNX, &Host::JoyInfoEx::x); }
BUILTIN(joystick_ypos) { SetJoystickAxis(result, args, Host::JOY_RETURNY, &Host::JoyInfoEx::y); }
BUILTIN(joystick_zpos) { SetJoystickAxis(result, args, Host::JOY_RETURNZ, &Host::JoyInfoEx::z); }
BUILTIN(joystick_rpos) { SetJoystickAxis(result, args, Host::JOY_RETURNR, &Host::JoyInfoEx::r); }
BUILTIN(joystick_upos) { SetJoystickAxis(result, args, Host::JOY_RETURNU, &Host::JoyInfoEx::u); }
BUILTIN(joystick_vpos) { SetJoystickAxis(result, args, Host::JOY_RETURNV, &Host::JoyInfoEx::v); }

BUILTIN(joystick_pov)
{
    Host::JoyInfoEx info;
    // The hat angle comes in hundredths of a degree, so 9000 gives 90. A centred hat reports
    // 65535, which becomes 655.35 and is turned into -1 by the next line, the same answer as for a
    // failed query.
    double degrees = JoystickPosition(args, Host::JOY_RETURNPOV, &info) ? info.pov / 100.0 : -1.0;
    ScriptValue_SetReal(result, degrees > 360.0 ? -1.0 : degrees);
}

#undef BUILTIN
#undef NO_RESULT
#undef NOTHING

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// The functions index their arguments without looking at the number passed, so each count here
// must cover the highest index its function reads.
const Registration kInputBuiltins[] = {
    {"keyboard_check", F_keyboard_check, 1},
    {"keyboard_check_pressed", F_keyboard_check_pressed, 1},
    {"keyboard_check_released", F_keyboard_check_released, 1},
    {"keyboard_check_direct", F_keyboard_check_direct, 1},
    {"keyboard_clear", F_keyboard_clear, 1},
    {"keyboard_get_map", F_keyboard_get_map, 1},
    {"keyboard_set_map", F_keyboard_set_map, 2},
    {"keyboard_unset_map", F_keyboard_unset_map, 0},
    {"keyboard_key_press", F_keyboard_key_press, 1},
    {"keyboard_key_release", F_keyboard_key_release, 1},
    {"keyboard_get_numlock", F_keyboard_get_numlock, 0},
    {"keyboard_set_numlock", F_keyboard_set_numlock, 1},
    {"keyboard_wait", F_keyboard_wait, 0},
    {"keyboard_virtual_show", F_keyboard_virtual_show, 4},
    {"keyboard_virtual_hide", F_keyboard_virtual_hide, 0},
    {"keyboard_virtual_status", F_keyboard_virtual_status, 0},
    {"keyboard_virtual_height", F_keyboard_virtual_height, 0},
    {"mouse_check_button", F_mouse_check_button, 1},
    {"mouse_check_button_pressed", F_mouse_check_button_pressed, 1},
    {"mouse_check_button_released", F_mouse_check_button_released, 1},
    {"mouse_clear", F_mouse_clear, 1},
    {"mouse_wheel_up", F_mouse_wheel_up, 0},
    {"mouse_wheel_down", F_mouse_wheel_down, 0},
    {"mouse_wait", F_mouse_wait, 0},
    {"io_clear", F_io_clear, 0},
    {"io_handle", F_io_handle, 0},
    {"device_mouse_dbclick_enable", F_device_mouse_dbclick_enable, 1},
    {"browser_input_capture", F_browser_input_capture, 1},
    {"gpio_set", F_gpio_set, 2},
    {"gpio_clear", F_gpio_clear, 1},
    {"gpio_get", F_gpio_get, 1},
    {"F_GPIO_Set_Function", F_GPIO_Set_Function, 2},
    {"gpio_set_mode", F_gpio_set_mode, 2},
};

const Registration kJoystickBuiltins[] = {
    {"joystick_exists", F_joystick_exists, 1},
    {"joystick_name", F_joystick_name, 1},
    {"joystick_axes", F_joystick_axes, 1},
    {"joystick_buttons", F_joystick_buttons, 1},
    {"joystick_has_pov", F_joystick_has_pov, 1},
    {"joystick_direction", F_joystick_direction, 1},
    {"joystick_check_button", F_joystick_check_button, 2},
    {"joystick_xpos", F_joystick_xpos, 1},
    {"joystick_ypos", F_joystick_ypos, 1},
    {"joystick_zpos", F_joystick_zpos, 1},
    {"joystick_rpos", F_joystick_rpos, 1},
    {"joystick_upos", F_joystick_upos, 1},
    {"joystick_vpos", F_joystick_vpos, 1},
    {"joystick_pov", F_joystick_pov, 1},
};
} // namespace

bool Direct_keyboard_check(int32_t key) { return KeySet(key, IO_KeyDown); }

// The result is written in every case; a button outside -1 to 3 gives 0.
void Mouse_CheckButtonOnDevice(ScriptValue* result, int32_t button, int32_t device)
{
    SetTruth(result, ButtonSet(button, device, IO_MouseButtonDown));
}

void Mouse_CheckButtonPressedOnDevice(ScriptValue* result, int32_t button, int32_t device)
{
    SetTruth(result, ButtonSet(button, device, IO_MouseButtonPressed));
}

void Mouse_CheckButtonReleasedOnDevice(ScriptValue* result, int32_t button, int32_t device)
{
    SetTruth(result, ButtonSet(button, device, IO_MouseButtonReleased));
}

void Function_RegisterInteraction()
{
    // The order is input, dialogs, joysticks, then gestures. Gestures depend on g_Version2, so
    // that flag must have its final value before this runs.
    for (const Registration& r : kInputBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    Function_RegisterDialogs();
    for (const Registration& r : kJoystickBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    if (g_Version2) Function_RegisterGestures();
}
