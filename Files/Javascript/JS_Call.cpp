// Calls of function objects: scripts through the bytecode executor (or their compiled
// function), natives with the builtin signature, getters and setters, the Arguments
// object, the default construct, and the function objects made for scripts.
#include "Files/Code/Code.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/VMInternal.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <cstring>
#include <vector>

namespace {
// Natives take self in the builtin signature, whatever kind of object it is.
CInstance* AsSelf(ZBObjectBase* self) { return reinterpret_cast<CInstance*>(self); }

// Slot ids looked up by name and kept between calls. A negative id means there is no slot to
// search for, so the readers below treat the property as missing.
JS_SlotIdCache g_lengthSlot;
JS_SlotIdCache g_boundArgsSlot;
JS_SlotIdCache g_cppBuiltinSlot;

// A built-in variable's getter or setter that a function object carries, or null.
void* CppBuiltin(ZBObjectBase* function)
{
    const int32_t id = JS_CachedSlotId(&g_cppBuiltinSlot, "[[Call_Cpp_Builtin]]");
    ScriptValue* entry = id < 0 ? nullptr : JS_FindOwnSlot(function, id);
    return entry && ScriptValue_Kind(entry) == VALUE_PTR ? entry->ptr : nullptr;
}

// A builtin called as a method reads the arguments it declares: fewer are refused.
bool BuiltinArgumentsFit(const CScriptRef* function, int32_t argc)
{
    // A negative index marks a native that is not in the builtin table, so there is no declared
    // count to hold it to. JS_MethodValueOfName sets the index for those that are.
    if (function->m_builtin < 0) return true;
    const char* name = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t declared = 0;
    Function_GetByIndex(function->m_builtin, &name, &implementation, &declared);
    // Surplus arguments pass. With 2 declared, a call with 1 is refused and one with 3 goes
    // through; a declared count of zero or below is met by any call.
    if (argc >= declared) return true;
    Error_Raise("call to %s with %d arguments, which takes %d", name ? name : "", argc, declared);
    return false;
}

void CallNative(ZBObjectBase* self, ScriptValue* result, CScriptRef* function, int32_t argc, ScriptValue* args)
{
    // A refused call returns before the native runs, so the result keeps what the caller put in
    // it.
    if (!BuiltinArgumentsFit(function, argc)) return;
    // A builtin's self is an instance or none; the object runtime's natives take any object.
    CInstance* as = function->m_builtin >= 0 ? VM_Instance(AsSelf(self)) : AsSelf(self);
    // Self stays on the context stack for the length of the native, and the pop must match on the
    // way out. The native receives the same pointer as both self and other.
    ContextStack_Push(self);
    function->m_native(result, as, as, argc, args);
    ContextStack_Pop();
}

// How a script call treats its arguments and locals.
enum ScriptCall : uint32_t {
    PAD_TO_LENGTH = 1,     // short arguments are padded with undefined to "length"
    KEEP_WITH_ARGUMENTS = 2, // an arguments object keeps the locals for the collector too
};

// A script function's call: bytecode on new locals (the function's scope their scope
// link), with its arguments object when the code asks for one; a compiled script on
// copies of the arguments.
void CallScript(ZBObjectBase* self, ScriptValue* result, CScriptRef* function, int32_t argc, ScriptValue* args,
                uint32_t how)
{
    CCode* code = function->m_code;
    // Without bytecode the script runs as a compiled function. It gets counted copies that are
    // released afterwards, so the caller's own argument values are not handed over. A negative
    // argc makes an empty vector.
    if (!code || !code->m_code) {
        std::vector<ScriptValue> copies(size_t(argc > 0 ? argc : 0));
        for (int32_t i = 0; i < argc; i++) Op_CopyValue(&copies[size_t(i)], &args[i]);
        Script_Call(function->m_script, AsSelf(self), AsSelf(self), argc, result, copies.data());
        for (ScriptValue& copy : copies) ScriptValue_Release(&copy);
        return;
    }
    // Each bytecode call gets its own locals, so recursive calls of one function do not share
    // variables.
    ZBObjectBase* locals = VM_AllocLocals(uint32_t(Variable_LocalSlotCount()));
    // The scope captured by JS_NewScriptFunction becomes the link through which the body reaches
    // the enclosing call's variables. The barrier tells the collector about the new reference from
    // the locals.
    if (ScriptValue_Kind(&function->m_capturedScope) == VALUE_OBJECT && function->m_capturedScope.obj) {
        locals->m_scopeLink = function->m_capturedScope.obj;
        GC_WriteBarrier(locals, locals->m_scopeLink);
    }
    // The Arguments object counts what came; its elements reach the "length".
    const uint32_t flags = code->m_codeFlags;
    // Made before the padding below changes argc and args, so that it records the real call. With
    // a "length" of 3 and one argument passed, arguments.length is 1 although the executor is
    // given 3.
    ScriptValue arguments = JS_Value(VALUE_UNDEFINED);
    if (flags & 1) JS_CreateArgumentsObject(&arguments, function, argc, args, false);
    // Bitwise copies: the executor copies them onto its own stack.
    std::vector<ScriptValue> padded;
    // Only JS_CallFunctionObject asks for padding; getters and setters pass no flags and run with
    // exactly the arguments given.
    const int32_t declared = (how & PAD_TO_LENGTH) ? JS_DeclaredLength(function) : 0;
    if (declared > argc) {
        // For a declared length of 3 and one argument, the list becomes that argument and two
        // undefined values. The memcpy takes no references, so these entries must not be released,
        // and the vector has to outlive the executor call because args now points into it.
        padded.assign(size_t(declared), JS_Value(VALUE_UNDEFINED));
        if (argc > 0) std::memcpy(padded.data(), args, sizeof(ScriptValue) * size_t(argc));
        args = padded.data();
        argc = declared;
    }
    ContextStack_Push(self);
    VM_ExecScript(code, AsSelf(self), AsSelf(self), result, locals, argc, args,
                  (flags & 1) ? arguments.obj : nullptr);
    ContextStack_Pop();
    // Bit 1 of the code flags keeps the locals in either case; bit 0, the arguments object, does
    // so only under KEEP_WITH_ARGUMENTS. Code flags of 1 therefore give 1 & 3, kept, for an
    // ordinary call, but 1 & 2, disposed at once, for an accessor.
    const uint32_t keeps = (how & KEEP_WITH_ARGUMENTS) ? 3u : 2u;
    if (!(flags & keeps)) VM_DisposeLocals(locals);
}

// The accessor's function for the slot, or null; unset tells an unset slot.
ZBObjectBase* AccessorFunction(const ScriptValue* accessor, int32_t which, bool* unset)
{
    *unset = false;
    // A value that is no accessor gives null with unset still false, which lets JS_CallGetter tell
    // it from an accessor that lacks a getter.
    if (!JS_IsAccessorValue(accessor)) return nullptr;
    // The getter and setter constants serve directly as slot ids within the accessor object.
    ScriptValue* slot = JS_FindOwnSlot(accessor->obj, which);
    if (!slot || ScriptValue_Kind(slot) == VALUE_UNSET) {
        *unset = true;
        return nullptr;
    }
    return ScriptValue_Kind(slot) == VALUE_ACCESSOR ? slot->obj : nullptr;
}

// An accessor's getter or setter with the arguments: a script, a native, or a built-in
// variable's pointer, which `pointer` calls.
template <typename Pointer>
void CallAccessor(ZBObjectBase* self, ScriptValue* result, ZBObjectBase* function, int32_t argc, ScriptValue* args,
                  Pointer pointer)
{
    // The kind is checked before the cast to CScriptRef. A script takes precedence over a native,
    // and the built-in variable pointer is looked up only when the function has neither.
    if (!JS_IsFunctionObject(function)) return;
    auto* ref = static_cast<CScriptRef*>(function);
    if (ref->m_script) CallScript(self, result, ref, argc, args, 0);
    else if (ref->m_native) CallNative(self, result, ref, argc, args);
    else if (void* entry = CppBuiltin(function)) pointer(entry);
}
} // namespace

