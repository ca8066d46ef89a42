// The input group of the built-in variables: mouse device 0 and the keyboard, read
// from and written to the step-side input state.
#include "Files/Variable/Variable.h"

#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"

#include <cmath>

namespace {
// Nearest integer, ties to even; NaN, infinities and numbers outside 32 bits give 0.
int32_t Rounded(const ScriptValue* value)
{
    double number = ScriptValue_Kind(value) == VALUE_REAL ? value->real : ScriptValue_ToReal(value);
    double nearest = std::nearbyint(number);
    if (!std::isfinite(nearest) || nearest < -2147483648.0 || nearest > 2147483647.0) return 0;
    return int32_t(nearest);
}

bool GetMouseX(CInstance*, int32_t, ScriptValue* out)
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(0, &x, &y);
    ScriptValue_SetReal(out, x);
    return true;
}

bool GetMouseY(CInstance*, int32_t, ScriptValue* out)
{
    int32_t x = 0, y = 0;
    Input_GetRoomMouse(0, &x, &y);
    ScriptValue_SetReal(out, y);
    return true;
}

bool GetMouseButton(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, IO_GetMouseButton(0));
    return true;
}

bool SetMouseButton(CInstance*, int32_t, const ScriptValue* value)
{
    IO_SetMouseButton(Rounded(value), 0);
    return true;
}

bool GetMouseLastButton(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, IO_GetMouseLastButton(0));
    return true;
}

bool SetMouseLastButton(CInstance*, int32_t, const ScriptValue* value)
{
    IO_SetMouseLastButton(Rounded(value), 0);
    return true;
}

bool GetKey(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, IO_GetCurrentKey());
    return true;
}

bool SetKey(CInstance*, int32_t, const ScriptValue* value)
{
    IO_SetCurrentKey(Rounded(value));
    return true;
}

bool GetLastKey(CInstance*, int32_t, ScriptValue* out)
{
    ScriptValue_SetReal(out, IO_GetLastKey());
    return true;
}

bool SetLastKey(CInstance*, int32_t, const ScriptValue* value)
{
    IO_SetLastKey(Rounded(value));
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
    Variable_BuiltIn_Add("mouse_x", GetMouseX, nullptr);
    Variable_BuiltIn_Add("mouse_y", GetMouseY, nullptr);
    Variable_BuiltIn_Add("mouse_button", GetMouseButton, SetMouseButton);
    Variable_BuiltIn_Add("mouse_lastbutton", GetMouseLastButton, SetMouseLastButton);
    Variable_BuiltIn_Add("keyboard_key", GetKey, SetKey);
    Variable_BuiltIn_Add("keyboard_lastkey", GetLastKey, SetLastKey);
    Variable_BuiltIn_Add("keyboard_lastchar", GetLastChar, SetLastChar);
    Variable_BuiltIn_Add("keyboard_string", GetString, SetString);
}
