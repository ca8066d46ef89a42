// Room and instance creation code on the stand-in: every room's view, music, fade and
// run-flow globals; every placed instance's settings in both languages; the order of
// Create, instance code and room code; the record dialogue; the ruin's seeded removals.
#include "game/GameFixture.h"

#include "Files/Code/Code.h"

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace creation_code_test {

using namespace game;

// The calls of the watched functions, in order; and the table they were taken from.
std::vector<std::string> g_calls;
// Filled from the link's table by CreationProvider before the game can call a wrapper, so Record
// finds the function it stands in for. The key is the name as the table spells it.
std::map<std::string, CompiledEventFunction> g_original;
std::vector<CompiledFunction> g_functions;

// The name is a template argument because an event function receives just the two instances. Each
// instantiation is a separate function that knows which name to log and which original to call.
template <const char* Name>
void Record(CInstance* self, CInstance* other)
{
    // Logged before the original runs, so g_calls holds the order in which calls begin. A watched
    // function that led to another would stand ahead of it in the list.
    g_calls.push_back(Name);
    g_original[Name](self, other);
}
// These names are arrays at namespace scope because a string literal can't be a template argument,
// while the address of such an array can.
constexpr char kTextCreate[] = "lum_Object_floatingText_Create_0";
constexpr char kCaption[] = "lum_RoomCC_rmMenuBackup_2_Create";
constexpr char kDebugKeys[] = "lum_RoomCC_rmMenuBackup_10_Create";
constexpr char kRoomCode[] = "lum_Room_rmMenuBackup_Create";

// The end setter's Create as the terrain describes it: the first camera is its camera.
void EndSetterTakesTheCamera(CInstance* self, CInstance* other)
{
    kit::EventFrame frame("lum_Object_trailerEndsetter_Create_0", self, other);
    // The game:: prefix is needed because the parameter self hides the game's own self.
    game::self.myCam = instance_find(parentCamera, 0);
}

// The link provider handed to StartGame. It fills the link as the game does, then points it at a
// copy of the function table in which the functions named below are exchanged; everything else in
// the link stays as Game_FillLink left it.
void CreationProvider(CompiledCodeLink* link)
{
    Game_FillLink(link);
    // The copy has namespace lifetime because the link holds a bare pointer to its elements after
    // this function returns. Entries are changed in place, so functionCount still fits.
    g_functions.assign(link->functions, link->functions + link->functionCount);
    // The first four go through Record and still do their own work. The last is a true
    // replacement: its original is stored in g_original too, but nothing calls it.
    const std::map<std::string, CompiledEventFunction> replaced = {
        {kTextCreate, Record<kTextCreate>},
        {kCaption, Record<kCaption>},
        {kDebugKeys, Record<kDebugKeys>},
        {kRoomCode, Record<kRoomCode>},
        {"lum_Object_trailerEndsetter_Create_0", EndSetterTakesTheCamera}};
    // Taken by reference, since the change has to land in g_functions and not in a loop copy. The
    // old pointer is saved before it is overwritten.
    for (CompiledFunction& f : g_functions) {
        auto found = replaced.find(f.name);
        if (found == replaced.end()) continue;
        g_original[f.name] = f.function;
        f.function = found->second;
    }
    // Set last, from the finished vector. Adding elements to g_functions after this could move its
    // storage and leave the link with a dangling pointer.
    link->functions = g_functions.data();
}

class CreationCodeTest : public GameFixture {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
    // caller. The list is cleared after the start, which leaves in g_calls just what the test's
    // own room changes cause.
    void SetUp() override
    {
        StartGame(CreationProvider);
        ASSERT_NE(caller, nullptr);
        g_calls.clear();
    }

    // The instance of the object that the room placed at (x, y).
    int32_t PlacedAt(const char* object, double x, double y)
    {
        // Compares the starting position, not the current one, so an instance that has moved since
        // the room was built is still found. If two share a start, the first in the harness's list
        // is returned. A miss records a failure without stopping the test.
        for (int32_t id : harness->Instances(object))
            if (RealOf(of.xstart(id)) == x && RealOf(of.ystart(id)) == y) return id;
        ADD_FAILURE() << "no " << object << " at " << x << ", " << y;
        return -1;
    }
    Value Variable(const char* object, double x, double y, const char* name)
    {
        TestValue value = harness->InstanceVariable(PlacedAt(object, x, y), name);
        return kit::Value::Take(&value);
    }
};

// Every index from rmMenu upward counts, so this leans on the order of the room constants: a room
// placed after rmMenu is expected to have the surface music and the fade.
bool MenuOrSurface(int32_t room) { return room == rmMenuBackup || room >= rmMenu; }

TEST_F(CreationCodeTest, EveryRoomSetsItsViewAndItsGlobals)
{
    // Walks the rooms by index, which needs rmInit and rmGroundDouble to remain the two ends of
    // the range to be covered.
    for (int32_t room = rmInit; room <= rmGroundDouble; room++) {
        SCOPED_TRACE(room);
        // Marker values, set again for each room because the one before may have changed them. A 7
        // in noControl, 3 in area or 5 in bgm that is still there afterwards shows that the room
        // left it alone, and the height 300 must reappear in the camera, which shows that the view
        // is taken from the global.
        global.g_cameraHeight = 300;
        global.noControl = 7;
        global.area = 3;
        global.bgm = 5;
        global.OLchannel[5] = 0;
        GoToRoom(room);
        EXPECT_EQ(RealOf(camera_get_view_width(view_camera[0])), 160);
        EXPECT_EQ(RealOf(camera_get_view_height(view_camera[0])), 300);
        const bool surface = MenuOrSurface(room);
        EXPECT_EQ(RealOf(global.bgm), surface ? 193 : 5);
        EXPECT_EQ(RealOf(global.OLchannel[5]), surface ? 193 : 0) << "the music channel";
        EXPECT_EQ(harness->Instances("ditherFade").size(), surface ? 1u : 0u);
        // Three outcomes: a menu or surface room sets 1, rmMain sets 0, and elsewhere the marker 7
        // must survive.
        EXPECT_EQ(RealOf(global.noControl), surface ? 1 : room == rmMain ? 0 : 7);
        EXPECT_EQ(RealOf(global.area), room == rmTutorialMain ? 1 : 3);
    }
}

TEST_F(CreationCodeTest, TheSurfaceMusicStartsAgainAtFullGainFromAnotherSurfaceRoom)
{
    GoToRoom(rmMenu);
    // The time is in milliseconds, so this asks for a four-second ramp down to silence. Entering
    // the next surface room has to end that ramp and bring the gain back to 1.
    audio_sound_gain(193, 0, 4000);
    GoToRoom(rmGroundGrave);
    EXPECT_EQ(RealOf(audio_sound_get_gain(193)), 1) << "the fade is cancelled";
    EXPECT_EQ(RealOf(global.OLchannel[5]), 193);
}

TEST_F(CreationCodeTest, InstanceCodeRunsAfterCreateAndBeforeTheRoomCode)
{
    GoToRoom(rmMenuBackup);
    // The exact list shows that instance code follows its own instance's Create directly: the
    // second floatingText is created after the first one's code has run, not before. The room's
    // code comes once, at the end. One extra watched call would fail the comparison.
    EXPECT_EQ(g_calls, (std::vector<std::string>{kTextCreate, kCaption, kTextCreate, kDebugKeys, kRoomCode}));
    EXPECT_EQ(TextOf(Variable("floatingText", 160, 40, "text")), "tutorial") << "the code replaces the default";
}

// Every instance creation code's setting, read back from the instance it lands on.
TEST_F(CreationCodeTest, EveryPlacedInstanceGetsItsSettings)
{
    // A row with no English text is compared as a number; otherwise number is ignored and the text
    // counts. The default initializers let numeric rows stop after the number.
    struct Row {
        int32_t room;
        const char* object;
        double x, y;
        const char* variable;
        double number;
        const char* english = nullptr;
        const char* japanese = nullptr; // the English text when null
    };
    const char* const keys = "M to skip level#N to skip to Limbo#U to get HP and gems#Z to toggle BGM#"
                             "T to spawn item#W to change shader#R to reset#Y to upgrade";
    // Rows of one room stand together because the loop below enters a room when the room changes
    // from one row to the next. Scattered rows would still pass but load rooms repeatedly.
    const Row rows[] = {
        {rmMenuBackup, "objTeleportTo", 32, 240, "destination", 1},
        {rmMenuBackup, "objTeleportTo", 288, 240, "destination", 7},
        {rmMenuBackup, "floatingText", 160, 40, "text", 0, "tutorial"},
        {rmMenuBackup, "objInvisWall", 0, 256, "image_alpha", 0},
        {rmMenuBackup, "objInvisWall", 304, 256, "image_alpha", 0},
        {rmMenuBackup, "objShoeMaker", 96, 240, "speechText", 0, "thank you for##playtesting! :)",
         "プレイテストしてくれて##ありがとう##(^O^)/"},
        {rmMenuBackup, "npcTest", 192, 240, "npcDialogue", 0, "press jump in#the air\\to shoot your#gunboots!"},
        {rmMenuBackup, "objInvisWall", 16, 256, "image_alpha", 0},
        {rmMenuBackup, "objInvisWall", 288, 256, "image_alpha", 0},
        {rmMenuBackup, "floatingText", 160, 120, "text", 0, keys},
        {rmDebug, "objTeleportTo", 240, 240, "destination", 13},
        {rmDebug, "objObtainableUg", 176, 160, "whichUg", 8},
        {rmDebug, "objObtainableUg", 192, 160, "whichUg", 9},
        {rmDebug, "objObtainableUg", 208, 160, "whichUg", 10},
        {rmDebug, "objObtainableUg", 224, 160, "whichUg", 7},
        {rmDebug, "objObtainableUg", 240, 160, "whichUg", 3},
        {rmDebug, "objObtainableUg", 256, 160, "whichUg", 0},
        {rmDebug, "objObtainableUg", 272, 160, "whichUg", 2},
        {rmDebug, "objObtainableUg", 288, 160, "whichUg", 12},
        {rmDebug, "objObtainableUg", 304, 160, "whichUg", 1},
        {rmDebug, "objObtainableUg", 320, 160, "whichUg", 11},
        {rmMain, "objWall_n", 160, 96, "isPillar", -1},
        {rmMain, "objWall_n", 304, 96, "isPillar", 1},
        {rmMain, "objWall_n", 160, 112, "isPillar", -1},
        {rmWater, "objWall_n", 160, 96, "isPillar", -1},
        {rmWater, "objWall_n", 160, 112, "isPillar", -1},
        {rmWater, "objWall_n", 304, 96, "isPillar", 1},
        {rmTutorialMain, "objWall_n", 304, 96, "isPillar", 1},
        {rmTutorialMain, "objWall_n", 304, 112, "isPillar", 1},
        {rmTutorialMain, "npcTest", 200, 240, "npcDialogue", 0,
         "Collecting a lot#of gems quick\\will give you a#temporal power#boost!",
         "すばやく たくさんジェムを#あつめると\\すこしのあいだ つよくなるよ!"},
        {rmTutorialMain, "npcTest", 200, 480, "npcDialogue", 0,
         "When you collect#a lot of gems\\in a short period#of time,\\you get Gem High!\\It's good times!"},
        {rmTutorialMain, "npcTest", 200, 720, "npcDialogue", 0, "Try to jump in#the air\\to shoot your#Gunboots!",
         "くうちゅうで ジャンプ しようと#すると\\ガンブーツが うてるよ！"},
        {rmTutorialMain, "npcTest", 200, 960, "npcDialogue", 0, "Landing recharges#the battery!",
         "ちゃくちすると ガンブーツが#サイジュウデン されるよ"},
        {rmTutorialMain, "npcTest", 200, 1200, "npcDialogue", 0, "Stomping on#enemies is\\pretty powerful#too!"},
        {rmEndOfDemo, "objWall_n", 304, 96, "isPillar", 1},
        {rmEndOfDemo, "objWall_n", 304, 112, "isPillar", 1},
        {rmBossFrog, "objWall_n", 304, 96, "isPillar", 1},
        {rmBossFrog, "objWall_n", 304, 112, "isPillar", 1},
        {rmEnemyTest, "objWall_n", 304, 96, "isPillar", 1},
        {rmEnemyTest, "objTeleportTo", 240, 1960, "destination", 13},
        {rmEnemyTest, "objWall_n", 304, 112, "isPillar", 1},
        {rmTrailer, "camMain", 240, 64, "daop", 0},
        {rmTrailer, "floatingText", 240, 300, "text", 0, "A CURIOUS#GAME"},
        {rmTrailer, "floatingText", 240, 600, "text", 0, "ABOUT#A YOUNG MAN"},
        {rmTrailer, "floatingText", 240, 900, "text", 0, "FALLING"},
        {rmTrailer, "floatingText", 240, 1200, "text", 0, "QUORVANE"},
        {rmTrailer, "floatingText", 240, 1500, "text", 0, "BATTLING#ENEMIES"},
        {rmTrailer, "floatingText", 240, 1800, "text", 0, "WITH HIS#GUNBOOTS"},
        {rmTrailer, "floatingText", 240, 2100, "text", 0, "AND COLLECTING#TREASURES"},
        {rmTrailer, "floatingText", 240, 2400, "text", 0, "AND SOMETIMES#VISITING SHOPS"},
        {rmTrailer, "objBuilder", 160, 0, "rightRoom", -1},
        {rmTrailer, "objBuilder", 160, 0, "leftRoom", -1},
        {rmTrailer, "objBuilder", 160, 0, "levelLength", 3},
        {rmTrailer, "objBuilder", 160, 0, "genCount", 0},
        {rmMenu, "objTeleportMain", 240, 560, "destination", 1},
        {rmGroundRuin, "objTeleportMain", 240, 560, "destination", 1},
        {rmGroundRuin, "objBgNightsky", 120, 0, "image_index", 0},
        {rmGroundGrave, "objTeleportMain", 240, 560, "destination", 1},
        {rmGroundGrave, "graveGrave", 96, 512, "image_index", 2},
        {rmGroundMeteor, "objTeleportMain", 240, 560, "destination", 1},
        {rmGroundDouble, "objTeleportMain", 240, 560, "destination", 1},
        {rmGroundDouble, "objWall_n", 48, 512, "material", 0, "foliage"},
    };
    for (const bool japanese : {false, true}) {
        // No room has the index -1, so the first row of each pass enters its room again, now in
        // the other language.
        int32_t room = -1;
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.object) + "." + row.variable + " in room " + std::to_string(row.room) +
                         (japanese ? ", Japanese" : ""));
            if (row.room != room) {
                // Set before the room is entered, because the creation code picks its text while
                // the room is being built; a later change would not reach the instances.
                global.languageJp = japanese ? 1 : 0;
                GoToRoom(row.room);
                room = row.room;
            }
            const Value value = Variable(row.object, row.x, row.y, row.variable);
            // In the Japanese pass, a row without Japanese text still expects the English one:
            // floatingText at 160, 40 reads "tutorial" both times, while objShoeMaker has a text
            // for each language.
            if (!row.english) EXPECT_EQ(RealOf(value), row.number);
            else EXPECT_EQ(TextOf(value), japanese && row.japanese ? row.japanese : row.english);
        }
    }
}

