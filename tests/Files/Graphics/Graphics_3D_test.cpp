// The legacy 3D primitive builder and its shapes on the recording device: the splits of
// long primitives with their carried vertices, the colour marker, texture arguments,
// the shapes' step limits, layouts and texture repeat.
#include "Files/Graphics/Graphics_3D.h"
#include "tests/Files/Graphics/Legacy3DFixture.h"

#include <cmath>

namespace {

class Builder3D : public Legacy3DBuiltins {};

TEST_F(Builder3D, AFullTriangleListIsHandedOnInWholeTriangles)
{
    Primitive(PR_TRIANGLELIST, 1000);
    // 999 vertices went to the batch at the split, and the last one at the end.
    EXPECT_EQ(g_GraphicsFrameStats.largestRequest, 999);
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u) << "lists join in the batch";
    const std::vector<float> xs = Xs(draws[0]);
    ASSERT_EQ(xs.size(), 1000u);
    for (int32_t i = 0; i < 1000; i++) ASSERT_EQ(xs[size_t(i)], float(i));
    EXPECT_EQ(draws[0].format, VERTEX_FORMAT_NORMAL);
}

TEST_F(Builder3D, StripsAndFansGoOnFromTheirCarriedVertices)
{
    Primitive(PR_TRIANGLESTRIP, 1001);
    std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, PR_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].count, 1000);
    EXPECT_EQ(Xs(draws[1]), (std::vector<float>{998, 999, 1000}));

    Primitive(PR_LINESTRIP, 1002);
    draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(Xs(draws[1]), (std::vector<float>{999, 1000, 1001}));

    // Fans reach the device as lists around their first vertex.
    Primitive(PR_TRIANGLEFAN, 1500);
    draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    const std::vector<float> first = Xs(draws[0]), second = Xs(draws[1]);
    EXPECT_EQ(first.size(), 3u * 998);
    ASSERT_EQ(second.size(), 3u * 500);
    EXPECT_EQ(std::vector<float>(second.begin(), second.begin() + 3), (std::vector<float>{0, 999, 1000}));
    EXPECT_EQ(std::vector<float>(second.end() - 3, second.end()), (std::vector<float>{0, 1498, 1499}));
}

TEST_F(Builder3D, KindsThatDrawNothingDropTheirVertices)
{
    for (int32_t kind : {0, 7, -3, 99}) Primitive(kind, 1200);
    EXPECT_TRUE(Draws().empty());
}

TEST_F(Builder3D, ExplicitColoursCarryTheMarkerAndDrawColoursLoseIt)
{
    g_DrawColour = int32_t(0x800000FFu); // red at alpha 128: bit 0 set
    Call("d3d_primitive_begin", {Real(PR_POINTLIST)});
    Call("d3d_vertex_colour", {Real(1), Real(2), Real(3), Real(0), Real(1)});
    Call("d3d_vertex", {Real(0), Real(0), Real(0)});
    Call("d3d_vertex_normal_texture_colour",
         {Real(1), Real(2), Real(3), Real(0), Real(0), Real(-1), Real(0.25), Real(0.75), Real(0xFF00FF), Real(0.5)});
    Call("d3d_primitive_end");
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<DrawnVertex> v = VerticesOf(draws[0]);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].colour, 0xFF000001u);
    EXPECT_EQ(v[1].colour, 0x800000FEu);
    EXPECT_EQ(v[2].colour, 0x7FFF00FFu);
    EXPECT_EQ(v[2].nz, -1);
    EXPECT_EQ(v[2].u, 0.25f);
    EXPECT_EQ(v[2].v, 0.75f);
}

TEST_F(Builder3D, TextureArgumentsNameATextureOrNothing)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    const int32_t id = Texture_CreateFromPixels(1, 1, white, 4);
    // A texture id, then a number that names no page entry: never followed as a pointer.
    for (double texture : {double(id), 123456.0, 5000.0}) {
        Call("d3d_primitive_begin_texture", {Real(PR_POINTLIST), Real(texture)});
        Call("d3d_vertex_texture", {Real(0), Real(0), Real(0), Real(0.5), Real(2)});
        Call("d3d_primitive_end");
    }
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u) << "the two untextured ones join";
    EXPECT_EQ(draws[0].texture, Texture_GetNative(id));
    EXPECT_EQ(draws[1].texture, nullptr);
    const std::vector<DrawnVertex> v = VerticesOf(draws[1]);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].u, 0.5f) << "no page entry, no mapping";
    EXPECT_EQ(v[0].v, 2.0f);
}

