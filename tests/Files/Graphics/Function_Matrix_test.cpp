// The matrix, frustum and legacy transform builtins through the registry, and the
// groups that the version-2 flag chooses.
#include "Files/Graphics/Function_3D.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Option/Options.h"
#include "Files/Runner/GameFile.h"
#include "tests/support/BuiltinFixture.h"
#include "tests/support/RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace function_matrix_test {

// Turns a native matrix into the 16-element script row the builtins take, in the same element
// order.
TestValue MatrixValue(const Matrix44& m)
{
    return RowOf({m.m[0], m.m[1], m.m[2], m.m[3], m.m[4], m.m[5], m.m[6], m.m[7], m.m[8], m.m[9], m.m[10], m.m[11],
                  m.m[12], m.m[13], m.m[14], m.m[15]});
}

// Vectors are rows multiplied from the left, so the offsets belong in the last row, elements 12 to
// 14.
TestValue Translation(double x, double y, double z) { return RowOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1}); }

std::vector<double> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected)
{
    // Fatal, because the loop indexes both vectors by the length of the first. It leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(actual.size(), expected.size());
    // The tolerance takes up float rounding, since the matrices are stored as floats and compared
    // as doubles.
    for (size_t i = 0; i < actual.size(); i++) EXPECT_NEAR(actual[i], expected[i], 1e-5) << "element " << i;
}

// Registers both builtin groups, so one fixture can test the version-2 matrix calls and the legacy
// transforms against the same world, view and projection. Both work on globals, which TearDown
// puts back.
class MatrixBuiltins : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        ASSERT_TRUE(GR_D3D_Init(nullptr, 640, 480, 0));
        // Registering twice adds to the registry and does not replace it. The pass without the
        // flag comes second, which also leaves g_Version2 false for the tests.
        g_Version2 = true;
        Function_Register3D();
        g_Version2 = false;
        Function_Register3D(); // the legacy group too
        Recording_Clear();
    }
    void TearDown() override
    {
        Graphics_Shutdown();
        g_GraphicsState = GraphicsState();
        g_GPUState.Reset();
        g_DrawColour = int32_t(0xFF000000);
        Recording_Clear();
        BuiltinFixture::TearDown();
    }
    // Reads the world matrix straight from the graphics layer, so that the setters are checked
    // without relying on matrix_get.
    std::vector<double> World()
    {
        Matrix44 m;
        Graphics_GetMatrix(MATRIX_WORLD, &m);
        return std::vector<double>(m.m, m.m + 16);
    }
};

TEST(Register3D, TheVersionTwoFlagChoosesTheGroups)
{
    Function_FreeAll();
    g_Version2 = false;
    // Given a known value so the test can tell that the legacy registration leaves the draw colour
    // alone, while the version-2 one makes it opaque white.
    g_DrawColour = int32_t(0xFF000000);
    Function_Register3D();
    int32_t index;
    EXPECT_TRUE(Function_Find("d3d_transform_set_identity", &index));
    EXPECT_TRUE(Function_Find("draw_flush", &index));
    EXPECT_FALSE(Function_Find("matrix_stack_push", &index));
    EXPECT_FALSE(Function_Find("gpu_set_blendmode", &index));
    EXPECT_EQ(g_DrawColour, int32_t(0xFF000000));

    // Without this the names of the legacy group would still be found and the checks for their
    // absence would fail.
    Function_FreeAll();
    g_Version2 = true;
    Function_Register3D();
    EXPECT_FALSE(Function_Find("d3d_transform_set_identity", &index));
    EXPECT_TRUE(Function_Find("matrix_get", &index));
    EXPECT_TRUE(Function_Find("matrix_stack_push", &index));
    EXPECT_TRUE(Function_Find("gpu_get_state", &index));
    EXPECT_EQ(g_DrawColour, int32_t(0xFFFFFFFF));
    g_Version2 = false;
    g_DrawColour = int32_t(0xFF000000);
    Function_FreeAll();
}

