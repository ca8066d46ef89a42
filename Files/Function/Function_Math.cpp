// Math and random builtins, and the registrar of the whole math family.
#include "Files/Function/Function_Math.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Operators.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_MathInternal.h"
#include "Files/Function/MathCore.h"
#include "Files/Function/Random.h"

#include <cmath>
#include <vector>

namespace {
// Script builtins for random numbers, arithmetic, trigonometry, geometry and aggregates. Each
// reads its arguments by position, computes in place or through the math and random cores, and
// stores a real; choose, min and max instead copy one of their arguments. Functions that can fail
// store 0 before they report, so the result is a number on that path too. The random generator and
// the math epsilon are the state that lasts between calls. The macro gives every builtin the same
// signature, and the table at the end binds script names to them for the registrar.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t argc, ScriptValue* args)

void SetReal(ScriptValue* result, double x) { ScriptValue_SetReal(result, x); }

// ---- random ----

BUILTIN(random) { SetReal(result, Random_Real(1.0) * Arg_GetReal(args, 0)); }

BUILTIN(random_range)
{
    double a = Arg_GetReal(args, 0);
    double b = Arg_GetReal(args, 1);
    double r = Random_Real(1.0);
    // The bounds may come in either order, as the smaller one is the base: for 10 and 4 a draw of
    // 0.5 gives 4 + 0.5 * 6 = 7. Equal bounds return that value, though a draw is still made.
    SetReal(result, b > a ? a + r * (b - a) : b + r * (a - b));
}

BUILTIN(irandom)
{
    // The bound is moved one step away from zero so that n itself can be drawn: 5 becomes 6 and -5
    // becomes -6.
    int64_t n = Arg_GetInt64(args, 0);
    // Wrapping arithmetic: the extreme bounds must not overflow.
    int64_t bound = n >= 0 ? int64_t(uint64_t(n) + 1) : int64_t(uint64_t(n) - 1);
    // A double holds whole numbers exactly only up to 2^53, so larger draws are rounded here.
    SetReal(result, double(Random_Int64Below(bound)));
}

BUILTIN(irandom_range)
{
    int64_t a = Arg_GetInt64(args, 0);
    int64_t b = Arg_GetInt64(args, 1);
    SetReal(result, double(Direct_irandom_range(a, b)));
}

BUILTIN(random_use_old_version)
{
    // A positive number switches the old version on; zero and negative numbers switch it off.
    Random_UseOldVersion(Arg_GetInt32(args, 0) > 0);
    SetReal(result, 0);
}

BUILTIN(random_set_seed)
{
    Random_SetSeed(Arg_GetUInt32(args, 0));
    SetReal(result, 0);
}

BUILTIN(random_get_seed) { SetReal(result, double(Random_GetSeed())); }
BUILTIN(randomize) { SetReal(result, double(Random_Randomize())); }

BUILTIN(choose)
{
    // Without arguments there is nothing to index, so the answer is 0.
    if (argc <= 0) {
        SetReal(result, 0);
        return;
    }
    // The draw passes through a float: it may round up to the count itself.
    int32_t k = int32_t(std::floor(float(Random_IntBelow(argc))));
    // With three arguments, a draw rounded up to 3 would read args[3], one past the end; it
    // becomes 2 instead.
    if (k > argc - 1) k = argc - 1;
    // The result is a plain real before the assignment replaces it, so Op_AssignValue does not
    // meet unset contents.
    SetReal(result, 0);
    Op_AssignValue(result, &args[k]);
}

// ---- rounding and simple functions ----

BUILTIN(abs) { SetReal(result, std::fabs(Arg_GetReal(args, 0))); }
BUILTIN(round) { SetReal(result, Math_Round(Arg_GetReal(args, 0))); }
// Rounds toward negative infinity and not toward zero: -2.5 becomes -3, while ceil makes it -2.
BUILTIN(floor) { SetReal(result, std::floor(Arg_GetReal(args, 0))); }
BUILTIN(ceil) { SetReal(result, std::ceil(Arg_GetReal(args, 0))); }
BUILTIN(sign) { SetReal(result, Math_Sign(Arg_GetReal(args, 0))); }
BUILTIN(frac) { SetReal(result, Math_Frac(Arg_GetReal(args, 0))); }

BUILTIN(sqrt)
{
    double x = Arg_GetReal(args, 0);
    // The 0 is stored before the check because the error path returns without setting a result.
    // NaN is not less than 0, so it passes the check and comes back as NaN.
    SetReal(result, 0);
    if (x < 0) {
        Error_ReportWithCallStack("Cannot apply sqrt to negative number.", false);
        return;
    }
    SetReal(result, std::sqrt(x));
}

BUILTIN(sqr)
{
    double x = Arg_GetReal(args, 0);
    SetReal(result, x * x);
}

BUILTIN(exp) { SetReal(result, std::exp(Arg_GetReal(args, 0))); }
// Unlike sqrt, the logarithms report no error: 0 gives minus infinity and a negative number gives
// NaN.
BUILTIN(ln) { SetReal(result, std::log(Arg_GetReal(args, 0))); }
// A quotient of two rounded logarithms, so an exact power of two may come out a hair off a whole
// number.
BUILTIN(log2) { SetReal(result, std::log(Arg_GetReal(args, 0)) / std::log(2.0)); }
BUILTIN(log10) { SetReal(result, std::log10(Arg_GetReal(args, 0))); }

// The base comes first and the value second: 2 and 8 give 3. Base 1 has the logarithm 0, so the
// division then yields an infinity or NaN.
BUILTIN(logn)
{
    double n = Arg_GetReal(args, 0);
    SetReal(result, std::log(Arg_GetReal(args, 1)) / std::log(n));
}

BUILTIN(power)
{
    // Read into a local so that the first argument is converted before the second; within one call
    // C++ would leave that order open. Clamp, lerp and the two-argument arctangents do the same.
    double x = Arg_GetReal(args, 0);
    SetReal(result, std::pow(x, Arg_GetReal(args, 1)));
}

BUILTIN(degtorad) { SetReal(result, Math_DegToRad(Arg_GetReal(args, 0))); }
BUILTIN(radtodeg) { SetReal(result, Math_RadToDeg(Arg_GetReal(args, 0))); }

BUILTIN(clamp)
{
    double x = Arg_GetReal(args, 0);
    double lo = Arg_GetReal(args, 1);
    SetReal(result, Math_Clamp(x, lo, Arg_GetReal(args, 2)));
}

BUILTIN(lerp)
{
    double a = Arg_GetReal(args, 0);
    double b = Arg_GetReal(args, 1);
    SetReal(result, Math_Lerp(a, b, Arg_GetReal(args, 2)));
}

BUILTIN(math_get_epsilon) { SetReal(result, g_MathEpsilon); }

BUILTIN(math_set_epsilon)
{
    double stored;
    // `stored` has no value until the request is accepted, so it is read only on true. A refused
    // request keeps the old epsilon, and the script gets 0 either way.
    if (Math_EpsilonFromRequest(Arg_GetReal(args, 0), &stored)) g_MathEpsilon = stored;
    SetReal(result, 0);
}

// ---- trigonometry ----

BUILTIN(sin) { SetReal(result, Math_Sin(Arg_GetFloat(args, 0))); }
// The trigonometric builtins read their argument in single precision, so digits beyond a float are
// lost before the core sees them.
BUILTIN(cos) { SetReal(result, Math_Cos(Arg_GetFloat(args, 0))); }
BUILTIN(tan) { SetReal(result, Math_Tan(Arg_GetFloat(args, 0))); }
BUILTIN(arctan) { SetReal(result, Math_ArcTan(Arg_GetFloat(args, 0))); }
BUILTIN(dsin) { SetReal(result, Math_DSin(Arg_GetFloat(args, 0))); }
BUILTIN(dcos) { SetReal(result, Math_DCos(Arg_GetFloat(args, 0))); }
BUILTIN(dtan) { SetReal(result, Math_DTan(Arg_GetFloat(args, 0))); }
BUILTIN(darctan) { SetReal(result, Math_DArcTan(Arg_GetFloat(args, 0))); }

BUILTIN(arctan2)
{
    float y = Arg_GetFloat(args, 0);
    SetReal(result, Math_ArcTan2(y, Arg_GetFloat(args, 1)));
}

BUILTIN(darctan2)
{
    float y = Arg_GetFloat(args, 0);
    SetReal(result, Math_DArcTan2(y, Arg_GetFloat(args, 1)));
}

// Shared frame for the four inverse functions. The core returns false for an input it cannot
// handle; then the message is reported and the 0 stored beforehand remains the result.
void InverseTrig(ScriptValue* result, ScriptValue* args, bool (*core)(float, double*), const char* message)
{
    double r = 0;
    SetReal(result, 0);
    if (!core(Arg_GetFloat(args, 0), &r)) {
        Error_ReportWithCallStack(message, false);
        return;
    }
    SetReal(result, r);
}

BUILTIN(arcsin) { InverseTrig(result, args, Math_ArcSin, "Error in function arcsin()."); }
BUILTIN(arccos) { InverseTrig(result, args, Math_ArcCos, "Error in function arccos()."); }
BUILTIN(darcsin) { InverseTrig(result, args, Math_DArcSin, "Error in function arcsin()."); }
BUILTIN(darccos) { InverseTrig(result, args, Math_DArcCos, "Error in function arccos()."); }

// ---- geometry ----

void Floats(ScriptValue* args, float* out, int32_t count)
{
    // Both arrays must hold `count` entries, so the argument count in the table must match the
    // number asked for. Narrowing to float rounds large values: 16777217 becomes 16777216.
    for (int32_t i = 0; i < count; i++) out[i] = Arg_GetFloat(args, i);
}

void Reals(ScriptValue* args, double* out, int32_t count)
{
    // A count of 0 touches neither array, which lets mean and median pass the data pointer of an
    // empty vector.
    for (int32_t i = 0; i < count; i++) out[i] = Arg_GetReal(args, i);
}

BUILTIN(point_distance)
{
    float v[4];
    Floats(args, v, 4);
    SetReal(result, Math_PointDistance(v[0], v[1], v[2], v[3]));
}

BUILTIN(point_distance_3d)
{
    float v[6];
    Floats(args, v, 6);
    SetReal(result, Math_PointDistance3d(v[0], v[1], v[2], v[3], v[4], v[5]));
}

BUILTIN(point_direction)
{
    float v[4];
    Floats(args, v, 4);
    SetReal(result, Math_PointDirection(v[0], v[1], v[2], v[3]));
}

BUILTIN(lengthdir_x)
{
    float v[2];
    Floats(args, v, 2);
    SetReal(result, Math_LengthdirX(v[0], v[1]));
}

BUILTIN(lengthdir_y)
{
    float v[2];
    Floats(args, v, 2);
    SetReal(result, Math_LengthdirY(v[0], v[1]));
}

BUILTIN(dot_product)
{
    double v[4];
    Reals(args, v, 4);
    // The first two numbers are one vector and the last two the other: 1, 2, 3, 4 gives 1 * 3 + 2
    // * 4 = 11. This stays in double precision, while the normalised form reads floats.
    SetReal(result, v[0] * v[2] + v[1] * v[3]);
}

BUILTIN(dot_product_3d)
{
    double v[6];
    Reals(args, v, 6);
    SetReal(result, v[0] * v[3] + v[1] * v[4] + v[2] * v[5]);
}

BUILTIN(dot_product_normalised)
{
    float v[4];
    Floats(args, v, 4);
    SetReal(result, Math_DotProductNormalised(v[0], v[1], v[2], v[3]));
}

BUILTIN(dot_product_3d_normalised)
{
    float v[6];
    Floats(args, v, 6);
    SetReal(result, Math_DotProductNormalised3d(v[0], v[1], v[2], v[3], v[4], v[5]));
}

BUILTIN(angle_difference)
{
    // Registered with one argument but reads two; a missing one must not be read.
    float a = argc > 0 ? Arg_GetFloat(args, 0) : 0.0f;
    float b = argc > 1 ? Arg_GetFloat(args, 1) : 0.0f;
    SetReal(result, Math_AngleDifference(a, b));
}

// ---- aggregates ----

// The best argument is copied whole (a text stays a text); its number decides.
void Extreme(ScriptValue* result, int32_t argc, ScriptValue* args, bool greatest)
{
    SetReal(result, 0);
    if (argc <= 0) return;
    int32_t best = 0;
    double bestNumber = Arg_GetReal(args, 0);
    for (int32_t i = 1; i < argc; i++) {
        double x = Arg_GetReal(args, i);
        // The comparison is strict, so the first of equal arguments wins: the maximum of 2, 5, 5
        // is the one at index 1. A NaN never replaces the best, but a NaN in first place stays,
        // because every comparison with it is false.
        if (greatest ? x > bestNumber : x < bestNumber) {
            best = i;
            bestNumber = x;
        }
    }
    Op_AssignValue(result, &args[best]);
}

BUILTIN(max) { Extreme(result, argc, args, true); }
BUILTIN(min) { Extreme(result, argc, args, false); }

BUILTIN(mean)
{
    // A negative count would turn into a huge size_t, so it is taken as 0 for the vector and for
    // the copy. The core still gets the count as it came.
    std::vector<double> values(size_t(argc > 0 ? argc : 0));
    Reals(args, values.data(), argc > 0 ? argc : 0);
    SetReal(result, Math_Mean(values.data(), argc));
}

BUILTIN(median)
{
    // The numbers are copied out, so whatever the core does to the array leaves the script's
    // arguments untouched.
    std::vector<double> values(size_t(argc > 0 ? argc : 0));
    Reals(args, values.data(), argc > 0 ? argc : 0);
    SetReal(result, Math_Median(values.data(), argc));
}

#undef BUILTIN

// A count of -1 goes with functions that rely on `argc`. Several names share one function, such as
// both spellings of randomize and of the normalised products, and min3 and max3 are min and max
// with a fixed count of 3. Functions that index without checking need a count that covers their
// highest index.
const BuiltinRegistration kMathBuiltins[] = {
    {"random", F_random, 1},
    {"random_range", F_random_range, 2},
    {"irandom", F_irandom, 1},
    {"irandom_range", F_irandom_range, 2},
    {"random_use_old_version", F_random_use_old_version, 1},
    {"random_set_seed", F_random_set_seed, 1},
    {"random_get_seed", F_random_get_seed, 0},
    {"randomize", F_randomize, 0},
    {"randomise", F_randomize, 0},
    {"abs", F_abs, 1},
    {"round", F_round, 1},
    {"floor", F_floor, 1},
    {"ceil", F_ceil, 1},
    {"sign", F_sign, 1},
    {"frac", F_frac, 1},
    {"sqrt", F_sqrt, 1},
    {"sqr", F_sqr, 1},
    {"exp", F_exp, 1},
    {"ln", F_ln, 1},
    {"log2", F_log2, 1},
    {"log10", F_log10, 1},
    {"sin", F_sin, 1},
    {"cos", F_cos, 1},
    {"tan", F_tan, 1},
    {"arcsin", F_arcsin, 1},
    {"arccos", F_arccos, 1},
    {"arctan", F_arctan, 1},
    {"arctan2", F_arctan2, 2},
    {"dsin", F_dsin, 1},
    {"dcos", F_dcos, 1},
    {"dtan", F_dtan, 1},
    {"darcsin", F_darcsin, 1},
    {"darccos", F_darccos, 1},
    {"darctan", F_darctan, 1},
    {"darctan2", F_darctan2, 2},
    {"degtorad", F_degtorad, 1},
    {"radtodeg", F_radtodeg, 1},
    {"power", F_power, 2},
    {"logn", F_logn, 2},
    {"min", F_min, -1},
    {"max", F_max, -1},
    {"min3", F_min, 3},
    {"max3", F_max, 3},
    {"mean", F_mean, -1},
    {"median", F_median, -1},
    {"choose", F_choose, -1},
    {"clamp", F_clamp, 3},
    {"lerp", F_lerp, 3},
    {"point_distance", F_point_distance, 4},
    {"point_direction", F_point_direction, 4},
    {"lengthdir_x", F_lengthdir_x, 2},
    {"lengthdir_y", F_lengthdir_y, 2},
    {"point_distance_3d", F_point_distance_3d, 6},
    {"dot_product", F_dot_product, 4},
    {"dot_product_normalised", F_dot_product_normalised, 4},
    {"dot_product_normalized", F_dot_product_normalised, 4},
    {"dot_product_3d", F_dot_product_3d, 6},
    {"dot_product_3d_normalised", F_dot_product_3d_normalised, 6},
    {"dot_product_3d_normalized", F_dot_product_3d_normalised, 6},
    {"math_set_epsilon", F_math_set_epsilon, 1},
    {"math_get_epsilon", F_math_get_epsilon, 0},
    {"angle_difference", F_angle_difference, 1},
};
} // namespace

void Function_RegisterMath()
{
    // The table goes in first, then the string and array parts of the family add their own
    // entries, so this one call registers all three.
    for (const BuiltinRegistration& entry : kMathBuiltins)
        Function_Add(entry.name, entry.implementation, entry.argumentCount, false);
    Function_RegisterMathStrings();
    Function_RegisterMathArrays();
}
