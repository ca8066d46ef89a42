// Paths: the computed polyline by kind, closure and precision, positions along it, the
// table, the PATH chunk read from writer-made files, and drawing on the recording device.
#include "Files/Path/Path.h"

#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Option/Options.h"
#include "support/CaptureConsole.h"
#include "support/ChunkFile.h"
#include "support/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace path_test {

// The settings go in while the path is still empty, so the polyline checked later must honour them
// for points added afterwards. Out-of-range values pass through the setters and are corrected
// there.
CPath Made(int32_t kind, bool closed, int32_t precision, std::vector<PathPoint> points)
{
    CPath path;
    path.SetKind(kind);
    path.SetClosed(closed);
    path.SetPrecision(precision);
    for (const PathPoint& p : points) path.AddPoint(p.x, p.y, p.speed);
    return path;
}

// Drops everything but the coordinates, so a polyline can be compared exactly with a literal list
// of pairs.
std::vector<std::pair<float, float>> Computed(const CPath& path)
{
    std::vector<std::pair<float, float>> out;
    for (const CPath::Computed& c : path.ComputedPoints()) out.push_back({c.x, c.y});
    return out;
}

using Points = std::vector<std::pair<float, float>>;

TEST(Path, SmoothPathsComputeCurvePointsByClosureAndPrecision)
{
    const std::vector<PathPoint> three = {{0, 0, 100}, {64, 0, 100}, {64, 64, 100}};
    // Two points are too few for a curve, so a smooth path of two is the plain line between them.
    EXPECT_EQ(Computed(Made(1, false, 4, {{0, 0, 100}, {10, 20, 100}})), (Points{{0, 0}, {10, 20}}));
    // A single point is doubled, which still gives one segment, of length zero.
    EXPECT_EQ(Computed(Made(1, false, 4, {{7, 8, 100}})), (Points{{7, 8}, {7, 8}}));
    // Precision 0 produces no curve points. The open path keeps its two ends, which are added
    // apart from the curve; the closed one has no ends and comes out empty.
    EXPECT_EQ(Computed(Made(1, false, 0, three)), (Points{{0, 0}, {64, 64}}));
    EXPECT_TRUE(Computed(Made(1, true, 0, three)).empty());

    const Points closed = Computed(Made(1, true, 4, three));
    ASSERT_GT(closed.size(), 6u);
    EXPECT_EQ(closed.front(), closed.back());
    // The smooth closed curve is drawn towards its control points without passing through them, so
    // none may appear in the result.
    for (const PathPoint& p : three)
        EXPECT_EQ(std::count(closed.begin(), closed.end(), std::make_pair(p.x, p.y)), 0) << p.x << "," << p.y;

    // Kinds other than 0 and 1 are straight: the control points, closed by the first.
    CPath straight = Made(2, true, 4, three);
    EXPECT_EQ(straight.GetKind(), 0);
    EXPECT_EQ(Computed(straight), (Points{{0, 0}, {64, 0}, {64, 64}, {0, 0}}));
}

TEST(Path, PositionSpeedLengthAndTimeAlongAStraightPath)
{
    CPath path = Made(0, false, 4, {{0, 0, 100}, {100, 0, 50}});
    float x, y, speed;
    path.GetPosition(0.5f, &x, &y, &speed);
    EXPECT_EQ(x, 50.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(speed, 75.0f);
    // Positions are clamped to 0..1: -3 reads the start and 7 the end.
    EXPECT_EQ(path.GetX(-3), 0.0f);
    EXPECT_EQ(path.GetX(7), 100.0f);
    EXPECT_EQ(path.GetLength(), 100.0f);
    EXPECT_FLOAT_EQ(path.GetTime(), 100.0f / 0.75f);

    // A path without points answers position queries with the origin at speed 100, whereas a
    // missing point, below, reads as speed 1.
    CPath empty;
    empty.GetPosition(0.5f, &x, &y, &speed);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(speed, 100.0f);

    const PathPoint outside = path.GetPoint(2);
    EXPECT_EQ(outside.x, 0.0f);
    EXPECT_EQ(outside.y, 0.0f);
    EXPECT_EQ(outside.speed, 1.0f);
}

TEST(Path, EditsAndTransformsWorkAboutTheCentre)
{
    CPath path = Made(0, false, 4, {{0, 0, 100}, {10, 0, 100}});
    path.InsertPoint(1, 5, 5, 100);
    path.InsertPoint(9, 1, 1, 1); // outside 0..count: ignored
    path.ChangePoint(2, 10, 10, 100);
    path.DeletePoint(-1);
    // The three are (0, 0), (5, 5) and (10, 10). The insert at 9 and the delete at -1 changed
    // nothing.
    EXPECT_EQ(path.GetNumber(), 3);
    path.DeletePoint(1);
    path.Rotate(90); // about (5, 5): (0, 0) turns to (0, 10)
    EXPECT_NEAR(path.GetPoint(0).x, 0, 1e-5);
    EXPECT_NEAR(path.GetPoint(0).y, 10, 1e-5);
    // Flip mirrors y about the centre and Mirror does the same for x, so point 0 goes from (0, 10)
    // to (0, 0) and then to (10, 0).
    path.Flip();
    EXPECT_NEAR(path.GetPoint(0).y, 0, 1e-5);
    path.Mirror();
    EXPECT_NEAR(path.GetPoint(0).x, 10, 1e-5);
    // Scaling is about the centre too: x = 10 lies 5 from it and moves to 15, then the shift makes
    // it 16.
    path.Rescale(2, 1);
    path.Shift(1, 2);
    EXPECT_NEAR(path.GetPoint(0).x, 16, 1e-5);
    EXPECT_NEAR(path.GetPoint(0).y, 2, 1e-5);
    path.Reverse();
    EXPECT_NEAR(path.GetPoint(1).x, 16, 1e-5);
    // The ends are now (-4, 12) and (16, 2), 20 apart in x and 10 in y.
    EXPECT_FLOAT_EQ(path.GetLength(), std::hypot(20.0f, 10.0f));
    path.SetPrecision(-3);
    EXPECT_EQ(path.GetPrecision(), 0);
    path.SetPrecision(99);
    EXPECT_EQ(path.GetPrecision(), 8);
}

// The path table, the error state and DebugConsole are global. DebugConsole points at a member
// during a test, so it must be put back before the fixture is destroyed.
class PathTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        Path_FreeAll();
        Error_ResetState();
        Error_SetHeadless(true);
        saved = DebugConsole;
        DebugConsole = &console;
    }
    void TearDown() override
    {
        Path_FreeAll();
        Error_ResetState();
        DebugConsole = saved;
    }
    CaptureConsole console;
    tagIConsole* saved = nullptr;
};

