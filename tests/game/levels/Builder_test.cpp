// The level builder: its set-up by area, level and style, the side rooms' chunk numbers,
// the order of the chunks it takes, the walk of a chunk into cells and walls, and a whole
// Cavern level against its golden instance list.
#include "game/ScriptWatch.h"
#include "game/levels/Builder.h"
#include "game/terrain/TerrainFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace game;

// Every instance_create of the game while `g_watching` is set: x, y and object.
struct Created {
    double x, y;
    int32_t object, id;
};
bool g_watching = false;
std::vector<Created> g_created;

} // namespace

WRAP_GAME_SCRIPT(instance_create, 26)
{
    kit::Value made = REAL_GAME_SCRIPT(instance_create, 26)(args);
    if (g_watching) g_created.push_back({args.items[0].Real(), args.items[1].Real(), args.items[2].Int(), made.Int()});
    return made;
}

// The sets of areas 2 to 5 stand in for a set of the test's own while `g_testSet` is set:
// a short level, a main set of one template, and a filler to tell apart.
namespace {
bool g_testSet = false;
double g_testLength = 5, g_testRooms = 2;
constexpr const char* kTestMain = "\r\n1........";
constexpr const char* kTestFiller = "\r\n........1";

void TestSet()
{
    self.extraColumn = 0;
    self.levelLength = g_testLength;
    self.genCount = -1;
    self.rightRoomAmt = g_testRooms;
    self.rightRoomMade = 0;
    self.shopMade = 0;
    for (auto array : {self.partStart, self.partEnd, self.partRight, self.partShopR}) {
        array[0] = "\r\n.........";
        array[100] = 0;
    }
    self.partMain[0] = kTestMain;
    self.partMain[100] = 0;
    self.partFiller[0] = kTestFiller;
    self.partFiller[100] = 0;
}
} // namespace

#define TEST_SET(name, length)                                                                                         \
    WRAP_GAME_SCRIPT(name, length)                                                                                     \
    {                                                                                                                  \
        if (!g_testSet) return REAL_GAME_SCRIPT(name, length)(args);                                                   \
        TestSet();                                                                                                     \
        return 0;                                                                                                      \
    }
TEST_SET(scrLevelPat2, 23)
TEST_SET(scrLevelPat3, 23)
TEST_SET(scrLevelPat4, 23)
TEST_SET(scrLevelPat6, 23)
TEST_SET(scrLevelPatLimboHard, 31)

namespace {

class LevelBuilderTest : public TerrainFixture {
public:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        global.level = 1;
        global.firstBoot = 2;
        global.playStyle = 0;
        global.pugMember = 0;
        global.wrapMode = 0;
        global.hardMode = 0;
        global.playerHp = 4;
        g_created.clear();
        g_testSet = false;
        g_testLength = 5;
        g_testRooms = 2;
        // The view far below: every builder above it takes a chunk in each step.
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 100000});
    }
    void TearDown() override
    {
        g_watching = false;
        g_testSet = false;
        TerrainFixture::TearDown();
    }


    static double ViewBottom() { return RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0)); }
    // A builder far above the view, so that every step takes a chunk.
    static int32_t MakeBuilder(double y = -50000)
    {
        const int32_t builder = int32_t(RealOf(instance_create(160, y, objBuilder)));
        CInstance* keep = kit::g_Self;
        kit::g_Self = Instance_FindById(builder);
        LevelBuilder_Create();
        kit::g_Self = keep;
        return builder;
    }
    // One run of the builder's step with the builder as self; what it created.
    std::vector<Created> Build(int32_t builder)
    {
        kit::g_Self = Instance_FindById(builder);
        g_created.clear();
        g_watching = true;
        LevelBuilder_Step();
        g_watching = false;
        kit::g_Self = caller;
        return g_created;
    }
    static Value Of(int32_t builder, const kit::Ref& variable)
    {
        CInstance* keep = kit::g_Self;
        kit::g_Self = Instance_FindById(builder);
        Value v = variable;
        kit::g_Self = keep;
        return v;
    }
    static void Set(int32_t builder, const kit::Ref& variable, const Value& value)
    {
        CInstance* keep = kit::g_Self;
        kit::g_Self = Instance_FindById(builder);
        variable = value;
        kit::g_Self = keep;
    }
    // Lays one chunk of `text` as the level's end chunk, the builder's row at `y`.
    std::vector<Created> Walk(int32_t builder, const char* text, double y, double extraColumn = 0)
    {
        Set(builder, self.partEnd[0], text);
        Set(builder, self.partEnd[100], 0);
        Set(builder, self.genCount, 100);
        Set(builder, self.endReached, 0);
        Set(builder, self.extraColumn, extraColumn);
        Set(builder, self.y, y);
        return Build(builder);
    }
};

