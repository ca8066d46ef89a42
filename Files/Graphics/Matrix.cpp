// Matrix arithmetic, the builders, the frustum planes and the transform set.
#include "Files/Graphics/Matrix.h"

#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics/VertexBuilder.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Files/Graphics_API/WinMetro/StateManager.h"

#include <cmath>
#include <cstring>

// Matrices here act on row vectors: a point is multiplied from the left, translation sits in row
// 3, and a product a x b applies a first. The builders only fill the matrix they are given. The
// transform set keeps view, projection and world as inputs and derives the two products from them,
// so each accepted change flushes the batch, stores the inputs, and then recomputes the products
// and notifies the shader and state code. The frustum planes are separate state, filled only when
// Matrix_ExtractFrustum is called.
float g_FrustumPlanes[6][4];

namespace {

Matrix44 Identity()
{
    Matrix44 m;
    Matrix_SetIdentity(&m);
    return m;
}

// View, projection, world, world x view, world x view x projection.
Matrix44 g_transforms[MATRIX_COUNT] = {Identity(), Identity(), Identity(), Identity(), Identity()};

// Sine and cosine of a single-precision angle, taken in double precision.
void SinCos(float radians, float* s, float* c)
{
    *s = float(std::sin(double(radians)));
    *c = float(std::cos(double(radians)));
}

// Scales v to unit length; false (v untouched) for a zero vector.
bool Normalise(float v[3])
{
    // Only a length of exactly 0 is refused; a very short vector is still scaled up.
    float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0) return false;
    float inverse = 1.0f / length;
    for (int i = 0; i < 3; i++) v[i] *= inverse;
    return true;
}

void Cross(float out[3], const float a[3], const float b[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float a[3], const float b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Zero(Matrix44* out) { std::memset(out->m, 0, sizeof out->m); }

// Determinant of the 3x3 minor that leaves out one row and one column.
double Minor(const Matrix44& m, int row, int column)
{
    // The rows and columns that remain, in ascending order: leaving out row 1 gives r = {0, 2, 3}.
    int r[3], c[3];
    for (int i = 0, n = 0; i < 4; i++)
        if (i != row) r[n++] = i;
    for (int i = 0, n = 0; i < 4; i++)
        if (i != column) c[n++] = i;
    auto e = [&](int i, int j) { return double(m.at(r[i], c[j])); };
    return e(0, 0) * (e(1, 1) * e(2, 2) - e(1, 2) * e(2, 1)) - e(0, 1) * (e(1, 0) * e(2, 2) - e(1, 2) * e(2, 0)) +
           e(0, 2) * (e(1, 0) * e(2, 1) - e(1, 1) * e(2, 0));
}

void RecomputeProducts(bool worldView)
{
    // World x view does not depend on the projection, so a change of projection alone reuses the
    // stored product. It has to be current before the next line multiplies it.
    if (worldView) Matrix_Multiply(&g_transforms[MATRIX_WORLD_VIEW], g_transforms[MATRIX_WORLD], g_transforms[MATRIX_VIEW]);
    Matrix_Multiply(&g_transforms[MATRIX_WORLD_VIEW_PROJECTION], g_transforms[MATRIX_WORLD_VIEW],
                    g_transforms[MATRIX_PROJECTION]);
    Shader_UpdateMatrices();
    StateManagerM_MarkDirty(STATE_DIRTY_TRANSFORM);
}

} // namespace

void Matrix_SetIdentity(Matrix44* out)
{
    Zero(out);
    out->m[0] = out->m[5] = out->m[10] = out->m[15] = 1.0f;
}

void Matrix_Multiply(Matrix44* out, const Matrix44& a, const Matrix44& b)
{
    // Entries are written while a and b are still being read, so out must not be either of them.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++)
            out->at(r, c) = a.at(r, 0) * b.at(0, c) + a.at(r, 1) * b.at(1, c) + a.at(r, 2) * b.at(2, c) +
                            a.at(r, 3) * b.at(3, c);
}

bool Matrix_Invert(Matrix44* m)
{
    // All 16 cofactors are taken before the first entry is overwritten, which is what lets the
    // inverse replace its own input.
    double cofactor[4][4];
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) cofactor[r][c] = ((r + c) & 1 ? -1.0 : 1.0) * Minor(*m, r, c);
    // Expansion along row 0. Only a determinant of exactly 0 is refused, and the matrix is then
    // left unchanged.
    double determinant = 0;
    for (int c = 0; c < 4; c++) determinant += double(m->at(0, c)) * cofactor[0][c];
    if (determinant == 0) return false;
    // The inverse is the transposed cofactor matrix over the determinant.
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) m->at(r, c) = float(cofactor[c][r] / determinant);
    return true;
}

