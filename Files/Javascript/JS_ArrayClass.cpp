// Array.prototype and the Array constructor.
//
// Two families of methods. The elements-object methods work on the elements object of
// this; since a callback or comparator may grow or shrink the array under them, they
// read the elements object again after every call and bound each access by its current
// count, and sort works on a copy of the slots. The generic methods read "length" and
// read and write elements as properties named by their index, so they serve any object;
// a "length" past the longest array is refused with RangeError "NoMessage".
#include "Files/Code/Arguments.h"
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

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The longest text join and toLocaleString build.
constexpr size_t kJoinTextLimit = size_t(64) << 20;
// The deepest arrays within arrays they join.
constexpr size_t kJoinDepthLimit = 256;

// Ten digits and the terminator hold the largest 32-bit index, 4294967295, well inside the 16
// bytes. The callers use text straight from a temporary, which lives until the end of the full
// call expression, so the pointer must not be kept past that call.
struct IndexName {
    char text[16];
    explicit IndexName(uint32_t index) { std::snprintf(text, sizeof text, "%u", index); }
};

// Null means there is no this object or nothing in its elements slot. Most callers treat that as
// an empty array; Array_Unshift throws a TypeError instead.
ZBObjectBase* ElementsOf(CInstance* self)
{
    ZBObjectBase* object = JS_ThisObject(self);
    return object ? JS_InternalObject(object, JS_SLOT_ELEMENTS) : nullptr;
}

uint32_t CountOf(CInstance* self)
{
    ZBObjectBase* elements = ElementsOf(self);
    return elements ? elements->m_slotCount : 0;
}

// A counted copy of element i as it stands now; unset past the current count.
ScriptValue ElementCopy(CInstance* self, uint32_t i)
{
    // Starting from unset makes an index past the current count look like a hole. If a callback
    // cuts an array of 5 down to 2, indices 2 to 4 come back unset and Visit and Reduce pass over
    // them. The caller owns the copy and releases it.
    ScriptValue copy = JS_Value(VALUE_UNSET);
    ZBObjectBase* elements = ElementsOf(self);
    if (elements && i < elements->m_slotCount) Op_CopyValue(&copy, &elements->m_slots[i]);
    return copy;
}

// Keeps an object on the collector's context stack while it lives.
struct ContextGuard {
    // A null object is allowed and pushes nothing, so a caller can declare the guard
    // unconditionally. The destructor pops whatever is on top, so pushes made while a guard lives
    // must be popped again before its scope ends.
    explicit ContextGuard(ZBObjectBase* object) : pushed(object != nullptr)
    {
        if (pushed) ContextStack_Push(object);
    }
    ~ContextGuard()
    {
        if (pushed) ContextStack_Pop();
    }
    // A copied guard would pop a second time for a single push.
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;
    const bool pushed;
};

void ReleaseAll(ScriptValue* values, int32_t count)
{
    for (int32_t i = 0; i < count; i++) ScriptValue_Release(&values[i]);
}

// ---- generic access ----

// "length" as an unsigned 32-bit count; false with a RangeError past the longest array,
// or with an exception on its way.
bool LengthOf(ZBObjectBase* object, uint32_t* length)
{
    ScriptValue value = JS_Value(VALUE_UNDEFINED);
    // Fetching the property can leave an exception on its way, which is why JS_Unwinding is asked
    // before the value is converted and again before the count is used. When the result is false,
    // the caller must not use *length.
    JS_GetPropertyValue(object, &value, "length");
    *length = JS_Unwinding() ? 0 : Arg_GetUInt32(&value, 0);
    ScriptValue_Release(&value);
    if (JS_Unwinding()) return false;
    if (*length > JS_ARRAY_MAX_LENGTH) {
        JS_ThrowRangeError("NoMessage");
        return false;
    }
    return true;
}

// An element that holds undefined exists; only the unset kind counts as a hole. The looked-up
// value is released here, so callers that need it fetch it again with Read.
bool Exists(ZBObjectBase* object, uint32_t index)
{
    ScriptValue value = JS_Value(VALUE_UNSET);
    JS_GetProperty(object, &value, IndexName(index).text);
    const bool exists = ScriptValue_Kind(&value) != VALUE_UNSET;
    ScriptValue_Release(&value);
    return exists;
}

// The caller owns the value: it either releases it or hands it to JS_SetResult, as Array_Pop and
// Array_Shift do. A hole cannot be told apart reliably here, so the generic methods ask Exists
// first.
ScriptValue Read(ZBObjectBase* object, uint32_t index)
{
    ScriptValue value = JS_Value(VALUE_UNSET);
    JS_GetPropertyValue(object, &value, IndexName(index).text);
    return value;
}

// Writes throw when refused, as the methods' own steps have it: a locked array stops the
// method where its lock holds.
void Write(ZBObjectBase* object, double index, const ScriptValue* value)
{
    // The index is a double because a length plus new items can pass 32 bits. The format prints it
    // whole, without exponent or fraction, so 4294967296 keeps its own name instead of wrapping to
    // 0.
    char name[32];
    std::snprintf(name, sizeof name, "%.0f", index);
    JS_Put(object, value, name, true);
}

void WriteLength(ZBObjectBase* object, double length)
{
    const ScriptValue value = JS_RealValue(length);
    JS_Put(object, &value, "length", true);
}

void Delete(ZBObjectBase* object, uint32_t index)
{
    ScriptValue deleted;
    JS_DefaultDeleteProperty(object, &deleted, IndexName(index).text, true);
    ScriptValue_Release(&deleted);
}

