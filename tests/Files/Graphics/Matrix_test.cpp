/*
 * Checks the matrix builders, the product, the inverse and the frustum planes by their numbers,
 * then the renderer's shared transform set through the recording device. The plain tests work on
 * local matrices, apart from the frustum test, which fills the global g_FrustumPlanes. The
 * TransformSet tests put matrices in with Graphics_SetMatrix or Graphics_SetMatrices, copy them
 * back with Get, and look in Recording() for the draws and dirty marks this caused. Points are row
 * vectors throughout: a translation sits in row 3, and the left factor of Matrix_Multiply acts
 * first.
 */
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"
#include "tests/support/RenderFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace matrix_test {

Matrix44 Identity()
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    return m;
}

// Compares bytes, with no tolerance: even -0.0 in place of 0.0 counts as different, so a builder
// that falls back has to write exactly what Matrix_SetIdentity writes.
bool IsIdentity(const Matrix44& m) { return std::memcmp(m.m, Identity().m, sizeof m.m) == 0; }

void ExpectNear(const Matrix44& a, const Matrix44& b, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; i++) EXPECT_NEAR(a.m[i], b.m[i], tolerance) << "element " << i;
}

// Row 3 holds the offset because a point multiplies from the left: (0, 0, 0, 1) times this matrix
// is (x, y, z, 1).
Matrix44 Translation(float x, float y, float z)
{
    Matrix44 m = Identity();
    m.at(3, 0) = x;
    m.at(3, 1) = y;
    m.at(3, 2) = z;
    return m;
}

TEST(Matrix, ProjectionsFallBackToIdentityOnlyForZeroSizesOrEqualPlanes)
{
    // NaN equals nothing, neither zero nor the other plane, so the NaN cases must pass the
    // fallback test and come out as something other than the identity.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(Matrix44*)> build;
        bool identity;
    };
    const Case cases[] = {
        {"ortho zero width", [](Matrix44* m) { Matrix_BuildOrthographic(m, 0, 480, 1, 100); }, true},
        {"ortho zero height", [](Matrix44* m) { Matrix_BuildOrthographic(m, 640, 0, 1, 100); }, true},
        {"ortho equal planes", [](Matrix44* m) { Matrix_BuildOrthographic(m, 640, 480, 5, 5); }, true},
        {"ortho NaN width", [nan](Matrix44* m) { Matrix_BuildOrthographic(m, nan, 480, 1, 100); }, false},
        {"perspective zero width", [](Matrix44* m) { Matrix_BuildPerspective(m, 0, 1, 1, 100); }, true},
        {"perspective equal planes", [](Matrix44* m) { Matrix_BuildPerspective(m, 1, 1, 7, 7); }, true},
        {"perspective NaN near", [nan](Matrix44* m) { Matrix_BuildPerspective(m, 1, 1, nan, 100); }, false},
        {"fov zero angle", [](Matrix44* m) { Matrix_BuildPerspectiveFov(m, 0, 1.5f, 1, 100); }, true},
        {"fov zero aspect", [](Matrix44* m) { Matrix_BuildPerspectiveFov(m, 1, 0, 1, 100); }, true},
        {"fov NaN angle", [nan](Matrix44* m) { Matrix_BuildPerspectiveFov(m, nan, 1, 1, 100); }, false},
        {"ortho plain", [](Matrix44* m) { Matrix_BuildOrthographic(m, 640, 480, 1, 100); }, false},
    };
    for (const Case& c : cases) {
        Matrix44 m;
        // Filled with junk first, so a builder that returns early without writing cannot be taken
        // for one that wrote the identity.
        std::memset(m.m, 0x7F, sizeof m.m);
        c.build(&m);
        EXPECT_EQ(IsIdentity(m), c.identity) << c.name;
    }
}

TEST(Matrix, OrthographicMapsTheViewToClipSpace)
{
    Matrix44 m;
    // The negative height turns y over: the y scale is 2 / -480, so y = 240 gives -1. Depth runs
    // from 0 at the near plane to 1 at the far one, not from -1.
    Matrix_BuildOrthographic(&m, 640, -480, 1, 32001);
    // The corner (320, 240) of a view centred on the origin lands at (1, -1): y grows down.
    EXPECT_FLOAT_EQ(320 * m.at(0, 0) + m.at(3, 0), 1.0f);
    EXPECT_FLOAT_EQ(240 * m.at(1, 1) + m.at(3, 1), -1.0f);
    EXPECT_FLOAT_EQ(1 * m.at(2, 2) + m.at(3, 2), 0.0f);
    EXPECT_FLOAT_EQ(32001 * m.at(2, 2) + m.at(3, 2), 1.0f);
}

