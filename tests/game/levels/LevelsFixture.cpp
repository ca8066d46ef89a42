// The level tests' watch of instance_create, their small pattern set and their fixture.
#include "game/levels/LevelsFixture.h"

#include "game/ScriptWatch.h"

using namespace game;

// These globals outlive a test, so the fixture resets them around each one.
bool g_watching = false;
std::vector<Created> g_created;
bool g_testSet = false;
double g_testLength = 5, g_testRooms = 2;

// The entry is pushed after the real script returns, because only then is the new id known. The
// arguments are read only while watching.
WRAP_GAME_SCRIPT(instance_create)
{
    kit::Value made = REAL_GAME_SCRIPT(instance_create)(args);
    if (g_watching) g_created.push_back({args.items[0].Real(), args.items[1].Real(), args.items[2].Int(), made.Int()});
    return made;
}

namespace {

// Runs with the builder as self. The length and room count are read at this moment, so a test must
// change them before it makes its builder.
void TestSet()
{
    self.extraColumn = 0;
    self.levelLength = g_testLength;
    self.genCount = -1;
    self.rightRoomAmt = g_testRooms;
    self.rightRoomMade = 0;
    self.shopMade = 0;
    // These four arrays share one blank template, and a last index of 0 leaves entry 0 as the only
    // choice.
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

// The flag is tested on each call, so one test can use both the real sets and the short one.
#define TEST_SET(name)                                                                                         \
    WRAP_GAME_SCRIPT(name)                                                                                     \
    {                                                                                                                  \
        if (!g_testSet) return REAL_GAME_SCRIPT(name)(args);                                                   \
        TestSet();                                                                                                     \
        return 0;                                                                                                      \
    }
TEST_SET(scrLevelPat2)
TEST_SET(scrLevelPat3)
TEST_SET(scrLevelPat4)
TEST_SET(scrLevelPat6)
TEST_SET(scrLevelPatLimboHard)

void LevelsFixture::SetUp()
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

void LevelsFixture::TearDown()
{
    g_watching = false;
    g_testSet = false;
    TerrainFixture::TearDown();
}

double LevelsFixture::ViewBottom() { return RealOf(__view_get(1, 0)) + RealOf(__view_get(3, 0)); }

int32_t LevelsFixture::MakeBuilder(double y) { return int32_t(RealOf(instance_create(160, y, objBuilder))); }

// The list is cleared first, so the result holds this run's creations alone, returned as a copy
// that later runs cannot change. Self goes back to `caller`, not to whatever it was before.
std::vector<Created> LevelsFixture::RunAs(int32_t instance, const kit::Script& script)
{
    kit::g_Self = Instance_FindById(instance);
    g_created.clear();
    g_watching = true;
    script();
    g_watching = false;
    kit::g_Self = caller;
    return g_created;
}

std::vector<Created> LevelsFixture::Build(int32_t builder) { return RunAs(builder, scrBuilder); }

// The reference is resolved against self when it is converted to a value, so self must be the
// instance at that point. The previous self is then put back.
Value LevelsFixture::Of(int32_t instance, const kit::Ref& variable)
{
    CInstance* keep = kit::g_Self;
    kit::g_Self = Instance_FindById(instance);
    Value v = variable;
    kit::g_Self = keep;
    return v;
}

void LevelsFixture::Set(int32_t instance, const kit::Ref& variable, const Value& value)
{
    CInstance* keep = kit::g_Self;
    kit::g_Self = Instance_FindById(instance);
    variable = value;
    kit::g_Self = keep;
}

// A count of 100 lies past the test level's length of 5, which brings on the end chunk, and last
// index 0 leaves `text` as its only choice. The builder keeps these values afterwards.
std::vector<Created> LevelsFixture::Walk(int32_t builder, const char* text, double y, double extraColumn)
{
    Set(builder, self.partEnd[0], text);
    Set(builder, self.partEnd[100], 0);
    Set(builder, self.genCount, 100);
    Set(builder, self.endReached, 0);
    Set(builder, self.extraColumn, extraColumn);
    Set(builder, self.y, y);
    return Build(builder);
}
