// Number.prototype and the Number constructor.
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Number.h"
#include "Files/Javascript/JS_Object.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace {
// The radix text's room, its end included.
constexpr int32_t kRadixTextSize = 1280;

// The "[[PrimitiveValue]]" of a Number this; false, with the TypeError thrown, for any
// other this.
bool ThisNumber(CInstance* self, double* x, const char* message = "NoMessage")
{
    ZBObjectBase* object = JS_ThisObject(self);
    ScriptValue primitive = JS_Value(VALUE_UNSET);
    // For an object of another class primitive stays unset, so the one kind test below covers a
    // wrong class as well as a missing or non-real primitive.
    if (JS_HasClass(object, "Number")) JS_GetPropertyFromClass(object, &primitive, "[[PrimitiveValue]]");
    if (ScriptValue_Kind(&primitive) != VALUE_REAL) {
        ScriptValue_Release(&primitive);
        JS_ThrowTypeError(message);
        return false;
    }
    *x = primitive.real;
    return true;
}

// Goes through JS_ToString, so the methods that end here write a number exactly as the runtime's
// own string conversion does.
void SetDecimal(ScriptValue* result, double x)
{
    ScriptValue number = JS_RealValue(x), text;
    JS_ToString(&text, &number);
    JS_SetResult(result, text);
}

// printf's text of the number at the precision, however long.
void SetFormatted(ScriptValue* result, const char* format, int32_t precision, double x)
{
    // The first call only measures; the second writes into a string of that size. The + 1 counts
    // the terminator, which lands on the string's own closing zero. A failed measurement (negative
    // length) gives an empty text.
    const int length = std::snprintf(nullptr, 0, format, precision, x);
    std::string text(size_t(length > 0 ? length : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, format, precision, x);
    ScriptValue_AssignString(result, text.c_str());
}

bool Given(int32_t argc, ScriptValue* args) { return argc > 0 && ScriptValue_Kind(&args[0]) != VALUE_UNDEFINED; }

// Argument 0 as a whole number from low to 20; false, with the RangeError of the message
// thrown (or an exception on its way), otherwise.
bool Digits(ScriptValue* args, double low, const char* message, int32_t* digits)
{
    const double n = JS_ToInteger(&args[0]);
    // The conversion can run script that throws. Leaving here keeps that exception from being
    // followed by a RangeError of our own.
    if (JS_Unwinding()) return false;
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(n >= low && n <= 20)) {
        JS_ThrowRangeError(message);
        return false;
    }
    *digits = int32_t(n);
    return true;
}

void Number_Call(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    if (argc == 0) return JS_SetResult(result, JS_RealValue(0.0));
    ScriptValue number = JS_RealValue(0.0);
    const int32_t status = JS_ToNumber(&number, &args[0]);
    if (status == 1) return JS_ThrowTypeError("Could not convert to a number");
    // Any other status means an exception is on its way, and the result is left alone.
    if (status == 0) JS_SetResult(result, number);
}

void Number_ValueOf(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    double x;
    if (ThisNumber(self, &x)) JS_SetResult(result, JS_RealValue(x));
}

void Number_ToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int32_t, ScriptValue*)
{
    double x;
    if (ThisNumber(self, &x)) SetDecimal(result, x);
}

void Number_ToString(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    double x;
    if (!ThisNumber(self, &x, "Cannot use Number.prototype.toString on an object which is not of type Number."))
        return;
    if (argc != 1 || ScriptValue_Kind(&args[0]) == VALUE_UNDEFINED) return SetDecimal(result, x);
    const double radix = JS_ToInteger(&args[0]);
    if (JS_Unwinding()) return;
    // Radix 10 takes the shortest round-trip text rather than the digit routines below, so
    // toString(10) and toString() agree.
    if (radix == 10) return SetDecimal(result, x);
    if (!(radix >= 2 && radix <= 36))
        return JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
    if (std::isnan(x)) return ScriptValue_AssignString(result, "NaN");
    // Infinities must leave before the digit routines: JS_IntegerToRadixText refuses them and
    // would leave an empty text.
    if (std::isinf(x)) return SetDecimal(result, x);
    // Radix 2 needs the most room: up to 1,024 digits for the largest whole part, or 1,074 after
    // the point for the smallest denormal. No double needs both, so sign, point and terminator fit
    // as well.
    char text[kRadixTextSize];
    int32_t at = 0;
    if (x < 0) text[at++] = '-';
    double whole;
    // The sign is already written, so both parts come from the absolute value. For -2.5 in radix 2
    // the whole part 2 gives 10 and the fraction 0.5 gives 1, making -10.1.
    const double fraction = std::modf(std::fabs(x), &whole);
    JS_IntegerToRadixText(whole, text + at, kRadixTextSize - at, int32_t(radix));
    at += int32_t(std::strlen(text + at));
    if (fraction != 0 && at + 1 < kRadixTextSize) {
        text[at++] = '.';
        JS_FractionToRadixText(fraction, text + at, kRadixTextSize - at, int32_t(radix));
    }
    ScriptValue_AssignString(result, text);
}