TEST_F(CreationCodeTest, TheRecordDialogueTellsTheComboAndTheGems)
{
    // The cases sit on the limits. Combos of 0 and 1 take the singular and 2 the plural, in
    // English only; 9999 gems get no closing remark and 10000 do, in both languages.
    const struct {
        bool japanese;
        double combo, gems;
        const char* text;
    } cases[] = {
        {false, 1, 9999, "Your max combo#is 1 combo!\\you have collected#a total of#9999 gems!"},
        {false, 0, 12, "Your max combo#is 0 combo!\\you have collected#a total of#12 gems!"},
        {false, 2, 10000,
         "Your max combo#is 2 combos!\\you have collected#a total of#10000 gems!\\That's a lotta#gems!!!"},
        {true, 5, 10500,
         "あなたの#さいだいコンボすう は 5 で\\いままでで ごうけい#10500こ ジェムを#あつめたよ！\\めちゃ あつめたねー！"},
        {true, 1, 9999, "あなたの#さいだいコンボすう は 1 で\\いままでで ごうけい#9999こ ジェムを#あつめたよ！"},
    };
    for (const auto& c : cases) {
        // The sentence is put together when the instance is created, so the globals must be in
        // place before the room is entered.
        global.languageJp = c.japanese ? 1 : 0;
        global.highCombo = c.combo;
        global.totalGems = c.gems;
        GoToRoom(rmMenuBackup);
        EXPECT_EQ(TextOf(Variable("npcTest", 128, 240, "npcDialogue")), c.text);
        // Leaves the room so that the next case enters it anew and builds the dialogue from its
        // own values.
        GoToRoom(rmPlayMenu);
    }
}

