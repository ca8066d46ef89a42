// The global object's values and functions (isNaN, isFinite, parseInt, parseFloat and the
// unimplemented URI functions) and the lm object over the builtins, the named constants
// and the global built-in variables.
#include "Files/Code/CodeConstant.h"
#include "Files/Code/Function.h"
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Intrinsics.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

ZBObjectBase* g_JSLmObject = nullptr;

namespace {
// The bytes parseInt and parseFloat skip before a number: the vertical tab and every
// byte of 128 or more end the skipping.
bool Skipped(char c) { return c == 9 || c == 10 || c == 12 || c == 13 || c == 32; }

const char* SkipSpace(const char* at)
{
    while (Skipped(*at)) at++;
    return at;
}

// The whole number a run of digits of the radix writes, rounded once to the nearest
// double. Decimal digits go to strtod whole; other radixes sum exactly in 64 bits, and
// the digits past that scale the sum: exactly for a power of two, whose dropped digits
// only say whether the sum lay past a tie, and within a rounding per digit otherwise.
double DigitsValue(const char* digits, size_t count, int32_t radix)
{
    if (radix == 10) return std::strtod(std::string(digits, count).c_str(), nullptr);
    uint64_t sum = 0;
    size_t i = 0;
    for (; i < count; i++) {
        const uint64_t digit = uint64_t(JS_DigitValue(uint8_t(digits[i]), radix));
        if (sum > (UINT64_MAX - digit) / uint64_t(radix)) break;
        sum = sum * uint64_t(radix) + digit;
    }
    if (i == count) return double(sum);
    const int32_t bits = std::countr_zero(uint32_t(radix));
    if ((1 << bits) == radix) {
        // The sum has 58 bits or more, so its lowest bit lies below the rounding.
        for (size_t k = i; k < count; k++) sum |= digits[k] != '0';
        return std::ldexp(double(sum), int32_t(std::min<size_t>(count - i, 4096)) * bits);
    }
    double value = double(sum);
    for (; i < count; i++) value = value * radix + JS_DigitValue(uint8_t(digits[i]), radix);
    return value;
}

// Argument 0 as text for parseInt and parseFloat; false, with the TypeError thrown or an
// exception on its way, when it has none.
bool TextArgument(std::string* text, const ScriptValue* argument, const char* refusal)
{
    ScriptValue converted;
    const int32_t status = JS_ToString(&converted, argument);
    if (status == 1) JS_ThrowTypeError(refusal);
    if (status != 0) return false;
    *text = ScriptValue_GetStringText(&converted);
    ScriptValue_Release(&converted);
    return true;
}

// JS_ToNumber of the argument, undefined when it is missing; false when an exception is
// on its way.
bool NumberArgument(double* number, int32_t argc, const ScriptValue* args)
{
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED);
    ScriptValue converted = JS_RealValue(0.0);
    if (JS_ToNumber(&converted, argc > 0 ? &args[0] : &undefined) == 2) return false;
    *number = converted.real;
    return true;
}

void IsNaN(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double number;
    if (NumberArgument(&number, argc, args)) ScriptValue_SetBool(result, std::isnan(number));
}

void IsFinite(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    double number;
    if (NumberArgument(&number, argc, args)) ScriptValue_SetBool(result, std::isfinite(number));
}

void ParseInt(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc < 1) return ScriptValue_SetReal(result, JS_NaN());
    std::string text;
    if (!TextArgument(&text, &args[0], "parseInt expects a string as the first argument")) return;
    ScriptValue radix = JS_RealValue(0.0);
    if (argc > 1 && JS_ToInt32(&radix, &args[1]) == 2) return;
    ScriptValue_SetReal(result, JS_ParseInt(text.c_str(), radix.real));
}

void ParseFloat(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc < 1) return ScriptValue_SetReal(result, JS_NaN());
    std::string text;
    if (!TextArgument(&text, &args[0], "parseFloat expects a string as the first argument")) return;
    ScriptValue_SetReal(result, JS_ParseFloat(text.c_str()));
}

