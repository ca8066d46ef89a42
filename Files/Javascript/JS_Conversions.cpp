// The object runtime's conversions between numbers, texts, booleans, primitives and
// objects, and the character classes they read texts by.
#include "Files/Javascript/JS_Conversions.h"

#include "Files/Base/CaseMap.h"
#include "Files/Base/Utf8.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Number.h"
#include "Files/Javascript/JS_Object.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {
constexpr char kLowerDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

void SetReal(ScriptValue* out, double real) { *out = JS_RealValue(real); }

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

double NumberOf(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_INT32: return value->i32;
    case VALUE_INT64: return double(value->i64);
    default: return value->real;
    }
}

// The number at the start of the text and where it ends; null end when nothing reads.
double ReadNumber(const char* at, const char** end)
{
    const double infinity = std::numeric_limits<double>::infinity();
    *end = nullptr;
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        const char* digit = at + 2;
        if (!JS_IsDigit(uint8_t(*digit), 16)) return 0.0;
        // Eight digits fill the 32-bit accumulator; more wrap around.
        uint32_t value = 0;
        for (; JS_IsDigit(uint8_t(*digit), 16); digit++) value = value * 16 + uint32_t(JS_DigitValue(uint8_t(*digit), 16));
        *end = digit;
        return double(int32_t(value));
    }
    for (const char* word : {"Infinity", "+Infinity", "-Infinity"}) {
        size_t length = std::strlen(word);
        if (std::strncmp(at, word, length) == 0) {
            *end = at + length;
            return word[0] == '-' ? -infinity : infinity;
        }
    }
    size_t length = JS_DecimalLiteralLength(at);
    if (length == 0) return 0.0;
    // Only the decimal literal reaches strtod, which would also take hex, "inf" and "nan".
    std::string literal(at, length);
    *end = at + length;
    return std::strtod(literal.c_str(), nullptr);
}

// Writes the primitive's text; false for a kind with no text of its own.
bool PrimitiveText(ScriptValue* out, const ScriptValue* in)
{
    const char* text;
    char number[JS_NUMBER_TEXT_SIZE];
    switch (ScriptValue_Kind(in)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: {
        double d = NumberOf(in);
        if (std::isnan(d)) text = "NaN";
        else if (std::isinf(d)) text = d > 0 ? "Infinity" : "-Infinity";
        else if (d == 0) text = "0";
        else text = JS_FormatNumber(number, d, 0, sizeof number) ? number : "NaN";
        break;
    }
    case VALUE_STRING:
        Op_CopyValue(out, in);
        out->flags = 0;
        return true;
    case VALUE_UNDEFINED: text = "undefined"; break;
    case VALUE_NULL: text = "null"; break;
    case VALUE_BOOL: text = in->i64 == 0 ? "false" : "true"; break;
    default: return false;
    }
    ScriptValue_InitString(out, text);
    return true;
}
} // namespace