int32_t JS_DeclaredLength(CScriptRef* function)
{
    // Only the function's own "length" counts, not one inherited through its prototype. A missing
    // or non-numeric one gives 0, which means no padding.
    const int32_t id = JS_CachedSlotId(&g_lengthSlot, "length");
    const ScriptValue* length = id < 0 ? nullptr : JS_FindOwnSlot(function, id);
    if (!length) return 0;
    double number;
    // The number is range-checked before it is cut to an int: 2.7 gives 2, -1 gives 0, and NaN
    // fails both comparisons and also gives 0.
    switch (ScriptValue_Kind(length)) {
    case VALUE_REAL: number = length->real; break;
    case VALUE_INT32: number = length->i32; break;
    case VALUE_INT64: number = double(length->i64); break;
    default: return 0;
    }
    // A length past what a call can pass is no padding.
    return number >= 0 && number <= JS_MAX_DECLARED_LENGTH ? int32_t(number) : 0;
}

ZBObjectBase* JS_BoundArguments(CScriptRef* function)
{
    const int32_t id = JS_CachedSlotId(&g_boundArgsSlot, "[[BoundArgs]]");
    const ScriptValue* bound = id < 0 ? nullptr : JS_FindOwnSlot(function, id);
    // Null covers both a function that was not bound with arguments and one bound with an empty
    // list, so the caller can skip joining in either case.
    if (!bound || ScriptValue_Kind(bound) != VALUE_OBJECT) return nullptr;
    ZBObjectBase* elements = JS_ArrayElements(bound->obj);
    return elements && elements->m_slots && elements->m_slotCount ? elements : nullptr;
}

