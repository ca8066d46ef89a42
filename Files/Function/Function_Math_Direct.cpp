// Typed direct entries of the math family: plain machine arguments and results.
#include "Files/Code/Value.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/MathCore.h"
#include "Files/Function/Random.h"

#include <cmath>

namespace {
// Doubles outside the 64-bit range saturate instead of overflowing the conversion.
int64_t TruncateToInt64(double x)
{
    // NaN fails both comparisons below, so without this line it would reach the cast, which is
    // undefined for it.
    if (std::isnan(x)) return 0;
    // 2^63 is the first double too large for the type, hence >= here, while -2^63 still fits,
    // hence < on the next line.
    if (x >= 9223372036854775808.0) return INT64_MAX;
    if (x < -9223372036854775808.0) return INT64_MIN;
    return int64_t(x);
}
} // namespace

double Direct_abs(double x) { return std::fabs(x); }
double Direct_sign(double x) { return Math_Sign(x); }
double Direct_round(double x) { return Math_Round(x); }
double Direct_ceil(double x) { return std::ceil(x); }

double Direct_cos(double radians)
{
    double c = std::cos(radians);
    // Rounding noise is flattened: the cosine of pi/2 comes out near 6e-17 and is returned as 0.
    return std::fabs(c) < 1e-05 ? 0.0 : c;
}

double Direct_degtorad(double x) { return Math_DegToRad(x); }
double Direct_random(double x) { return Random_Real(1.0) * x; }

double Direct_random_range(double a, double b)
{
    // The bounds may come in either order: 5 and 2 give a span of 3 added to the lower bound 2.
    return Random_Real(1.0) * std::fabs(b - a) + (a < b ? a : b);
}

int64_t Direct_irandom(int64_t n)
{
    // The bound moves one step away from zero, so 5 asks for 6 and -5 for -6.
    double bound = n < 0 ? double(n) - 1.0 : double(n) + 1.0;
    return Random_Int64Below(TruncateToInt64(bound));
}

int64_t Direct_irandom_range(int64_t a, int64_t b)
{
    int64_t low = a < b ? a : b;
    // Unsigned arithmetic: the span of two far-apart bounds wraps instead of overflowing.
    uint64_t span = (a < b ? uint64_t(b) - uint64_t(a) : uint64_t(a) - uint64_t(b)) + 1;
    return int64_t(uint64_t(low) + uint64_t(Random_Int64Below(int64_t(span))));
}

ScriptValue* Direct_choose(ScriptValue* result, int32_t count, ScriptValue** arguments)
{
    if (count <= 0) {
        // The fields are written directly, since raw storage holds no earlier value to release.
        result->real = 0.0;
        result->flags = 0;
        result->kind = VALUE_REAL;
        return result;
    }
    Op_CopyValue(result, arguments[Random_IntBelow(count)]);
    return result;
}

float Direct_lengthdir_x(float length, float direction) { return Math_LengthdirX(length, direction); }
float Direct_lengthdir_y(float length, float direction) { return Math_LengthdirY(length, direction); }

float Direct_point_direction(float x1, float y1, float x2, float y2)
{
    return Math_PointDirection(x1, y1, x2, y2);
}