TEST_F(LevelBuilderTest, CavernParametersByLevelFirstBootAndStyle)
{
    const struct {
        double area, level, firstBoot, style, pug;
        double extraColumn, length, genCount, shopMade, rooms, firstBootAfter;
    } cases[] = {
        // rooms 0: two or three, as drawn
        {1, 1, 0, 0, 0, 2, 16, -30, 1, 2, 2},  {1, 1, 2, 0, 0, 2, 16, -10, 1, 2, 2},
        {1, 1, 2, 4, 0, 2, 16, -10, 0, 0, 2},  {1, 2, 0, 0, 0, 3, 17, -10, 0, 0, 0},
        {1, 3, 2, 1, 0, 4, 18, -10, 0, 0, 2},  {1, 1, 2, 0, 1, 2, 16, -10, 1, 3, 2},
        {0, 1, 2, 0, 0, 2, 16, -10, 0, 0, 2},
    };
    for (const auto& c : cases) {
        global.area = c.area;
        global.level = c.level;
        global.firstBoot = c.firstBoot;
        global.playStyle = c.style;
        global.pugMember = c.pug;
        const int32_t b = MakeBuilder();
        const std::string what = "area " + std::to_string(c.area) + " level " + std::to_string(c.level) +
                                 " style " + std::to_string(c.style) + " pug " + std::to_string(c.pug);
        EXPECT_EQ(RealOf(Of(b, self.extraColumn)), c.extraColumn) << what;
        EXPECT_EQ(RealOf(Of(b, self.levelLength)), c.length) << what;
        EXPECT_EQ(RealOf(Of(b, self.genCount)), c.genCount) << what;
        EXPECT_EQ(RealOf(Of(b, self.shopMade)), c.shopMade) << what;
        EXPECT_EQ(RealOf(global.firstBoot), c.firstBootAfter) << what;
        const double rooms = RealOf(Of(b, self.rightRoomAmt));
        if (c.rooms > 0)
            EXPECT_EQ(rooms, c.rooms) << what;
        else
            EXPECT_TRUE(rooms == 2 || rooms == 3) << what;
        if (c.pug) {
            EXPECT_EQ(RealOf(Of(b, self.rightRoom[1])), 0) << what;
        }
        EXPECT_EQ(RealOf(Of(b, self.partMain[100])), 40) << what;
        EXPECT_EQ(RealOf(Of(b, self.partShopR[100])), 1) << what;
        EXPECT_EQ(RealOf(Of(b, self.levelPixelLength)), 99999) << what;
        EXPECT_EQ(RealOf(Of(b, self.setPillar)), 1) << what;
        EXPECT_EQ(TextOf(global.newline), "\r") << what;
        EXPECT_EQ(RealOf(global.builderPoint), -50000) << what;
        instance_destroy(b);
    }
    ExpectNoError();
}

