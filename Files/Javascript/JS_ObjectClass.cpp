// Object.prototype and the Object constructor with its functions.
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
// Argument i when it is an object value with an object, else null.
ZBObjectBase* ObjectArgument(int32_t argc, ScriptValue* args, int32_t i)
{
    if (i >= argc || ScriptValue_Kind(&args[i]) != VALUE_OBJECT) return nullptr;
    return args[i].obj;
}

void NewPlainResult(ScriptValue* result)
{
    ScriptValue made;
    JS_NewPlainObject(&made);
    JS_SetResult(result, made);
}

// The name argument i gives as text: 0 converted, else what JS_ToString answered.
int32_t NameArgument(int32_t argc, ScriptValue* args, int32_t i, std::string* name)
{
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ScriptValue text;
    const int32_t status = JS_ToString(&text, i < argc ? &args[i] : &undefined);
    if (status != 0) return status;
    *name = ScriptValue_GetStringText(&text);
    ScriptValue_Release(&text);
    return 0;
}

// The own property of the name, as the object's hooks give it; the caller releases it.
ScriptValue OwnProperty(ZBObjectBase* object, const char* name)
{
    ScriptValue property = JS_Value(VALUE_UNSET);
    JS_GetPropertyFromClass(object, &property, name);
    return property;
}

// The object's own property names that share a bit of the mask (0: every one).
std::vector<std::string> OwnNames(ZBObjectBase* object, uint32_t mask)
{
    std::vector<std::string> names;
    JS_PropertyIterator walk;
    JS_PropertyIteratorInit(&walk, object, mask);
    ScriptValue name;
    while (JS_PropertyIteratorNext(&walk, &name)) {
        const char* text = ScriptValue_GetStringText(&name);
        if (std::strncmp(text, "[[", 2) != 0) names.push_back(text);
        ScriptValue_Release(&name);
    }
    JS_PropertyIteratorRelease(&walk);
    return names;
}

void NamesArray(ScriptValue* result, ZBObjectBase* object, uint32_t mask)
{
    const std::vector<std::string> names = OwnNames(object, mask);
    ScriptValue array;
    JS_NewArrayObject(&array, uint32_t(names.size()));
    ContextStack_Push(array.obj);
    ZBObjectBase* elements = JS_ArrayElements(array.obj);
    for (uint32_t i = 0; i < names.size(); i++) {
        ScriptValue name = JS_Value(VALUE_UNDEFINED);
        ScriptValue_InitString(&name, names[i].c_str());
        JS_ArraySetElement(elements, i, &name);
        ScriptValue_Release(&name);
    }
    ContextStack_Pop();
    JS_SetResult(result, array);
}

void ToObject(ScriptValue* result, const ScriptValue* value)
{
    ScriptValue made;
    if (F_JS_ToObject(&made, value) != 0) return JS_ThrowTypeError("Could not convert argument to new Object");
    JS_SetResult(result, made);
}

void Object_Call(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const uint32_t kind = argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNDEFINED;
    switch (kind) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: return NewPlainResult(result);
    case VALUE_OBJECT:
        if (!args[0].obj) return NewPlainResult(result);
        [[fallthrough]];
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_STRING:
    case VALUE_BOOL: return ToObject(result, &args[0]);
    default: Error_Raise("Calling ToObject on an unhandled type %d", int(kind));
    }
}

void Object_Construct(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    switch (argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNDEFINED) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return ToObject(result, &args[0]);
    case VALUE_OBJECT:
        if (args[0].obj) return ToObject(result, &args[0]);
        [[fallthrough]];
    default: return NewPlainResult(result);
    }
}

void Object_GetPrototypeOf(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    JS_SetResult(result, JS_ObjectValue(object->m_prototype));
}

void Object_GetOwnPropertyDescriptor(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    std::string name;
    if (int32_t status = NameArgument(argc, args, 1, &name); status != 0) {
        if (status == 1) JS_ThrowTypeError("Could not convert property name to a string");
        return;
    }
    ScriptValue property = OwnProperty(object, name.c_str());
    ScriptValue descriptor;
    JS_FromPropertyDescriptor(&descriptor, &property);
    ScriptValue_Release(&property);
    JS_SetResult(result, descriptor);
}

