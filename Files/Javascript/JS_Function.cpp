// Function.prototype with toString, apply, call and bind, and the Function constructor.
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Builtins receive their this as a CInstance pointer, but it can be any object here, so it is
// viewed only as the base until a check has shown what it is.
ZBObjectBase* AsObject(CInstance* self) { return reinterpret_cast<ZBObjectBase*>(self); }

// The function a method was called on, or null.
CScriptRef* ThisFunction(CInstance* self)
{
    ZBObjectBase* object = AsObject(self);
    return JS_IsFunctionObject(object) ? static_cast<CScriptRef*>(object) : nullptr;
}

// Function.prototype's call, and the Function constructor's: nothing.
void Nothing(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) {}

// Serves as both getter and setter of a bound function's "caller" and "arguments", so reading or
// writing either one raises a TypeError.
void Thrower(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { JS_ThrowTypeError("NoMessage"); }

void ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = AsObject(self);
    // The class name is compared as text, and this test is what guards the cast below; an object
    // with no class name is refused before strcmp could read a null pointer.
    if (!object || !object->m_className || std::strcmp(object->m_className, "Function") != 0)
        return JS_ThrowTypeError("NoMessage");
    auto* function = static_cast<CScriptRef*>(object);
    // snprintf cuts a longer name to 1023 characters and still ends the text, so a long script
    // name cannot overrun the buffer.
    char text[1024];
    if (function->m_script) {
        std::snprintf(text, sizeof text, "function %s() {}", function->m_script->m_name ? function->m_script->m_name : "");
    } else {
        // The entry's address in a fixed width of hexadecimal digits, whatever it is.
        std::snprintf(text, sizeof text, "function %016" PRIXPTR "() {}", reinterpret_cast<uintptr_t>(function->m_native));
    }
    ScriptValue_AssignString(result, text);
}

// Spreads the list in argument 1 into a local vector by reading "length" and then "0", "1" and so
// on as properties, so any object with a length will do, not just an Array. Those reads can run
// script code, so a throw is looked for after each stage.
void Apply(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    CScriptRef* function = ThisFunction(self);
    if (!function) return JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
    ZBObjectBase* thisObject = JS_DefaultThis(argc > 0 ? &args[0] : nullptr);
    // A missing list counts as undefined, which calls the function with no arguments.
    const uint32_t kind = argc > 1 ? ScriptValue_Kind(&args[1]) : VALUE_UNDEFINED;
    std::vector<ScriptValue> values;
    if (kind == VALUE_OBJECT && args[1].obj) {
        ZBObjectBase* list = args[1].obj;
        ScriptValue length = JS_Value(VALUE_UNDEFINED);
        JS_GetPropertyValue(list, &length, "length");
        ScriptValue count = JS_RealValue(0.0);
        const int32_t converted = JS_ToNumber(&count, &length);
        ScriptValue_Release(&length);
        // 2 means an exception is already on its way, so nothing more is thrown here; the length
        // value was released just above so that this exit does not leak it.
        if (converted == 2) return;
        // A count from a script is bounded: a call takes no more than this many.
        const double n = std::isnan(count.real) || count.real < 0 ? 0 : std::trunc(count.real);
        // The test stands before the conversion to size_t because an infinite length reaches this
        // point too. A length of 2.9 gives 2 arguments, while -1 or NaN gives none.
        if (n > JS_MAX_DECLARED_LENGTH) return JS_ThrowRangeError("NoMessage");
        // Filling with undefined first makes each element a valid value, so the release at the end
        // holds even when the loop stops early.
        values.assign(size_t(n), JS_Value(VALUE_UNDEFINED));
        for (size_t i = 0; i < values.size(); i++) {
            char name[16];
            std::snprintf(name, sizeof name, "%d", int32_t(i));
            JS_GetPropertyValue(list, &values[i], name);
            if (JS_Unwinding()) break;
        }
    } else if (kind != VALUE_UNDEFINED && kind != VALUE_NULL && !(kind == VALUE_OBJECT && !args[1].obj)) {
        return JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
    }
    // If reading an element threw, the function must not run, but control still falls through to
    // the release of the values already read.
    if (!JS_Unwinding())
        JS_CallFunctionObject(thisObject, result, function, int32_t(values.size()), values.data());
    for (ScriptValue& value : values) ScriptValue_Release(&value);
}

void Call(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    CScriptRef* function = ThisFunction(self);
    if (!function) return JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
    ZBObjectBase* thisObject = JS_DefaultThis(argc > 0 ? &args[0] : nullptr);
    // The arguments move down by one: f.call(o, 1, 2) arrives with argc 3 and passes on 2 values
    // starting at args + 1.
    JS_CallFunctionObject(thisObject, result, function, argc > 1 ? argc - 1 : 0, argc > 1 ? args + 1 : nullptr);
}

// The bound arguments: those the target binds already, then the new ones, as the
// elements of an Array.
void BindArguments(CScriptRef* bound, CScriptRef* target, int32_t count, const ScriptValue* extra)
{
    ScriptValue array;
    JS_NewArrayObject(&array, 0);
    ZBObjectBase* elements = JS_ArrayElements(array.obj);
    ContextStack_Push(array.obj);
    // One index runs through both loops, so order is kept: a target that binds (1, 2), bound again
    // with 3, gives elements 0, 1 and 2.
    uint32_t at = 0;
    if (ZBObjectBase* earlier = JS_BoundArguments(target))
        for (uint32_t i = 0; i < earlier->m_slotCount; i++) JS_ArraySetElement(elements, at++, &earlier->m_slots[i]);
    for (int32_t i = 0; i < count; i++) JS_ArraySetElement(elements, at++, &extra[i]);
    bound->AddValueProperty("[[BoundArgs]]", &array, 0);
    ContextStack_Pop();
}