TEST_F(LevelBuilderTest, AreasAddTheirObjectsAndTheAbyssHasNoSideRooms)
{
    const struct {
        double area, level, hard;
        int32_t object;
        double x, y;
    } cases[] = {
        {2, 1, 1, hardSpikeController, 0, 0}, {2, 1, 0, hardSpikeController, -1, -1},
        {3, 2, 0, WaterLine, 160, 0},         {3, 1, 0, WaterLine, -1, -1},
        {4, 1, 0, WaterLineBottom, 160, 640}, {4, 1, 1, WaterLineBottom, 160, 640},
        {4, 2, 0, WaterLineBottom, -1, -1},
    };
    g_testSet = true;
    for (const auto& c : cases) {
        global.area = c.area;
        global.level = c.level;
        global.hardMode = c.hard;
        global.wrapMode = 1;
        const int32_t b = MakeBuilder();
        const std::vector<int32_t> made = harness->Instances(TextOf(CallNamed("object_get_name", {c.object})));
        if (c.x < 0) {
            EXPECT_TRUE(made.empty()) << c.area << " " << c.level;
        } else {
            ASSERT_EQ(made.size(), 1u) << c.area << " " << c.level;
            EXPECT_EQ(RealOf(of.x(made[0])), c.x);
            EXPECT_EQ(RealOf(of.y(made[0])), c.y);
        }
        // Hard Limbo does not wrap; everywhere else the wrap drops the side walls.
        const bool wraps = !(c.area == 4 && c.hard);
        EXPECT_EQ(RealOf(global.wrapMode), wraps ? 1 : 0) << c.area;
        EXPECT_EQ(RealOf(Of(b, self.setPillar)), wraps ? 0 : 1) << c.area;
        for (int32_t id : made) instance_destroy(id);
        instance_destroy(b);
    }
    global.area = 5;
    for (double pug : {0, 1}) {
        global.pugMember = pug;
        const int32_t b = MakeBuilder();
        EXPECT_EQ(RealOf(Of(b, self.levelLength)), 1000);
        EXPECT_EQ(RealOf(Of(b, self.rightRoomAmt)), pug);
        if (pug) {
            EXPECT_EQ(RealOf(Of(b, self.rightRoom[1])), 0);
        }
    }
}

TEST_F(LevelBuilderTest, SideRoomsOpenAtLeastThreeChunksApart)
{
    int threeRooms = 0;
    for (int seed = 0; seed < 10000; ++seed) {
        CallNamed("random_set_seed", {seed});
        global.level = 1 + seed % 3;
        global.pugMember = seed % 5 == 0 ? 1 : 0;
        const int32_t b = MakeBuilder();
        const double length = RealOf(Of(b, self.levelLength));
        const int rooms = int(RealOf(Of(b, self.rightRoomAmt)));
        if (rooms - (global.pugMember ? 1 : 0) == 3) ++threeRooms;
        std::vector<double> rows;
        for (int r = 1; r <= rooms; ++r) {
            const double row = RealOf(Of(b, self.rightRoom[r]));
            EXPECT_EQ(RealOf(Of(b, self.sideRoomLog[r])), -1);
            if (row == 9999) continue;
            if (r == 1 && global.pugMember) {
                EXPECT_EQ(row, 0);
            } else {
                EXPECT_GE(row, 3) << seed;
                EXPECT_LE(row, length - 1) << seed;
            }
            for (double other : rows) EXPECT_GE(std::abs(row - other), 3) << seed;
            rows.push_back(row);
        }
        instance_destroy(b);
        if (HasFailure()) break;
    }
    // Levels 2 and 3 draw two rooms twice as often as three; level 1 always has two.
    EXPECT_NEAR(threeRooms / 10000.0, 2.0 / 3 / 3, 0.03);
}

TEST_F(LevelBuilderTest, AShortLevelDropsTheRoomThatCannotFitAndTheShopStillComes)
{
    global.area = 3;
    global.playStyle = 4;
    g_testSet = true;
    const int32_t b = MakeBuilder();
    // Chunk numbers 3 and 4 are the only ones: the second room can never be 3 away.
    EXPECT_EQ(RealOf(Of(b, self.rightRoom[2])), 9999);
    EXPECT_EQ(RealOf(Of(b, self.rightRoomMade)), 1);
    int shops = 0;
    while (!Of(b, self.endReached)) {
        Build(b);
        if (Of(b, self.makeShop)) ++shops;
    }
    EXPECT_EQ(shops, 1);
    EXPECT_EQ(RealOf(Of(b, self.shopMade)), 1);
    ExpectNoError();
}