TEST_F(MatrixBuiltins, TheStackHoldsFiftyPushesAndPopsBackToIdentity)
{
    EXPECT_EQ(CallReal("matrix_stack_is_empty"), 1);
    // Fifty pushes fit and the next one is refused with a report. The refused push must not count,
    // since exactly fifty pops bring the stack back to empty.
    for (int32_t i = 0; i < 50; i++) Call("matrix_stack_push");
    EXPECT_TRUE(NoReport());
    Call("matrix_stack_push");
    EXPECT_TRUE(TakeReport("matrix_stack_push() - stack is full"));
    for (int32_t i = 0; i < 50; i++) Call("matrix_stack_pop");
    EXPECT_EQ(CallReal("matrix_stack_is_empty"), 1);

    // matrix_stack_set replaces the top without pushing. Popping with nothing pushed then resets
    // that top to identity, and the stack still counts as empty.
    Call("matrix_stack_set", {Translation(1, 2, 3)});
    Call("matrix_stack_pop");
    EXPECT_EQ(CallReal("matrix_stack_is_empty"), 1);
    EXPECT_EQ(ArrayReals(Call("matrix_stack_top")), Identity());

    // A value that is not an array and an array of the wrong length are told apart by their
    // messages.
    Call("matrix_stack_set", {Real(1)});
    EXPECT_TRUE(TakeReport("matrix_stack_set() - expects matrix"));
    Call("matrix_stack_set", {RowOf({1, 2})});
    EXPECT_TRUE(TakeReport("matrix_stack_set() - Illegal matrix"));
}

TEST_F(MatrixBuiltins, APushAppliesItsMatrixBeforeTheTop)
{
    Matrix44 scale, move, expected;
    Matrix_SetIdentity(&scale);
    // With x doubled first and then moved by 5, a point goes to 2x + 5 and element 12 of the
    // product is 5. The opposite order would give 2x + 10.
    scale.m[0] = 2;
    Matrix_SetIdentity(&move);
    move.m[12] = 5;
    Call("matrix_stack_set", {MatrixValue(move)});
    Call("matrix_stack_push", {MatrixValue(scale)});
    Matrix_Multiply(&expected, scale, move); // scale first, then move
    ExpectNear(ArrayReals(Call("matrix_stack_top")), std::vector<double>(expected.m, expected.m + 16));
    EXPECT_EQ(CallReal("matrix_stack_is_empty"), 0);

    // Both refusals come from the push, but the message for a short row names
    // matrix_stack_multiply.
    Call("matrix_stack_push", {Real(3)});
    EXPECT_TRUE(TakeReport("matrix_stack_push() - argument must be matrix"));
    Call("matrix_stack_push", {RowOf({1})});
    EXPECT_TRUE(TakeReport("matrix_stack_multiply() - matrix not valid"));
    Call("matrix_stack_clear");
    EXPECT_EQ(CallReal("matrix_stack_is_empty"), 1);
}

TEST_F(MatrixBuiltins, BuildersFollowTheRowVectorRules)
{
    // Rotated a quarter turn, then scaled along x.
    const TestValue m = Call("matrix_build", {Real(0), Real(0), Real(0), Real(0), Real(0), Real(90), Real(2), Real(1), Real(1)});
    // The quarter turn takes (0, 1, 0) to (1, 0, 0), and doubling x gives (2, 0, 0). Scaling first
    // would leave the y vector unchanged and end at (1, 0, 0).
    ExpectNear(ArrayReals(Call("matrix_transform_vertex", {m, Real(0), Real(1), Real(0)})), {2, 0, 0});
    ExpectNear(ArrayReals(Call("matrix_transform_vertex", {Translation(1, 2, 3), Real(1), Real(1), Real(1)})), {2, 3, 4});
    // A short array reads its missing elements as 0.
    ExpectNear(ArrayReals(Call("matrix_transform_vertex", {RowOf({2, 0, 0, 0, 0, 3}), Real(1), Real(1), Real(1)})), {2, 3, 0});
    Call("matrix_transform_vertex", {Real(0), Real(1), Real(1), Real(1)});
    EXPECT_TRUE(TakeReport("Illegal argument type"));

    // Translations simply add up, so this result does not depend on the order of the factors.
    ExpectNear(ArrayReals(Call("matrix_multiply", {Translation(1, 0, 0), Translation(0, 2, 0)})),
               ArrayReals(Translation(1, 2, 0)));
    // The checks differ in wording for a third argument, an argument that is no array, and an
    // array without 16 elements.
    Call("matrix_multiply", {Translation(1, 0, 0), Translation(0, 2, 0), Real(0)});
    EXPECT_TRUE(TakeReport("Illegal argument count expected 2 got 3"));
    Call("matrix_multiply", {Translation(1, 0, 0), Real(0)});
    EXPECT_TRUE(TakeReport("Illegal argument type expected array"));
    Call("matrix_multiply", {Translation(1, 0, 0), RowOf({1, 2, 3})});
    EXPECT_TRUE(TakeReport("Illegal matrix expected array with 16 elements"));

    // A width of zero gives the identity for an orthographic projection, but a report for a
    // perspective one, which then returns a plain number and no array.
    ExpectNear(ArrayReals(Call("matrix_build_projection_ortho", {Real(0), Real(10), Real(1), Real(100)})), Identity());
    const TestValue none = Call("matrix_build_projection_perspective", {Real(0), Real(10), Real(1), Real(100)});
    EXPECT_TRUE(TakeReport("matrix_build_projection_perspective() - can't have width or height of zero"));
    EXPECT_EQ(ScriptValue_Kind(&none), VALUE_REAL);
    Call("matrix_build_projection_perspective_fov", {Real(60), Real(0), Real(1), Real(100)});
    EXPECT_TRUE(TakeReport("matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"));
}