TEST_F(Builder3D, ABlockIsSixFacesWithTheRepeatsAsTextureCoordinates)
{
    Call("d3d_draw_block", {Real(0), Real(10), Real(20), Real(1), Real(11), Real(21), Real(-1), Real(2), Real(3)});
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, PR_TRIANGLELIST);
    const std::vector<DrawnVertex> v = VerticesOf(draws[0]);
    ASSERT_EQ(v.size(), 36u);
    // The face at z1, facing -z: (x1, y1), (x1, y2), (x2, y2), (x2, y2), (x2, y1), (x1, y1).
    const float face[6][4] = {{0, 10, 0, 0}, {0, 11, 0, 3}, {1, 11, 2, 3}, {1, 11, 2, 3}, {1, 10, 2, 0}, {0, 10, 0, 0}};
    for (int32_t i = 0; i < 6; i++) {
        EXPECT_EQ(v[size_t(i)].x, face[i][0]);
        EXPECT_EQ(v[size_t(i)].y, face[i][1]);
        EXPECT_EQ(v[size_t(i)].z, 20);
        EXPECT_EQ(v[size_t(i)].u, face[i][2]);
        EXPECT_EQ(v[size_t(i)].v, face[i][3]);
        EXPECT_EQ(v[size_t(i)].nz, -1);
    }
    // The last face at x1, facing -x.
    EXPECT_EQ(v[30].nx, -1);
    EXPECT_EQ(v[30].x, 0);
    EXPECT_EQ(v[32].y, 11);
    EXPECT_EQ(v[32].z, 21);
}

TEST_F(Builder3D, RoundShapesHoldTheirStepsWithinThreeAndOneHundredAndTwentyEight)
{
    const struct {
        double steps;
        int32_t used;
    } cases[] = {{200, 128}, {1, 3}, {24, 24}};
    for (const auto& c : cases) {
        Call("d3d_draw_cylinder",
             {Real(-1), Real(-1), Real(0), Real(1), Real(1), Real(2), Real(-1), Real(1), Real(1), Real(0), Real(c.steps)});
        const std::vector<RecordedDraw> draws = Draws();
        ASSERT_EQ(draws.size(), 1u) << "an open cylinder is its side";
        EXPECT_EQ(draws[0].count, 2 * (c.used + 1)) << c.steps;
    }
    // Closed: the top fan, the side and the bottom fan, the side's normals pointing out.
    Call("d3d_draw_cylinder",
         {Real(-1), Real(-1), Real(0), Real(1), Real(1), Real(2), Real(-1), Real(1), Real(1), Real(1), Real(4)});
    std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(VerticesOf(draws[0])[0].nz, 1);
    EXPECT_EQ(VerticesOf(draws[0])[0].z, 2);
    const DrawnVertex side = VerticesOf(draws[1])[0];
    EXPECT_EQ(side.x, 1);
    EXPECT_EQ(side.nx, 1);
    EXPECT_EQ(VerticesOf(draws[2])[0].nz, -1);

    // An ellipsoid of 5 steps is 3 rings, from the top (z2) down.
    Call("d3d_draw_ellipsoid", {Real(-1), Real(-1), Real(-1), Real(1), Real(1), Real(1), Real(-1), Real(1), Real(1), Real(5)});
    draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(VerticesOf(draws[0])[0].z, 1);
    EXPECT_NEAR(VerticesOf(draws[2])[1].z, -1, 1e-6);
}

TEST_F(Builder3D, WallsAndFloorsOfNoLengthDrawNothingAndKeepTheRepeat)
{
    Graphics_SetRepeat(false);
    Recording_Clear();
    Call("d3d_draw_wall", {Real(5), Real(5), Real(0), Real(5), Real(5), Real(10), Real(-1), Real(1), Real(1)});
    Call("d3d_draw_floor", {Real(5), Real(0), Real(5), Real(5), Real(10), Real(5), Real(-1), Real(1), Real(1)});
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(Recording().samplerStates.empty()) << "texture repeat never switched";

    Call("d3d_draw_wall", {Real(0), Real(0), Real(0), Real(3), Real(4), Real(10), Real(-1), Real(2), Real(1)});
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const DrawnVertex corner = VerticesOf(draws[0])[0];
    EXPECT_FLOAT_EQ(corner.nx, 0.8f);
    EXPECT_FLOAT_EQ(corner.ny, -0.6f);
    EXPECT_FALSE(Graphics_GetRepeat()) << "set back after the shape";
}

} // namespace