// Index from to index to: written when it exists, else the target deleted.
void Move(ZBObjectBase* object, uint32_t from, uint32_t to)
{
    // Holes travel as holes. Without the delete branch, a missing source would leave the target's
    // old value in place, and it would appear twice after a shift.
    if (Exists(object, from)) {
        ScriptValue value = Read(object, from);
        Write(object, to, &value);
        ScriptValue_Release(&value);
    } else {
        Delete(object, to);
    }
}

// A relative position clamped to 0..length.
uint32_t Clamp(int32_t position, uint32_t length)
{
    // With length 5, position -2 gives 3, -9 gives 0 and 9 gives 5. The sum is done in 64 bits
    // because an unsigned 32-bit length does not fit a signed 32-bit one.
    if (position < 0) return uint32_t(std::max<int64_t>(int64_t(length) + position, 0));
    return std::min(uint32_t(position), length);
}

// Defines the array's element with a copy of the value, bits 7.
void DefineElement(ZBObjectBase* array, uint32_t index, const ScriptValue* value)
{
    // Only the flags of this local struct change; the caller's value stays as it was and the
    // caller still releases it.
    ScriptValue descriptor = *value;
    descriptor.flags = JS_ATTRIBUTES;
    JS_DefineOwnProperty(array, IndexName(index).text, &descriptor, false);
}

// The array belongs to *result, and the returned pointer is merely borrowed from it. Callers that
// fill the array therefore must not release it.
ZBObjectBase* NewArrayResult(ScriptValue* result, uint32_t capacity = 0)
{
    ScriptValue array;
    JS_NewArrayObject(&array, capacity);
    JS_SetResult(result, array);
    return array.obj;
}

// ---- the constructor ----

void Array_Construct(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // A single number is a length, anything else is a list of elements: Array(3) has length 3,
    // Array("3") has one element and Array(3, 4) has two.
    const uint32_t kind = argc == 1 ? ScriptValue_Kind(&args[0]) : VALUE_UNSET;
    if (kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64) {
        const double n = kind == VALUE_REAL ? args[0].real : kind == VALUE_INT32 ? args[0].i32 : double(args[0].i64);
        // Refuses -1, 1.5 and 4294967296. NaN fails the first comparison and infinity the second,
        // so only whole values that fit reach the cast to uint32_t.
        const bool valid = n >= 0 && n <= 4294967295.0 && n == std::trunc(n);
        NewArrayResult(result, valid ? uint32_t(n) : 0);
        if (!valid) JS_ThrowRangeError("NoMessage");
        return;
    }
    ZBObjectBase* array = NewArrayResult(result, uint32_t(argc));
    ZBObjectBase* elements = JS_ArrayElements(array);
    for (int32_t i = 0; i < argc; i++)
        if (!JS_ArraySetElement(elements, uint32_t(i), &args[i])) return;
}

void Array_IsArray(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // The kind is tested first because obj means something only for an object value. No argument
    // at all gives false.
    const bool array = argc > 0 && ScriptValue_Kind(&args[0]) == VALUE_OBJECT && JS_HasClass(args[0].obj, "Array");
    JS_SetResult(result, JS_BoolValue(array));
}

// ---- text ----

// join, and with toLocale toLocaleString: the elements' texts between the separators, a
// missing element taking the separator after it along.
void JoinElements(ScriptValue* result, ZBObjectBase* object, const std::string& separator, bool toLocale)
{
    const char* elementFailure = toLocale ? "Array.toLocaleString : toString on element caused exception"
                                          : "Array.join : toString on element caused exception";
    uint32_t length;
    if (!LengthOf(object, &length)) return;
    std::string text;
    // For 1, hole, 2 the text grows as "1", then "1,", then "1,2", since the hole suppresses the
    // separator that follows it. With undefined in place of the hole both separators stay, giving
    // "1,,2".
    bool previousMissing = false;
    for (uint32_t k = 0; k < length; k++) {
        if (k > 0 && !previousMissing) text += separator;
        // Tested once per index after the separator is added, so the finished text can pass the
        // limit by its last element. The test also ends a walk over a huge length whose elements
        // are all undefined, where nothing but separators accumulates.
        if (text.size() > kJoinTextLimit) return JS_ThrowRangeError("NoMessage");
        ScriptValue value = Read(object, k);
        const uint32_t kind = ScriptValue_Kind(&value);
        previousMissing = kind == VALUE_UNSET;
        // The read itself may have raised; the value is released and the exception is left to
        // travel on.
        if (JS_Unwinding()) return ScriptValue_Release(&value);
        if (kind == VALUE_UNSET || kind == VALUE_UNDEFINED || kind == VALUE_NULL) continue;
        ScriptValue part = JS_Value(VALUE_UNDEFINED);
        int32_t status;
        if (toLocale) {
            ScriptValue wrapper;
            status = F_JS_ToObject(&wrapper, &value);
            if (status == 0) {
                // The wrapper stays on the context stack while toLocaleString is fetched and
                // called, since that may run script code. The pop comes before the release so that
                // the stack never names an object already let go.
                ContextStack_Push(wrapper.obj);
                ScriptValue method = JS_Value(VALUE_UNSET);
                JS_GetPropertyValue(wrapper.obj, &method, "toLocaleString");
                if (!JS_Unwinding() && JS_IsCallable(&method) && JS_CallIfFunctionObject(wrapper.obj, &part, &method, 0, nullptr) == 0)
                    ScriptValue_AssignString(&part, Arg_GetString(&part, 0));
                ScriptValue_Release(&method);
                ContextStack_Pop();
                ScriptValue_Release(&wrapper);
                // Only an exception ends the join here. If the method is not callable, part stays
                // undefined and the element adds no text.
                status = JS_Unwinding() ? 2 : 0;
            }
        } else {
            status = JS_ToString(&part, &value);
        }
        ScriptValue_Release(&value);
        // Status 1 is a failure that nobody has reported yet, so the TypeError is thrown here. For
        // other failures an exception is already on its way and must not be replaced by a second
        // one.
        if (status != 0) {
            if (status == 1) JS_ThrowTypeError(elementFailure);
            return;
        }
        if (ScriptValue_Kind(&part) == VALUE_STRING) text += ScriptValue_GetStringText(&part);
        ScriptValue_Release(&part);
    }
    // The result is written only after the last element, so the error returns above leave it
    // untouched.
    ScriptValue_AssignString(result, text.c_str());
}