TEST_F(MatrixBuiltins, TheTransformSetIsReadAndReplacedByKind)
{
    Call("matrix_set", {Real(MATRIX_WORLD), Translation(4, 5, 6)});
    // Checked twice, once in the graphics layer and once through matrix_get, so a setter and
    // getter that shared the same mistake would still be caught.
    ExpectNear(World(), ArrayReals(Translation(4, 5, 6)));
    ExpectNear(ArrayReals(Call("matrix_get", {Real(MATRIX_WORLD)})), ArrayReals(Translation(4, 5, 6)));
    // Kind 3 is not one of the transforms, so it is refused by type; the short row below is
    // refused by its length.
    Call("matrix_get", {Real(3)});
    EXPECT_TRUE(TakeReport("Illegal matrix type"));
    Call("matrix_set", {Real(1), RowOf({1, 2})});
    EXPECT_TRUE(TakeReport("Illegal matrix"));
}

TEST_F(MatrixBuiltins, TheFrustumStartsOpenToTheOriginOnly)
{
    // Tested before any frustum_build: a sphere of radius 1 at the origin passes, while one of
    // radius 0 away from it does not.
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(0), Real(0), Real(0), Real(1)}), 1);
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(1), Real(1), Real(1), Real(0)}), 0);

    // An orthographic box 100 wide and high from depth 1 to 100, seen from the origin.
    Call("matrix_set", {Real(MATRIX_VIEW), RowOf({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})});
    Call("matrix_set", {Real(MATRIX_PROJECTION), Call("matrix_build_projection_ortho", {Real(100), Real(100), Real(1), Real(100)})});
    // Has to follow both matrix_set calls, because the frustum is built from the view and
    // projection in force at this moment.
    EXPECT_EQ(CallReal("frustum_build"), 0);
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(0), Real(0), Real(50), Real(1)}), 1);
    // The box reaches 50 to either side, so a centre at x = 60 is 10 outside: radius 5 misses the
    // box and radius 15 reaches into it.
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(60), Real(0), Real(50), Real(5)}), 0);
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(60), Real(0), Real(50), Real(15)}), 1);
    EXPECT_EQ(CallReal("frustum_test_sphere", {Real(0), Real(0), Real(200), Real(1)}), 0);
}

