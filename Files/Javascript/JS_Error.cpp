// The seven error types: their prototypes with the shared toString, and constructors.
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable.h"

#include <cstring>
#include <string>

namespace {
// A property of the error read with JS_GetPropertyValue, as text; false when an exception
// is on its way.
bool PartText(ZBObjectBase* error, const char* name, std::string* text)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    JS_GetPropertyValue(error, &value, name);
    ScriptValue converted;
    const int32_t status = JS_ToString(&converted, &value);
    ScriptValue_Release(&value);
    if (status != 0) return false;
    *text = ScriptValue_GetStringText(&converted);
    ScriptValue_Release(&converted);
    return true;
}

void Error_toString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    auto* error = reinterpret_cast<ZBObjectBase*>(self);
    if (!error || !error->m_className || std::strcmp(error->m_className, "Error") != 0)
        return JS_ThrowTypeError("NoMessage");
    std::string name, message;
    if (!PartText(error, "name", &name) || !PartText(error, "message", &message)) return;
    if (name.empty()) return ScriptValue_AssignString(result, message.c_str());
    if (message.empty()) return ScriptValue_AssignString(result, name.c_str());
    ScriptValue_AssignString(result, (name + ": " + message).c_str());
}

const BuiltinFunction kBodies[JS_ERROR_TYPE_COUNT] = {F_JS_Error,          F_JS_EvalError, F_JS_RangeError,
                                                      F_JS_ReferenceError, F_JS_SyntaxError, F_JS_TypeError,
                                                      F_JS_URIError};

// The type's prototype (stored in its global) and its constructor.
CScriptRef* JS_CreateErrorConstructor(int32_t type, ZBObjectBase* parent)
{
    ScriptValue made;
    JS_NewPlainObject(&made);
    ZBObjectBase* prototype = made.obj;
    ContextStack_Push(prototype);
    prototype->m_className = "[[Error]]";
    prototype->m_prototype = parent;
    if (parent) GC_WriteBarrier(prototype, parent);
    prototype->AddStringProperty("name", JS_ErrorTypeName(type), JS_METHOD_ATTRIBUTES);
    prototype->AddStringProperty("message", "", JS_METHOD_ATTRIBUTES);
    JS_AddMethod(prototype, "toString", Error_toString, 0, JS_METHOD_ATTRIBUTES);
    g_JSErrorPrototypes[type] = prototype;
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, kBodies[type], 0, prototype, JS_METHOD_ATTRIBUTES);
    prototype->AddValueProperty("constructor", &constructor, 0);
    ContextStack_Pop();
    return function;
}
} // namespace

void JS_AddErrorConstructors()
{
    CScriptRef* constructors[JS_ERROR_TYPE_COUNT];
    for (int32_t type = 0; type < JS_ERROR_TYPE_COUNT; type++)
        constructors[type] =
            JS_CreateErrorConstructor(type, type == JS_ERROR ? g_JSObjectPrototype : g_JSErrorPrototypes[JS_ERROR]);
    if (!g_pGlobal) return;
    for (int32_t type = 0; type < JS_ERROR_TYPE_COUNT; type++) {
        const ScriptValue constructor = JS_ObjectValue(constructors[type]);
        g_pGlobal->AddValueProperty(JS_ErrorTypeName(type), &constructor, 0);
    }
}
