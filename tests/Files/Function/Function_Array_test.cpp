// Array, conversion and type-test builtins: in-place writes to shared arrays, the
// argument checks and their messages, flat indexes, copies, equality and kind tests.
#include "Files/Code/Operators.h"
#include "MathBuiltins.h"

#include <cmath>
#include <limits>

namespace {
class ArrayBuiltins : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureMathRegistered();
        Error_ResetState();
        g_ArrayIndexError.pending = 0;
    }
    void TearDown() override
    {
        g_ArrayIndexError.pending = 0;
        Error_ResetState();
    }
    RaisedErrors raised;
};

TEST_F(ArrayBuiltins, SetWritesThroughEveryValueSharingTheArray)
{
    TestValue a = RowOf({1, 2, 3});
    TestValue b = a; // shares the record
    EXPECT_EQ(CallBuiltin("array_set", {a, Real(1), Real(20)}).real, 0.0);
    EXPECT_EQ(CallBuiltin("array_get", {b, Real(1)}).real, 20.0);
    EXPECT_EQ(a.arr, b.arr);

    EXPECT_EQ(CallBuiltin("array_set_pre", {a, Real(0), Real(7)}).real, 7.0);
    EXPECT_EQ(CallBuiltin("array_set_post", {a, Real(0), Real(8)}).real, 7.0);
    EXPECT_EQ(CallBuiltin("array_get", {b, Real(0)}).real, 8.0);
    // Growing through array_set is allowed.
    CallBuiltin("array_set", {a, Real(5), Real(6)});
    EXPECT_EQ(CallBuiltin("array_length_1d", {b}).real, 6.0);
    EXPECT_EQ(raised.Take(), "");
}

