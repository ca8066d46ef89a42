// Shapes and primitive lists on the recording device: exact vertices with the 1.0
// offsets, the circle tables, corner colours and the primitive list's bounds.
#include "Files/Graphics/Primitives.h"
#include "Files/Option/Options.h"
#include "tests/support/RecordedVertices.h"
#include "tests/support/RenderFixture.h"
#include "tests/support/ScriptValues.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Fixture that starts and leaves each test with an opaque black draw colour. The colour is a
// global, so one set by a test would otherwise reach the next.
class Primitives : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        g_DrawColour = int32_t(0xFF000000);
    }
    void TearDown() override
    {
        g_DrawColour = int32_t(0xFF000000);
        RenderTest::TearDown();
    }

    // Each draw since the last call, flushed, with its kind and vertices.
    std::vector<std::pair<int32_t, std::vector<DrawnVertex>>> Draws()
    {
        // Shapes wait in the batch until something flushes it; without this the last ones would be
        // missing from the record. The record is emptied after copying, so the next call starts
        // afresh.
        Graphics_FlushBatch();
        std::vector<std::pair<int32_t, std::vector<DrawnVertex>>> out;
        for (const RecordedDraw& draw : Recording().draws) out.emplace_back(draw.kind, VerticesOf(draw));
        Recording_Clear();
        return out;
    }
    using Points = std::vector<std::pair<float, float>>;
    // Drops everything but the positions, so a whole shape can be compared in one line. The
    // comparison is exact, which suits offsets that floats hold exactly.
    static Points XY(const std::vector<DrawnVertex>& v)
    {
        Points out;
        for (const DrawnVertex& d : v) out.emplace_back(d.x, d.y);
        return out;
    }
};

TEST_F(Primitives, RectanglesReachThePixelPastTheirFarCorner)
{
    // The filled form moves just its far corner: 9 + 1 = 10, while the near one stays at 0.
    Direct_draw_rectangle(9, 9, 0, 0, false); // corners in any order
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].first, PR_TRIANGLELIST);
    EXPECT_EQ(XY(draws[0].second), (Points{{0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}, {0, 0}}));

    Direct_draw_rectangle(0, 0, 9, 9, true);
    draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, PR_LINESTRIP);
    // The outline moves as a whole, from (0, 0)-(9, 9) to (1, 1)-(10, 10). The strip returns to
    // its start, and the four corners follow as points in a second draw.
    EXPECT_EQ(XY(draws[0].second), (Points{{1, 1}, {10, 1}, {10, 10}, {1, 10}, {1, 1}}));
    EXPECT_EQ(draws[1].first, PR_POINTLIST);
    EXPECT_EQ(XY(draws[1].second), (Points{{1, 1}, {10, 1}, {10, 10}, {1, 10}}));
}

TEST_F(Primitives, GradientRectanglesNudgeAWholeFarCorner)
{
    Graphics_DrawRectangleColour(0, 0, 9, 9, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, false);
    Graphics_DrawRectangleColour(0, 0, 9.5f, 9, 0, 0, 0, 0, true);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    // The fan becomes a list of three triangles around the first vertex.
    const std::vector<DrawnVertex>& fan = draws[0].second;
    ASSERT_EQ(fan.size(), 9u);
    // A whole 9 becomes 9 + 1 + 0.01. The outline below has 9.5 for its x, which gets the 1 alone
    // and ends at 10.5, while its y of 9 is nudged.
    EXPECT_FLOAT_EQ(fan[2].x, 10.01f);
    EXPECT_FLOAT_EQ(fan[2].y, 10.01f);
    EXPECT_EQ(fan[0].colour, 0xFF0000FFu);
    // fan[2] is the far corner and carries the third colour given, so the colours go round the
    // rectangle in the order of its corners.
    EXPECT_EQ(fan[2].colour, 0xFFFF0000u);
    EXPECT_EQ(XY(draws[1].second), (Points{{0, 0}, {10.5f, 0}, {10.5f, 10.01f}, {0, 10.01f}, {0, 0}}));
}

