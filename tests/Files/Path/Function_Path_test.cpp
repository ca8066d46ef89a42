// The path builtins through the registry: results for missing paths and points, the
// error reports, single-precision results and slots that are never reused.
#include "Files/Function/Function_Resource.h"

#include "Files/Path/Path.h"
#include "support/BuiltinFixture.h"

#include <gtest/gtest.h>

namespace {

// The table is emptied on both sides of a test, so the first path_add gives path 0 and numbers
// such as 7 and 9 are missing paths.
class PathBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Path_FreeAll();
        Function_RegisterResource();
    }
    void TearDown() override
    {
        Path_FreeAll();
        BuiltinFixture::TearDown();
    }
};

TEST_F(PathBuiltins, QueriesOfMissingPathsAndPoints)
{
    const double path = CallReal("path_add");
    Call("path_add_point", {Real(path), Real(0.1), Real(2), Real(50)});
    // Stored in single precision: 0.100000001490116...
    EXPECT_EQ(CallReal("path_get_point_x", {Real(path), Real(0)}), double(0.1f));
    // The float nearest 0.1 is within about 1.2e-16 of this literal, while the double 0.1 is
    // 1.5e-9 away and would fail.
    EXPECT_NEAR(CallReal("path_get_point_x", {Real(path), Real(0)}), 0.100000001490116, 1e-15);
    EXPECT_EQ(CallReal("path_get_point_speed", {Real(path), Real(0)}), 50.0);
    // The path exists but point 1 does not: that gives coordinate 0 and speed 1, unlike the -1 of
    // a missing path.
    EXPECT_EQ(CallReal("path_get_point_x", {Real(path), Real(1)}), 0.0);
    EXPECT_EQ(CallReal("path_get_point_speed", {Real(path), Real(1)}), 1.0);
    // -1 (0 for the closed flag) for a missing path, of every query.
    for (const char* query : {"path_get_length", "path_get_kind", "path_get_precision", "path_get_number"})
        EXPECT_EQ(CallReal(query, {Real(9)}), -1.0) << query;
    for (const char* query : {"path_get_point_x", "path_get_point_y", "path_get_point_speed", "path_get_x",
                              "path_get_y", "path_get_speed", "path_get_time"})
        EXPECT_EQ(CallReal(query, {Real(9), Real(0)}), -1.0) << query;
    EXPECT_EQ(CallReal("path_get_closed", {Real(9)}), 0.0);
    EXPECT_EQ(CallText("path_get_name", {Real(9)}), "<undefined>");
    EXPECT_TRUE(NoReport());
}