double JS_NaN()
{
    double value;
    uint64_t bits = JS_NAN_BITS;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool JS_IsNaNResult(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits == JS_NAN_BITS;
}

size_t JS_DecimalLiteralLength(const char* text)
{
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') i++;
    size_t digits = 0;
    while (IsDecimalDigit(text[i])) i++, digits++;
    if (text[i] == '.') {
        i++;
        while (IsDecimalDigit(text[i])) i++, digits++;
    }
    if (digits == 0) return 0;
    if (text[i] == 'e' || text[i] == 'E') {
        size_t e = i + 1;
        if (text[e] == '+' || text[e] == '-') e++;
        if (IsDecimalDigit(text[e])) {
            while (IsDecimalDigit(text[e])) e++;
            i = e;
        }
    }
    return i;
}

// ---- character classes ----

bool JS_IsWhiteSpace(uint32_t c)
{
    if (c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32 || c == 160 || c == 0xFEFF) return true;
    if (c < 160) return false;
    UnicodeCategory category = JS_UnicodeCategory(c);
    return category == UNICODE_ZS || category == UNICODE_ZL || category == UNICODE_ZP;
}

bool JS_IsDigit(uint8_t c, int32_t radix) { return JS_DigitValue(c, radix) >= 0; }

int32_t JS_DigitValue(uint8_t c, int32_t radix)
{
    for (int32_t i = 0; i < radix && i < 36; i++)
        if (c == uint8_t(kLowerDigits[i]) || c == uint8_t(kUpperDigits[i])) return i;
    return -1;
}

// ---- conversions ----

double JS_StringToNumber(const char* text)
{
    if (!text) return 0.0;
    // Past the leading white space; a text of white space alone is 0.
    const char* at = text;
    for (;;) {
        const char* next = at;
        uint32_t c = Utf8_GetChar(&next);
        if (c == 0) return 0.0;
        if (!JS_IsWhiteSpace(c)) break;
        at = next;
    }
    const char* end = nullptr;
    double value = ReadNumber(at, &end);
    if (!end) return JS_NaN();
    while (*end)
        if (!JS_IsWhiteSpace(Utf8_GetChar(&end))) return JS_NaN();
    return value;
}

bool JS_IsPrimitive(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_UNDEFINED:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_NULL:
    case VALUE_BOOL: return true;
    default: return false;
    }
}

int32_t JS_Object_DefaultValue(ZBObjectBase* object, ScriptValue* out, int32_t hint)
{
    bool stringFirst = hint == JS_HINT_STRING;
    if (hint != JS_HINT_STRING && hint != JS_HINT_NUMBER && hint != VALUE_INT32 && hint != VALUE_INT64)
        stringFirst = object->m_className && std::strcmp(object->m_className, "Date") == 0;
    const char* order[2] = {"valueOf", "toString"};
    if (stringFirst) std::swap(order[0], order[1]);
    for (const char* name : order) {
        ScriptValue method;
        JS_GetPropertyValue(object, &method, name);
        const bool callable = !JS_Unwinding() && JS_IsCallable(&method);
        ScriptValue result = JS_Value(VALUE_UNDEFINED);
        int32_t called = JS_Unwinding() ? 2 : 0;
        if (callable) called = JS_CallFunctionObject(object, &result, static_cast<CScriptRef*>(method.obj), 0, nullptr);
        ScriptValue_Release(&method);
        if (called == 0 && callable && JS_IsPrimitive(&result)) {
            *out = result;
            return 0;
        }
        ScriptValue_Release(&result);
        if (called != 0) return called;
    }
    return 1;
}

int32_t F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* in, int32_t hint)
{
    uint32_t kind = ScriptValue_Kind(in);
    if (JS_IsPrimitive(in)) {
        Op_CopyValue(out, in);
        return 0;
    }
    if (kind == VALUE_OBJECT) {
        // An object value without an object is null.
        if (!in->obj) {
            *out = JS_Value(VALUE_NULL);
            return 0;
        }
        return JS_Object_DefaultValue(in->obj, out, hint);
    }
    Error_Raise("unhandled type for F_JS_ToPrimitive (%d)", int(kind));
    return 1;
}

bool JS_ToBoolean(const ScriptValue* value)
{
    uint32_t kind = ScriptValue_Kind(value);
    switch (kind) {
    case VALUE_REAL: return value->real != 0 && !std::isnan(value->real);
    case VALUE_INT32: return value->i32 != 0;
    case VALUE_INT64: return value->i64 != 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return false;
    case VALUE_STRING: return ScriptValue_GetStringText(value)[0] != 0;
    case VALUE_BOOL: return value->i64 != 0;
    case VALUE_OBJECT: return value->obj != nullptr;
    default: Error_Raise("unhandled type (%d) for JS_ToBoolean", int(kind)); return false;
    }
}

