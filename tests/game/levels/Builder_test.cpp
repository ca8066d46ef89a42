// The level builder: its set-up by area, level and style, the side rooms' chunk numbers,
// the order of the chunks it takes, the walk of a chunk into cells and walls, and a whole
// Cavern level against its golden instance list.
#include "game/levels/LevelsFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

using namespace game;

using LevelBuilderTest = LevelsFixture;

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

// The rows themselves on the test's small set, which stores a handful of templates where
// the Cavern's stores fifty: the lengths of the Cavern's levels, two or three rooms.
TEST_F(LevelBuilderTest, SideRoomsOpenAtLeastThreeChunksApart)
{
    global.area = 2;
    g_testSet = true;
    for (int seed = 0; seed < 10000; ++seed) {
        CallNamed("random_set_seed", {seed});
        g_testLength = 16 + seed % 3;
        g_testRooms = 2 + seed % 2;
        global.pugMember = seed % 5 == 0 ? 1 : 0;
        const int32_t b = MakeBuilder();
        const int rooms = int(RealOf(Of(b, self.rightRoomAmt)));
        EXPECT_EQ(rooms, g_testRooms + global.pugMember.Get().Real()) << seed;
        std::vector<double> rows;
        for (int r = 1; r <= rooms; ++r) {
            const double row = RealOf(Of(b, self.rightRoom[r]));
            EXPECT_EQ(RealOf(Of(b, self.sideRoomLog[r])), -1);
            if (row == 9999) continue;
            if (r == 1 && global.pugMember) {
                EXPECT_EQ(row, 0);
            } else {
                EXPECT_GE(row, 3) << seed;
                EXPECT_LE(row, g_testLength - 1) << seed;
            }
            for (double other : rows) EXPECT_GE(std::abs(row - other), 3) << seed;
            rows.push_back(row);
        }
        instance_destroy(b);
        if (HasFailure()) break;
    }
}

