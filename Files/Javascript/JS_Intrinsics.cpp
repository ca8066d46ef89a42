// The "@@" entries, their registration, the start-up of the built-in classes, the global
// built-in variable names and the accessors of instances.
#include "Files/Javascript/JS_Intrinsics.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/VM.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Array.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Date.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Json.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_String.h"
#include "Files/Object/Instance.h"
#include "Files/Script/Script.h"
#include "Files/Variable/Variable.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The cast does no pointer adjustment, so it holds only while the ZBObjectBase part of a CInstance
// lies at its very start. Null stays null.
ZBObjectBase* AsObject(CInstance* instance) { return reinterpret_cast<ZBObjectBase*>(instance); }

// ---- the global built-in variables ----

const char* const kGlobalBuiltIns[] = {
    "application_surface", "argument", "argument0", "argument1", "argument10", "argument11", "argument12",
    "argument13", "argument14", "argument15", "argument2", "argument3", "argument4", "argument5", "argument6",
    "argument7", "argument8", "argument9", "argument_count", "argument_relative", "async_load", "background_alpha",
    "background_blend", "background_color", "background_colour", "background_foreground", "background_height",
    "background_hspeed", "background_htiled", "background_index", "background_showcolor", "background_showcolour",
    "background_visible", "background_vspeed", "background_vtiled", "background_width", "background_x",
    "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width", "caption_health",
    "caption_lives", "caption_score", "current_day", "current_hour", "current_minute", "current_month",
    "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite", "debug_mode", "delta_time",
    "display_aa", "error_last", "error_occurred", "event_action", "event_number", "event_object", "event_type", "fps",
    "fps_real", "game_display_name", "game_id", "game_project_name", "game_save_id", "health", "iap_data",
    "instance_count", "instance_id", "keyboard_key", "keyboard_lastchar", "keyboard_lastkey", "keyboard_string",
    "lives", "mouse_button", "mouse_lastbutton", "mouse_x", "mouse_y", "os_browser", "os_device", "os_type",
    "os_version", "pointer_invalid", "pointer_null", "program_directory", "room", "room_caption", "room_first",
    "room_height", "room_last", "room_persistent", "room_speed", "room_width", "score", "secure_mode", "show_health",
    "show_lives", "show_score", "temp_directory", "transition_color", "transition_kind", "transition_steps",
    "undefined", "view_angle", "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed",
    "view_hview", "view_object", "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed",
    "view_wport", "view_wview", "view_xport", "view_xview", "view_yport", "view_yview",
};

// ---- what the runtime keeps ----

// The accessor of each built-in variable that is not global, by the slot id of its name;
// made at the first instance of a game.
struct InstanceAccessor {
    // Looked up with no object, so the one id serves every instance the accessor is added to.
    int32_t slotId;
    // Shared by the instances, not copied for each. JS_VisitRoots reports it, which keeps it alive
    // even while no instance refers to it.
    ZBObjectBase* accessor;
};
// Filled by MakeInstanceAccessors, read for each new instance, marked by JS_VisitRoots and emptied
// by JS_ShutdownBuiltinClasses.
std::vector<InstanceAccessor> g_instanceAccessors;
// Kept apart from the list so that a list that came out empty is not built again for every
// instance. It must be reset whenever the list is cleared, or later instances would get no
// accessors.
bool g_instanceAccessorsMade = false;

// Walks the table of built-in variables once and makes one accessor for each named entry that
// Variable_IsGlobalBuiltIn does not claim. A built-in left out of kGlobalBuiltIns therefore turns
// up as a property of every instance.
void MakeInstanceAccessors()
{
    g_instanceAccessorsMade = true;
    const int32_t count = Variable_BuiltIn_Count();
    for (int32_t i = 0; i < count; i++) {
        const BuiltinVariableRecord* record = Variable_BuiltIn_Get(i);
        if (!record || !record->name || Variable_IsGlobalBuiltIn(record->name)) continue;
        // A variable that cannot be set gets a null setter, even if its record names one.
        ZBObjectBase* accessor = JS_CreateAccessor(record->getter, record->settable ? record->setter : nullptr);
        g_instanceAccessors.push_back({Variable_GetSlotIdForName(nullptr, record->name), accessor});
    }
}

