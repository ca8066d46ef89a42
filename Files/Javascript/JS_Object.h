// The object runtime's objects: what it keeps in ZBObjectBase (Files/Code/ScriptObject.h),
// creation and the wrappers, accessor objects and property descriptors, the property
// hooks with the lookups that walk the prototype chain, writes, and calls of function
// objects (JS_Call.cpp). Arrays, keyed access and property iteration are in JS_Array.h.
//
// Properties. A property is one slot of the object, keyed by the slot id of its name in
// the process-wide variable-name map: a store of a new name gives it an id
// (Variable_GetSlotIdForName); a read never does (Variable_FindSlotIdForName), so reading
// names nobody stored leaves the map as it was. The slot's flags word holds the
// attribute bits below; an unset slot is an absent property. A property whose value is
// an object value referring to an accessor object (kind word 2) is an accessor property.
//
// Accessor objects keep their getter in slot 0 and their setter in slot 1, each a
// function object carried as VALUE_ACCESSOR, or unset. They have no names, so these two
// numbers never meet a property.
//
// Internal slots. Two more slots are reached by number, never by name: the
// constructor-prototype slot (on a function object, the prototype that new gives what
// it creates and that instanceof looks for; on the wrappers and arrays, an object whose
// "constructor" is the owner) and the elements slot (the elements object of Array and
// Arguments objects). Names take ids from 0 upward, the data file's own variables first,
// so the internal slots take negative ids, which no name can have: a named property
// never lands in one. Property iteration skips them.
//
// Hooks. An object may carry a get-own-property, a delete and a define-own-property
// hook. The hook of a kind is the first one found from the object along its prototype
// chain, and it is always called on the object the lookup started from; when the chain
// has none, the default hook of that kind serves. An object with no hook along its chain
// is one of the variable layer's (an instance, the global object, locals), whose slots
// take a value's flags with the value: it keeps no attributes, and to the object runtime
// every property it has is enumerable, configurable and writable. So it reads back what
// a definition or an assignment stored in it.
//
// Reads. Every read below writes its out value as new storage: the old content is not
// released, and what is written is the reader's own counted copy (strings and arrays
// gain a reference), attribute bits in its flags word, or VALUE_UNSET for nothing.
// The caller releases it.
//
// Results. Calls and the conversions that may call script code answer 0 done, 1 failed
// without an exception, 2 an exception is pending (the caller returns at once and
// passes the 2 on). Definitions answer 1 defined, or on refusal 2 under the throw flag
// (the caller throws TypeError "NoMessage") and 0 without it.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Variable/Variable.h"

#include <cstdint>

struct ScriptValue;
class ZBObjectBase;
class CScriptRef;
class CScript;

// ---- attribute bits, internal slots, prototypes ----

enum : uint32_t {
    JS_ENUMERABLE = 1,
    JS_CONFIGURABLE = 2,
    JS_WRITABLE = 4,
    JS_ATTRIBUTES = JS_ENUMERABLE | JS_CONFIGURABLE | JS_WRITABLE,
    // The library's methods and prototypes: writable and configurable, not enumerable.
    JS_METHOD_ATTRIBUTES = JS_CONFIGURABLE | JS_WRITABLE,
};

constexpr int32_t JS_SLOT_CONSTRUCTOR_PROTOTYPE = -2;
constexpr int32_t JS_SLOT_ELEMENTS = -3;
constexpr int32_t JS_ACCESSOR_GETTER = 0;
constexpr int32_t JS_ACCESSOR_SETTER = 1;

// The standard library's prototypes, null until the class set-up builds them (they are
// then reachable from the global object). Each new object of a class takes its class's.
extern ZBObjectBase* g_JSObjectPrototype;
extern ZBObjectBase* g_JSFunctionPrototype;
extern ZBObjectBase* g_JSArrayPrototype;
extern ZBObjectBase* g_JSBooleanPrototype;
extern ZBObjectBase* g_JSNumberPrototype;
extern ZBObjectBase* g_JSStringPrototype;