bool JS_IsCallable(const ScriptValue* value)
{
    // Of the kinds listed, only an object can be callable, and then only a function object. Any
    // other kind raises an error and counts as not callable.
    uint32_t kind = ScriptValue_Kind(value);
    switch (kind) {
    case VALUE_UNDEFINED:
    case VALUE_NULL:
    case VALUE_BOOL:
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_STRING:
    case VALUE_UNSET: return false;
    case VALUE_OBJECT: return value->obj && JS_IsFunctionObject(value->obj);
    default: Error_Raise("unhandled type for JS_IsCallable %d", int(kind)); return false;
    }
}

// This test guards the casts to CScriptRef in this file, so it must hold before such a cast. Null
// is accepted and gives false.
bool JS_IsFunctionObject(ZBObjectBase* object) { return object && object->m_kind == OBJECT_KIND_SCRIPTREF; }

int32_t JS_CallFunctionObject(ZBObjectBase* self, ScriptValue* result, CScriptRef* function, int32_t argc,
                              ScriptValue* args)
{
    // A bound this replaces whatever self the caller passed.
    if (ScriptValue_Kind(&function->m_boundThis) == VALUE_OBJECT && function->m_boundThis.obj)
        self = function->m_boundThis.obj;
    // Bound arguments come first (bitwise: the call only reads them).
    std::vector<ScriptValue> joined;
    // With bound arguments 1 and a hole, a call with 5 passes 1, undefined, 5 and an argc of 3.
    // The joined list holds no references of its own and must live until the call returns, since
    // args points into it.
    if (ZBObjectBase* bound = JS_BoundArguments(function)) {
        joined.reserve(bound->m_slotCount + size_t(argc > 0 ? argc : 0));
        for (uint32_t i = 0; i < bound->m_slotCount; i++) {
            const ScriptValue& value = bound->m_slots[i];
            joined.push_back(ScriptValue_Kind(&value) == VALUE_UNSET ? JS_Value(VALUE_UNDEFINED) : value);
        }
        for (int32_t i = 0; i < argc; i++) joined.push_back(args[i]);
        argc = int32_t(joined.size());
        args = joined.data();
    }
    // A function with neither script nor native does nothing: the result stays as it was and the
    // status is still 0.
    if (function->m_script) CallScript(self, result, function, argc, args, PAD_TO_LENGTH | KEEP_WITH_ARGUMENTS);
    else if (function->m_native) CallNative(self, result, function, argc, args);
    // The status is 2 when the call left an exception unwinding and 0 when it finished. A caller
    // should look at it before using the result.
    return JS_Unwinding() ? 2 : 0;
}

