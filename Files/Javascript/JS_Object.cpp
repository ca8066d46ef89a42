// Objects of the object runtime: creation, the wrappers, the makers of native
// functions, accessor objects and property descriptors.
#include "Files/Javascript/JS_Object.h"

#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Javascript/JS_UTF16String.h"
#include "Platform/Hash/HashMap.h"

#include <cstring>

// Null until the class set-up code fills them in. Objects take the current pointer when they are
// created and nothing here revisits them, so a prototype has to be in place before the objects
// that should inherit from it.
ZBObjectBase* g_JSObjectPrototype = nullptr;
ZBObjectBase* g_JSFunctionPrototype = nullptr;
ZBObjectBase* g_JSArrayPrototype = nullptr;
ZBObjectBase* g_JSBooleanPrototype = nullptr;
ZBObjectBase* g_JSNumberPrototype = nullptr;
ZBObjectBase* g_JSStringPrototype = nullptr;

namespace {
// A prototype pointer stored directly must be reported to the collector. Null is allowed and ends
// the chain.
void SetPrototype(ZBObjectBase* object, ZBObjectBase* prototype)
{
    object->m_prototype = prototype;
    if (prototype) GC_WriteBarrier(object, prototype);
}

// What JS_NewPlainObject gives every object.
void InitPlain(ZBObjectBase* object)
{
    SetPrototype(object, g_JSObjectPrototype);
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_className = "Object";
    // These three hooks decide how own properties are looked up, deleted and defined. A special
    // object replaces them after this call, as JS_NewStringObject does with the first.
    object->m_getOwnProperty = JS_DefaultGetOwnProperty;
    object->m_deleteProperty = JS_DefaultDeleteProperty;
    object->m_defineOwnProperty = JS_DefaultDefineOwnProperty;
}

// A wrapper of the class holding the primitive in "[[PrimitiveValue]]".
ZBObjectBase* NewWrapper(ScriptValue* out, ZBObjectBase* prototype, const char* className, const ScriptValue* primitive)
{
    // Builds a plain object first and then overrides its prototype and class name; in the other
    // order InitPlain would overwrite both.
    JS_NewPlainObject(out);
    ZBObjectBase* wrapper = out->obj;
    SetPrototype(wrapper, prototype);
    wrapper->m_className = className;
    wrapper->AddValueProperty("[[PrimitiveValue]]", primitive, 0);
    return wrapper;
}

// A function value as a descriptor's "get" or "set" shows it: the function object, or
// undefined.
ScriptValue AccessorFunctionValue(ZBObjectBase* accessor, int32_t which)
{
    ScriptValue* slot = JS_FindOwnSlot(accessor, which);
    // A slot never filled and a slot filled with a null function both read as undefined, so a
    // descriptor shows a missing getter and an explicitly undefined one alike.
    if (!slot || ScriptValue_Kind(slot) != VALUE_ACCESSOR || !slot->obj) return JS_Value(VALUE_UNDEFINED);
    return JS_ObjectValue(slot->obj);
}

void SetAccessorFunction(ZBObjectBase* accessor, int32_t which, ZBObjectBase* function)
{
    // The slot gets the kind VALUE_ACCESSOR, not VALUE_OBJECT, so JS_InternalObject does not
    // return these functions; AccessorFunctionValue looks for this kind. A null function is stored
    // as well, and needs no barrier.
    ScriptValue* slot = accessor->GetVariableSlot(which);
    slot->obj = function;
    slot->flags = 0;
    slot->kind = VALUE_ACCESSOR;
    if (function) GC_WriteBarrier(accessor, function);
}

// A descriptor field: read when present (anything but unset), through its getter.
bool ReadField(ZBObjectBase* object, const char* name, ScriptValue* out)
{
    // The first read only tells whether the field exists. Its value is released and the field is
    // read again for the real value, so that an absent field and one holding undefined stay
    // distinct.
    JS_GetProperty(object, out, name);
    if (ScriptValue_Kind(out) == VALUE_UNSET) return false;
    ScriptValue_Release(out);
    *out = JS_Value(VALUE_UNDEFINED);
    JS_GetPropertyValue(object, out, name);
    // True even when the getter threw; JS_ToPropertyDescriptor checks for that once, after its
    // last field.
    return true;
}
} // namespace

