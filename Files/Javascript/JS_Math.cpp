// The Math object: its constants and functions.
#include "Files/Code/GC.h"
#include "Files/Object/Instance.h"
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Function/Random.h"
#include "Files/Javascript/JS_Classes.h"
#include "Files/Javascript/JS_Conversions.h"
#include "Files/Javascript/JS_Exception.h"
#include "Files/Javascript/JS_Internal.h"
#include "Files/Javascript/JS_Object.h"

#include <cmath>
#include <limits>

namespace {
// Whatever sign or payload a NaN from the C library carries, JS_NaN() takes its place, so these
// functions hand scripts one NaN.
void SetNumber(ScriptValue* result, double x) { JS_SetResult(result, JS_RealValue(std::isnan(x) ? JS_NaN() : x)); }

// Argument i as a number; false, with the TypeError thrown, when it converts to nothing.
// An exception on its way leaves what the conversion left.
bool Number(ScriptValue* args, int32_t i, double* x)
{
    ScriptValue number = JS_RealValue(JS_NaN());
    if (JS_ToNumber(&number, &args[i]) == 1) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *x = number.real;
    // Only status 1 gives false. With an exception on its way the answer is still true, so the
    // caller goes on with the number held here, NaN if the conversion wrote none.
    return true;
}

// Adapts a plain double function to the native signature. Each Routine makes its own
// instantiation, so kFunctions can hold it as an ordinary function pointer.
template <double (*Routine)(double)>
void OneArgument(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // NaN goes in first, so a call without arguments, or one whose argument throws the TypeError,
    // leaves NaN as the result.
    SetNumber(result, JS_NaN());
    double x;
    if (argc > 0 && Number(args, 0, &x)) SetNumber(result, Routine(x));
}

double Abs(double x) { return std::fabs(x); }
double Acos(double x) { return std::acos(x); }
double Asin(double x) { return std::asin(x); }
double Atan(double x) { return std::atan(x); }
double Ceil(double x) { return std::ceil(x); }
double Cos(double x) { return std::cos(x); }
double Exp(double x) { return std::exp(x); }
double Floor(double x) { return std::floor(x); }
double Log(double x) { return std::log(x); }
double Sin(double x) { return std::sin(x); }
double Sqrt(double x) { return std::sqrt(x); }
double Tan(double x) { return std::tan(x); }

// Halves away from zero; what lies outside the 32-bit integers (NaN, infinities) is 0.
double Round(double x)
{
    // The bounds apply after rounding: 2147483647.4 becomes 2147483647 and passes, while
    // 2147483647.5 becomes 2147483648 and gives 0.
    const double rounded = std::round(x);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return 0.0;
    return double(int32_t(rounded));
}

void Math_Atan2(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetNumber(result, JS_NaN());
    double y, x;
    if (argc > 1 && Number(args, 0, &y) && Number(args, 1, &x)) SetNumber(result, std::atan2(y, x));
}

// Whether y is a 32-bit integer, and an odd one.
bool IsInteger(double y, bool* odd)
{
    // Must come before the cast, which is undefined for NaN and for values outside int32_t. This
    // return leaves odd unwritten, so the caller initialises it.
    if (!(y >= -2147483648.0 && y <= 2147483647.0)) return false;
    const int32_t whole = int32_t(y);
    *odd = (whole & 1) != 0;
    // 3.5 sets odd from its whole part 3 but fails here, so odd counts only together with a true
    // return.
    return double(whole) == y;
}

// Settles the special cases before std::pow, because ECMAScript differs from C in some: C gives 1
// for pow(1, NaN) and pow(-1, infinity), where the answer here is NaN.
double Pow(double x, double y)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (std::isnan(y)) return JS_NaN();
    if (y == 0) return 1.0;
    if (std::isnan(x)) return JS_NaN();
    const bool yPositive = !std::signbit(y);
    if (std::isinf(y)) {
        const double a = std::fabs(x);
        if (a == 1) return JS_NaN();
        // 0.5 to the -infinity compares false with false and gives infinity; 0.5 to the +infinity
        // compares false with true and gives 0.
        return (a > 1) == yPositive ? inf : 0.0;
    }
    bool odd = false;
    const bool integer = IsInteger(y, &odd);
    if (std::isinf(x) || x == 0) {
        // An infinity and a zero answer alike, the other way round.
        const bool large = std::isinf(x) == yPositive;
        // signbit also sees the sign of -0.0, which x < 0 would miss: -0.0 to the power -3 gives
        // -infinity, and to the power 3 gives -0.0.
        const bool negative = std::signbit(x) && integer && odd;
        const double magnitude = large ? inf : 0.0;
        return negative ? -magnitude : magnitude;
    }
    if (x < 0 && !integer) return JS_NaN();
    return std::pow(x, y);
}

void Math_Pow(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    SetNumber(result, JS_NaN());
    double y, x;
    if (argc > 1 && Number(args, 1, &y) && Number(args, 0, &x)) SetNumber(result, Pow(x, y));
}

template <bool Max> void Extreme(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)
{
    // These starting values are also the answers for a call without arguments: -infinity for max,
    // +infinity for min.
    double extreme = Max ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < argc; i++) {
        double x;
        if (!Number(args, i, &x)) return;
        // Once extreme is NaN, both comparisons below fail for every later x, so it stays NaN
        // while the remaining arguments are still converted.
        if (std::isnan(x)) extreme = x;
        else if (Max ? x > extreme : x < extreme) extreme = x;
    }
    SetNumber(result, extreme);
}

void Math_Random(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    SetNumber(result, Random_Real(32767.0));
}

constexpr JS_MethodEntry kFunctions[] = {
    {"abs", OneArgument<Abs>, 0, 0},     {"acos", OneArgument<Acos>, 0, 0},   {"asin", OneArgument<Asin>, 0, 0},
    {"atan", OneArgument<Atan>, 0, 0},   {"atan2", Math_Atan2, 0, 0},         {"ceil", OneArgument<Ceil>, 0, 0},
    {"cos", OneArgument<Cos>, 0, 0},     {"exp", OneArgument<Exp>, 0, 0},     {"floor", OneArgument<Floor>, 0, 0},
    {"log", OneArgument<Log>, 0, 0},     {"max", Extreme<true>, 0, 0},        {"min", Extreme<false>, 0, 0},
    {"pow", Math_Pow, 0, 0},             {"random", Math_Random, 0, 0},       {"round", OneArgument<Round>, 0, 0},
    {"sin", OneArgument<Sin>, 0, 0},     {"sqrt", OneArgument<Sqrt>, 0, 0},   {"tan", OneArgument<Tan>, 0, 0},
};

struct Constant {
    const char* name;
    double value;
};
constexpr Constant kConstants[] = {
    {"E", 2.718281828459045},       {"LN10", 2.302585092994046},     {"LN2", 0.6931471805599453},
    {"LOG2E", 1.4426950408889634},  {"LOG10E", 0.4342944819032518},  {"PI", 3.141592653589793},
    {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
};
} // namespace

void JS_InitMathObject()
{
    // JS_NewClassObject leaves an entry on the context stack that the pop at the end takes off, so
    // nothing in between may return early.
    ZBObjectBase* math = JS_NewClassObject("Math");
    for (const Constant& constant : kConstants) math->AddRealProperty(constant.name, constant.value, 0);
    JS_AddMethods(math, kFunctions);
    if (g_pGlobal) {
        const ScriptValue value = JS_ObjectValue(math);
        g_pGlobal->AddValueProperty("Math", &value, 0);
    }
    ContextStack_Pop();
}