TEST_F(ArrayBuiltins, FlatAndTwoDimensionalIndexes)
{
    TestValue a;
    TestValue nine = Real(9);
    ScriptValue_SetIndexed(&a, &nine, 32000);
    EXPECT_EQ(CallBuiltin("array_get", {a, Real(32000)}).real, 9.0);
    EXPECT_EQ(CallBuiltin("array_get_2D", {a, Real(1), Real(0)}).real, 9.0);
    CallBuiltin("array_set_2D", {a, Real(2), Real(3), Real(4)});
    EXPECT_EQ(CallBuiltin("array_height_2d", {a}).real, 3.0);
    EXPECT_EQ(CallBuiltin("array_length_2d", {a, Real(2)}).real, 4.0);
    EXPECT_EQ(CallBuiltin("array_length_2d", {a, Real(-1)}).real, 0.0);
    EXPECT_EQ(CallBuiltin("array_length_1d", {a}).real, 0.0);
    EXPECT_EQ(CallBuiltin("array_set_2D_pre", {a, Real(0), Real(0), Str("p")}).kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(CallBuiltin("array_set_2D_post", {a, Real(0), Real(0), Real(1)}).kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(raised.Take(), "");
}

TEST_F(ArrayBuiltins, ArgumentChecksRaiseTheirMessages)
{
    TestValue a = RowOf({1});
    TestValue recordless = MakeKind(VALUE_ARRAY);
    struct Case {
        const char* name;
        std::vector<TestValue> args;
        const char* message;
    } cases[] = {
        {"array_get", {Real(1), Real(0)}, "array_get :: argument 0 is not an array"},
        {"array_get", {recordless, Real(0)}, "array_get :: takes 2 arguments"},
        {"array_set", {a, Real(0)}, "array_set :: takes 3 arguments"},
        {"array_set", {Real(0), Real(0)}, "array_set :: argument 0 is not an array"},
        {"array_set", {recordless, Real(0), Real(1)}, "array_set :: argument 0 is not an array"},
        {"array_set_post", {Real(0), Real(0), Real(1)}, "trying to index a variable which is not an array"},
        {"array_get_2D", {a, Real(0)}, "array_get_2D :: takes 3 arguments"},
        {"array_set_2D", {a, Real(0), Real(0)}, "array_set_2d :: takes 4 arguments"},
        {"array_set_2D_pre", {Str("x"), Real(0), Real(0), Real(0)}, "array_set_2d :: argument 0 is not an array"},
        {"array_copy", {a, Real(0), a, Real(0)}, "array_copy :: takes 5 arguments"},
        {"array_copy", {a, Real(0), Real(1), Real(0), Real(1)}, "array_copy :: argument 2 is not an array"},
        {"array_copy", {Real(1), Real(0), a, Real(0), Real(1)}, "array_copy :: argument 0 is not an array"},
        {"array_equals", {a}, "array_equals :: takes 2 arguments"},
        {"array_equals", {a, Real(1)}, "array_equals :: argument 1 is not an array"},
        {"array_equals", {Real(1), a}, "array_equals :: argument 0 is not an array"},
    };
    for (Case& c : cases) {
        CallBuiltin(c.name, c.args);
        EXPECT_EQ(raised.Take(), c.message) << c.name;
    }
}

TEST_F(ArrayBuiltins, OutOfRangeIndexesReportRowColumnAndSizes)
{
    TestValue a = RowOf({1, 2});
    TestValue r = CallBuiltin("array_get", {a, Real(5)});
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(raised.Take(), "array_get :: Index [0,5] out of range [1,2]");
    CallBuiltin("array_get_2D", {a, Real(3), Real(1)});
    EXPECT_EQ(raised.Take(), "array_get_2d :: variable Index [3,1] out of range [1,-1]");
    CallBuiltin("array_set", {a, Real(-1), Real(0)});
    EXPECT_EQ(raised.Take(), "array_set :: variable Index [0,-1] out of range [1,2]");
    CallBuiltin("array_set_post", {a, Real(7), Real(0)});
    EXPECT_EQ(raised.Take(), "array_set_post :: variable Index [0,7] out of range [1,2]");
    // A later good access does not repeat an earlier error.
    EXPECT_EQ(CallBuiltin("array_get", {a, Real(1)}).real, 2.0);
    EXPECT_EQ(raised.Take(), "");
}

TEST_F(ArrayBuiltins, CreateCopyAndEquals)
{
    TestValue zeros = CallBuiltin("array_create", {Real(3)});
    ASSERT_EQ(zeros.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(zeros.arr->rowCount, 1);
    EXPECT_EQ(zeros.arr->rows[0].length, 3);
    EXPECT_EQ(zeros.arr->rows[0].items[0].kind, uint32_t(VALUE_REAL));
    TestValue x = Str("x");
    TestValue filled = CallBuiltin("array_create", {Real(3), x});
    for (int i = 0; i < 3; i++) EXPECT_EQ(filled.arr->rows[0].items[i].str, x.str);
    TestValue spread = CallBuiltin("array_create", {Real(40001)});
    EXPECT_EQ(spread.arr->rowCount, 2);
    EXPECT_EQ(spread.arr->rows[0].length, 0);
    EXPECT_EQ(spread.arr->rows[1].length, 8001);
    // A size past the bound is refused before anything is made.
    CallBuiltin("array_create", {Real(1e9), Real(0)});
    EXPECT_EQ(raised.Take(),
              "array_create :: an array of 1000000000 elements is more than the 16000000 it may be made with");

    TestValue src = RowOf({1, 2, 3, 4});
    TestValue dest = RowOf({0});
    CallBuiltin("array_copy", {dest, Real(1), src, Real(2), Real(5)}); // beyond src: skipped
    ASSERT_EQ(dest.arr->rows[0].length, 3);
    EXPECT_EQ(dest.arr->rows[0].items[1].real, 3.0);
    EXPECT_EQ(dest.arr->rows[0].items[2].real, 4.0);
    CallBuiltin("array_copy", {dest, Real(0), src, Real(0), Real(0)});
    CallBuiltin("array_copy", {dest, Real(0), src, Real(0), Real(-3)});
    EXPECT_EQ(dest.arr->rows[0].items[0].real, 0.0);
    TestValue recordless = MakeKind(VALUE_ARRAY);
    CallBuiltin("array_copy", {recordless, Real(0), src, Real(0), Real(2)});
    EXPECT_EQ(raised.Take(), "");

    TestValue sum = RowOf({0.1 + 0.2});
    TestValue third = RowOf({0.300001});
    TestValue eq = CallBuiltin("array_equals", {sum, third});
    EXPECT_EQ(eq.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(eq.real, 1.0);
    g_MathEpsilon = 1e-11;
    EXPECT_EQ(CallBuiltin("array_equals", {sum, third}).real, 0.0);
    g_MathEpsilon = 1e-05;
    EXPECT_EQ(CallBuiltin("array_equals", {src, RowOf({1, 2, 3})}).real, 0.0);
}

TEST_F(ArrayBuiltins, Conversions)
{
    TestValue marked = Real(4);
    marked.kind |= VALUE_MARK_LIST;
    EXPECT_EQ(CallBuiltin("real", {marked}).kind, VALUE_REAL | VALUE_MARK_LIST);
    EXPECT_EQ(CallBuiltin("real", {Str("2.5")}).real, 2.5);
    TestValue b = CallBuiltin("bool", {Real(0.7)});
    EXPECT_EQ(b.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(b.real, 1.0);
    TestValue i = CallBuiltin("int64", {Real(-3.9)});
    EXPECT_EQ(i.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(i.i64, -3);
    TestValue p = CallBuiltin("ptr", {Str("ff")});
    EXPECT_EQ(p.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(reinterpret_cast<intptr_t>(p.ptr), 255);
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(TextOf(CallBuiltin("string", {Real(2.5)})), "2.50");
    EXPECT_EQ(TextOf(CallBuiltin("string", {RowOf({1, 2})})), "{ { 1,2 },  }");
    EXPECT_EQ(TextOf(CallBuiltin("typeof", {Int64(1)})), "int64");
    EXPECT_EQ(TextOf(CallBuiltin("typeof", {TestValue()})), "undefined");
}

TEST_F(ArrayBuiltins, TypeTestsCompareTheWholeKindWord)
{
    TestValue marked = Real(1);
    marked.kind |= VALUE_MARK_MAP;
    struct Case {
        const char* name;
        TestValue value;
        double out;
    } cases[] = {{"is_real", Bool(1), 0},   {"is_bool", Bool(1), 1},     {"is_real", marked, 0},
                 {"is_real", Real(1), 1},   {"is_string", Str("s"), 1},  {"is_array", RowOf({1}), 1},
                 {"is_int32", Int32(1), 1}, {"is_int64", Int64(1), 1},   {"is_ptr", Ptr(nullptr), 1},
                 {"is_undefined", TestValue(), 1}, {"is_vec3", MakeKind(VALUE_VEC3), 1},
                 {"is_vec4", MakeKind(VALUE_VEC4), 1}, {"is_matrix", MakeKind(VALUE_VEC44), 1}};
    for (Case& c : cases) EXPECT_EQ(CallBuiltin(c.name, {c.value}).real, c.out) << c.name;

    double nan = std::numeric_limits<double>::quiet_NaN();
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CallBuiltin("is_nan", {Real(nan)}).real, 1.0);
    EXPECT_EQ(CallBuiltin("is_infinity", {Real(-inf)}).real, 1.0);
    EXPECT_EQ(CallBuiltin("is_nan", {Real(1)}).real, 0.0);
    EXPECT_EQ(CallBuiltin("is_nan", {Str("text")}).real, 0.0);
    EXPECT_EQ(raised.Take(), "");
    EXPECT_FALSE(g_ErrorPending);
    EXPECT_FALSE(g_ErrorCapture);
}
} // namespace