// ---- slots ----

ScriptValue* JS_FindOwnSlot(ZBObjectBase* object, int32_t slotId)
{
    // The cast turns a negative id into a huge one, which fails the bound and falls through to the
    // map. A slot found in the array may still be unset, so callers test the kind as well as the
    // pointer.
    if (object->m_slots && uint32_t(slotId) < object->m_slotCount) return &object->m_slots[slotId];
    if (!object->m_slotMap) return nullptr;
    int position = object->m_slotMap->Find(slotId);
    return position < 0 ? nullptr : static_cast<ScriptValue*>(object->m_slotMap->At(position).value);
}

// Null covers both an absent slot and one holding something other than an object, so callers need
// one test.
ZBObjectBase* JS_InternalObject(ZBObjectBase* object, int32_t slot)
{
    ScriptValue* value = JS_FindOwnSlot(object, slot);
    return value && ScriptValue_Kind(value) == VALUE_OBJECT ? value->obj : nullptr;
}

void JS_SetInternalObject(ZBObjectBase* object, int32_t slot, ZBObjectBase* value, uint32_t attributes)
{
    ScriptValue held = JS_ObjectValue(value);
    // Adds the slot when it is missing, where JS_FindOwnSlot would return null.
    JS_StoreValue(object, object->GetOrAddVariableInMap(slot), &held, attributes);
}

void JS_StoreValue(ZBObjectBase* owner, ScriptValue* slot, const ScriptValue* value, uint32_t attributes)
{
    // The old content goes before the copy, so value must not point at the slot itself or at
    // something only the slot keeps alive.
    ScriptValue_Release(slot);
    Op_CopyValue(slot, value);
    // Set after the copy, so the slot ends with the caller's attributes whatever flags the source
    // carried. Bits outside JS_ATTRIBUTES are dropped.
    slot->flags = attributes & JS_ATTRIBUTES;
    if (ScriptValue_HoldsObject(value)) GC_WriteBarrier(owner, value->obj);
}

// ---- creation ----

void JS_NewPlainObject(ScriptValue* out)
{
    ScriptValue_NewObject(out);
    out->flags = 0;
    InitPlain(out->obj);
}

void JS_InitFunctionObject(CScriptRef* function)
{
    // InitPlain supplies the hooks and the extensible flag; the next two lines then replace the
    // prototype and class name it set.
    InitPlain(function);
    SetPrototype(function, g_JSFunctionPrototype);
    function->m_className = "Function";
}

// Leaves m_construct alone: JS_NewConstructor and JS_NewBuiltinVariableFunction set it on the
// function they get back from here.
CScriptRef* JS_NewNativeFunction(ScriptValue* out, BuiltinFunction native, int32_t length)
{
    ScriptValue_NewScriptRef(out);
    out->flags = 0;
    auto* function = static_cast<CScriptRef*>(out->obj);
    JS_InitFunctionObject(function);
    function->m_native = native;
    function->m_hasInstance = JS_HasInstanceDefault;
    function->AddRealProperty("length", double(length), 0);
    return function;
}

CScriptRef* JS_AddMethod(ZBObjectBase* object, const char* name, BuiltinFunction native, int32_t length,
                         uint32_t attributes)
{
    ScriptValue method;
    CScriptRef* function = JS_NewNativeFunction(&method, native, length);
    object->AddValueProperty(name, &method, attributes);
    return function;
}

CScriptRef* JS_NewConstructor(ScriptValue* out, BuiltinFunction body, int32_t length, ZBObjectBase* prototype,
                              uint32_t prototypeAttributes)
{
    CScriptRef* constructor = JS_NewNativeFunction(out, body, length);
    // By default a call and a new run the same body. A caller that needs them apart replaces
    // m_construct afterwards, as JS_InitNumberClass does.
    constructor->m_construct = body;
    // Links the constructor to its prototype only; the "constructor" property pointing back is for
    // the caller to add.
    if (prototype) JS_SetInternalObject(constructor, JS_SLOT_CONSTRUCTOR_PROTOTYPE, prototype, prototypeAttributes);
    return constructor;
}