// The chunks of a whole level, one letter per building step: e empty, s start, m main,
// f filler, r side room, $ shop, E end.
std::string Trace(LevelBuilderTest* test, int32_t b, std::vector<double>* mains = nullptr)
{
    std::string trace;
    for (int n = 0; n < 200 && !LevelBuilderTest::Of(b, self.endReached); ++n) {
        const double count = RealOf(LevelBuilderTest::Of(b, self.genCount));
        test->Build(b);
        const std::string text = TextOf(LevelBuilderTest::Of(b, self.levelStr));
        const double after = RealOf(LevelBuilderTest::Of(b, self.genCount));
        if (LevelBuilderTest::Of(b, self.endReached))
            trace += 'E';
        else if (count < -1)
            trace += 'e';
        else if (count == -1)
            trace += 's';
        else if (LevelBuilderTest::Of(b, self.makeShop)) {
            trace += '$';
            EXPECT_FALSE(LevelBuilderTest::Of(b, self.reverseBuild)) << "a shop is never mirrored";
        }
        else if (text == kTestFiller)
            trace += 'f';
        else if (after == count)
            trace += '?';
        else {
            bool room = false;
            for (int r = 1; r <= RealOf(LevelBuilderTest::Of(b, self.rightRoomAmt)); ++r)
                room = room || RealOf(LevelBuilderTest::Of(b, self.rightRoom[r])) == count;
            trace += room ? 'r' : 'm';
            if (!room && mains) mains->push_back(RealOf(LevelBuilderTest::Of(b, self.randLevel)));
        }
    }
    return trace;
}

TEST_F(LevelBuilderTest, ALevelRunsFromTheLeadInThroughItsNumberedChunksToTheEnd)
{
    global.level = 2;
    const int32_t b = MakeBuilder();
    Set(b, self.rightRoomAmt, 2);
    Set(b, self.rightRoom[1], 4);
    Set(b, self.rightRoom[2], 9);
    std::vector<double> mains;
    for (int n = 0; n < 10; ++n) Build(b);
    EXPECT_EQ(RealOf(Of(b, self.genCount)), 0);
    EXPECT_EQ(harness->Instances("Spawner").size(), 0u);
    // The first numbered chunk brings the spawner, 100 pixels left of the builder's row.
    const double row = RealOf(Of(b, self.y));
    Build(b);
    const std::vector<int32_t> spawners = harness->Instances("Spawner");
    ASSERT_EQ(spawners.size(), 1u);
    EXPECT_EQ(RealOf(of.x(spawners[0])), 60);
    EXPECT_EQ(RealOf(of.y(spawners[0])), row);
    const std::string trace = Trace(this, b, &mains);
    // Chunks 1 to 17, rooms at 4 and 9 (one of them may be the shop), then the end.
    ASSERT_EQ(trace.size(), 18u) << trace;
    EXPECT_EQ(trace.back(), 'E');
    EXPECT_TRUE(trace[3] == 'r' || trace[3] == '$') << trace;
    EXPECT_TRUE(trace[8] == 'r' || trace[8] == '$') << trace;
    EXPECT_EQ(std::count(trace.begin(), trace.end(), 'm'), 15) << trace;
    for (size_t n = 1; n < mains.size(); ++n) EXPECT_NE(mains[n], mains[n - 1]) << n;
    EXPECT_EQ(harness->Instances("Spawner").size(), 1u);
    // After the end chunk the builder lays nothing more.
    const double end = RealOf(Of(b, self.y));
    EXPECT_TRUE(Build(b).empty());
    EXPECT_EQ(RealOf(Of(b, self.y)), end);
    ExpectNoError();
}

TEST_F(LevelBuilderTest, TheLeadInCountsFromItsStartAndThePixelLimitEndsTheLevel)
{
    const int32_t b = MakeBuilder();
    std::string trace;
    for (int n = 0; n < 11; ++n) {
        const double count = RealOf(Of(b, self.genCount));
        Build(b);
        trace += count < -1 ? 'e' : count == -1 ? 's' : 'n';
    }
    EXPECT_EQ(trace, "eeeeeeeeesn");
    // The pixel limit: the very next chunk is the end, whatever the counter says.
    Set(b, self.levelPixelLength, RealOf(Of(b, self.y)) - RealOf(of.ystart(b)));
    Build(b);
    EXPECT_TRUE(Of(b, self.endReached));
    EXPECT_EQ(RealOf(Of(b, self.genCount)), RealOf(Of(b, self.levelLength)) + 1);
}

