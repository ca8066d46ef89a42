// Shared by the files of the math builtin family: the registration record and the
// result helpers.
#pragma once

#include "Files/Code/Function.h"

#include <cstdint>

struct ScriptValue;

struct BuiltinRegistration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// The string and array parts of the family, registered after the math builtins.
void Function_RegisterMathStrings();
void Function_RegisterMathArrays();

// The result becomes a new string holding the bytes; it adopts a memory-manager block.
void Result_SetText(ScriptValue* result, const char* bytes, int32_t length);
void Result_AdoptText(ScriptValue* result, char* text, int32_t length);