void Object_GetOwnPropertyNames(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    NamesArray(result, object, 0);
}

void Object_Keys(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    NamesArray(result, object, JS_ENUMERABLE);
}

// Defines on the object the properties the properties object describes; false with a
// TypeError thrown, or an exception on its way.
bool DefineProperties(ZBObjectBase* object, const ScriptValue* properties)
{
    const uint32_t kind = ScriptValue_Kind(properties);
    if (kind != VALUE_OBJECT || !properties->obj) {
        if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64)
            DebugConsole->Output("should be converting this to a Boolean or Number but they don't exist yet\n");
        else if (kind == VALUE_STRING)
            DebugConsole->Output("should be converting this to a String but they don't exist yet\n");
        else if (kind != VALUE_UNDEFINED && kind != VALUE_NULL && kind != VALUE_OBJECT)
            Error_Raise("unhandled type for F_JS_ToObject");
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    ZBObjectBase* source = properties->obj;
    // The pending definitions; the accessor objects they make stay on the context stack.
    std::vector<std::pair<std::string, ScriptValue>> pending;
    int32_t pushed = 0;
    auto release = [&] {
        for (auto& entry : pending) ScriptValue_Release(&entry.second);
        for (; pushed > 0; pushed--) ContextStack_Pop();
    };
    for (const std::string& name : OwnNames(source, JS_ENUMERABLE)) {
        ScriptValue value = JS_Value(VALUE_UNDEFINED);
        JS_GetPropertyValue(source, &value, name.c_str());
        if (JS_Unwinding()) {
            ScriptValue_Release(&value);
            release();
            return false;
        }
        if (ScriptValue_Kind(&value) == VALUE_UNSET) continue;
        ScriptValue descriptor;
        const int32_t status = JS_ToPropertyDescriptor(&descriptor, &value);
        ScriptValue_Release(&value);
        if (status != 0) {
            release();
            if (status == 1) JS_ThrowTypeError("NoMessage");
            return false;
        }
        if (ScriptValue_HoldsObject(&descriptor)) {
            ContextStack_Push(descriptor.obj);
            pushed++;
        }
        pending.emplace_back(name, descriptor);
    }
    for (auto& [name, descriptor] : pending) {
        if (JS_DefineOwnProperty(object, name.c_str(), &descriptor, true) == 2) {
            release();
            JS_ThrowTypeError("NoMessage");
            return false;
        }
    }
    release();
    return true;
}

void Object_Create(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* prototype = ObjectArgument(argc, args, 0);
    const bool null = argc > 0 && (ScriptValue_Kind(&args[0]) == VALUE_NULL ||
                                   (ScriptValue_Kind(&args[0]) == VALUE_OBJECT && !args[0].obj));
    if (!prototype && !null) return JS_ThrowTypeError("NoMessage");
    ScriptValue made;
    JS_NewPlainObject(&made);
    made.obj->m_prototype = prototype;
    if (prototype) GC_WriteBarrier(made.obj, prototype);
    JS_SetResult(result, made);
    if (argc > 1) DefineProperties(made.obj, &args[1]);
}

void Object_DefineProperty(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    std::string name;
    if (int32_t status = NameArgument(argc, args, 1, &name); status != 0) {
        if (status == 1) JS_ThrowTypeError("NoMessage");
        return;
    }
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ScriptValue descriptor;
    if (int32_t status = JS_ToPropertyDescriptor(&descriptor, argc > 2 ? &args[2] : &undefined); status != 0) {
        if (status == 1) JS_ThrowTypeError("NoMessage");
        return;
    }
    const int32_t defined = JS_DefineOwnProperty(object, name.c_str(), &descriptor, true);
    ScriptValue_Release(&descriptor);
    if (defined == 2) return JS_ThrowTypeError("NoMessage");
    JS_SetResult(result, JS_ObjectValue(object));
}

void Object_DefineProperties(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    if (DefineProperties(object, argc > 1 ? &args[1] : &undefined)) JS_SetResult(result, JS_ObjectValue(object));
}

