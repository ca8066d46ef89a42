// The numeric cores of the math builtins, free of script values: rounding, the
// single-precision trigonometry and geometry, angle differences and aggregates.
#pragma once

#include <cstdint>

// Pi as the engine keeps it: the single-precision value.
constexpr float MATH_PI_FLOAT = 3.1415927f;

// Nearest integer, ties to even; NaN, infinities and values outside 64 bits give 0.
double Math_Round(double x);
double Math_Sign(double x);
double Math_Frac(double x);
double Math_DegToRad(double x);
double Math_RadToDeg(double x);
double Math_Clamp(double x, double lo, double hi);
double Math_Lerp(double a, double b, double t);

// Trigonometry on float arguments; results below 1e-05 in magnitude are 0. The
// inverse forms give false outside [-1, 1].
double Math_Sin(float x);
double Math_Cos(float x);
double Math_Tan(float x);
bool Math_ArcSin(float x, double* result);
bool Math_ArcCos(float x, double* result);
double Math_ArcTan(float x);
double Math_ArcTan2(float y, float x);
double Math_DSin(float degrees);
double Math_DCos(float degrees);
double Math_DTan(float degrees);
bool Math_DArcSin(float x, double* result);
bool Math_DArcCos(float x, double* result);
double Math_DArcTan(float x);
double Math_DArcTan2(float y, float x);

double Math_PointDistance(float x1, float y1, float x2, float y2);
double Math_PointDistance3d(float x1, float y1, float z1, float x2, float y2, float z2);
// Degrees in [0, 360), counter-clockwise with y pointing down.
float Math_PointDirection(float x1, float y1, float x2, float y2);
float Math_LengthdirX(float length, float direction);
float Math_LengthdirY(float length, float direction);
// In [-180, 180).
float Math_AngleDifference(float a, float b);
double Math_DotProductNormalised(float x1, float y1, float x2, float y2);
double Math_DotProductNormalised3d(float x1, float y1, float z1, float x2, float y2, float z2);

// The epsilon math_set_epsilon stores for a request: false leaves the epsilon alone.
bool Math_EpsilonFromRequest(double requested, double* stored);

// Aggregates over numbers; 0 for none. Math_Median reorders the values.
double Math_Mean(const double* values, int32_t count);
double Math_Median(double* values, int32_t count);