int32_t JS_ToNumber(ScriptValue* out, const ScriptValue* in)
{
    switch (ScriptValue_Kind(in)) {
    case VALUE_REAL:
    case VALUE_BOOL: SetReal(out, in->real); return 0;
    case VALUE_INT32:
    case VALUE_INT64: SetReal(out, NumberOf(in)); return 0;
    case VALUE_UNDEFINED: SetReal(out, JS_NaN()); return 0;
    case VALUE_NULL: SetReal(out, 0.0); return 0;
    case VALUE_STRING: SetReal(out, JS_StringToNumber(ScriptValue_GetStringPtr(in))); return 0;
    case VALUE_OBJECT: {
        ScriptValue primitive = JS_Value(VALUE_UNDEFINED);
        int32_t result = F_JS_ToPrimitive(&primitive, in, JS_HINT_NUMBER);
        if (result != 0) {
            SetReal(out, JS_NaN());
            return result;
        }
        result = JS_ToNumber(out, &primitive);
        ScriptValue_Release(&primitive);
        return result;
    }
    // Arrays, pointers, vectors and the rest are no numbers: the caller throws.
    default: SetReal(out, JS_NaN()); return 1;
    }
}

int32_t JS_ToString(ScriptValue* out, const ScriptValue* in)
{
    *out = JS_Value(VALUE_UNSET);
    if (PrimitiveText(out, in)) return 0;
    if (ScriptValue_Kind(in) == VALUE_OBJECT) {
        ScriptValue primitive = JS_Value(VALUE_UNDEFINED);
        int32_t result = F_JS_ToPrimitive(&primitive, in, JS_HINT_STRING);
        if (result == 0) result = JS_ToString(out, &primitive);
        ScriptValue_Release(&primitive);
        return result;
    }
    ScriptValue_InitString(out, "[[unknown]]");
    return 0;
}

int32_t F_JS_ToObject(ScriptValue* out, const ScriptValue* in)
{
    ScriptValue argument = *in;
    switch (ScriptValue_Kind(in)) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: JS_NewNumberObject(out, nullptr, nullptr, 1, &argument); return 0;
    case VALUE_STRING: JS_NewStringObject(out, nullptr, nullptr, 1, &argument); return 0;
    case VALUE_BOOL: JS_NewBooleanObject(out, nullptr, nullptr, 1, &argument); return 0;
    case VALUE_OBJECT: Op_CopyValue(out, in); return 0;
    case VALUE_UNDEFINED:
    case VALUE_NULL: return 1;
    default: Error_Raise("unhandled type (%d) for F_JS_ToObject", int(ScriptValue_Kind(in))); return 1;
    }
}

double JS_ToInteger(const ScriptValue* value)
{
    ScriptValue number = JS_Value(VALUE_REAL);
    if (JS_ToNumber(&number, value) != 0) return 0.0;
    double x = number.real;
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x) || x == 0) return x;
    return std::trunc(x);
}

namespace {
// The low 32 bits of the number's truncation; false, with the conversion's result, when it fails.
int32_t LowBits(const ScriptValue* in, uint32_t* low)
{
    ScriptValue number = JS_RealValue(0.0);
    int32_t result = JS_ToNumber(&number, in);
    *low = result == 0 && std::isfinite(number.real) ? uint32_t(uint64_t(Real_TruncInt64(number.real))) : 0;
    return result;
}
} // namespace

int32_t JS_ToInt32(ScriptValue* out, const ScriptValue* in)
{
    uint32_t low;
    int32_t result = LowBits(in, &low);
    if (result == 0) SetReal(out, double(int32_t(low)));
    return result;
}

int32_t JS_ToUint32(ScriptValue* out, const ScriptValue* in)
{
    uint32_t low;
    int32_t result = LowBits(in, &low);
    if (result == 0) SetReal(out, double(low));
    return result;
}

int32_t JS_SameTypeKind(uint32_t a, uint32_t b)
{
    auto numeric = [](uint32_t kind) {
        return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64 || kind == VALUE_BOOL;
    };
    return a == b || (numeric(a) && numeric(b)) ? 0 : 1;
}