// ---- for-in iterators ----

// The walk of a for-in iterator, which its object owns (deleted with the object's slots).
struct ForInWalk : COwnedObject {
    // Holds the walk by value. Its nested walks hang off it by pointer, which is why the
    // destructor hands it to JS_PropertyIteratorRelease.
    JS_PropertyIterator walk;
    ~ForInWalk() override { JS_PropertyIteratorRelease(&walk); }
};

// The iterator's object: slot 0 the walk (an owned pointer), slots 1... the objects the
// walk has reached, which live as long as it does.
constexpr int32_t kWalkSlot = 0;

// Gives null for a value of any other kind, which the callers report as an unbalanced loop stack.
ZBObjectBase* IteratorObject(const ScriptValue* value)
{
    return ScriptValue_Kind(value) == VALUE_ITERATOR ? value->obj : nullptr;
}

// Gives null once F_Intrinsic_ForInIteratorDelete has set slot 0 to undefined, so asking a deleted
// iterator for a name ends the loop instead of touching a freed walk.
ForInWalk* WalkOf(ZBObjectBase* iterator)
{
    ScriptValue* slot = JS_FindOwnSlot(iterator, kWalkSlot);
    return slot && ScriptValue_Kind(slot) == VALUE_PTR && slot->ptr ? static_cast<ForInWalk*>(slot->ptr) : nullptr;
}

// Keeps every object of the walk's nest in the iterator's slots.
void HoldWalkedObjects(ZBObjectBase* iterator, const JS_PropertyIterator* walk)
{
    // The outermost walk's object goes to slot 1, the one nested in it to slot 2, and so on. An
    // object A whose walk has gone on to its prototype B leaves the walk in 0, A in 1 and B in 2.
    // The slots stay without gaps, which the loop in F_Intrinsic_ForInIteratorDelete relies on.
    int32_t slot = kWalkSlot + 1;
    for (const JS_PropertyIterator* at = walk; at; at = at->nested, slot++) {
        ScriptValue* held = iterator->GetVariableSlot(slot);
        // This runs after each name, and the nest seldom changes between two names, so an object
        // already in its slot is not stored again.
        if (ScriptValue_Kind(held) == VALUE_OBJECT && held->obj == at->object) continue;
        ScriptValue object = JS_ObjectValue(at->object);
        JS_StoreValue(iterator, held, &object, 0);
    }
}

// Reached when the value handed in is not an iterator, as when the loop's body left something on
// the stack above it.
void ForInLoopError()
{
    Error_Raise("For-in loop stack inbalance - expecting the iterator to be on top of the stack at this point");
}

// ---- the entries ----

void F_Print(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // The text is passed as an argument of "%s", so percent signs in it are printed and not read
    // as conversions. With no arguments an empty line of text goes out.
    DebugConsole->Output("%s", argc > 0 ? Arg_GetString(args, 0) : "");
}

// Shared by the four failure names in kIntrinsics. The first argument becomes the message of an
// ordinary raised error.
void F_TestFailed(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    Error_Raise("%s", argc > 0 ? Arg_GetString(args, 0) : "");
}

// The argument is the caller's, released by the caller: a builtin never releases one.
void F_Intrinsic_Delete(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    ScriptValue_SetUndefined(result);
}

// Stores an object as the result. A null object gives a value of kind VALUE_OBJECT with a null
// pointer, a case that F_Intrinsic_Instanceof and F_Intrinsic_ForInIterator test for.
void SetObjectResult(ScriptValue* result, ZBObjectBase* object)
{
    // The assignment below overwrites the value whole, so what the result held has to be released
    // first.
    ScriptValue_Release(result);
    *result = JS_ObjectValue(object);
}

// Builtins see self and other only when they are instances: in bytecode the frame's own
// are what this and other name, objects too.
void F_Intrinsic_This(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    // With no frame running, the self handed to the builtin is the answer.
    SetObjectResult(result, AsObject(g_VMCurrentFrame ? g_VMCurrentFrame->self : self));
}

void F_Intrinsic_Other(ScriptValue* result, CInstance*, CInstance* other, int32_t, ScriptValue*)
{
    SetObjectResult(result, AsObject(g_VMCurrentFrame ? g_VMCurrentFrame->other : other));
}

