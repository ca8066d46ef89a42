// The pattern sets run on a builder: the level parameters and arrays each leaves, by level
// and mode, the Abyss's main chunks replaced during the fight, and the sets no area selects.
#include "game/levels/ChunkStore.h"
#include "game/terrain/TerrainFixture.h"

#include <cmath>

namespace pattern_sets_test {

using namespace game;

// Self stays the builder through a test's body, so `self.` in the tests and in the sets they run
// means the same instance. SetUp fixes the globals first, so that a test changes only those it is
// about.
class PatternSetTest : public TerrainFixture {
protected:
    void SetUp() override
    {
        TerrainFixture::SetUp();
        global.level = 1;
        global.hardMode = 0;
        global.easter = 0;
        global.pugMember = 0;
        global.wrapMode = 0;
        global.firstBoot = 2;
        global.playStyle = 0;
    }
    void TearDown() override
    {
        // Self leaves the builder before the base class takes the game down, so it does not point
        // at an instance that may be gone.
        kit::g_Self = caller;
        TerrainFixture::TearDown();
    }
    // A new builder as self, with the values its set-up writes before any set.
    void NewBuilder(double y = 0)
    {
        // Self must leave the old builder before that is destroyed. The new one becomes self only
        // once its Create event has run, and the two values written last replace whatever that
        // event left in them.
        kit::g_Self = caller;
        if (builder) instance_destroy(builder);
        builder = int32_t(RealOf(instance_create(160, y, objBuilder)));
        kit::g_Self = Instance_FindById(builder);
        self.extraColumn = 4;
        self.levelLength = 15;
    }
    // The texts of `array` are `templates` in order, and entry 100 their last index.
    static void ExpectStored(const kit::Ref& array, std::span<const ChunkTemplate> templates, const std::string& what)
    {
        // Only the given entries and entry 100 are compared: four templates mean entries 0 to 3
        // and a last index of 3. Texts stored above the last index go unnoticed here, and an empty
        // span expects -1.
        for (size_t n = 0; n < templates.size(); ++n)
            EXPECT_EQ(TextOf(array[double(n)]), ChunkText(templates[n])) << what << " entry " << n;
        EXPECT_EQ(RealOf(array[100]), double(templates.size()) - 1) << what;
    }

