// Extension packages: the data file's EXTN chunk lists packages of library files and the
// functions scripts call in them by name. The load reads them, the prepare step defines
// every function as an external library call, and each file's initialisation and
// finalisation functions run at the start and the end of the game. Function_Find numbers
// extension functions from FUNCTION_EXTENSION_BASE.
#pragma once

#include <cstdint>

struct ScriptValue;

// Reads the chunk into the package table. A damaged chunk (an offset or count outside it,
// an id out of range) is the fatal load error, and false.
bool Extension_Load(const uint8_t* body, uint32_t length);
// Drops the engine maker's own package and defines every function of the others.
bool Extension_Prepare();
// The id of the first package's function of exactly that name, or -1.
int32_t Extension_FindFunction(const char* name);
// False for an id no kept package defines; otherwise the call's result (real 0 when the
// definition failed) and true.
bool Extension_CallFunction(int32_t id, int32_t argc, ScriptValue* args, ScriptValue* result);
// Each file's initialisation (finalisation) function, a script of that name first: a
// missing one is a fatal error, and false.
bool Extension_RunInitFunctions();
bool Extension_RunFinalFunctions();
// Forgets every package (a new load, shutdown).
void Extension_FreeAll();