void Matrix_BuildRotationX(Matrix44* out, float degrees)
{
    float s, c;
    SinCos(degrees * MATRIX_DEG_TO_RAD, &s, &c);
    Matrix_SetIdentity(out);
    // At 90 degrees (0, 1, 0) becomes (0, 0, -1).
    out->at(1, 1) = c;
    out->at(1, 2) = -s;
    out->at(2, 1) = s;
    out->at(2, 2) = c;
}

void Matrix_BuildRotationY(Matrix44* out, float degrees)
{
    float s, c;
    SinCos(degrees * MATRIX_DEG_TO_RAD, &s, &c);
    Matrix_SetIdentity(out);
    // At 90 degrees (1, 0, 0) becomes (0, 0, 1).
    out->at(0, 0) = c;
    out->at(0, 2) = s;
    out->at(2, 0) = -s;
    out->at(2, 2) = c;
}

void Matrix_BuildRotationZ(Matrix44* out, float degrees)
{
    float s, c;
    SinCos(degrees * MATRIX_DEG_TO_RAD, &s, &c);
    Matrix_SetIdentity(out);
    // At 90 degrees (1, 0, 0) becomes (0, -1, 0).
    out->at(0, 0) = c;
    out->at(0, 1) = -s;
    out->at(1, 0) = s;
    out->at(1, 1) = c;
}

// The caller's axis array is itself brought to unit length. About (0, 0, 1), 90 degrees turns (1,
// 0, 0) into (0, 1, 0), the opposite sense to Matrix_BuildRotationZ.
void Matrix_BuildRotationAxis(Matrix44* out, float axis[3], float degrees)
{
    // A zero axis names no rotation: identity rather than a matrix of NaNs.
    if (!Normalise(axis)) {
        Matrix_SetIdentity(out);
        return;
    }
    float s, c;
    SinCos(degrees * MATRIX_DEG_TO_RAD, &s, &c);
    const float t = 1.0f - c, x = axis[0], y = axis[1], z = axis[2];
    const float rows[16] = {
        x * x * t + c,     x * y * t + z * s, x * z * t - y * s, 0,
        x * y * t - z * s, y * y * t + c,     y * z * t + x * s, 0,
        x * z * t + y * s, y * z * t - x * s, z * z * t + c,     0,
        0,                 0,                 0,                 1,
    };
    std::memcpy(out->m, rows, sizeof rows);
}