TEST_F(MatrixBuiltins, TheWorldStackTakesFiftyOnePushes)
{
    EXPECT_EQ(CallReal("d3d_transform_stack_empty"), 1);
    // On an empty stack the pop returns 0 and changes nothing that needs a report.
    EXPECT_EQ(CallReal("d3d_transform_stack_pop"), 0);
    Call("d3d_transform_set_translation", {Real(1), Real(2), Real(3)});
    // This stack holds 51 entries, one more than the pushes matrix_stack_push accepts, and a full
    // stack answers 0 without an error text being expected.
    for (int32_t i = 0; i < 51; i++) EXPECT_EQ(CallReal("d3d_transform_stack_push"), 1) << i;
    EXPECT_EQ(CallReal("d3d_transform_stack_push"), 0);
    // Overwrites the world so that finding the translation again proves d3d_transform_stack_top
    // copied it back from the stack.
    Call("d3d_transform_set_identity");
    EXPECT_EQ(CallReal("d3d_transform_stack_top"), 1);
    ExpectNear(World(), ArrayReals(Translation(1, 2, 3)));
    EXPECT_EQ(CallReal("d3d_transform_stack_discard"), 1);
    Call("d3d_transform_stack_clear");
    EXPECT_EQ(CallReal("d3d_transform_stack_empty"), 1);
    EXPECT_EQ(CallReal("d3d_transform_stack_top"), 0);
}

TEST_F(MatrixBuiltins, LegacyTransformsSetAndAddToTheWorld)
{
    Call("d3d_transform_set_rotation_z", {Real(30)});
    const std::vector<double> z = World();
    // Turning about the axis (0, 0, 1) must equal the z rotation. Comparing the two builtins
    // avoids fixing the direction of rotation here.
    Call("d3d_transform_set_rotation_axis", {Real(0), Real(0), Real(1), Real(30)});
    ExpectNear(World(), z);

    // Scaled, then moved: added transforms apply after the world.
    Call("d3d_transform_set_scaling", {Real(2), Real(3), Real(1)});
    Call("d3d_transform_add_translation", {Real(10), Real(0), Real(0)});
    // (1, 1, 0) is scaled to (2, 3, 0) and then moved to (12, 3, 0). Moving before scaling would
    // give x = 22.
    ExpectNear(ArrayReals(Call("d3d_transform_vertex", {Real(1), Real(1), Real(0)})), {12, 3, 0});
    Call("d3d_transform_add_rotation_z", {Real(90)});
    const std::vector<double> turned = ArrayReals(Call("d3d_transform_vertex", {Real(1), Real(0), Real(0)}));
    // (1, 0, 0) goes to (12, 0, 0) and is then turned a quarter, so it keeps length 12 and ends
    // with x near 0. The sign of y is left open.
    EXPECT_NEAR(std::hypot(turned[0], turned[1]), 12, 1e-4);
    EXPECT_NEAR(turned[0], 0, 1e-4);
}

TEST_F(MatrixBuiltins, LegacyProjectionsWriteTheProjectionRecord)
{
    // The arguments are the eye, the target and the up vector, then field of view 60, aspect 1.5
    // and the near and far planes.
    Call("d3d_set_projection_ext", {Real(0), Real(0), Real(-10), Real(0), Real(0), Real(0), Real(0), Real(1), Real(0),
                                    Real(60), Real(1.5), Real(2), Real(500)});
    EXPECT_FALSE(g_GraphicsState.orthographic);
    EXPECT_EQ(g_GraphicsState.nearPlane, 2);
    EXPECT_EQ(g_GraphicsState.farPlane, 500);
    EXPECT_FALSE(g_GraphicsState.cull2D);

    // A 2D projection over (0, 0)-(640, 480): the room's top-left corner is the clip
    // space's top-left.
    Call("d3d_set_projection_ortho", {Real(0), Real(0), Real(640), Real(480), Real(0)});
    EXPECT_TRUE(g_GraphicsState.orthographic);
    EXPECT_EQ(g_GraphicsState.farPlane, 32000);
    EXPECT_TRUE(g_GraphicsState.cull2D);
    Matrix44 wvp;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &wvp);
    // The depth is (16000 - 1) / (32000 - 1): the z = 0 plane lies 16000 from the camera, between
    // planes at 1 and 32000.
    ExpectNear(ArrayReals(Call("matrix_transform_vertex", {MatrixValue(wvp), Real(0), Real(0), Real(0)})), {-1, 1, 15999.0 / 31999});
}

TEST_F(MatrixBuiltins, FlushesDrawThePendingBatch)
{
    // This test queues no primitive itself, and both calls must still return 0 without a report.
    EXPECT_EQ(CallReal("draw_flush"), 0);
    EXPECT_EQ(CallReal("draw_texture_flush"), 0);
    EXPECT_TRUE(NoReport());
}

} // namespace