// An empty optional stands for a slot without a path, which still takes up a number in the table.
datafile::DataFile WithPaths(std::vector<std::optional<datafile::Path>> paths)
{
    datafile::DataFile df;
    df.paths = std::move(paths);
    df.chunkOrder = {"PATH", "STRG"};
    return df;
}

TEST_F(PathTable, AddDuplicateAssignDeleteAndNames)
{
    EXPECT_EQ(Path_Add(), 0);
    Path_Get(0)->AddPoint(3, 4, 100);
    EXPECT_EQ(Path_Duplicate(0), 1);
    EXPECT_EQ(Path_Duplicate(7), -1);
    // The copy is named after its own slot, not after its source.
    EXPECT_STREQ(Path_GetName(1), "__newpath1");
    EXPECT_EQ(Path_Get(1)->GetPoint(0).y, 4.0f);

    EXPECT_FALSE(Path_Assign(1, 1));
    EXPECT_NE(std::string(Error_GetLast()->text).find("ERROR: Can not assign a path to itself!"), std::string::npos);
    EXPECT_FALSE(Path_Assign(5, 0));
    EXPECT_TRUE(Path_Delete(1));
    EXPECT_FALSE(Path_Delete(1));
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    // An empty slot inside the table takes the copy; the deleted slot is never reused.
    EXPECT_TRUE(Path_Assign(1, 0));
    EXPECT_TRUE(Path_Delete(1));
    EXPECT_EQ(Path_Add(), 2);
    // Slots 0 and 2 are live; the emptied slot 1 is not counted.
    EXPECT_EQ(Path_CountLive(), 2);
    EXPECT_EQ(Path_FindByName("__newpath2"), 2);
    // Names are matched with regard to case.
    EXPECT_EQ(Path_FindByName("__NEWPATH2"), -1);
}

TEST_F(PathTable, ChunkLoadsNamesEmptySlotsAndPoints)
{
    // A stored precision of 1000 is taken as 8: the subdivision stays bounded.
    datafile::Path curve{"pthCurve", 1, true, 1000, {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}}};
    datafile::Path line{"pthLine", 0, false, 4, {{0, 0, 100}, {100, 0, 50}}};
    ChunkFile file(WithPaths({curve, std::nullopt, line}));
    ASSERT_TRUE(file.Read("PATH", Path_Load));
    // The count includes the empty slot, so pthLine keeps number 2.
    EXPECT_EQ(Path_GetCount(), 3);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_FindByName("pthLine"), 2);
    EXPECT_STREQ(Path_GetName(0), "pthCurve");
    EXPECT_EQ(Path_Get(0)->GetPrecision(), 8);
    EXPECT_TRUE(Path_Get(0)->GetClosed());
    EXPECT_EQ(Path_Get(2)->GetPoint(1).speed, 50.0f);
    // The length is right straight after loading, with no edit needed to bring the polyline up to
    // date.
    EXPECT_EQ(Path_Get(2)->GetLength(), 100.0f);
}

