// Stand-ins for the runtime services of DS_Runtime.h, written to the rules of the value
// conversions, the comparison and the argument getters, until those land in Files/Code.
#include "Files/Support/DS_Runtime.h"

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/Error.h"

#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The registry defines the current builtin's name; until it is linked in, messages say "<builtin>".
#pragma weak g_pFunctionName

namespace {
DS_ReportHook g_reportHook = nullptr;
uint32_t g_randomState = 0x12345678u;

const char* BuiltinName()
{
    if (&g_pFunctionName != nullptr && g_pFunctionName) return g_pFunctionName;
    return "<builtin>";
}

// The longest leading decimal number, white space skipped; false when nothing was taken.
bool ParseReal(const char* text, double* out)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    const char* start = p;
    if (*p == '+' || *p == '-') p++;
    bool digits = false;
    while (*p >= '0' && *p <= '9') p++, digits = true;
    if (*p == '.') {
        p++;
        while (*p >= '0' && *p <= '9') p++, digits = true;
    }
    if (!digits) return false;
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') e++;
        if (*e >= '0' && *e <= '9') {
            while (*e >= '0' && *e <= '9') e++;
            p = e;
        }
    }
    char work[512];
    size_t length = size_t(p - start);
    if (length >= sizeof work) length = sizeof work - 1;
    std::memcpy(work, start, length);
    work[length] = 0;
    *out = std::strtod(work, nullptr);
    return true;
}

bool ParseInt64(const char* text, int64_t* out)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) p++;
    bool negative = *p == '-';
    if (*p == '+' || *p == '-') p++;
    if (!(*p >= '0' && *p <= '9')) return false;
    uint64_t magnitude = 0;
    bool saturated = false;
    while (*p >= '0' && *p <= '9') {
        unsigned digit = unsigned(*p++ - '0');
        if (magnitude > (UINT64_MAX - digit) / 10) saturated = true;
        else magnitude = magnitude * 10 + digit;
    }
    if (negative) *out = (saturated || magnitude > uint64_t(INT64_MAX) + 1) ? INT64_MIN : int64_t(0 - magnitude);
    else *out = (saturated || magnitude > uint64_t(INT64_MAX)) ? INT64_MAX : int64_t(magnitude);
    return true;
}

bool ParseBool(const char* text, bool* out)
{
    double number;
    if (ParseReal(text, &number)) {
        *out = number > 0.5;
        return true;
    }
    if (strcasecmp(text, "true") == 0) return *out = true, true;
    if (strcasecmp(text, "false") == 0) return *out = false, true;
    return false;
}

int32_t Sign(double d) { return d == 0 ? 0 : (d < 0 ? -1 : 1); }
int32_t Sign64(int64_t d) { return d == 0 ? 0 : (d < 0 ? -1 : 1); }

bool IsRealOrBool(uint32_t kind) { return kind == VALUE_REAL || kind == VALUE_BOOL; }

int32_t CompareStrings(const char* a, const char* b)
{
    if (!a) a = "";
    if (!b) b = "";
    int c = std::strcmp(a, b);
    return c == 0 ? 0 : (c < 0 ? -1 : 1);
}

// The digit-text rule of the argument getters: a string whose first byte is a digit.
bool IsDigitText(const ScriptValue* value)
{
    const char* text = ScriptValue_GetStringPtr(value);
    return text && *text >= '0' && *text <= '9';
}

void RefuseArgument(const ScriptValue* value, int32_t position, const char* expecting)
{
    Error_Raise("%s argument %d incorrect type (%s) expecting a %s", BuiltinName(), position + 1,
                ScriptValue_KindName(value), expecting);
}
} // namespace

void DS_SetReportHook(DS_ReportHook hook) { g_reportHook = hook; }

void DS_ReportError(const char* message)
{
    if (g_reportHook) {
        g_reportHook(message);
        return;
    }
    OutputConsole->Output("ERROR!!! :: %s\n", message);
}

void DS_RaiseError(const char* format, ...)
{
    char message[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Error_Raise("%s", message);
}

void DS_SetRandomSeed(uint32_t seed) { g_randomState = seed ? seed : 0x12345678u; }

uint32_t DS_RandomIntBelow(int32_t n)
{
    // xorshift32 in the generator's place; callers never pass 0.
    uint32_t x = g_randomState;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    g_randomState = x;
    uint32_t bound = n < 0 ? uint32_t(0) - uint32_t(n) : uint32_t(n);
    return bound ? x % bound : 0;
}

double DS_ToReal(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->real;
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        double number = 0;
        if (text && !ParseReal(text, &number)) {
            Error_Raise("unable to convert string \"%s\" to number", text);
            return 0;
        }
        return number;
    }
    case VALUE_ARRAY: Error_Raise("REAL argument is array"); return 0;
    case VALUE_PTR:
    case VALUE_INT32: return double(value->i32);
    case VALUE_UNDEFINED: Error_Raise("REAL argument is undefined"); return 0;
    case VALUE_INT64: return double(value->i64);
    case VALUE_UNSET: Error_Raise("REAL argument is unset"); return 0;
    default: Error_Raise("REAL argument incorrect type %d", int(ScriptValue_Kind(value))); return 0;
    }
}

