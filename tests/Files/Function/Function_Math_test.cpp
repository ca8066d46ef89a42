// Math and random builtins through the registry: registration, argument reading, the
// random builtins' use of the stream, domain reports and the aggregates' copies.
#include "Files/Code/Operators.h"
#include "Files/Function/Random.h"
#include "MathBuiltins.h"

#include <cmath>

namespace {
// Calls the math and random builtins by name and compares results exactly, often against the same
// formula worked out in the test. The tests share a global random stream, a global epsilon and the
// global error state, so the fixture puts these back after each test. Random tests draw raw values
// first, then set the seed to 0 again so that the builtin consumes those same values. Refused
// arguments are read from the raised errors, while domain errors leave a last report and let the
// call return 0.
class MathBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureMathRegistered();
        Random_SetSeed(0);
        Error_ResetState();
    }
    void TearDown() override
    {
        Random_SetSeed(0);
        // The epsilon test leaves 0.25 behind, and comparisons in later tests would use it.
        g_MathEpsilon = 1e-05;
        Error_ResetState();
    }
    RaisedErrors raised;
};

// The last non-fatal report contains the message.
std::string LastReport()
{
    // There may be no report, or one without text; both are read as empty so that a search simply
    // fails.
    const CountedString* last = Error_GetLast();
    return last && last->text ? last->text : "";
}

TEST_F(MathBuiltins, RegisteredCountsAndSharedImplementations)
{
    // A count of -1 goes with builtins such as min, which take a varying number of arguments.
    struct Case {
        const char* name;
        int32_t count;
    } cases[] = {{"random", 1},         {"randomise", 0},         {"min", -1},         {"max3", 3},
                 {"angle_difference", 1}, {"dot_product_3d_normalized", 6}, {"string_format", 3},
                 {"array_create", -1},   {"array_get_2D", 2},      {"is_infinity", 1}, {"ord", 1}};
    for (const Case& c : cases) {
        int32_t index;
        ASSERT_TRUE(Function_Find(c.name, &index)) << c.name;
        const char* name;
        BuiltinFunction implementation;
        int32_t count;
        Function_GetByIndex(index, &name, &implementation, &count);
        EXPECT_EQ(count, c.count) << c.name;
    }
    auto implementation = [](const char* name) {
        int32_t index;
        Function_Find(name, &index);
        const char* n;
        BuiltinFunction f = nullptr;
        int32_t count;
        Function_GetByIndex(index, &n, &f, &count);
        return f;
    };
    // Alternative names must lead to the very same function, so the pointers are compared and not
    // just the results.
    EXPECT_EQ(implementation("randomize"), implementation("randomise"));
    EXPECT_EQ(implementation("min3"), implementation("min"));
    EXPECT_EQ(implementation("dot_product_normalised"), implementation("dot_product_normalized"));
}

TEST_F(MathBuiltins, RandomBuiltinsFollowTheStream)
{
    // The order of the two draws matters, since the first supplies the low half below.
    uint32_t first = Random_Next(), second = Random_Next();
    // Integer draws use 63 bits: the low 31 bits of the second value sit above all 32 bits of the
    // first.
    uint64_t v = (uint64_t(second & 0x7FFFFFFF) << 32) | first;
    // The factor is 1 divided by 2 to the power 32, so r runs from 0 up to just below 1.
    double r = first * 2.3283064365386963e-10;

    Random_SetSeed(0);
    EXPECT_EQ(CallBuiltin("random", {Real(10)}).real, r * 10);
    Random_SetSeed(0);
    // Bounds given in the wrong order are swapped, so the result is 1 plus r times the width 4.
    EXPECT_EQ(CallBuiltin("random_range", {Real(5), Real(1)}).real, 1 + r * 4);
    Random_SetSeed(0);
    EXPECT_EQ(CallBuiltin("irandom", {Real(0)}).real, 0.0);
    Random_SetSeed(0);
    // The limit itself can be drawn: -3 allows the four values 0, -1, -2 and -3. In the same way
    // the range 5 to 2 gives 2 to 5.
    EXPECT_EQ(CallBuiltin("irandom", {Real(-3)}).real, -double(v % 4));
    Random_SetSeed(0);
    EXPECT_EQ(CallBuiltin("irandom_range", {Real(5), Real(2)}).real, double(2 + v % 4));
    // A text that begins with a digit is a number.
    Random_SetSeed(0);
    EXPECT_EQ(CallBuiltin("irandom", {Str("9")}).real, double(v % 10));

    EXPECT_EQ(CallBuiltin("random_set_seed", {Real(-1)}).real, 0.0);
    // The seed is kept as an unsigned 32-bit number, so -1 reads back as 4294967295.
    EXPECT_EQ(CallBuiltin("random_get_seed", {}).real, 4294967295.0);
    EXPECT_EQ(CallBuiltin("random_use_old_version", {Real(1)}).real, 0.0);
    CallBuiltin("random_use_old_version", {Real(0)});
    double seed = CallBuiltin("randomize", {}).real;
    EXPECT_EQ(seed, double(Random_GetSeed()));
}

