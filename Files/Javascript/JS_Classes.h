// The standard library's classes, each set up once by JS_InitBuiltinClasses in its turn:
// Function (JS_Function.cpp), the global object with the lm object (JS_Global.cpp), and
// the error types (JS_Error.cpp). Every method is a native function object made by
// JS_NewNativeFunction, with its own "length", stored with the attribute bits 6 unless
// said otherwise.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;
class ZBObjectBase;

// ---- Function ----

// Function.prototype (class "[[Function]]", callable, doing nothing) with toString,
// apply, call and bind, and the Function constructor, whose call and construct give
// the caller's initial result.
void JS_InitFunctionClass();
// The this a method gives a call: an object as it is; a primitive as its object form,
// or the global object when it has none; anything else the global object.
ZBObjectBase* JS_DefaultThis(const ScriptValue* thisArgument);

// ---- the global object ----

// The object that exposes every builtin as a method, every named constant as a value and
// every global built-in variable as an accessor property; the global property "lm".
extern ZBObjectBase* g_JSLmObject;
// The global values (undefined, NaN, Infinity), the global functions, "lm" and "global";
// the global object becomes an extensible "Object" with the default hooks, and its scope
// link the lm object.
void JS_InitGlobalObject();
// The body of every registered method that is not implemented: ReferenceError
// "unimplemented function".
void Global_Unimplemented(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
// parseInt and parseFloat as numbers, NaN for a text they take nothing from.
double JS_ParseInt(const char* text, double radix);
double JS_ParseFloat(const char* text);

// ---- errors ----

// For each error type a prototype (class "[[Error]]": "name", "message", toString,
// "constructor") and a constructor, each added to the global object under its name.
void JS_AddErrorConstructors();