    // Zero means no builder has been made yet, so the first NewBuilder has nothing to destroy.
    int32_t builder = 0;
};

// In the table it turns a check off. It is also written to leftRoomAmt before each run, so a set
// expected to write 0 there fails if it leaves the variable alone.
constexpr double kUnwritten = -1;

// An empty `start` or `main` means the set's own templates are expected, so a case cannot use one
// to ask for an empty array. `fillsLeft` is false where the left rooms are not to be compared.
struct SetCase {
    const char* name;
    kit::Script run;
    double level, hard;
    double extraColumn, levelLength, genCount, rightRoomAmt, leftRoomAmt;
    const ChunkSet* set;
    std::span<const ChunkTemplate> start, main;  // where they are not the set's own
    bool fillsLeft = true;
};

TEST_F(PatternSetTest, EachSetWritesItsParametersAndStoresItsTemplates)
{
    // Shared by several cases: the gates and blocks sets are expected to leave Limbo's start, end
    // and side rooms and to differ only in their main chunks.
    const ChunkSet& limbo = LimboChunks();
    const SetCase cases[] = {
        {"catacombs 1", scrLevelPat2, 1, 0, 3, 14, -10, 2, 0, &CatacombsChunks(), {}, {}},
        {"catacombs 2 hard", scrLevelPat2, 2, 1, 3, 15, -10, 2, 0, &CatacombsChunks(), {}, {}},
        {"catacombs 3", scrLevelPat2, 3, 0, 3, 16, -10, 3, 0, &CatacombsChunks(), {}, {}},
        {"catacombs variant", script113, 3, 0, 1, 16, -10, 2, 1, &CatacombsChunks(), {}, CatacombsVariantMain()},
        {"limbo 1", scrLevelPat3, 1, 0, 7, 17, -34, 3, 0, &limbo, {}, {}},
        {"limbo 3", scrLevelPat3, 3, 0, 7, 19, -10, 3, 0, &limbo, {}, {}},
        {"limbo hard 1", scrLevelPatLimboHard, 1, 1, 7, 17, -34, 1, 0, &LimboHardChunks(), {}, {}},
        {"limbo hard 2", scrLevelPatLimboHard, 2, 1, 7, 18, -10, 1, 0, &LimboHardChunks(), {}, {}},
        {"aquifer 1", scrLevelPat4, 1, 0, 4, 6, -10, 2, kUnwritten, &AquiferChunks(), AquiferSplash(), {}, false},
        {"aquifer 1 hard", scrLevelPat4, 1, 1, 4, 5, -10, 2, kUnwritten, &AquiferChunks(), AquiferSplash(), {}, false},
        {"aquifer 2", scrLevelPat4, 2, 0, 4, 7, -1, 2, kUnwritten, &AquiferChunks(), {}, {}, false},
        {"aquifer 3 hard", scrLevelPat4, 3, 1, 4, 7, -1, 2, kUnwritten, &AquiferChunks(), {}, {}, false},
        {"abyss", scrLevelPat6, 1, 0, 1, 15, -10, 0, 0, &AbyssChunks(), {}, {}},
        {"set 5", scrLevelPat5, 2, 0, 16, 24, -10, 1, 0, &Pattern5Chunks(), {}, {}},
        // The sets no area selects leave what they do not write as the set-up had it, and
        // start the counters they leave at 0.
        {"empty set", scrLevelPatEmpty, 1, 0, 4, 12, 0, kUnwritten, kUnwritten, &EmptyPatternChunks(), {}, {}},
        {"gates over limbo", script102_new, 1, 0, 4, 15, 0, 0, kUnwritten, &limbo, {}, GateMainChunks()},
        {"blocks over limbo", script103_new, 1, 0, 4, 15, 0, 0, kUnwritten, &limbo, {}, BlockMainChunks()},
        {"early 1", scrLevelPattern1, 1, 0, 4, 15, 0, 0, kUnwritten, &EarlyChunks(1), {}, {}},
        {"early 2", scrLevelPattern2, 1, 0, 4, 15, 0, 0, kUnwritten, &EarlyChunks(2), {}, {}},
    };
    // A new builder per case keeps one set's arrays and parameters from passing for the next
    // one's.
    for (const SetCase& c : cases) {
        global.level = c.level;
        global.hardMode = c.hard;
        NewBuilder();
        self.leftRoomAmt = kUnwritten;
        c.run();
        const std::string what = c.name;
        EXPECT_EQ(RealOf(self.extraColumn), c.extraColumn) << what;
        EXPECT_EQ(RealOf(self.levelLength), c.levelLength) << what;
        EXPECT_EQ(RealOf(self.genCount), c.genCount) << what;
        EXPECT_EQ(RealOf(self.shopMade), 0) << what;
        EXPECT_EQ(RealOf(self.i), 0) << what;
        if (c.rightRoomAmt != kUnwritten) {
            EXPECT_EQ(RealOf(self.rightRoomAmt), c.rightRoomAmt) << what;
            EXPECT_EQ(RealOf(self.rightRoomMade), 0) << what;
        }
        if (c.leftRoomAmt != kUnwritten) {
            EXPECT_EQ(RealOf(self.leftRoomAmt), c.leftRoomAmt) << what;
        }
        const ChunkSet& set = *c.set;
        ExpectStored(self.partStart, c.start.empty() ? set.start : c.start, what + " start");
        ExpectStored(self.partMain, c.main.empty() ? set.main : c.main, what + " main");
        ExpectStored(self.partEnd, set.end, what + " end");
        ExpectStored(self.partRight, set.right, what + " right");
        if (c.fillsLeft) ExpectStored(self.partLeft, set.left, what + " left");
        // A set without shop or filler templates is not checked for them, as ExpectStored would
        // demand a last index of -1.
        if (!set.shop.empty()) ExpectStored(self.partShopR, set.shop, what + " shop");
        if (!set.filler.empty()) ExpectStored(self.partFiller, set.filler, what + " filler");
    }
    ExpectNoError();
}

TEST_F(PatternSetTest, EntriesAtIndex100AsTheSetsGiveThem)
{
    // These are plain numbers, so a template added to or dropped from a set shows up here even
    // though the comparison with the set itself would still agree. The Aquifer's start, for
    // example, ends at 0 on level 1, which has the splash alone, and at 3 on level 2, which has
    // four starts.
    const struct {
        const char* name;
        kit::Script run;
        double level;
        std::vector<double> last;  // start, main, end, right, shop
    } cases[] = {
        {"catacombs", scrLevelPat2, 1, {3, 28, 4, 6, 2}},   {"limbo", scrLevelPat3, 2, {4, 23, 0, 7, 1}},
        {"limbo hard", scrLevelPatLimboHard, 2, {4, 1, 0, 7, 1}}, {"aquifer 1", scrLevelPat4, 1, {0, 14, 3, 6, 1}},
        {"aquifer 2", scrLevelPat4, 2, {3, 14, 3, 6, 1}},   {"abyss", scrLevelPat6, 1, {0, 7, 3, 0, 1}},
        {"set 5", scrLevelPat5, 1, {0, 1, 3, 2, 1}},        {"empty set", scrLevelPatEmpty, 1, {0, 2, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        global.level = c.level;
        NewBuilder();
        c.run();
        const std::vector<double> last = {RealOf(self.partStart[100]), RealOf(self.partMain[100]),
                                          RealOf(self.partEnd[100]), RealOf(self.partRight[100]),
                                          RealOf(self.partShopR[100])};
        EXPECT_EQ(last, c.last) << c.name;
    }
}

TEST_F(PatternSetTest, TheSetsRandomPicksComeAtTheirOdds)
{
    // The Aquifer's left-room count: 1 three times in four; the empty set's rooms: 2 or 3.
    CallNamed("random_set_seed", {68});
    // With 2000 runs the tolerance of 0.04 is 80 runs either way: 1420 to 1580 for the left room
    // and 920 to 1080 for three rooms. That is over three standard deviations in both cases, and
    // the fixed seed makes the outcome repeatable.
    int leftRooms = 0, threeRooms = 0;
    constexpr int kRuns = 2000;
    for (int n = 0; n < kRuns; ++n) {
        NewBuilder();
        scrLevelPat4();
        // Read before the empty set runs on the same builder.
        leftRooms += RealOf(self.leftRoomAmt) == 1;
        scrLevelPatEmpty();
        const double rooms = RealOf(self.rightRoomAmt);
        ASSERT_TRUE(rooms == 2 || rooms == 3) << rooms;
        threeRooms += rooms == 3;
    }
    EXPECT_NEAR(leftRooms / double(kRuns), 0.75, 0.04);
    EXPECT_NEAR(threeRooms / double(kRuns), 0.5, 0.04);
}

TEST_F(PatternSetTest, TheAbyssStartFollowsTheHiddenFlag)
{
    for (double easter : {0, 1}) {
        global.easter = easter;
        NewBuilder();
        scrStartPat6();
        EXPECT_EQ(TextOf(self.partStart[0]), ChunkText(easter ? AbyssHiddenStart() : AbyssChunks().start[0]));
        EXPECT_EQ(RealOf(self.partStart[100]), 0);
        EXPECT_EQ(RealOf(self.i), 0);
    }
}

// The five scripts run in turn on one builder, so each must overwrite what the one before left.
// The Abyss set goes first because its eight main chunks provide the entries 6 and 7 that are
// still expected at the end.
TEST_F(PatternSetTest, TheBossFightReplacesTheMainChunksInPlace)
{
    NewBuilder();
    scrLevelPat6();
    const BossChunkSets& boss = BossChunks();
    const struct {
        const char* name;
        kit::Script run;
        std::span<const ChunkTemplate> main;
        bool resetsItem;
    } steps[] = {
        {"phase 2", scrBossPat2, boss.phase2, true},   {"phase 3", scrBossPat3, boss.phase3, true},
        {"phase 4", scrBossPat4, boss.phase4, false},  {"after death", scrBossPat5, boss.afterDeath, false},
        {"pit", scrBossPatPit, boss.pit, false},
    };
    for (const auto& s : steps) {
        // Values a reset would change: i must drop from 7 to 0, while the counter and the laid
        // text must survive, since the level goes on during the fight. The item flag falls to 0 in
        // phases 2 and 3 only.
        self.bossItemSpawn = 1;
        self.i = 7;
        self.genCount = 40;
        self.levelStr = "laid";
        s.run();
        ExpectStored(self.partMain, s.main, s.name);
        // The Abyss set itself writes 1, so the first step proves the change.
        EXPECT_EQ(RealOf(self.extraColumn), 2) << s.name;
        EXPECT_EQ(RealOf(self.bossItemSpawn), s.resetsItem ? 0 : 1) << s.name;
        EXPECT_EQ(RealOf(self.i), 0) << s.name;
        EXPECT_EQ(RealOf(self.genCount), 40) << s.name;
        EXPECT_EQ(TextOf(self.levelStr), "laid") << s.name;
    }
    // Entries above the last index keep the earlier fills' texts: the Abyss's last two.
    EXPECT_EQ(TextOf(self.partMain[6]), ChunkText(AbyssChunks().main[6]));
    EXPECT_EQ(TextOf(self.partMain[7]), ChunkText(AbyssChunks().main[7]));
}

// The builder's step, a chunk at a time, in an area's level: the view far below it.
class PatternLevelTest : public PatternSetTest {
protected:
    void SetUp() override
    {
        PatternSetTest::SetUp();
        CallNamed("camera_set_view_pos", {CallNamed("view_get_camera", {0}), 0, 100000});
    }
    // The area is set before the builder exists, because the set-up picks its pattern set by it.
    // The set-up then runs over the values NewBuilder wrote.
    void Create(double area)
    {
        global.area = area;
        NewBuilder(-50000);
        scrBuilderCreation();
    }
    // Steps until the chunk counter reaches `count`.
    void StepTo(double count)
    {
        // The limit of 400 steps turns a stalled counter into a failure instead of an endless
        // loop, and the equality also catches a counter that jumps past `count`. The assertion
        // leaves only this helper, so the calling test carries on.
        for (int n = 0; n < 400 && RealOf(self.genCount) < count; ++n) scrBuilder();
        ASSERT_EQ(RealOf(self.genCount), count);
    }
};

// The counter starts below 0 (-10 on level 1, -1 on level 2), and the chunk laid when it reaches 0
// is the start. Level 1 has a single candidate, while level 2 draws from four, so any of them will
// do.
TEST_F(PatternLevelTest, TheAquifersFirstLevelStartsWithTheSplash)
{
    for (double level : {1, 2}) {
        global.level = level;
        Create(3);
        StepTo(0);
        const std::string start = TextOf(self.levelStr);
        if (level == 1) {
            EXPECT_EQ(start, ChunkText(AquiferSplash()[0]));
        } else {
            bool one = false;
            for (const ChunkTemplate& t : AquiferChunks().start) one = one || start == ChunkText(t);
            EXPECT_TRUE(one) << start;
        }
    }
    ExpectNoError();
}

// The old set has indices 0 to 7 and the new one 0 to 5, with the old texts still stored at 6 and
// 7. A draw bounded by the old last index would sooner or later lay one of those.
TEST_F(PatternLevelTest, AReplacedAbyssSetIsDrawnOnlyUpToItsNewLastIndex)
{
    CallNamed("random_set_seed", {5});
    Create(5);
    StepTo(6);
    // Taken before the swap, as the next step's draw is compared with it.
    const double before = RealOf(self.prvstr);
    scrBossPat2();
    scrBuilder();
    // The first draw from the new set avoids the old set's last index.
    EXPECT_NE(RealOf(self.randLevel), before);
    for (int n = 0; n < 300; ++n) {
        scrBuilder();
        const double drawn = RealOf(self.randLevel);
        // Asserted first, so that the index into phase2 below stays in range.
        ASSERT_TRUE(drawn >= 0 && drawn <= 5) << drawn;
        EXPECT_EQ(TextOf(self.levelStr), ChunkText(BossChunks().phase2[size_t(drawn)]));
    }
    ExpectNoError();
}

// StepTo(0) lays the start chunk, so the single step after it lays the chunk in question: the
// first shop template with the card, the main chunk just drawn without it.
TEST_F(PatternLevelTest, TheMembersCardPutsTheOneRowShopRightAfterTheAbyssStart)
{
    for (double pug : {0, 1}) {
        global.pugMember = pug;
        Create(5);
        StepTo(0);
        scrBuilder();
        const std::string after = TextOf(self.levelStr);
        if (pug)
            EXPECT_EQ(after, ChunkText(AbyssChunks().shop[0]));
        else
            EXPECT_EQ(after, ChunkText(AbyssChunks().main[size_t(RealOf(self.randLevel))]));
    }
}

TEST_F(PatternSetTest, TheLoneShaftRoomBoundsItsOwnDraw)
{
    NewBuilder();
    self.i = 0;
    // A bound left over from another set. If it stayed at 40, draws could reach entries this
    // script never filled, so it must come down to 1, matching the two equal texts at 0 and 1.
    self.partMain[100] = 40;
    script122();
    const std::string text = ChunkText(ShaftRoomChunk());
    EXPECT_EQ(TextOf(self.partMain[0]), text);
    EXPECT_EQ(TextOf(self.partMain[1]), text);
    // Unlike the sets above, which leave i at 0, this script leaves it on the last entry it
    // filled.
    EXPECT_EQ(RealOf(self.i), 1);
    EXPECT_EQ(RealOf(self.partMain[100]), 1);
}

} // namespace
