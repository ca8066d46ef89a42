// Array objects of the object runtime, keyed access to objects, and the property
// iterator that for-in loops, the Object functions, JSON output and the debugger walk.
//
// An Array object (class "Array") keeps its elements in a second object, its elements
// object (the elements slot, JS_Object.h), whose slot array is the element storage: its
// slot count is the array's length, its capacity the slots allocated. A slot below the
// length that was never written is a hole (unset). "length" is an accessor over
// JS_ArrayLengthGet and JS_ArrayLengthSet. These arrays are not the runtime's own
// arrays (CountedArray, VALUE_ARRAY).
//
// Locks. Each element's attribute bits are its slot's flags word, the array's extensible
// bit says whether elements may be added, and the writable bit of "length" whether the
// length may change: freeze, seal and preventExtensions lock the elements as ECMAScript
// 5.1 locks them, and every write, deletion and length change honours that.
//
// Growth. A store past the capacity grows it to the larger of 3/2 of it and the index +
// 1. No array holds more than JS_ARRAY_MAX_LENGTH elements: a longer "length" or a store
// at a higher index is refused with RangeError "NoMessage". A capacity asked at creation
// is reserved only up to JS_ARRAY_RESERVE_LIMIT; past that nothing is reserved, and the
// array grows as elements are stored.
#pragma once

#include <cstdint>

struct ScriptValue;
class CInstance;
class ZBObjectBase;

constexpr uint32_t JS_ARRAY_MAX_LENGTH = 16777216;
constexpr uint32_t JS_ARRAY_RESERVE_LIMIT = 65536;

// A new Array (prototype Array.prototype, the Array hooks, "length", its
// constructor-prototype object) whose elements object is empty.
void JS_NewArrayObject(ScriptValue* result, uint32_t capacity);
// The elements object of an Array, or null for any other object.
ZBObjectBase* JS_ArrayElements(ZBObjectBase* object);
// The native getter and setter of "length" (builtin signature; self is the array). The
// setter reads argument 0 as the builtin argument getters read an unsigned 32-bit
// integer: a shorter length drops the elements past it, a longer one adds undefined ones.
// A "length" that is not writable refuses a change, and shrinking stops above an element
// that is not configurable; both with TypeError "NoMessage".
void JS_ArrayLengthGet(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
void JS_ArrayLengthSet(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args);
// Makes the elements' capacity exactly n slots; new ones are unset, dropped ones released
// (the count shrinks with them).
void JS_ArrayResizeElements(ZBObjectBase* elements, uint32_t n);
// Stores a copy of the value at the index with the attribute bits (7: enumerable,
// configurable, writable), growing the elements; the holes it passes below the index
// become undefined. False, with the RangeError thrown, past the bound.
bool JS_ArraySetElement(ZBObjectBase* elements, uint32_t index, const ScriptValue* value, uint32_t attributes = 7);
// An assignment to an element of an Array, as ECMAScript's [[Put]] makes it: an element that
// is there takes the value when it is writable and keeps its bits; a new one (a hole, an
// undefined element, or past the length) needs an extensible array, and past the length a
// "length" that is writable. False when refused, with TypeError "NoMessage" under the
// throw flag.
bool JS_ArrayPutElement(ZBObjectBase* array, uint32_t index, const ScriptValue* value, bool throwFlag);
// Whether a lock holds any of an Array: not extensible, a fixed "length", or an element
// that may not be written or deleted. False for any other object.
bool JS_ArrayLocked(ZBObjectBase* array);

// The Array hooks: element names (the empty name as element 0) go to the elements. An
// element's definition follows the attribute rules (JS_ResolveDefinition) over the
// element, and past a fixed "length" it is refused.
void JS_ArrayGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name);
int32_t JS_ArrayDefineOwnProperty(ZBObjectBase* object, const char* name, const ScriptValue* descriptor,
                                  bool throwFlag);

// An object read by a key. An Array: a number key (truncated toward zero) gives a copy of
// that element, or undefined outside the length or for an undefined key; always true.
// Any other object: a string key gives a copy of the own slot of that name (no prototype,
// no getter), true; false, out untouched, for a name that has no slot id anywhere.
bool JS_GetByKey(const ScriptValue* object, const ScriptValue* key, ScriptValue* out);
// An object written by a key: an Array with a whole non-negative number key is an
// assignment to the element (JS_ArrayPutElement with the throw flag; true when stored).
// Otherwise a string key sets the own property of that name with bits 0, when the object
// is extensible (false).
bool JS_PutByKey(const ScriptValue* object, const ScriptValue* key, const ScriptValue* value);

// One walk over an object's property names: its own named properties in slot-map order,
// then its elements "0", "1", ... (a String's code units by their indexes), then (when asked) each prototype's the same way, a
// prototype's name produced only when the object where the walk began reads the same
// value under it. Internal names ("[[...]]") are skipped unless asked for. The iterator
// does not keep its objects alive.
struct JS_PropertyIterator {
    ZBObjectBase* object = nullptr;
    int32_t state = 2; // 0 named properties, 1 elements, 2 finished
    int32_t position = 0;
    // Attribute bits a property must share one of to be produced; 0 produces every one.
    uint32_t mask = 0;
    bool includePrototypes = false;
    bool includeInternal = false;
    ZBObjectBase* startObject = nullptr; // the object the whole walk began at; null for the first
    JS_PropertyIterator* nested = nullptr; // over the prototype, once the own walk has ended
};

void JS_PropertyIteratorInit(JS_PropertyIterator* iterator, ZBObjectBase* object, uint32_t mask);
// For-in and the Object functions: enumerable properties only.
void JS_EnumerableIteratorInit(JS_PropertyIterator* iterator, ZBObjectBase* object);
// The next name as a new string value in out; false at the end (out untouched).
bool JS_PropertyIteratorNext(JS_PropertyIterator* iterator, ScriptValue* out);
// Frees the nested iterators of a walk given up before its end.
void JS_PropertyIteratorRelease(JS_PropertyIterator* iterator);
