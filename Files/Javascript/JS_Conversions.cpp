// The object runtime's number and primitive conversions, in the form that the value
// conversions and the builtin-argument getters need.
#include "Files/Javascript/JS_Conversions.h"

#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Object.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace {
void SetReal(ScriptValue* out, double real)
{
    out->real = real;
    out->flags = 0;
    out->kind = VALUE_REAL;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// The length of a decimal literal at the start of text (sign, digits, point, exponent),
// or 0 when there is none.
size_t DecimalLength(const char* text)
{
    size_t i = 0;
    if (text[i] == '+' || text[i] == '-') i++;
    size_t digits = 0;
    while (std::isdigit(static_cast<unsigned char>(text[i]))) i++, digits++;
    if (text[i] == '.') {
        i++;
        while (std::isdigit(static_cast<unsigned char>(text[i]))) i++, digits++;
    }
    if (digits == 0) return 0;
    if (text[i] == 'e' || text[i] == 'E') {
        size_t e = i + 1;
        if (text[e] == '+' || text[e] == '-') e++;
        if (std::isdigit(static_cast<unsigned char>(text[e]))) {
            while (std::isdigit(static_cast<unsigned char>(text[e]))) e++;
            i = e;
        }
    }
    return i;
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

double JS_StringToNumber(const char* text)
{
    if (!text) return 0.0;
    size_t begin = 0;
    size_t end = std::strlen(text);
    while (begin < end && IsSpace(text[begin])) begin++;
    while (end > begin && IsSpace(text[end - 1])) end--;
    if (begin == end) return 0.0;
    std::string literal(text + begin, end - begin);

    if (literal == "Infinity" || literal == "+Infinity") return std::numeric_limits<double>::infinity();
    if (literal == "-Infinity") return -std::numeric_limits<double>::infinity();
    if (literal.size() > 2 && literal[0] == '0' && (literal[1] == 'x' || literal[1] == 'X')) {
        double value = 0.0;
        for (size_t i = 2; i < literal.size(); i++) {
            char c = literal[i];
            if (!std::isxdigit(static_cast<unsigned char>(c))) return JS_NaN();
            value = value * 16.0 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10));
        }
        return value;
    }
    if (DecimalLength(literal.c_str()) != literal.size()) return JS_NaN();
    return std::strtod(literal.c_str(), nullptr);
}

int32_t F_JS_ToPrimitive(ScriptValue* out, const ScriptValue* in, int32_t hint)
{
    if (ScriptValue_Kind(in) != VALUE_OBJECT || !in->obj) {
        Op_CopyValue(out, in);
        return 0;
    }
    // A string hint asks toString first; otherwise valueOf first.
    const char* order[2] = {"valueOf", "toString"};
    if (hint == 2) std::swap(order[0], order[1]);
    for (const char* name : order) {
        ScriptValue method;
        method.i64 = 0;
        method.flags = 0;
        method.kind = VALUE_UNDEFINED;
        JS_GetProperty(in->obj, &method, name);
        if (JS_IsCallable(&method)) {
            ScriptValue result;
            result.i64 = 0;
            result.flags = 0;
            result.kind = VALUE_UNDEFINED;
            JS_CallIfFunctionObject(in->obj, &result, &method, 0, nullptr);
            ScriptValue_Release(&method);
            if (ScriptValue_Kind(&result) != VALUE_OBJECT) {
                *out = result;
                return 0;
            }
            ScriptValue_Release(&result);
        } else {
            ScriptValue_Release(&method);
        }
    }
    return 1;
}

int32_t JS_ToNumber(ScriptValue* out, const ScriptValue* in)
{
    switch (ScriptValue_Kind(in)) {
    case VALUE_REAL:
    case VALUE_BOOL: SetReal(out, in->real); return 0;
    case VALUE_INT32: SetReal(out, double(in->i32)); return 0;
    case VALUE_INT64: SetReal(out, double(in->i64)); return 0;
    case VALUE_UNDEFINED: SetReal(out, JS_NaN()); return 0;
    case VALUE_NULL: SetReal(out, 0.0); return 0;
    case VALUE_STRING: SetReal(out, JS_StringToNumber(ScriptValue_GetStringPtr(in))); return 0;
    case VALUE_OBJECT: {
        if (!in->obj) {
            SetReal(out, 0.0);
            return 0;
        }
        ScriptValue primitive;
        int32_t result = F_JS_ToPrimitive(&primitive, in, 1);
        if (result != 0) {
            SetReal(out, JS_NaN());
            return result;
        }
        result = JS_ToNumber(out, &primitive);
        ScriptValue_Release(&primitive);
        return result;
    }
    default: SetReal(out, JS_NaN()); return 1;
    }
}