int32_t DS_ToInt32(const ScriptValue* value)
{
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: {
        double d = value->real;
        if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
        return int32_t(d);
    }
    case VALUE_STRING: {
        const char* text = ScriptValue_GetStringPtr(value);
        int64_t number = 0;
        if (text && !ParseInt64(text, &number)) {
            Error_Raise("unable to convert string \"%s\" to integer", text);
            return 0;
        }
        return number > INT32_MAX ? INT32_MAX : (number < INT32_MIN ? INT32_MIN : int32_t(number));
    }
    case VALUE_ARRAY: Error_Raise("I32 argument is array"); return 0;
    case VALUE_PTR:
    case VALUE_INT32:
    case VALUE_INT64: return value->i32;
    case VALUE_UNDEFINED: Error_Raise("I32 argument is undefined"); return 0;
    case VALUE_UNSET: Error_Raise("I32 argument is unset"); return 0;
    default: Error_Raise("I32 argument incorrect type %d", int(ScriptValue_Kind(value))); return 0;
    }
}

int32_t DS_CompareValues(const ScriptValue* a, const ScriptValue* b, double tolerance)
{
    uint32_t ka = ScriptValue_Kind(a), kb = ScriptValue_Kind(b);
    if (IsRealOrBool(ka) && IsRealOrBool(kb)) {
        double d = a->real - b->real;
        if (std::isnan(d) && std::isinf(a->real) && std::isinf(b->real)) d = 0;
        if (std::fabs(d) <= tolerance) return 0;
        return d < 0 ? -1 : 1;
    }
    if ((ka == VALUE_INT32 && kb == VALUE_REAL) || (ka == VALUE_REAL && kb == VALUE_INT32)) {
        float fa = ka == VALUE_INT32 ? float(a->i32) : float(a->real);
        float fb = kb == VALUE_INT32 ? float(b->i32) : float(b->real);
        float d = fa - fb;
        if (std::fabs(d) <= tolerance) return 0;
        return d < 0 ? -1 : 1;
    }
    auto truncate64 = [](double d) -> int64_t {
        return (d > -9.2233720368547758e18 && d < 9.2233720368547758e18) ? int64_t(d) : INT64_MIN;
    };
    if (IsRealOrBool(ka) && kb == VALUE_INT64) return Sign64(truncate64(a->real) - b->i64);
    if (ka == VALUE_INT64 && IsRealOrBool(kb)) return Sign64(a->i64 - truncate64(b->real));
    if (ka == VALUE_BOOL && kb == VALUE_INT32) return Sign64(int64_t(int32_t(a->real)) - b->i32);
    if (ka == VALUE_INT32 && kb == VALUE_BOOL) return Sign64(int64_t(a->i32) - int32_t(b->real));
    if (ka == VALUE_INT32 && kb == VALUE_INT32) return Sign64(int64_t(a->i32) - b->i32);
    if ((ka == VALUE_INT32 || ka == VALUE_INT64) && (kb == VALUE_INT32 || kb == VALUE_INT64)) {
        int64_t x = ka == VALUE_INT32 ? a->i32 : a->i64;
        int64_t y = kb == VALUE_INT32 ? b->i32 : b->i64;
        return Sign64(int64_t(uint64_t(x) - uint64_t(y)));
    }
    if (ka == VALUE_PTR && kb == VALUE_PTR) return a->ptr == b->ptr ? 0 : (a->ptr < b->ptr ? 1 : -1);
    if (ka == VALUE_STRING && kb == VALUE_STRING)
        return CompareStrings(ScriptValue_GetStringPtr(a), ScriptValue_GetStringPtr(b));
    if (ka == VALUE_ARRAY && kb == VALUE_ARRAY) return (a->arr && a->arr == b->arr) ? 0 : 1;
    if (ka == VALUE_UNDEFINED && kb == VALUE_UNDEFINED) return 0;
    if ((ka == VALUE_REAL && kb == VALUE_STRING) || (ka == VALUE_STRING && kb == VALUE_REAL)) {
        const char* text = ScriptValue_GetStringText(ka == VALUE_STRING ? a : b);
        double number;
        if (!ParseReal(text, &number)) return 1;
        double x = ka == VALUE_REAL ? a->real : number;
        double y = ka == VALUE_REAL ? number : b->real;
        if (std::isinf(x) && std::isinf(y) && (x > 0) == (y > 0)) return 0;
        return Sign(x - y);
    }
    if ((ka == VALUE_INT32 || ka == VALUE_INT64) && kb == VALUE_STRING) {
        int64_t number;
        if (!ParseInt64(ScriptValue_GetStringText(b), &number)) return 1;
        if (ka == VALUE_INT32) return Sign64(int64_t(a->i32) - int32_t(number));
        return Sign64(int64_t(uint64_t(a->i64) - uint64_t(number)));
    }
    if (ka == VALUE_STRING && (kb == VALUE_INT32 || kb == VALUE_INT64)) {
        int64_t number;
        if (!ParseInt64(ScriptValue_GetStringText(a), &number)) return 1;
        if (kb == VALUE_INT32) return Sign64(int64_t(int32_t(number)) - b->i32);
        return Sign64(int64_t(uint64_t(number) - uint64_t(b->i64)));
    }
    if (ka == VALUE_BOOL && kb == VALUE_STRING) {
        bool truth;
        if (!ParseBool(ScriptValue_GetStringText(b), &truth)) return 1;
        return Sign64(int64_t(int32_t(a->real)) - (truth ? 1 : 0));
    }
    if (ka == VALUE_STRING && kb == VALUE_BOOL) {
        bool truth;
        if (!ParseBool(ScriptValue_GetStringText(a), &truth)) return 1;
        return Sign64((truth ? 1 : 0) - int64_t(int32_t(b->real)));
    }
    return ka == VALUE_REAL ? -1 : 1;
}