TEST_F(MathBuiltins, ChooseCopiesTheDrawnArgumentWhole)
{
    uint32_t first = Random_Next();
    Random_SetSeed(0);
    TestValue chosen = CallBuiltin("choose", {Str("a"), Str("b"), Str("c"), Real(4), Real(5)});
    const char* expected[] = {"a", "b", "c"};
    // The drawn index is the first value modulo 5. Indexes 0 to 2 pick a text, while 3 and 4 pick
    // the reals 4 and 5, that is, index plus 1.
    if (first % 5 < 3)
        EXPECT_EQ(TextOf(chosen), expected[first % 5]);
    else
        EXPECT_EQ(chosen.real, double(first % 5 + 1));
    EXPECT_EQ(CallBuiltin("choose", {}).real, 0.0);
    EXPECT_EQ(Random_Next(), 0xF6780AEFu); // one draw, none for the empty call
}

TEST_F(MathBuiltins, RoundingAndSimpleFunctions)
{
    EXPECT_EQ(CallBuiltin("round", {Real(2.5)}).real, 2.0);
    // Negative zero equals zero in this comparison, so the sign of the result is not checked.
    EXPECT_EQ(CallBuiltin("round", {Real(-0.5)}).real, 0.0);
    EXPECT_EQ(CallBuiltin("sign", {Real(-0.0)}).real, 0.0);
    // With the limits crossed, the upper one has the last word: 5 is raised to 10 and then lowered
    // to 0.
    EXPECT_EQ(CallBuiltin("clamp", {Real(5), Real(10), Real(0)}).real, 0.0);
    // The base comes first. The same quotient is computed here, so that rounding in the last bit
    // cannot make the comparison fail.
    EXPECT_EQ(CallBuiltin("logn", {Real(2), Real(8)}).real, std::log(8.0) / std::log(2.0));
    EXPECT_EQ(CallBuiltin("power", {Real(2), Real(10)}).real, 1024.0);
    EXPECT_EQ(CallBuiltin("frac", {Real(-1.25)}).real, -0.25);
    EXPECT_TRUE(std::isinf(CallBuiltin("ln", {Real(0)}).real)); // no message
    EXPECT_EQ(raised.Take(), "");
}