void F_Intrinsic_GlobalScope(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetObjectResult(result, g_pGlobal);
}

void F_Intrinsic_Null(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Null is a kind of its own, apart from undefined and from an object value with a null
    // pointer.
    ScriptValue_Release(result);
    *result = JS_Value(VALUE_NULL);
}

// Makes a plain VALUE_ARRAY value, not the array object that F_Intrinsic_NewArray makes. Argument
// i becomes element i, and no arguments give an empty array.
void F_Intrinsic_NewLUMArray(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue_Release(result);
    result->flags = 0;
    // The kind is in place before CountedArray_New receives the value. The arguments are read
    // after the release above, so the result must not be one of them.
    result->kind = VALUE_ARRAY;
    result->arr = CountedArray_New(result);
    for (int32_t i = 0; i < argc; i++) ScriptValue_SetArrayElement(result, &args[i], i);
}

// Takes the setter first and the getter second. A missing argument counts as undefined, so a call
// with one argument makes a property with a setter and no getter.
void F_Intrinsic_NewProperty(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* accessor = JS_NewAccessorObject();
    // A function the slot's payload, or none: any other value holds no object.
    auto set = [accessor](int32_t which, const ScriptValue* value) {
        // The slot belongs to an accessor made just above, so it is overwritten without releasing
        // anything.
        ScriptValue* slot = accessor->GetVariableSlot(which);
        *slot = JS_Value(VALUE_ACCESSOR);
        slot->obj = ScriptValue_Kind(value) == VALUE_OBJECT ? value->obj : nullptr;
        // The function is stored directly and not through JS_StoreValue, so the collector has to
        // be told here of the new reference from the accessor.
        if (slot->obj) GC_WriteBarrier(accessor, slot->obj);
    };
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    set(JS_ACCESSOR_GETTER, argc > 1 ? &args[1] : &undefined);
    set(JS_ACCESSOR_SETTER, argc > 0 ? &args[0] : &undefined);
    SetObjectResult(result, accessor);
}

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    // Passed on to Function_Add. It does not tell how many arguments an entry reads: @@NewObject@@
    // is listed with 0 and goes by the argc of the call.
    int32_t argumentCount;
};

// Function_RegisterIntrinsics adds the rows from top to bottom, so the place of a row is the order
// of its registration.
const Registration kIntrinsics[] = {
    {"$PRINT", F_Print, 1},
    {"$FAIL", F_TestFailed, 1},
    {"$ERROR", F_TestFailed, 1},
    {"ERROR", F_TestFailed, 1},
    {"testFailed", F_TestFailed, 1},
    {"@@typeof@@", F_Intrinsic_Typeof, 1},
    {"@@new@@", F_Intrinsic_New, 1},
    {"@@delete@@", F_Intrinsic_Delete, 1},
    {"@@try_hook@@", F_Intrinsic_TryHook, 2},
    {"@@try_unhook@@", F_Intrinsic_TryUnhook, 0},
    {"@@throw@@", F_Intrinsic_Throw, 1},
    {"@@finish_catch@@", F_Intrinsic_FinishCatch, 0},
    {"@@finish_finally@@", F_Intrinsic_FinishFinally, 0},
    {"@@script_ref@@", F_Intrinsic_ScriptRef, 0},
    {"@@instanceof@@", F_Intrinsic_Instanceof, 2},
    {"@@This@@", F_Intrinsic_This, 0},
    {"@@Null@@", F_Intrinsic_Null, 0},
    {"@@Other@@", F_Intrinsic_Other, 0},
    {"@@GlobalScope@@", F_Intrinsic_GlobalScope, 0},
    {"@@NewLUMArray@@", F_Intrinsic_NewLUMArray, 0},
    {"@@NewArray@@", F_Intrinsic_NewArray, 0},
    {"@@NewObject@@", F_Intrinsic_NewObject, 0},
    {"@@NewProperty@@", F_Intrinsic_NewProperty, 0},
    {"@@ForInIterator@@", F_Intrinsic_ForInIterator, 0},
    {"@@ForInIteratorGetNext@@", F_Intrinsic_ForInIteratorGetNext, 0},
    {"@@ForInIteratorDelete@@", F_Intrinsic_ForInIteratorDelete, 0},
};
} // namespace