void Join(ScriptValue* result, ZBObjectBase* object, const std::string& separator, bool toLocale)
{
    // An array that holds itself joins there to the empty text; nesting past the bound is
    // refused, not a stack overflow.
    static std::vector<ZBObjectBase*> joining;
    // Turning an element into text can come back here for an inner array. For a = [1, a] the inner
    // call yields "" and the whole text is "1,". The list is shared by join and toLocaleString, so
    // a cycle that mixes the two is caught as well.
    if (std::find(joining.begin(), joining.end(), object) != joining.end()) return ScriptValue_AssignString(result, "");
    if (joining.size() >= kJoinDepthLimit) return JS_ThrowRangeError("NoMessage");
    // The object is listed only while it is being joined, so an array that appears twice side by
    // side is joined both times. Errors inside JoinElements come back as a plain return, so the
    // pop below runs for them too.
    joining.push_back(object);
    JoinElements(result, object, separator, toLocale);
    joining.pop_back();
}

void Array_Join(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    // The comma stands only when no argument is given; an argument that is undefined is converted
    // to text like any other.
    std::string separator = ",";
    if (argc > 0) {
        ScriptValue text;
        if (int32_t status = JS_ToString(&text, &args[0]); status != 0) {
            if (status == 1) JS_ThrowTypeError("Array.join : toString on seperator caused exception");
            return;
        }
        // The text is copied into the string before its value is released, because the pointer
        // belongs to that value.
        separator = ScriptValue_GetStringText(&text);
        ScriptValue_Release(&text);
    }
    if (ZBObjectBase* object = JS_ThisObject(self)) Join(result, object, separator, false);
}

void Array_ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    if (ZBObjectBase* object = JS_ThisObject(self)) Join(result, object, ",", true);
}

void Array_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    ScriptValue join = JS_Value(VALUE_UNSET);
    // join is looked up on the object by name at run time, so a script's own join takes part. If
    // it is no function object, the general object text is used instead.
    if (object) JS_GetPropertyValue(object, &join, "join");
    if (!JS_Unwinding() && JS_IsCallable(&join) && join.obj && JS_IsFunctionObject(join.obj))
        JS_CallFunctionObject(object, result, static_cast<CScriptRef*>(join.obj), 0, nullptr);
    else if (!JS_Unwinding())
        JS_ObjectToStringText(object, result);
    // Released only after the call, so the function stays held while it runs.
    ScriptValue_Release(&join);
}

void Array_Concat(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* array = NewArrayResult(result);
    ZBObjectBase* elements = JS_ArrayElements(array);
    uint32_t n = 0;
    // Item -1 stands for this, so this and the arguments go through the same steps, in that order.
    for (int32_t item = -1; item < argc; item++) {
        const ScriptValue value = item < 0 ? JS_ObjectValue(JS_ThisObject(self)) : args[item];
        if (ScriptValue_Kind(&value) == VALUE_OBJECT && JS_HasClass(value.obj, "Array")) {
            ZBObjectBase* source = JS_ArrayElements(value.obj);
            // The unset test comes first in the condition, so n moves on only for filled slots and
            // the result has no gaps: 1, hole, 3 followed by an array of 4 gives 1, 3, 4.
            for (uint32_t i = 0; source && i < source->m_capacity; i++)
                if (ScriptValue_Kind(&source->m_slots[i]) != VALUE_UNSET &&
                    !JS_ArraySetElement(elements, n++, &source->m_slots[i]))
                    return;
            continue;
        }
        // Whatever is not an Array goes in as its text: an array of 1 with concat(2) gives the
        // number 1 and the string "2".
        ScriptValue text;
        if (int32_t status = JS_ToString(&text, &value); status != 0) {
            if (status == 1) JS_ThrowTypeError("Array.concat : toString on element caused exception");
            return;
        }
        // The outcome is kept in a flag so that the text is released whether or not the store
        // succeeded.
        const bool stored = JS_ArraySetElement(elements, n++, &text);
        ScriptValue_Release(&text);
        if (!stored) return;
    }
}

// ---- generic changes ----

void Array_Pop(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    uint32_t length;
    if (!object || !LengthOf(object, &length)) return;
    // This is the answer for an empty array, where nothing is deleted and the length is not
    // written.
    JS_SetResult(result, JS_Value(VALUE_UNDEFINED));
    if (length == 0) return;
    // The result takes over the value's reference before the element is deleted, so the value
    // outlives its slot.
    JS_SetResult(result, Read(object, length - 1));
    if (JS_Unwinding()) return;
    Delete(object, length - 1);
    if (!JS_Unwinding()) WriteLength(object, length - 1);
}

