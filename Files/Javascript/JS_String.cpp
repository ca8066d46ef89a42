// String.prototype, the String constructor and the String hook.
#include "Files/Javascript/JS_String.h"

#include "Files/Base/CaseMap.h"
#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/GC.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Javascript/JS_UTF16String.h"
#include "Files/Object/Instance.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

namespace {
// Builds the String class: a constructor, a prototype with its method table, and the hook that
// reads single characters by index. Each prototype method first turns its this into text through
// ThisString, then works either on the UTF-8 bytes or, where positions count, on UTF-16 code
// units, and writes a new text or number to result. When a conversion fails the method returns at
// once and leaves result as it was, because an exception is already on its way. A String object's
// units are borrowed when they belong to the same text; otherwise they are decoded for the call.
// The last text wrapped is kept with its units until another text is wrapped or the cache is
// released.
JS_SlotIdCache g_primitiveId, g_unitsId;

// Stands in for each argument that was not passed. JS_Argument hands out its address, so callers
// must not release or change what they get.
const ScriptValue kUndefined = JS_Value(VALUE_UNDEFINED);

// The text last wrapped and its units: a method called on a text in a loop wraps that
// text at every call, and it is decoded once.
ScriptValue g_lastText = JS_Value(VALUE_UNSET);
// Owned here, and non-null only while g_lastText holds the text it was decoded from; the two
// change together.
C_UTF16String* g_lastUnits = nullptr;

// A negative id means there is no slot id for the name, so the object is not searched at all. The
// pointer leads into the object's own storage and is not the caller's to release.
ScriptValue* OwnSlot(ZBObjectBase* object, JS_SlotIdCache* cache, const char* name)
{
    const int32_t id = JS_CachedSlotId(cache, name);
    return id < 0 ? nullptr : JS_FindOwnSlot(object, id);
}

// A whole number for an index argument: JS_ToInteger held to the 32-bit range.
int32_t IntegerArgument(const ScriptValue* value)
{
    // The bounds are tested while the number is still a double, since casting a double outside the
    // 32-bit range is undefined. 1e12 becomes 2147483647, which the callers then cut down to the
    // text's length.
    const double x = JS_ToInteger(value);
    if (x >= 2147483647.0) return INT32_MAX;
    if (x <= -2147483648.0) return INT32_MIN;
    return int32_t(x);
}

int32_t Clamp(int32_t x, int32_t low, int32_t high) { return x < low ? low : x > high ? high : x; }

// A method's this as text and code units: a String object lends its own units, any
// other this has its text decoded here.
class ThisString {
public:
    bool Read(CInstance* self)
    {
        if (!JS_ThisText(self, &m_text)) return false;
        // Set only once m_text really holds a text, so that the destructor releases nothing after
        // a failed read.
        m_read = true;
        ZBObjectBase* object = JS_ThisObject(self);
        const C_UTF16String* lent = object ? JS_StringUnits(object) : nullptr;
        const ScriptValue* primitive = lent ? OwnSlot(object, &g_primitiveId, "[[PrimitiveValue]]") : nullptr;
        // The strings are compared by address, not by content. A script can give the object
        // another toString, and the units stored in the object would then not belong to the text
        // just read. String_ToString returns the stored string itself, so in the ordinary case the
        // addresses agree and nothing is decoded.
        if (primitive && ScriptValue_Kind(primitive) == VALUE_STRING && primitive->str == m_text.str) m_units = lent;
        return true;
    }
    ~ThisString()
    {
        if (m_read) ScriptValue_Release(&m_text);
    }
    const char* Text() const { return ScriptValue_GetStringText(&m_text); }
    const C_UTF16String& Units()
    {
        // Decoding waits until a method asks for units, so methods that work on bytes, such as
        // concat and trim, do without it. Later calls return the same units.
        if (!m_units) m_units = &m_decoded.emplace(Text());
        return *m_units;
    }
    int32_t Length() { return Units().m_length; }

private:
    ScriptValue m_text = JS_Value(VALUE_UNDEFINED);
    bool m_read = false;
    // Either borrowed from the String object, which keeps ownership, or pointing into m_decoded
    // below. In the second case it holds only while this ThisString stays where it is.
    const C_UTF16String* m_units = nullptr;
    std::optional<C_UTF16String> m_decoded;
};

// A value's text; false, with TypeError "NoMessage" thrown or an exception on its way.
bool TextOf(const ScriptValue* value, ScriptValue* out)
{
    // Callers release out only after true; after false they return without touching it.
    const int32_t converted = JS_ToString(out, value);
    if (converted == 1) JS_ThrowTypeError("NoMessage");
    return converted == 0;
}

// The text passes through c_str(), so the result ends at the first zero byte.
void SetText(ScriptValue* result, const std::string& text) { ScriptValue_AssignString(result, text.c_str()); }

// Gives 0 for an index outside the text, so charAt and charCodeAt need no range check of their
// own.
uint16_t UnitAt(const C_UTF16String& units, int32_t k) { return k >= 0 && k < units.m_length ? units.m_units[k] : 0; }

// The first index at or after start where the needle's units stand, or -1.
int32_t FindUnits(const C_UTF16String& in, const C_UTF16String& needle, int32_t start)
{
    const int32_t m = needle.m_length;
    // Stops at the last place where the whole needle still fits, which keeps memcmp inside the
    // units. In "abcabc" the needle "ca" is tried at 0 and 1 and found at 2. An empty needle is
    // dealt with by String_IndexOf before it gets here.
    for (int32_t k = start; k + m <= in.m_length; k++)
        if (std::memcmp(in.m_units + k, needle.m_units, size_t(m) * sizeof(uint16_t)) == 0) return k;
    return -1;
}

void String_Call(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // No argument, or one that is unset, gives the empty text; an undefined value goes through the
    // conversion below like any other.
    if (argc <= 0 || ScriptValue_Kind(&args[0]) == VALUE_UNSET) return ScriptValue_AssignString(result, "");
    ScriptValue text;
    if (TextOf(&args[0], &text)) JS_SetResult(result, text);
}

// Serves both toString and valueOf. A this that is not a String object holding a string gets a
// TypeError instead of being converted, since JS_ToString may itself come here to find the text of
// an object.
void String_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ZBObjectBase* object = JS_ThisObject(self);
    const ScriptValue* primitive =
        JS_HasClass(object, "String") ? OwnSlot(object, &g_primitiveId, "[[PrimitiveValue]]") : nullptr;
    if (!primitive || ScriptValue_Kind(primitive) != VALUE_STRING) return JS_ThrowTypeError("NoMessage");
    // The text itself, shared: the methods then know it for this object's own.
    ScriptValue text;
    Op_CopyValue(&text, primitive);
    // The flags of a slot describe the property, not its value, so the copy leaves without them.
    text.flags = 0;
    JS_SetResult(result, text);
}

