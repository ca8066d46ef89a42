// The legacy 3D builtins on the GL ES device: the built-in lit shader lit by the light
// builtins, and 3D models drawn from their recorded vertex buffers, against pixels
// worked out by hand. Room coordinates are pixels; faces turned to -z face the eye.
#include "Files/Graphics/Function_3D.h"
#include "gpu/GpuBuiltinFixture.h"

namespace legacy_3d_pixels_test {

constexpr int32_t kScreen = 16;

class Legacy3DPixels : public GpuBuiltinFixture {
protected:
    Legacy3DPixels() : GpuBuiltinFixture(kScreen) {}
    void SetUp() override
    {
        GpuBuiltinFixture::SetUp();
        if (IsSkipped()) return;
        Function_Register3D();
        GR_D3D_Clear(0xFF000000, 1.0f, CLEAR_COLOUR | CLEAR_DEPTH);
    }
    // Two triangles over x0..x1 by the whole height, the normal (0, 0, nz), one colour.
    void Quad(float x0, float x1, float nz, uint32_t colour)
    {
        Call("d3d_primitive_begin", {Real(PR_TRIANGLELIST)});
        for (const float* p : {kCorners[0], kCorners[1], kCorners[2], kCorners[2], kCorners[1], kCorners[3]})
            Call("d3d_vertex_normal_colour", {Real(p[0] ? x1 : x0), Real(p[1] * kScreen), Real(0), Real(0), Real(0),
                                              Real(nz), Real(colour), Real(1)});
        Call("d3d_primitive_end");
        Graphics_FlushBatch();
    }
    static constexpr float kCorners[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
};

TEST_F(Legacy3DPixels, TheLightBuiltinsLightTheFacesTurnedToThem)
{
    Call("d3d_light_define_ambient", {Real(0x202020)});
    Call("d3d_light_define_direction", {Real(0), Real(0), Real(0), Real(1), Real(0xFFFFFF)});
    Call("d3d_light_enable", {Real(0), Bool(1)});
    Call("d3d_set_lighting", {Bool(1)});
    const uint32_t colour = 0x3264C9; // red 201 (an odd red keeps the colour marker out of sight)
    Quad(0, 8, -1, colour);           // facing the light
    Quad(8, 16, 1, colour);           // turned away: the ambient colour only
    EXPECT_EQ(ScreenPixel(4, 8) & 0xFFFFFF, 0x5284E9u);
    EXPECT_EQ(ScreenPixel(12, 8) & 0xFFFFFF, 0x202020u);

    // Unlit, the vertex colour as it is.
    Call("d3d_set_lighting", {Bool(0)});
    Quad(8, 16, 1, colour);
    EXPECT_EQ(ScreenPixel(12, 8) & 0xFFFFFF, uint32_t(colour));
}

TEST_F(Legacy3DPixels, AModelIsDrawnFromItsBatchAtEachPosition)
{
    const double model = CallReal("d3d_model_create");
    Call("d3d_model_primitive_begin", {Real(model), Real(PR_TRIANGLESTRIP)});
    for (const float* p : {kCorners[0], kCorners[1], kCorners[2], kCorners[3]})
        Call("d3d_model_vertex", {Real(model), Real(p[0] * 4), Real(p[1] * kScreen), Real(0)});
    Call("d3d_model_primitive_end", {Real(model)});
    g_DrawColour = int32_t(0xFF00FF00u);
    Call("d3d_model_draw", {Real(model), Real(0), Real(0), Real(0), Real(-1)});
    g_DrawColour = int32_t(0xFFFF0000u); // blue: the batch is recoloured
    Call("d3d_model_draw", {Real(model), Real(8), Real(0), Real(0), Real(-1)});
    EXPECT_EQ(ScreenPixel(2, 8), 0xFF00FF00u);
    EXPECT_EQ(ScreenPixel(6, 8), 0xFF000000u);
    EXPECT_EQ(ScreenPixel(10, 8), 0xFFFF0000u);
    EXPECT_EQ(ScreenPixel(14, 8), 0xFF000000u);
}

} // namespace legacy_3d_pixels_test