// The lm object: every builtin as a method, the named constants as values and the global
// built-in variables as accessors, each enumerable only.
ZBObjectBase* MakeLmObject()
{
    ScriptValue made;
    JS_NewPlainObject(&made);
    ZBObjectBase* lm = made.obj;
    ContextStack_Push(lm);
    const int32_t builtins = Function_Count();
    for (int32_t i = 0; i < builtins; i++) {
        const char* name = nullptr;
        BuiltinFunction implementation = nullptr;
        int32_t count = 0;
        Function_GetByIndex(i, &name, &implementation, &count);
        if (!name || !implementation) continue;
        ScriptValue method;
        JS_NewNativeFunction(&method, implementation, count)->m_builtin = i;
        lm->AddValueProperty(name, &method, JS_ENUMERABLE);
    }
    const int32_t constants = Code_Constant_Count();
    for (int32_t i = 0; i < constants; i++) {
        const char* name = Code_Constant_GetName(i);
        if (name && std::strcmp(name, "global") != 0) lm->AddValueProperty(name, Code_Constant_GetValue(i), JS_ENUMERABLE);
    }
    const int32_t variables = Variable_BuiltIn_Count();
    for (int32_t i = 0; i < variables; i++) {
        const BuiltinVariableRecord* record = Variable_BuiltIn_Get(i);
        if (!record || !Variable_IsGlobalBuiltIn(record->name)) continue;
        ScriptValue accessor =
            JS_ObjectValue(JS_CreateAccessor(record->getter, record->settable ? record->setter : nullptr));
        lm->AddValueProperty(record->name, &accessor, JS_ENUMERABLE);
    }
    ContextStack_Pop();
    return lm;
}
} // namespace

double JS_ParseInt(const char* text, double radixNumber)
{
    const char* at = SkipSpace(text);
    double sign = 1;
    if (*at == '-') sign = -1;
    if (*at == '-' || *at == '+') at++;
    int32_t radix = int32_t(radixNumber);
    const bool prefixed = at[0] == '0' && (at[1] == 'x' || at[1] == 'X');
    if (radix != 0 && (radix < 2 || radix > 36)) return JS_NaN();
    if (radix == 0) radix = prefixed ? 16 : 10;
    if (radix == 16 && prefixed) at += 2;
    if (!JS_IsDigit(uint8_t(*at), radix)) return JS_NaN();
    const char* digits = at;
    while (JS_IsDigit(uint8_t(*at), radix)) at++;
    return sign * DigitsValue(digits, size_t(at - digits), radix);
}

double JS_ParseFloat(const char* text)
{
    const char* at = SkipSpace(text);
    // The literal Infinity, signed or not, is a decimal literal too (and "inf" is not).
    const char* word = at + (*at == '-' || *at == '+');
    if (std::strncmp(word, "Infinity", 8) == 0)
        return *at == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // The decimal literal alone: strtod would also read hexadecimal, "inf" and "nan".
    const size_t length = JS_DecimalLiteralLength(at);
    if (length == 0) return JS_NaN();
    const double value = std::strtod(std::string(at, length).c_str(), nullptr);
    return std::isinf(value) ? JS_NaN() : value;
}

void Global_Unimplemented(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    JS_ThrowReferenceError("unimplemented function");
}

void JS_InitGlobalObject()
{
    ZBObjectBase* global = g_pGlobal;
    if (!global) return;
    ContextStack_Push(global);
    const ScriptValue undefined = JS_Value(VALUE_UNDEFINED), nan = JS_RealValue(JS_NaN()),
                      infinity = JS_RealValue(std::numeric_limits<double>::infinity());
    global->AddValueProperty("undefined", &undefined, 0);
    global->AddValueProperty("NaN", &nan, 0);
    global->AddValueProperty("Infinity", &infinity, 0);
    JS_AddMethod(global, "isNaN", IsNaN, 0, JS_METHOD_ATTRIBUTES);
    JS_AddMethod(global, "isFinite", IsFinite, 0, JS_METHOD_ATTRIBUTES);
    JS_AddMethod(global, "parseInt", ParseInt, 0, JS_METHOD_ATTRIBUTES);
    JS_AddMethod(global, "parseFloat", ParseFloat, 0, JS_METHOD_ATTRIBUTES);
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"})
        JS_AddMethod(global, name, Global_Unimplemented, 0, JS_METHOD_ATTRIBUTES);
    global->m_prototype = g_JSObjectPrototype;
    if (global->m_prototype) GC_WriteBarrier(global, global->m_prototype);
    global->m_className = "Object";
    global->m_flags |= OBJECT_FLAG_EXTENSIBLE;
    global->m_getOwnProperty = JS_DefaultGetOwnProperty;
    global->m_deleteProperty = JS_DefaultDeleteProperty;
    global->m_defineOwnProperty = JS_DefaultDefineOwnProperty;

    g_JSLmObject = MakeLmObject();
    const ScriptValue lm = JS_ObjectValue(g_JSLmObject), self = JS_ObjectValue(global);
    global->AddValueProperty("lm", &lm, JS_ENUMERABLE);
    global->AddValueProperty("global", &self, JS_ENUMERABLE);
    global->m_scopeLink = g_JSLmObject;
    GC_WriteBarrier(global, g_JSLmObject);
    g_JSLmObject->m_scopeLink = nullptr;
    ContextStack_Pop();
}