void String_CharAt(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    const uint16_t c = UnitAt(s.Units(), IntegerArgument(JS_Argument(argc, args, 0)));
    SetText(result, JS_UnitsToText(&c, 1));
}

void String_CharCodeAt(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    ScriptValue_SetReal(result, UnitAt(s.Units(), IntegerArgument(JS_Argument(argc, args, 0))));
}

void String_Concat(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    std::string text = s.Text();
    for (int32_t i = 0; i < argc; i++) {
        ScriptValue part;
        // The text joined so far is dropped when an argument fails to convert, and the arguments
        // after it are not converted.
        if (!TextOf(&args[i], &part)) return;
        text += ScriptValue_GetStringText(&part);
        ScriptValue_Release(&part);
    }
    SetText(result, text);
}

// The units of argument 0's text; false when it fails to convert.
bool SearchUnits(int32_t argc, ScriptValue* args, std::optional<C_UTF16String>* units)
{
    ScriptValue text;
    if (!TextOf(JS_Argument(argc, args, 0), &text)) return false;
    units->emplace(ScriptValue_GetStringText(&text));
    ScriptValue_Release(&text);
    return true;
}

void String_IndexOf(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    std::optional<C_UTF16String> needle;
    if (!SearchUnits(argc, args, &needle)) return;
    // A start outside the text is moved to its nearest end. "banana".indexOf("an", 2) compares at
    // 2, then finds the needle at 3.
    const int32_t start = Clamp(argc >= 2 ? IntegerArgument(&args[1]) : 0, 0, s.Length());
    // An empty needle is found at the clamped start: "abc".indexOf("", 9) gives 3.
    ScriptValue_SetReal(result, needle->m_length == 0 ? start : FindUnits(s.Units(), *needle, start));
}