TEST_F(LevelBuilderTest, TheBuilderWaitsWhileItLies128PixelsBelowTheView)
{
    const double bottom = ViewBottom();
    const int32_t b = MakeBuilder(bottom + 128);
    EXPECT_TRUE(Build(b).empty());
    EXPECT_EQ(RealOf(Of(b, self.genCount)), -10);
    Set(b, self.y, bottom + 127.5);
    EXPECT_FALSE(Build(b).empty());
    EXPECT_EQ(RealOf(Of(b, self.genCount)), -9);
}

TEST_F(LevelBuilderTest, TheShopByStyleAndMembersCard)
{
    struct Case {
        double style, pug, shopMade;
        int shopsFirst;  // levels of 700 in which the first room reached is the shop
        double low, high;
    };
    // The test's small set: two-row chunks and no fillers.
    global.area = 2;
    g_testSet = true;
    const Case cases[] = {
        {1, 0, 0, 0, 70, 130},     // 1 in 7
        {0, 0, 0, 0, 310, 390},    // 1 in 2
        {4, 0, 0, 0, 0, 0},        // only the room that completes the count
        {0, 1, 0, 0, 700, 700},    // the member's card: the room at chunk 0
        {1, 1, 1, 0, 0, 0},        // a set that keeps the level without a shop
    };
    for (const Case& c : cases) {
        global.playStyle = c.style;
        global.pugMember = c.pug;
        int first = 0, lastIsShop = 0;
        for (int n = 0; n < 700; ++n) {
            const int32_t b = MakeBuilder();
            Set(b, self.genCount, 0);
            Set(b, self.shopMade, c.shopMade);
            Set(b, self.rightRoom[1], c.pug ? 0 : 1);
            Set(b, self.rightRoom[2], c.pug ? 4 : 5);
            Set(b, self.rightRoomAmt, 2);
            Set(b, self.rightRoomMade, 0);
            Set(b, self.levelLength, 6);
            std::string trace = Trace(this, b);
            const std::string rooms = {trace[c.pug ? 0 : 1], trace[c.pug ? 4 : 5]};
            if (rooms[0] == '$') ++first;
            if (rooms[1] == '$') ++lastIsShop;
            EXPECT_LE(std::count(trace.begin(), trace.end(), '$'), c.shopMade ? 0 : 1) << trace;
            instance_destroy(b);
            for (int32_t id : harness->Instances("Spawner")) instance_destroy(id);
        }
        EXPECT_GE(first, c.low) << "style " << c.style;
        EXPECT_LE(first, c.high) << "style " << c.style;
        if (c.style == 4 && !c.pug) {
            EXPECT_EQ(lastIsShop, 700);
        }
    }
    ExpectNoError();
}

TEST_F(LevelBuilderTest, AquiferFillersComeBetweenMainChunksAndAOneTemplateSetRepeats)
{
    global.area = 3;
    g_testSet = true;
    g_testRooms = 0;
    g_testLength = 5;
    for (double hard : {0, 1}) {
        global.hardMode = hard;
        const int32_t b = MakeBuilder();
        EXPECT_EQ(Trace(this, b), hard ? "smffmffmffmffmffmE" : "smfmfmfmfmfmE") << hard;
        instance_destroy(b);
    }
    // A side room takes a main chunk's number; a filler due there follows it.
    global.hardMode = 0;
    g_testRooms = 1;
    CallNamed("random_set_seed", {3});
    const int32_t b = MakeBuilder();
    Set(b, self.rightRoom[1], 3);
    const std::string trace = Trace(this, b);
    ASSERT_EQ(trace.size(), 12u) << trace;
    EXPECT_EQ(trace, "smfmfm" + std::string(1, trace[6]) + "fmfmE");
    EXPECT_TRUE(trace[6] == 'r' || trace[6] == '$') << trace;
    ExpectNoError();
}

// The x of every wall the walk made, in order.
std::vector<double> WallXs(const std::vector<Created>& made)
{
    std::vector<double> xs;
    for (const Created& c : made)
        if (c.object == objWall_n) xs.push_back(c.x);
    return xs;
}

