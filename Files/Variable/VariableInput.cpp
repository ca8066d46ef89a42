// The input group of the built-in variables: mouse device 0 and the keyboard, read
// from and written to the step-side input state.
#include "Files/Variable/Variable.h"

#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "Files/Variable/VariableInternal.h"

namespace {
int32_t MouseX()
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(0, &x, &y);
    return x;
}

int32_t MouseY()
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(0, &x, &y);
    return y;
}

int32_t MouseButton() { return IO_GetMouseButton(0); }
void SetMouseButton(int32_t button) { IO_SetMouseButton(button, 0); }
int32_t MouseLastButton() { return IO_GetMouseLastButton(0); }
void SetMouseLastButton(int32_t button) { IO_SetMouseLastButton(button, 0); }

template <int32_t (*Read)()>
bool GetNumber(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, Read());
    return true;
}

template <void (*Write)(int32_t)>
bool SetRounded(CInstance*, int32_t, const ScriptValue* value)
{
    Write(Variable_Rounded(value));
    return true;
}

bool GetLastChar(CInstance*, int32_t, ScriptValue* out)
{
    char text[5] = {};
    auto code = uint32_t(IO_GetLastChar());
    // A lone half of a surrogate pair is no character of its own.
    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;
    char* end = text;
    if (code > 0 && code <= 0x10FFFF) Utf8_PutChar(&end, code);
    ScriptValue_AssignString(out, text);
    return true;
}

bool SetLastChar(CInstance*, int32_t, const ScriptValue* value)
{
    const char* text = ScriptValue_GetStringPtr(value);
    if (text && *text) IO_SetLastChar(int32_t(Utf8_GetChar(&text)));
    return true;
}

bool GetString(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_AssignString(out, IO_GetKeyboardString());
    return true;
}

bool SetString(CInstance*, int32_t, const ScriptValue* value)
{
    IO_SetKeyboardString(ScriptValue_GetStringPtr(value));
    return true;
}
} // namespace

void Variable_RegisterInput()
{
    Variable_BuiltIn_Add("mouse_x", GetNumber<MouseX>, nullptr);
    Variable_BuiltIn_Add("mouse_y", GetNumber<MouseY>, nullptr);
    Variable_BuiltIn_Add("mouse_button", GetNumber<MouseButton>, SetRounded<SetMouseButton>);
    Variable_BuiltIn_Add("mouse_lastbutton", GetNumber<MouseLastButton>, SetRounded<SetMouseLastButton>);
    Variable_BuiltIn_Add("keyboard_key", GetNumber<IO_GetCurrentKey>, SetRounded<IO_SetCurrentKey>);
    Variable_BuiltIn_Add("keyboard_lastkey", GetNumber<IO_GetLastKey>, SetRounded<IO_SetLastKey>);
    Variable_BuiltIn_Add("keyboard_lastchar", GetLastChar, SetLastChar);
    Variable_BuiltIn_Add("keyboard_string", GetString, SetString);
}