// The slot of the id, never creating a slot or a map; null when there is none.
ScriptValue* JS_FindOwnSlot(ZBObjectBase* object, int32_t slotId);
// The internal slot's object, or null.
ZBObjectBase* JS_InternalObject(ZBObjectBase* object, int32_t slot);
// Stores the object in the internal slot (write barrier) with the attribute bits.
void JS_SetInternalObject(ZBObjectBase* object, int32_t slot, ZBObjectBase* value, uint32_t attributes);
// The owner's slot releases its value and takes a counted copy of the value (an object
// or accessor through the write barrier) with the attribute bits.
void JS_StoreValue(ZBObjectBase* owner, ScriptValue* slot, const ScriptValue* value, uint32_t attributes);

// ---- creation ----

// Every object of the runtime begins here: a new slot-map object, prototype
// Object.prototype, extensible, class "Object", the default hooks. Creators then set
// prototype, class and hooks as their class needs.
void JS_NewPlainObject(ScriptValue* out);
// What every function object is made with: JS_NewPlainObject's, then class "Function"
// and prototype Function.prototype.
void JS_InitFunctionObject(CScriptRef* function);
// The one maker of native functions (the library's methods and constructors, the lm
// object's builtins): a function object with the native entry, the default has-instance
// test and "length" (attribute bits 0).
CScriptRef* JS_NewNativeFunction(ScriptValue* out, BuiltinFunction native, int32_t length);
// A native function added to the object as the property of the name, with the bits.
CScriptRef* JS_AddMethod(ZBObjectBase* object, const char* name, BuiltinFunction native, int32_t length,
                         uint32_t attributes);
// A library constructor: a native function whose call and construct bodies are the
// body, its constructor-prototype slot holding the prototype with the bits.
CScriptRef* JS_NewConstructor(ScriptValue* out, BuiltinFunction body, int32_t length, ZBObjectBase* prototype,
                              uint32_t prototypeAttributes);
// The one maker of script functions (@@script_ref@@ and the method values the bytecode
// reads by a script's name): the script and its code, "length" its argument count
// (bits 0), the default construct and has-instance test, and a constructor-prototype
// object of class "FunctionPrototype". Capturing, the function takes the running
// bytecode call's locals as its scope, and they then live as long as it does.
CScriptRef* JS_NewScriptFunction(ScriptValue* out, CScript* script, bool captureScope);
// The method value a global or scope-chain name that holds nothing reads as: a function
// object for the script or builtin of that name (out is written as new storage); false
// when the name is neither.
bool JS_MethodValueOfName(const char* name, ScriptValue* out);
// The owner's constructor-prototype slot takes a new plain object whose "constructor" is
// the owner (bits 6); a class name, when given, replaces "Object". The slot keeps the
// given attribute bits.
void JS_NewConstructorPrototype(ZBObjectBase* owner, uint32_t attributes, const char* className);