TEST(Matrix, AxisRotationTurnsTheOtherWayFromZAndNormalisesTheAxis)
{
    for (float degrees : {30.0f, 90.0f, -145.0f}) {
        // Length 2 on purpose, and declared inside the loop because the builder writes the
        // normalised axis back into the caller's array; the checks below expect (0, 0, 1).
        float axis[3] = {0, 0, 2};
        Matrix44 byAxis, byZ;
        Matrix_BuildRotationAxis(&byAxis, axis, degrees);
        Matrix_BuildRotationZ(&byZ, -degrees);
        ExpectNear(byAxis, byZ);
        EXPECT_EQ(axis[0], 0.0f);
        EXPECT_EQ(axis[1], 0.0f);
        EXPECT_EQ(axis[2], 1.0f);
    }
    // The loop above just compares the two builders with each other and would still pass if both
    // turned the wrong way. These two elements fix the sign of Matrix_BuildRotationZ by itself.
    Matrix44 z;
    Matrix_BuildRotationZ(&z, 90);
    EXPECT_NEAR(z.at(0, 1), -1.0f, 1e-6f);
    EXPECT_NEAR(z.at(1, 0), 1.0f, 1e-6f);

    // An axis of length zero cannot be normalised, since that would divide by zero; the result
    // must be the identity rather than NaNs.
    float none[3] = {0, 0, 0};
    Matrix44 m;
    Matrix_BuildRotationAxis(&m, none, 45);
    EXPECT_TRUE(IsIdentity(m));
}

TEST(Matrix, InverseUndoesATransformAndASingularMatrixKeepsItsBytes)
{
    Matrix44 transform;
    Matrix_BuildTransform(&transform, 10, -20, 5, 0.3f, -1.1f, 2.0f, 2, 3, 0.5f);
    // Matrix_Invert works in place, so it gets a copy and the original stays for the product. The
    // wider tolerance of 1e-4 leaves room for rounding in the inverse and the product together.
    Matrix44 inverse = transform, product;
    ASSERT_TRUE(Matrix_Invert(&inverse));
    Matrix_Multiply(&product, transform, inverse);
    ExpectNear(product, Identity(), 1e-4f);

    Matrix44 singular = Translation(1, 2, 3);
    singular.at(1, 0) = 1; // rows 0 and 1 equal
    singular.at(1, 1) = 0;
    Matrix44 before = singular;
    // With two equal rows the determinant is 0. The failure is told by the return value, and
    // because the call works in place the input has to survive it untouched.
    EXPECT_FALSE(Matrix_Invert(&singular));
    EXPECT_EQ(std::memcmp(singular.m, before.m, sizeof before.m), 0);
}

TEST(Matrix, ProductAppliesTheLeftMatrixFirst)
{
    Matrix44 rotate, moved;
    Matrix_BuildRotationZ(&rotate, 90);
    // The order shows in row 3: with the factors swapped, the turn about the origin would come
    // first and the row would stay (5, 0).
    Matrix_Multiply(&moved, Translation(5, 0, 0), rotate);
    // (0, 0) moved to (5, 0), then turned a quarter: (0, -5) in this row-vector form.
    EXPECT_NEAR(moved.at(3, 0), 0.0f, 1e-5f);
    EXPECT_NEAR(moved.at(3, 1), -5.0f, 1e-5f);
}

TEST(Matrix, LookAtSeesTheTargetStraightAhead)
{
    const float eye[3] = {100, 50, -10}, target[3] = {100, 50, 0}, up[3] = {0, 1, 0};
    Matrix44 view;
    // The sums below are the x, y and z of the target as a row vector times the view. A positive
    // 10 for z means the view looks along +z.
    Matrix_BuildLookAt(&view, eye, target, up);
    // The target lies on the view's z axis, 10 units ahead.
    EXPECT_NEAR(target[0] * view.at(0, 0) + target[1] * view.at(1, 0) + target[2] * view.at(2, 0) + view.at(3, 0), 0, 1e-4f);
    EXPECT_NEAR(target[0] * view.at(0, 1) + target[1] * view.at(1, 1) + target[2] * view.at(2, 1) + view.at(3, 1), 0, 1e-4f);
    EXPECT_NEAR(target[0] * view.at(0, 2) + target[1] * view.at(1, 2) + target[2] * view.at(2, 2) + view.at(3, 2), 10, 1e-4f);
}