void String_LastIndexOf(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    std::optional<C_UTF16String> needle;
    if (!SearchUnits(argc, args, &needle)) return;
    const C_UTF16String& units = s.Units();
    const int32_t m = needle->m_length;
    const int32_t position = argc >= 2 ? IntegerArgument(&args[1]) : units.m_length;
    // The search begins at the last place where the needle fits and runs backwards. For "an" in
    // "banana" that is min(6, 6 - 2) = 4; index 4 holds "na", index 3 matches. A needle longer
    // than the text makes start negative, and the result stays -1.
    const int32_t start = std::min(position, units.m_length - m);
    // The empty text, which has no units to compare, is found where the search starts.
    int32_t found = m == 0 && start >= 0 ? start : -1;
    for (int32_t k = start; m > 0 && k >= 0; k--)
        if (std::memcmp(units.m_units + k, needle->m_units, size_t(m) * sizeof(uint16_t)) == 0) {
            found = k;
            break;
        }
    ScriptValue_SetReal(result, found);
}

void String_LocaleCompare(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    ScriptValue that;
    if (!s.Read(self) || !TextOf(JS_Argument(argc, args, 0), &that)) return;
    // Compares the UTF-8 bytes with no regard to language, so "B" (66) comes before "a" (97). The
    // sign is reduced to -1, 0 or 1 below because strcmp promises nothing about the size of its
    // result.
    const int order = std::strcmp(s.Text(), ScriptValue_GetStringText(&that));
    ScriptValue_Release(&that);
    ScriptValue_SetReal(result, order < 0 ? -1 : order > 0 ? 1 : 0);
}

// The end argument of slice and substring: the length when undefined.
int32_t EndArgument(int32_t argc, ScriptValue* args, int32_t n)
{
    // An end that was left out and an end passed as undefined look the same here, since
    // JS_Argument supplies undefined for the first.
    const ScriptValue* end = JS_Argument(argc, args, 1);
    return ScriptValue_Kind(end) == VALUE_UNDEFINED ? n : IntegerArgument(end);
}

void String_Slice(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    const int32_t n = s.Length();
    // A negative position counts from the end, and both kinds are held to 0..n. "abcdef".slice(-3,
    // -1) gives from 3 and to 5, which is "de".
    auto position = [n](int32_t x) { return x < 0 ? std::max(n + x, 0) : std::min(x, n); };
    const int32_t from = position(IntegerArgument(JS_Argument(argc, args, 0)));
    const int32_t to = position(EndArgument(argc, args, n));
    // An end before the start is raised to the start, giving the empty text; slice does not swap
    // them as substring does.
    SetText(result, s.Units().Text(from, std::max(to, from)));
}

void String_Substring(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    ThisString s;
    if (!s.Read(self)) return;
    const int32_t n = s.Length();
    const int32_t from = Clamp(IntegerArgument(JS_Argument(argc, args, 0)), 0, n);
    const int32_t to = Clamp(EndArgument(argc, args, n), 0, n);
    // Both positions are already within 0..n, so swapping them is all that is left to do:
    // "abcdef".substring(4, 1) takes units 1 to 4, "bcd".
    SetText(result, s.Units().Text(std::min(from, to), std::max(from, to)));
}

// Maps code point by code point, one to one, and encodes each result again. The text is built anew
// rather than changed in place because a mapped character may need a different number of bytes.
// The loop ends at the text's closing zero.
void MapCase(ScriptValue* result, CInstance* self, uint32_t (*map)(uint32_t))
{
    ThisString s;
    if (!s.Read(self)) return;
    std::string text;
    char bytes[4];
    for (const char* at = s.Text(); uint32_t c = Utf8_GetChar(&at);) {
        char* end = bytes;
        Utf8_PutChar(&end, map(c));
        text.append(bytes, size_t(end - bytes));
    }
    SetText(result, text);
}