TEST_F(LevelBuilderTest, TheWalkPutsCellsAndSideWallsOnTheirColumns)
{
    const int32_t b = MakeBuilder();
    const struct {
        const char* what;
        const char* text;
        std::vector<double> plain, mirrored;
    } cases[] = {
        {"a row and its break", "\r\n1........\r\n", {176, 320, 160}, {304, 160, 320}},
        {"a side-room row", "\r\n...................\r\n", {480, 160}, {0, 320}},
        {"a row without its break", "\r\n........1", {304}, {176}},
        {"a vertical bar", "\r\n|........", {176}, {304}},
    };
    for (const auto& c : cases) {
        bool seen[2] = {false, false};
        for (int seed = 0; !(seen[0] && seen[1]); ++seed) {
            CallNamed("random_set_seed", {seed});
            const std::vector<Created> made = Walk(b, c.text, 1000);
            const bool mirrored = bool(Of(b, self.reverseBuild));
            seen[mirrored] = true;
            EXPECT_EQ(WallXs(made), mirrored ? c.mirrored : c.plain) << c.what << (mirrored ? " mirrored" : "");
            for (const Created& w : made) EXPECT_EQ(w.y, 1000) << c.what;
        }
    }
    ExpectNoError();
}

TEST_F(LevelBuilderTest, TheWalkMovesTheBuilderARowPerBreakAndPerSpacerRow)
{
    const int32_t b = MakeBuilder();
    const double half = RealOf(room_width) / 2;
    const struct {
        const char* what;
        bool lead;  // laid as the lead-in's empty chunk, which gets no spacer rows
        double extraColumn, pillar;
        std::vector<double> rows;
        double end;
    } cases[] = {
        {"the empty chunk", true, 4, 1, {1000, 1000}, 1016},
        {"the empty chunk, then 4 spacer rows", false, 4, 1, {1000, 1000, 1016, 1016, 1032, 1032, 1048, 1048, 1064, 1064},
         1080},
        {"no side walls", false, 4, 0, {}, 1080},
        {"no spacer rows", false, 0, 1, {1000, 1000}, 1016},
    };
    for (const auto& c : cases) {
        Set(b, self.setPillar, c.pillar);
        std::vector<Created> made;
        if (c.lead) {
            Set(b, self.genCount, -5);
            Set(b, self.y, 1000);
            made = Build(b);
        } else {
            made = Walk(b, "\r\n.........\r\n.........", 1000, c.extraColumn);
        }
        std::vector<double> rows;
        for (const Created& w : made) {
            ASSERT_EQ(w.object, objWall_n) << c.what;
            rows.push_back(w.y);
            EXPECT_TRUE(w.x == 160 || w.x == 320) << c.what;
        }
        EXPECT_EQ(rows, c.rows) << c.what;
        EXPECT_EQ(RealOf(Of(b, self.y)), c.end) << c.what;
        EXPECT_EQ(RealOf(global.builderPoint), c.end) << c.what;
    }
    // The side walls lean toward the room's middle; the walls of "1" deactivate themselves
    // and the boxes are asleep from the start.
    Set(b, self.setPillar, 1);
    const double boxes = Number(objBox_n);
    const std::vector<Created> made = Walk(b, "\r\n1B.......\r\n", 2000);
    ASSERT_EQ(made.size(), 4u);
    EXPECT_EQ(made[1].object, objBox_n);
    EXPECT_EQ(Number(objBox_n), boxes);
    EXPECT_EQ(RealOf(of.deactivate(made[0].id)), 1);
    for (const Created& w : {made[2], made[3]}) EXPECT_EQ(RealOf(of.isPillar(w.id)), w.x > half ? 1 : -1) << w.x;
}