int32_t JS_CallIfFunctionObject(ZBObjectBase* self, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                                ScriptValue* args)
{
    // Status 1 means that the callee is no function and nothing ran, which keeps it apart from the
    // 0 and 2 of a call that did. The kind is tested first because obj is only meaningful for an
    // object.
    if (ScriptValue_Kind(callee) != VALUE_OBJECT || !JS_IsFunctionObject(callee->obj)) return 1;
    return JS_CallFunctionObject(self, result, static_cast<CScriptRef*>(callee->obj), argc, args);
}

void JS_CallGetter(ZBObjectBase* self, ScriptValue* result, const ScriptValue* accessor)
{
    bool unset = false;
    ZBObjectBase* function = AccessorFunction(accessor, JS_ACCESSOR_GETTER, &unset);
    // An accessor with no getter reads as undefined. For a value that is not an accessor the
    // result is left alone.
    if (unset) ScriptValue_SetUndefined(result);
    if (!function) return;
    CallAccessor(self, result, function, 0, nullptr, [&](void* entry) {
        // A built-in variable's getter writes straight into the result and is asked for array
        // index 0.
        reinterpret_cast<BuiltinVariableGetter>(entry)(AsSelf(self), 0, result);
    });
}

void JS_CallSetter(ZBObjectBase* self, const ScriptValue* value, const ScriptValue* accessor)
{
    bool unset = false;
    ZBObjectBase* function = AccessorFunction(accessor, JS_ACCESSOR_SETTER, &unset);
    // Without a setter the store is silently dropped: nothing is thrown and no status goes back.
    if (!function) return;
    // Receives whatever the setter returns, which is then released, as an assignment has no use
    // for it.
    ScriptValue scratch = JS_Value(VALUE_UNDEFINED);
    ScriptValue argument;
    // A script or native setter works on this counted copy, so the caller's const value stays out
    // of its reach. A built-in variable's setter reads the original instead.
    Op_CopyValue(&argument, value);
    CallAccessor(self, &scratch, function, 1, &argument, [&](void* entry) {
        reinterpret_cast<BuiltinVariableSetter>(entry)(AsSelf(self), 0, value);
    });
    ScriptValue_Release(&argument);
    ScriptValue_Release(&scratch);
}

void JS_CreateArgumentsObject(ScriptValue* out, CScriptRef* function, int32_t argc, const ScriptValue* args,
                              bool leaveOutCallee)
{
    if (argc < 0) argc = 0;
    JS_NewPlainObject(out);
    ZBObjectBase* object = out->obj;
    // The object must stay reachable during the allocations that follow, for its properties and
    // its elements.
    ContextStack_Push(object);
    object->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    object->m_getOwnProperty = JS_ArgumentsGetOwnProperty;
    object->m_className = "Arguments";
    object->AddRealProperty("length", double(argc), JS_METHOD_ATTRIBUTES);
    ScriptValue length = JS_Value(VALUE_UNSET);
    // The element count is the larger of argc and the function's "length". With a length of 3 and
    // one argument there are 3 elements, the last two undefined, while "length" on the arguments
    // object stays 1. Only a real within the limit can raise the count.
    JS_GetProperty(function, &length, "length");
    int32_t count = argc;
    if (ScriptValue_Kind(&length) == VALUE_REAL && length.real > count && length.real <= JS_MAX_DECLARED_LENGTH)
        count = int32_t(length.real);
    ScriptValue_Release(&length);
    ZBObjectBase* elements = GC_AllocObject(uint32_t(count), VALUE_UNSET, true);
    elements->m_initialKind = VALUE_UNDEFINED;
    // Every element is given a value before the array is attached and the arguments are stored
    // over the first argc of them.
    for (int32_t i = 0; i < count; i++) elements->m_slots[i] = JS_Value(VALUE_UNDEFINED);
    // Attached before the arguments are stored, so the elements are reachable through the object
    // on the context stack.
    JS_SetInternalObject(object, JS_SLOT_ELEMENTS, elements, 0);
    for (int32_t i = argc - 1; i >= 0; i--) JS_StoreValue(elements, &elements->m_slots[i], &args[i], JS_ATTRIBUTES);
    if (!leaveOutCallee) {
        ScriptValue callee = JS_ObjectValue(function);
        callee.flags = JS_METHOD_ATTRIBUTES;
        JS_DefineOwnProperty(object, "callee", &callee, false);
    }
    ContextStack_Pop();
}