void Array_Push(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = JS_ThisObject(self);
    if (!object) return;
    // One value pushed on a real Array goes straight to its current end, without reading or
    // writing "length" by name. Several values, or an object of another class, take the generic
    // steps below.
    if (argc == 1 && JS_HasClass(object, "Array")) {
        ZBObjectBase* elements = JS_ArrayElements(object);
        if (!elements || !JS_ArrayPutElement(object, elements->m_slotCount, &args[0], true)) return;
        return JS_SetResult(result, JS_RealValue(elements->m_slotCount));
    }
    uint32_t length;
    if (!LengthOf(object, &length)) return;
    double at = length;
    // The index runs as a double, so it cannot wrap when the length is near the 32-bit limit. With
    // no arguments the loop does nothing and the length is written back and returned unchanged.
    for (int32_t i = 0; i < argc && !JS_Unwinding(); i++, at++) Write(object, at, &args[i]);
    if (JS_Unwinding()) return;
    WriteLength(object, at);
    JS_SetResult(result, JS_RealValue(at));
}

void Array_Reverse(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    uint32_t length;
    if (!object || !LengthOf(object, &length)) return;
    // With length 5 this swaps 0 with 4 and 1 with 3; the middle element of an odd length stays
    // where it is.
    for (uint32_t lower = 0; lower < length / 2 && !JS_Unwinding(); lower++) {
        const uint32_t upper = length - lower - 1;
        // Both existence tests and both reads come before the first write, because each write
        // changes what the other side would see.
        const bool lowerExists = Exists(object, lower), upperExists = Exists(object, upper);
        ScriptValue lowerValue = Read(object, lower), upperValue = Read(object, upper);
        if (lowerExists) Write(object, upper, &lowerValue);
        if (upperExists) Write(object, lower, &upperValue);
        // A value facing a hole changes sides and its old place becomes the hole. Two holes facing
        // each other need no change.
        if (lowerExists && !upperExists) Delete(object, lower);
        if (upperExists && !lowerExists) Delete(object, upper);
        ScriptValue_Release(&lowerValue);
        ScriptValue_Release(&upperValue);
    }
    if (!JS_Unwinding()) JS_SetResult(result, JS_ObjectValue(object));
}

void Array_Shift(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    uint32_t length;
    if (!object || !LengthOf(object, &length)) return;
    JS_SetResult(result, JS_Value(VALUE_UNDEFINED));
    // The length is written even when it is 0, unlike in Array_Pop, which then leaves the object
    // alone.
    if (length == 0) return WriteLength(object, 0);
    JS_SetResult(result, Read(object, 0));
    // The walk goes upward, so each target has already been moved away or returned. For 1, hole,
    // 3: index 0 is deleted, 3 goes to index 1, then index 2 is deleted and the length becomes 2.
    for (uint32_t k = 1; k < length && !JS_Unwinding(); k++) Move(object, k, k - 1);
    if (!JS_Unwinding()) Delete(object, length - 1);
    if (!JS_Unwinding()) WriteLength(object, length - 1);
}

void Array_Slice(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = JS_ThisObject(self);
    // The array is made before the length is read, so the result already holds an array when the
    // length is refused.
    ZBObjectBase* array = NewArrayResult(result);
    uint32_t length;
    if (!object || !LengthOf(object, &length)) return;
    const uint32_t start = Clamp(argc > 0 ? Arg_GetInt32(args, 0) : 0, length);
    const uint32_t end = argc > 1 ? Clamp(Arg_GetInt32(args, 1), length) : length;
    // n advances with k even over a hole, so holes keep their relative place. With length 5,
    // slice(-3, -1) runs from 2 up to 4 and copies indices 2 and 3 to 0 and 1. A start at or past
    // the end gives an empty array.
    for (uint32_t k = start, n = 0; k < end && !JS_Unwinding(); k++, n++) {
        if (!Exists(object, k)) continue;
        ScriptValue value = Read(object, k);
        DefineElement(array, n, &value);
        ScriptValue_Release(&value);
    }
}

void Array_Splice(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* object = JS_ThisObject(self);
    ZBObjectBase* removed = NewArrayResult(result);
    uint32_t length;
    if (!object || !LengthOf(object, &length)) return;
    const uint32_t start = Clamp(argc > 0 ? Arg_GetInt32(args, 0) : 0, length);
    // A negative count becomes 0 and a missing one deletes nothing. With length 5, splice(1, 9)
    // deletes 4. Clamp keeps start within the length, so the subtraction cannot wrap.
    const uint32_t deleteCount =
        std::min(uint32_t(std::max(argc > 1 ? Arg_GetInt32(args, 1) : 0, 0)), length - start);
    const uint32_t itemCount = argc > 2 ? uint32_t(argc - 2) : 0;
    // The removed elements are copied out before the tail moves, since the moves below overwrite
    // them.
    for (uint32_t k = 0; k < deleteCount && !JS_Unwinding(); k++) {
        if (!Exists(object, start + k)) continue;
        ScriptValue value = Read(object, start + k);
        DefineElement(removed, k, &value);
        ScriptValue_Release(&value);
    }
    // The tail moves down, lowest index first, so no source is overwritten before it is read. With
    // length 5, start 1, 2 deleted and 1 inserted: 3 goes to 2, 4 goes to 3, then index 4 is
    // deleted.
    if (itemCount < deleteCount) {
        for (uint32_t k = start; k < length - deleteCount && !JS_Unwinding(); k++)
            Move(object, k + deleteCount, k + itemCount);
        for (uint32_t k = length; k > length - deleteCount + itemCount && !JS_Unwinding(); k--) Delete(object, k - 1);
    } else if (itemCount > deleteCount) {
        // The tail moves up, so the highest index goes first. With length 5, start 1, 1 deleted
        // and 3 inserted: 4 goes to 6, 3 to 5 and 2 to 4, which frees 1 to 3 for the items.
        for (uint32_t k = length - deleteCount; k > start && !JS_Unwinding(); k--)
            Move(object, k + deleteCount - 1, k + itemCount - 1);
    }
    for (uint32_t i = 0; i < itemCount && !JS_Unwinding(); i++) Write(object, double(start) + i, &args[i + 2]);
    // Computed as a double, so a sum past 32 bits reaches the length write whole.
    if (!JS_Unwinding()) WriteLength(object, double(length) - deleteCount + itemCount);
}