// Ties the two objects together both ways: the new prototype names owner as its "constructor", and
// owner holds the prototype in its internal slot, where JS_HasInstanceDefault looks for it.
void JS_NewConstructorPrototype(ZBObjectBase* owner, uint32_t attributes, const char* className)
{
    ScriptValue prototype;
    JS_NewPlainObject(&prototype);
    ZBObjectBase* object = prototype.obj;
    if (className) object->m_className = className;
    ScriptValue constructor = JS_ObjectValue(owner);
    object->AddValueProperty("constructor", &constructor, JS_METHOD_ATTRIBUTES);
    JS_SetInternalObject(owner, JS_SLOT_CONSTRUCTOR_PROTOTYPE, object, attributes);
}

void JS_NewBooleanObject(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue primitive = JS_BoolValue(argc > 0 && JS_ToBoolean(&args[0]));
    ZBObjectBase* wrapper = NewWrapper(result, g_JSBooleanPrototype, "Boolean", &primitive);
    JS_NewConstructorPrototype(wrapper, JS_METHOD_ATTRIBUTES, nullptr);
}

void JS_NewNumberObject(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue primitive = JS_Value(VALUE_REAL);
    // A nonzero status discards whatever the conversion left, so the wrapper holds a real in any
    // case, which Number's methods insist on.
    if (argc > 0 && JS_ToNumber(&primitive, &args[0]) != 0) primitive = JS_Value(VALUE_REAL);
    NewWrapper(result, g_JSNumberPrototype, "Number", &primitive);
}

void JS_NewStringObject(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue text = JS_Value(VALUE_UNDEFINED);
    if (argc <= 0) {
        ScriptValue_InitString(&text, "");
    } else if (int32_t converted = JS_ToString(&text, &args[0]); converted != 0) {
        if (converted == 1) JS_ThrowTypeError("Could not convert argument to a string in new String");
        // Reached for a failed conversion and for an exception on its way alike. Nothing has been
        // built yet, so there is no half-made wrapper to undo.
        return;
    }
    ZBObjectBase* wrapper = NewWrapper(result, g_JSStringPrototype, "String", &text);
    // Replaces the default lookup so that a String object can answer for its own text; the other
    // two hooks stay as InitPlain set them.
    wrapper->m_getOwnProperty = JS_StringGetOwnProperty;
    C_UTF16String* units = JS_NewStringUnits(&text);
    wrapper->AddPtrProperty("[[PrimitiveValue_UTF16]]", units, 0);
    // The property owns the code units: they go with the wrapper.
    wrapper->FindProperty("[[PrimitiveValue_UTF16]]")->flags = VALUE_FLAG_OWNED;
    // Counts UTF-16 code units, as ECMAScript does: a character outside the basic plane counts as
    // two.
    wrapper->AddRealProperty("length", double(units->m_length), 0);
    ScriptValue_Release(&text);
}

void JS_ConstructPlainObject(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // JS_NewPlainObject writes over its target, so the old result is released first.
    ScriptValue_Release(result);
    JS_NewPlainObject(result);
}

// Answers 1 for an instance, 0 for none and 2 when the function has no prototype object to compare
// with. A value that is not an object gives 0 before the prototype is looked at, so 2 arises only
// for objects.
int32_t JS_HasInstanceDefault(CScriptRef* function, const ScriptValue* value)
{
    if (ScriptValue_Kind(value) != VALUE_OBJECT || !value->obj) return 0;
    ZBObjectBase* prototype = JS_InternalObject(function, JS_SLOT_CONSTRUCTOR_PROTOTYPE);
    if (!prototype) return 2;
    int32_t depth = 0;
    // Starts at the value's prototype, not the value, so a prototype object is not an instance of
    // its own constructor. The depth limit ends the walk on a very long or circular chain.
    for (ZBObjectBase* o = value->obj->m_prototype; o && depth < JS_CHAIN_LIMIT; o = o->m_prototype, depth++)
        if (o == prototype) return 1;
    return 0;
}