TEST_F(Primitives, CirclesFollowThePrecision)
{
    Graphics_DrawCircle(50, 50, 10, false);
    Graphics_DrawCircle(50, 50, 10, true);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    // The starting precision is 24: filled, that is 24 triangles of 3 vertices; as an outline, 24
    // points and the first one again.
    ASSERT_EQ(draws[0].second.size(), 72u);
    EXPECT_EQ(draws[1].second.size(), 25u);
    // Centred on the offset centre, point 0 on the right, point N/4 below.
    EXPECT_FLOAT_EQ(draws[0].second[0].x, 51);
    // The offset moves the centre to 51 and the radius adds 10. Point 24 / 4 = 6 has the largest
    // y, as y grows down.
    EXPECT_FLOAT_EQ(draws[1].second[0].x, 61);
    EXPECT_NEAR(draws[1].second[6].y, 61, 1e-4);
    EXPECT_FLOAT_EQ(draws[1].second[24].x, draws[1].second[0].x);

    Graphics_SetCirclePrecision(30);
    // 30 is brought down to 28, which divides into four equal quarters; the filled ellipse then
    // has 28 * 3 = 84 vertices.
    EXPECT_EQ(Graphics_GetCirclePrecision(), 28);
    Graphics_DrawEllipseColour(0, 0, 20, 10, 0x0000FF, 0x00FF00, false);
    draws = Draws();
    ASSERT_EQ(draws[0].second.size(), 84u);
    // A filled ellipse starts its triangles at the centre, so vertex 0 shows the first colour and
    // vertex 1, on the rim, the second.
    EXPECT_EQ(draws[0].second[0].colour, 0xFF0000FFu);
    EXPECT_EQ(draws[0].second[1].colour, 0xFF00FF00u);
}

TEST_F(Primitives, RoundedCornersLargerThanTheShapeUseItsSize)
{
    Graphics_DrawRoundrect(0, 0, 19.5f, 9.5f, 100, 100, false);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    const std::vector<DrawnVertex>& v = draws[0].second;
    // A fan of 24 + 6 = 30 vertices makes 30 - 2 = 28 triangles, which the batch stores as a list
    // of 84.
    ASSERT_EQ(v.size(), 3u * (24 + 6 - 2));
    auto [minX, maxX] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.x < b.x; });
    auto [minY, maxY] = std::minmax_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; });
    // The arcs meet in the middle: an ellipse over the whole shape.
    EXPECT_NEAR(minX->x, 1, 1e-4);
    EXPECT_NEAR(maxX->x, 20.5f, 1e-4);
    EXPECT_NEAR(minY->y, 1, 1e-4);
    EXPECT_NEAR(maxY->y, 10.5f, 1e-4);

    Graphics_DrawRoundrect(0, 0, 19.5f, 9.5f, 4, 4, true);
    draws = Draws();
    ASSERT_EQ(draws[0].first, PR_LINESTRIP);
    // The same 30 points as the filled form, but kept as a strip.
    ASSERT_EQ(draws[0].second.size(), 30u);
    EXPECT_EQ(XY(draws[0].second).front(), XY(draws[0].second).back()) << "the outline closes on its first arc point";
    EXPECT_FLOAT_EQ(draws[0].second[0].x, 20.5f);
}

TEST_F(Primitives, AnEmptyHealthBarDrawsOnlyItsBackAndBorder)
{
    Graphics_DrawHealthbar(0, 0, 99, 9, 0, 0x404040, 0x0000FF, 0x00FFFF, 0x00FF00, 0, true, true);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].first, PR_TRIANGLELIST);
    // The back is drawn first and the border last, so the first vertex of the first draw shows the
    // back colour and the strip is the black border.
    EXPECT_EQ(draws[0].second[0].colour, 0xFF404040u);
    EXPECT_EQ(draws[1].first, PR_LINESTRIP);
    EXPECT_EQ(draws[1].second[0].colour, 0xFF000000u);

    // Three quarters, growing from the right, coloured between mid and max.
    Graphics_DrawHealthbar(0, 0, 100, 10, 75, 0, 0x0000FF, 0x00FFFF, 0x00FF00, 1, false, false);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Growing from the right, the bar starts at 100 - 75 = 25.
    EXPECT_FLOAT_EQ(draws[0].second[0].x, 25);
    // 75 lies halfway between mid at 50 and max at 100. Going from 0x00FFFF to 0x00FF00 just red
    // changes, from 255 to 0, and half of that is 0x80.
    EXPECT_EQ(draws[0].second[0].colour, 0xFF00FF80u);
}