// ---- elements-object methods ----

// unshift by the generic steps, element by element from the top: a locked array changes
// only as far as its locks let it.
void UnshiftEach(ScriptValue* result, ZBObjectBase* object, int32_t argc, ScriptValue* args)
{
    uint32_t length;
    if (!LengthOf(object, &length)) return;
    // Going from the top keeps each source intact until it is read: with two elements and one
    // argument, 1 goes to 2 before 0 goes to 1.
    for (uint32_t k = length; k > 0 && !JS_Unwinding(); k--) Move(object, k - 1, k - 1 + uint32_t(argc));
    for (int32_t j = 0; j < argc && !JS_Unwinding(); j++) Write(object, j, &args[j]);
    if (JS_Unwinding()) return;
    WriteLength(object, double(length) + argc);
    if (!JS_Unwinding()) JS_SetResult(result, JS_RealValue(double(length) + argc));
}

void Array_Unshift(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ZBObjectBase* elements = ElementsOf(self);
    if (!elements) return JS_ThrowTypeError("NoMessage");
    const uint32_t count = elements->m_slotCount;
    if (argc <= 0) return JS_SetResult(result, JS_RealValue(count));
    // Decided before anything changes, because the block move below would shift locked elements
    // along with the rest.
    if (JS_ArrayLocked(JS_ThisObject(self))) return UnshiftEach(result, JS_ThisObject(self), argc, args);
    // Added in 64 bits, so a sum that would wrap in 32 is still seen as too long.
    if (uint64_t(count) + uint64_t(argc) > JS_ARRAY_MAX_LENGTH) return JS_ThrowRangeError("NoMessage");
    const uint32_t total = count + uint32_t(argc);
    // m_slots is read only after the resize, so the move works on the slots as they then stand.
    JS_ArrayResizeElements(elements, total);
    // The elements move whole, references and all.
    std::memmove(elements->m_slots + argc, elements->m_slots, count * sizeof(ScriptValue));
    for (int32_t i = 0; i < argc; i++) {
        // After the move these slots may still hold the bits of values whose references now belong
        // to the moved slots. Marking them unset first keeps JS_StoreValue from treating those
        // bits as an old value to let go.
        elements->m_slots[i] = JS_Value(VALUE_UNSET);
        JS_StoreValue(elements, &elements->m_slots[i], &args[i], JS_ATTRIBUTES);
    }
    elements->m_slotCount = total;
    JS_SetResult(result, JS_RealValue(total));
}

// indexOf, and walking down from its start lastIndexOf: the first index whose element is
// strictly equal to the search, or -1.
void Search(ScriptValue* result, CInstance* self, int32_t argc, ScriptValue* args, bool fromEnd)
{
    // Set first, so every early return below already answers -1.
    JS_SetResult(result, JS_RealValue(-1));
    ZBObjectBase* elements = ElementsOf(self);
    // Signed and 64 bits wide, so the downward walk can pass below 0 and end.
    const int64_t count = elements ? elements->m_slotCount : 0;
    if (count == 0) return;
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    const ScriptValue* search = argc > 0 ? &args[0] : &undefined;
    const int64_t from = argc > 1 ? Arg_GetInt32(args, 1) : fromEnd ? count - 1 : 0;
    // A negative start finds nothing either way.
    if (from < 0) return;
    // A lastIndexOf start past the end is pulled back to the last index: with 3 elements, 10
    // starts at 2. An indexOf start past the end never enters the loop. Strict equality runs no
    // script code, so the elements pointer holds for the whole walk.
    for (int64_t i = fromEnd ? std::min(from, count - 1) : from; fromEnd ? i >= 0 : i < count; i += fromEnd ? -1 : 1)
        if (JS_StrictEquals(&elements->m_slots[i], search)) return JS_SetResult(result, JS_RealValue(double(i)));
}

void Array_IndexOf(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Search(result, self, argc, args, false);
}
void Array_LastIndexOf(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Search(result, self, argc, args, true);
}

enum class Each { Every, Some, ForEach, Map, Filter };

// notCallable is thrown before any element is visited; failed is thrown when a call cannot be made
// or reports status 1.
struct CallbackTexts {
    std::string notCallable, failed;
    explicit CallbackTexts(const char* method)
        : notCallable(std::string("Could not call comparison function from Array.prototype.") + method),
          failed(std::string("Type error occurred in function called by Array.prototype.") + method)
    {
    }
};