// ---- accessors ----

ZBObjectBase* JS_NewAccessorObject()
{
    // Two slots, one for the getter and one for the setter, both unset until SetAccessorFunction
    // fills them.
    ZBObjectBase* accessor = GC_AllocObject(2, VALUE_UNSET, true);
    accessor->m_kind = OBJECT_KIND_ACCESSOR;
    return accessor;
}

CScriptRef* JS_NewBuiltinVariableFunction(void* native, int32_t length)
{
    ScriptValue function;
    // m_native stays null because a built-in variable's getter or setter has another signature
    // than BuiltinFunction. The pointer travels in the internal property instead, and whatever
    // calls the function has to look there and cast it back to the right type.
    CScriptRef* ref = JS_NewNativeFunction(&function, nullptr, length);
    ref->AddPtrProperty("[[Call_Cpp_Builtin]]", native, 0);
    ref->m_construct = JS_ConstructPlainObject;
    return ref;
}

// A null getter or setter leaves its slot unset, which AccessorFunctionValue reports as undefined.
// The lengths 0 and 1 are the argument counts scripts see.
ZBObjectBase* JS_CreateAccessor(BuiltinVariableGetter getter, BuiltinVariableSetter setter)
{
    ZBObjectBase* accessor = JS_NewAccessorObject();
    if (getter)
        SetAccessorFunction(accessor, JS_ACCESSOR_GETTER,
                            JS_NewBuiltinVariableFunction(reinterpret_cast<void*>(getter), 0));
    if (setter)
        SetAccessorFunction(accessor, JS_ACCESSOR_SETTER,
                            JS_NewBuiltinVariableFunction(reinterpret_cast<void*>(setter), 1));
    return accessor;
}

ZBObjectBase* JS_CreateFunctionAccessor(BuiltinFunction getter, BuiltinFunction setter)
{
    ZBObjectBase* accessor = JS_NewAccessorObject();
    ScriptValue function;
    SetAccessorFunction(accessor, JS_ACCESSOR_GETTER, JS_NewNativeFunction(&function, getter, 0));
    // Reuses the local value: the getter's function is already held by the accessor's slot.
    SetAccessorFunction(accessor, JS_ACCESSOR_SETTER, JS_NewNativeFunction(&function, setter, 0));
    return accessor;
}

// An accessor travels as an ordinary object value, and only its object's m_kind tells it from
// data. VALUE_ACCESSOR is something else, the kind of the two slots inside.
bool JS_IsAccessorValue(const ScriptValue* value)
{
    return value && ScriptValue_Kind(value) == VALUE_OBJECT && value->obj && value->obj->m_kind == OBJECT_KIND_ACCESSOR;
}

// Undefined counts as data; only unset means no property. Unlike JS_IsAccessorValue, value must
// not be null here.
bool JS_IsDataValue(const ScriptValue* value) { return ScriptValue_Kind(value) != VALUE_UNSET && !JS_IsAccessorValue(value); }

bool JS_IsEmptyDescriptor(const ScriptValue* value) { return ScriptValue_Kind(value) == VALUE_UNSET; }

bool JS_SameValue(const ScriptValue* a, const ScriptValue* b)
{
    uint32_t kind = ScriptValue_Kind(a);
    // No conversion takes place: a real 1 and a 32-bit integer 1 are different values here.
    if (kind != ScriptValue_Kind(b)) return false;
    switch (kind) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_REAL: return a->real == b->real;
    case VALUE_INT32: return a->i32 == b->i32;
    case VALUE_INT64: return a->i64 == b->i64;
    case VALUE_STRING: return std::strcmp(ScriptValue_GetStringText(a), ScriptValue_GetStringText(b)) == 0;
    case VALUE_OBJECT: return a->obj == b->obj;
    default: return false;
    }
}

// ---- property descriptors ----