// Null answers "object", as in JavaScript, and a call without arguments answers "undefined". Kinds
// with no case, such as VALUE_ARRAY and VALUE_ITERATOR, answer "[[unknown]]".
void F_Intrinsic_Typeof(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const char* name = "undefined";
    switch (argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNSET) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: name = "number"; break;
    case VALUE_STRING: name = "string"; break;
    case VALUE_UNDEFINED:
    case VALUE_UNSET: name = "undefined"; break;
    case VALUE_OBJECT: name = JS_IsFunctionObject(args[0].obj) ? "function" : "object"; break;
    case VALUE_NULL: name = "object"; break;
    case VALUE_BOOL: name = "boolean"; break;
    default: name = "[[unknown]]"; break;
    }
    ScriptValue_AssignString(result, name);
}

// args[0] is the constructor and the rest are its arguments. The checks run from the loosest to
// the strictest, and each throws before the result is touched.
void F_Intrinsic_New(ScriptValue* result, CInstance*, CInstance* other, int32_t argc, ScriptValue* args)
{
    const uint32_t kind = argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNSET;
    if (kind == VALUE_UNSET) return JS_ThrowReferenceError("Trying to find a constructor which does not exist");
    if (kind != VALUE_OBJECT) return JS_ThrowTypeError("Trying to construct something which isn't an object");
    if (!JS_IsFunctionObject(args[0].obj)) return JS_ThrowTypeError("Trying to construct something that isn't a function");
    // The cast is valid because JS_IsFunctionObject has just accepted the object.
    auto* function = static_cast<CScriptRef*>(args[0].obj);
    if (!function->m_construct)
        return JS_ThrowTypeError("Trying to construct something that does not have a constructor");
    ContextStack_Push(function);
    // The constructor gets the function object itself as self and writes the new object to the
    // result. A call with argc 3 hands it 2 arguments, starting at args[1].
    function->m_construct(result, reinterpret_cast<CInstance*>(function), other, argc - 1, args + 1);
    ContextStack_Pop();
}

// The operands come in reverse: for "x instanceof F", args[0] is F and args[1] is x. The test
// itself belongs to the function's m_hasInstance.
void F_Intrinsic_Instanceof(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc < 2) return;
    if (ScriptValue_Kind(&args[1]) == VALUE_UNSET) return JS_ThrowReferenceError("lhs of instanceof does not exist");
    if (ScriptValue_Kind(&args[0]) == VALUE_UNSET) return JS_ThrowReferenceError("rhs of instanceof does not exist");
    // Set before the remaining checks, so that a right side with a null object pointer simply
    // answers false.
    ScriptValue_SetBool(result, false);
    if (ScriptValue_Kind(&args[0]) != VALUE_OBJECT)
        return JS_ThrowTypeError("Trying to look for instances of something which isn't an object");
    if (!args[0].obj) return;
    if (!JS_IsFunctionObject(args[0].obj))
        return JS_ThrowTypeError("Trying to find instances of something which isn't a function (2)");
    auto* function = static_cast<CScriptRef*>(args[0].obj);
    if (!function->m_hasInstance)
        return JS_ThrowTypeError("Trying to find instances of something which isn't a function (1)");
    // The answer has three values: 1 for an instance, 2 for a left side that is not an object,
    // which throws, and anything else for false.
    const int32_t answer = function->m_hasInstance(function, &args[1]);
    if (answer == 2) return JS_ThrowTypeError("Left-hand side of instanceof is not an object");
    ScriptValue_SetBool(result, answer == 1);
}

void F_Intrinsic_ScriptRef(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc < 1) return;
    // Script functions are numbered from FUNCTION_SCRIPT_BASE, so an argument of
    // FUNCTION_SCRIPT_BASE + 3 names script 3. When no script has the index, the result is left as
    // it was.
    CScript* script = Script_GetByIndex(Arg_GetInt32(args, 0) - FUNCTION_SCRIPT_BASE);
    if (!script) return;
    ScriptValue_Release(result);
    JS_NewScriptFunction(result, script, true);
}

