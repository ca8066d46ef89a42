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
// A resource's index, or a constant's value (case matters); -1 and false otherwise.
bool Code_Constant_ResolveName(const char* name, ScriptValue* out);
// The stored value of the last constant of that name, case ignored; null when none.
ScriptValue* Code_Constant_Find(const char* name);
void Code_Constant_InitTable();
void Code_Constant_FreeAll();
int32_t Code_Constant_Count();

// The resource finders that name resolution asks first, in this order. Each subsystem
// installs its finder (index by name, or -1).
enum ConstantResourceKind : int32_t {
    CONSTANT_RESOURCE_SPRITE,
    CONSTANT_RESOURCE_SOUND,
    CONSTANT_RESOURCE_OBJECT,
    CONSTANT_RESOURCE_AUDIO,
    CONSTANT_RESOURCE_BACKGROUND,
    CONSTANT_RESOURCE_PATH,
    CONSTANT_RESOURCE_FONT,
    CONSTANT_RESOURCE_TIMELINE,
    CONSTANT_RESOURCE_SCRIPT,
    CONSTANT_RESOURCE_ROOM,
    CONSTANT_RESOURCE_SHADER,
    CONSTANT_RESOURCE_KINDS,
};
using ConstantResourceFinder = int32_t (*)(const char* name);
void Code_Constant_SetResourceFinder(ConstantResourceKind kind, ConstantResourceFinder finder);
