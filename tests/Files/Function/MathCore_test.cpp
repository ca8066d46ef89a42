// Math cores: rounding, single-precision trigonometry and geometry, angle differences,
// clamps, the epsilon rule and the aggregates.
#include "Files/Function/Function_Math.h"
#include "Files/Function/MathCore.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace math_core_test {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MathCore, RoundTiesToEvenAndOutOfRangeGivesZero)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The signed 64-bit range ends
    // near 9.22e18, so 9.3e18 gives 0, while the lowest value, -2^63, still fits and is kept.
    struct Case {
        double in, out;
    } cases[] = {{0.5, 0},   {1.5, 2},       {2.5, 2},   {3.5, 4},     {-0.5, 0},       {-1.5, -2},
                 {-2.5, -2}, {2.4999999, 2}, {2.51, 3},  {-2.51, -3},  {1e15 + 0.5, 1e15}, {kInf, 0},
                 {-kInf, 0}, {kNaN, 0},      {9.3e18, 0}, {-9.3e18, 0}, {-9223372036854775808.0, -9223372036854775808.0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Math_Round(c.in), c.out) << c.in;
        EXPECT_EQ(Direct_round(c.in), c.out) << c.in;
    }
    EXPECT_EQ(Direct_ceil(0.25), 1.0);
    // The comparison above treats -0 and 0 as equal, so the sign bit is checked separately:
    // rounding -0.5 must give a positive zero.
    EXPECT_FALSE(std::signbit(Math_Round(-0.5)));
}

TEST(MathCore, SignFracAndAngleConversions)
{
    EXPECT_EQ(Math_Sign(-0.0), 0.0);
    // NaN counts as negative here instead of being passed on or giving 0.
    EXPECT_EQ(Math_Sign(kNaN), -1.0);
    EXPECT_EQ(Math_Sign(3), 1.0);
    EXPECT_EQ(Direct_sign(-2), -1.0);
    // The fraction keeps the sign of its input, as -2.75 loses its whole part -2. Taking the floor
    // would give 0.25.
    EXPECT_DOUBLE_EQ(Math_Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Math_Frac(2.75), 0.75);
    // Pi is the single-precision value, the arithmetic double.
    EXPECT_EQ(Math_DegToRad(180), 3.1415927410125732);
    EXPECT_EQ(Direct_degtorad(90), 90 * 3.1415927410125732 / 180);
    EXPECT_EQ(Math_RadToDeg(3.1415927410125732), 180.0);
}

TEST(MathCore, ClampLerpAndEpsilonRule)
{
    EXPECT_EQ(Math_Clamp(5, 10, 0), 0.0); // lo above hi yields hi
    EXPECT_EQ(Math_Clamp(-1, 0, 10), 0.0);
    EXPECT_EQ(Math_Clamp(11, 0, 10), 10.0);
    EXPECT_EQ(Math_Clamp(4, 0, 10), 4.0);
    EXPECT_EQ(Math_Lerp(10, 20, 0.25), 12.5);

    double stored = -1;
    // A request of 0 does not switch the tolerance off but selects 1e-11.
    EXPECT_TRUE(Math_EpsilonFromRequest(0, &stored));
    EXPECT_EQ(stored, 1e-11);
    EXPECT_TRUE(Math_EpsilonFromRequest(0.001, &stored));
    EXPECT_EQ(stored, 0.001);
    EXPECT_FALSE(Math_EpsilonFromRequest(1, &stored));
    EXPECT_FALSE(Math_EpsilonFromRequest(-0.5, &stored));
    EXPECT_FALSE(Math_EpsilonFromRequest(kNaN, &stored));
}

TEST(MathCore, TrigonometryIsSinglePrecisionAndSnapsSmallResults)
{
    // The float argument's sine, rounded to float: differs from the double formula.
    EXPECT_EQ(Math_Sin(1.0f), double(float(std::sin(1.0))));
    EXPECT_NE(Math_Sin(0.1f), std::sin(0.1));
    EXPECT_EQ(Math_Sin(3.1415927f), 0.0); // -8.7e-8 snaps to 0
    EXPECT_EQ(Math_DCos(90), 0.0);
    // The expected value multiplies before it divides, all in float. Another order can round
    // differently, and the comparison is exact.
    EXPECT_EQ(Math_DSin(30), double(float(std::sin(double(30.0f * 3.1415927f / 180.0f)))));
    EXPECT_EQ(Math_Cos(0), 1.0);
    // The double cosine of this angle is about 6e-17, so the direct entry snaps small results to 0
    // too.
    EXPECT_EQ(Direct_cos(1.5707963267948966), 0.0);
    EXPECT_EQ(Direct_cos(0.5), std::cos(0.5)); // the direct entry stays in double

    // The 7 is a marker: a refused input must return false and leave the output untouched.
    double r = 7;
    EXPECT_FALSE(Math_ArcSin(1.5f, &r));
    EXPECT_FALSE(Math_DArcCos(-1.01f, &r));
    EXPECT_EQ(r, 7.0);
    ASSERT_TRUE(Math_DArcSin(1, &r));
    EXPECT_EQ(r, double(float(float(std::asin(1.0)) * 180.0f / 3.1415927f)));
    ASSERT_TRUE(Math_ArcCos(1, &r));
    EXPECT_EQ(r, 0.0);
    // With y = 1 and x = -1 the angle is 135 degrees. Swapped arguments would give -45.
    EXPECT_FLOAT_EQ(float(Math_DArcTan2(1, -1)), 135.0f); // y first
    EXPECT_FLOAT_EQ(float(Math_ArcTan2(0, -1)), 3.1415927f);
}