TEST_F(MathBuiltins, DomainErrorsAreNonFatalReportsWithZero)
{
    TestValue r = CallBuiltin("sqrt", {Real(-4)});
    EXPECT_EQ(r.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(r.real, 0.0);
    EXPECT_NE(LastReport().find("Cannot apply sqrt to negative number."), std::string::npos);
    EXPECT_FALSE(g_ErrorAborting);

    EXPECT_EQ(CallBuiltin("darcsin", {Real(2)}).real, 0.0);
    // The degree version reports under the name of the radian one.
    EXPECT_NE(LastReport().find("Error in function arcsin()."), std::string::npos);
    EXPECT_EQ(CallBuiltin("arccos", {Real(-1.5)}).real, 0.0);
    EXPECT_NE(LastReport().find("Error in function arccos()."), std::string::npos);
    EXPECT_EQ(CallBuiltin("sqrt", {Real(9)}).real, 3.0);
}

TEST_F(MathBuiltins, TrigonometryAndGeometryReadFloats)
{
    // The argument is narrowed to float, the sine is taken in double, and the result is narrowed
    // again. Comparing with the sine of the double 0.1 would fail.
    EXPECT_EQ(CallBuiltin("sin", {Real(0.1)}).real, double(float(std::sin(double(0.1f)))));
    EXPECT_EQ(CallBuiltin("darctan2", {Real(-1), Real(0)}).real, -90.0);
    // The y axis points down, so a target at y -10 lies straight up, at 90 degrees. For the same
    // reason lengthdir_y gives -10 at 90.
    EXPECT_EQ(CallBuiltin("point_direction", {Real(0), Real(0), Real(0), Real(-10)}).real, 90.0);
    EXPECT_EQ(CallBuiltin("lengthdir_y", {Real(10), Real(90)}).real, -10.0);
    EXPECT_EQ(CallBuiltin("point_distance", {Real(0), Real(0), Real(3), Real(4)}).real, 5.0);
    EXPECT_EQ(CallBuiltin("dot_product_3d", {Real(1), Real(2), Real(3), Real(4), Real(5), Real(6)}).real, 32.0);
    // 10 minus 350 is -340, which wraps round to 20.
    EXPECT_EQ(CallBuiltin("angle_difference", {Real(10), Real(350)}).real, 20.0);
    // A text that does not begin with a digit is refused with the float getter's message.
    CallBuiltin("sin", {Str("x")});
    EXPECT_NE(raised.Take().find("(ZBGF)"), std::string::npos);
}

TEST_F(MathBuiltins, EpsilonRule)
{
    CallBuiltin("math_set_epsilon", {Real(0)});
    // Zero is accepted but raised to the smallest epsilon, 1e-11.
    EXPECT_EQ(CallBuiltin("math_get_epsilon", {}).real, 1e-11);
    CallBuiltin("math_set_epsilon", {Real(1)});
    CallBuiltin("math_set_epsilon", {Real(-0.5)});
    // Neither 1 nor a negative value is taken, so the earlier value stays.
    EXPECT_EQ(g_MathEpsilon, 1e-11);
    CallBuiltin("math_set_epsilon", {Real(0.25)});
    EXPECT_EQ(g_MathEpsilon, 0.25);
}

TEST_F(MathBuiltins, AggregatesCopyTheWinningArgument)
{
    TestValue best = CallBuiltin("max", {Real(2), Str("10")});
    // The text wins by its number, 10 against 2, but the argument is returned as it was given,
    // still a text.
    EXPECT_EQ(TextOf(best), "10");
    EXPECT_EQ(CallBuiltin("min", {Real(3), Real(1), Real(1)}).real, 1.0);
    TestValue first = CallBuiltin("max3", {Bool(1), Real(1), Real(0)});
    EXPECT_EQ(first.kind, uint32_t(VALUE_BOOL)); // the first of equal maxima wins
    EXPECT_EQ(CallBuiltin("max", {}).real, 0.0);
    // An even count takes the upper of the two middle values, not their average of 2.5.
    EXPECT_EQ(CallBuiltin("median", {Real(1), Real(2), Real(3), Real(4)}).real, 3.0);
    EXPECT_EQ(CallBuiltin("mean", {Real(1), Real(2), Real(6)}).real, 3.0);
    EXPECT_EQ(CallBuiltin("mean", {}).real, 0.0);
    // Checked before the next call, so the error found below can only come from the text that is
    // not a number.
    EXPECT_EQ(raised.Take(), "");
    CallBuiltin("max", {Real(2), Str("abc")});
    EXPECT_NE(raised.Take().find("(ZBGR)"), std::string::npos);
}
} // namespace