TEST_F(LevelBuilderTest, TheCavernDrawsTwoRoomsTwiceAsOftenAsThree)
{
    global.level = 2;
    int three = 0;
    for (int n = 0; n < 800; ++n) {
        self.rightRoomAmt = 0;
        scrLevelPat1();
        three += RealOf(self.rightRoomAmt) == 3;
    }
    EXPECT_NEAR(three / 800.0, 1.0 / 3, 0.05);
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

// Every area lays its own set's chunks through its own character builder, from the
// lead-in to the end chunk (the Abyss's level of 1000 chunks only in part), without an
// error.
TEST_F(LevelBuilderTest, EveryAreaLaysALevelFromTheLeadInToTheEnd)
{
    const struct {
        double area, hard;
    } cases[] = {{2, 0}, {3, 1}, {4, 0}, {4, 1}, {5, 0}};
    for (const auto& c : cases) {
        global.area = c.area;
        global.hardMode = c.hard;
        const int32_t b = MakeBuilder();
        const std::string trace = Trace(this, b);
        EXPECT_GT(trace.size(), 10u) << "area " << c.area;
        if (c.area < 5) {
            EXPECT_EQ(trace.back(), 'E') << "area " << c.area;
        }
        instance_destroy(b);
    }
    ExpectNoError();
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

// The steps at the two rooms' numbers, level after level on one builder: the rooms are
// what is checked, and the chunks between them add nothing.
TEST_F(LevelBuilderTest, TheShopByStyleAndMembersCard)
{
    struct Case {
        double style, pug, shopMade;
        int levels;
        double low, high;  // levels in which the first room reached is the shop
    };
    // The test's small set: one-row chunks and no fillers.
    global.area = 2;
    g_testSet = true;
    const Case cases[] = {
        {1, 0, 0, 700, 70, 130},  // 1 in 7
        {0, 0, 0, 700, 310, 390}, // 1 in 2
        {4, 0, 0, 40, 0, 0},      // only the room that completes the count
        {0, 1, 0, 40, 40, 40},    // the member's card: the room at chunk 0
        {1, 1, 1, 40, 0, 0},      // a set that keeps the level without a shop
    };
    for (const Case& c : cases) {
        global.playStyle = c.style;
        global.pugMember = c.pug;
        const double rows[2] = {c.pug ? 0.0 : 1.0, c.pug ? 4.0 : 5.0};
        const int32_t b = MakeBuilder();
        Set(b, self.spawnerMade, 1);
        Set(b, self.rightRoomAmt, 2);
        for (int r = 0; r < 2; ++r) Set(b, self.rightRoom[r + 1], rows[r]);
        int first = 0, lastIsShop = 0;
        for (int n = 0; n < c.levels; ++n) {
            Set(b, self.shopMade, c.shopMade);
            Set(b, self.rightRoomMade, 0);
            bool shop[2];
            for (int r = 0; r < 2; ++r) {
                Set(b, self.sideRoomLog[r + 1], -1);
                Set(b, self.genCount, rows[r]);
                Build(b);
                shop[r] = bool(Of(b, self.makeShop));
                EXPECT_EQ(RealOf(Of(b, self.genCount)), rows[r] + 1);
                if (shop[r]) {
                    EXPECT_FALSE(Of(b, self.reverseBuild)) << "a shop is never mirrored";
                }
            }
            first += shop[0];
            lastIsShop += shop[1];
            EXPECT_LE(shop[0] + shop[1], c.shopMade ? 0 : 1) << "style " << c.style;
        }
        EXPECT_GE(first, c.low) << "style " << c.style;
        EXPECT_LE(first, c.high) << "style " << c.style;
        if (c.style == 4 && !c.pug) {
            EXPECT_EQ(lastIsShop, c.levels);
        }
        instance_destroy(b);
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
    // A module always follows a gem chunk; after a module, 5 in 6 of the gem chunks due turn
    // into modules. Over some 7700 cells after a module the rate is told from 4 in 5 and 6 in 7.
    int afterGem = 0, modulesAfterGem = 0, afterModule = 0, modulesAfterModule = 0;
    int32_t previous = GunModule;
    for (int n = 0; n < 1000; ++n)
        for (int32_t object : objects("\r\n@@@@@@@@@")) {
            const bool module = object == GunModule;
            if (previous == GunModule) {
                ++afterModule;
                modulesAfterModule += module;
            } else {
                ++afterGem;
                modulesAfterGem += module;
            }
            previous = object;
        }
    EXPECT_EQ(modulesAfterGem, afterGem);
    EXPECT_NEAR(double(modulesAfterModule) / afterModule, 5.0 / 6, 0.015) << afterModule << " cells after a module";
}

// Whole levels of each area in the well room of the stand-in, the view following the
// builder. QV_UPDATE_GOLDEN=1 ctest -R AreaLevelTest writes the golden lists anew.
class AreaLevelTest : public GameFixture {};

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

TEST_F(AreaLevelTest, SeededLevelsGiveTheirGoldenInstanceLists)
{
    // The Abyss's level runs on for 1000 chunks: its list is of the first 200 steps.
    const char* const names[] = {"cavern", "catacombs", "aquifer", "limbo", "abyss"};
    for (double area = 1; area <= 5; ++area) {
        SCOPED_TRACE(names[int(area) - 1]);
        std::string lists;
        for (double hard : {0, 1}) {
            for (double level = 1; level <= 3; ++level) {
                global.area = area;
                global.level = level;
                global.hardMode = hard;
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
                const Value camera = CallNamed("view_get_camera", {0});
                for (int n = 0; n < 200 && !of.endReached(builders[0]); ++n) {
                    CallNamed("camera_set_view_pos",
                              {camera, 0, RealOf(of.y(builders[0])) - RealOf(__view_get(3, 0))});
                    kit::g_Self = builder;
                    scrBuilder();
                    kit::g_Self = caller;
                }
                g_watching = false;
                if (area < 5) {
                    EXPECT_TRUE(of.endReached(builders[0])) << "level " << level << " hard " << hard;
                }
                lists += std::string(hard ? "hard" : "normal") + " level " + std::to_string(int(level)) + '\n' +
                         LevelList(g_created);
            }
        }
        const std::string path = std::string(QV_LEVELS_GOLDEN_DIR) + "/" + names[int(area) - 1] + ".golden";
        if (std::getenv("QV_UPDATE_GOLDEN")) std::ofstream(path) << lists;
        std::ifstream in(path);
        std::stringstream golden;
        golden << in.rdbuf();
        EXPECT_EQ(lists, golden.str()) << "QV_UPDATE_GOLDEN=1 writes the lists anew";
        EXPECT_FALSE(Error_GetOccurred());
    }
}

} // namespace
