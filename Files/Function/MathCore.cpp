// Numeric cores of the math builtins. Trigonometry and geometry read floats, evaluate
// the library function in double and round back to float, as the game's numbers expect.
#include "Files/Function/MathCore.h"

#include <algorithm>
#include <cmath>

namespace {
// 1e-05 and 1e-04 as floats: the snapping thresholds.
constexpr double kTrigSnap = double(1e-05f);
constexpr double kLengthdirSnap = double(1e-04f);

// The comparison is strict and false for NaN, so NaN passes through unchanged, while a negative
// zero comes out as plain 0.
double Snap(float r) { return std::fabs(r) < kTrigSnap ? 0.0 : double(r); }

// Multiplies before dividing, all in float. Another order or a precomputed factor could change the
// last bits of the result.
float ToRadians(float degrees) { return degrees * MATH_PI_FLOAT / 180.0f; }
float ToDegrees(float radians) { return radians * 180.0f / MATH_PI_FLOAT; }

// NaN fails both comparisons, so the inverse functions refuse it as they do values out of range.
bool InUnitRange(float x) { return x >= -1.0f && x <= 1.0f; }
} // namespace

double Math_Round(double x)
{
    // 2^63 is the first double outside the signed 64-bit range.
    if (!(x >= -9223372036854775808.0 && x < 9223372036854775808.0)) return 0.0;
    double f = std::floor(x);
    double rest = x - f;
    // On a tie only an odd floor moves up: 2.5 stays at 2, 3.5 goes to 4, and -2.5 has floor -3
    // and goes to -2.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    // The trip through int64_t turns a negative zero into 0; the range test above keeps the cast
    // defined.
    return double(int64_t(f));
}

double Math_Sign(double x)
{
    if (x > 0.0) return 1.0;
    if (x == 0.0) return 0.0;
    // Reached by negative numbers and also by NaN, which fails both tests above.
    return -1.0;
}

// The fraction keeps the sign of x: -2.25 gives -0.25.
double Math_Frac(double x) { return x - std::trunc(x); }

// Uses the single-precision pi widened to double, so results differ slightly from those with a
// full double pi.
double Math_DegToRad(double x) { return x * double(MATH_PI_FLOAT) / 180.0; }
double Math_RadToDeg(double x) { return x * 180.0 / double(MATH_PI_FLOAT); }

double Math_Clamp(double x, double lo, double hi)
{
    double v = x > lo ? x : lo;
    // The upper bound is applied last and wins when the bounds are crossed: x = 5 with lo = 10 and
    // hi = 1 gives 1.
    return hi < v ? hi : v;
}

// t is not limited to 0..1, so values outside extrapolate beyond a and b.
double Math_Lerp(double a, double b, double t) { return a + (b - a) * t; }

double Math_Sin(float x) { return Snap(float(std::sin(double(x)))); }
double Math_Cos(float x) { return Snap(float(std::cos(double(x)))); }
double Math_Tan(float x) { return Snap(float(std::tan(double(x)))); }

bool Math_ArcSin(float x, double* result)
{
    // On false the result is left unwritten, here and in the other inverse functions.
    if (!InUnitRange(x)) return false;
    *result = Snap(float(std::asin(double(x))));
    return true;
}

bool Math_ArcCos(float x, double* result)
{
    if (!InUnitRange(x)) return false;
    *result = Snap(float(std::acos(double(x))));
    return true;
}

double Math_ArcTan(float x) { return Snap(float(std::atan(double(x)))); }
double Math_ArcTan2(float y, float x) { return Snap(float(std::atan2(double(y), double(x)))); }

// The snapping in Math_Sin matters here: 180 degrees becomes a float near pi whose sine is a tiny
// non-zero number, and it comes out as 0.
double Math_DSin(float degrees) { return Math_Sin(ToRadians(degrees)); }
double Math_DCos(float degrees) { return Math_Cos(ToRadians(degrees)); }
double Math_DTan(float degrees) { return Math_Tan(ToRadians(degrees)); }

bool Math_DArcSin(float x, double* result)
{
    if (!InUnitRange(x)) return false;
    *result = Snap(ToDegrees(float(std::asin(double(x)))));
    return true;
}

bool Math_DArcCos(float x, double* result)
{
    if (!InUnitRange(x)) return false;
    *result = Snap(ToDegrees(float(std::acos(double(x)))));
    return true;
}