void String_ToLowerCase(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    MapCase(result, self, CaseMap_ToLower);
}

void String_ToUpperCase(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    MapCase(result, self, CaseMap_ToUpper);
}

// trim's own set: not 11, and no other space character.
bool Trimmed(uint32_t c)
{
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32 || c == 0xA0 || c == 0x2028 || c == 0x2029;
}

void String_Trim(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    ThisString s;
    if (!s.Read(self)) return;
    const char* begin = s.Text();
    const char* end = begin;
    bool leading = true;
    // A single pass moves begin past the leading spaces and leaves end just after the last
    // character kept. In "  a b " begin becomes 2 and end goes to 3, then 5, so the inner space
    // survives. If everything is trimmed, begin has passed end and the empty text results.
    for (const char* at = begin; uint32_t c = Utf8_GetChar(&at);) {
        if (!Trimmed(c)) {
            leading = false;
            end = at;
        } else if (leading) {
            begin = at;
        }
    }
    SetText(result, end > begin ? std::string(begin, size_t(end - begin)) : std::string());
}

void String_FromCharCode(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // The string serves as a zeroed buffer of two bytes per code.
    std::string units(size_t(argc) * 2, '\0');
    auto* codes = reinterpret_cast<uint16_t*>(units.data());
    for (int32_t i = 0; i < argc; i++) {
        ScriptValue number = JS_RealValue(0);
        JS_ToNumber(&number, &args[i]);
        const double x = number.real;
        // Keeps the low 16 bits of the whole part: 65601 becomes 65, "A", and -1 becomes 65535.
        // The step through uint64_t gives negative numbers this wrap. NaN and the infinities are
        // turned into 0 before they can reach the truncation.
        codes[i] = std::isfinite(x) && x != 0 ? uint16_t(uint64_t(Real_TruncInt64(x)) & 0xFFFF) : 0;
    }
    SetText(result, JS_UnitsToText(codes, argc));
}

constexpr JS_MethodEntry kMethods[] = {
    {"toString", String_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"valueOf", String_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"charAt", String_CharAt, 1, JS_METHOD_ATTRIBUTES},
    {"charCodeAt", String_CharCodeAt, 1, JS_METHOD_ATTRIBUTES},
    {"concat", String_Concat, 1, JS_METHOD_ATTRIBUTES},
    {"indexOf", String_IndexOf, 1, JS_METHOD_ATTRIBUTES},
    {"lastIndexOf", String_LastIndexOf, 1, JS_METHOD_ATTRIBUTES},
    {"localeCompare", String_LocaleCompare, 1, JS_METHOD_ATTRIBUTES},
    {"match", JS_StringMatch, 1, JS_METHOD_ATTRIBUTES},
    {"replace", JS_StringReplace, 2, JS_METHOD_ATTRIBUTES},
    {"search", JS_StringSearch, 1, JS_METHOD_ATTRIBUTES},
    {"slice", String_Slice, 2, JS_METHOD_ATTRIBUTES},
    {"split", JS_StringSplit, 2, JS_METHOD_ATTRIBUTES},
    {"substring", String_Substring, 2, JS_METHOD_ATTRIBUTES},
    {"toLowerCase", String_ToLowerCase, 0, JS_METHOD_ATTRIBUTES},
    {"toLocaleLowerCase", Global_Unimplemented, 0, JS_METHOD_ATTRIBUTES},
    {"toUpperCase", String_ToUpperCase, 0, JS_METHOD_ATTRIBUTES},
    {"toLocaleUpperCase", Global_Unimplemented, 0, JS_METHOD_ATTRIBUTES},
    {"trim", String_Trim, 0, JS_METHOD_ATTRIBUTES},
};
} // namespace

const ScriptValue* JS_Argument(int32_t argc, const ScriptValue* args, int32_t i)
{
    return i < argc ? &args[i] : &kUndefined;
}

