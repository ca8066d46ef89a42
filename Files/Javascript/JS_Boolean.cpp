// Boolean.prototype and the Boolean constructor.
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"

namespace {
// The own "[[PrimitiveValue]]" of a Boolean, unset when it has none.
ScriptValue Primitive(ZBObjectBase* object)
{
    // Starts unset because both callers test for that kind to recognise a Boolean without a
    // primitive. The value goes back to them to release.
    ScriptValue value = JS_Value(VALUE_UNSET);
    JS_GetPropertyFromClass(object, &value, "[[PrimitiveValue]]");
    return value;
}

bool NonZeroNumber(const ScriptValue& value)
{
    // Each kind is read through its own union member. A bool shares the real member, so true is
    // held as 1.0 and tests non-zero there.
    switch (ScriptValue_Kind(&value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value.real != 0;
    case VALUE_INT32: return value.i32 != 0;
    default: return value.i64 != 0;
    }
}

void Boolean_Call(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // The count is tested first, so args is not read for an empty call: Boolean() gives false.
    JS_SetResult(result, JS_BoolValue(argc > 0 && JS_ToBoolean(&args[0])));
}

void Boolean_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    if (!JS_HasClass(object, "Boolean")) return JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
    ScriptValue primitive = Primitive(object);
    const bool unset = ScriptValue_Kind(&primitive) == VALUE_UNSET;
    ScriptValue_AssignString(result, unset ? "unknown-bool" : NonZeroNumber(primitive) ? "true" : "false");
    ScriptValue_Release(&primitive);
}

void Boolean_ValueOf(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    if (!JS_HasClass(object, "Boolean")) return JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
    ScriptValue primitive = Primitive(object);
    // With no primitive the result is left as the caller initialised it, where toString gives the
    // text "unknown-bool".
    if (ScriptValue_Kind(&primitive) != VALUE_UNSET) JS_SetResult(result, JS_BoolValue(primitive.i64 != 0));
    ScriptValue_Release(&primitive);
}

constexpr JS_MethodEntry kMethods[] = {
    {"toString", Boolean_ToString, 0, 0},
    {"valueOf", Boolean_ValueOf, 0, 0},
};
} // namespace

void JS_InitBooleanClass()
{
    // The new prototype comes back already on the context stack, which keeps it reachable while
    // the methods and constructor are allocated. The pop at the end pairs with this.
    ZBObjectBase* prototype = JS_NewClassObject("Boolean");
    prototype->AddBoolProperty("[[PrimitiveValue]]", false, 0);
    g_JSBooleanPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, Boolean_Call, 0, prototype, JS_METHOD_ATTRIBUTES);
    // Construction goes through its own hook and makes a Boolean object, while a plain call runs
    // Boolean_Call and gives a bare bool.
    function->m_construct = JS_NewBooleanObject;
    prototype->AddValueProperty("constructor", &constructor, 0);
    if (g_pGlobal) g_pGlobal->AddValueProperty("Boolean", &constructor, 0);
    ContextStack_Pop();
}
