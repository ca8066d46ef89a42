// The renderer's 4x4 matrix, its builders, and the transform set that every draw uses
// (view, projection, world and their two products).
#pragma once

#include <cstdint>

// Sixteen floats row by row (m[r][c] at 4r + c). Points are row vectors multiplied on
// the left, so a translation sits in the fourth row and A x B applies A first.
struct Matrix44 {
    float m[16];
    float& at(int row, int column) { return m[4 * row + column]; }
    float at(int row, int column) const { return m[4 * row + column]; }
};

// Degrees to radians, in the runtime's single precision.
constexpr float MATRIX_DEG_TO_RAD = 0.017453292f;

void Matrix_SetIdentity(Matrix44* out);
// out = a x b; out is never one of the operands.
void Matrix_Multiply(Matrix44* out, const Matrix44& a, const Matrix44& b);
// Inverts in place; false (and m untouched) when the determinant is exactly 0.
bool Matrix_Invert(Matrix44* m);

// Rotations by an angle in degrees. The axis builder normalises the caller's axis in
// place and turns the other way round from the Z builder.
void Matrix_BuildRotationX(Matrix44* out, float degrees);
void Matrix_BuildRotationY(Matrix44* out, float degrees);
void Matrix_BuildRotationZ(Matrix44* out, float degrees);
void Matrix_BuildRotationAxis(Matrix44* out, float axis[3], float degrees);
// Left-handed view from eye towards target.
void Matrix_BuildLookAt(Matrix44* out, const float eye[3], const float target[3], const float up[3]);
// Projections with depth 0..1; identity for a zero size or angle or equal planes.
void Matrix_BuildOrthographic(Matrix44* out, float width, float height, float nearPlane, float farPlane);
void Matrix_BuildPerspective(Matrix44* out, float width, float height, float nearPlane, float farPlane);
void Matrix_BuildPerspectiveFov(Matrix44* out, float fovRadians, float aspect, float nearPlane, float farPlane);
// Rotation (angles in radians), scale and translation in one matrix.
void Matrix_BuildTransform(Matrix44* out, float x, float y, float z, float angleX, float angleY, float angleZ,
                           float scaleX, float scaleY, float scaleZ);

// The six clipping planes (a, b, c, d) of the last matrix given, each normalised so that
// a*x + b*y + c*z + d is the signed distance of a point.
void Matrix_ExtractFrustum(const Matrix44& m);
extern float g_FrustumPlanes[6][4];

// ---- the transform set ----

enum : int32_t {
    MATRIX_VIEW = 0,
    MATRIX_PROJECTION = 1,
    MATRIX_WORLD = 2,
    MATRIX_WORLD_VIEW = 3,
    MATRIX_WORLD_VIEW_PROJECTION = 4,
    MATRIX_COUNT = 5,
};

// Copies one entry of the set; an index outside 0-4 leaves out alone.
void Graphics_GetMatrix(int32_t index, Matrix44* out);
// Replace view, projection or world (index 0-2) and bring the products, the user
// shader's matrices and the device's transform up to date. Nothing before the device
// exists; queued vertices are drawn with the old matrices first.
void Graphics_SetMatrix(int32_t index, const Matrix44& matrix);
// The same for any of the three at once; a null matrix is left as it is.
void Graphics_SetMatrices(const Matrix44* world, const Matrix44* view, const Matrix44* projection);