// Seal, and with writable cleared as well freeze: every own property loses the bits, then
// the object its extensible bit.
void Restrict(ScriptValue* result, int32_t argc, ScriptValue* args, uint32_t cleared)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    for (const std::string& name : OwnNames(object, 0)) {
        ScriptValue property = OwnProperty(object, name.c_str());
        if (ScriptValue_Kind(&property) == VALUE_UNSET) continue;
        property.flags &= ~cleared;
        const int32_t defined = JS_DefineOwnProperty(object, name.c_str(), &property, true);
        ScriptValue_Release(&property);
        if (defined == 2) return JS_ThrowTypeError("NoMessage");
    }
    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    JS_SetResult(result, JS_ObjectValue(object));
}

void Object_Seal(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    Restrict(result, argc, args, JS_CONFIGURABLE);
}

void Object_Freeze(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    Restrict(result, argc, args, JS_CONFIGURABLE | JS_WRITABLE);
}

void Object_PreventExtensions(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    object->m_flags &= ~OBJECT_FLAG_EXTENSIBLE;
    JS_SetResult(result, JS_ObjectValue(object));
}

// Whether no enumerable own property keeps a bit of the mask (writable counting only on
// data properties), and the object is not extensible.
void Restricted(ScriptValue* result, int32_t argc, ScriptValue* args, bool frozen)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    bool restricted = !object->IsExtensible();
    for (const std::string& name : OwnNames(object, JS_ENUMERABLE)) {
        ScriptValue property = OwnProperty(object, name.c_str());
        const bool writable = frozen && JS_IsDataValue(&property) && (property.flags & JS_WRITABLE);
        if (writable || (property.flags & JS_CONFIGURABLE)) restricted = false;
        ScriptValue_Release(&property);
        if (!restricted) break;
    }
    JS_SetResult(result, JS_BoolValue(restricted));
}

void Object_IsSealed(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    Restricted(result, argc, args, false);
}

void Object_IsFrozen(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    Restricted(result, argc, args, true);
}

void Object_IsExtensible(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_ThrowTypeError("NoMessage");
    JS_SetResult(result, JS_BoolValue(object->IsExtensible()));
}

void ObjectProto_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    JS_ObjectToStringText(JS_ThisObject(self), result);
}

void ObjectProto_ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    ScriptValue method = JS_Value(VALUE_UNSET);
    if (object) JS_GetProperty(object, &method, "toString");
    if (!JS_IsCallable(&method)) {
        ScriptValue_Release(&method);
        return JS_ThrowTypeError("NoMessage");
    }
    JS_CallIfFunctionObject(object, result, &method, 0, nullptr);
    ScriptValue_Release(&method);
}

void ObjectProto_ValueOf(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    JS_SetResult(result, JS_ObjectValue(JS_ThisObject(self)));
}

void ObjectProto_HasOwnProperty(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = JS_ThisObject(self);
    std::string name;
    if (!object || NameArgument(argc, args, 0, &name) != 0) return;
    ScriptValue property = OwnProperty(object, name.c_str());
    JS_SetResult(result, JS_BoolValue(ScriptValue_Kind(&property) != VALUE_UNSET));
    ScriptValue_Release(&property);
}

void ObjectProto_IsPrototypeOf(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = ObjectArgument(argc, args, 0);
    if (!object) return JS_SetResult(result, JS_RealValue(0.0));
    bool found = false;
    int32_t depth = 0;
    for (ZBObjectBase* o = object->m_prototype; o && !found && depth < JS_CHAIN_LIMIT; o = o->m_prototype, depth++)
        found = o == JS_ThisObject(self);
    JS_SetResult(result, JS_BoolValue(found));
}

void ObjectProto_PropertyIsEnumerable(ScriptValue* result, CInstance* self, CInstance*, int32_t argc,
                                      ScriptValue* args)
{
    ZBObjectBase* object = JS_ThisObject(self);
    std::string name;
    if (!object || NameArgument(argc, args, 0, &name) != 0) return;
    ScriptValue property = OwnProperty(object, name.c_str());
    const uint32_t kind = ScriptValue_Kind(&property);
    const bool enumerable = kind != VALUE_UNSET && kind != VALUE_UNDEFINED && (property.flags & JS_ENUMERABLE);
    ScriptValue_Release(&property);
    JS_SetResult(result, JS_RealValue(enumerable ? 1.0 : 0.0));
}