// every, some, forEach, map and filter.
void Visit(ScriptValue* result, CInstance* self, int32_t argc, ScriptValue* args, Each each, const char* method)
{
    // These values stay in place when the method leaves by an exception. A normal end of every or
    // some overwrites them.
    JS_SetResult(result, each == Each::Every ? JS_BoolValue(false)
                         : each == Each::Some ? JS_BoolValue(true)
                                              : JS_Value(VALUE_UNDEFINED));
    // Taken once, so elements that a callback appends are not visited, while those it removes read
    // as unset.
    const uint32_t length = CountOf(self);
    const CallbackTexts texts(method);
    if (argc == 0 || !JS_IsCallable(&args[0])) return JS_ThrowTypeError(texts.notCallable.c_str());
    // Anything but an object as the second argument is dropped, and the callback is called with a
    // null this.
    ZBObjectBase* thisArgument = argc > 1 && ScriptValue_Kind(&args[1]) == VALUE_OBJECT ? args[1].obj : nullptr;
    ZBObjectBase* made = each == Each::Map || each == Each::Filter ? NewArrayResult(result) : nullptr;
    // The array under construction stays on the context stack across the callbacks, during which a
    // collection may run. For the other methods made is null and nothing is pushed.
    const ContextGuard keep(made);
    for (uint32_t i = 0; i < length; i++) {
        ScriptValue element = ElementCopy(self, i);
        if (ScriptValue_Kind(&element) == VALUE_UNSET) {
            // map carries the hole to the same index; the other methods simply pass over it.
            if (each == Each::Map) JS_PutElementOrProperty(made, &element, IndexName(i).text);
            continue;
        }
        // A value can be callable without being a function object. That is found here, per
        // element, so an array that is empty or all holes does not raise it.
        if (ScriptValue_Kind(&args[0]) != VALUE_OBJECT || !JS_IsFunctionObject(args[0].obj)) {
            ScriptValue_Release(&element);
            return JS_ThrowTypeError(texts.failed.c_str());
        }
        // The arguments borrow the element's reference instead of adding one, so element is
        // released once, after the switch, and callArgs is not released.
        ScriptValue callArgs[3] = {element, JS_RealValue(i), JS_ObjectValue(ElementsOf(self))};
        ScriptValue answer = JS_Value(VALUE_UNDEFINED);
        const int32_t status =
            JS_CallFunctionObject(thisArgument, &answer, static_cast<CScriptRef*>(args[0].obj), 3, callArgs);
        if (status != 0) {
            ScriptValue_Release(&answer);
            ScriptValue_Release(&element);
            if (status == 1) JS_ThrowTypeError(texts.failed.c_str());
            return;
        }
        // Read before the answer is released; every, some and filter decide by it.
        const bool truth = JS_ToBoolean(&answer);
        bool done = false;
        switch (each) {
        case Each::Every: done = !truth; break;
        case Each::Some: done = truth; break;
        case Each::ForEach: break;
        case Each::Map: JS_PutElementOrProperty(made, &answer, IndexName(i).text); break;
        // Appends at the result's current count, so the kept elements close up: keeping the last
        // two of 5, 8, 9 stores them at 0 and 1.
        case Each::Filter:
            if (truth) JS_PutElementOrProperty(made, &element, IndexName(JS_ArrayElements(made)->m_slotCount).text);
            break;
        }
        ScriptValue_Release(&answer);
        ScriptValue_Release(&element);
        // done is set only for every and some. Leaving early means false for every, at its first
        // falsy answer, and true for some, at its first truthy one.
        if (done) return JS_SetResult(result, JS_BoolValue(each == Each::Some));
    }
    // Reached when no answer decided the matter, so an empty array gives true for every and false
    // for some.
    if (each == Each::Every || each == Each::Some) JS_SetResult(result, JS_BoolValue(each == Each::Every));
}

void Array_Every(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Visit(result, self, argc, args, Each::Every, "every");
}
void Array_Some(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Visit(result, self, argc, args, Each::Some, "some");
}
void Array_ForEach(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Visit(result, self, argc, args, Each::ForEach, "forEach");
}
void Array_Map(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Visit(result, self, argc, args, Each::Map, "map");
}
void Array_Filter(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Visit(result, self, argc, args, Each::Filter, "filter");
}

// reduce, and walking down from the end reduceRight.
void Reduce(ScriptValue* result, CInstance* self, int32_t argc, ScriptValue* args, bool fromEnd)
{
    JS_SetResult(result, JS_Value(VALUE_UNDEFINED));
    // Signed, so length - 2 for an empty or one-element array is negative and the reduceRight loop
    // does not run.
    const int64_t length = CountOf(self);
    const CallbackTexts texts(fromEnd ? "reduceRight" : "reduce");
    if (argc == 0 || !JS_IsCallable(&args[0])) return JS_ThrowTypeError(texts.notCallable.c_str());
    ScriptValue accumulator = JS_Value(VALUE_UNSET);
    int64_t i;
    // With a starting value, all elements are visited. Without one, the element at the starting
    // end becomes the accumulator and the walk begins beside it: summing 1, 2, 3 starts at 1 and
    // goes to 3, then 6.
    if (argc > 1) {
        Op_CopyValue(&accumulator, &args[1]);
        i = fromEnd ? length - 1 : 0;
    } else if (fromEnd) {
        accumulator = length > 0 ? ElementCopy(self, uint32_t(length - 1)) : JS_Value(VALUE_UNDEFINED);
        i = length - 2;
    } else {
        accumulator = ElementCopy(self, 0);
        i = 1;
    }
    for (; fromEnd ? i >= 0 : i < length; i += fromEnd ? -1 : 1) {
        ScriptValue element = ElementCopy(self, uint32_t(i));
        // A hole leaves the accumulator as it is and makes no call.
        if (ScriptValue_Kind(&element) == VALUE_UNSET) continue;
        if (ScriptValue_Kind(&args[0]) != VALUE_OBJECT || !JS_IsFunctionObject(args[0].obj)) {
            ScriptValue_Release(&element);
            ScriptValue_Release(&accumulator);
            return JS_ThrowTypeError(texts.failed.c_str());
        }
        // The accumulator lives in a C++ local, so an object in it is put on the context stack for
        // the callback.
        const ContextGuard keep(ScriptValue_HoldsObject(&accumulator) ? accumulator.obj : nullptr);
        ScriptValue callArgs[3] = {accumulator, element, JS_RealValue(double(i))};
        ScriptValue answer = JS_Value(VALUE_UNDEFINED);
        const int32_t status =
            JS_CallFunctionObject(nullptr, &answer, static_cast<CScriptRef*>(args[0].obj), 3, callArgs);
        // Releases the accumulator and the element through their copies in callArgs; the index is
        // a plain number. Neither may be released again afterwards, and the accumulator is only
        // usable once answer replaces it.
        ReleaseAll(callArgs, 2);
        if (status != 0) {
            ScriptValue_Release(&answer);
            if (status == 1) JS_ThrowTypeError(texts.failed.c_str());
            return;
        }
        accumulator = answer;
    }
    JS_SetResult(result, accumulator);
}