// The wrappers (construct-hook signature): a Boolean of JS_ToBoolean of argument 0, a
// Number of JS_ToNumber of argument 0 (+0 without one or when it fails), a String of
// JS_ToString of argument 0 (the empty text without one). Each holds its primitive in
// "[[PrimitiveValue]]" (bits 0); a String also its UTF-16 form in
// "[[PrimitiveValue_UTF16]]" and its length in code units in "length".
void JS_NewBooleanObject(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_NewNumberObject(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_NewStringObject(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
// The construct hook of the built-in variables' functions: a new plain object.
void JS_ConstructPlainObject(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
// instanceof: 0 when the value is no object, 2 when the function's constructor-prototype
// slot holds no object, else whether that object is on the value's prototype chain.
int32_t JS_HasInstanceDefault(CScriptRef* function, const ScriptValue* value);

// ---- accessors ----

// A new accessor object (kind word 2) with both slots unset; no class, prototype or hooks.
ZBObjectBase* JS_NewAccessorObject();
// An accessor over a built-in variable's getter and setter; a null one leaves its slot
// unset. Each function calls the pointer as (self, array index 0, value).
ZBObjectBase* JS_CreateAccessor(BuiltinVariableGetter getter, BuiltinVariableSetter setter);
// The function object of such an accessor: "[[Call_Cpp_Builtin]]" holds the pointer,
// "length" the given count; new on it makes a plain object.
CScriptRef* JS_NewBuiltinVariableFunction(void* native, int32_t length);
// An accessor over two natives of the builtin signature; both slots are filled.
ZBObjectBase* JS_CreateFunctionAccessor(BuiltinFunction getter, BuiltinFunction setter);

bool JS_IsAccessorValue(const ScriptValue* value);
// Set and not an accessor.
bool JS_IsDataValue(const ScriptValue* value);
// Unset: the descriptor with no field.
bool JS_IsEmptyDescriptor(const ScriptValue* value);
// The define rules' test: equal kinds, both undefined or null, numbers of equal doubles,
// texts equal byte for byte, or the same object. Bools are never the same.
bool JS_SameValue(const ScriptValue* a, const ScriptValue* b);

// ---- property descriptors ----

// undefined for an absent or undefined property; otherwise a new plain object with "get"
// and "set" (an accessor) or "value" and "writable", then "enumerable" and
// "configurable", each defined with bits 7.
void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* property);
// The descriptor of a descriptor object: a value (or a new accessor object) with the
// attribute bits its fields ask for. 1 for a non-object, a getter or setter that is
// neither callable nor undefined, or accessor fields beside data fields (the caller
// throws TypeError "NoMessage"); 2 when a getter of the descriptor object threw.
int32_t JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptorObject);

// ---- hooks ----

void JS_DefaultGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
// An element name of an Array or Arguments object empties the element (its count stays);
// a non-configurable property stays, with a TypeError under the strict flag.
void JS_DefaultDeleteProperty(ZBObjectBase* object, ScriptValue* out, const char* name, bool strict);
// The attribute rules of a definition, as ECMAScript 5.1 gives them, but for two
// deviations: an own undefined value counts as absent, and a redefinition takes the
// descriptor's attribute bits as they are.
int32_t JS_DefaultDefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor,
                                    bool throwFlag);
// Those rules over the current property (unset or undefined: none, which only an
// extensible object takes): refused, kept as it is, or the value to store, with the bits
// it keeps in its flags word, in stored.
enum class JS_Definition { Refuse, Keep, Store };
JS_Definition JS_ResolveDefinition(const ScriptValue* current, const ScriptValue* descriptor, bool extensible,
                                   ScriptValue* stored);
// Arguments objects: their elements are read and written as counted copies.
void JS_ArgumentsGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
int32_t JS_ArgumentsPut(ZBObjectBase* object, const ScriptValue* value, const char* name);

// Whether the object's properties carry attribute bits: some get-own-property hook lies
// along its chain.
bool JS_KeepsAttributes(ZBObjectBase* object);
// A name of decimal digits alone is an element name (and, when emptyIsZero, the empty
// name, as element 0); an index must lie below 2^32 - 1.
bool JS_ElementIndex(const char* name, bool emptyIsZero, uint32_t* index);

// ---- lookups and writes ----

// The own property, through the object's get-own-property hook.
void JS_GetPropertyFromClass(ZBObjectBase* object, ScriptValue* out, const char* name);
// The first own property of the object and its prototypes, in turn.
void JS_GetProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
// As JS_GetProperty, an accessor giving what its getter returns (undefined without one).
void JS_GetPropertyValue(ZBObjectBase* object, ScriptValue* out, const char* name);
int32_t JS_DefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor, bool throwFlag);
// As JS_DefineOwnProperty, the name given as a string value.
int32_t JS_DefineOwnPropertyByKey(ZBObjectBase* object, const ScriptValue* key, const ScriptValue* descriptor,
                                  bool throwFlag);
