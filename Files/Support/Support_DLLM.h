// Calls into functions of other libraries: a definition loads a library from the program
// folder, finds one of its exports and keeps its signature under an index; a call passes
// script values to it as doubles and texts and takes its real or text result.
#pragma once

#include <cstdint>
#include <string>

struct ScriptValue;

constexpr int32_t DLL_MAX_ARGUMENTS = 16;
// A function with more arguments than this takes numbers only.
constexpr int32_t DLL_MAX_MIXED_ARGUMENTS = 4;

// The index of the new definition, or -1 (logged, but for a missing export). The call
// type is accepted and ignored: every export is called the platform's one way.
int32_t DLL_Define(const char* library, const char* name, int32_t callType, int32_t argumentCount,
                   const bool* argumentIsText, bool returnsText);
// The result is real 0 unless the call is made: an index outside the table, a count
// other than the defined one, a freed library, an argument of the wrong kind for a text
// or the "-ext" switch make none.
void DLL_Call(int32_t index, int32_t argumentCount, const ScriptValue* arguments, ScriptValue* result);
// Unloads the library of that name; its definitions stay and call nothing.
void DLL_Free(const char* library);
// Shutdown: the definitions go; the libraries stay loaded, since their threads may run.
void DLL_FreeAll();

// Where a library of that name loads from: the program folder and the name, a name
// ending in ".dll" taken as "lib<name>.so"; empty for a name with a folder separator, ".."
// or nothing in it.
std::string DLL_LibraryPath(const char* library);