void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* property)
{
    uint32_t kind = ScriptValue_Kind(property);
    if (kind == VALUE_UNSET || kind == VALUE_UNDEFINED) {
        *out = JS_Value(VALUE_UNDEFINED);
        return;
    }
    JS_NewPlainObject(out);
    ZBObjectBase* object = out->obj;
    ContextStack_Push(object);
    // The value comes in as a copy, so giving the new field all attributes leaves property's own
    // flags intact for the lines below that read them.
    auto define = [object](const char* name, ScriptValue value) {
        value.flags = JS_ATTRIBUTES;
        JS_DefineOwnProperty(object, name, &value, false);
    };
    if (JS_IsAccessorValue(property)) {
        define("get", AccessorFunctionValue(property->obj, JS_ACCESSOR_GETTER));
        define("set", AccessorFunctionValue(property->obj, JS_ACCESSOR_SETTER));
    } else {
        define("value", *property);
        define("writable", JS_BoolValue(property->flags & JS_WRITABLE));
    }
    define("enumerable", JS_BoolValue(property->flags & JS_ENUMERABLE));
    define("configurable", JS_BoolValue(property->flags & JS_CONFIGURABLE));
    ContextStack_Pop();
}

// Returns 0 on success, 1 for something that is no valid descriptor and 2 when a getter threw.
// Except on the first return, which does not touch out, a failure leaves out undefined.
int32_t JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptorObject)
{
    if (ScriptValue_Kind(descriptorObject) != VALUE_OBJECT || !descriptorObject->obj) return 1;
    ZBObjectBase* object = descriptorObject->obj;
    *out = JS_Value(VALUE_UNDEFINED);
    bool data = false;
    ZBObjectBase* accessor = nullptr;
    ScriptValue field = JS_Value(VALUE_UNSET);
    // Reads the next field into `field`, releasing the one before.
    auto read = [&](const char* name) {
        ScriptValue_Release(&field);
        return ReadField(object, name, &field);
    };
    auto accessorField = [&](const char* name, int32_t which) {
        if (!read(name)) return true;
        // A descriptor is either data or accessor, so { value: 1, get: f } fails here. A field
        // that is present must be callable or undefined.
        if (data || !(ScriptValue_Kind(&field) == VALUE_UNDEFINED || JS_IsCallable(&field))) return false;
        // Made by whichever of get and set comes first and shared by the other. The push is
        // matched by the pop near the end, which runs only if an accessor was made.
        if (!accessor) {
            accessor = JS_NewAccessorObject();
            ContextStack_Push(accessor);
            // out already carries the enumerable and configurable bits read earlier; they are
            // saved across the switch from undefined to the accessor object.
            uint32_t attributes = out->flags;
            ScriptValue_Release(out);
            *out = JS_ObjectValue(accessor);
            out->flags = attributes;
        }
        SetAccessorFunction(accessor, which, ScriptValue_Kind(&field) == VALUE_OBJECT ? field.obj : nullptr);
        return true;
    };
    if (read("value")) {
        Op_CopyValue(out, &field);
        // Clears the flags that came with the value, so this has to run before the attribute reads
        // below add their bits.
        out->flags = 0;
        data = true;
    }
    if (read("enumerable") && JS_ToBoolean(&field)) out->flags |= JS_ENUMERABLE;
    if (read("configurable") && JS_ToBoolean(&field)) out->flags |= JS_CONFIGURABLE;
    if (read("writable")) {
        // Being present is enough: { writable: false, get: f } is refused like any other mix of
        // data and accessor fields.
        data = true;
        if (JS_ToBoolean(&field)) out->flags |= JS_WRITABLE;
    }
    int32_t result = accessorField("get", JS_ACCESSOR_GETTER) && accessorField("set", JS_ACCESSOR_SETTER) ? 0 : 1;
    ScriptValue_Release(&field);
    // A getter of the descriptor object threw.
    if (JS_Unwinding()) result = 2;
    if (accessor) ContextStack_Pop();
    if (result != 0) {
        ScriptValue_Release(out);
        *out = JS_Value(VALUE_UNDEFINED);
    }
    return result;
}