void Number_ToFixed(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    double x;
    if (!ThisNumber(self, &x)) return;
    int32_t digits = 0;
    if (argc > 0 && !Digits(args, 0, "Number.prototype.toFixed fraction digits should be >= 1 and <= 20", &digits))
        return;
    if (std::isnan(x)) return ScriptValue_AssignString(result, "NaN");
    // From 1e21 up the default text is used, so (1e21).toFixed(2) is 1e+21 and not a long run of
    // digits.
    if (x >= 1e21) return SetDecimal(result, x);
    SetFormatted(result, "%.*f", digits, x);
}

void Number_ToExponential(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    double x;
    if (!ThisNumber(self, &x)) return;
    int32_t digits = 5;
    if (Given(argc, args) &&
        !Digits(args, 0, "Number.prototype.toExponential fraction digits should be >= 1 and <= 20", &digits))
        return;
    if (std::isnan(x)) return ScriptValue_AssignString(result, "NaN");
    SetFormatted(result, "%.*e", digits, x);
}

void Number_ToPrecision(ScriptValue* result, CInstance* self, CInstance*, int32_t argc, ScriptValue* args)
{
    double x;
    if (!ThisNumber(self, &x)) return;
    int32_t precision = 0;
    const bool given = Given(argc, args);
    if (given && !Digits(args, 1, "Number.prototype.toPrecision fraction digits should be > 1 and <= 20", &precision))
        return;
    if (std::isnan(x)) return ScriptValue_AssignString(result, "NaN");
    if (!given) return SetDecimal(result, x);
    SetFormatted(result, "%.*g", precision, x);
    // %g drops trailing zeros, so a whole number can come out shorter than the precision. 5 at
    // precision 3 prints as 5, with length 1 and no point; it is printed again with 3 - 1 = 2
    // decimals, as 5.00.
    const std::string text = ScriptValue_GetStringText(result);
    const int32_t length = int32_t(text.size());
    if (precision > length && text.find('.') == std::string::npos)
        SetFormatted(result, "%.*f", precision - length, x);
}

constexpr JS_MethodEntry kMethods[] = {
    {"toString", Number_ToString, 0, JS_METHOD_ATTRIBUTES},
    {"toLocaleString", Number_ToLocaleString, 0, JS_METHOD_ATTRIBUTES},
    {"valueOf", Number_ValueOf, 0, JS_METHOD_ATTRIBUTES},
    {"toFixed", Number_ToFixed, 1, JS_METHOD_ATTRIBUTES},
    {"toExponential", Number_ToExponential, 1, JS_METHOD_ATTRIBUTES},
    {"toPrecision", Number_ToPrecision, 1, JS_METHOD_ATTRIBUTES},
};
} // namespace

void JS_InitNumberClass()
{
    ZBObjectBase* prototype = JS_NewClassObject("Number");
    // Makes the prototype itself a Number of value 0, so ThisNumber finds a primitive when a
    // method is called on the prototype directly.
    prototype->AddRealProperty("[[PrimitiveValue]]", 0.0, 0);
    // JS_NewNumberObject reads this global for each wrapper it makes; a wrapper made before this
    // line would not get this prototype.
    g_JSNumberPrototype = prototype;
    JS_AddMethods(prototype, kMethods);
    ScriptValue constructor;
    CScriptRef* function = JS_NewConstructor(&constructor, Number_Call, 0, prototype, JS_METHOD_ATTRIBUTES);
    // JS_NewConstructor made Number_Call serve both uses. With this, Number(x) still returns a
    // primitive while new Number(x) builds a wrapper object.
    function->m_construct = JS_NewNumberObject;
    prototype->AddValueProperty("constructor", &constructor, 0);
    function->AddRealProperty("MAX_VALUE", std::numeric_limits<double>::max(), 0);
    // The smallest positive double, about 5e-324. numeric_limits min() would be the smallest
    // normal one, about 2.2e-308.
    function->AddRealProperty("MIN_VALUE", std::numeric_limits<double>::denorm_min(), 0);
    function->AddRealProperty("NaN", JS_NaN(), 0);
    function->AddRealProperty("NEGATIVE_INFINITY", -std::numeric_limits<double>::infinity(), 0);
    function->AddRealProperty("POSITIVE_INFINITY", std::numeric_limits<double>::infinity(), 0);
    // Replaces the function prototype that JS_InitFunctionObject set. The pointer is stored
    // directly, so the write barrier has to follow, as in SetPrototype of JS_Object.cpp.
    function->m_prototype = g_JSObjectPrototype;
    if (g_JSObjectPrototype) GC_WriteBarrier(function, g_JSObjectPrototype);
    if (g_pGlobal) g_pGlobal->AddValueProperty("Number", &constructor, 0);
    ContextStack_Pop();
}
