// The object runtime's entries for compiled code and bytecode (builtins whose names are
// wrapped in "@@"), the start-up of the built-in classes, the test that tells global
// built-in variables from per-instance ones, and what the runtime keeps alive.
//
// The entries make objects, arrays and accessor properties, give self, other and the
// global scope, run new, instanceof, typeof and delete, walk for-in loops and carry try,
// catch and throw (JS_Exception.h). A for-in loop makes its iterator, asks it for names
// until it gives undefined, and deletes it:
//
//         push the value, call.i @@ForInIterator@@ 1     ; undefined for undefined or null
//     next:
//         dup.v 0, call.i @@ForInIteratorGetNext@@ 1    ; the next name, undefined at the end
//         ... test it, store it, the body, b next ...
//     end:
//         call.i @@ForInIteratorDelete@@ 1, popz.v
//
// An iterator value (VALUE_ITERATOR) refers to an object of the collector that holds the
// walk and the objects it walks, so an iterator that a throw leaves behind, or that a
// script copies, is freed with the last reference to it, never before.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;
class ZBObjectBase;

// The 26 entries, in their order: "$PRINT", the four test-failure names, then the 21
// "@@" entries. Runs with the maker's platform functions.
void Function_RegisterIntrinsics();

// Builds the standard library's classes in their order (Function, the global object,
// then those of the library that exist), once per start of a game whose data file turns
// the collector on. The global object must exist.
void JS_InitBuiltinClasses();
// Forgets what the set-up built (the collector's shutdown frees the objects).
void JS_ShutdownBuiltinClasses();
// The objects the runtime keeps for itself (prototypes, the lm object, the instances'
// accessors, the thrown value), which the collector marks as roots.
void JS_VisitRoots(void (*visit)(ZBObjectBase* object, void* context), void* context);

// Whether the built-in variable of the name is one of the game's globals (not one of an
// instance's). Three names of the table are formed from the engine maker's product name,
// which is not known here: they are left out.
bool Variable_IsGlobalBuiltIn(const char* name);
// Each built-in variable that is not global becomes an accessor property of a new
// instance (while the collector is on); the accessors are made once per game.
void JS_AddInstanceAccessors(CInstance* instance);

// The entries (builtin signature), for the bytecode's tests.
void F_Intrinsic_Typeof(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_New(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_Instanceof(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_ScriptRef(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_NewArray(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_NewObject(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void F_Intrinsic_ForInIterator(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                               ScriptValue* args);
void F_Intrinsic_ForInIteratorGetNext(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                                      ScriptValue* args);
void F_Intrinsic_ForInIteratorDelete(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc,
                                     ScriptValue* args);