TEST(MathCore, PointDirectionCountsCounterClockwiseWithYDown)
{
    float east = Math_PointDirection(0, 0, 10, 0);
    EXPECT_EQ(east, 0.0f);
    EXPECT_TRUE(std::signbit(east)); // -0 from the a <= 0 branch
    // Up on the screen is negative y, so this vector points to 90 degrees.
    EXPECT_EQ(Math_PointDirection(0, 0, 0, -10), 90.0f);
    EXPECT_EQ(Math_PointDirection(0, 0, -10, 0), 180.0f);
    EXPECT_EQ(Math_PointDirection(0, 0, 0, 10), 270.0f);
    EXPECT_EQ(Math_PointDirection(5, 5, 5, 5), 0.0f);
    EXPECT_FLOAT_EQ(Math_PointDirection(0, 0, 1, -1), 45.0f);
    EXPECT_FLOAT_EQ(Math_PointDirection(0, 0, 1, 1), 315.0f);
    EXPECT_EQ(Direct_point_direction(0, 0, -10, 0), 180.0f);
    for (float x : {-3.0f, 0.5f, 7.0f})
        for (float y : {-2.0f, 0.25f, 9.0f}) {
            float d = Math_PointDirection(0, 0, x, y);
            // The range is half open: a full turn has to come out as 0, not as 360.
            EXPECT_TRUE(d >= 0.0f && d < 360.0f) << x << "," << y;
        }
}

TEST(MathCore, LengthdirSnapsNearWholeProducts)
{
    float x = Math_LengthdirX(10, 90);
    EXPECT_EQ(x, 0.0f);
    EXPECT_TRUE(std::signbit(x)); // the integer part of a tiny negative product
    // The y component is negated to match the y axis pointing down, so 90 degrees moves up by 10.
    EXPECT_EQ(Math_LengthdirY(10, 90), -10.0f);
    EXPECT_EQ(Math_LengthdirX(10, 180), -10.0f);
    EXPECT_EQ(Math_LengthdirY(10, 0), 0.0f);
    // cos of the single-precision 60 degrees is just under 0.5: one float step below 1.5.
    EXPECT_FLOAT_EQ(Math_LengthdirX(3, 60), 1.5f);
    // Snapping applies near whole numbers only, so this product near 1.5 must stay exactly as
    // computed.
    EXPECT_EQ(Math_LengthdirX(3, 60), float(std::cos(double(60.0f * 3.1415927f / 180.0f))) * 3.0f);
    EXPECT_EQ(Direct_lengthdir_x(4, 0), 4.0f);
    EXPECT_EQ(Direct_lengthdir_y(4, 270), 4.0f);
}

TEST(MathCore, AngleDifferenceLiesInMinus180To180)
{
    struct Case {
        float a, b, out;
    } cases[] = {{10, 350, 20}, {350, 10, -20}, {180, 0, -180}, {0, 180, -180}, {90, 90, 0},
                 {720, 0, 0},   {-30, 30, -60}, {1000, -1000, -160}};
    // The range includes -180 but not 180, so a half turn is -180 whichever way it is taken. For
    // 1000 and -1000 the difference is 2000, and taking off six turns, 2160, leaves -160.
    for (const Case& c : cases) EXPECT_EQ(Math_AngleDifference(c.a, c.b), c.out) << c.a << " " << c.b;
}

TEST(MathCore, DistancesAndNormalisedDotProducts)
{
    EXPECT_EQ(Math_PointDistance(0, 0, 3, 4), 5.0);
    // The differences are 2, 3 and 6, and the root of 4 + 9 + 36 is 7.
    EXPECT_EQ(Math_PointDistance3d(1, 2, 3, 3, 5, 9), 7.0);
    // Differences are taken in single precision.
    EXPECT_EQ(Math_PointDistance(16777216.0f, 0, 16777217.0f, 0), 0.0);
    EXPECT_FLOAT_EQ(float(Math_DotProductNormalised(1, 0, 0, 5)), 0.0f);
    EXPECT_FLOAT_EQ(float(Math_DotProductNormalised(2, 2, -3, -3)), -1.0f);
    EXPECT_FLOAT_EQ(float(Math_DotProductNormalised3d(0, 0, 2, 0, 0, 7)), 1.0f);
    // A vector of length zero makes the division 0 / 0, and the NaN reaches the caller.
    EXPECT_TRUE(std::isnan(Math_DotProductNormalised(0, 0, 1, 1)));
}

TEST(MathCore, MeanAndMedian)
{
    double four[] = {4, 2, 3, 1};
    EXPECT_EQ(Math_Mean(four, 4), 2.5);
    EXPECT_EQ(Math_Median(four, 4), 3.0); // the upper middle of an even count
    double three[] = {9, -1, 5};
    EXPECT_EQ(Math_Median(three, 3), 5.0);
    // With a count of 0 the array is not read, so a null pointer is allowed and the result is 0.
    EXPECT_EQ(Math_Mean(nullptr, 0), 0.0);
    EXPECT_EQ(Math_Median(nullptr, 0), 0.0);
    double withNaN[] = {kNaN, 3, kNaN, 1, 2, kNaN, 0, 5, 4, kNaN, 8, 7, 6, kNaN, 9, 11, 10, 12, 13, 14};
    // NaNs still count towards the middle: of 20 values the one at index 10 is taken, which is 10
    // among the sorted 0 to 14. The 15 numbers alone would give 7.
    EXPECT_EQ(Math_Median(withNaN, 20), 10.0); // 15 numbers, NaNs last
}
} // namespace