TEST_F(PathTable, DamagedChunksFailWithAMessageAndLeaveNoPath)
{
    datafile::Path line{"pthLine", 0, false, 4, {{0, 0, 100}, {100, 0, 50}}};
    struct Case {
        const char* what;
        // The offset is in bytes from the start of the chunk body. With one path the entry starts
        // at 8, so its name is at 8 and its point count at 24, after four 4-byte fields.
        uint32_t offset, value;
        const char* message;
    };
    // Body: count, one entry offset, then the entry: name, kind, closed, precision, count.
    const Case cases[] = {
        {"count", 0, 1000, "path count too large"},
        {"entry", 4, 0x7FFFFFF0u, "path entry outside the file"},
        {"points", 24, 0x10000000u, "path entry outside the file"},
        {"name", 8, 0xFFFFFFF0u, "path name outside the file"},
    };
    for (const Case& c : cases) {
        datafile::DataFile df = WithPaths({line});
        df.damage.patches.push_back({"PATH", c.offset, c.value});
        ChunkFile file(df);
        // Emptied for each case, so that a message left by the previous one cannot satisfy the
        // search.
        console.text.clear();
        EXPECT_FALSE(file.Read("PATH", Path_Load)) << c.what;
        EXPECT_NE(console.text.find(std::string("PATH chunk is damaged: ") + c.message), std::string::npos)
            << c.what << ": " << console.text;
        EXPECT_EQ(Path_GetCount(), 0) << c.what;
    }
}

// ---- drawing ----

class PathDraw : public RenderTest {};

// Mirrors the recorded vertex byte for byte: three floats and a colour, 16 bytes, the stride used
// by VertexOf.
struct ShortVertex {
    float x, y, z;
    uint32_t colour;
};

// There is no bounds check, so i must be below the draw's vertex count. Copying avoids reading the
// raw bytes through a pointer of another type.
ShortVertex VertexOf(const RecordedDraw& draw, int32_t i)
{
    ShortVertex v;
    std::memcpy(&v, draw.vertices.data() + 16 * i, sizeof v);
    return v;
}

TEST_F(PathDraw, LineStripStopsOneStepShortOfTheEnd)
{
    const int32_t savedColour = g_DrawColour;
    g_DrawColour = int32_t(0x80112233);
    CPath open = Made(0, false, 4, {{10, 10, 100}, {110, 10, 100}});
    open.Draw(0, 0, false); // starts at (0, 0)
    CPath closed = Made(0, true, 4, {{10, 10, 100}, {110, 10, 100}});
    closed.Draw(10, 10, true);
    // Vertices wait in the batch, so without a flush the recording could lack the last strip.
    Graphics_FlushBatch();
    g_DrawColour = savedColour;

    ASSERT_EQ(Recording().draws.size(), 2u);
    const RecordedDraw& a = Recording().draws[0];
    EXPECT_EQ(a.kind, PR_LINESTRIP);
    EXPECT_EQ(a.count, 25); // length 100 / 4
    EXPECT_EQ(a.texture, Texture_GetNative(g_GraphicsState.whiteTexture));
    EXPECT_EQ(VertexOf(a, 0).x, 0.0f);
    // The step is 100 / 25 = 4, so the last vertex, 24, lies at 96 and the end at 100 is not
    // reached.
    EXPECT_EQ(VertexOf(a, 24).x, 96.0f);
    EXPECT_EQ(VertexOf(a, 24).colour, 0x80112233u);
    const RecordedDraw& b = Recording().draws[1];
    EXPECT_EQ(b.count, 51); // length 200 / 4, and one more when closed
    // The step is 200 / 51, about 3.92. Vertex 50 is one step before the end of the loop, on the
    // way back, hence 3.92 right of the start. The start is 10 plus the drawing offset of 10, as
    // the path is drawn absolutely.
    EXPECT_NEAR(VertexOf(b, 50).x, 10 + 10 + 200.0f / 51, 1e-3);
}

TEST_F(PathDraw, LongPathsGoInRequestsTheBatchCanHold)
{
    CPath path = Made(0, false, 4, {{0, 0, 100}, {80000, 0, 100}}); // 20000 vertices
    path.Draw(0, 0, true);
    Graphics_FlushBatch();
    const auto& draws = Recording().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].count, Graphics_GetMaxBatchVertices());
    // The joining vertex is sent twice, once in each strip, so one is taken off the sum.
    EXPECT_EQ(draws[0].count + draws[1].count - 1, 20000);
    // The second strip starts where the first ended.
    EXPECT_EQ(VertexOf(draws[1], 0).x, VertexOf(draws[0], draws[0].count - 1).x);
    // The last vertex is 19999 steps of 4 along. Floats near 80000 are about 0.008 apart, so the
    // tolerance cannot be much tighter.
    EXPECT_NEAR(VertexOf(draws[1], draws[1].count - 1).x, 79996.0f, 0.01f);
}

} // namespace