void F_Intrinsic_NewArray(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ScriptValue_Release(result);
    // Room is asked for at least 8 elements: 3 arguments ask for 8, 20 arguments ask for 20.
    JS_NewArrayObject(result, uint32_t(std::max(8, argc)));
    // The elements live in an object of their own behind the array object, and that one is filled
    // and stands on the context stack meanwhile.
    ZBObjectBase* elements = JS_ArrayElements(result->obj);
    ContextStack_Push(elements);
    for (int32_t i = 0; i < argc; i++) JS_ArraySetElement(elements, uint32_t(i), &args[i]);
    ContextStack_Pop();
}

void F_Intrinsic_NewObject(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // Data files are outside input: a name without its value is refused, not read past.
    if (argc % 2) return Error_Raise("@@NewObject@@ takes names and values in pairs, not %d arguments", argc);
    // Comes after the check of the count, so a refused call leaves the result unchanged.
    ScriptValue_Release(result);
    JS_NewPlainObject(result);
    ZBObjectBase* object = result->obj;
    ContextStack_Push(object);
    // Names stand at even places with their values right after them: for "a", 1, "b", 2 the loop
    // runs with i 0 and 2. A name given twice finds the same slot again, so the later value stays.
    for (int32_t i = 0; i < argc; i += 2) {
        ScriptValue* slot = object->GetVariableSlot(Variable_GetSlotIdForName(object, Arg_GetString(args, i)));
        JS_StoreValue(object, slot, &args[i + 1], JS_ATTRIBUTES);
    }
    ContextStack_Pop();
}

// Undefined, null and an object value with no object give undefined in place of an iterator. Other
// values are first turned into objects, and one that cannot be throws TypeError.
void F_Intrinsic_ForInIterator(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const uint32_t kind = argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNSET;
    if (kind == VALUE_UNDEFINED || kind == VALUE_NULL || kind == VALUE_UNSET ||
        (kind == VALUE_OBJECT && !args[0].obj)) {
        ScriptValue_SetUndefined(result);
        return;
    }
    ScriptValue object;
    if (F_JS_ToObject(&object, &args[0]) != 0)
        return JS_ThrowTypeError("Cannot convert argument of for-in loop to an object");
    ZBObjectBase* iterator = GC_AllocObject(0, VALUE_UNSET, false);
    iterator->m_className = "[[ForInIterator]]";
    ContextStack_Push(iterator);
    auto* walk = new ForInWalk;
    JS_EnumerableIteratorInit(&walk->walk, object.obj);
    // Set after the init and before the first step, so the loop also yields names inherited from
    // the prototypes.
    walk->walk.includePrototypes = true;
    ScriptValue owned = JS_Value(VALUE_PTR);
    owned.ptr = walk;
    *iterator->GetVariableSlot(kWalkSlot) = owned;
    // The flag makes the slot the owner of the walk: releasing the slot deletes it, and no other
    // code here does.
    iterator->GetVariableSlot(kWalkSlot)->flags = VALUE_FLAG_OWNED;
    // Holds the first object before any name is asked for, since the walk may be the one thing
    // that still refers to it.
    HoldWalkedObjects(iterator, &walk->walk);
    ContextStack_Pop();
    // The result changes once the iterator is complete, so it never shows one without its walk.
    ScriptValue_Release(result);
    *result = JS_Value(VALUE_ITERATOR);
    result->obj = iterator;
}

void F_Intrinsic_ForInIteratorGetNext(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* iterator = argc > 0 ? IteratorObject(&args[0]) : nullptr;
    if (!iterator) return ForInLoopError();
    // Undefined is what tells the loop to end, so it is set ahead of both cases that return early:
    // no walk left, or no name left.
    ScriptValue_SetUndefined(result);
    ForInWalk* walk = WalkOf(iterator);
    ScriptValue name;
    if (!walk || !JS_PropertyIteratorNext(&walk->walk, &name)) return;
    // The step may have moved on to another object, such as a prototype, which must be held before
    // the script's code runs again.
    HoldWalkedObjects(iterator, &walk->walk);
    *result = name;
}