TEST_F(Primitives, FarOutAndNaNCornersDrawWithoutFault)
{
    // Neither 3e9 nor NaN fits a 32-bit integer, and C++ leaves such a conversion undefined, so
    // code that asks whether a corner is a whole number has to cope with them.
    const float nan = std::nanf("");
    for (float far : {3e9f, -3e9f, nan}) {
        Graphics_DrawRectangleColour(0, 0, far, far, 0, 0, 0, 0, false);
        Graphics_DrawRoundrect(0, 0, far, far, 0, 0, false);
        Graphics_DrawHealthbar(0, 0, far, far, 50, 0, 0x0000FF, 0x00FFFF, 0x00FF00, 0, true, true);
    }
    // The result is not looked at: flushing these shapes without a fault is the test, and emptying
    // the record prepares the check for an empty one below.
    Draws();
    // A NaN amount draws no bar, and a NaN alpha is none.
    Graphics_DrawHealthbar(0, 0, 99, 9, nan, 0, 0x0000FF, 0x00FFFF, 0x00FF00, 0, false, false);
    EXPECT_TRUE(Draws().empty());
    Graphics_SetAlpha(std::nan(""));
    EXPECT_EQ(Graphics_GetAlpha(), 0.0f);
    // Alpha is shared drawing state, so it is put back to opaque.
    Graphics_SetAlpha(1);
}

TEST_F(Primitives, LinesArrowsAndTrianglesTakeTheOffset)
{
    Direct_draw_set_colour(0x00FF00);
    Graphics_DrawLineWidth(0, 0, 10, 0, 4);
    Graphics_DrawLineWidth(3, 3, 3, 3, 4); // zero length: nothing
    Graphics_DrawArrow(0, 0, 20, 0, 6);
    Graphics_DrawTriangle(0, 0, 10, 0, 0, 10, true);
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    // The line runs from (1, 1) to (11, 1), and half the width of 4 goes to either side: y is 1 +
    // 2 = 3 and 1 - 2 = -1.
    EXPECT_EQ(XY(draws[0].second), (Points{{1, 3}, {11, 3}, {11, -1}, {1, 3}, {11, -1}, {1, -1}}));
    EXPECT_EQ(XY(draws[1].second), (Points{{1, 1}, {21, 1}}));
    // The arrow is two draws, shaft and head. The head reaches back 6 from the tip at 21, to 15,
    // and spreads 6 / 3 = 2 to either side of the shaft.
    EXPECT_EQ(XY(draws[2].second), (Points{{15, 3}, {21, 1}, {15, -1}}));
    EXPECT_EQ(XY(draws[3].second), (Points{{1, 1}, {11, 1}, {1, 11}, {1, 1}}));
    EXPECT_EQ(draws[2].second[0].colour, 0xFF00FF00u);
}

TEST_F(Primitives, CornerColoursComeFromTheWhiteCachesOrTheSharedSet)
{
    const uint32_t* white = Graphics_GetCornerColours(0xFFFFFF, 1.0);
    EXPECT_EQ(white[0], 0xFFFFFFFFu);
    // 0.5 * 255 is 127.5 and is cut to 127, 0x7F. An alpha of 2.0, in the next check, is held at
    // 0xFF.
    EXPECT_EQ(Graphics_GetCornerColours(0xFFFFFF, 0.5)[3], 0x7FFFFFFFu);
    EXPECT_EQ(Graphics_GetCornerColours(0x123456, 2.0)[1], 0xFF123456u);

    Graphics_SetCornerId(true);
    // The corner number is written into the colour: its low bit goes to bit 0 and its high bit to
    // bit 16. Corner 1 thus ends in FEFFFF and corner 2 in FFFFFE.
    const uint32_t expected[4] = {0x7FFEFFFE, 0x7FFEFFFF, 0x7FFFFFFE, 0x7FFFFFFF};
    const uint32_t* ids = Graphics_GetCornerColours(0xFFFFFF, 0.5);
    for (int k = 0; k < 4; k++) EXPECT_EQ(ids[k], expected[k]) << "corner " << k;
    // On black the same two bits are set rather than cleared, so corner 3 gives 0x010001.
    EXPECT_EQ(Graphics_GetCornerColours(0x000000, 1.0)[3], 0xFF010001u);
}