TEST_F(PathBuiltins, EditingAndQueriesAlongThePath)
{
    const double p = CallReal("path_add");
    EXPECT_EQ(CallText("path_name", {Real(p)}), "__newpath0");
    EXPECT_EQ(CallReal("path_get_precision", {Real(p)}), 4.0);
    EXPECT_EQ(CallReal("path_get_closed", {Real(p)}), 1.0);
    // A new path is closed. Left so, the two points below would make a loop of length 200, and
    // position 0.5 would fall at x = 100 instead of 50.
    Call("path_set_closed", {Real(p), Real(0)});
    Call("path_add_point", {Real(p), Real(0), Real(0), Real(100)});
    Call("path_add_point", {Real(p), Real(100), Real(0), Real(50)});
    Call("path_set_kind", {Real(p), Real(5)});
    EXPECT_EQ(CallReal("path_get_kind", {Real(p)}), 0.0);
    EXPECT_EQ(CallReal("path_get_x", {Real(p), Real(0.5)}), 50.0);
    EXPECT_EQ(CallReal("path_get_speed", {Real(p), Real(0.5)}), 75.0);
    // The 50 units covered are timed at the segment's mean speed of 75 percent, giving about
    // 66.67. The first half's own mean, 87.5, would give 57.14.
    EXPECT_FLOAT_EQ(float(CallReal("path_get_time", {Real(p), Real(0.5)})), 50.0f / 0.75f);
    Call("path_shift", {Real(p), Real(10), Real(5)});
    // The shift leaves (10, 5) and (110, 5). Half a turn about their centre (60, 5) swaps the two,
    // within rounding.
    Call("path_rotate", {Real(p), Real(180)});
    EXPECT_NEAR(CallReal("path_get_point_x", {Real(p), Real(0)}), 110.0, 1e-4);
    Call("path_insert_point", {Real(p), Real(1), Real(3), Real(4), Real(100)});
    Call("path_change_point", {Real(p), Real(1), Real(6), Real(4), Real(100)});
    // The points are now (110, 5), (6, 4) and (10, 5), so removing the first leaves the changed
    // point at index 0.
    Call("path_delete_point", {Real(p), Real(0)});
    EXPECT_EQ(CallReal("path_get_point_x", {Real(p), Real(0)}), 6.0);
    Call("path_reverse", {Real(p)});
    EXPECT_EQ(CallReal("path_get_point_x", {Real(p), Real(1)}), 6.0);

    const double q = CallReal("path_duplicate", {Real(p)});
    Call("path_append", {Real(q), Real(p)});
    EXPECT_EQ(CallReal("path_get_number", {Real(q)}), 4.0);
    Call("path_clear_points", {Real(q)});
    EXPECT_EQ(CallReal("path_get_number", {Real(q)}), 0.0);
    // Precision is clamped, so 12 is kept as 8.
    Call("path_set_precision", {Real(q), Real(12)});
    EXPECT_EQ(CallReal("path_get_precision", {Real(q)}), 8.0);
    EXPECT_TRUE(NoReport());
}

TEST_F(PathBuiltins, ErrorsOfMissingPathsAndSelfAssignment)
{
    const double p = CallReal("path_add");
    // Path_Duplicate returns -1 for a missing source, but the script sees 0, which is also the
    // number of a real path. The report is what tells failure apart.
    EXPECT_EQ(CallReal("path_duplicate", {Real(7)}), 0.0);
    EXPECT_TRUE(TakeReport("Trying to duplicate non-existing path."));

    output.text.clear();
    TestValue assigned = Call("path_assign", {Real(p), Real(p)});
    EXPECT_EQ(ScriptValue_Kind(&assigned), VALUE_UNDEFINED);
    // The second search starts at the first match, which proves the order: the table's own message
    // is printed before the builtin's.
    const size_t first = output.text.find("ERROR: Can not assign a path to itself!");
    EXPECT_NE(first, std::string::npos) << output.text;
    EXPECT_NE(output.text.find("Error assigning a path.", first), std::string::npos) << output.text;
    EXPECT_TRUE(TakeReport("Error assigning a path."));
    Call("path_assign", {Real(1), Real(p)}); // outside the table
    EXPECT_TRUE(TakeReport("Error assigning a path."));

    Call("path_append", {Real(7), Real(p)});
    EXPECT_TRUE(TakeReport("Appending to non-existing path."));
    Call("path_append", {Real(p), Real(7)});
    EXPECT_TRUE(TakeReport("Appending a non-existing path."));

    EXPECT_EQ(CallReal("path_delete", {Real(p)}), 1.0);
    EXPECT_EQ(CallReal("path_exists", {Real(p)}), 0.0);
    EXPECT_EQ(CallText("path_get_name", {Real(p)}), "<undefined>");
    EXPECT_EQ(CallReal("path_delete", {Real(p)}), 0.0);
    EXPECT_TRUE(TakeReport("Trying to delete non-existing path."));
    // Slot p is empty again, yet the new path takes the next number, so an old number held by a
    // script does not come to mean another path.
    EXPECT_EQ(CallReal("path_add"), p + 1);
    // Assigning into the deleted slot, still inside the table, makes it again.
    Call("path_assign", {Real(p), Real(p + 1)});
    EXPECT_TRUE(NoReport());
    EXPECT_EQ(CallReal("path_exists", {Real(p)}), 1.0);
}

} // namespace