void JS_DeleteProperty(ZBObjectBase* object, ScriptValue* out, const char* name, bool strict);
// Whether an assignment to the name may go ahead: an own or inherited data property that
// is writable, an own accessor with a setter, else the object's extensible bit.
bool JS_CanPut(ZBObjectBase* object, const char* name);
// Assignment: a refused one throws TypeError "NoMessage" under the throw flag and answers
// 0; an inherited accessor's setter runs on the object; a new property takes bits 7 and
// an existing one keeps its bits. The value is read, never changed.
int32_t JS_Put(ZBObjectBase* object, const ScriptValue* value, const char* name, bool throwFlag);
// Element names as element writes (JS_PutByKey), others as definitions without throw.
int32_t JS_PutElementOrProperty(ZBObjectBase* object, const ScriptValue* value, const char* name);

// The bytecode's own rule for member reads by id: the first set slot along the object
// and its prototypes, and its holder. No hooks are asked.
ScriptValue* JS_FindSlotInChain(ZBObjectBase* object, int32_t slotId, ZBObjectBase** holder);
// The object's visit stamp (ZBObjectBase::m_visitStamp).
uint32_t* JS_VisitStamp(ZBObjectBase* object);

// ---- calls ----
//
// A call's result is a live value that the callee overwrites: initialise it. Calls
// answer 0, or 2 while a thrown exception is on its way to its handler (JS_Exception.h).
//
// A script function runs its bytecode on new locals whose scope link is its captured
// scope, with self as self and other, its arguments padded with undefined up to its
// "length", and, when its code asks for one (code flag bit 0), an Arguments object in
// locals slot 0. The locals go with the call unless the code keeps them (bit 1), has an
// Arguments object (bit 0), or a function made in the call captured them. A compiled
// script runs its compiled function on copies of the arguments. A native runs as
// (result, self, self, count, arguments) with self on the collector's context stack.
// Bound arguments ("[[BoundArgs]]") go before the call's own, and a bound this replaces
// self.

// The longest "length" a call pads its arguments to; past it nothing is padded.
constexpr int32_t JS_MAX_DECLARED_LENGTH = 0xFFFF;

// Function objects are callable; undefined, null, bool, numbers, texts and unset values
// are not; any other kind raises "unhandled type for JS_IsCallable %d".
bool JS_IsCallable(const ScriptValue* value);
bool JS_IsFunctionObject(ZBObjectBase* object);
int32_t JS_CallFunctionObject(ZBObjectBase* self, ScriptValue* result, CScriptRef* function, int32_t argc,
                              ScriptValue* args);
// JS_CallFunctionObject when the value is a function object, else 1.
int32_t JS_CallIfFunctionObject(ZBObjectBase* self, ScriptValue* result, const ScriptValue* callee, int32_t argc,
                                ScriptValue* args);
// The accessor's getter with no arguments (a script's Arguments object then has none):
// an unset getter makes the result undefined. A value that is no accessor leaves the
// result as it was.
void JS_CallGetter(ZBObjectBase* self, ScriptValue* result, const ScriptValue* accessor);
// The accessor's setter with the one value; an unset setter, or a value that is no
// accessor, does nothing.
void JS_CallSetter(ZBObjectBase* self, const ScriptValue* value, const ScriptValue* accessor);
// The own "length" of a function as a whole count, 0 when it has none or it lies past
// JS_MAX_DECLARED_LENGTH.
int32_t JS_DeclaredLength(CScriptRef* function);
// The elements object of the function's "[[BoundArgs]]", or null when it binds none.
ZBObjectBase* JS_BoundArguments(CScriptRef* function);

// An Arguments object for a call (class "Arguments", its own get-own-property hook):
// "length" the count passed (bits 6), an elements object of the larger of the function's
// "length" and that count (copies of the arguments with bits 7, then undefined), and
// unless left out "callee" = the function (bits 6).
void JS_CreateArgumentsObject(ScriptValue* out, CScriptRef* function, int32_t argc, const ScriptValue* args,
                              bool leaveOutCallee);
// The construct hook of script functions (self is the function): a new plain object
// whose prototype is the function's constructor-prototype object (none when the slot
// holds no object), on which the script then runs; its return value is dropped.
void JS_ConstructDefault(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