TEST_F(LevelBuilderTest, SideRoomBoundariesLieOnTheRoomsFarSide)
{
    const int32_t b = MakeBuilder();
    const double width = RealOf(room_width);
    for (int seed = 0; seed < 8; ++seed) {
        CallNamed("random_set_seed", {seed});
        Set(b, self.setPillar, 0);
        const std::vector<Created> made = Walk(b, "\r\n{.................}", 500);
        const bool mirrored = bool(Of(b, self.reverseBuild));
        ASSERT_EQ(made.size(), 2u);
        // The cells of "{" (column 1) and "}" (column 19); each wall goes to the far side of its own.
        const double cells[2] = {mirrored ? 304.0 : 176.0, mirrored ? 16.0 : 464.0};
        for (int n = 0; n < 2; ++n) {
            EXPECT_EQ(made[n].x, cells[n] < width / 2 ? -16 : width - 144) << n;
            EXPECT_EQ(made[n].y, 500);
            EXPECT_EQ(RealOf(of.mask_index(made[n].id)), 594 + n);
            EXPECT_EQ(RealOf(of.i(made[n].id)), 15);
            EXPECT_EQ(RealOf(of.image_index(made[n].id)), 15);
            EXPECT_EQ(RealOf(of.checked(made[n].id)), 1);
        }
    }
}

TEST_F(LevelBuilderTest, GemChunksAndGunModulesAlternate)
{
    const int32_t b = MakeBuilder();
    const auto objects = [&](const char* text) {
        std::vector<int32_t> out;
        for (const Created& c : Walk(b, text, 0)) out.push_back(c.object);
        return out;
    };
    const std::vector<int32_t> first = objects("\r\n@@@@.....");
    ASSERT_EQ(first.size(), 4u);
    for (size_t n = 1; n < first.size(); ++n) EXPECT_NE(first[n], first[n - 1]);
    // The alternation goes on across chunks.
    EXPECT_NE(objects("\r\n@........").front(), first.back());
    global.playStyle = 1;
    for (int32_t object : objects("\r\n@@@@@@@@@")) EXPECT_EQ(object, GunModule);
    global.playStyle = 0;
    global.playerHp = 2;
    int modules = 0;
    for (int n = 0; n < 200; ++n)
        for (int32_t object : objects("\r\n@@@@@@@@@")) modules += object == GunModule;
    // A module follows a gem chunk; after a module 5 in 6 gem chunks turn into modules: 6 in 7.
    EXPECT_NEAR(modules / 1800.0, 6.0 / 7, 0.03);
}

// A whole Cavern level in the well room of the stand-in, the view following the builder.
class CavernLevelTest : public GameFixture {};

std::string LevelList(const std::vector<Created>& made)
{
    std::ostringstream out;
    int walls = 0;
    for (const Created& c : made) {
        if (c.object == objWall_n) {
            ++walls;
            continue;
        }
        out << TextOf(CallNamed("object_get_name", {c.object})) << ' ' << c.x << ' ' << c.y << '\n';
    }
    out << "walls " << walls << '\n';
    return out.str();
}

TEST_F(CavernLevelTest, ASeededLevelGivesItsGoldenInstanceList)
{
    global.area = 1;
    global.level = 1;
    global.firstBoot = 2;
    global.playStyle = 4;
    global.pugMember = 0;
    CallNamed("random_set_seed", {66});
    g_created.clear();
    g_watching = true;
    GoToRoom(rmMain);
    const std::vector<int32_t> builders = harness->Instances("objBuilder");
    ASSERT_EQ(builders.size(), 1u);
    CInstance* builder = Instance_FindById(builders[0]);
    kit::g_Self = builder;
    LevelBuilder_Create();
    kit::g_Self = caller;
    const Value camera = CallNamed("view_get_camera", {0});
    for (int n = 0; n < 200 && !of.endReached(builders[0]); ++n) {
        CallNamed("camera_set_view_pos", {camera, 0, RealOf(of.y(builders[0])) - RealOf(__view_get(3, 0))});
        kit::g_Self = builder;
        LevelBuilder_Step();
        kit::g_Self = caller;
    }
    g_watching = false;
    EXPECT_TRUE(of.endReached(builders[0]));
    const std::string list = LevelList(g_created);
    const std::string path = std::string(QV_LEVELS_GOLDEN_DIR) + "/cavern1.golden";
    if (std::getenv("QV_UPDATE_GOLDEN")) std::ofstream(path) << list;
    std::ifstream in(path);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(list, golden.str()) << "QV_UPDATE_GOLDEN=1 writes the list anew";
}

} // namespace