double Math_DArcTan(float x) { return Snap(ToDegrees(float(std::atan(double(x))))); }
double Math_DArcTan2(float y, float x) { return Snap(ToDegrees(float(std::atan2(double(y), double(x))))); }

double Math_PointDistance(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    // The squares and their sum are floats; only the root is taken in double.
    return std::sqrt(double(dx * dx + dy * dy));
}

double Math_PointDistance3d(float x1, float y1, float z1, float x2, float y2, float z2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    float dz = z2 - z1;
    return std::sqrt(double(dx * dx + dy * dy + dz * dz));
}

float Math_PointDirection(float x1, float y1, float x2, float y2)
{
    float dx = x2 - x1;
    float dy = y2 - y1;
    // Vertical directions are answered exactly, without rounding from atan2. Two equal points give
    // 0.
    if (dx == 0.0f) {
        if (dy > 0.0f) return 270.0f;
        if (dy < 0.0f) return 90.0f;
        return 0.0f;
    }
    float a = ToDegrees(float(std::atan2(double(dy), double(dx))));
    // atan2 runs clockwise on a screen with y down, so the angle is negated: from (0, 0) to (1,
    // -1) it is -45 and gives 45, and to (1, 1) it is 45 and gives 315.
    return a <= 0.0f ? -a : 360.0f - a;
}

namespace {
// A product within 1e-4 of a whole number is that number, so that axis-aligned
// directions give exact coordinates.
float SnapToWhole(float r)
{
    float whole;
    // modf cuts toward zero, so 5.00005 becomes 5, while 4.99995 has the fraction 0.99995 and is
    // kept.
    float fraction = std::modf(r, &whole);
    return std::fabs(double(fraction)) < kLengthdirSnap ? whole : r;
}
} // namespace

float Math_LengthdirX(float length, float direction)
{
    float c = float(std::cos(double(ToRadians(direction))));
    return SnapToWhole(c * length);
}

float Math_LengthdirY(float length, float direction)
{
    float s = float(std::sin(double(ToRadians(direction))));
    // Negated because y grows downward: length 10 at 90 degrees gives -10.
    return SnapToWhole(-(s * length));
}

float Math_AngleDifference(float a, float b)
{
    float d = a - b;
    // The first fmod lies between -360 and 360, so adding 540 makes it positive for the second.
    // For a = 10 and b = 350: -340, then 200, then 20.
    float r = std::fmod(d, 360.0f) + 540.0f;
    return std::fmod(r, 360.0f) - 180.0f;
}

double Math_DotProductNormalised(float x1, float y1, float x2, float y2)
{
    float lengths = float(std::sqrt(double(x1 * x1 + y1 * y1))) * float(std::sqrt(double(x2 * x2 + y2 * y2)));
    return double((x1 * x2 + y1 * y2) / lengths);
}

double Math_DotProductNormalised3d(float x1, float y1, float z1, float x2, float y2, float z2)
{
    float lengths = float(std::sqrt(double(x1 * x1 + y1 * y1 + z1 * z1))) *
                    float(std::sqrt(double(x2 * x2 + y2 * y2 + z2 * z2)));
    return double((x1 * x2 + y1 * y2 + z1 * z2) / lengths);
}

bool Math_EpsilonFromRequest(double requested, double* stored)
{
    // Written as a negated range so that NaN is refused as well. A request of 0 is accepted but
    // stored as 1e-11.
    if (!(requested >= 0.0 && requested < 1.0)) return false;
    *stored = requested == 0.0 ? 1e-11 : requested;
    return true;
}

double Math_Mean(const double* values, int32_t count)
{
    if (count <= 0) return 0.0;
    double sum = 0.0;
    for (int32_t i = 0; i < count; i++) sum += values[i];
    return sum / count;
}

double Math_Median(double* values, int32_t count)
{
    if (count <= 0) return 0.0;
    // NaNs sort last: a comparator without a strict order would let the sort run off the ends.
    std::sort(values, values + count, [](double a, double b) { return a < b || (!std::isnan(a) && std::isnan(b)); });
    // An even count takes the upper of the two middle values, with no averaging: 1, 2, 3, 4 gives
    // 3.
    return values[count / 2];
}