// Builds a new function object with the target's entry points and captured scope, then adds its
// own this, argument list and shortened length. Once the object is pushed there is no early
// return, which keeps the context stack balanced; a new exit would have to pop it.
void Bind(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    CScriptRef* target = ThisFunction(self);
    if (!target) return JS_ThrowTypeError("Using Function.prototype.bind on a non-callable object");
    const int32_t extra = argc > 1 ? argc - 1 : 0;
    ScriptValue made;
    ScriptValue_NewScriptRef(&made);
    made.flags = 0;
    auto* bound = static_cast<CScriptRef*>(made.obj);
    ContextStack_Push(bound);
    JS_InitFunctionObject(bound);
    bound->CopyVariables(target);
    // The bound function calls what the target calls.
    bound->m_script = target->m_script;
    bound->m_native = target->m_native;
    bound->m_code = target->m_code;
    bound->m_builtin = target->m_builtin;
    bound->m_hasInstance = target->m_hasInstance;
    bound->m_construct = target->m_construct;
    // The captured scope is a script value, so it goes through Op_AssignValue rather than a plain
    // copy like the pointers above.
    Op_AssignValue(&bound->m_capturedScope, &target->m_capturedScope);
    for (const char* name : {"caller", "arguments"}) {
        ScriptValue thrower = JS_ObjectValue(JS_CreateFunctionAccessor(Thrower, Thrower));
        bound->AddValueProperty(name, &thrower, 0);
    }
    if (ScriptValue* length = bound->FindProperty("length"); length && ScriptValue_Kind(length) != VALUE_UNSET) {
        // A length of 3 with 2 bound arguments becomes 1; with 5 bound it becomes 0, not -2.
        // Subtracting as doubles avoids integer overflow on an extreme length.
        const double shortened = double(ScriptValue_ToInt32(length)) - extra;
        ScriptValue_SetReal(length, shortened > 0 ? shortened : 0);
    }
    // A function bound again keeps the this it was bound to first.
    const bool boundBefore = ScriptValue_Kind(&target->m_boundThis) == VALUE_OBJECT && target->m_boundThis.obj;
    const ScriptValue thisValue =
        boundBefore ? target->m_boundThis : JS_ObjectValue(JS_DefaultThis(argc > 0 ? &args[0] : nullptr));
    // In f.bind(a).bind(b) the this stays a, yet the arguments given to the second bind are still
    // appended.
    Op_AssignValue(&bound->m_boundThis, &thisValue);
    // With no arguments beyond the this, extra is 0 and BindArguments never reads through args +
    // 1.
    BindArguments(bound, target, extra, args + 1);
    ContextStack_Pop();
    // The old result is dropped only once the new function is complete; its reference then moves
    // into result, so made is not released.
    ScriptValue_Release(result);
    *result = made;
}

constexpr JS_MethodEntry kMethods[] = {
    {"toString", ToString, 0, JS_METHOD_ATTRIBUTES},
    {"apply", Apply, 1, JS_METHOD_ATTRIBUTES},
    {"call", Call, 1, JS_METHOD_ATTRIBUTES},
    {"bind", Bind, 1, JS_METHOD_ATTRIBUTES},
};
} // namespace

// A missing argument, a null object reference or a value that cannot be converted gives the global
// object, and a primitive gives the object F_JS_ToObject makes of it. The answer is null only
// while there is no global object.
ZBObjectBase* JS_DefaultThis(const ScriptValue* thisArgument)
{
    ZBObjectBase* global = g_pGlobal;
    if (!thisArgument) return global;
    if (ScriptValue_Kind(thisArgument) == VALUE_OBJECT) return thisArgument->obj ? thisArgument->obj : global;
    if (!JS_IsPrimitive(thisArgument)) return global;
    ScriptValue object;
    return F_JS_ToObject(&object, thisArgument) == 0 ? object.obj : global;
}

void JS_InitFunctionClass()
{
    ScriptValue made;
    ScriptValue_NewScriptRef(&made);
    auto* prototype = static_cast<CScriptRef*>(made.obj);
    ContextStack_Push(prototype);
    // Its prototype is what the global held before: nothing, at start.
    JS_InitFunctionObject(prototype);
    prototype->m_className = "[[Function]]";
    prototype->m_native = Nothing;
    prototype->AddRealProperty("length", 0.0, 0);
    // Set after the prototype's own initialisation, so that it does not become its own prototype,
    // and before the methods and the constructor, which are function objects themselves.
    g_JSFunctionPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    JS_NewConstructor(&constructor, Nothing, 0, prototype, JS_METHOD_ATTRIBUTES);
    prototype->AddValueProperty("constructor", &constructor, 0);
    // Without a global object the constructor is still reachable through the prototype's
    // "constructor" property.
    if (g_pGlobal) g_pGlobal->AddValueProperty("Function", &constructor, 0);
    ContextStack_Pop();
}
