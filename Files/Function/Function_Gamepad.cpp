// The "Gamepad.." builtin family over the gamepad slots, and its registrar, which also
// loads the controller-mapping database and XInput.
#include "Files/Function/Function_Gamepad.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/IO/Gamepad.h"
#include "Files/IO/GamepadMapping.h"
#include "Files/IO/Gamepad_Class.h"

#include <string>

namespace {
// The pad of the device argument; null (the builtin keeps its default) outside the table.
CGamepad* Pad(ScriptValue* args, int32_t* slot = nullptr)
{
    // The index is handed back through slot even when no pad is found, so a caller can still name
    // it in a message or pass it on to the translation calls.
    int32_t device = Arg_GetInt32(args, 0);
    if (slot) *slot = device;
    return Gamepad_GetSlot(device);
}

// Yes or no answers go to the script as the reals 1.0 and 0.0, not as bools; gamepad_set_option is
// the one builtin here that returns a bool.
void SetTruth(ScriptValue* result, bool truth) { ScriptValue_SetReal(result, truth ? 1.0 : 0.0); }

using ButtonQuery = bool (CGamepad::*)(int32_t input) const;

// The three button checks differ just in the member function passed as query, so slot lookup,
// translation and the result for a missing pad are kept in one place.
void CheckButton(ScriptValue* result, ScriptValue* args, ButtonQuery query)
{
    Gamepad_WarnNoXInput();
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    int32_t button = Arg_GetInt32(args, 1);
    // The && stops at a null pad, which makes the result 0 without translating the button or
    // calling through the pointer. Translation takes the slot as well as the button, so the
    // script's own number must not be passed to the query directly.
    SetTruth(result, pad && (pad->*query)(Gamepad_TranslateButton(slot, button)));
}

// The setting is a pointer to a float member of the pad, so one getter serves both the button
// threshold and the axis dead zone. A missing pad reads as 0.
void GetSetting(ScriptValue* result, ScriptValue* args, float CGamepad::*setting)
{
    CGamepad* pad = Pad(args);
    ScriptValue_SetReal(result, pad ? pad->*setting : 0.0);
}

// Values from 0 to 1 are taken; others raise the error and leave the setting.
void SetSetting(ScriptValue* args, float CGamepad::*setting, const char* error)
{
    // The pad is looked up before the value is read, so a device outside the table returns
    // quietly, even if the value is out of range too.
    CGamepad* pad = Pad(args);
    if (!pad) return;
    float value = Arg_GetFloat(args, 1);
    // Both ends are accepted: 0 and 1 are stored, while 1.5 or -0.1 goes to the error. NaN fails
    // both comparisons and is refused as well, so it never reaches the setting.
    if (value >= 0.0f && value <= 1.0f) pad->*setting = value;
    else Error_Show(error, false);
}

// A text argument that may hold no text.
const char* Text(ScriptValue* args, int32_t i)
{
    // A null text becomes an empty one, so the option and mapping calls, and the %s in the console
    // messages, always get a real pointer.
    const char* text = Arg_GetString(args, i);
    return text ? text : "";
}

// These macros give each builtin the signature that the table stores as BuiltinFunction. The
// argument count parameter is unnamed, so a body cannot check it; the number each builtin expects
// stands in kGamepadBuiltins and must cover the highest args index the body reads.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
#define NO_ARGS(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
// The result parameter has no name here, so these setters cannot write a return value and leave
// the result as the caller prepared it.
#define NO_RESULT(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)

NO_ARGS(gamepad_is_supported) { SetTruth(result, Gamepad_IsXInputLoaded()); }
NO_ARGS(gamepad_get_device_count) { ScriptValue_SetReal(result, Gamepad_GetCount()); }

BUILTIN(gamepad_is_connected)
{
    CGamepad* pad = Pad(args);
    SetTruth(result, pad && pad->IsConnected());
}

BUILTIN(gamepad_get_description)
{
    CGamepad* pad = Pad(args);
    ScriptValue_AssignString(result, pad ? pad->GetDescription() : "");
}

BUILTIN(gamepad_get_guid)
{
    CGamepad* pad = Pad(args);
    // Two different texts mark the failures: a device outside the table gives the out of range
    // text, while a pad whose GUID is null gives "none".
    const char* guid = pad ? pad->GetGuid() : "device index out of range";
    ScriptValue_AssignString(result, guid ? guid : "none");
}

BUILTIN(gamepad_get_mapping)
{
    CGamepad* pad = Pad(args);
    if (!pad) {
        ScriptValue_AssignString(result, "device index out of range");
        return;
    }
    const GamepadMapping* mapping = pad->GetMapping();
    // The string from GamepadMapping_ToText is a temporary that lives until the end of this whole
    // statement, so its c_str() is still valid during the assignment. Keeping that pointer in a
    // variable for a later statement would leave it dangling.
    ScriptValue_AssignString(result, mapping ? GamepadMapping_ToText(*mapping).c_str() : "no mapping");
}

BUILTIN(gamepad_button_count)
{
    CGamepad* pad = Pad(args);
    ScriptValue_SetReal(result, pad ? pad->GetButtonCount() : 0);
}

BUILTIN(gamepad_axis_count)
{
    CGamepad* pad = Pad(args);
    ScriptValue_SetReal(result, pad ? pad->GetAxisCount() : 0);
}

BUILTIN(gamepad_hat_count)
{
    CGamepad* pad = Pad(args);
    ScriptValue_SetReal(result, pad ? pad->GetHatCount() : 0);
}

BUILTIN(gamepad_button_check) { CheckButton(result, args, &CGamepad::ButtonDown); }
BUILTIN(gamepad_button_check_pressed) { CheckButton(result, args, &CGamepad::ButtonPressed); }
BUILTIN(gamepad_button_check_released) { CheckButton(result, args, &CGamepad::ButtonReleased); }

BUILTIN(gamepad_button_value)
{
    Gamepad_WarnNoXInput();
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    int32_t button = Arg_GetInt32(args, 1);
    // Same path as the button checks, but the pad's value is returned as a number rather than as a
    // truth.
    ScriptValue_SetReal(result, pad ? pad->ButtonValue(Gamepad_TranslateButton(slot, button)) : 0.0);
}

BUILTIN(gamepad_axis_value)
{
    Gamepad_WarnNoXInput();
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    int32_t axis = Arg_GetInt32(args, 1);
    // Axis numbers have their own translation, which also depends on the slot; the button
    // translation must not be used for them.
    ScriptValue_SetReal(result, pad ? pad->AxisValue(Gamepad_TranslateAxis(slot, axis)) : 0.0);
}

BUILTIN(gamepad_hat_value)
{
    Gamepad_WarnNoXInput();
    CGamepad* pad = Pad(args);
    int32_t hat = Arg_GetInt32(args, 1);
    // The hat number goes to the pad as the script gave it, with no translation step. The result
    // is written only when there is a pad.
    if (pad) ScriptValue_SetReal(result, pad->GetHatValue(hat));
}

BUILTIN(gamepad_get_button_threshold) { GetSetting(result, args, &CGamepad::m_buttonThreshold); }
BUILTIN(gamepad_get_axis_deadzone) { GetSetting(result, args, &CGamepad::m_axisDeadZone); }

NO_RESULT(gamepad_set_button_threshold)
{
    SetSetting(args, &CGamepad::m_buttonThreshold, "Button threshold is outside the accepted range");
}

NO_RESULT(gamepad_set_axis_deadzone)
{
    SetSetting(args, &CGamepad::m_axisDeadZone, "Axis dead zone is outside the accepted range");
}

NO_RESULT(gamepad_set_vibration)
{
    Gamepad_WarnNoXInput();
    CGamepad* pad = Pad(args);
    // The two strengths are converted only once a pad is found, and they are passed on without a
    // range check here.
    if (pad) pad->SetVibration(Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

BUILTIN(gamepad_set_color)
{
    Gamepad_WarnNoXInput();
    // The result is 0 on both paths, so a script cannot tell from it whether a pad was there.
    ScriptValue_SetReal(result, 0.0);
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    if (!pad) return;
    int32_t colour = Arg_GetInt32(args, 1);
    // The added 0x1000000 puts a 1 in front of the six colour digits, so leading zeros still show:
    // colour 255 prints as 0x10000ff. Only the message is masked; the pad gets the full value.
    DebugConsole->Output("setting pad color to 0x%x\n", (uint32_t(colour) & 0xFFFFFF) + 0x1000000);
    pad->SetColor(slot, colour);
}

BUILTIN(gamepad_set_option)
{
    Gamepad_WarnNoXInput();
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    // False is set first, so the early return for a missing pad already carries the right answer,
    // and only an accepted option turns it to true.
    ScriptValue_SetBool(result, false);
    if (!pad) return;
    const char* name = Text(args, 1);
    // The option receives a pointer to the third argument as a script value, not a converted
    // number, so SetOption decides how to read it.
    if (pad->SetOption(name, &args[2])) ScriptValue_SetBool(result, true);
    else DebugConsole->Output("Failed to set option '%s' for gamepad %d.\n", name, slot);
}

BUILTIN(gamepad_get_option)
{
    Gamepad_WarnNoXInput();
    int32_t slot = 0;
    CGamepad* pad = Pad(args, &slot);
    // Undefined is the answer both for a missing pad and for an unknown option; only the unknown
    // option is also reported on the console.
    ScriptValue_SetUndefined(result);
    if (!pad) return;
    const char* name = Text(args, 1);
    if (const ScriptValue* value = pad->FindOption(name)) Op_AssignValue(result, value);
    else DebugConsole->Output("Could not get option '%s' for gamepad %d.\n", name, slot);
}

NO_RESULT(gamepad_test_mapping)
{
    CGamepad* pad = Pad(args);
    if (pad) pad->SetMappingFromText(Text(args, 1));
}

NO_RESULT(gamepad_remove_mapping)
{
    if (CGamepad* pad = Pad(args)) pad->RemoveMapping();
}

NO_RESULT(gamepad_add_hardware_mapping_from_string)
{
    GamepadMapping_AddString(Text(args, 0));
}

BUILTIN(gamepad_add_hardware_mapping_from_file)
{
    // The number that the loader returns becomes the script's result unchanged.
    ScriptValue_SetReal(result, GamepadMapping_AddFromFile(Text(args, 0)));
}

NO_ARGS(gamepad_get_hardware_mappings)
{
    std::string text;
    // Walks the linked list of mappings and ends each one with a newline, the last included. An
    // empty list gives an empty string.
    for (const GamepadMapping* m = GamepadMapping_First(); m; m = m->next) text += GamepadMapping_ToText(*m) + "\n";
    ScriptValue_AssignString(result, text.c_str());
}

#undef BUILTIN
#undef NO_ARGS
#undef NO_RESULT

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// One row per script name. The color and colour spellings share one function, so a change to it
// affects both names. A new builtin needs a row here to be callable by name.
const Registration kGamepadBuiltins[] = {
    {"gamepad_is_supported", F_gamepad_is_supported, 0},
    {"gamepad_get_device_count", F_gamepad_get_device_count, 0},
    {"gamepad_is_connected", F_gamepad_is_connected, 1},
    {"gamepad_get_description", F_gamepad_get_description, 1},
    {"gamepad_get_guid", F_gamepad_get_guid, 1},
    {"gamepad_get_mapping", F_gamepad_get_mapping, 1},
    {"gamepad_button_count", F_gamepad_button_count, 1},
    {"gamepad_axis_count", F_gamepad_axis_count, 1},
    {"gamepad_hat_count", F_gamepad_hat_count, 1},
    {"gamepad_button_check", F_gamepad_button_check, 2},
    {"gamepad_button_check_pressed", F_gamepad_button_check_pressed, 2},
    {"gamepad_button_check_released", F_gamepad_button_check_released, 2},
    {"gamepad_button_value", F_gamepad_button_value, 2},
    {"gamepad_axis_value", F_gamepad_axis_value, 2},
    {"gamepad_hat_value", F_gamepad_hat_value, 2},
    {"gamepad_get_button_threshold", F_gamepad_get_button_threshold, 1},
    {"gamepad_set_button_threshold", F_gamepad_set_button_threshold, 2},
    {"gamepad_get_axis_deadzone", F_gamepad_get_axis_deadzone, 1},
    {"gamepad_set_axis_deadzone", F_gamepad_set_axis_deadzone, 2},
    {"gamepad_set_vibration", F_gamepad_set_vibration, 3},
    {"gamepad_set_color", F_gamepad_set_color, 2},
    {"gamepad_set_colour", F_gamepad_set_color, 2},
    {"gamepad_set_option", F_gamepad_set_option, 3},
    {"gamepad_get_option", F_gamepad_get_option, 2},
    {"gamepad_test_mapping", F_gamepad_test_mapping, 2},
    {"gamepad_remove_mapping", F_gamepad_remove_mapping, 1},
    {"gamepad_add_hardware_mapping_from_string", F_gamepad_add_hardware_mapping_from_string, 1},
    {"gamepad_add_hardware_mapping_from_file", F_gamepad_add_hardware_mapping_from_file, 1},
    {"gamepad_get_hardware_mappings", F_gamepad_get_hardware_mappings, 0},
};
} // namespace

void Function_RegisterGamepad()
{
    // Each row is added under its own name, so the two spellings of the colour setter become
    // separate entries.
    for (const Registration& r : kGamepadBuiltins) Function_Add(r.name, r.implementation, r.argumentCount, false);
    // Registration comes before the window and its slots: the database and XInput are
    // ready when the window makes them.
    GamepadMapping_LoadDatabase();
    Gamepad_LoadXInput();
}
