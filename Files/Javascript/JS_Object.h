// Property reads and calls on script objects, as the value conversions use them.
// Until the object runtime builds its classes, an object has no properties and
// nothing is callable.
#pragma once

#include <cstdint>

struct ScriptValue;
class ZBObjectBase;

// Reads a named property through the prototype chain; out is left as it was when
// there is no such property.
void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
bool JS_IsCallable(const ScriptValue* value);
bool JS_IsFunctionObject(ZBObjectBase* object);
// Calls the callee with the object as self when it is a function object.
void JS_CallIfFunctionObject(ZBObjectBase* object, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                             ScriptValue* args);
// The object's text-conversion visit stamp, or null when the object has none.
uint32_t* JS_VisitStamp(ZBObjectBase* object);