constexpr JS_MethodEntry kPrototypeMethods[] = {
    {"toString", ObjectProto_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"toLocaleString", ObjectProto_ToLocaleString, 0, JS_METHOD_ATTRIBUTES},
    {"valueOf", ObjectProto_ValueOf, 0, JS_METHOD_ATTRIBUTES},
    {"hasOwnProperty", ObjectProto_HasOwnProperty, 0, JS_METHOD_ATTRIBUTES},
    {"isPrototypeOf", ObjectProto_IsPrototypeOf, 0, JS_METHOD_ATTRIBUTES},
    {"propertyIsEnumerable", ObjectProto_PropertyIsEnumerable, 0, JS_METHOD_ATTRIBUTES},
};

constexpr JS_MethodEntry kConstructorFunctions[] = {
    {"getPrototypeOf", Object_GetPrototypeOf, 1, JS_METHOD_ATTRIBUTES},
    {"getOwnPropertyDescriptor", Object_GetOwnPropertyDescriptor, 2, JS_METHOD_ATTRIBUTES},
    {"getOwnPropertyNames", Object_GetOwnPropertyNames, 1, JS_METHOD_ATTRIBUTES},
    {"create", Object_Create, 2, JS_METHOD_ATTRIBUTES},
    {"defineProperty", Object_DefineProperty, 3, JS_METHOD_ATTRIBUTES},
    {"defineProperties", Object_DefineProperties, 2, JS_METHOD_ATTRIBUTES},
    {"seal", Object_Seal, 1, JS_METHOD_ATTRIBUTES},
    {"freeze", Object_Freeze, 1, JS_METHOD_ATTRIBUTES},
    {"preventExtensions", Object_PreventExtensions, 1, JS_METHOD_ATTRIBUTES},
    {"isSealed", Object_IsSealed, 1, JS_METHOD_ATTRIBUTES},
    {"isFrozen", Object_IsFrozen, 1, JS_METHOD_ATTRIBUTES},
    {"isExtensible", Object_IsExtensible, 1, JS_METHOD_ATTRIBUTES},
    {"keys", Object_Keys, 1, JS_METHOD_ATTRIBUTES},
};
} // namespace

void JS_AddMethods(ZBObjectBase* holder, const JS_MethodEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; i++)
        JS_AddMethod(holder, entries[i].name, entries[i].body, entries[i].length, entries[i].attributes);
}

bool JS_HasClass(const ZBObjectBase* object, const char* className)
{
    return object && object->m_className && std::strcmp(object->m_className, className) == 0;
}

void JS_SetResult(ScriptValue* result, const ScriptValue& value)
{
    ScriptValue_Release(result);
    *result = value;
}

ZBObjectBase* JS_NewClassObject(const char* className)
{
    ScriptValue made;
    JS_NewPlainObject(&made);
    made.obj->m_className = className;
    ContextStack_Push(made.obj);
    return made.obj;
}

void JS_ObjectToStringText(ZBObjectBase* object, ScriptValue* result)
{
    const char* className = object && object->m_className ? object->m_className : "";
    ScriptValue_AssignString(result, ("[object " + std::string(className) + "]").c_str());
}

void JS_InitObjectClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("[[Object]]");
    prototype->m_prototype = nullptr;
    g_JSObjectPrototype = prototype;
    if (g_JSFunctionPrototype) {
        g_JSFunctionPrototype->m_prototype = prototype;
        GC_WriteBarrier(g_JSFunctionPrototype, prototype);
    }
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, Object_Call, 1, prototype, JS_METHOD_ATTRIBUTES);
    function->m_construct = Object_Construct;
    prototype->AddValueProperty("constructor", &constructor, JS_METHOD_ATTRIBUTES);
    JS_AddMethods(prototype, kPrototypeMethods);
    JS_AddMethods(function, kConstructorFunctions);
    if (g_pGlobal) g_pGlobal->AddValueProperty("Object", &constructor, 0);
    ContextStack_Pop();
}