void JS_ConstructDefault(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    // The old value is released first because JS_NewPlainObject builds the new object in the same
    // place.
    ScriptValue_Release(result);
    JS_NewPlainObject(result);
    auto* function = reinterpret_cast<ZBObjectBase*>(self);
    // Self is here the function being constructed, not the new object. If it is no function, the
    // result remains a plain object.
    if (!JS_IsFunctionObject(function)) return;
    ZBObjectBase* made = result->obj;
    made->m_prototype = JS_InternalObject(function, JS_SLOT_CONSTRUCTOR_PROTOTYPE);
    if (made->m_prototype) GC_WriteBarrier(made, made->m_prototype);
    auto* ref = static_cast<CScriptRef*>(function);
    // A function without a script gets no body run: the object is complete once its prototype is
    // set.
    if (!ref->m_script) return;
    // What the body returns is thrown away, so the new object remains the result even when the
    // script returns another object.
    ScriptValue returned = JS_Value(VALUE_UNDEFINED);
    ContextStack_Push(made);
    JS_CallFunctionObject(made, &returned, ref, argc, args);
    ContextStack_Pop();
    ScriptValue_Release(&returned);
}

CScriptRef* JS_NewScriptFunction(ScriptValue* out, CScript* script, bool captureScope)
{
    ScriptValue_NewScriptRef(out);
    out->flags = 0;
    auto* function = static_cast<CScriptRef*>(out->obj);
    // The function stays on the context stack until its properties and prototype object are in
    // place, as adding them can allocate.
    ContextStack_Push(function);
    JS_InitFunctionObject(function);
    function->m_hasInstance = JS_HasInstanceDefault;
    // A scope is captured only on request and while a frame is running. Otherwise m_capturedScope
    // is left alone here and CallScript sets a scope link only if it finds an object there.
    if (VMExecFrame* frame = captureScope ? g_VMCurrentFrame : nullptr) {
        if (ZBObjectBase* locals = VM_FrameLocals(frame)) {
            // The call's locals now live as long as the function: the collector frees them.
            locals->m_flags |= OBJECT_FLAG_CAPTURED;
            function->m_capturedScope = JS_ObjectValue(locals);
            GC_WriteBarrier(function, locals);
        }
    }
    function->m_script = script;
    function->m_code = script->GetCode();
    // JS_DeclaredLength later reads this "length" to pad calls: a script with 2 declared
    // arguments, called with 1, gets one undefined added. A script without code has length 0.
    function->AddRealProperty("length", function->m_code ? double(function->m_code->m_argumentCount) : 0.0, 0);
    function->m_construct = JS_ConstructDefault;
    JS_NewConstructorPrototype(function, JS_METHOD_ATTRIBUTES, "FunctionPrototype");
    ContextStack_Pop();
    return function;
}

bool JS_MethodValueOfName(const char* name, ScriptValue* out)
{
    int32_t index = -1;
    if (!Function_Find(name, &index)) return false;
    // Script indices occupy the range from FUNCTION_SCRIPT_BASE up to, but not including,
    // FUNCTION_SCRIPT_EXECUTE, and become a script index by subtracting the base. Indices below
    // Function_Count are builtins; any other index gives false with out untouched.
    if (index >= FUNCTION_SCRIPT_BASE && index < FUNCTION_SCRIPT_EXECUTE) {
        CScript* script = Script_GetByIndex(index - FUNCTION_SCRIPT_BASE);
        if (!script) return false;
        // Named scripts are made without a scope, so the function does not hold on to the locals
        // of whichever call looked it up.
        JS_NewScriptFunction(out, script, false);
        return true;
    }
    if (index < 0 || index >= Function_Count()) return false;
    const char* builtinName = nullptr;
    BuiltinFunction implementation = nullptr;
    int32_t count = 0;
    Function_GetByIndex(index, &builtinName, &implementation, &count);
    // Recording the table index is what makes CallNative check the argument count and narrow self
    // to an instance. Without it the builtin would be called like a native of the object runtime.
    JS_NewNativeFunction(out, implementation, count)->m_builtin = index;
    return true;
}
