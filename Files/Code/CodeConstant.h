// Named constants: the built-in names of the script language, the game's own constant
// names and those of extension packages, looked up by name.
#pragma once

#include <cstdint>

struct ScriptValue;

void Code_Constant_Add(const char* name, const ScriptValue* value);
void Code_Constant_AddReal(const char* name, double value);
bool Code_Constant_IsValidName(const char* text);
// Defines a game or extension constant with the value 0; shows a message and answers
// false for an invalid name.
bool Code_Constant_Define(const char* text);
// Defines every name of the list (the options chunk's constants) until one fails.
bool Code_Constant_Prepare(const char* const* names, int32_t count);
// Copies the value of the last constant of that name (case matters) into out, which
// is released first; false, and out unchanged, when there is none.
bool Code_Constant_CopyValue(const char* name, ScriptValue* out);
// The stored value of the last constant of that name, case ignored; null when none.
ScriptValue* Code_Constant_Find(const char* name);
void Code_Constant_InitTable();
void Code_Constant_FreeAll();
int32_t Code_Constant_Count();
// The name of constant `index` in the order they were added; null outside the table.
const char* Code_Constant_GetName(int32_t index);
const ScriptValue* Code_Constant_GetValue(int32_t index);
