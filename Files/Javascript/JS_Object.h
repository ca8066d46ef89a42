// Property reads, writes and calls on script objects. Until the object runtime builds
// its classes nothing is callable but accessors.
#pragma once

#include <cstdint>

struct ScriptValue;
class ZBObjectBase;

// Reads a named property through the prototype chain; out is left as it was when
// there is no such property.
void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
// As JS_GetProperty, through the getter when the property holds an accessor.
void JS_GetPropertyValue(ZBObjectBase* object, ScriptValue* out, const char* name);
// Writes a named property: through the setter of an accessor found along the chain,
// else into the object's own slot (with the write barrier).
void JS_Put(ZBObjectBase* object, const char* name, const ScriptValue* value, bool throwFlag);
// The first set slot of the id along the object and its prototypes, and its holder.
ScriptValue* JS_FindSlotInChain(ZBObjectBase* object, int32_t slotId, ZBObjectBase** holder);
bool JS_IsCallable(const ScriptValue* value);
bool JS_IsFunctionObject(ZBObjectBase* object);
// Calls the callee with the object as self when it is a function object.
void JS_CallIfFunctionObject(ZBObjectBase* object, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                             ScriptValue* args);
// The object's text-conversion visit stamp, or null when the object has none.
uint32_t* JS_VisitStamp(ZBObjectBase* object);

// An accessor value is an object value referring to an accessor object (kind 2), whose
// slot 0 holds the getter and slot 1 the setter, each a function object carried as
// VALUE_ACCESSOR, or unset. A getter or setter runs on `self`: a native function as a
// builtin, one with a "[[Call_Cpp_Builtin]]" pointer as a built-in variable's getter or
// setter. Script functions wait for the bytecode interpreter and run nothing yet.
bool JS_IsAccessorValue(const ScriptValue* value);
// An unset getter makes the result undefined; a value that is no accessor leaves it.
void JS_CallGetter(ZBObjectBase* self, ScriptValue* result, const ScriptValue* accessor);
// An unset setter, or a value that is no accessor, does nothing.
void JS_CallSetter(ZBObjectBase* self, const ScriptValue* value, const ScriptValue* accessor);