TEST_F(CreationCodeTest, OnlyTheFirstLevelStartsWithAFastFall)
{
    // Both slow cases differ from the fast one in a single value, so a check of the area alone or
    // of the level alone would fail one of them.
    const struct {
        double area, level;
        bool fast;
    } cases[] = {{1, 1, true}, {1, 2, false}, {2, 1, false}};
    for (const auto& c : cases) {
        global.area = c.area;
        global.level = c.level;
        GoToRoom(rmMain);
        const double ysp = RealOf(Variable("objPlayer_n", 240, 64, "ysp"));
        if (c.fast) EXPECT_EQ(ysp, 7);
        else EXPECT_NE(ysp, 7) << c.area << "-" << c.level;
        // Leaves rmMain, so that the next case creates the player again.
        GoToRoom(rmPlayMenu);
    }
}

// The x of each ruin pole left standing.
std::set<double> Standing(GameHarness& harness)
{
    // A pole is identified by its x alone, which works because the ruin's poles stand at different
    // x positions.
    std::set<double> xs;
    for (int32_t id : harness.Instances("ruinPole")) xs.insert(RealOf(of.x(id)));
    return xs;
}

TEST_F(CreationCodeTest, TheRuinsRemovalsRepeatOnEveryRunAndLeaveTwoInThree)
{
    GoToRoom(rmGroundRuin);
    const std::set<double> first = Standing(*harness);
    // The first game goes before the second starts, because CreationProvider refills g_functions,
    // the table that the first game's link was given.
    harness.reset();
    StartGame(CreationProvider);
    GoToRoom(rmGroundRuin);
    EXPECT_EQ(Standing(*harness), first) << "the same seed, the same removals";

    // With two poles in three left standing, each is expected in about 40 of 60 builds; the limits
    // below accept 31 to 49. The seed repeats from run to run, so the counts do too.
    constexpr int kBuilds = 60;
    std::map<double, int> present;
    std::set<size_t> removedCounts;
    for (int build = 0; build < kBuilds; build++) {
        // The detour makes the next line a fresh entry, which builds the ruin and draws its
        // removals again.
        GoToRoom(rmMenu);
        GoToRoom(rmGroundRuin);
        const std::set<double> standing = Standing(*harness);
        // Five is the number of poles the ruin has before removals. The assertion after the loop
        // confirms it: a sixth x would make present larger than 5.
        removedCounts.insert(5 - standing.size());
        for (double x : standing) present[x]++;
    }
    // Also shows that no pole is removed in every build, since a pole enters the map only when
    // seen standing.
    ASSERT_EQ(present.size(), 5u);
    for (const auto& [x, count] : present) {
        EXPECT_GT(count, kBuilds / 2) << x;
        EXPECT_LT(count, kBuilds * 5 / 6) << x;
    }
    // Removing all or none together would give just two counts, 0 and 5, and a fixed number of
    // removals just one. A third count rules out both.
    EXPECT_GE(removedCounts.size(), 3u) << "the removals are independent";
}

} // namespace
