// The standard library's classes, each set up once by JS_InitBuiltinClasses in its turn:
// Function (JS_Function.cpp), the global object with the lm object (JS_Global.cpp),
// Object (JS_ObjectClass.cpp), Array (JS_ArrayClass.cpp), Math (JS_Math.cpp), Boolean
// (JS_Boolean.cpp), the error types (JS_Error.cpp) and Number (JS_NumberClass.cpp). Every
// method is a native function object made by JS_NewNativeFunction, with its own "length",
// stored with the attribute bits 6 unless said otherwise.
#pragma once

#include "Files/Code/Function.h"

#include <cstddef>
#include <cstdint>

struct ScriptValue;
class CInstance;
class ZBObjectBase;

// One row of a class's method table.
struct JS_MethodEntry {
    const char* name;
    BuiltinFunction body;
    int32_t length;
    uint32_t attributes;
};
// Adds the table's methods to the holder, in the table's order.
void JS_AddMethods(ZBObjectBase* holder, const JS_MethodEntry* entries, size_t count);
template <size_t N> void JS_AddMethods(ZBObjectBase* holder, const JS_MethodEntry (&entries)[N])
{
    JS_AddMethods(holder, entries, N);
}
// The object a method was called on (its self), or null.
inline ZBObjectBase* JS_ThisObject(CInstance* self) { return reinterpret_cast<ZBObjectBase*>(self); }
// Whether the object's class name is the name.
bool JS_HasClass(const ZBObjectBase* object, const char* className);
// A new plain object of the class, on the collector's context stack for the caller to pop:
// where a class's prototype or holder begins.
ZBObjectBase* JS_NewClassObject(const char* className);
// Releases the result and makes it the value (whose reference it takes over).
void JS_SetResult(ScriptValue* result, const ScriptValue& value);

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

// ---- Object ----

// Object.prototype (class "[[Object]]", the root of every chain, which Function.prototype
// then takes) with its six methods, and the Object constructor with its 13 functions.
void JS_InitObjectClass();
// What Object.prototype.toString gives: "[object ", the class name, "]".
void JS_ObjectToStringText(ZBObjectBase* object, ScriptValue* result);

// ---- Array ----

// Array.prototype (class "[[Array]]") with its 21 methods, and the Array constructor.
void JS_InitArrayClass();

// ---- Math, Boolean, Number ----

void JS_InitMathObject();
// Boolean.prototype, itself a Boolean of false, with toString and valueOf (bits 0).
void JS_InitBooleanClass();
// Number.prototype, itself a Number of +0, its six methods, and the constructor with its
// five constants.
void JS_InitNumberClass();