bool JS_ThisText(CInstance* self, ScriptValue* out)
{
    ZBObjectBase* object = JS_ThisObject(self);
    // An object is wrapped as a value without taking a reference, so thisValue is not released.
    const ScriptValue thisValue = object ? JS_ObjectValue(object) : JS_Value(VALUE_UNDEFINED);
    return TextOf(&thisValue, out);
}

C_UTF16String* JS_NewStringUnits(const ScriptValue* text)
{
    // Comparing addresses is enough because g_lastText holds its own reference: the string cannot
    // be freed and its address reused for another text while it is cached. An equal text in a
    // different string is decoded again.
    if (!g_lastUnits || g_lastText.str != text->str) {
        JS_ReleaseStringUnitsCache();
        g_lastUnits = new C_UTF16String(ScriptValue_GetStringText(text));
        Op_CopyValue(&g_lastText, text);
    }
    // The caller owns this one; the cached units stay here for the next call.
    return new C_UTF16String(*g_lastUnits);
}

void JS_ReleaseStringUnitsCache()
{
    ScriptValue_Release(&g_lastText);
    // Resetting both globals lets this be called again at any time, also when nothing is cached.
    g_lastText = JS_Value(VALUE_UNSET);
    delete g_lastUnits;
    g_lastUnits = nullptr;
}

// The units remain the object's; callers read them and do not free them.
const C_UTF16String* JS_StringUnits(ZBObjectBase* object)
{
    if (!JS_HasClass(object, "String")) return nullptr;
    const ScriptValue* units = OwnSlot(object, &g_unitsId, "[[PrimitiveValue_UTF16]]");
    return units && ScriptValue_Kind(units) == VALUE_PTR ? static_cast<const C_UTF16String*>(units->ptr) : nullptr;
}

void JS_StringGetOwnProperty(ZBObjectBase* object, ScriptValue* out, const char* name)
{
    // Stored properties such as "length" are answered first, so the index test runs only for names
    // that gave no value.
    JS_DefaultGetOwnProperty(object, out, name);
    const uint32_t kind = ScriptValue_Kind(out);
    if (kind != VALUE_UNSET && kind != VALUE_UNDEFINED) return;
    ScriptValue_Release(out);
    *out = JS_Value(VALUE_UNSET);
    // Only the decimal text of a whole number not below 0 names an index.
    ScriptValue key;
    ScriptValue_InitString(&key, name);
    // The name is turned into a number and back, and counts as an index only if the same text
    // returns. "7" passes; "07" returns as "7", "1.5" as "1" and "-1" as "1", so these stay unset.
    const double k = JS_ToInteger(&key);
    ScriptValue_Release(&key);
    ScriptValue magnitude = JS_RealValue(std::fabs(k)), digits;
    JS_ToString(&digits, &magnitude);
    const bool index = std::strcmp(ScriptValue_GetStringText(&digits), name) == 0;
    ScriptValue_Release(&digits);
    if (!index) return;
    const C_UTF16String* units = JS_StringUnits(object);
    // The bound is checked on the double, so the cast to int32_t below is within range.
    if (!units || k >= units->m_length) {
        *out = JS_Value(VALUE_UNDEFINED);
        return;
    }
    const uint16_t c = units->m_units[int32_t(k)];
    ScriptValue_InitString(out, JS_UnitsToText(&c, 1).c_str());
    out->flags = JS_ENUMERABLE;
}

void JS_InitStringClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("[[String]]");
    prototype->AddRealProperty("length", 0, 0);
    prototype->AddStringProperty("[[PrimitiveValue]]", "", 0);
    g_JSStringPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, String_Call, 1, prototype, 0);
    // String(x) runs String_Call and gives a plain text, while construction goes to
    // JS_NewStringObject and gives an object.
    function->m_construct = JS_NewStringObject;
    JS_AddMethod(function, "fromCharCode", String_FromCharCode, 1, 0);
    prototype->AddValueProperty("constructor", &constructor, 0);
    if (g_pGlobal) g_pGlobal->AddValueProperty("String", &constructor, 0);
    ContextStack_Pop();
}