void Array_Reduce(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Reduce(result, self, argc, args, false);
}
void Array_ReduceRight(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Reduce(result, self, argc, args, true);
}

// ---- sort ----

// A comparison: -1, 0 or 1 in order; status 0, 1 failed, 2 an exception on its way.
struct Comparison {
    // The pointer refers to the caller's argument and is not counted. A comparison that fails
    // returns 0, which means nothing; callers must look at status after each call and stop,
    // because the next call would overwrite it.
    const ScriptValue* function = nullptr; // null: the default order
    int32_t status = 0;

    int32_t operator()(const ScriptValue* x, const ScriptValue* y)
    {
        return function ? User(x, y) : Default(x, y);
    }

    int32_t Default(const ScriptValue* x, const ScriptValue* y)
    {
        // undefined goes behind every other value and is never converted to text.
        if (ScriptValue_Kind(x) == VALUE_UNDEFINED) return 1;
        if (ScriptValue_Kind(y) == VALUE_UNDEFINED) return -1;
        ScriptValue a, b;
        if ((status = JS_ToString(&a, x)) != 0) return 0;
        if ((status = JS_ToString(&b, y)) != 0) {
            ScriptValue_Release(&a);
            return 0;
        }
        // The order is by the bytes of the texts, so 10 comes before 9.
        const int order = std::strcmp(ScriptValue_GetStringText(&a), ScriptValue_GetStringText(&b));
        ScriptValue_Release(&a);
        ScriptValue_Release(&b);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }

    int32_t User(const ScriptValue* x, const ScriptValue* y)
    {
        if (ScriptValue_Kind(function) != VALUE_OBJECT || !JS_IsFunctionObject(function->obj)) {
            status = 1;
            return 0;
        }
        // The arguments are counted copies, released right after the call whatever its status.
        ScriptValue callArgs[2];
        Op_CopyValue(&callArgs[0], x);
        Op_CopyValue(&callArgs[1], y);
        ScriptValue answer = JS_Value(VALUE_UNDEFINED);
        status = JS_CallFunctionObject(nullptr, &answer, static_cast<CScriptRef*>(function->obj), 2, callArgs);
        ReleaseAll(callArgs, 2);
        // The answer truncated toward zero: 0.5 is equal.
        double order = 0;
        // Any answer that is not a number, true included, counts as equal. NaN does too, since it
        // is neither below nor above 0.
        switch (ScriptValue_Kind(&answer)) {
        case VALUE_REAL: order = std::trunc(answer.real); break;
        case VALUE_INT32: order = answer.i32; break;
        case VALUE_INT64: order = double(answer.i64); break;
        default: break;
        }
        ScriptValue_Release(&answer);
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
};

// Heap sort, for a range the quicksort has split too often: a comparison that lies costs
// it no more than n log n calls.
void HeapSort(ScriptValue* slots, int64_t n, Comparison& compare)
{
    // Restores the rule that no parent is less than its children, which for root sit at 2 * root +
    // 1 and the slot after. The larger child is chosen, so after the swap it is not less than its
    // sibling either.
    auto siftDown = [&](int64_t root, int64_t end) {
        while (2 * root + 1 < end && compare.status == 0) {
            int64_t child = 2 * root + 1;
            if (child + 1 < end && compare(&slots[child], &slots[child + 1]) < 0) child++;
            if (compare.status != 0 || compare(&slots[root], &slots[child]) >= 0) return;
            std::swap(slots[root], slots[child]);
            root = child;
        }
    };
    // Starts at the last slot that has a child: with 5 slots that is index 1, and 2 to 4 are
    // already heaps of one.
    for (int64_t start = n / 2 - 1; start >= 0 && compare.status == 0; start--) siftDown(start, n);
    // The largest value goes to the end of the range, which then shrinks by one. Slots are only
    // ever swapped, so a failed comparison still leaves each value there exactly once with its
    // references intact.
    for (int64_t end = n - 1; end > 0 && compare.status == 0; end--) {
        std::swap(slots[0], slots[end]);
        siftDown(0, end);
    }
}

// The quicksort with its middle pivot, recursing into the smaller side; past the depth
// budget a range goes to the heap sort.
void QuickSort(ScriptValue* slots, int64_t lo, int64_t hi, Comparison& compare, int32_t depthBudget)
{
    while (lo < hi && compare.status == 0) {
        // The budget falls by one per split and is handed on by value, so it counts the splits
        // that led to this range, whether made by recursion or by the loop.
        if (depthBudget-- <= 0) return HeapSort(slots + lo, hi - lo + 1, compare);
        std::swap(slots[lo], slots[(lo + hi) / 2]);
        int64_t last = lo;
        // Before each step, lo + 1 to last are less than the pivot at lo, and last + 1 to j - 1
        // are not. The scan is bounded by hi and not by a comparison, so an inconsistent
        // comparator cannot take it out of the range. Equal elements may change their relative
        // order.
        for (int64_t j = lo + 1; j <= hi; j++) {
            const int32_t order = compare(&slots[j], &slots[lo]);
            if (compare.status != 0) return;
            if (order < 0) std::swap(slots[++last], slots[j]);
        }
        // Puts the pivot between the two sides; it is in its final place and neither side includes
        // it again.
        std::swap(slots[lo], slots[last]);
        // The larger side is handled by the loop, so each recursion gets at most half of the range
        // and the stack depth stays logarithmic.
        if (last - lo < hi - last) {
            QuickSort(slots, lo, last - 1, compare, depthBudget);
            lo = last + 1;
        } else {
            QuickSort(slots, last + 1, hi, compare, depthBudget);
            hi = last - 1;
        }
    }
}

void Array_Sort(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    Comparison compare;
    if (argc > 0) {
        // Checked before anything is copied, so a bad argument costs nothing and leaves the array
        // alone.
        if (!JS_IsCallable(&args[0]))
            return JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
        compare.function = &args[0];
    }
    ZBObjectBase* elements = ElementsOf(self);
    const uint32_t count = elements ? elements->m_slotCount : 0;
    // The sort runs on a copy that no script reaches, kept alive by an Array of its own.
    ScriptValue copy;
    JS_NewArrayObject(&copy, 0);
    ContextStack_Push(copy.obj);
    ZBObjectBase* sorted = JS_ArrayElements(copy.obj);
    JS_ArrayResizeElements(sorted, count);
    // Each slot is a counted copy, so values that a comparator removes from the array stay alive
    // until the sort is over.
    for (uint32_t i = 0; i < count; i++) Op_CopyValue(&sorted->m_slots[i], &elements->m_slots[i]);
    sorted->m_slotCount = count;
    int32_t depthBudget = 2;
    // Two splits for each halving, on top of 2: for 8 elements the loop runs at 8, 4 and 2, and
    // the budget is 8.
    for (uint32_t n = count; n > 1; n /= 2) depthBudget += 2;
    // For an empty array the upper bound is -1 and the sort returns at once.
    QuickSort(sorted->m_slots, 0, int64_t(count) - 1, compare, depthBudget);
    // When a comparison failed, nothing is written back and the array keeps its order.
    if (compare.status == 0) {
        // What still fits goes back; the old values leave with the copy.
        elements = ElementsOf(self);
        // A comparator may have resized the array. If it held 5 and now holds 3, the first 3
        // sorted values go back; elements added past the old count stay untouched.
        const uint32_t fits = elements ? std::min(count, elements->m_slotCount) : 0;
        for (uint32_t i = 0; i < fits; i++) {
            // The swap trades references without changing any count. It bypasses JS_StoreValue, so
            // the collector is told separately about each object that arrives in the elements.
            std::swap(elements->m_slots[i], sorted->m_slots[i]);
            if (ScriptValue_HoldsObject(&elements->m_slots[i])) GC_WriteBarrier(elements, elements->m_slots[i].obj);
        }
        JS_SetResult(result, JS_ObjectValue(JS_ThisObject(self)));
    } else if (compare.status == 1) {
        JS_ThrowTypeError("Could not convert array entry to string in call to Array.prototype.sort.");
    }
    // The copy leaves the context stack before its reference is released, and both happen on
    // success and failure alike.
    ContextStack_Pop();
    ScriptValue_Release(&copy);
}

// Array_ToString finds join by the name given here, so renaming that entry would send toString to
// its fallback.
constexpr JS_MethodEntry kMethods[] = {
    {"toString", Array_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"toLocaleString", Array_ToLocaleString, 0, JS_METHOD_ATTRIBUTES},
    {"concat", Array_Concat, 1, JS_METHOD_ATTRIBUTES},
    {"join", Array_Join, 0, JS_METHOD_ATTRIBUTES},
    {"pop", Array_Pop, 0, JS_METHOD_ATTRIBUTES},
    {"push", Array_Push, 1, JS_METHOD_ATTRIBUTES},
    {"reverse", Array_Reverse, 0, JS_METHOD_ATTRIBUTES},
    {"shift", Array_Shift, 0, JS_METHOD_ATTRIBUTES},
    {"slice", Array_Slice, 2, JS_METHOD_ATTRIBUTES},
    {"sort", Array_Sort, 1, JS_METHOD_ATTRIBUTES},
    {"splice", Array_Splice, 2, JS_METHOD_ATTRIBUTES},
    {"unshift", Array_Unshift, 1, JS_METHOD_ATTRIBUTES},
    {"indexOf", Array_IndexOf, 1, JS_METHOD_ATTRIBUTES},
    {"lastIndexOf", Array_LastIndexOf, 1, JS_METHOD_ATTRIBUTES},
    {"every", Array_Every, 1, JS_METHOD_ATTRIBUTES},
    {"some", Array_Some, 1, JS_METHOD_ATTRIBUTES},
    {"forEach", Array_ForEach, 1, JS_METHOD_ATTRIBUTES},
    {"map", Array_Map, 1, JS_METHOD_ATTRIBUTES},
    {"filter", Array_Filter, 1, JS_METHOD_ATTRIBUTES},
    {"reduce", Array_Reduce, 1, JS_METHOD_ATTRIBUTES},
    {"reduceRight", Array_ReduceRight, 1, JS_METHOD_ATTRIBUTES},
};
} // namespace

void JS_InitArrayClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("[[Array]]");
    // The prototype is published in the global first, then gets its methods and its constructor.
    g_JSArrayPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, Array_Construct, 0, prototype, 0);
    JS_AddMethod(function, "isArray", Array_IsArray, 0, 0);
    prototype->AddValueProperty("constructor", &constructor, 0);
    // The same constructor value is hung on the prototype and on the global object. Without a
    // global object the prototype is still set up, but no Array name is defined.
    if (g_pGlobal) g_pGlobal->AddValueProperty("Array", &constructor, 0);
    ContextStack_Pop();
}