TEST(Matrix, FrustumPlanesAreNormalisedDistances)
{
    Matrix44 projection;
    // The view box spans x from -100 to 100, y from -50 to 50 and z from 1 to 101, which gives the
    // points used below.
    Matrix_BuildOrthographic(&projection, 200, 100, 1, 101);
    Matrix_ExtractFrustum(projection);
    for (const float* plane : g_FrustumPlanes)
        EXPECT_NEAR(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2], 1.0f, 1e-5f);
    // Positive means inside. Normalising makes the result a length in world units: without it, x =
    // -60 would give 0.01 * -60 + 1 = 0.4 for the left plane instead of 40.
    auto distance = [](int p, float x, float y, float z) {
        const float* q = g_FrustumPlanes[p];
        return q[0] * x + q[1] * y + q[2] * z + q[3];
    };
    EXPECT_NEAR(distance(0, -100, 0, 50), 0, 1e-4f);  // on the left plane
    EXPECT_NEAR(distance(0, -60, 0, 50), 40, 1e-3f);  // 40 inside it
    EXPECT_NEAR(distance(1, 100, 0, 50), 0, 1e-4f);   // right
    EXPECT_NEAR(distance(2, 0, 50, 50), 0, 1e-4f);    // top
    EXPECT_NEAR(distance(4, 0, 0, 1), 0, 1e-4f);      // near
    EXPECT_NEAR(distance(5, 0, 0, 101), 0, 1e-3f);    // far
}

// ---- the transform set ----

using TransformSet = RenderTest;

// Returns a copy, so a matrix read earlier can be compared with the set after later changes.
Matrix44 Get(int32_t index)
{
    Matrix44 m;
    Graphics_GetMatrix(index, &m);
    return m;
}

TEST_F(TransformSet, SettingTheProjectionKeepsWorldViewAndRefreshesTheFullProduct)
{
    Graphics_SetMatrices(nullptr, nullptr, nullptr);
    Graphics_SetMatrix(MATRIX_WORLD, Translation(1, 2, 3));
    Graphics_SetMatrix(MATRIX_VIEW, Translation(10, 0, 0));
    Matrix44 worldView = Get(MATRIX_WORLD_VIEW);
    ExpectNear(worldView, Translation(11, 2, 3));

    // Empties the record, so the dirty mark checked at the end comes from setting the projection
    // and not from the world and view before it.
    Recording_Clear();
    Matrix44 projection;
    Matrix_BuildOrthographic(&projection, 100, 100, 1, 10);
    // A null pointer leaves that matrix as it is. The world-view product must therefore keep its
    // very bytes, while the full product has to be worked out again from it.
    Graphics_SetMatrices(nullptr, nullptr, &projection);
    EXPECT_EQ(std::memcmp(Get(MATRIX_WORLD_VIEW).m, worldView.m, sizeof worldView.m), 0);
    Matrix44 expected;
    Matrix_Multiply(&expected, worldView, projection);
    ExpectNear(Get(MATRIX_WORLD_VIEW_PROJECTION), expected);
    EXPECT_TRUE(Recording().dirtyMarks & STATE_DIRTY_TRANSFORM);
}

TEST_F(TransformSet, QueuedVerticesAreDrawnWithTheOldMatrices)
{
    Graphics_SetMatrix(MATRIX_WORLD, Identity());
    Matrix44 before = Get(MATRIX_WORLD_VIEW_PROJECTION);
    Textured(PR_TRIANGLELIST, nullptr, 3);
    // Nothing here flushes by hand: the draw expected below exists because setting a matrix sends
    // the waiting batch out first. Otherwise the three vertices would be moved by a matrix set
    // after them.
    Graphics_SetMatrix(MATRIX_WORLD, Translation(5, 5, 0));
    ASSERT_EQ(Recording().draws.size(), 1u);
    EXPECT_EQ(std::memcmp(Recording().draws[0].worldViewProjection.m, before.m, sizeof before.m), 0);
}

TEST_F(TransformSet, NothingChangesBeforeTheDeviceExists)
{
    Graphics_SetMatrix(MATRIX_WORLD, Identity());
    // Cleared after the identity is in place, as that call leaves marks of its own; the two calls
    // made while the device is not ready must add none.
    Recording_Clear();
    Recording().ready = false;
    Graphics_SetMatrix(MATRIX_WORLD, Translation(7, 7, 7));
    Matrix44 view = Translation(1, 1, 1);
    Graphics_SetMatrices(nullptr, &view, nullptr);
    Recording().ready = true;
    EXPECT_TRUE(IsIdentity(Get(MATRIX_WORLD)));
    EXPECT_FALSE(Recording().dirtyMarks & STATE_DIRTY_TRANSFORM);
}

} // namespace