double DS_ArgReal(ScriptValue* args, int32_t position)
{
    const ScriptValue* value = &args[position];
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->real;
    case VALUE_INT32: return value->i32;
    case VALUE_INT64: return double(value->i64);
    case VALUE_STRING:
        if (IsDigitText(value)) return std::strtod(ScriptValue_GetStringPtr(value), nullptr);
        break;
    default: break;
    }
    RefuseArgument(value, position, "Number (ZBGR)");
    return 0;
}

int32_t DS_ArgInt32(ScriptValue* args, int32_t position)
{
    const ScriptValue* value = &args[position];
    double d;
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: d = value->real; break;
    case VALUE_INT32:
    case VALUE_INT64: return value->i32;
    case VALUE_STRING:
        if (IsDigitText(value)) {
            d = std::strtod(ScriptValue_GetStringPtr(value), nullptr);
            break;
        }
        RefuseArgument(value, position, "Number (ZBGI32)");
        return 0;
    default: RefuseArgument(value, position, "Number (ZBGI32)"); return 0;
    }
    if (!(d > -9.2233720368547758e18 && d < 9.2233720368547758e18)) return 0;
    return int32_t(uint32_t(uint64_t(int64_t(d))));
}

bool DS_ArgBool(ScriptValue* args, int32_t position)
{
    const ScriptValue* value = &args[position];
    switch (ScriptValue_Kind(value)) {
    case VALUE_REAL: return value->real > 0.5;
    case VALUE_BOOL: return value->real != 0 || std::isnan(value->real);
    case VALUE_INT32: return value->i32 > 0;
    case VALUE_INT64: return value->i64 > 0;
    case VALUE_UNDEFINED: return false;
    default: RefuseArgument(value, position, "Number (ZBGB)"); return false;
    }
}

const char* DS_ArgString(ScriptValue* args, int32_t position)
{
    // Number texts live in a small ring until later calls reuse the slot.
    static char ring[4][64];
    static int next = 0;
    const ScriptValue* value = &args[position];
    char* out = ring[next];
    switch (ScriptValue_Kind(value)) {
    case VALUE_STRING: return ScriptValue_GetStringPtr(value);
    case VALUE_REAL: {
        double d = value->real;
        if (std::isnan(d)) std::snprintf(out, 64, "NaN");
        else if (d > -9.2233720368547758e18 && d < 9.2233720368547758e18 && double(int64_t(d)) == d)
            std::snprintf(out, 64, "%lld", (long long)int64_t(d));
        else std::snprintf(out, 64, "%.2f", d);
        break;
    }
    case VALUE_BOOL: std::snprintf(out, 64, "%s", value->real == 0 ? "0" : "1"); break;
    case VALUE_INT32: std::snprintf(out, 64, "%d", value->i32); break;
    case VALUE_INT64: std::snprintf(out, 64, "%lld", (long long)value->i64); break;
    default: RefuseArgument(value, position, "String (ZBGS)"); return "";
    }
    next = (next + 1) & 3;
    return out;
}