void F_Intrinsic_ForInIteratorDelete(ScriptValue*, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    const uint32_t kind = argc > 0 ? ScriptValue_Kind(&args[0]) : VALUE_UNSET;
    // A loop over undefined or null got undefined for its iterator, so its closing call has
    // nothing to free and is no error.
    if (kind == VALUE_UNDEFINED) return;
    ZBObjectBase* iterator = argc > 0 ? IteratorObject(&args[0]) : nullptr;
    if (!iterator) return ForInLoopError();
    // The walk and the objects it held go now; the iterator's object with its last reference.
    for (int32_t slot = kWalkSlot; ScriptValue* held = JS_FindOwnSlot(iterator, slot); slot++)
        ScriptValue_SetUndefined(held);
}

void Function_RegisterIntrinsics()
{
    for (const Registration& r : kIntrinsics) Function_Add(r.name, r.implementation, r.argumentCount, true);
}

// The match is exact and case-sensitive, and null is no global. The table is not strictly sorted
// ("view_camera" follows "view_surface_id"), so it is searched from end to end.
bool Variable_IsGlobalBuiltIn(const char* name)
{
    if (!name) return false;
    for (const char* global : kGlobalBuiltIns)
        if (std::strcmp(global, name) == 0) return true;
    return false;
}

// Puts the same accessor objects into each instance, under the slot ids of their names. The first
// call after a start or a shutdown also makes them.
void JS_AddInstanceAccessors(CInstance* instance)
{
    if (!g_instanceAccessorsMade) MakeInstanceAccessors();
    ContextStack_Push(instance);
    for (const InstanceAccessor& a : g_instanceAccessors) {
        ScriptValue accessor = JS_ObjectValue(a.accessor);
        JS_StoreValue(instance, instance->GetVariableSlot(a.slotId), &accessor, JS_ATTRIBUTES);
    }
    ContextStack_Pop();
}

void JS_InitBuiltinClasses()
{
    // Clears the prototypes and accessors of an earlier game first, so that none of its objects is
    // taken for one of the new game's.
    JS_ShutdownBuiltinClasses();
    JS_InitFunctionClass();
    JS_InitGlobalObject();
    JS_InitObjectClass();
    JS_InitArrayClass();
    JS_InitStringClass();
    JS_InitMathObject();
    JS_InitBooleanClass();
    JS_AddErrorConstructors();
    JS_InitNumberClass();
    JS_InitDateClass();
    JS_InitRegExpClass();
    JS_InitJSONClass();
}

// Drops the pointers without freeing the objects. A prototype added to the runtime belongs both in
// this list and in that of JS_VisitRoots.
void JS_ShutdownBuiltinClasses()
{
    for (ZBObjectBase** prototype : {&g_JSObjectPrototype, &g_JSFunctionPrototype, &g_JSArrayPrototype,
                                     &g_JSBooleanPrototype, &g_JSNumberPrototype, &g_JSStringPrototype,
                                     &g_JSRegExpPrototype, &g_JSLmObject, &g_JSDatePrototype})
        *prototype = nullptr;
    for (ZBObjectBase*& prototype : g_JSErrorPrototypes) prototype = nullptr;
    JS_ReleaseStringUnitsCache();
    g_instanceAccessors.clear();
    // Goes with the clearing above: the next instance then makes accessors afresh.
    g_instanceAccessorsMade = false;
}

// Hands each object to the visitor along with the caller's context, untouched. Prototypes are null
// before the set-up and after the shutdown, so those are skipped.
void JS_VisitRoots(void (*visit)(ZBObjectBase* object, void* context), void* context)
{
    for (ZBObjectBase* object : {g_JSObjectPrototype, g_JSFunctionPrototype, g_JSArrayPrototype, g_JSBooleanPrototype,
                                 g_JSNumberPrototype, g_JSStringPrototype, g_JSRegExpPrototype, g_JSLmObject,
                                 g_JSDatePrototype})
        if (object) visit(object, context);
    for (ZBObjectBase* prototype : g_JSErrorPrototypes)
        if (prototype) visit(prototype, context);
    for (const InstanceAccessor& a : g_instanceAccessors) visit(a.accessor, context);
    // A thrown value may be a number or a string, which has no object to mark.
    if (ScriptValue_HoldsObject(JS_ExceptionValue())) visit(JS_ExceptionValue()->obj, context);
}