TEST_F(Primitives, ThePrimitiveListAppendsWholePrimitivesAndKeepsThem)
{
    Graphics_PrimitiveBegin(PR_TRIANGLELIST, -1);
    for (int i = 0; i < 7; i++) Graphics_AddVertexColour(float(i), 2, 0x0000FF, 0.5);
    Graphics_PrimitiveEnd();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].second.size(), 6u) << "the seventh vertex makes no triangle";
    EXPECT_EQ(draws[0].second[5].x, 5.0f) << "no offset";
    EXPECT_EQ(draws[0].second[5].colour, 0x7F0000FFu);
    // Ending does not empty the list; a new begin does, which is why the later counts start from
    // nothing.
    Graphics_PrimitiveEnd();
    EXPECT_EQ(Draws()[0].second.size(), 6u) << "a second end appends the list again";

    // A shape batched after the list starts on a triangle of its own.
    Graphics_PrimitiveEnd();
    // The list and the triangle share a kind and so one draw, 6 + 3 vertices. Had the seventh
    // vertex been batched too, the shape's corners would be split between two triangles.
    Graphics_DrawTriangle(10, 10, 20, 10, 10, 20, false);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].second.size(), 9u);
    EXPECT_EQ(XY(draws[0].second).back(), (std::pair<float, float>{11, 21}));
    Graphics_PrimitiveBegin(PR_LINELIST, -1);
    for (int i = 0; i < 5; i++) Graphics_AddVertex(float(i), 0);
    Graphics_PrimitiveEnd();
    // Five vertices make two whole lines; the fifth is left out.
    EXPECT_EQ(Draws()[0].second.size(), 4u);

    // Too few for a primitive, and an unknown kind, draw nothing; the 1002nd vertex is dropped.
    Graphics_PrimitiveBegin(PR_TRIANGLESTRIP, -1);
    Graphics_AddVertex(0, 0);
    Graphics_AddVertex(1, 0);
    Graphics_PrimitiveEnd();
    Graphics_PrimitiveBegin(9, -1);
    for (int i = 0; i < 3; i++) Graphics_AddVertex(0, 0);
    Graphics_PrimitiveEnd();
    EXPECT_TRUE(Draws().empty());
    Graphics_PrimitiveBegin(PR_POINTLIST, -1);
    // Vertices 0 to 1000 fit and the other nine are dropped without an error, so the last one kept
    // has x = 1000.
    for (int i = 0; i < 1010; i++) Graphics_AddVertex(float(i), 0);
    Graphics_PrimitiveEnd();
    draws = Draws();
    ASSERT_EQ(draws[0].second.size(), 1001u);
    EXPECT_EQ(draws[0].second.back().x, 1000.0f);
}

TEST_F(Primitives, ThePrimitiveListRefusesSmallNumbersThatAreNoTexture)
{
    RaisedErrors raised;
    // -1 stands for no texture, as in the tests above; 77 and -5 are neither that nor a texture,
    // and raise the error.
    Graphics_PrimitiveBegin(PR_TRIANGLELIST, 77);
    EXPECT_EQ(raised.Take(), "Illegal texture supplied.");
    Graphics_PrimitiveBegin(PR_TRIANGLELIST, -5);
    EXPECT_EQ(raised.Take(), "Illegal texture supplied.");
    // A large number that is no page entry draws untextured.
    Graphics_PrimitiveBegin(PR_TRIANGLELIST, 1 << 20);
    EXPECT_EQ(raised.Take(), "");
    for (int i = 0; i < 3; i++) Graphics_AddVertexTexture(0, 0, 0.5f, 0.5f);
    Graphics_PrimitiveEnd();
    auto draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // With no texture page to map into, the coordinates arrive as they were given.
    EXPECT_EQ(draws[0].second[0].u, 0.5f);
}

TEST_F(Primitives, ClearsFlushFirstAndCarryTheirAlpha)
{
    Graphics_DrawPoint(0, 0);
    // The clear must send the waiting point out first, or the point would be drawn after it and
    // show on top.
    Graphics_ClearAlpha(0x0000FF, 0.5);
    ASSERT_EQ(Recording().draws.size(), 1u) << "the point went first";
    ASSERT_EQ(Recording().clears.size(), 1u);
    const RecordedClear& clear = Recording().clears[0];
    EXPECT_TRUE(clear.colour && clear.depth);
    EXPECT_FLOAT_EQ(clear.rgba[0], 1.0f);
    // Alpha is cut to a byte before it becomes a float again: 0.5 turns into 127, so the clear
    // gets 127 / 255 and not 0.5.
    EXPECT_FLOAT_EQ(clear.rgba[3], 127.0f / 255);
}

} // namespace