void Matrix_BuildLookAt(Matrix44* out, const float eye[3], const float target[3], const float up[3])
{
    float f[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float u0[3] = {up[0], up[1], up[2]};
    float s[3], u[3];
    // A view with no direction, or an up along it, has no frame: identity.
    bool ok = Normalise(f) && Normalise(u0);
    if (ok) {
        // An up along the view direction gives a cross product of zero, which Normalise then
        // reports as false.
        Cross(s, u0, f);
        ok = Normalise(s);
    }
    if (ok) {
        // The up vector is rebuilt from the other two axes, since the one passed in need not be at
        // right angles to the view.
        Cross(u, f, s);
        ok = Normalise(u);
    }
    if (!ok) {
        Matrix_SetIdentity(out);
        return;
    }
    // The axes stand in the columns, and the last row moves the eye to the origin. With the eye at
    // (0, 0, -10), the target at the origin and up (0, 1, 0), the target lands at z = 10: what
    // lies ahead has positive z.
    const float rows[16] = {
        s[0], u[0], f[0], 0,
        s[1], u[1], f[1], 0,
        s[2], u[2], f[2], 0,
        -Dot(s, eye), -Dot(u, eye), -Dot(f, eye), 1,
    };
    std::memcpy(out->m, rows, sizeof rows);
}

void Matrix_BuildOrthographic(Matrix44* out, float width, float height, float nearPlane, float farPlane)
{
    if (width == 0 || height == 0 || nearPlane == farPlane) {
        Matrix_SetIdentity(out);
        return;
    }
    Zero(out);
    out->at(0, 0) = 2.0f / width;
    out->at(1, 1) = 2.0f / height;
    // Depth runs from 0 at the near plane to 1 at the far one: with planes 1 and 101, z = 51 gives
    // 0.51 - 0.01 = 0.5.
    out->at(2, 2) = 1.0f / (farPlane - nearPlane);
    out->at(3, 2) = nearPlane / (nearPlane - farPlane);
    out->at(3, 3) = 1.0f;
}

void Matrix_BuildPerspective(Matrix44* out, float width, float height, float nearPlane, float farPlane)
{
    if (width == 0 || height == 0 || nearPlane == farPlane) {
        Matrix_SetIdentity(out);
        return;
    }
    Zero(out);
    // Width and height are measured at the near plane: a point at x = width / 2 and z = nearPlane
    // comes out at x / w = 1.
    out->at(0, 0) = 2.0f * nearPlane / width;
    out->at(1, 1) = 2.0f * nearPlane / height;
    out->at(2, 2) = farPlane / (farPlane - nearPlane);
    // Copies z into w, so the later divide by w shrinks distant points. With planes 1 and 101, z =
    // 1 gives depth 0 and z = 101 gives (102.01 - 1.01) / 101 = 1.
    out->at(2, 3) = 1.0f;
    out->at(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
}

void Matrix_BuildPerspectiveFov(Matrix44* out, float fovRadians, float aspect, float nearPlane, float farPlane)
{
    if (fovRadians == 0 || aspect == 0 || nearPlane == farPlane) {
        Matrix_SetIdentity(out);
        return;
    }
    Zero(out);
    // The angle is the vertical field of view, in radians where the rotation builders take
    // degrees. A quarter turn (pi / 2) with aspect 2 gives a y scale of 1 and an x scale of 0.5.
    out->at(1, 1) = float(1.0 / std::tan(double(fovRadians) / 2));
    out->at(0, 0) = out->at(1, 1) / aspect;
    out->at(2, 2) = farPlane / (farPlane - nearPlane);
    out->at(2, 3) = 1.0f;
    out->at(3, 2) = -nearPlane * farPlane / (farPlane - nearPlane);
}

void Matrix_BuildTransform(Matrix44* out, float x, float y, float z, float angleX, float angleY, float angleZ,
                           float scaleX, float scaleY, float scaleZ)
{
    float sx, cx, sy, cy, sz, cz;
    // The angles go in as radians, with no conversion from degrees.
    SinCos(angleX, &sx, &cx);
    SinCos(angleY, &sy, &cy);
    SinCos(angleZ, &sz, &cz);
    // The product turns about y, then x, then z. Each scale multiplies a whole column, so it acts
    // after the rotation, along the fixed axes; the translation in the last row is not scaled.
    const float rows[16] = {
        (cz * cy - sz * sx * sy) * scaleX, (sz * cy + cz * sx * sy) * scaleY, -sy * cx * scaleZ, 0,
        -sz * cx * scaleX,                 cz * cx * scaleY,                  sx * scaleZ,       0,
        (sz * sx * cy + cz * sy) * scaleX, (-cz * sx * cy + sz * sy) * scaleY, cy * cx * scaleZ, 0,
        x,                                 y,                                 z,                 1,
    };
    std::memcpy(out->m, rows, sizeof rows);
}

void Matrix_ExtractFrustum(const Matrix44& m)
{
    // Plane p = w x column 3 + sign x column j.
    static const struct { float w; float sign; int column; } kPlanes[6] = {
        {1, 1, 0}, {1, -1, 0}, {1, -1, 1}, {1, 1, 1}, {0, 1, 2}, {1, -1, 2},
    };
    for (int p = 0; p < 6; p++) {
        float* plane = g_FrustumPlanes[p];
        // A point is inside when its dot product with the plane, taken with a fourth component of
        // 1, is not negative. For an identity matrix plane 0 is (1, 0, 0, 1), that is x >= -1.
        // Plane 4 leaves w out because depth starts at 0 and not at -w.
        for (int r = 0; r < 4; r++) plane[r] = kPlanes[p].w * m.at(r, 3) + kPlanes[p].sign * m.at(r, kPlanes[p].column);
        float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
        // A plane without a normal cannot be scaled and stays as computed. For the others,
        // dividing all four values makes the dot product a true distance.
        if (length == 0) continue;
        for (int i = 0; i < 4; i++) plane[i] /= length;
    }
}

void Graphics_GetMatrix(int32_t index, Matrix44* out)
{
    // With an index out of range, out is left as it was.
    if (index >= 0 && index < MATRIX_COUNT) *out = g_transforms[index];
}

void Graphics_SetMatrix(int32_t index, const Matrix44& matrix)
{
    // The limit is MATRIX_WORLD and not MATRIX_COUNT: the two products can be read but not set,
    // since the next recompute would overwrite them.
    if (index < 0 || index > MATRIX_WORLD || !GR_D3D_DeviceReady()) return;
    // The flush comes before the store, so that what is already batched goes out under the old
    // transforms.
    Graphics_FlushBatch();
    g_transforms[index] = matrix;
    RecomputeProducts(true);
}

// Null leaves that matrix as it is. Several changes cost one flush and one recompute here, where
// separate Graphics_SetMatrix calls would pay for each.
void Graphics_SetMatrices(const Matrix44* world, const Matrix44* view, const Matrix44* projection)
{
    if (!GR_D3D_DeviceReady()) return;
    Graphics_FlushBatch();
    if (world) g_transforms[MATRIX_WORLD] = *world;
    if (view) g_transforms[MATRIX_VIEW] = *view;
    if (projection) g_transforms[MATRIX_PROJECTION] = *projection;
    RecomputeProducts(world || view);
}
